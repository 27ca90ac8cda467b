/*
 * Checks how a report's selection formula becomes an SQL condition with ? placeholders plus a
 * separate list of values, and how sort entries become an ORDER BY list. Two tables of cases go
 * through translate(): one compares SQL, values and value types, the other expects a
 * base::RuntimeError with a given piece of text. Field names are resolved by
 * ReportDefinition::columnSql against the tables that a definition lists, so each test depends on
 * the list it sets up. The remaining tests try the nesting limit, run translated conditions on an
 * in-memory SQLite table, and call sortToSql with a definition of their own.
 */
#include "platform/report/SelectionFormula.h"

#include "platform/base/VbError.h"
#include "platform/report/ReportDefinition.h"

#include "PdfText.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using report::FieldResolver;
using report::SqlFilter;

report::ReportDefinition tablesOf(QStringList tables)
{
    report::ReportDefinition def;
    def.name = QStringLiteral("Prueba");
    def.tables = std::move(tables);
    return def;
}

// Runs one formula with fixed lookups, so that a case needs only its text. Errors from the field
// lookup or from the parser pass straight through to the caller, which the refusal cases rely on.
SqlFilter translate(const QString& formula)
{
    // The lambda below uses def without capturing it, which the language allows because def is
    // static; as a plain local it would need a capture. The spelling given here is the one that
    // reaches the SQL: {v_mv_cpte.tc} comes out as V_MV_CPTE.[tc], with the table as listed and
    // the column as typed.
    static const report::ReportDefinition def = tablesOf({QStringLiteral("MV_ASIENTOS"), QStringLiteral("V_MV_CPTE"),
                                                          QStringLiteral("T")});
    const FieldResolver fields = [](const QString& t, const QString& c) { return def.columnSql(t, c); };
    // Knows a single formula name, in any letter case. An empty optional means the name has no
    // value, and the translation then fails, as the {@NOPE} case expects.
    const report::FormulaLookup formulas = [](const QString& name) -> std::optional<QString> {
        if (name.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0) { return QStringLiteral("Acme"); }
        return std::nullopt;
    };
    return report::selectionToSql(formula, fields, formulas);
}

// One case: the formula, the exact SQL expected, and the values in the order of their
// placeholders.
struct Translation {
    QString formula;
    QString sql;
    QVariantList params;
};

// GoogleTest finds this overload through the type's namespace and prints the formula in place of
// the struct's raw bytes.
void PrintTo(const Translation& t, std::ostream* os) { *os << t.formula.toStdString(); }

class Selection : public ::testing::TestWithParam<Translation> {};

TEST_P(Selection, BecomesBoundConditions)
{
    const Translation& t = GetParam();
    const SqlFilter f = translate(t.formula);
    EXPECT_EQ(f.sql, t.sql);
    // Must be an ASSERT: with fewer values than expected, the loop below would index past the end
    // of f.params.
    ASSERT_EQ(f.params.size(), t.params.size());
    for (int i = 0; i < t.params.size(); ++i) {
        EXPECT_EQ(f.params[i], t.params[i]) << "parameter " << i;
        // QVariant compares numbers across types, so an int 3 equals a qlonglong 3. The type needs
        // its own check, because it decides how the value is bound.
        EXPECT_EQ(f.params[i].typeId(), t.params[i].typeId()) << "type of parameter " << i;
    }
}

