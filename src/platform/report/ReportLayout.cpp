#include "platform/report/ReportLayout.h"

#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/report/ReportText.h"
#include "platform/report/RtfText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace report {

namespace {

// Stands for the page count until the last page is known.
const QChar kTotalPages(0xE000);

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return v.userType() == qMetaTypeId<base::Currency>();
    }
}

double toDouble(const QVariant& v)
{
    return v.userType() == qMetaTypeId<base::Currency>() ? v.value<base::Currency>().toDouble() : v.toDouble();
}

QString numberText(double value, const QString& format, bool blankWhenZero)
{
    if (blankWhenZero && value == 0) { return {}; }
    return format.isEmpty() ? base::CStr(value) : base::Format(value, format);
}

// Group values compare as the database's text comparison does: letter case
// and trailing blanks do not count.
QVariant groupKey(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) { return base::RTrim(v.toString()).toCaseFolded(); }
    return v;
}

} // namespace

QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero)
{
    if (!value.isValid() || value.isNull()) { return {}; }
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return format.isEmpty() ? base::Regional::shortDate(value.toDateTime().date()) : base::FormatDate(value.toDateTime(), format);
    case QMetaType::QDate:
        return format.isEmpty() ? base::Regional::shortDate(value.toDate()) : base::FormatDate(value.toDate(), format);
    case QMetaType::Bool:
        return base::CStr(value);
    case QMetaType::QString: {
        const QString text = value.toString();
        if (!isRtf(text)) { return base::RTrim(text); }
        // Rich text (a task's description) shows as its text, without the blank lines its last \par leaves.
        QString shown = rtfToText(text);
        while (!shown.isEmpty() && shown.back().isSpace()) { shown.chop(1); }
        return shown;
    }
    default:
        break;
    }
    if (isNumber(value)) { return numberText(toDouble(value), format, blankWhenZero); }
    return value.toString();
}

QStringList LaidOutPage::texts() const
{
    QList<const LaidOutItem*> sorted;
    for (const LaidOutItem& it : items) {
        if (it.kind == LaidOutItem::Kind::Text && !it.text.isEmpty()) { sorted.append(&it); }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const LaidOutItem* a, const LaidOutItem* b) {
        if (a->rect.top() != b->rect.top()) { return a->rect.top() < b->rect.top(); }
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const LaidOutItem* it : sorted) { out << it->text; }
    return out;
}

ReportLayout::ReportLayout(const ReportDefinition& main, FormulaValues formulas, QDateTime printedAt)
    : m_main(main), m_formulas(std::move(formulas)), m_printedAt(std::move(printedAt)), m_page(main.pageSizeMm())
{
    m_out.title = main.name;
    m_out.pageLayout = main.pageLayout();
    m_bodyBottom = m_page.height() - main.margins.bottom() - main.pageFooter.height;
}

bool ReportLayout::fresh() const { return m_y <= m_bodyTop + 1e-9; }

void ReportLayout::startPage()
{
    m_out.pages.append(LaidOutPage{});
    m_pageOpen = true;
    m_y = m_main.margins.top();
    m_pageFirstRow = -1;
    m_pageLastRow = -1;
    Scope scope{&m_main, m_mainData, m_mainData && m_nextRow < m_mainData->rows.size() ? m_nextRow : -1, 0, 0};
    emitSection(m_main.pageHeader, scope);
    m_bodyTop = m_y;
}

void ReportLayout::finishPage()
{
    m_y = m_bodyBottom;
    Scope scope{&m_main, m_mainData, m_pageLastRow, std::max(m_pageFirstRow, 0), m_pageFirstRow < 0 ? 0 : m_pageLastRow + 1};
    emitSection(m_main.pageFooter, scope);
    m_pageOpen = false;
}

// The height left for a section on a page of its own: below the page header and
// the group headers that repeat there.
double ReportLayout::freshRoom() const
{
    double top = m_main.margins.top() + (m_main.pageHeader.present() ? m_main.pageHeader.height : 0);
    if (m_inDetail && m_current) {
        for (int level = 0; level < m_current->groups.size() && level < m_groupFrom.size(); ++level) {
            const Group& g = m_current->groups[level];
            if (g.repeatHeader && m_groupFrom[level] >= 0 && g.header.present()) { top += g.header.height; }
        }
    }
    return m_bodyBottom - top;
}

