// Items that a report prints only when their values say so ("when", "unless"), and formula
// values that are amounts, in either decimal notation, printed as amounts.
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"

#include "platform/base/VbError.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Checks which report items print and how formula values that are amounts come out, running parser
// and layout together. A test supplies the JSON of some detail items, definition wraps it into a
// small report over T.NOMBRE and T.CAE, and one row of data is laid out against it. Where the
// printed text is enough, textos returns it; tests that look at boxes or at item values call the
// layout themselves. The error cases need no data, because parsing already throws.
QString q(const char* s) { return QString::fromUtf8(s); }

// The items are pasted as raw JSON in place of %1, so several of them need commas between them.
// The page has no margins and is 150 mm wide, which leaves room for the rightmost item used here,
// a box from 130 to 140 mm.
report::ReportDefinition definition(const char* detailItems)
{
    const QString json = q(R"({
  "report": "Condiciones",
  "page": { "size": { "width": 150, "height": 60 }, "margins": [0, 0, 0, 0] },
  "query": { "tables": ["T"], "from": "T", "fields": ["T.NOMBRE", "T.CAE"] },
  "detail": { "height": 5, "items": [ %1 ] }
})")
                             .arg(q(detailItems));
    return report::ReportDefinition::parse(json.toUtf8(), q("Condiciones.rpt"));
}

// Lays out a single row and returns the texts of its first page. The values in fila must follow
// the order of the columns, NOMBRE and then CAE. With no pages, value(0) gives a default page
// instead of an invalid access, so the caller sees an empty list.
QStringList textos(const report::ReportDefinition& def, const QVariantList& fila, const QStringList& formulas = {})
{
    report::Dataset d;
    d.columns = {q("NOMBRE"), q("CAE")};
    d.rows.append(fila);
    const report::LaidOutReport r = report::layoutReport(def, d, report::FormulaValues(formulas), QDateTime::currentDateTime());
    return r.pages.value(0).texts();
}

TEST(ReportCondition, AnItemPrintsOnlyWhenItsValuesSaySo)
{
    // The third item carries both conditions, so it prints when Electronica has a value and NOMBRE
    // has none. The box shows that conditions also apply to items without text.
    const report::ReportDefinition def = definition(R"(
      { "type": "text", "text": "CAE: {T.CAE}", "when": "{T.CAE}", "w": 50, "h": 5 },
      { "type": "text", "text": "sin CAE", "unless": "{T.CAE}", "x": 50, "w": 40, "h": 5 },
      { "type": "text", "text": "{@Leyenda}", "when": "{@Electronica}", "unless": "{T.NOMBRE}", "x": 90, "w": 40, "h": 5 },
      { "type": "box", "when": "{T.CAE}", "x": 130, "w": 10, "h": 5 })");
    struct Caso {
        QVariant nombre;
        QVariant cae;
        QStringList formulas;
        QStringList impresos;
        int cajas;
    };
    // Null and blank text both count as no value: a CAE of three spaces prints "sin CAE" and no
    // box. The last three cases take the third item apart: it prints with Electronica 'S' and a
    // null NOMBRE, but not once NOMBRE is "Acme", nor when Electronica is ''. The expected texts
    // stand in the order of the items in the definition.
    for (const Caso& c : {Caso{q("Acme"), q("7412"), {}, {q("CAE: 7412")}, 1},
                          Caso{q("Acme"), QVariant(), {}, {q("sin CAE")}, 0},
                          Caso{q("Acme"), q("   "), {}, {q("sin CAE")}, 0},
                          Caso{q("Acme"), 0, {}, {q("CAE: 0")}, 1},   // a number prints, zero too
                          Caso{QVariant(), QVariant(), {q("Leyenda = 'ORIGINAL'"), q("Electronica = 'S'")}, {q("sin CAE"), q("ORIGINAL")}, 0},
                          Caso{q("Acme"), QVariant(), {q("Leyenda = 'ORIGINAL'"), q("Electronica = 'S'")}, {q("sin CAE")}, 0},
                          Caso{QVariant(), QVariant(), {q("Leyenda = 'ORIGINAL'"), q("Electronica = ''")}, {q("sin CAE")}, 0}}) {
        SCOPED_TRACE((c.cae.toString() + u'|' + c.formulas.join(u';')).toStdString());
        report::Dataset d;
        d.columns = {q("NOMBRE"), q("CAE")};
        d.rows.append({c.nombre, c.cae});
        const report::LaidOutReport r = report::layoutReport(def, d, report::FormulaValues(c.formulas), QDateTime::currentDateTime());
        ASSERT_EQ(r.pages.size(), 1);
        EXPECT_EQ(r.pages[0].texts(), c.impresos);
        int cajas = 0;
        // A box adds nothing to texts(), so it has to be counted by its kind.
        for (const report::LaidOutItem& it : r.pages[0].items) { cajas += it.kind == report::LaidOutItem::Kind::Box ? 1 : 0; }
        EXPECT_EQ(cajas, c.cajas);
    }
}

