/*
 * Checks how report definitions are found on disk, loaded and parsed, and how bad ones are
 * refused. The parsing tests share one small JSON text from minimal: one test reads it unchanged
 * and verifies the result, while the parameterized test replaces a fragment of it and expects an
 * error that gives the reason. The file tests use the shipped entry report, its copy in the
 * program folder and a scratch folder with empty files. Failures arrive as base::RuntimeError,
 * whose description is what the tests compare.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/base/VbError.h"

#include "PdfText.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using report::ReportDefinition;

// Points into the source tree, so the definition is read from there and not from the copy in the
// program folder.
QString sourceReport(const QString& name) { return testdb::sourceDir() + QStringLiteral("/reports/") + name; }

TEST(ReportDefinition, TheShippedEntryReportLoadsAndSitsNextToTheProgram)
{
    const ReportDefinition def = ReportDefinition::load(sourceReport(QStringLiteral("Asientos.rpt")));
    EXPECT_EQ(def.name, QStringLiteral("Asientos"));
    EXPECT_EQ(def.tables, (QStringList{QStringLiteral("MV_ASIENTOS"), QStringLiteral("MA_CUENTAS")}));
    ASSERT_EQ(def.groups.size(), 1);
    // A group stores an index into fields, not a name. The column name contains a space, hence the
    // brackets in its SQL.
    EXPECT_EQ(def.fields[def.groups[0].field].sql, QStringLiteral("MV_ASIENTOS.[NUMERO ASIENTO]"));
    // The lookup ignores letter case; an index of 0 or more means that the field was found.
    EXPECT_GE(def.fieldIndex(QStringLiteral("debe")), 0);
    EXPECT_TRUE(def.pageFooter.present());

    // The build copies it into the program folder, where it is found by bare name.
    const QString programFolder = QStringLiteral(LUPARIO_BINARY_DIR) + QStringLiteral("/bin");
    // The search is for "asientos", but the path comes back with the file's name as it is spelled
    // on disk. This needs the build to have filled the bin folder first.
    EXPECT_EQ(report::findReportFile(programFolder, QStringLiteral("asientos")),
              programFolder + QStringLiteral("/Asientos.rpt"));
}

TEST(ReportDefinition, FilesAreFoundByNameOrPathInAnyLetterCase)
{
    const QString dir = testdb::scratchDir() + QStringLiteral("/reportes");
    QDir().mkpath(dir);
    // The files are left empty: the search goes by name and does not need a valid definition
    // inside.
    for (const char* name : {"ASIENTOS.RPT", "FC-A.rpt", "Otro.json"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("Asientos")), dir + QStringLiteral("/ASIENTOS.RPT"));
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("asientos.rpt")), dir + QStringLiteral("/ASIENTOS.RPT"));
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("fc-a")), dir + QStringLiteral("/FC-A.rpt"));
    // A full path takes precedence over the folder given as first argument, and letter case is
    // still ignored in its file name.
    EXPECT_EQ(report::findReportFile(QStringLiteral("/otra/carpeta"), dir + QStringLiteral("/FC-A.RPT")),
              dir + QStringLiteral("/FC-A.rpt"));
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("Otro.json")), dir + QStringLiteral("/Otro.json"));
    // A bare name is completed with the .rpt extension only, so Otro.json has to be asked for in
    // full.
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("Otro")), QString());
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("Inexistente")), QString());
    // A name of blanks finds nothing. QString() compares equal to any empty string, so these
    // checks accept a null or an empty result.
    EXPECT_EQ(report::findReportFile(dir, QStringLiteral("  ")), QString());
}

// A small valid definition; each bad case breaks one thing of it.
QByteArray minimal(const QString& change = {}, const QString& with = {})
{
    QString json = QStringLiteral(R"({
      "report": "Mini",
      "page": { "size": "A5", "orientation": "landscape", "margins": [10, 10, 10, 10] },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.A", {"name": "B", "sql": "T.X * 2"}] },
      "pageHeader": { "height": 10, "items": [ { "type": "text", "text": "Hoja {#PageNumber} de {#TotalPages} {{x}}", "w": 50, "h": 5 } ] },
      "detail": { "height": 5, "items": [ { "type": "field", "field": "t.a", "w": 20, "h": 5 },
                                          { "type": "text", "text": "{B} {@EMPRESA}", "x": 20, "w": 20, "h": 5 } ] }
    })");
    // replace changes every occurrence and respects letter case, so a fragment must be long enough
    // to hit just the intended place. If it matches nothing, the definition stays valid and the
    // case fails with "accepted".
    if (!change.isEmpty()) { json.replace(change, with); }
    return json.toUtf8();
}

TEST(ReportDefinition, ParsesPageQueryAndTextTemplates)
{
    const ReportDefinition def = ReportDefinition::parse(minimal(), QStringLiteral("mini"));
    EXPECT_EQ(def.orientation, QPageLayout::Landscape);
    // A5 is 148 by 210 mm upright; landscape swaps the sides, and pageSizeMm already reflects
    // that. The tolerance absorbs rounding of the paper size.
    EXPECT_NEAR(def.pageSizeMm().width(), 210, 0.5);   // A5 landscape
    EXPECT_NEAR(def.pageSizeMm().height(), 148, 0.5);
    // A field given as a plain string gets its column bracketed, while the SQL of one given as an
    // object is kept as written.
    EXPECT_EQ(def.fields[0].sql, QStringLiteral("T.[A]"));
    EXPECT_EQ(def.fields[1].sql, QStringLiteral("T.X * 2"));
    // The template splits into "Hoja ", the page number, " de ", the total and " {x}". Doubled
    // braces stand for literal ones and join the text around them instead of starting a new part.
    const auto& header = def.pageHeader.items[0].parts;
    ASSERT_EQ(header.size(), 5);
    EXPECT_EQ(header[1].kind, report::TextPart::Kind::PageNumber);
    EXPECT_EQ(header[3].kind, report::TextPart::Kind::TotalPages);
    EXPECT_EQ(header[4].text, QStringLiteral(" {x}"));
    const auto& detail = def.detail.items[1].parts;
    // {B} is resolved while parsing to index 1 in fields. Part 1 is the space between the two
    // placeholders, so the formula is part 2, stored without its "@".
    EXPECT_EQ(detail[0].field, 1);
    EXPECT_EQ(detail[2].kind, report::TextPart::Kind::Formula);
    EXPECT_EQ(detail[2].text, QStringLiteral("EMPRESA"));
}

// One way to break the minimal definition: change is the fragment to look for, with is what takes
// its place, and message is a piece of the expected error.
struct BadDefinition {
    QString change;
    QString with;
    QString message;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a case by
// its message instead of dumping the object's bytes.
void PrintTo(const BadDefinition& b, std::ostream* os) { *os << b.message.toStdString(); }

class BadDefinitions : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(BadDefinitions, AreRefusedWithTheReason)
{
    const BadDefinition& b = GetParam();
    try {
        ReportDefinition::parse(minimal(b.change, b.with), QStringLiteral("mini.rpt"));
        // FAIL returns from the test and does not throw, so the handler below does not see it.
        FAIL() << "accepted";
    } catch (const base::RuntimeError& e) {
        // The name passed to parse opens the message, which tells the user which report is wrong.
        EXPECT_TRUE(e.err().Description.startsWith(QStringLiteral("El reporte mini.rpt no es válido"))) << e.what();
        EXPECT_TRUE(e.err().Description.contains(b.message)) << e.what();
    }
}

// Some cases rely on what the replacement leaves behind. The first image case keeps "field": "t.a"
// next to the new "file", so both sources are present; the second has neither. Repeating T.A as
// T.a is a duplicate because names ignore letter case. Margins of 80 and 80 add up to 160 mm, more
// than the 148 mm height of the landscape sheet. Items are numbered from 1 in messages, so
// "elemento 2" is the text with {B}.
INSTANTIATE_TEST_SUITE_P(
    ReportDefinition, BadDefinitions,
    ::testing::Values(
        BadDefinition{QStringLiteral("\"report\": \"Mini\","), QStringLiteral("\"report\": \"Mini\""), QStringLiteral("JSON mal formado")},
        BadDefinition{QStringLiteral("\"report\""), QStringLiteral("\"reporte\""), QStringLiteral("clave desconocida «reporte»")},
        BadDefinition{QStringLiteral("\"field\": \"t.a\""), QStringLiteral("\"field\": \"T.Z\""), QStringLiteral("el campo «T.Z» no está")},
        BadDefinition{QStringLiteral("{B} {@EMPRESA}"), QStringLiteral("{C}"), QStringLiteral("el campo «C» no está")},
        BadDefinition{QStringLiteral("{#TotalPages}"), QStringLiteral("{#Paginas}"), QStringLiteral("valor especial desconocido")},
        BadDefinition{QStringLiteral("{#TotalPages}"), QStringLiteral("{#TotalPages"), QStringLiteral("falta «}»")},
        BadDefinition{QStringLiteral("\"type\": \"field\""), QStringLiteral("\"type\": \"campo\""), QStringLiteral("tipo de elemento desconocido")},
        BadDefinition{QStringLiteral("\"T.A\", {"), QStringLiteral("\"U.A\", {"), QStringLiteral("no lee la tabla «U»")},
        BadDefinition{QStringLiteral("\"T.A\", {"), QStringLiteral("\"T.A\", \"T.a\", {"), QStringLiteral("está repetido")},
        BadDefinition{QStringLiteral("\"tables\": [\"T\"],"), QString(), QStringLiteral("falta la lista de tablas")},
        BadDefinition{QStringLiteral("\"from\": \"T\","), QString(), QStringLiteral("falta «from»")},
        BadDefinition{QStringLiteral("\"size\": \"A5\""), QStringLiteral("\"size\": \"B7\""), QStringLiteral("tamaño desconocido")},
        BadDefinition{QStringLiteral("[10, 10, 10, 10]"), QStringLiteral("[10, 80, 10, 80]"), QStringLiteral("no dejan lugar")},
        BadDefinition{QStringLiteral("[10, 10, 10, 10]"), QStringLiteral("[10, 10]"), QStringLiteral("cuatro números")},
        BadDefinition{QStringLiteral("\"w\": 20, \"h\": 5 },"), QStringLiteral("\"w\": 20 },"), QStringLiteral("mayores que cero")},
        BadDefinition{QStringLiteral("\"height\": 5,"), QStringLiteral("\"height\": -5,"), QStringLiteral("número no negativo")},
        BadDefinition{QStringLiteral("\"orientation\": \"landscape\""), QStringLiteral("\"orientation\": \"apaisada\""), QStringLiteral("orientación desconocida")},
        BadDefinition{QStringLiteral("\"type\": \"field\""), QStringLiteral("\"type\": \"image\", \"file\": \"logo.png\""),
                      QStringLiteral("una imagen lleva «file» (la ruta de su archivo) o «field»")},
        BadDefinition{QStringLiteral("\"type\": \"text\", \"text\": \"{B} {@EMPRESA}\""), QStringLiteral("\"type\": \"image\""),
                      QStringLiteral("una imagen lleva «file»")},
        BadDefinition{QStringLiteral("\"type\": \"field\", \"field\": \"t.a\", \"w\": 20, \"h\": 5"),
                      QStringLiteral("\"type\": \"image\", \"field\": \"t.a\", \"w\": 20"), QStringLiteral("una imagen necesita «w» y «h»")},
        // Font sizes a page cannot hold, the item named.
        BadDefinition{QStringLiteral("\"x\": 20, \"w\": 20, \"h\": 5"), QStringLiteral("\"x\": 20, \"w\": 20, \"h\": 5, \"font\": { \"size\": 0.05 }"),
                      QStringLiteral("detail, elemento 2: el tamaño de letra 0.05 no está entre 1 y 500 puntos")},
        BadDefinition{QStringLiteral("\"x\": 20, \"w\": 20, \"h\": 5"), QStringLiteral("\"x\": 20, \"w\": 20, \"h\": 5, \"font\": { \"size\": 9000 }"),
                      QStringLiteral("detail, elemento 2: el tamaño de letra 9000 no está entre 1 y 500 puntos")},
        BadDefinition{QStringLiteral("\"report\": \"Mini\","), QStringLiteral("\"report\": \"Mini\", \"font\": { \"size\": 0 },"),
                      QStringLiteral("font: el tamaño de letra 0 no está entre 1 y 500 puntos")}));

TEST(ReportDefinition, AMissingFileIsFileNotFound)
{
    try {
        ReportDefinition::load(testdb::scratchDir() + QStringLiteral("/no-existe.rpt"));
        FAIL() << "loaded";
    } catch (const base::RuntimeError& e) {
        // A missing file has its own error number, so callers can tell it from a definition that
        // is not valid.
        EXPECT_EQ(e.err().Number, base::ErrNumber::FileNotFound);
        EXPECT_TRUE(e.err().Description.contains(QStringLiteral("no-existe.rpt")));
    }
}

} // namespace