void ReportLayout::place(const Section& section, const Scope& scope, double keepWith)
{
    if (!section.present()) { return; }
    if (!m_pageOpen) { startPage(); }
    Built built = build(section, scope, freshRoom());
    if (m_y + built.height + keepWith > m_bodyBottom + 1e-9 && !fresh()) {
        finishPage();
        startPage();
        repeatHeaders();
        built = build(section, scope, freshRoom());   // its page number, sums and room are the new page's
    }
    put(std::move(built));
}

void ReportLayout::repeatHeaders()
{
    if (!m_inDetail || !m_current) { return; }
    for (int level = 0; level < m_current->groups.size() && level < m_groupFrom.size(); ++level) {
        const Group& g = m_current->groups[level];
        if (g.repeatHeader && m_groupFrom[level] >= 0) {
            emitSection(g.header, Scope{m_current, m_currentData, m_groupFrom[level], m_groupFrom[level], m_groupTo[level]});
        }
    }
}

void ReportLayout::emitSection(const Section& section, const Scope& scope)
{
    if (!section.present()) { return; }
    put(build(section, scope, m_bodyBottom - m_main.margins.top()));
}

void ReportLayout::put(Built built)
{
    const QPointF origin(m_main.margins.left(), m_y);
    LaidOutPage& page = m_out.pages.last();
    for (LaidOutItem& item : built.items) {
        item.rect.translate(origin);
        page.items.append(std::move(item));
    }
    m_y += built.height;
}

ReportLayout::Built ReportLayout::build(const Section& section, const Scope& scope, double room)
{
    Built built;
    built.height = section.height;
    // Hidden items take no room: only the items shown are laid out.
    QList<const ReportItem*> items;
    items.reserve(section.items.size());
    for (const ReportItem& item : section.items) {
        if (shown(item, scope)) { items.append(&item); }
    }
    const qsizetype n = items.size();
    built.items.reserve(n);
    QStringList texts(n);
    QList<bool> shrinkable(n, false);
    for (qsizetype i = 0; i < n; ++i) {
        const ReportItem& item = *items[i];
        LaidOutItem out;
        out.rect = item.rect;
        out.align = item.align;
        out.font = item.font;
        out.lineWidth = item.lineWidth;
        out.fill = item.fill;
        switch (item.kind) {
        case ReportItem::Kind::Line: out.kind = LaidOutItem::Kind::Line; break;
        case ReportItem::Kind::Box: out.kind = LaidOutItem::Kind::Box; break;
        case ReportItem::Kind::Image:
            out.kind = LaidOutItem::Kind::Image;
            out.image = itemImage(item, scope);
            break;
        default:
            out.kind = LaidOutItem::Kind::Text;
            out.value = itemValue(item, scope);
            // A sum is added up once, for its value and its text alike.
            out.text = item.kind == ReportItem::Kind::Sum || item.kind == ReportItem::Kind::Count
                           ? numberText(out.value.toDouble(), item.format, item.blankWhenZero)
                           : itemText(item, scope);
            if (out.text.isEmpty()) {
                out.value = QVariant();
            } else {
                out.format = item.format;
            }
            texts[i] = out.text;
            // Numbers, dates and single words (codes, amounts written as text) keep to one line.
            shrinkable[i] = out.value.isValid() || std::none_of(out.text.cbegin(), out.text.cend(), [](QChar c) { return c.isSpace(); });
            break;
        }
        built.items.append(std::move(out));
    }

    QList<double> growth(n, 0.0);
    const auto fit = [&](qsizetype i, double maxHeight) {
        const ReportItem& item = (*items[i]);
        const FittedText fitted = fitText(texts[i], item.font, item.rect.size(), shrinkable[i], maxHeight);
        LaidOutItem& out = built.items[i];
        out.font.size = fitted.size;
        out.lines = fitted.lines;
        // What every output shows of a text cut short is what the page shows.
        out.text = fitted.cut ? fitted.lines.join(QLatin1Char('\n')) : texts[i];
        growth[i] = fitted.growth;
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (!texts[i].isEmpty()) { fit(i, room - (*items[i]).rect.top()); }
    }

    // What lies below a growing text moves down by its growth (and by what moved
    // that text); the bottom of a box or line below it too, so that one that
    // reaches below the text stretches.
    const auto arrange = [&] {
        QList<qsizetype> growing;
        for (qsizetype i = 0; i < n; ++i) {
            if (growth[i] > 1e-9) { growing << i; }
        }
        if (growing.isEmpty()) { return; }
        std::stable_sort(growing.begin(), growing.end(),
                         [&](qsizetype a, qsizetype b) { return (*items[a]).rect.top() < (*items[b]).rect.top(); });
        QList<std::pair<double, double>> pushes;   // a growing text's bottom in the form, how far what lies below moves
        QList<double> shift(n, 0.0);
        const auto pushAt = [&pushes](double y) {
            double by = 0;
            for (const auto& [bottom, push] : pushes) {
                if (bottom <= y + 1e-6) { by = std::max(by, push); }
            }
            return by;
        };
        for (const qsizetype i : growing) {
            shift[i] = pushAt((*items[i]).rect.top());
            pushes.append({(*items[i]).rect.bottom(), shift[i] + growth[i]});
        }
        built.height = section.height + pushAt(section.height);
        for (qsizetype i = 0; i < n; ++i) {
            const QRectF form = (*items[i]).rect;
            LaidOutItem& out = built.items[i];
            if (out.kind == LaidOutItem::Kind::Line || out.kind == LaidOutItem::Kind::Box) {
                const double top = form.y() + pushAt(form.y());
                const double bottom = form.y() + form.height() + pushAt(form.y() + form.height());
                out.rect = QRectF(form.x(), top, form.width(), bottom - top);
                continue;
            }
            const double top = form.y() + (growth[i] > 1e-9 ? shift[i] : pushAt(form.y()));
            out.rect = QRectF(form.x(), top, form.width(), form.height() + growth[i]);
            built.height = std::max(built.height, out.rect.bottom());
        }
    };
    arrange();
    // Taller than a page: the texts that reach below the page's room are cut there.
    for (int pass = 0; pass < 3 && room > 0 && built.height > room + 1e-6; ++pass) {
        bool refitted = false;
        for (qsizetype i = 0; i < n; ++i) {
            const LaidOutItem& out = built.items[i];
            if (growth[i] > 1e-9 && out.rect.bottom() > room + 1e-6) {
                fit(i, room - out.rect.top());
                refitted = true;
            }
        }
        if (!refitted) { break; }
        built.height = section.height;
        arrange();
    }
    return built;
}

