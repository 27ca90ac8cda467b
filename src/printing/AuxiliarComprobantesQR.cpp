// The QR row of the voucher print data: the QR image of the electronic voucher, the tax
// authority's picture and the company logo, one row per station and voucher in AUX_MV_CPTEQR.

#include "printing/CorridaComprobantes.h"
#include "printing/FormatosImpresion.h"
#include "printing/ImagenQR.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Vb.h"
#include "platform/report/ReportLayout.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace printing {

namespace {

// A logo larger than this is refused: it would only make every report slow.
constexpr qint64 TamanoMaximoImagen = 4 * 1024 * 1024;

QString soloDigitosYLetras(const QString& texto)
{
    return suite::Utilidades().QuitarCaracter(suite::Utilidades().QuitarCaracter(texto, QStringLiteral("-"), QStringLiteral(" ")),
                                              QStringLiteral("/"));
}

} // namespace

// Picks the print setting that belongs to the voucher's type and turns it into the value stored in
// muestra_logo. The invoice family, the proforma family and the remaining types each have their
// own switch. Anything but "SI", an empty setting included, gives "NO", and the side of the page
// matters only after that test. For example "fc " is read as "FC", and with printLogoFacturas "si"
// and logoIzquierda false it yields "CE".
QString CorridaComprobantes::posicionLogo() const
{
    const QString tc = base::Trim(m_cpte.tc).toUpper();
    QString ajuste = m_ajustes.printLogoOtros;
    if (tc == QLatin1String("FC") || tc == QLatin1String("NC") || tc == QLatin1String("ND") || tc == QLatin1String("FCE")) {
        ajuste = m_ajustes.printLogoFacturas;
    } else if (tc == QLatin1String("FP") || tc == QLatin1String("NCFP")) {
        ajuste = m_ajustes.printLogoProforma;
    }
    if (ajuste.compare(QLatin1String("SI"), Qt::CaseInsensitive) != 0) { return QStringLiteral("NO"); }
    return m_ajustes.logoIzquierda ? QStringLiteral("IZ") : QStringLiteral("CE");
}

// Returns the file's bytes, or nullopt when there is nothing usable to print. Results are cached
// by path in m_imagenes, so a run of many vouchers reads each picture once. que only names the
// picture in messages. seImprime tells whether this voucher's form shows it, and governs the
// missing-file warning and the decoding test.
std::optional<QByteArray> CorridaComprobantes::leerImagen(const QString& ruta, const QString& que, bool seImprime)
{
    auto it = m_imagenes.find(ruta);
    if (it == m_imagenes.end()) {
        ImagenLeida imagen;
        const QFileInfo info(ruta);
        if (ruta.isEmpty() || !info.exists()) {
            // Only flagged here, not reported: the first voucher to ask may not print the picture,
            // while a later one that does finds the flag in the cache and still gives the warning.
            imagen.falta = true;
        } else if (!info.isFile()) {
            // This note and the next two are written only when the path is first looked up,
            // because later calls take the cached entry.
            m_corrida.anotar(que + QStringLiteral(": ") + ruta + QStringLiteral(" no es un archivo"));
        } else if (info.size() > TamanoMaximoImagen) {
            // The limit itself is admitted: 4194304 bytes pass, 4194305 are refused.
            m_corrida.anotar(que + QStringLiteral(": el archivo %1 mide %2 bytes, más que los %3 admitidos")
                                       .arg(ruta)
                                       .arg(info.size())
                                       .arg(TamanoMaximoImagen));
        } else {
            // Links are resolved for the opening only; the messages keep the path as it was asked
            // for, which is the one the user can recognise.
            QFile archivo(info.canonicalFilePath());
            if (archivo.open(QIODevice::ReadOnly)) {
                imagen.bytes = archivo.readAll();
            } else {
                m_corrida.anotar(que + QStringLiteral(": no se pudo leer ") + ruta + QStringLiteral(" (")
                                 + archivo.errorString() + QLatin1Char(')'));
            }
        }
        // Failures are stored too, as an entry without bytes, so a bad path is not tried again for
        // the next voucher.
        it = m_imagenes.insert(ruta, imagen);
    }
    // Every voucher of a station without the file would repeat the line.
    static QSet<QString> faltasAvisadas;
    if (it->falta && seImprime && !faltasAvisadas.contains(ruta)) {
        // The set is static and outlives this object, so a path is warned about once per process
        // and not once per print run.
        faltasAvisadas.insert(ruta);
        m_corrida.avisar(que + QStringLiteral(": no existe el archivo ") + ruta
                         + QStringLiteral("; el comprobante se imprime sin esa imagen."));
    }
    // A JPEG cut short or a format no installed reader knows would stop the whole form.
    if (it->bytes && seImprime && !it->probada) {
        // Decoding is costly, so it is done once per path and only when a form will really show
        // the picture. A voucher that doesn't print it can therefore receive bytes that were not
        // yet tested.
        it->probada = true;
        if (report::imageFromBytes(*it->bytes).isNull()) {
            // Clearing the cached bytes makes this voucher and the following ones get nullopt, the
            // same answer as for a missing file.
            it->bytes.reset();
            m_corrida.anunciar(que + QStringLiteral(": el archivo %1 no es una imagen que se pueda leer; el comprobante se "
                                                    "imprime sin esa imagen.").arg(ruta));
        }
    }
    return it->bytes;
}