TEST(ReportCondition, AFormulaAmountPrintsAsAnAmountInEitherNotation)
{
    struct Caso {
        const char* item;
        const char* formula;   // "Importe = ..."; null: not given
        const char* impreso;   // empty: nothing printed
    };
    // Without a mask the decimals stay as given and the separator becomes a comma: '-12.5' gives
    // "-12,5". In the mask the comma groups and the point marks decimals, yet the output is the
    // reverse, so '1234567.891' gives "1.234.567,89". When both separators appear, the last one
    // marks the decimals: '1.234,5' and '1,234.5' both give "1.234,50". Formula names match in any
    // letter case, with or without "@" in the item.
    for (const Caso& c : {Caso{R"("formula": "Prm_ImporteAplicado")", "Prm_ImporteAplicado = '350295.00'", "350295,00"},
                          Caso{R"("formula": "Prm_ImporteAplicado")", "Prm_ImporteAplicado = '350295,00'", "350295,00"},
                          Caso{R"("formula": "@Prm_ImporteAplicado")", "prm_importeaplicado = '-12.5'", "-12,5"},
                          Caso{R"("formula": "Importe", "format": "###,##0.00")", "Importe = '1234567.891'", "1.234.567,89"},
                          Caso{R"("formula": "Importe", "format": "###,##0.00")", "Importe = '1.234,5'", "1.234,50"},
                          Caso{R"("formula": "Importe", "format": "###,##0.00")", "Importe = '1,234.5'", "1.234,50"},
                          Caso{R"("formula": "Importe", "blankWhenZero": true)", "Importe = '0.00'", ""},
                          Caso{R"("formula": "Importe", "format": "0.00", "blankWhenZero": true)", "Importe = '0,00'", ""},
                          Caso{R"("formula": "Importe")", "Importe = 'Su pago: 12.5'", "Su pago: 12.5"},
                          Caso{R"("formula": "Importe")", nullptr, ""}}) {
        SCOPED_TRACE(c.item);
        const report::ReportDefinition def =
            definition(q(R"({ "type": "formula", %1, "w": 50, "h": 5, "align": "right" })").arg(q(c.item)).toUtf8().constData());
        const QStringList formulas = c.formula ? QStringList{q(c.formula)} : QStringList{};
        EXPECT_EQ(textos(def, {q("Acme"), QVariant()}, formulas).join(u'|'), q(c.impreso));
    }
    // A spreadsheet keeps the amount as a number.
    const report::ReportDefinition def = definition(R"({ "type": "formula", "formula": "Importe", "w": 50, "h": 5 })");
    // textos returns only strings, so the layout is called here directly to reach the item's
    // value.
    report::Dataset d;
    d.columns = {q("NOMBRE"), q("CAE")};
    d.rows.append({q("Acme"), QVariant()});
    const report::LaidOutReport r =
        report::layoutReport(def, d, report::FormulaValues(QStringList{q("Importe = '350295.5'")}), QDateTime::currentDateTime());
    ASSERT_EQ(r.pages.value(0).items.size(), 1);
    // 350295.5 has an exact binary representation, so comparing for equality is sound.
    EXPECT_EQ(r.pages[0].items[0].value, QVariant(350295.5));
}

// Only a value written as an amount prints as one: numbers with leading zeros, dates, numbers
// grouped without decimals (a document number), parentheses and long decimals print as they
// stand, with a mask or without.
TEST(ReportCondition, AFormulaValueThatIsNoAmountPrintsAsItStands)
{
    struct Caso {
        const char* valor;
        const char* sinMascara;
        const char* conMascara;   // "###,##0.00"
    };
    // In "12.34,5" the group after the point has two digits instead of three, so it is no amount.
    // "12,345.6789" is one: unmasked it drops the grouping and keeps its four decimals,
    // "12345,6789", and the mask rounds it to "12.345,68". A plain "42" gains decimals only from
    // the mask.
    for (const Caso& c : {Caso{"0001", "0001", "0001"}, Caso{"00012345", "00012345", "00012345"},
                          Caso{"15.03.2024", "15.03.2024", "15.03.2024"}, Caso{"(1)", "(1)", "(1)"},
                          Caso{"1.23456789", "1.23456789", "1.23456789"},
                          Caso{"12.345.678", "12.345.678", "12.345.678"}, Caso{"12.34,5", "12.34,5", "12.34,5"},
                          Caso{"007,50", "007,50", "007,50"}, Caso{",5", ",5", ",5"}, Caso{"5.", "5.", "5."},
                          Caso{"+5.00", "+5.00", "+5.00"}, Caso{"1,5,", "1,5,", "1,5,"}, Caso{"2024-03-15", "2024-03-15", "2024-03-15"},
                          // Amounts as people write them.
                          Caso{"42", "42", "42,00"}, Caso{"-0,25", "-0,25", "-0,25"}, Caso{"0.5", "0,5", "0,50"}, Caso{"1.234.567,89", "1234567,89", "1.234.567,89"},
                          Caso{"12,345.6789", "12345,6789", "12.345,68"}}) {
        SCOPED_TRACE(c.valor);
        const QStringList formulas{q("Valor = '%1'").arg(q(c.valor))};
        // The mask belongs to the item, not to the formula, so the same value goes through two
        // definitions.
        const report::ReportDefinition sin = definition(R"({ "type": "formula", "formula": "Valor", "w": 50, "h": 5 })");
        EXPECT_EQ(textos(sin, {q("Acme"), QVariant()}, formulas).join(u'|'), q(c.sinMascara));
        const report::ReportDefinition con =
            definition(R"({ "type": "formula", "formula": "Valor", "format": "###,##0.00", "w": 50, "h": 5 })");
        EXPECT_EQ(textos(con, {q("Acme"), QVariant()}, formulas).join(u'|'), q(c.conMascara));
    }
}

TEST(ReportCondition, AConditionOrFormulaThatNamesNothingIsAnError)
{
    struct Caso {
        const char* item;
        const char* error;
    };
    // T.OTRO is well formed but is not among the query's fields, and " @ " has nothing left once
    // the marker and the spaces are taken away.
    for (const Caso& c : {Caso{R"({ "type": "text", "text": "x", "when": "SI", "w": 5, "h": 5 })", "«when» debe nombrar un campo o una fórmula"},
                          Caso{R"({ "type": "text", "text": "x", "unless": "", "w": 5, "h": 5 })", "«unless» debe nombrar un campo o una fórmula"},
                          Caso{R"({ "type": "text", "text": "x", "when": "{T.OTRO}", "w": 5, "h": 5 })", "el campo «T.OTRO» no está"},
                          Caso{R"({ "type": "formula", "w": 5, "h": 5 })", "falta «formula»"},
                          Caso{R"({ "type": "formula", "formula": " @ ", "w": 5, "h": 5 })", "«formula» debe nombrar una fórmula"}}) {
        SCOPED_TRACE(c.item);
        try {
            definition(c.item);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would return from
            // the test.
            ADD_FAILURE() << "accepted";
        } catch (const base::RuntimeError& e) {
            EXPECT_TRUE(e.err().Description.contains(q(c.error))) << e.err().Description.toStdString();
        }
    }
}

} // namespace
