/*
 * Prepares the parts of a mail: the addresses of an account, files in the temporary folder, and
 * HTML made from typed text and colour numbers. The functions keep no shared state; the two that
 * deal with files both start from CarpetaTemporalCorreo. Some change the string passed in by
 * reference, so a caller's own variable may differ afterwards.
 */
#include "sending/AyudasCorreo.h"

#include "pages/ArchivoPagina.h"
#include "pages/TextoHTML.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFile>

namespace sending {

namespace {

bool iguales(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Reads a flag that arrives as number, text or bool: 1 and -1 are true, 0 and null are false. The
// text of a bool, "true", is no number, so toBool decides it.
bool verdadero(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) { return false; }
    bool ok = false;
    const long n = v.toString().trimmed().toLong(&ok);
    return ok ? n != 0 : v.toBool();
}

} // namespace

QString CarpetaTemporalCorreo() { return suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()); }

QString ObtenerMailsContactos(const QString& TC, const QString& Cuenta)
{
    suite::ConexionBaseDatos& cn = suite::Conexion();
    // The query already demands mailPGCB and an address, so the type test below can only narrow
    // the list: a contact with MAILOT but not mailPGCB is left out for OT.
    ado::Recordset rs = cn.ConexionAdo().OpenRecordset(
        QStringLiteral("select * from ma_contactos with(nolock) where mailPGCB = 1 and CuentaRel = ? and email <> ''"),
        QVariantList{Cuenta});
    const QString tc = TC.trimmed();
    const bool pagoCobro = iguales(tc, "PG") || iguales(tc, "OPG") || iguales(tc, "PGFP") || iguales(tc, "CB")
                           || iguales(tc, "CBFP") || iguales(tc, "CBCT");
    QString lista;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString mail = suite::Utilidades().Nz(rs.Fields(QStringLiteral("EMail"))).toString();
        bool admitido = false;
        if (pagoCobro) {
            admitido = verdadero(rs.Value(QStringLiteral("MAILPGCB")));
        } else if (iguales(tc, "OT")) {
            admitido = verdadero(rs.Value(QStringLiteral("MAILOT")));
        } else if (iguales(tc, "OC")) {
            admitido = verdadero(rs.Value(QStringLiteral("MAILOC")));
        } else {
            admitido = !mail.isEmpty();
        }
        if (admitido) { lista += mail + QLatin1Char(';'); }
    }
    cn.CerrarRecordset(rs);
    // Also reached when contacts exist but none admits this type; the account's own list then
    // stands in for them.
    if (base::Trim(lista).isEmpty()) {
        const QVariant propia = cn.ValorCampo(QStringLiteral("ma_cuentasadic"), Cuenta, QStringLiteral("mail"), QStringLiteral("Codigo"));
        lista = propia.isValid() ? propia.toString() : QString();
    }
    const QString recortada = base::Trim(lista);
    // Each address brought its own separator, so "uno;dos;" becomes "uno;dos". Just one mark is
    // cut.
    if (!recortada.isEmpty() && recortada.endsWith(QLatin1Char(';'))) { return recortada.left(recortada.size() - 1); }
    return lista;
}

void CrearPiePagina(QString& Ruta)
{
    const QString rutina = QStringLiteral("CrearPiePagina");
    dialogs::ErrorSteps pasos(rutina, [&rutina](const base::ErrObject& e) { return startup::InformarError(e, std::nullopt, rutina); });
    QString ruta;
    pasos([&] { ruta = CarpetaTemporalCorreo() + QStringLiteral("PiePag.htm"); });
    QString nombre;
    pasos([&] { nombre = startup::Cfg(QStringLiteral("NOMBRE")); });
    // Creating, writing and closing form one step, so Retry repeats them together, and a failed
    // close counts as a failure of the step.
    pasos([&] {
        pages::ArchivoPagina f(ruta);
        for (const QString& linea : {QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"),
                                     QStringLiteral("<BODY>"), QStringLiteral("<BR>"),
                                     QStringLiteral("<B>") + pages::TextoHTML(nombre) + QStringLiteral("</B><BR>"),
                                     QStringLiteral("<BR>"), QStringLiteral("<BR>"), QStringLiteral("</BODY>"), QStringLiteral("</HTML>")}) {
            f.writeLine(linea);
        }
        if (!f.close()) { throw base::RuntimeError(base::ErrNumber::FileAccess, f.errorString(), rutina); }
    });
    if (pasos.left()) { return; }
    Ruta = ruta;
}

QString RutaArchivoTemporal(const QString& NombreArchivo, QString& Extension)
{
    if (!Extension.startsWith(QLatin1Char('.'))) { Extension.prepend(QLatin1Char('.')); }
    QString carpeta;
    base::runIgnoringErrors([&] { carpeta = CarpetaTemporalCorreo(); });
    // Unnamed files are told apart by the second: 14:05:09 gives "140509".
    const QString nombre = NombreArchivo.isEmpty() ? startup::Ahora().toString(QStringLiteral("HHmmss")) : NombreArchivo;
    const QString ruta = carpeta + nombre + Extension;
    if (startup::ExisteArchivoSinComillas(ruta)) { QFile::remove(ruta); }
    return ruta;
}

QString TextoAHtml(QString& Texto)
{
    // A typed text is text; a page that a window put in the box whole stays a page.
    if (!Texto.trimmed().startsWith(QLatin1String("<HTML"), Qt::CaseInsensitive)) { Texto = pages::TextoHTML(Texto); }
    // Has to follow the escaping, which would turn these tags into visible text. Texto keeps the
    // change, so typed text passed in again would be escaped twice.
    Texto.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    return QStringLiteral("<HTML><BODY>") + Texto + QStringLiteral("</BODY></HTML>");
}

QString ColorAHtml(const QString& Color)
{
    bool ok = false;
    const qint64 numero = Color.trimmed().toLongLong(&ok);
    // Within these bounds the cast to 32 bits loses nothing. Negative numbers are accepted and
    // count by their bit pattern: -1 gives "#FFFFFF".
    if (!ok || numero < std::numeric_limits<qint32>::min() || numero > std::numeric_limits<qint32>::max()) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("El color no es un número: ") + Color);
    }
    const quint32 bits = static_cast<quint32>(static_cast<qint32>(numero));
    // Five zeros are enough because the number has at least one digit, and right(6) drops the top
    // byte. 255 is "FF", padded to "0000FF"; taking the pairs in reverse gives "#FF0000".
    const QString hex = (QStringLiteral("00000") + QString::number(bits, 16).toUpper()).right(6);
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

} // namespace sending