QVariant ReportLayout::fieldValue(const Scope& scope, int field)
{
    if (!scope.data || scope.row < 0 || scope.row >= scope.data->rows.size()) { return {}; }
    const QVariantList& row = scope.data->rows[scope.row];
    return field < row.size() ? row[field] : QVariant();
}

QString ReportLayout::partsText(const QList<TextPart>& parts, const Scope& scope) const
{
    QString text;
    for (const TextPart& p : parts) {
        switch (p.kind) {
        case TextPart::Kind::Literal: text += p.text; break;
        case TextPart::Kind::Field: text += formatValue(fieldValue(scope, p.field), QString()); break;
        case TextPart::Kind::Formula: text += m_formulas.value(p.text).value_or(QString()); break;
        case TextPart::Kind::PageNumber: text += QString::number(m_out.pages.size()); break;
        case TextPart::Kind::TotalPages: text += kTotalPages; break;
        case TextPart::Kind::PrintDate: text += base::Regional::shortDate(m_printedAt.date()); break;
        }
    }
    return text;
}

QImage ReportLayout::itemImage(const ReportItem& item, const Scope& scope)
{
    const QString reportName = scope.def ? scope.def->name : m_main.name;
    if (item.field >= 0) {
        const QVariant value = fieldValue(scope, item.field);
        const QByteArray bytes = value.isNull() ? QByteArray() : value.toByteArray();
        if (bytes.isEmpty()) { return {}; }
        if (const auto cached = m_imageFields.constFind(bytes); cached != m_imageFields.constEnd()) { return *cached; }
        QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                               QStringLiteral("El campo «%1» del reporte %2 no tiene una imagen que se pueda leer.")
                                   .arg(scope.def ? scope.def->fields.value(item.field).name : QString(), reportName),
                               QStringLiteral("ImpresorReportes"));
        }
        m_imageFields.insert(bytes, image);
        return image;
    }
    const QString given = partsText(item.parts, scope).trimmed();
    if (given.isEmpty()) { return {}; }
    const QString folder = scope.def && !scope.def->path.isEmpty() ? QFileInfo(scope.def->path).absolutePath() : QString();
    const QString path = QFileInfo(given).isRelative() && !folder.isEmpty() ? QDir(folder).filePath(given) : given;
    if (const auto cached = m_imageFiles.constFind(path); cached != m_imageFiles.constEnd()) { return *cached; }
    if (!QFileInfo(path).isFile()) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound,
                           QStringLiteral("No se encuentra la imagen «%1» del reporte %2.").arg(path, reportName),
                           QStringLiteral("ImpresorReportes"));
    }
    QImage image(path);
    if (image.isNull()) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                           QStringLiteral("La imagen «%1» del reporte %2 no se puede leer.").arg(path, reportName),
                           QStringLiteral("ImpresorReportes"));
    }
    m_imageFiles.insert(path, image);
    return image;
}

