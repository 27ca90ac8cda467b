#include "platform/report/ReportLayout.h"

#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/report/ReportText.h"
#include "platform/report/RtfText.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

// Stands for the page count until the last page is known.
const QChar kTotalPages(0xE000);
// Stands for the page number until the page a part of a section is put on is known: a section
// that continues over pages shows each page's own.
const QChar kPageNumber(0xE001);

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
    m_bodyBottom = sheetBottom() - main.pageFooter.height;
}

bool ReportLayout::fresh() const { return m_y <= m_bodyTop + 1e-9; }

double ReportLayout::sheetBottom() const { return m_page.height() - m_main.margins.bottom(); }

// The page footer as it grows on the page being opened, shown with the row that comes next; at
// most half the sheet within the margins, so that the body keeps room.
double ReportLayout::pageFooterHeight()
{
    if (!m_main.pageFooter.present()) { return 0; }
    const Scope scope{&m_main, m_mainData, m_mainData && m_nextRow < m_mainData->rows.size() ? m_nextRow : -1, 0, 0};
    return build(m_main.pageFooter, scope, (sheetBottom() - m_main.margins.top()) / 2).height;
}

void ReportLayout::openPage()
{
    // Pages of a report hold about as many items as the one before: room for them at once
    // spares the list its regrowing, each time into new memory.
    const qsizetype before = m_out.pages.isEmpty() ? 0 : m_out.pages.constLast().items.size();
    m_out.pages.append(LaidOutPage{});
    m_out.pages.last().items.reserve(before);
    m_pageOpen = true;
    m_y = m_main.margins.top();
    m_bodyTop = m_y;
    m_pageFirstRow = -1;
    m_pageLastRow = -1;
    m_pageRow = -1;
    m_bodyBottom = sheetBottom() - pageFooterHeight();
}

void ReportLayout::startPage()
{
    openPage();
    Scope scope{&m_main, m_mainData, m_mainData && m_nextRow < m_mainData->rows.size() ? m_nextRow : -1, 0, 0};
    emitSection(m_main.pageHeader, scope);
    m_bodyTop = m_y;
}

// A page for what continues, with the group headers that repeat when the room they leave still
// holds need (mm): a header as tall as the page is not repeated above nothing.
void ReportLayout::newPage(double need)
{
    finishPage();
    startPage();
    const QList<Built> heads = repeatedHeaders();
    double height = 0;
    for (const Built& b : heads) { height += b.height; }
    if (m_y + height + need <= m_bodyBottom + 1e-6) {
        for (const Built& b : heads) { put(b); }
    }
    m_bodyTop = m_y;
}

// The page footer ends at the bottom margin however it grows; it takes no more than the room
// the body left.
void ReportLayout::finishPage()
{
    if (m_main.pageFooter.present()) {
        const int row = m_pageLastRow >= 0 ? m_pageLastRow : m_pageRow;
        Scope scope{&m_main, m_mainData, row, std::max(m_pageFirstRow, 0), m_pageFirstRow < 0 ? 0 : m_pageLastRow + 1};
        Built footer = build(m_main.pageFooter, scope, sheetBottom() - std::min(m_y, m_bodyBottom));
        m_y = sheetBottom() - footer.height;
        put(std::move(footer));
    }
    m_pageOpen = false;
}

QList<ReportLayout::Built> ReportLayout::repeatedHeaders()
{
    QList<Built> heads;
    if (!m_inDetail || !m_current) { return heads; }
    for (int level = 0; level < m_current->groups.size() && level < m_groupFrom.size(); ++level) {
        const Group& g = m_current->groups[level];
        if (g.repeatHeader && m_groupFrom[level] >= 0 && g.header.present()) {
            heads << build(g.header, Scope{m_current, m_currentData, m_groupFrom[level], m_groupFrom[level], m_groupTo[level]},
                           m_bodyBottom - m_main.margins.top());
        }
    }
    return heads;
}