// Writes the row for any voucher, electronic or not; a filled CAE only decides whether missing tax
// codes are noted and whether the authority's picture counts as printed. Trouble with codes, the
// QR image or the pictures leaves defaults or nulls behind and does not stop the row from being
// written.
void CorridaComprobantes::InsertarQR()
{
    const bool electronico = !m_cpte.cae.isEmpty();
    ValoresQR v;
    v.fecha = m_cpte.fecha.toString(QStringLiteral("yyyy-MM-dd"));
    v.cuit = m_ajustes.cuit;
    v.puntoVenta = static_cast<int>(base::Val(m_cpte.sucursal));
    v.numero = static_cast<int>(base::Val(m_cpte.numero));
    v.importe = FormatearNroAS400(Texto(m_cpte.importe), 13, 2);
    v.numeroDocumento = soloDigitosYLetras(Texto(m_cpte.documentoNumero));
    v.tipoAutorizacion = QStringLiteral("A");
    v.codigoAutorizacion = m_cpte.cae;

    // m_codigos keeps its own running count of queries. The difference is added after the catch,
    // so lookups made before an exception are counted as well.
    const int consultasAntes = m_codigos.consultas();
    // An exception keeps what was already assigned: if the currency lookup throws, the voucher and
    // document codes stay in v and the remaining fields keep their ValoresQR defaults.
    try {
        const std::optional<int> tipo = m_codigos.ObtenerTipoCpteAfip(m_cpte.tc, m_cpte.letra, m_cpte.facturaCredito);
        v.tipoComprobante = tipo.value_or(0);
        if (!tipo && electronico) {
            m_corrida.anotar(m_cpte.nombre + QStringLiteral(": el tipo %1 con letra %2 no tiene código de la AFIP "
                                                           "(TA_AFIP_COMPROBANTES); el QR lleva 0.")
                                                 .arg(base::Trim(m_cpte.tc), m_cpte.letra));
        }
        // A voucher without a document type also gets code 0, but without a note, since there is
        // no value to look up.
        const QString documento = base::Trim(Texto(m_cpte.documentoTipo));
        const std::optional<int> tipoDoc = m_codigos.ObtenerTipoDocAfip(documento);
        v.tipoDocumento = tipoDoc.value_or(0);
        if (!tipoDoc && electronico && !documento.isEmpty()) {
            m_corrida.anotar(m_cpte.nombre + QStringLiteral(": el tipo de documento %1 no tiene código de la AFIP "
                                                           "(TA_AFIP_DOCUMENTOS); el QR lleva 0.").arg(documento));
        }

        QString moneda = m_cpte.moneda;
        // An empty currency and "0" both count as "1", the local one. For it a missing code
        // silently becomes "PES" and no exchange rate is looked for.
        if (moneda.isEmpty() || moneda == QLatin1String("0")) { moneda = QStringLiteral("1"); }
        const std::optional<QString> monedaAfip = m_codigos.ObtenerMonedaAfip(moneda);
        if (moneda == QLatin1String("1")) {
            v.moneda = monedaAfip.value_or(QStringLiteral("PES"));
        } else {
            // A foreign currency without a code of its own goes as "DOL"; such a QR is
            // doubtful, so it is told.
            v.moneda = monedaAfip.value_or(QStringLiteral("DOL"));
            if (!monedaAfip) {
                m_corrida.anotar(m_cpte.nombre + QStringLiteral(": la moneda %1 no tiene código de la AFIP "
                                                               "(TA_AFIP_MONEDAS); el QR la lleva como DOL.").arg(moneda));
            }
            // The day's rate is the column MONEDA<code> of the day's last row; the code names a
            // column, so only digits are accepted.
            static const QRegularExpression codigo(QStringLiteral("^[0-9]{1,4}$"));
            QString cotizacion;
            if (codigo.match(moneda).hasMatch() && m_cpte.fecha.isValid()) {
                // The range is half open: for 5 March it runs from 5 March 00:00 up to, but not
                // including, 6 March 00:00, so a rate stored with any time of that day is found.
                auto rs = m_corrida.abrir(QStringLiteral("SELECT TOP 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= ? "
                                                         "AND FECHA_HORA < ? ORDER BY ID DESC"),
                                          {m_cpte.fecha.startOfDay(), m_cpte.fecha.addDays(1).startOfDay()},
                                          m_cpte.nombre + QStringLiteral(": no se pudo leer la cotización"));
                const QString columna = QStringLiteral("MONEDA") + moneda;
                // Currency "2" reads the column MONEDA2. A valid code may still have no such
                // column, and the day may have no row, so both are tested before the value is
                // read.
                if (rs && !rs->Bof() && rs->HasField(columna) && !rs->Fields(columna).IsNull()) {
                    cotizacion = Texto(rs->Value(columna));
                }
            }
            // Reached with an empty text when the code is not one to four digits, the date is
            // invalid, the query failed, or the day has no row or a null rate. In these cases
            // v.cotizacion is left as it was.
            if (cotizacion.isEmpty()) {
                m_corrida.anotar(m_cpte.nombre + QStringLiteral(": no hay cotización de la moneda %1 del %2; el QR lleva 1.")
                                                     .arg(moneda, m_cpte.fecha.toString(QStringLiteral("dd/MM/yyyy"))));
            } else {
                v.cotizacion = FormatearNroAS400(cotizacion, 13, 6);
            }
        }
    } catch (const std::exception& e) {
        m_corrida.anotar(m_cpte.nombre + QStringLiteral(": no se pudieron leer los códigos de la AFIP del QR"), e);
    }
    m_corrida.contarSentencias(m_codigos.consultas() - consultasAntes);

    const QByteArray qr = ImagenQR(TextoQR(v));
    if (qr.isEmpty()) { m_corrida.anotar(m_cpte.nombre + QStringLiteral(": no se pudo generar la imagen QR")); }

    const QString rutaAfip =
        base::CarpetaPrograma::ParaLeer(suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()) + QStringLiteral("AFIP.PNG"));
    // Only an electronic voucher's form prints the authority's picture.
    const std::optional<QByteArray> afip = leerImagen(rutaAfip, QStringLiteral("Imagen de la AFIP"), electronico);

    QString posicion = posicionLogo();
    std::optional<QByteArray> logo;
    if (posicion != QLatin1String("NO")) {
        const QString ruta = RutaCompleta(suite::Utilidades().RutaConBarra(m_ajustes.rutaImagenes) + QStringLiteral("logo.jpg"));
        logo = leerImagen(ruta, QStringLiteral("Logo de la empresa"), true);
        // Without bytes the position goes back to "NO", so the row does not ask the form for a
        // logo while LOGO_EMPRESA is null.
        if (!logo) { posicion = QStringLiteral("NO"); }
    }

    const QVariantList donde{m_corrida.estacion(), m_cpte.tc, m_cpte.id};
    // The old row must go before the insert below, or printing the same voucher again from this
    // station would leave two rows for it.
    m_corrida.ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTEQR WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ?"), donde,
                       m_cpte.nombre + QStringLiteral(": no se pudo borrar la fila anterior de imágenes"));
    FilaAuxiliar f;
    f.agregar(QStringLiteral("Usuario"), m_corrida.estacion())
        .agregar(QStringLiteral("TC"), m_cpte.tc)
        .agregar(QStringLiteral("IdComprobante"), m_cpte.id)
        .agregar(QStringLiteral("muestra_logo"), posicion)
        .agregar(QStringLiteral("QR_AFIP"), qr.isEmpty() ? QVariant() : QVariant(qr))
        .agregar(QStringLiteral("IMG_AFIP"), afip ? QVariant(*afip) : QVariant())
        .agregar(QStringLiteral("LOGO_EMPRESA"), logo ? QVariant(*logo) : QVariant());
    m_corrida.ejecutar(f.sentencia(QStringLiteral("AUX_MV_CPTEQR")), f.valores(),
                       m_cpte.nombre + QStringLiteral(": no se pudo escribir la fila de imágenes (QR y logos)"));
}

} // namespace printing
