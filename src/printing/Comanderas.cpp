/*
 * Converts kitchen-printer records between fixed-width bytes and text fields, and searches the
 * file for the one that fits this station. Reading and writing both walk kCampos, so the table
 * alone sets the layout. The search decodes each record into the single shared one behind
 * ComanderaEstacion() and stops at the first match, which therefore stays there for the caller.
 */
#include "printing/Comanderas.h"

#include "printing/ComunesImpresion.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "startup/RutasLocales.h"
#include "suite/Instancias.h"

#include <QFile>

namespace printing {

namespace {

// Pairs a member with its width in bytes; offsets come from adding the widths before it, so the
// printer name starts at 254 and the port at 404.
struct Campo {
    QString RegComandera::*miembro;
    int ancho;
};

// The record's fields in file order; their widths add up to 910.
const Campo kCampos[] = {
    {&RegComandera::NombreEstacion, 254}, {&RegComandera::NombreImpresora, 150}, {&RegComandera::Puerto, 5},
    {&RegComandera::Reservado1, 2},       {&RegComandera::ImprimeEncabezado1, 1}, {&RegComandera::Encabezado1, 150},
    {&RegComandera::ImprimeEncabezado2, 1}, {&RegComandera::Encabezado2, 150},   {&RegComandera::ImprimeComprobante, 1},
    {&RegComandera::ImprimeCliente, 1},   {&RegComandera::ImprimePie, 1},         {&RegComandera::Pie, 150},
    {&RegComandera::Reservado2, 1},       {&RegComandera::Reservado3, 20},        {&RegComandera::Reservado4, 20},
    {&RegComandera::ImprimePrecios, 1},   {&RegComandera::Reservado5, 2},
};

} // namespace

RegComandera RegComandera::desdeBytes(const QByteArray& bytes)
{
    QByteArray b = bytes.left(Largo);
    // Padding a short input gives every field its full width, so the loop below needs no bounds
    // checks.
    if (b.size() < Largo) { b.append(QByteArray(Largo - b.size(), '\0')); }
    RegComandera r;
    int desde = 0;
    for (const Campo& c : kCampos) {
        r.*(c.miembro) = base::Cp1252::decode(b.mid(desde, c.ancho));
        desde += c.ancho;
    }
    return r;
}

QByteArray RegComandera::bytes() const
{
    QByteArray out;
    for (const Campo& c : kCampos) {
        // The cut comes after encoding because widths count bytes; it also keeps the padding
        // length from going negative. "COM1" in the five-byte port becomes "COM1 ".
        const QByteArray campo = base::Cp1252::encode(this->*(c.miembro)).left(c.ancho);
        out += campo + QByteArray(c.ancho - campo.size(), ' ');
    }
    return out;
}

QString RegComandera::Texto(const QString& campo) { return suite::Utilidades().TextoFijo(campo); }

bool RegComandera::Marcado(const QString& bandera) { return bandera.left(1).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

RegComandera& ComanderaEstacion()
{
    static RegComandera registro;
    return registro;
}

void ExisteComanderaEstacion(bool& Existe, const QString& Impresora)
{
    // An error thrown in here ends the search quietly, and Existe keeps the value it had.
    base::runIgnoringErrors([&] {
        const QString ruta = startup::BuscarArchivo(CarpetaPrograma() + QStringLiteral("Comanderas.cfg"));
        if (ruta.isEmpty()) { return; }
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly)) { return; }
        // Whole records only: 2000 bytes give 2, and the last 180 bytes are ignored.
        const qint64 cantidad = archivo.size() / RegComandera::Largo;
        const QString estacion = base::Trim(ParEquipo());
        for (qint64 n = 0; n < cantidad; ++n) {
            const QByteArray bytes = archivo.read(RegComandera::Largo);
            if (bytes.size() < RegComandera::Largo) { break; }
            ComanderaEstacion() = RegComandera::desdeBytes(bytes);
            const RegComandera& r = ComanderaEstacion();
            if (estacion.compare(RegComandera::Texto(r.NombreEstacion), Qt::CaseInsensitive) != 0) { continue; }
            const QString impresora = RegComandera::Texto(r.NombreImpresora);
            if (impresora.isEmpty()) { continue; }
            if (Impresora.isEmpty() || impresora.compare(Impresora, Qt::CaseInsensitive) == 0) {
                Existe = true;
                break;
            }
        }
        archivo.close();
    });
}

} // namespace printing
