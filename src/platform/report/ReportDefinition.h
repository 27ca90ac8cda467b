#pragma once

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace report {

// A report definition: one JSON file per report (see reports/README.md), named
// after the report ("Asientos" is Asientos.rpt in the report folder). Lengths
// are millimetres; item positions are relative to their section's top-left
// corner inside the page margins.

struct FontSpec {
    QString family;
    double size = 9;    // points
    bool bold = false;
    bool italic = false;
};

// The font sizes a form may give (points): below one point a line has no height to
// measure, and a letter of more than 500 points is taller than an A4 page's body.
inline constexpr double kSmallestFontSize = 1;
inline constexpr double kLargestFontSize = 500;

// A piece of a text item: literal text, a field of the row, a formula value
// given by the caller, the page number, the page count or the print date.
struct TextPart {
    enum class Kind { Literal, Field, Formula, PageNumber, TotalPages, PrintDate };
    Kind kind = Kind::Literal;
    QString text;       // literal text or formula name
    int field = -1;     // index into ReportDefinition::fields
};

struct ReportItem {
    enum class Kind { Text, Field, Sum, Count, Line, Box, Image, Formula };
    Kind kind = Kind::Text;
    QRectF rect;                  // mm; a line runs from the top-left to the bottom-right corner
    QList<TextPart> parts;        // Text; Image: the path of its file (relative: to the report's folder)
    int field = -1;               // Field, Sum (index into ReportDefinition::fields); Image: the bytes of a picture
    QString formula;              // Formula: the name of the formula value it shows
    // The item is printed only when `when` comes to a text (a value that prints something) and
    // `unless` to none; an empty list sets no condition.
    QList<TextPart> when;
    QList<TextPart> unless;
    QString format;               // number or date mask of base::Format / base::FormatDate
    bool blankWhenZero = false;
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;
    double lineWidth = 0.2;       // mm, lines and boxes
    bool fill = false;            // boxes: filled light grey
};

struct Section {
    double height = 0;            // mm; 0 leaves the section out
    QList<ReportItem> items;
    bool present() const { return height > 0; }
};

struct Group {
    int field = -1;               // rows with equal values of this field form one group
    bool newPage = false;         // each group after the first starts a page
    bool repeatHeader = false;    // the header is repeated on a page the group continues on
    Section header;
    Section footer;
};

// A column of the report's query, referenced by its name: a table column
// ("MV_ASIENTOS.NUMERO ASIENTO") or a named expression ("DEBE").
struct FieldDef {
    QString name;
    QString sql;                  // select expression
};

struct ReportDefinition {
    QString name;
    QString path;                 // the file it was read from
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 12, 15, 12};
    FontSpec font;

    // The query: the tables (and aliases) that selection formulas and sort
    // lists may name, the FROM clause, a fixed condition and the columns, all
    // in the SQL Server dialect of the program's other statements.
    QStringList tables;
    QString from;
    QString where;
    QList<FieldDef> fields;
    QList<int> orderBy;           // fields sorted by after the groups, ascending

    QList<Group> groups;
    Section reportHeader, pageHeader, detail, pageFooter, reportFooter;

    // Reads and checks a definition; throws RuntimeError naming the file and
    // what is wrong.
    static ReportDefinition load(const QString& path);
    static ReportDefinition parse(const QByteArray& json, const QString& origin);

    // Index of a field by name, in any letter case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    // {TABLE.COLUMN} of a formula as SQL: TABLE must be one of tables (any
    // letter case); throws RuntimeError otherwise or for a column name that
    // cannot be a column.
    QString columnSql(const QString& table, const QString& column) const;
    // Page size and orientation, no margins (the layout keeps its own).
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const;
};

// The file of a report given by name ("Asientos": Asientos.rpt in folder) or by
// path (with or without ".rpt"), found in any letter case (base::CarpetaPrograma::Buscar:
// the program folder's reports are the user's, else the installation's); empty
// when there is none.
QString findReportFile(const QString& folder, const QString& nameOrPath);

// A name as SQL: "NUMERO ASIENTO" gives [NUMERO ASIENTO]; empty when the text
// cannot be a name (brackets, control characters).
QString quoteName(const QString& name);

} // namespace report