// The height left for a section on a page of its own: below the page header and the group
// headers that repeat there, above the page footer, each as it grows.
double ReportLayout::freshRoom()
{
    const Scope scope{&m_main, m_mainData, m_mainData && m_nextRow < m_mainData->rows.size() ? m_nextRow : -1, 0, 0};
    const double bottom = sheetBottom() - pageFooterHeight();
    double top = m_main.margins.top();
    if (m_main.pageHeader.present()) { top += build(m_main.pageHeader, scope, bottom - top).height; }
    for (const Built& b : repeatedHeaders()) { top += b.height; }
    return bottom - top;
}

void ReportLayout::place(const Section& section, const Scope& scope, double keepWith, int mainRow)
{
    if (!section.present()) { return; }
    if (!m_pageOpen) { startPage(); }
    // A text longer than this many pages is cut there.
    const double most = kMostPagesOfASection * (sheetBottom() - m_main.margins.top());
    Built built = build(section, scope, most);
    if (m_y + built.height + keepWith > m_bodyBottom + 1e-9 && !fresh() && built.height <= freshRoom() + 1e-9) {
        newPage(built.height);
        built = build(section, scope, most);   // its page number and sums are the new page's
    }
    flow(std::move(built), mainRow);
}

namespace {

constexpr double kEps = 1e-6;

// What of a laid-out text or picture cannot be broken across pages: a picture, a text on one
// line, each line of a text of lines (top, bottom; mm).
template <typename F>
void forEachUnbreakable(const QList<LaidOutItem>& items, F&& f)
{
    for (const LaidOutItem& it : items) {
        if (it.kind == LaidOutItem::Kind::Line || it.kind == LaidOutItem::Kind::Box) { continue; }
        if (it.kind == LaidOutItem::Kind::Text && !it.lines.isEmpty()) {
            const double step = lineHeight(it.font);
            const double first = it.rect.top() + (it.rect.height() - double(it.lines.size() - 1) * step) / 2;
            for (qsizetype i = 0; i < it.lines.size(); ++i) { f(first + (double(i) - 0.5) * step, first + (double(i) + 0.5) * step); }
            continue;
        }
        f(it.rect.top(), it.rect.bottom());
    }
}

// A height of a section moved off the unbreakable pieces from `from` on that it would cut: up to
// the top of such a piece, or down to its bottom.
double uncut(const QList<LaidOutItem>& items, double from, double at, bool down)
{
    for (bool moved = true; moved;) {
        moved = false;
        forEachUnbreakable(items, [&](double top, double bottom) {
            if (top >= from - kEps && top < at - kEps && bottom > at + kEps) {
                at = down ? bottom : top;
                moved = true;
            }
        });
    }
    return at;
}

// Where a section laid out from `from` (mm from its top) breaks at `limit` at the latest.
double breakAt(const QList<LaidOutItem>& items, double from, double limit) { return uncut(items, from, limit, false); }

// The least of a section from `from` on that a page must hold: its first unbreakable piece and
// whatever lies beside it.
double firstPiece(const QList<LaidOutItem>& items, double from, double end)
{
    double at = end;
    forEachUnbreakable(items, [&](double top, double bottom) {
        if (top >= from - kEps) { at = std::min(at, bottom); }
    });
    return std::max(0.0, uncut(items, from, at, true) - from);
}

// The room above the first thing a section shows: above the glyphs of a text's first line (a
// line is painted centred in its box), above a picture.
double gapAbove(const QList<LaidOutItem>& items)
{
    double top = std::numeric_limits<double>::infinity();
    for (const LaidOutItem& it : items) {
        if (it.kind == LaidOutItem::Kind::Image) {
            top = std::min(top, it.rect.top());
        } else if (it.kind == LaidOutItem::Kind::Text && !it.text.isEmpty()) {
            const double step = lineHeight(it.font);
            const double first = it.rect.top() + (it.rect.height() - double(std::max<qsizetype>(1, it.lines.size()) - 1) * step) / 2;
            top = std::min(top, first - step / 2);
        }
    }
    return std::isfinite(top) ? std::max(0.0, top) : 0.0;
}

// Whether anything of a section starts at or below `at` (mm from its top): a text, a line of one,
// a picture, a line or a box; not the blank under its last text nor the rest of a box or line
// that starts above.
bool startsFrom(const QList<LaidOutItem>& items, double at)
{
    for (const LaidOutItem& it : items) {
        if (it.kind == LaidOutItem::Kind::Text && it.text.isEmpty()) { continue; }
        double top = it.rect.normalized().top();
        if (it.kind == LaidOutItem::Kind::Text && !it.lines.isEmpty()) {
            const double step = lineHeight(it.font);
            top = it.rect.top() + (it.rect.height() + double(it.lines.size() - 1) * step) / 2 - step / 2;   // its last line's
        }
        if (top >= at - kEps) { return true; }
    }
    return false;
}

// The part of a line from a to b between the heights top and bottom.
bool clipLine(QPointF& a, QPointF& b, double top, double bottom)
{
    const double dy = b.y() - a.y();
    if (std::abs(dy) < kEps) { return a.y() >= top - kEps && a.y() < bottom - kEps; }
    double t0 = (top - a.y()) / dy;
    double t1 = (bottom - a.y()) / dy;
    if (t0 > t1) { std::swap(t0, t1); }
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (t1 - t0 < kEps) { return false; }
    const QPointF d = b - a;
    const QPointF from = a + d * t0;
    b = a + d * t1;
    a = from;
    return true;
}

// The items of a section that a page shows between the heights from and to (to: infinite for
// the last part), moved up by from: the lines of texts that lie there, pictures and one-line
// texts that start there, boxes and lines cut at both heights.
QList<LaidOutItem> slice(const QList<LaidOutItem>& items, double from, double to)
{
    QList<LaidOutItem> out;
    for (const LaidOutItem& it : items) {
        if (it.kind == LaidOutItem::Kind::Line) {
            QPointF a = it.rect.topLeft();
            QPointF b = it.rect.bottomRight();
            if (!clipLine(a, b, from, to)) { continue; }
            LaidOutItem part = it;
            part.rect = QRectF(a, b).translated(0, -from);
            out.append(std::move(part));
        } else if (it.kind == LaidOutItem::Kind::Box) {
            const double top = std::max(it.rect.top(), from);
            const double bottom = std::min(it.rect.bottom(), to);
            const bool flat = it.rect.height() < kEps;
            if (flat ? it.rect.top() < from - kEps || it.rect.top() >= to - kEps : bottom - top < kEps) { continue; }
            LaidOutItem part = it;
            part.rect = QRectF(it.rect.left(), top - from, it.rect.width(), std::max(0.0, bottom - top));
            out.append(std::move(part));
        } else if (it.kind == LaidOutItem::Kind::Text && !it.lines.isEmpty()) {
            const double step = lineHeight(it.font);
            const qsizetype n = it.lines.size();
            const double first = it.rect.top() + (it.rect.height() - double(n - 1) * step) / 2;
            qsizetype k = 0;
            while (k < n && first + (double(k) - 0.5) * step < from - kEps) { ++k; }
            qsizetype m = k;
            while (m < n && first + (double(m) + 0.5) * step <= to + kEps) { ++m; }
            if (m == k) { continue; }
            LaidOutItem part = it;
            if (k > 0 || m < n) {
                const double own = it.rect.height() - double(n - 1) * step;   // the height the form gave the box
                part.lines = it.lines.mid(k, m - k);
                part.text = part.lines.join(QLatin1Char('\n'));
                part.rect = QRectF(it.rect.left(), it.rect.top() + double(k) * step, it.rect.width(), own + double(m - k - 1) * step);
                if (k > 0) {
                    part.value = QVariant();
                    part.format.clear();
                }
            }
            part.rect.translate(0, -from);
            out.append(std::move(part));
        } else if (it.rect.top() >= from - kEps && it.rect.top() < to - kEps) {
            LaidOutItem part = it;
            part.rect.translate(0, -from);
            out.append(std::move(part));
        }
    }
    return out;
}

} // namespace

