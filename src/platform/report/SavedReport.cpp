// The saved report: a laid-out report kept in a file of its own (JSON).

#include "platform/report/ReportFiles.h"

#include "platform/base/VbError.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace report {

namespace {

// The key that tells a saved report from a report definition, and its version.
const QLatin1String kMark("savedReport");
// The reader takes this number and no other, so raising it makes it refuse the files written
// before.
constexpr int kVersion = 1;

// The reason completes the sentence of the message, so it is passed in lower case and without a
// full stop. As this does not return, the checks in readSavedReport need no way out of their own.
[[noreturn]] void notSaved(const QString& path, const QString& why)
{
    throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                       QStringLiteral("El archivo %1 no es un reporte guardado: %2.").arg(path, why),
                       QStringLiteral("ImpresorReportes"));
}

// The order x, y, width, height is part of the file format; rectOf reads the numbers back by
// position.
QJsonArray rectJson(const QRectF& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

// Anything but an array of four gives an empty rectangle instead of an error.
QRectF rectOf(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()) : QRectF();
}

// Keeps the horizontal part of the alignment; vertical flags are not written and so do not come
// back.
QString alignName(Qt::Alignment a)
{
    if (a & Qt::AlignRight) { return QStringLiteral("right"); }
    if (a & Qt::AlignHCenter) { return QStringLiteral("center"); }
    return QStringLiteral("left");
}

// A missing or unknown name means left. Lines and boxes, which are written without an alignment,
// are read back this way.
Qt::Alignment alignOf(const QString& name)
{
    if (name == QLatin1String("right")) { return Qt::AlignRight; }
    if (name == QLatin1String("center")) { return Qt::AlignHCenter; }
    return Qt::AlignLeft;
}

// These names are part of the file format: readSavedReport compares with the same words, so a
// change here needs one there and leaves older files unreadable.
const char* kindName(LaidOutItem::Kind k)
{
    switch (k) {
    case LaidOutItem::Kind::Line: return "line";
    case LaidOutItem::Kind::Box: return "box";
    case LaidOutItem::Kind::Image: return "image";
    case LaidOutItem::Kind::Text: break;
    }
    return "text";
}

} // namespace

