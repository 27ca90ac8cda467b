// The records of the lookup definitions file: any bytes read as records (a short
// tail as if zero-filled) and write back to the same bytes; a record appended to
// any file reads back as written, after the whole records before it, and is found
// by its view.

#include "FuzzSupport.h"

#include "lookups/ArchivoConsultas.h"
#include "platform/base/Cp1252.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using lookups::RegConsulta;
using lookups::formato_qmx::LargoRegistro;

bool same(const RegConsulta& a, const RegConsulta& b)
{
    return a.Nombre == b.Nombre && a.Vista == b.Vista && a.Campos == b.Campos && a.Condicion == b.Condicion
        && a.FinLinea == b.FinLinea;
}

QString file()
{
    static QTemporaryDir dir;
    return dir.path() + QStringLiteral("/consultas.qmx");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quiet();
    if (size > 8 * LargoRegistro) { return 0; }
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QByteArray first = bytes.left(LargoRegistro);
    first.append(QByteArray(LargoRegistro - first.size(), '\0'));
    const RegConsulta r = lookups::RegistroDeBytes(bytes);
    FUZZ_CHECK(lookups::RegistroEnBytes(r) == first);
    lookups::LimpiarCampoConsulta(r.Vista);

    {
        QFile f(file());
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    const QList<RegConsulta> read = lookups::LeerRegConsultas(file());
    FUZZ_CHECK(read.size() == (bytes.size() + LargoRegistro - 1) / LargoRegistro);
    for (qsizetype i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(same(read[i], lookups::RegistroDeBytes(bytes.mid(i * LargoRegistro, LargoRegistro))));
    }

    // A new record made of the input's own text.
    fuzz::Input in(data, size);
    RegConsulta nuevo;
    nuevo.Nombre = fuzz::utf8(in.chunk());
    nuevo.Vista = fuzz::utf8(in.chunk());
    nuevo.Campos = fuzz::utf8(in.chunk()) + fuzz::utf8(in.chunk());
    nuevo.Condicion = fuzz::utf8(in.chunk());
    lookups::AgregarRegConsulta(file(), nuevo);
    const QList<RegConsulta> after = lookups::LeerRegConsultas(file());
    const qsizetype whole = bytes.size() / LargoRegistro;
    FUZZ_CHECK(after.size() == whole + 1);
    for (qsizetype i = 0; i < whole; ++i) { FUZZ_CHECK(same(after[i], read[i])); }
    nuevo.FinLinea = QStringLiteral("\r\n");
    FUZZ_CHECK(same(after.last(), lookups::RegistroDeBytes(lookups::RegistroEnBytes(nuevo))));
    const QString vista = lookups::LimpiarCampoConsulta(after.last().Vista);
    const std::optional<RegConsulta> found = lookups::BuscarRegConsulta(file(), vista);
    FUZZ_CHECK(found.has_value());
    FUZZ_CHECK(lookups::LimpiarCampoConsulta(found->Vista).compare(vista, Qt::CaseInsensitive) == 0);
    return 0;
}