// A section on the page from where it stands on, and when it is taller than the room left, on
// the next pages too, broken between the lines of its texts.
void ReportLayout::flow(Built built, int mainRow)
{
    const auto counted = [&](bool first) {
        if (mainRow < 0) { return; }
        if (first) {
            if (m_pageFirstRow < 0) { m_pageFirstRow = mainRow; }
            m_pageLastRow = mainRow;
        } else {
            m_pageRow = mainRow;
        }
    };
    if (m_y + built.height <= m_bodyBottom + 1e-9) {
        put(std::move(built));
        counted(true);
        return;
    }
    // What continues on a page keeps the room above its first line that the section's first line has.
    const double gap = gapAbove(built.items);
    double from = 0;
    bool first = true;
    for (;;) {
        const double lead = from > 0 ? gap : 0;
        const double room = m_bodyBottom - m_y - lead;
        if (built.height - from <= room + kEps) {
            m_y += lead;
            put(Built{slice(built.items, from, std::numeric_limits<double>::infinity()), built.height - from});
            counted(first);
            return;
        }
        const double at = breakAt(built.items, from, from + room);
        if (at > from + kEps) {
            m_y += lead;
            put(Built{slice(built.items, from, at), at - from});
            counted(first);
            // What is left shows nothing of its own: it ends here rather than on a page of its own.
            if (!startsFrom(built.items, at)) { return; }
            first = false;
            from = at;
        } else if (fresh()) {
            throw base::RuntimeError(
                base::ErrNumber::InvalidProcedureCall,
                QStringLiteral("El reporte %1 no cabe en su hoja: lo que imprime necesita %2 mm y el encabezado y el pie de "
                               "página le dejan %3 mm.")
                    .arg(m_main.name, base::Regional::numberText(firstPiece(built.items, from, built.height) + lead, 1),
                         base::Regional::numberText(std::max(0.0, room + lead), 1)),
                QStringLiteral("ImpresorReportes"));
        }
        newPage(firstPiece(built.items, from, built.height) + (from > 0 ? gap : 0));
    }
}