// A sum adds its rows' amounts as the rows print them (rounded to the decimals of the detail's
// mask for that field, else of the sum's own), so that the printed column adds up to it: two
// rows of 1,2750 print 1,28 each over 2,56, as the voucher's own totals add rounded lines.
base::Currency ReportLayout::sumOf(const ReportItem& item, const Scope& scope)
{
    base::Currency total;
    if (!scope.data) { return total; }
    QString mask = item.format;
    if (scope.def) {
        for (const ReportItem& shown : scope.def->detail.items) {
            if (shown.kind == ReportItem::Kind::Field && shown.field == item.field && !shown.format.isEmpty()) {
                mask = shown.format;
                break;
            }
        }
    }
    const int decimals = mask.isEmpty() ? 4 : base::FormatDecimals(mask);
    for (int r = scope.from; r < scope.to && r < scope.data->rows.size(); ++r) {
        const QVariantList& row = scope.data->rows[r];
        if (item.field < row.size()) { total += base::Currency::fromVariant(row[item.field]).roundedAsWritten(decimals); }
    }
    return total;
}

bool ReportLayout::shown(const ReportItem& item, const Scope& scope) const
{
    if (!item.when.isEmpty() && partsText(item.when, scope).trimmed().isEmpty()) { return false; }
    return item.unless.isEmpty() || partsText(item.unless, scope).trimmed().isEmpty();
}

// A formula value comes as text; one that is an amount, in either decimal notation, prints as
// an amount: by the item's mask, or with the regional decimal sign and its own decimals.
QString ReportLayout::formulaText(const ReportItem& item) const
{
    const QString text = m_formulas.value(item.formula).value_or(QString());
    int decimals = 0;
    const std::optional<base::Currency> amount = base::Currency::parseAnyNotation(text, &decimals);
    if (!amount) { return text; }
    if (!item.format.isEmpty()) { return numberText(amount->toDouble(), item.format, item.blankWhenZero); }
    if (item.blankWhenZero && amount->isZero()) { return {}; }
    return base::Regional::numberText(amount->toDouble(), decimals);
}

QString ReportLayout::itemText(const ReportItem& item, const Scope& scope) const
{
    switch (item.kind) {
    case ReportItem::Kind::Text: return partsText(item.parts, scope);
    case ReportItem::Kind::Formula: return formulaText(item);
    case ReportItem::Kind::Field: return formatValue(fieldValue(scope, item.field), item.format, item.blankWhenZero);
    default: return {};
    }
}

QVariant ReportLayout::itemValue(const ReportItem& item, const Scope& scope) const
{
    switch (item.kind) {
    case ReportItem::Kind::Field: {
        const QVariant v = fieldValue(scope, item.field);
        if (v.isNull()) { return {}; }
        if (isNumber(v)) { return toDouble(v); }
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) { return v; }
        return {};
    }
    case ReportItem::Kind::Formula: {
        const auto amount = base::Currency::parseAnyNotation(m_formulas.value(item.formula).value_or(QString()));
        return amount ? QVariant(amount->toDouble()) : QVariant();
    }
    case ReportItem::Kind::Sum: return sumOf(item, scope).toDouble();
    case ReportItem::Kind::Count: return double(std::max(0, scope.to - scope.from));
    default: return {};
    }
}

