// Texts fitted to their boxes at the edges of the font sizes: no count of lines read from a
// line of no height, no search for a size that never ends.
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportText.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

report::FontSpec letra(double size)
{
    report::FontSpec f;
    f.family = q("Liberation Sans");
    f.size = size;
    return f;
}

// Sizes no form may give still leave fitText a finite answer: a two-line text with room is not
// cut, however small its lines; at sizes where the font's metrics overflow it ends, with a
// growth of no less than nothing.
TEST(ReportText, SizesAtTheEdgesGiveAFiniteFit)
{
    for (const double size : {0.01, 0.05}) {
        SCOPED_TRACE(size);
        const report::FittedText f = report::fitText(q("primera línea\nsegunda línea"), letra(size), QSizeF(60, 5), false, 100);
        EXPECT_EQ(f.lines, (QStringList{q("primera línea"), q("segunda línea")}));
        EXPECT_FALSE(f.cut);
        EXPECT_TRUE(std::isfinite(f.growth) && f.growth >= 0) << f.growth;
    }
    for (const double size : {3000.0, 9000.0}) {
        SCOPED_TRACE(size);
        const report::FittedText f = report::fitText(q("CODIGO-0001 CODIGO-0002"), letra(size), QSizeF(20, 5), true, 100);
        EXPECT_TRUE(std::isfinite(f.growth) && f.growth >= 0) << f.growth;
    }
}

// The smallest size a form may give prints a text of two lines whole, one under the other.
TEST(ReportText, TheSmallestSizeAFormGivesPrintsBothLines)
{
    const QString json = q(R"({
  "report": "Chico",
  "page": { "size": { "width": 100, "height": 60 }, "margins": [5, 5, 5, 5] },
  "query": { "tables": ["T"], "from": "T", "fields": ["T.TEXTO"] },
  "detail": { "height": 5, "items": [ { "type": "field", "field": "T.TEXTO", "w": 60, "h": 5, "font": { "size": 1 } } ] }
})");
    const report::ReportDefinition def = report::ReportDefinition::parse(json.toUtf8(), q("Chico.rpt"));
    report::Dataset d;
    d.columns = {q("TEXTO")};
    d.rows.append({q("primera línea\r\nsegunda línea")});
    const report::LaidOutReport r = report::layoutReport(def, d, report::FormulaValues(), QDateTime::currentDateTime());
    ASSERT_EQ(r.pages.size(), 1);
    ASSERT_EQ(r.pages[0].items.size(), 1);
    const report::LaidOutItem& it = r.pages[0].items[0];
    EXPECT_EQ(it.lines, (QStringList{q("primera línea"), q("segunda línea")}));
    EXPECT_EQ(it.font.size, 1);
    EXPECT_LE(it.rect.bottom(), 55);
}

} // namespace