void ReportLayout::emitSection(const Section& section, const Scope& scope)
{
    if (!section.present()) { return; }
    put(build(section, scope, m_bodyBottom - m_y));
}

void ReportLayout::put(Built built)
{
    const QPointF origin(m_main.margins.left(), m_y);
    LaidOutPage& page = m_out.pages.last();
    const QString number = QString::number(m_out.pages.size());
    for (LaidOutItem& item : built.items) {
        item.rect.translate(origin);
        if (item.kind == LaidOutItem::Kind::Text) {
            item.text.replace(kPageNumber, number);
            for (QString& line : item.lines) { line.replace(kPageNumber, number); }
        }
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
        // A page number is measured as the page's the section starts on; a text that wraps (the
        // fit gives it lines) is fitted again as it stands, so that its lines keep the number
        // for the page each is put on.
        const bool numbered = texts[i].contains(kPageNumber);
        const QString measured = numbered ? QString(texts[i]).replace(kPageNumber, QString::number(m_out.pages.size())) : texts[i];
        FittedText fitted = fitText(measured, item.font, item.rect.size(), shrinkable[i], maxHeight);
        if (numbered && !fitted.lines.isEmpty()) { fitted = fitText(texts[i], item.font, item.rect.size(), shrinkable[i], maxHeight); }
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
    // Taller than the room given (a hundred pages, a page header or footer's share): the texts that
    // reach below it are cut there.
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
        case TextPart::Kind::PageNumber: text += kPageNumber; break;
        case TextPart::Kind::TotalPages: text += kTotalPages; break;
        case TextPart::Kind::PrintDate: text += base::Regional::shortDate(m_printedAt.date()); break;
        }
    }
    return text;
}

QImage imageFromBytes(const QByteArray& bytes)
{
    static constexpr struct {
        const char* signature;
        const char* format;
    } kFormats[] = {{"\x89PNG\r\n\x1a\n", "PNG"}, {"\xff\xd8\xff", "JPEG"}, {"GIF8", "GIF"}, {"BM", "BMP"}};
    for (const auto& f : kFormats) {
        if (!bytes.startsWith(f.signature)) { continue; }
        // Even given a format, a reader that may tell it from the content asks every plugin.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, f.format);
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }
    return QImage::fromData(bytes);
}

