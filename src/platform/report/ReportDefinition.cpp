/*
 * Turns the JSON text of a report into a ReportDefinition and throws base::RuntimeError at the
 * first thing it refuses. load() reads the file, withBase() folds in the reports it builds on, and
 * parse() walks the merged JSON through a Reader, which checks types and words the errors. Field
 * names become indexes into def.fields as soon as they are met, so the query is read before the
 * groups and sections that name its fields. columnSql() also serves buildQuery(), so stored fields
 * and caller-named columns are quoted alike.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace report {

namespace {

// Typed access to the JSON of one report. It stores nothing but the origin, a path or other label
// that fail() puts into each message, so one const Reader serves the whole parse.
class Reader {
public:
    explicit Reader(QString origin) : m_origin(std::move(origin)) {}

    // Marked noreturn because callers such as alignment() and readPageSize() end a branch with it
    // and return no value there. An empty where drops the position prefix, which is how errors at
    // the top level of the report are worded.
    [[noreturn]] void fail(const QString& where, const QString& what) const
    {
        // The three texts go into a single arg() call, so a percent sign inside a user's text is
        // not taken for a further placeholder.
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                           QStringLiteral("El reporte %1 no es válido: %2%3.")
                               .arg(m_origin, where.isEmpty() ? QString() : where + QStringLiteral(": "), what),
                           QStringLiteral("ImpresorReportes"));
    }

    // Refusing unknown keys turns a misspelt optional key into an error; otherwise "algin" would
    // be ignored and the item would silently stay left-aligned. A newly supported key must be
    // added to the list at the matching call.
    void onlyKeys(const QJsonObject& o, const QString& where, std::initializer_list<const char*> keys) const
    {
        QSet<QString> allowed;
        for (const char* k : keys) { allowed.insert(QLatin1String(k)); }
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!allowed.contains(it.key())) { fail(where, QStringLiteral("clave desconocida «%1»").arg(it.key())); }
        }
    }

    // A missing key arrives as an undefined value and fails here too, so calling this on a key
    // makes that key mandatory, as parse() does with "query".
    QJsonObject object(const QJsonValue& v, const QString& where) const
    {
        if (!v.isObject()) { fail(where, QStringLiteral("se esperaba un objeto")); }
        return v.toObject();
    }

    // Returns def when the key is absent, unless it is required. An explicit null counts as
    // present and fails, as does a negative number, so callers can rely on a result of zero or
    // more as long as their own default is.
    double number(const QJsonObject& o, const char* key, const QString& where, double def, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required) { fail(where, QStringLiteral("falta «%1»").arg(QLatin1String(key))); }
            return def;
        }
        if (!v.isDouble() || v.toDouble() < 0) {
            fail(where, QStringLiteral("«%1» debe ser un número no negativo").arg(QLatin1String(key)));
        }
        return v.toDouble();
    }

    QString text(const QJsonObject& o, const char* key, const QString& where, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            // Required means that the key is there: an empty string passes, and callers that need
            // content test for it themselves.
            if (required) { fail(where, QStringLiteral("falta «%1»").arg(QLatin1String(key))); }
            return {};
        }
        if (!v.isString()) { fail(where, QStringLiteral("«%1» debe ser un texto").arg(QLatin1String(key))); }
        return v.toString();
    }

    bool flag(const QJsonObject& o, const char* key, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) { return false; }
        if (!v.isBool()) { fail(where, QStringLiteral("«%1» debe ser true o false").arg(QLatin1String(key))); }
        return v.toBool();
    }

    // Overlays the keys that are given on base. With a base of 9 points and {"bold": true} the
    // result is the base family at 9 points in bold.
    FontSpec font(const QJsonValue& v, const QString& where, const FontSpec& base) const
    {
        if (v.isUndefined()) { return base; }
        const QJsonObject o = object(v, where);
        onlyKeys(o, where, {"family", "size", "bold", "italic"});
        FontSpec f = base;
        if (o.contains(QLatin1String("family"))) { f.family = text(o, "family", where); }
        f.size = number(o, "size", where, base.size);
        // Checked after the default is applied, so an inherited size has to lie in the range as
        // well.
        if (!(f.size >= kSmallestFontSize && f.size <= kLargestFontSize)) {
            fail(where, QStringLiteral("el tamaño de letra %1 no está entre %2 y %3 puntos")
                            .arg(QString::number(f.size), QString::number(kSmallestFontSize), QString::number(kLargestFontSize)));
        }
        // The contains() test matters because flag() answers false for a missing key, which would
        // switch off a bold inherited from base.
        if (o.contains(QLatin1String("bold"))) { f.bold = flag(o, "bold", where); }
        if (o.contains(QLatin1String("italic"))) { f.italic = flag(o, "italic", where); }
        return f;
    }

    const QString& origin() const { return m_origin; }

private:
    QString m_origin;
};

// Resolves a field name of the definition ("MV_ASIENTOS.TC", "DEBE").
int fieldOf(const ReportDefinition& def, const Reader& r, const QString& name, const QString& where)
{
    const int i = def.fieldIndex(name);
    // Stopping here keeps -1 out of the definition; buildQuery() indexes def.fields with the group
    // and order numbers without a check of its own.
    if (i < 0) { r.fail(where, QStringLiteral("el campo «%1» no está entre los campos de la consulta").arg(name)); }
    return i;
}

// Splits a text into literal runs and {…} tokens, in order. "Total {DEBE}" gives the literal
// "Total " and a Field part; "{@x}" gives a Formula part named x. Doubled braces stand for one
// brace, so "{{a}}" is the plain literal "{a}". An empty text gives an empty list.
QList<TextPart> textParts(const ReportDefinition& def, const Reader& r, const QString& text, const QString& where)
{
    QList<TextPart> parts;
    QString literal;
    // Literal characters pile up until a token or the end of the text, so neighbouring characters
    // and escaped braces share one part. Empty runs add nothing.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            parts.append(TextPart{TextPart::Kind::Literal, literal, -1});
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The escape is tested before the token, otherwise the first brace of "{{" would open a
        // field name.
        if (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
            literal += c;
            ++i;
            continue;
        }
        // A single closing brace outside a token also lands here and is kept as an ordinary
        // character.
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        const qsizetype open = text.indexOf(QLatin1Char('{'), i + 1);
        // An opening brace before the next closing one means that this token was never closed:
        // "{DEBE {HABER}" is refused instead of being looked up as the field "DEBE {HABER".
        if (close < 0 || (open >= 0 && open < close)) {
            r.fail(where, QStringLiteral("falta «}» en «%1»").arg(text));
        }
        const QString token = text.mid(i + 1, close - i - 1).trimmed();
        // The pending literal must go in before the token's part, or the text would come out in
        // the wrong order.
        flush();
        TextPart part;
        if (token.startsWith(QLatin1Char('@'))) {
            part.kind = TextPart::Kind::Formula;
            part.text = token.mid(1).trimmed();
        } else if (token.compare(QLatin1String("#PageNumber"), Qt::CaseInsensitive) == 0) {
            part.kind = TextPart::Kind::PageNumber;
        } else if (token.compare(QLatin1String("#TotalPages"), Qt::CaseInsensitive) == 0) {
            part.kind = TextPart::Kind::TotalPages;
        } else if (token.compare(QLatin1String("#PrintDate"), Qt::CaseInsensitive) == 0) {
            part.kind = TextPart::Kind::PrintDate;
        } else if (token.startsWith(QLatin1Char('#'))) {
            // Comes after the known # names, so a misspelt special value is reported as such and
            // not as a missing field.
            r.fail(where, QStringLiteral("valor especial desconocido «{%1}»").arg(token));
        } else {
            part.kind = TextPart::Kind::Field;
            part.field = fieldOf(def, r, token, where);
        }
        parts.append(part);
        // Leaves i on the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    flush();
    return parts;
}

// A condition of an item: a text of fields and formulas, true when it comes to a text. One
// without any field or formula could never change, so it is taken for a mistake.
QList<TextPart> condition(const ReportDefinition& def, const Reader& r, const QJsonObject& o, const char* key,
                          const QString& where)
{
    // An absent key gives an empty list, which means the item has no such condition. A key that is
    // present must hold a text.
    if (!o.contains(QLatin1String(key))) { return {}; }
    const QList<TextPart> parts = textParts(def, r, r.text(o, key, where, true), where);
    // Special values do not count as names: "{#PageNumber}" alone is refused, while "{DEBE}" or
    // "{@x}" passes.
    const bool names = std::any_of(parts.begin(), parts.end(), [](const TextPart& p) {
        return p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Formula;
    });
    if (!names) { r.fail(where, QStringLiteral("«%1» debe nombrar un campo o una fórmula").arg(QLatin1String(key))); }
    return parts;
}

// Matches case exactly, so "Right" is refused. An absent "align" reaches this as an empty text and
// means left.
Qt::Alignment alignment(const Reader& r, const QString& text, const QString& where)
{
    if (text.isEmpty() || text == QLatin1String("left")) { return Qt::AlignLeft; }
    if (text == QLatin1String("right")) { return Qt::AlignRight; }
    if (text == QLatin1String("center")) { return Qt::AlignHCenter; }
    r.fail(where, QStringLiteral("alineación desconocida «%1» (left, center o right)").arg(text));
}

// Reads the keys common to the kinds first and then what the type needs. The list of allowed keys
// is shared, so a key that belongs to another kind, such as "file" on a line, is accepted and left
// unread.
ReportItem item(const ReportDefinition& def, const Reader& r, const QJsonValue& v, const QString& where)
{
    const QJsonObject o = r.object(v, where);
    r.onlyKeys(o, where, {"type", "x", "y", "w", "h", "text", "field", "file", "formula", "format", "blankWhenZero", "align",
                          "font", "lineWidth", "fill", "when", "unless"});
    ReportItem it;
    const QString type = r.text(o, "type", where, true);
    it.when = condition(def, r, o, "when", where);
    it.unless = condition(def, r, o, "unless", where);
    it.rect = QRectF(r.number(o, "x", where, 0), r.number(o, "y", where, 0), r.number(o, "w", where, 0),
                     r.number(o, "h", where, 0));
    // Starts from the report's font, so parse() must have set def.font before it reads any
    // section.
    it.font = r.font(o.value(QLatin1String("font")), where, def.font);
    it.align = alignment(r, r.text(o, "align", where), where);
    it.format = r.text(o, "format", where);
    it.blankWhenZero = r.flag(o, "blankWhenZero", where);
    it.lineWidth = r.number(o, "lineWidth", where, 0.2);
    it.fill = r.flag(o, "fill", where);
    if (type == QLatin1String("text")) {
        it.kind = ReportItem::Kind::Text;
        it.parts = textParts(def, r, r.text(o, "text", where, true), where);
    } else if (type == QLatin1String("field")) {
        it.kind = ReportItem::Kind::Field;
        it.field = fieldOf(def, r, r.text(o, "field", where, true), where);
    } else if (type == QLatin1String("sum")) {
        it.kind = ReportItem::Kind::Sum;
        it.field = fieldOf(def, r, r.text(o, "field", where, true), where);
    } else if (type == QLatin1String("formula")) {
        it.kind = ReportItem::Kind::Formula;
        it.formula = r.text(o, "formula", where, true).trimmed();
        // The name may be written with or without the @ used inside texts: "@ x" and "x" both
        // store x. The emptiness test follows the stripping so that a lone "@" is refused too.
        if (it.formula.startsWith(QLatin1Char('@'))) { it.formula = it.formula.mid(1).trimmed(); }
        if (it.formula.isEmpty()) { r.fail(where, QStringLiteral("«formula» debe nombrar una fórmula")); }
    } else if (type == QLatin1String("count")) {
        it.kind = ReportItem::Kind::Count;
    } else if (type == QLatin1String("line")) {
        it.kind = ReportItem::Kind::Line;
    } else if (type == QLatin1String("box")) {
        it.kind = ReportItem::Kind::Box;
    } else if (type == QLatin1String("image")) {
        it.kind = ReportItem::Kind::Image;
        const bool fromFile = o.contains(QLatin1String("file"));
        // The two flags are equal when both keys are given or neither is, and either case leaves
        // the source of the image undecided.
        if (fromFile == o.contains(QLatin1String("field"))) {
            r.fail(where, QStringLiteral("una imagen lleva «file» (la ruta de su archivo) o «field» (un campo con sus bytes)"));
        }
        if (fromFile) {
            // The path is split like any other text, so it can contain fields and formulas, for
            // instance "{@x}/logo.png".
            it.parts = textParts(def, r, r.text(o, "file", where, true), where);
        } else {
            it.field = fieldOf(def, r, r.text(o, "field", where, true), where);
        }
        if (it.rect.width() <= 0 || it.rect.height() <= 0) {
            r.fail(where, QStringLiteral("una imagen necesita «w» y «h» mayores que cero"));
        }
        // Returns early because the size has just been tested with a message of its own; the check
        // at the end speaks of items with text.
        return it;
    } else {
        r.fail(where,
               QStringLiteral("tipo de elemento desconocido «%1» (text, field, formula, sum, count, line, box o image)").arg(type));
    }
    // Lines and boxes may have a zero side, since a horizontal rule is naturally "w": 180 with
    // "h": 0. The other kinds that get this far need an area to write in.
    const bool drawsText = it.kind != ReportItem::Kind::Line && it.kind != ReportItem::Kind::Box;
    if (drawsText && (it.rect.width() <= 0 || it.rect.height() <= 0)) {
        r.fail(where, QStringLiteral("un elemento con texto necesita «w» y «h» mayores que cero"));
    }
    return it;
}

// A section that is left out is a default Section without items. One that is present must state
// its height, even if that is 0.
Section section(const ReportDefinition& def, const Reader& r, const QJsonValue& v, const QString& where)
{
    Section s;
    if (v.isUndefined()) { return s; }
    const QJsonObject o = r.object(v, where);
    r.onlyKeys(o, where, {"height", "items"});
    s.height = r.number(o, "height", where, 0, true);
    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined() && !items.isArray()) { r.fail(where, QStringLiteral("«items» debe ser una lista")); }
    const QJsonArray list = items.toArray();
    for (int i = 0; i < list.size(); ++i) {
        // Items are counted from 1 in messages, so the third item of the detail is reported as
        // "detail, elemento 3".
        s.items.append(item(def, r, list[i], where + QStringLiteral(", elemento %1").arg(i + 1)));
    }
    return s;
}

// Accepts a known name in any case ("a4") or an object with width and height in millimetres. A
// "page" without "size" gets A4.
QPageSize readPageSize(const Reader& r, const QJsonValue& v)
{
    const QString where = QStringLiteral("page.size");
    if (v.isUndefined()) { return QPageSize(QPageSize::A4); }
    if (v.isString()) {
        static const QList<std::pair<const char*, QPageSize::PageSizeId>> names = {
            {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"A3", QPageSize::A3},
            {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
        };
        for (const auto& [name, id] : names) {
            if (v.toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) { return QPageSize(id); }
        }
        r.fail(where, QStringLiteral("tamaño desconocido «%1»").arg(v.toString()));
    }
    const QJsonObject o = r.object(v, where);
    r.onlyKeys(o, where, {"width", "height"});
    const double w = r.number(o, "width", where, 0, true);
    const double h = r.number(o, "height", where, 0, true);
    if (w < 20 || h < 20) { r.fail(where, QStringLiteral("una hoja mide al menos 20 mm de lado")); }
    // ExactMatch keeps the measures as given; a looser match could replace a sheet that is
    // slightly off A4 with A4 itself.
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

// Puts a column name between square brackets: " Tipo Cambio " becomes "[Tipo Cambio]". An empty
// result means refusal, which callers must test. Brackets are refused because they would end or
// nest the quoting, and control characters along with them.
QString quoteName(const QString& name)
{
    static const QRegularExpression bad(QStringLiteral("[\\[\\]\\x00-\\x1f\\x7f]"));
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(bad)) { return {}; }
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Compares without regard to case or outer blanks and returns -1 when nothing matches. parse()
// calls it before each append to keep the names unique, so at most one field of a parsed
// definition fits.
int ReportDefinition::fieldIndex(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(wanted, Qt::CaseInsensitive) == 0) { return i; }
    }
    return -1;
}

// Builds TABLE.[COLUMN] for a table the report declares and throws for any other. Callers
// therefore never get an empty piece of SQL back, and a selection or sort cannot reach a table
// outside the list.
QString ReportDefinition::columnSql(const QString& table, const QString& column) const
{
    for (const QString& t : tables) {
        if (t.compare(table.trimmed(), Qt::CaseInsensitive) == 0) {
            const QString quoted = quoteName(column);
            if (quoted.isEmpty()) {
                throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                                   QStringLiteral("Nombre de campo no válido en el reporte %1: «%2».").arg(name, column),
                                   QStringLiteral("ImpresorReportes"));
            }
            // The table is written with the definition's spelling, not the caller's: with
            // "MV_ASIENTOS" declared, mv_asientos and TC give MV_ASIENTOS.[TC]. It goes in without
            // brackets, which is why parse() refuses table names containing a space.
            return t + QLatin1Char('.') + quoted;
        }
    }
    throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                       QStringLiteral("El reporte %1 no lee la tabla «%2» (campo {%2.%3}).").arg(name, table, column),
                       QStringLiteral("ImpresorReportes"));
}

// Carries zero margins, so the layout covers the whole sheet. The report's own margins stay in
// def.margins and have to be subtracted separately, as parse() does.
QPageLayout ReportDefinition::pageLayout() const
{
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Takes the orientation into account: A4 in landscape is 297 wide and 210 high.
QSizeF ReportDefinition::pageSizeMm() const
{
    return pageLayout().fullRect(QPageLayout::Millimeter).size();
}

namespace {

QByteArray readDefinitionFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound,
                           QStringLiteral("No se puede leer el reporte %1: %2").arg(path, f.errorString()),
                           QStringLiteral("ImpresorReportes"));
    }
    return f.readAll();
}

// A definition that names a "base" takes every key of that report (of the same
// folder) that it does not set itself.
QByteArray withBase(const QByteArray& json, const QString& path, int depth)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Malformed JSON is also passed through unchanged, so that parse() reports it with the
    // position of the error.
    if (!doc.isObject() || !doc.object().contains(QLatin1String("base"))) { return json; }
    const Reader r(path);
    QJsonObject own = doc.object();
    const QString baseName = r.text(own, "base", QString(), true);
    // The file being loaded has depth 0, so a chain can hold five bases; a file at depth 5 that
    // names yet another is refused. This also ends a circle such as A on B on A.
    if (depth > 4) { r.fail(QStringLiteral("base"), QStringLiteral("demasiadas bases encadenadas")); }
    const QString basePath = findReportFile(QFileInfo(path).absolutePath(), baseName);
    // A report naming itself is stopped at once instead of running up to the depth limit.
    if (basePath.isEmpty() || QFileInfo(basePath) == QFileInfo(path)) {
        r.fail(QStringLiteral("base"), QStringLiteral("no se encuentra el reporte base «%1»").arg(baseName));
    }
    // The base is resolved first, so keys from further down the chain are already merged into it.
    const QJsonDocument base = QJsonDocument::fromJson(withBase(readDefinitionFile(basePath), basePath, depth + 1));
    if (!base.isObject()) { r.fail(QStringLiteral("base"), QStringLiteral("el reporte base «%1» no es válido").arg(baseName)); }
    // Must go before merging, because parse() does not know the key "base" and would refuse it.
    own.remove(QLatin1String("base"));
    QJsonObject merged = base.object();
    // Whole top-level keys are replaced, not blended: a report that sets "query" only to change
    // its "where" loses the base's tables and fields and has to repeat them.
    for (auto it = own.begin(); it != own.end(); ++it) { merged.insert(it.key(), it.value()); }
    return QJsonDocument(merged).toJson(QJsonDocument::Compact);
}

} // namespace

ReportDefinition ReportDefinition::load(const QString& path)
{
    // The bases must be merged before parsing, since a derived report may lack mandatory keys of
    // its own, such as "query".
    ReportDefinition def = parse(withBase(readDefinitionFile(path), path, 0), path);
    def.path = path;
    return def;
}

// Takes the complete JSON, with bases already merged. The origin serves only for messages;
// def.path is left for load() to fill in.
ReportDefinition ReportDefinition::parse(const QByteArray& json, const QString& origin)
{
    const Reader r(origin);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        r.fail(QString(), QStringLiteral("JSON mal formado en el carácter %1 (%2)").arg(err.offset).arg(err.errorString()));
    }
    // A top-level array is well-formed JSON too; it is handed on as a null value so that object()
    // refuses it.
    const QJsonObject root = r.object(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), QString());
    r.onlyKeys(root, QString(), {"report", "description", "page", "font", "query", "groups", "reportHeader",
                                 "pageHeader", "detail", "pageFooter", "reportFooter"});
    ReportDefinition def;
    // Read first because columnSql() quotes def.name in its errors.
    def.name = r.text(root, "report", QString(), true);

    const QJsonValue pageValue = root.value(QLatin1String("page"));
    if (!pageValue.isUndefined()) {
        const QJsonObject page = r.object(pageValue, QStringLiteral("page"));
        r.onlyKeys(page, QStringLiteral("page"), {"size", "orientation", "margins"});
        def.pageSize = readPageSize(r, page.value(QLatin1String("size")));
        const QString orientation = r.text(page, "orientation", QStringLiteral("page"));
        if (orientation == QLatin1String("landscape")) {
            def.orientation = QPageLayout::Landscape;
        } else if (!orientation.isEmpty() && orientation != QLatin1String("portrait")) {
            r.fail(QStringLiteral("page"), QStringLiteral("orientación desconocida «%1»").arg(orientation));
        }
        const QJsonValue margins = page.value(QLatin1String("margins"));
        if (!margins.isUndefined()) {
            const QJsonArray m = margins.toArray();
            if (!margins.isArray() || m.size() != 4) {
                r.fail(QStringLiteral("page.margins"), QStringLiteral("se esperan cuatro números: izquierdo, superior, derecho, inferior"));
            }
            for (const QJsonValue& x : m) {
                if (!x.isDouble() || x.toDouble() < 0) { r.fail(QStringLiteral("page.margins"), QStringLiteral("márgenes no válidos")); }
            }
            // QMarginsF takes left, top, right, bottom, the same order as the list: [10, 15, 10,
            // 20] leaves 15 above and 20 below.
            def.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        }
    }
    FontSpec base;
    base.family = QStringLiteral("DejaVu Sans");
    def.font = r.font(root.value(QLatin1String("font")), QStringLiteral("font"), base);

    const QJsonObject query = r.object(root.value(QLatin1String("query")), QStringLiteral("query"));
    r.onlyKeys(query, QStringLiteral("query"), {"tables", "from", "where", "fields", "orderBy"});
    for (const QJsonValue& t : query.value(QLatin1String("tables")).toArray()) {
        if (!t.isString() || quoteName(t.toString()).isEmpty() || t.toString().contains(QLatin1Char(' '))) {
            r.fail(QStringLiteral("query.tables"), QStringLiteral("nombre de tabla no válido"));
        }
        def.tables << t.toString();
    }
    // A "tables" value that is absent or not a list shows up here as an empty one. The tables must
    // be complete before the fields, which columnSql() checks against them.
    if (def.tables.isEmpty()) { r.fail(QStringLiteral("query.tables"), QStringLiteral("falta la lista de tablas")); }
    def.from = r.text(query, "from", QStringLiteral("query"), true).trimmed();
    def.where = r.text(query, "where", QStringLiteral("query")).trimmed();
    const QJsonArray fields = query.value(QLatin1String("fields")).toArray();
    if (fields.isEmpty()) { r.fail(QStringLiteral("query.fields"), QStringLiteral("falta la lista de campos")); }
    for (int i = 0; i < fields.size(); ++i) {
        const QString where = QStringLiteral("query.fields, campo %1").arg(i + 1);
        FieldDef f;
        // The short form "MV_ASIENTOS.TC" keeps that whole text as the field's name and gets the
        // SQL MV_ASIENTOS.[TC]. The object form gives its own name and an SQL expression that is
        // taken as written, for computed columns.
        if (fields[i].isString()) {
            f.name = fields[i].toString().trimmed();
            // Splits at the first dot, so "T.A.B" is column "A.B" of table T. A dot in first place
            // leaves no table name and is refused like a missing one.
            const qsizetype dot = f.name.indexOf(QLatin1Char('.'));
            if (dot <= 0) { r.fail(where, QStringLiteral("«%1» no tiene la forma TABLA.CAMPO").arg(f.name)); }
            // columnSql() does not know which entry it was called for, so its error is raised
            // again with the position in the list.
            try {
                f.sql = def.columnSql(f.name.left(dot), f.name.mid(dot + 1));
            } catch (const base::RuntimeError& e) {
                r.fail(where, e.err().Description);
            }
        } else {
            const QJsonObject o = r.object(fields[i], where);
            r.onlyKeys(o, where, {"name", "sql"});
            f.name = r.text(o, "name", where, true).trimmed();
            f.sql = r.text(o, "sql", where, true).trimmed();
        }
        // Tested before appending, or the field would find itself. The comparison ignores case, so
        // "Debe" after "DEBE" is a repetition; lookups return the first match and could never
        // reach the second.
        if (def.fieldIndex(f.name) >= 0) { r.fail(where, QStringLiteral("el campo «%1» está repetido").arg(f.name)); }
        def.fields.append(f);
    }
    for (const QJsonValue& o : query.value(QLatin1String("orderBy")).toArray()) {
        def.orderBy.append(fieldOf(def, r, o.toString(), QStringLiteral("query.orderBy")));
    }

    const QJsonValue groups = root.value(QLatin1String("groups"));
    if (!groups.isUndefined() && !groups.isArray()) { r.fail(QStringLiteral("groups"), QStringLiteral("se esperaba una lista")); }
    const QJsonArray groupList = groups.toArray();
    for (int i = 0; i < groupList.size(); ++i) {
        const QString where = QStringLiteral("groups, grupo %1").arg(i + 1);
        const QJsonObject o = r.object(groupList[i], where);
        r.onlyKeys(o, where, {"field", "newPage", "repeatHeader", "header", "footer"});
        Group g;
        // The list runs from the outermost group inward, as buildQuery() sorts by the groups in
        // this order.
        g.field = fieldOf(def, r, r.text(o, "field", where, true), where);
        g.newPage = r.flag(o, "newPage", where);
        g.repeatHeader = r.flag(o, "repeatHeader", where);
        g.header = section(def, r, o.value(QLatin1String("header")), where + QStringLiteral(".header"));
        g.footer = section(def, r, o.value(QLatin1String("footer")), where + QStringLiteral(".footer"));
        def.groups.append(g);
    }
    def.reportHeader = section(def, r, root.value(QLatin1String("reportHeader")), QStringLiteral("reportHeader"));
    def.pageHeader = section(def, r, root.value(QLatin1String("pageHeader")), QStringLiteral("pageHeader"));
    def.detail = section(def, r, root.value(QLatin1String("detail")), QStringLiteral("detail"));
    def.pageFooter = section(def, r, root.value(QLatin1String("pageFooter")), QStringLiteral("pageFooter"));
    def.reportFooter = section(def, r, root.value(QLatin1String("reportFooter")), QStringLiteral("reportFooter"));

    const QSizeF page = def.pageSizeMm();
    // Comes last because it needs the heights of the page header and footer. On an upright A4
    // sheet with margins of 10, a header of 20 and a footer of 10, the body is 297 - 20 - 30 = 247
    // mm. Group and report sections are not counted.
    const double body = page.height() - def.margins.top() - def.margins.bottom() - def.pageHeader.height - def.pageFooter.height;
    if (page.width() - def.margins.left() - def.margins.right() <= 0 || body <= 0) {
        r.fail(QStringLiteral("page"), QStringLiteral("los márgenes y el encabezado y pie de página no dejan lugar en la hoja"));
    }
    return def;
}

// Finds the file for a report name and returns an empty string when there is none, which the
// caller must handle. A blank name finds nothing.
QString findReportFile(const QString& folder, const QString& nameOrPath)
{
    const QString given = nameOrPath.trimmed();
    if (given.isEmpty()) { return {}; }
    const QFileInfo asGiven(given);
    // The folder counts only for a bare name. An absolute path, or one containing a slash, keeps
    // its own directory.
    const QDir dir = asGiven.isAbsolute() || given.contains(QLatin1Char('/')) ? asGiven.dir() : QDir(folder);
    QStringList candidates{asGiven.fileName()};
    // The name is tried as written first: "ventas" looks for "ventas" and then "ventas.rpt", while
    // "ventas.RPT" is tried only as it stands. Another suffix does not count, so "ventas.v2" may
    // also be found as "ventas.v2.rpt".
    if (asGiven.suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) != 0) {
        candidates << asGiven.fileName() + QStringLiteral(".rpt");
    }
    // The program folder's reports: the user's own, else the installation's.
    for (const QString& wanted : candidates) {
        const QString found = base::CarpetaPrograma::Buscar(dir.filePath(wanted));
        if (!found.isEmpty()) { return found; }
    }
    return {};
}

} // namespace report