// Builds the whole file in memory, then writes it in one go. Images are gathered while the pages
// are walked, so the list is complete only after the last page; the items refer to it by index.
// Throws when the file cannot be written.
void writeSavedReport(const LaidOutReport& report, const QString& path)
{
    QJsonArray images;
    // From QImage::cacheKey to the place in images. Copies of one QImage share the key, so a logo
    // repeated on 40 pages is encoded and stored once; equal pictures loaded separately have keys
    // of their own and are stored each.
    QHash<qint64, int> imageIndex;
    QJsonArray pages;
    for (const LaidOutPage& page : report.pages) {
        QJsonArray items;
        for (const LaidOutItem& it : page.items) {
            QJsonObject o{{QStringLiteral("kind"), QLatin1String(kindName(it.kind))}, {QStringLiteral("rect"), rectJson(it.rect)}};
            switch (it.kind) {
            case LaidOutItem::Kind::Text:
                o.insert(QStringLiteral("text"), it.text);
                // Left out when empty, which the reader turns back into an empty list: the text on
                // one line.
                if (!it.lines.isEmpty()) { o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(it.lines)); }
                o.insert(QStringLiteral("align"), alignName(it.align));
                o.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), it.font.family},
                                                             {QStringLiteral("size"), it.font.size},
                                                             {QStringLiteral("bold"), it.font.bold},
                                                             {QStringLiteral("italic"), it.font.italic}});
                // The name of the key carries the type, so the reader can rebuild the value
                // without guessing from the text. A value of another type, an integer included, is
                // not written; the item then keeps just its text.
                if (it.value.typeId() == QMetaType::Double) {
                    o.insert(QStringLiteral("number"), it.value.toDouble());
                } else if (it.value.typeId() == QMetaType::QDate) {
                    o.insert(QStringLiteral("date"), it.value.toDate().toString(Qt::ISODate));
                } else if (it.value.typeId() == QMetaType::QDateTime) {
                    o.insert(QStringLiteral("dateTime"), it.value.toDateTime().toString(Qt::ISODate));
                }
                if (!it.format.isEmpty()) { o.insert(QStringLiteral("format"), it.format); }
                break;
            case LaidOutItem::Kind::Image: {
                if (it.image.isNull()) { break; }
                auto found = imageIndex.find(it.image.cacheKey());
                if (found == imageIndex.end()) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    it.image.save(&buffer, "PNG");
                    // The index is the size before the append below: the first image gets 0, the
                    // second 1. Swapping the two steps would shift each reference by one.
                    found = imageIndex.insert(it.image.cacheKey(), int(images.size()));
                    images.append(QString::fromLatin1(png.toBase64()));
                }
                o.insert(QStringLiteral("image"), *found);
                o.insert(QStringLiteral("align"), alignName(it.align));
                break;
            }
            case LaidOutItem::Kind::Line:
            case LaidOutItem::Kind::Box:
                o.insert(QStringLiteral("lineWidth"), it.lineWidth);
                if (it.fill) { o.insert(QStringLiteral("fill"), true); }
                break;
            }
            items.append(o);
        }
        pages.append(QJsonObject{{QStringLiteral("items"), items}});
    }
    // QPageSize gives the sheet before it is turned, so a landscape A4 is written as 210 x 297
    // plus "landscape". Writing the turned measures would have the reader turn them a second time.
    const QSizeF portrait = report.pageLayout.pageSize().size(QPageSize::Millimeter);
    // The compact JSON of this object loses its opening brace below and gets the mark in front, so
    // the file starts {"savedReport":1,"images":. The comma after the version relies on at least
    // one key being here.
    const QJsonObject root{
        {QStringLiteral("title"), report.title},
        {QStringLiteral("page"),
         QJsonObject{{QStringLiteral("width"), portrait.width()},
                     {QStringLiteral("height"), portrait.height()},
                     {QStringLiteral("orientation"), report.pageLayout.orientation() == QPageLayout::Landscape
                                                         ? QStringLiteral("landscape")
                                                         : QStringLiteral("portrait")}}},
        {QStringLiteral("images"), images},
        {QStringLiteral("pages"), pages},
    };
    // The mark goes first (the object's own keys come out sorted), so that a look
    // at the file's start tells it from a report definition.
    const QByteArray bytes = "{\"" + QByteArray(kMark.data(), kMark.size()) + "\":" + QByteArray::number(kVersion) + ","
                             + QJsonDocument(root).toJson(QJsonDocument::Compact).mid(1);
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit(), so a
    // write that fails half way leaves an earlier report at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo escribir el archivo %1.").arg(path),
                           QStringLiteral("ImpresorReportes"));
    }
}

// Looks at the first bytes alone, without parsing: the mark with its signs takes 15 of the 32
// read. The version is left to readSavedReport. A file that cannot be opened counts as no saved
// report, and one with blanks or another key before the mark is not recognised.
bool isSavedReport(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) { return false; }
    // The mark is the first key the writer puts down.
    return f.read(32).startsWith("{\"" + QByteArray(kMark.data(), kMark.size()) + "\":");
}