QImage ReportLayout::itemImage(const ReportItem& item, const Scope& scope)
{
    const QString reportName = scope.def ? scope.def->name : m_main.name;
    if (item.field >= 0) {
        const QVariant value = fieldValue(scope, item.field);
        const QByteArray bytes = value.isNull() ? QByteArray() : value.toByteArray();
        if (bytes.isEmpty()) { return {}; }
        if (const auto cached = m_imageFields.constFind(bytes); cached != m_imageFields.constEnd()) { return *cached; }
        QImage image = imageFromBytes(bytes);
        if (image.isNull()) {
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                               QStringLiteral("El campo «%1» del reporte %2 no tiene una imagen que se pueda leer.")
                                   .arg(scope.def ? scope.def->fields.value(item.field).name : QString(), reportName),
                               QStringLiteral("ImpresorReportes"));
        }
        m_imageFields.insert(bytes, image);
        return image;
    }
    const QString given = partsText(item.parts, scope).replace(kPageNumber, QString::number(m_out.pages.size())).trimmed();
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

// A sum adds the rows' amounts as the data holds them, and is rounded once, as it prints:
// two rows of 1,275 print 1,28 each over 2,55, the total the books hold.
base::Currency ReportLayout::sumOf(const ReportItem& item, const Scope& scope)
{
    base::Currency total;
    if (scope.data) {
        for (int r = scope.from; r < scope.to && r < scope.data->rows.size(); ++r) {
            const QVariantList& row = scope.data->rows[r];
            if (item.field < row.size()) { total += base::Currency::fromVariant(row[item.field]); }
        }
    }
    return total;
}

bool ReportLayout::shown(const ReportItem& item, const Scope& scope) const
{
    if (!item.when.isEmpty() && partsText(item.when, scope).trimmed().isEmpty()) { return false; }
    return item.unless.isEmpty() || partsText(item.unless, scope).trimmed().isEmpty();
}

// A formula value comes as text; one written as an amount, in either decimal notation, prints as
// an amount: by the item's mask, or with the regional decimal sign and its own decimals. Codes,
// numbers with leading zeros and dates print as they stand.
QString ReportLayout::formulaText(const ReportItem& item) const
{
    const QString text = m_formulas.value(item.formula).value_or(QString());
    int decimals = 0;
    const std::optional<base::Currency> amount = base::Currency::parseWrittenAmount(text, &decimals);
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
        const auto amount = base::Currency::parseWrittenAmount(m_formulas.value(item.formula).value_or(QString()));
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
        // On the first page the report header comes before the page header, when the two fit the
        // page; a report header taller than that continues, as any section, below the page header.
        if (main) { m_nextRow = 0; }
        openPage();
        const Scope head{&def, &data, rows > 0 ? 0 : -1, 0, rows};
        const Scope pageHead{&m_main, m_mainData, m_mainData && !m_mainData->rows.isEmpty() ? 0 : -1, 0, 0};
        const double most = kMostPagesOfASection * (sheetBottom() - m_main.margins.top());
        const double below = m_main.pageHeader.present() ? build(m_main.pageHeader, pageHead, most).height : 0;
        if (!def.reportHeader.present() || m_y + build(def.reportHeader, head, most).height + below <= m_bodyBottom + 1e-9) {
            emitSection(def.reportHeader, head);
            emitSection(m_main.pageHeader, pageHead);
            // What does not fit below them goes to the next page, as on any page begun.
            if (!def.reportHeader.present()) { m_bodyTop = m_y; }
        } else {
            emitSection(m_main.pageHeader, pageHead);
            m_bodyTop = m_y;
            place(def.reportHeader, head);
        }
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
        place(def.detail, Scope{&def, &data, r, 0, r + 1}, 0, main ? r : -1);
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