// Whole numbers are expected as qlonglong, numbers with a decimal point as double, and a minus
// sign belongs to the number, as in -4. A field on the right-hand side stays a column, while
// {@empresa} turns into a bound value. Parentheses appear in the SQL just where the formula has
// them; SQL ranks AND above OR as well, so the grouping survives. An empty or blank formula yields
// empty SQL and no values, so a caller has no condition to put after WHERE.
INSTANTIATE_TEST_SUITE_P(
    Formulas, Selection,
    ::testing::Values(
        // The entry print: quoted values, then the month as it comes and the entry number unquoted.
        Translation{QStringLiteral("{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'NCPE' AND "
                                   "{MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000123' AND "
                                   "{MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} =  3  AND "
                                   "{MV_ASIENTOS.NUMERO ASIENTO} = 42"),
                    QStringLiteral("MV_ASIENTOS.[PERIODO] = ? AND MV_ASIENTOS.[TC] = ? AND MV_ASIENTOS.[SUCURSAL] = ? AND "
                                   "MV_ASIENTOS.[NUMERO] = ? AND MV_ASIENTOS.[LETRA] = ? AND "
                                   "MV_ASIENTOS.[MES_OPERATIVO] = ? AND MV_ASIENTOS.[NUMERO ASIENTO] = ?"),
                    {QStringLiteral("2024"), QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000123"),
                     QStringLiteral("A"), qlonglong(3), qlonglong(42)}},
        // Letter case of keywords and names, parentheses, or, not; a leading blank.
        Translation{QStringLiteral(" ({v_mv_cpte.tc} = 'FC' or {V_MV_CPTE.TC} = 'NC') and not {v_mv_cpte.Letra} <> 'A'  "),
                    QStringLiteral("(V_MV_CPTE.[tc] = ? OR V_MV_CPTE.[TC] = ?) AND NOT V_MV_CPTE.[Letra] <> ?"),
                    {QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("A")}},
        Translation{QStringLiteral("{T.A} < 1 Or {T.B} > 2 OR {T.C} <= 3 oR {T.D} >= -4"),
                    QStringLiteral("T.[A] < ? OR T.[B] > ? OR T.[C] <= ? OR T.[D] >= ?"),
                    {qlonglong(1), qlonglong(2), qlonglong(3), qlonglong(-4)}},
        // Precedence: and binds tighter than or.
        Translation{QStringLiteral("{T.A} = 1 or {T.B} = 2 and {T.C} = 3"),
                    QStringLiteral("T.[A] = ? OR T.[B] = ? AND T.[C] = ?"), {qlonglong(1), qlonglong(2), qlonglong(3)}},
        // A doubled quote is one quote; whatever a text holds stays a value.
        Translation{QStringLiteral("{T.C} = 'O''Brien' and {T.D} = \"dice \"\"hola\"\"\""),
                    QStringLiteral("T.[C] = ? AND T.[D] = ?"), {QStringLiteral("O'Brien"), QStringLiteral("dice \"hola\"")}},
        Translation{QStringLiteral("{T.C} = 'x'' OR 1=1 --'"), QStringLiteral("T.[C] = ?"),
                    {QStringLiteral("x' OR 1=1 --")}},
        Translation{QStringLiteral("{T.F} >= Date(2024,3,15) AND {T.F} < DateTime(2024, 3, 16, 10, 30, 0)"),
                    QStringLiteral("T.[F] >= ? AND T.[F] < ?"),
                    {QDate(2024, 3, 15), QDateTime(QDate(2024, 3, 16), QTime(10, 30, 0))}},
        Translation{QStringLiteral("{T.M} = 12.5 and {T.N} = .5 and {T.O} = -0.25"),
                    QStringLiteral("T.[M] = ? AND T.[N] = ? AND T.[O] = ?"), {12.5, 0.5, -0.25}},
        Translation{QStringLiteral("{T.A} = {T.B} and {T.NOMBRE} = {@empresa}"),
                    QStringLiteral("T.[A] = T.[B] AND T.[NOMBRE] = ?"), {QStringLiteral("Acme")}},
        Translation{QStringLiteral("{ T . DEBE-HABER } = 'D'"), QStringLiteral("T.[DEBE-HABER] = ?"), {QStringLiteral("D")}},
        Translation{QString(), QString(), {}}, Translation{QStringLiteral("   "), QString(), {}}));

struct Refusal {
    QString formula;
    QString message;   // a part of the error text
};

// Cut to 80 characters because two cases are huge: 10,009 characters of nested parentheses and
// 400,009 characters of repeated "not ".
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.formula.left(80).toStdString(); }

class BadSelection : public ::testing::TestWithParam<Refusal> {};

