// The FTP server's folder listing and the remote path rules: any answer reads
// without fault to entries with a usable name that stands whole in the answer
// (a line break inside a name stays in it); any path resolves to an absolute
// one without "." or ".." levels that resolves to itself again and splits into
// its folder and name; any pattern matches without fault, "*" every name and a
// plain name itself.

#include "FuzzSupport.h"

#include "platform/base/Cp1252.h"
#include "platform/ftp/ListadoFtp.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTimeZone>

namespace {

bool plain(const QString& name)
{
    for (QChar c : name) {
        if (QStringView(u"*?[]\\/").contains(c)) { return false; }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) { return 0; }
    fuzz::Input in(data, size);
    const int mode = in.byte() % 3;
    if (mode == 0) {
        // Any moment from 1970 to 9999.
        const qint64 secs = qint64(in.number<std::uint64_t>() % 253402300800ULL);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
        const std::string rest = in.rest();
        const QByteArray answer(rest.data(), qsizetype(rest.size()));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(answer);
        if (decoder.hasError()) { text = base::Cp1252::decode(answer); }
        for (const ftp::Entrada& e : ftp::LeerListado(answer, now)) {
            FUZZ_CHECK(!e.nombre.isEmpty() && e.nombre != QLatin1String(".") && e.nombre != QLatin1String(".."));
            FUZZ_CHECK(text.contains(e.nombre));
            FUZZ_CHECK(e.tamano >= 0);
        }
        return 0;
    }
    if (mode == 1) {
        const QString current = fuzz::utf8(in.chunk());
        const QString path = fuzz::utf8(in.rest());
        const QString r = ftp::ResolverRuta(current, path);
        FUZZ_CHECK(r.startsWith(QLatin1Char('/')));
        FUZZ_CHECK(!r.contains(QLatin1String("//")));
        FUZZ_CHECK(r == QLatin1String("/") || !r.endsWith(QLatin1Char('/')));
        for (const QString& level : r.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            FUZZ_CHECK(level != QLatin1String(".") && level != QLatin1String(".."));
        }
        FUZZ_CHECK(ftp::ResolverRuta(QStringLiteral("/"), r) == r);
        FUZZ_CHECK(ftp::ResolverRuta(current, r) == r);
        if (r != QLatin1String("/")) {
            FUZZ_CHECK(ftp::ResolverRuta(ftp::CarpetaDeRuta(r), ftp::NombreDeRuta(r)) == r);
        }
        return 0;
    }
    const QString name = fuzz::utf8(in.chunk());
    const QString pattern = fuzz::utf8(in.rest());
    ftp::CoincidePatron(name, pattern);
    FUZZ_CHECK(ftp::CoincidePatron(name, QStringLiteral("*")));
    if (plain(name)) { FUZZ_CHECK(ftp::CoincidePatron(name, name)); }
    return 0;
}