// Gives the whole report or throws. Missing texts and flags take defaults, but a wrong mark, a
// sheet without measures, an unreadable image or an unknown kind of item stops the reading.
LaidOutReport readSavedReport(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("No se puede leer el reporte %1: %2").arg(path, f.errorString()),
                           QStringLiteral("ImpresorReportes"));
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) { notSaved(path, QStringLiteral("no es JSON válido")); }
    const QJsonObject root = doc.object();
    // A missing mark reads as 0, so it fails the same test as another version.
    if (root.value(kMark).toInt() != kVersion) { notSaved(path, QStringLiteral("falta la marca de reporte guardado")); }

    LaidOutReport report;
    report.title = root.value(QStringLiteral("title")).toString();
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    const QSizeF size(page.value(QStringLiteral("width")).toDouble(), page.value(QStringLiteral("height")).toDouble());
    // Missing measures read as 0 and are caught here too; each side needs at least 10 mm.
    if (size.width() < 10 || size.height() < 10) { notSaved(path, QStringLiteral("la hoja no tiene medidas")); }
    // ExactMatch keeps a size that is merely close to a standard one from being replaced by it.
    // Margins are not in the file and are set to zero.
    report.pageLayout = QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                    page.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape")
                                        ? QPageLayout::Landscape
                                        : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    // Decoded once, before the pages, as the items name them by index. QImage shares its pixels
    // between copies, so an image used by many items is held in memory once.
    QList<QImage> images;
    for (const QJsonValue& v : root.value(QStringLiteral("images")).toArray()) {
        QImage image = QImage::fromData(QByteArray::fromBase64(v.toString().toLatin1()), "PNG");
        if (image.isNull()) { notSaved(path, QStringLiteral("una imagen no se puede leer")); }
        images << image;
    }
    for (const QJsonValue& p : root.value(QStringLiteral("pages")).toArray()) {
        LaidOutPage out;
        for (const QJsonValue& v : p.toObject().value(QStringLiteral("items")).toArray()) {
            const QJsonObject o = v.toObject();
            LaidOutItem it;
            const QString kind = o.value(QStringLiteral("kind")).toString();
            it.rect = rectOf(o.value(QStringLiteral("rect")));
            it.align = alignOf(o.value(QStringLiteral("align")).toString());
            if (kind == QLatin1String("text")) {
                it.kind = LaidOutItem::Kind::Text;
                it.text = o.value(QStringLiteral("text")).toString();
                for (const QJsonValue& line : o.value(QStringLiteral("lines")).toArray()) { it.lines << line.toString(); }
                const QJsonObject font = o.value(QStringLiteral("font")).toObject();
                it.font.family = font.value(QStringLiteral("family")).toString();
                // A font without a size gets 9.
                it.font.size = font.value(QStringLiteral("size")).toDouble(9);
                it.font.bold = font.value(QStringLiteral("bold")).toBool();
                it.font.italic = font.value(QStringLiteral("italic")).toBool();
                // The writer puts down at most one of these keys; should a file hold several, the
                // number wins, then the date.
                if (o.contains(QStringLiteral("number"))) {
                    it.value = o.value(QStringLiteral("number")).toDouble();
                } else if (o.contains(QStringLiteral("date"))) {
                    it.value = QDate::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);
                } else if (o.contains(QStringLiteral("dateTime"))) {
                    it.value = QDateTime::fromString(o.value(QStringLiteral("dateTime")).toString(), Qt::ISODate);
                }
                it.format = o.value(QStringLiteral("format")).toString();
            } else if (kind == QLatin1String("image")) {
                it.kind = LaidOutItem::Kind::Image;
                const int index = o.value(QStringLiteral("image")).toInt(-1);
                if (index < 0 || index >= images.size()) { notSaved(path, QStringLiteral("falta una imagen")); }
                it.image = images[index];
            } else if (kind == QLatin1String("line") || kind == QLatin1String("box")) {
                it.kind = kind == QLatin1String("line") ? LaidOutItem::Kind::Line : LaidOutItem::Kind::Box;
                it.lineWidth = o.value(QStringLiteral("lineWidth")).toDouble(0.2);
                it.fill = o.value(QStringLiteral("fill")).toBool();
            } else {
                // Refused rather than passed over, so a report does not come out with a piece
                // silently left out.
                notSaved(path, QStringLiteral("elemento desconocido «%1»").arg(kind));
            }
            out.items.append(it);
        }
        report.pages.append(out);
    }
    return report;
}

} // namespace report