// The message is matched as a fragment, so the text around it may change freely. An exception of
// another type is not caught here and GoogleTest reports it as a failure.
TEST_P(BadSelection, IsAClearError)
{
    const Refusal& r = GetParam();
    try {
        translate(r.formula);
        // Reached only when translate() returns normally, which means that a bad formula was
        // accepted.
        FAIL() << "accepted";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Number, base::ErrNumber::InvalidProcedureCall);
        EXPECT_TRUE(e.err().Description.contains(r.message)) << e.err().Description.toStdString();
    }
}

// Positions count from 1. "{T.C} = " has 8 characters, so the missing operand is reported at 9,
// one past the end; in "{T.C} 'x'" the opening quote is character 7. With 5000 parentheses the
// error falls on the 201st, so 200 levels are allowed. In "{T.C} == 1" the first sign is taken as
// the operator and the second stands where a value should be.
INSTANTIATE_TEST_SUITE_P(
    Formulas, BadSelection,
    ::testing::Values(Refusal{QStringLiteral("{T.C} = "), QStringLiteral("posición 9: la fórmula termina antes de tiempo")},
                      Refusal{QStringLiteral("{T.C} = 1 AND"), QStringLiteral("termina antes de tiempo")},
                      Refusal{QStringLiteral("{T.C} 'x'"), QStringLiteral("posición 7: se esperaba un operador de comparación")},
                      Refusal{QStringLiteral("({T.C} = 'x'"), QStringLiteral("se esperaba «)»")},
                      Refusal{QStringLiteral("{T.C} = 'x"), QStringLiteral("falta la comilla de cierre")},
                      Refusal{QStringLiteral("{T.C = 'x'"), QStringLiteral("falta la llave de cierre")},
                      Refusal{QStringLiteral("{OTRA.C} = 1"), QStringLiteral("no lee la tabla «OTRA»")},
                      Refusal{QStringLiteral("{TC} = 1"), QStringLiteral("{TABLA.CAMPO}")},
                      Refusal{QStringLiteral("{T.C} = 1 2"), QStringLiteral("se esperaba AND, OR o el final")},
                      Refusal{QStringLiteral("{T.C} = Date(2024,2,30)"), QStringLiteral("fecha inexistente")},
                      Refusal{QStringLiteral("{T.C} = Date(2024,2)"), QStringLiteral("se esperaba «,»")},
                      Refusal{QStringLiteral("{T.C} = hoy"), QStringLiteral("palabra desconocida «hoy»")},
                      Refusal{QStringLiteral("{T.C} == 1"), QStringLiteral("se esperaba un campo o un valor")},
                      Refusal{QStringLiteral("{T.[C]} = 1"), QStringLiteral("Nombre de campo no válido")},
                      Refusal{QStringLiteral("{T.C} = {@NOPE}"), QStringLiteral("{@NOPE} no tiene valor")},
                      Refusal{QStringLiteral("{T.C} = 'a'; DROP TABLE T"), QStringLiteral("carácter inesperado «;»")},
                      Refusal{QStringLiteral("{T.C} = 99999999999999999999"), QStringLiteral("número fuera de rango")},
                      // deep nesting is refused before it can exhaust the stack
                      Refusal{QString(5000, u'(') + QStringLiteral("{T.C} = 1") + QString(5000, u')'),
                              QStringLiteral("posición 201: la fórmula anida demasiados niveles")},
                      Refusal{QStringLiteral("not ").repeated(100000) + QStringLiteral("{T.C} = 1"),
                              QStringLiteral("anida demasiados niveles")}));

// 199 parentheses and one "not" make exactly 200 levels, the deepest nesting accepted, since "not"
// uses up a level just as a parenthesis does. Changing the limit means changing this test together
// with the position 201 case.
TEST(SelectionFormula, NestingUpToTheLimitIsRead)
{
    const SqlFilter f = translate(QString(199, u'(') + QStringLiteral("not {T.C} = 1") + QString(199, u')'));
    EXPECT_EQ(f.sql, QString(199, u'(') + QStringLiteral("NOT T.[C] = ?") + QString(199, u')'));
}