void ReportLayout::add(const ReportDefinition& def, const Dataset& data)
{
    const bool main = &def == &m_main;
    if (main) { m_mainData = &data; }
    m_current = &def;
    m_currentData = &data;
    const int rows = int(data.rows.size());
    const int levels = int(def.groups.size());

    // Where each group starts: a row whose value differs from the row before at
    // its level or at any outer one.
    QList<QList<bool>> starts(levels, QList<bool>(rows, false));
    for (int r = 0; r < rows; ++r) {
        bool changed = r == 0;
        for (int l = 0; l < levels; ++l) {
            const int f = def.groups[l].field;
            if (!changed && groupKey(data.rows[r].value(f)) != groupKey(data.rows[r - 1].value(f))) { changed = true; }
            starts[l][r] = changed;
        }
    }
    const auto groupEnd = [&](int level, int from) {
        int r = from + 1;
        while (r < rows && !starts[level][r]) { ++r; }
        return r;
    };

    if (!m_pageOpen) {
        // On the first page the report header comes before the page header.
        m_out.pages.append(LaidOutPage{});
        m_pageOpen = true;
        m_y = m_main.margins.top();
        m_bodyTop = m_y;
        emitSection(def.reportHeader, Scope{&def, &data, rows > 0 ? 0 : -1, 0, rows});
        m_pageFirstRow = -1;
        m_pageLastRow = -1;
        if (main) { m_nextRow = 0; }
        emitSection(m_main.pageHeader, Scope{&m_main, m_mainData, m_mainData && !m_mainData->rows.isEmpty() ? 0 : -1, 0, 0});
        m_bodyTop = m_y;
    } else {
        place(def.reportHeader, Scope{&def, &data, rows > 0 ? 0 : -1, 0, rows});
    }

    m_groupFrom = QList<int>(levels, -1);
    m_groupTo = QList<int>(levels, -1);
    m_inDetail = true;
    for (int r = 0; r < rows; ++r) {
        if (main) { m_nextRow = r; }
        for (int l = 0; l < levels; ++l) {
            if (!starts[l][r]) { continue; }
            const Group& g = def.groups[l];
            m_groupFrom[l] = r;
            m_groupTo[l] = groupEnd(l, r);
            for (int inner = l + 1; inner < levels; ++inner) { m_groupFrom[inner] = -1; }
            if (g.newPage && r > 0 && m_pageOpen && !fresh()) {
                finishPage();
                startPage();
            }
            // The header is not repeated above itself on the page it starts.
            const int from = m_groupFrom[l];
            m_groupFrom[l] = -1;
            place(g.header, Scope{&def, &data, r, r, m_groupTo[l]}, def.detail.height);
            m_groupFrom[l] = from;
        }
        place(def.detail, Scope{&def, &data, r, 0, r + 1});
        if (main) {
            if (m_pageFirstRow < 0) { m_pageFirstRow = r; }
            m_pageLastRow = r;
        }
        for (int l = levels - 1; l >= 0; --l) {
            if (r + 1 < rows && !starts[l][r + 1]) { continue; }
            place(def.groups[l].footer, Scope{&def, &data, r, m_groupFrom[l], r + 1});
            m_groupFrom[l] = -1;
        }
    }
    m_inDetail = false;
    if (main) { m_nextRow = rows; }
    place(def.reportFooter, Scope{&def, &data, rows > 0 ? rows - 1 : -1, 0, rows});
}

LaidOutReport ReportLayout::finish()
{
    if (!m_pageOpen && m_out.pages.isEmpty()) { startPage(); }
    if (m_pageOpen) { finishPage(); }
    const QString total = QString::number(m_out.pages.size());
    for (LaidOutPage& page : m_out.pages) {
        for (LaidOutItem& item : page.items) {
            item.text.replace(kTotalPages, total);
            for (QString& line : item.lines) { line.replace(kTotalPages, total); }
        }
    }
    return m_out;
}

LaidOutReport layoutReport(const ReportDefinition& def, const Dataset& data, const FormulaValues& formulas,
                           const QDateTime& printedAt)
{
    ReportLayout layout(def, formulas, printedAt);
    layout.add(def, data);
    return layout.finish();
}

} // namespace report