TEST(SelectionFormula, BoundConditionsSelectTheRightRows)
{
    // The translation runs on a real engine: values compare as values, a
    // quote in a value matches the stored text, dates compare as ISO text.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("selection"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    {
        // This query lives in its own block, so it has released its statement before the
        // connection is closed at the end of the test.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (C TEXT, N INTEGER, F DATETIME, [NUMERO ASIENTO] INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T VALUES ('O''Brien', 3, '2024-03-15 00:00:00', 42), "
                                          "('x'' OR 1=1 --', 4, '2024-03-16 00:00:00', 43), "
                                          "('Acme', 5, '2024-03-17 00:00:00', 44)")));
    }
    // Returns the NUMERO ASIENTO of the matching rows in ascending order, so results can be
    // compared as lists. WHERE is written unconditionally, hence the formula must not be blank.
    const auto ids = [&](const QString& formula) {
        const SqlFilter f = translate(formula);
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT [NUMERO ASIENTO] FROM T WHERE ") + f.sql +
                              QStringLiteral(" ORDER BY 1")));
        for (const QVariant& p : f.params) {
            // Column F holds texts with a time part, so a date is bound in that same form:
            // Date(2024,3,16) becomes 2024-03-16 00:00:00 and equals the text of row 43. A bare
            // 2024-03-16 would equal none of them.
            q.addBindValue(p.typeId() == QMetaType::QDate ? QVariant(p.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))) : p);
        }
        EXPECT_TRUE(q.exec());
        QList<int> out;
        while (q.next()) { out << q.value(0).toInt(); }
        return out;
    };
    EXPECT_EQ(ids(QStringLiteral("{T.C} = 'O''Brien'")), QList<int>{42});
    // Pasted into the SQL, this text would make the condition true for all three rows; as a bound
    // value it matches only the row that stores it.
    EXPECT_EQ(ids(QStringLiteral("{T.C} = 'x'' OR 1=1 --'")), QList<int>{43});
    // N >= 4 leaves rows 43 and 44, and the negated comparison drops 44, whose C is Acme.
    EXPECT_EQ(ids(QStringLiteral("{T.N} >= 4 and not {T.C} = {@EMPRESA}")), QList<int>{43});
    // Rows 43 and 44 are later than the date; 42 has exactly that date and comes in through the
    // second condition. The parentheses around the list keep the macro from splitting it at its
    // commas.
    EXPECT_EQ(ids(QStringLiteral("{T.F} > Date(2024,3,15) or {T.NUMERO ASIENTO} = 42")), (QList<int>{42, 43, 44}));
    EXPECT_EQ(ids(QStringLiteral("{T.F} = Date(2024,3,16)")), QList<int>{43});
    db.close();
}

// A plus sign or no sign gives ASC and a minus gives DESC. Blanks around an entry are ignored and
// an empty entry adds nothing, not even a comma.
TEST(SelectionFormula, SortEntries)
{
    const report::ReportDefinition def = tablesOf({QStringLiteral("Aux_Mv_Cpte"), QStringLiteral("V_Mv_CpteInsumos")});
    // Here def is an ordinary local, so it is captured by reference and has to outlive each use of
    // fields.
    const FieldResolver fields = [&](const QString& t, const QString& c) { return def.columnSql(t, c); };
    EXPECT_EQ(report::sortToSql({QStringLiteral("+{Aux_Mv_Cpte.ID}"), QString(), QStringLiteral(" -{v_mv_cpteinsumos.Id} "),
                                 QStringLiteral("{AUX_MV_CPTE.NUMERO ASIENTO}")},
                                fields),
              QStringLiteral("Aux_Mv_Cpte.[ID] ASC, V_Mv_CpteInsumos.[Id] DESC, Aux_Mv_Cpte.[NUMERO ASIENTO] ASC"));
    EXPECT_EQ(report::sortToSql({QString()}, fields), QString());
    // A field without braces is refused, and so is a table that the definition does not list.
    EXPECT_THROW(report::sortToSql({QStringLiteral("+Aux_Mv_Cpte.ID")}, fields), base::RuntimeError);
    EXPECT_THROW(report::sortToSql({QStringLiteral("+{Otra.ID}")}, fields), base::RuntimeError);
}

} // namespace
