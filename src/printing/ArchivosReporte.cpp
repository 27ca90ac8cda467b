/*
 * Chooses the form files that print a report and its four copies. NombreReporte works in stages
 * that share the main form, the copies and the voucher's electronic mark: it reads the electronic
 * record, takes the forms from TA_REPORTES, then lets the delivery note and electronic voucher
 * rules replace them, so a later stage wins over an earlier one. Each stage runs inside the error
 * handler, and a request to leave returns the main form reached by then. The search for a file is
 * kept apart from the announcement of a missing one, so that found files can be remembered.
 */
#include "printing/ArchivosReporte.h"

#include "printing/ComunesImpresion.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "startup/Configuracion.h"
#include "startup/RutasLocales.h"
#include "suite/Instancias.h"

#include <QHash>

#include <optional>

namespace printing {

namespace {

const QString kRutina = QStringLiteral("NombreReporte$");

bool terminaEnRpt(const QString& archivo) { return base::Trim(archivo).endsWith(QLatin1String(".RPT"), Qt::CaseInsensitive); }

// The SISTEMA of a voucher type; empty when there is none or the lookup fails.
QString sistemaDe(const QString& codigo)
{
    // Stays empty when the lookup throws, so a voucher type that cannot be read counts as not
    // being a purchase.
    QString sistema;
    base::runIgnoringErrors([&] {
        sistema = suite::Utilidades()
                      .Nz(suite::Conexion().ValorCampo(QStringLiteral("V_TA_CPTE"), codigo, QStringLiteral("SISTEMA"),
                                                       QStringLiteral("Codigo"), ado::adBSTR, QString(), true, false))
                      .toString();
    });
    return sistema;
}

bool esCompras(const QString& codigo) { return base::Trim(sistemaDe(codigo)).compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0; }

// A date of the regional form or of the database; nullopt when it is none.
std::optional<QDate> fecha(const QVariant& valor)
{
    // Typed values need no parsing. Text is tried in the regional form first, and then its first
    // ten characters as an ISO date, which drops a time that follows the date.
    if (valor.typeId() == QMetaType::QDate) { return valor.toDate(); }
    if (valor.typeId() == QMetaType::QDateTime) { return valor.toDateTime().date(); }
    const QString texto = base::Trim(valor.toString());
    if (const auto d = base::Regional::parseDate(texto)) { return d; }
    const QDate iso = QDate::fromString(texto.left(10), Qt::ISODate);
    return iso.isValid() ? std::optional<QDate>(iso) : std::nullopt;
}

[[noreturn]] void noEsFecha(const QString& texto)
{
    // Raised inside a stage of NombreReporte, so it ends that stage and reaches the user through
    // its error dialog.
    throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("No es una fecha: «%1».").arg(texto), kRutina);
}

// The form that VerificarArchivoReporte names when it exists, and the name it looked for;
// found.isEmpty() when it does not exist.
struct FormularioBuscado {
    QString found;
    QString F;
};

FormularioBuscado buscarFormulario(const QString& archivo, const QString& N)
{
    const QString P = CarpetaPrograma();
    QString F = archivo;
    // Only an empty name goes through the fallbacks; a name given by the caller is searched for as
    // it is, apart from the missing extension.
    if (F.isEmpty()) {
        F = P + N + QStringLiteral(".rpt");
        if (startup::BuscarArchivo(F).isEmpty()) {
            const qsizetype largo = N.size();
            // The hyphen must be next to last, with two to four characters before it: "FC-A" has
            // size 4 and a hyphen at index 2, so the general form tried is "FC.RPT". Testing the
            // size first also keeps the index in range.
            if ((largo == 4 || largo == 5 || largo == 6) && N[largo - 2] == QLatin1Char('-')) {
                F = P + N.left(largo - 2) + QStringLiteral(".RPT");
                if (startup::BuscarArchivo(F).isEmpty()) { F.clear(); }
            } else {
                // A name of any other shape is taken as a voucher type itself, and only a purchase
                // type has a common form.
                F = esCompras(N) ? P + QStringLiteral("CpteCompras.RPT") : QString();
            }
            if (F.isEmpty()) {
                // Last attempt, when nothing was chosen above: the part before the first hyphen is
                // looked up as the type, so a purchase type with a letter also gets the common
                // purchase form.
                const qsizetype guion = N.indexOf(QLatin1Char('-'));
                if (esCompras(guion < 0 ? N : N.left(guion))) { F = P + QStringLiteral("CpteCompras.RPT"); }
            }
        }
    }
    // A name such as "Ventas" becomes the program folder plus "Ventas.rpt"; one that already ends
    // in ".rpt", in any letter case, gets neither folder nor extension.
    if (!terminaEnRpt(F)) { F = P + F + QStringLiteral(".rpt"); }
    // The name searched for goes back with the result because the announcement of a missing form
    // has to show it.
    return {startup::BuscarArchivo(F), F};
}

// The default form in place of a form that does not exist, announced.
QString enLugarDe(const QString& F, const QString& N)
{
    const QString P = CarpetaPrograma();
    const QString predeterminado = P + N + QStringLiteral(".rpt");
    Avisar(QStringLiteral("No se encuentra el Archivo ") + F + QStringLiteral(" (") + N + QStringLiteral(")") +
               QStringLiteral(" por favor verifique la configuración de Reportes") + QStringLiteral("\r\n") +
               QStringLiteral(" Se tomara en su lugar el formulario ") + predeterminado,
           dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
    const QString real = startup::BuscarArchivo(predeterminado);
    // When the default form is missing too, its expected path is returned all the same, so a
    // returned path does not prove that the file exists.
    return real.isEmpty() ? predeterminado : real;
}

} // namespace

QString VerificarArchivoReporte(const QString& archivo, const QString& N)
{
    const FormularioBuscado b = buscarFormulario(archivo, N);
    return b.found.isEmpty() ? enLugarDe(b.F, N) : b.found;
}

QString NombreReporte(const QString& reporte, const QString& estacion, Formularios* copias, const QString& idComprobante)
{
    dialogs::ErrorSteps pasos(kRutina, Informador(kRutina));
    const suite::FuncionesComunes& u = suite::Utilidades();
    const QString id = base::Trim(idComprobante);
    const qsizetype guion = reporte.indexOf(QLatin1Char('-'));
    // "FC-A" gives "FC"; a fixed name without a hyphen gives an empty type, which also rules out
    // the delivery note stage.
    const QString tipo = guion < 0 ? QString() : reporte.left(guion);
    QString principal;
    Formularios propias;
    // When the caller wants no copies, a local array takes the writes, so the stages below need no
    // null test.
    Formularios& c = copias ? *copias : propias;

    // 2. An electronic voucher, and its date.
    bool electronico = false;
    QVariant fechaComprobante;
    pasos([&] {
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT fecha_CPTE FROM V_MV_CPTE_ELECTRONICOS with(nolock) WHERE TC = ? AND IDCOMPROBANTE = ?"),
            {tipo, id});
        if (!rs.Eof()) {
            electronico = true;
            fechaComprobante = u.Nz(rs.Fields(0).Value());
        }
        rs.Close();
    });
    if (pasos.left()) { return principal; }

    // 3, 4. The report table.
    const QString consulta = QStringLiteral("SELECT * FROM TA_REPORTES with(nolock) WHERE NOMBRE = ?");
    // Reads the first row only. No value means that there is no row, which sends the caller to the
    // next lookup; a row with empty columns is still a row and comes back as empty texts.
    const auto leerFila = [](const QString& sql, const QVariantList& valores) -> std::optional<std::array<QString, 4>> {
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(sql, valores);
        if (rs.Eof()) {
            rs.Close();
            return std::nullopt;
        }
        std::array<QString, 4> columnas;
        const char* const nombres[] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
        for (int i = 0; i < 4; ++i) {
            columnas[i] = suite::Utilidades().Nz(rs.Value(QString::fromLatin1(nombres[i]))).toString();
        }
        rs.Close();
        return columnas;
    };
    // The copies mostly name the same form as the main one: a form found is found once (one
    // that does not exist is looked for, and announced, each time).
    QHash<QString, QString> encontrados;
    const auto verificar = [&](const QString& archivo) {
        // The memory is keyed by the column's text as stored, and the empty text, which stands for
        // the default form, is a key like the others.
        if (const auto e = encontrados.constFind(archivo); e != encontrados.cend()) { return *e; }
        const FormularioBuscado b = buscarFormulario(archivo, reporte);
        if (b.found.isEmpty()) { return enLugarDe(b.F, reporte); }
        encontrados.insert(archivo, b.found);
        return b.found;
    };
    // Every column is searched for on its own here, so an empty copy column gives the report's
    // default form and not the form of the copy before it.
    const auto cadaColumna = [&](const std::array<QString, 4>& fila) {
        principal = verificar(fila[0]);
        for (int i = 0; i < 4; ++i) { c[i] = verificar(fila[i]); }
    };
    pasos([&] {
        // With a blank estacion the name searched for is the machine and user pair, a bar and the
        // report, as in "PC1|CAJA|FC-A"; otherwise it is the report name alone.
        const QString busqueda = base::Trim(estacion).isEmpty() ? ParEquipo() + QLatin1Char('|') + reporte : reporte;
        if (const auto fila = leerFila(consulta, {base::Trim(busqueda)})) {
            cadaColumna(*fila);
        } else if (const auto propia = leerFila(consulta, {base::Trim(reporte)})) {
            const std::array<QString, 4>& f = *propia;
            principal = verificar(f[0]);
            c[0] = verificar(f[0]);
            // Empty copy columns repeat the copy before, so the loop must go upwards: columns A,
            // empty, B, empty give the forms A, A, B, B.
            for (int i = 1; i < 4; ++i) { c[i] = f[i].isEmpty() ? c[i - 1] : verificar(f[i]); }
        } else if (const auto pagos = reporte.compare(QLatin1String("LiqOpg"), Qt::CaseInsensitive) == 0
                                          ? leerFila(QStringLiteral("SELECT * FROM TA_REPORTES with(nolock) WHERE NOMBRE = "
                                                                    "'OPG-X' OR NOMBRE = 'PG-X'"),
                                                     {})
                                          : std::nullopt) {
            cadaColumna(*pagos);
        } else {
            // No row at all: the empty name makes the search start from the report's default form,
            // for the main form and for each copy.
            principal = verificar(QString());
            for (QString& copia : c) { copia = verificar(QString()); }
        }
    });
    if (pasos.left()) { return principal; }

    // 5. A delivery note RM with letter R: the form of its unit's folder or the general one.
    pasos([&] {
        if (base::Trim(tipo).compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0 || !id.endsWith(QLatin1Char('R'), Qt::CaseInsensitive)) {
            return;
        }
        const QString unidad = base::Trim(
            u.Nz(suite::Conexion().ValorCampo(QStringLiteral("V_MV_CPTE"), id, QStringLiteral("UNEGOCIO"),
                                              QStringLiteral("IDCOMPROBANTE"), ado::adBSTR,
                                              QStringLiteral("TC = 'RM' AND IDCOMPROBANTE = ") + u.TextoParaSQL(id), true, false))
                .toString());
        if (unidad.isEmpty()) { return; }
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT ruta_reporte FROM V_TA_UNIDADNEGOCIO with(nolock) WHERE CODIGO = ?"),
            {u.RellenarCodigo(unidad, 4, suite::FuncionesComunes::Relleno::Principio)});
        const bool hayFila = !rs.Eof();
        const QString carpeta = hayFila ? base::Trim(u.Nz(rs.Fields(0).Value()).toString()) : QString();
        rs.Close();
        if (hayFila && !carpeta.isEmpty()) {
            const QString candidato = startup::BuscarArchivo(u.RutaConBarra(startup::RutaLocal(carpeta)) + QStringLiteral("RM-R.rpt"));
            if (!candidato.isEmpty()) { c.fill(candidato); }
            // A unit with a folder ends the stage here even when RM-R.rpt is not in it; the
            // general folder serves only units without a row or without a folder.
            return;
        }
        const QString general = base::Trim(startup::Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")));
        if (general.isEmpty()) { return; }
        const QString candidato = startup::BuscarArchivo(u.RutaConBarra(startup::RutaLocal(general)) + QStringLiteral("RM-R.rpt"));
        // When the file is not there, the forms from TA_REPORTES stay in force and nothing is
        // announced.
        if (!candidato.isEmpty()) {
            principal = candidato;
            c.fill(candidato);
        }
    });
    if (pasos.left()) { return principal; }

    // 6. An electronic voucher: the "e" forms, without QR before its start date.
    if (!electronico) { return principal; }
    QString carpeta;
    pasos([&] {
        if (!id.isEmpty()) {
            ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
                QStringLiteral("SELECT usaefc, ruta_reporte FROM V_TA_UNIDADNEGOCIO with(nolock) WHERE LTRIM(PDV) = ?"),
                {base::Trim(id.left(4))});
            if (!rs.Eof()) {
                const QString usa = base::Trim(u.Nz(rs.Fields(0).Value()).toString());
                const QString ruta = base::Trim(u.Nz(rs.Fields(1).Value()).toString());
                // The mark is compared as text, so both a number 1 and a Boolean true are
                // accepted. A marked unit without a folder falls through to the general setting.
                if ((usa == QLatin1String("1") || usa.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) && !ruta.isEmpty()) {
                    carpeta = ruta;
                }
            }
            rs.Close();
        }
        if (carpeta.isEmpty()) { carpeta = base::Trim(startup::Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"))); }
    });
    // Without any folder the electronic voucher keeps the forms chosen by the earlier stages.
    if (pasos.left() || carpeta.isEmpty()) { return principal; }
    QString nombre = QStringLiteral("e") + reporte + QStringLiteral(".RPT");
    pasos([&] {
        QString inicio = base::Trim(startup::Cfg(QStringLiteral("FechaInicioeFacQR")));
        if (inicio.isEmpty()) { inicio = QStringLiteral("01/03/2021"); }
        const std::optional<QDate> desde = fecha(inicio);
        if (!desde) { noEsFecha(inicio); }
        const std::optional<QDate> delComprobante = fecha(fechaComprobante);
        if (!delComprobante) { noEsFecha(fechaComprobante.toString()); }
        // The comparison is strict: a voucher dated on the start day itself keeps the normal form.
        // An earlier one turns "eFC-A.RPT" into "eFC-A_SINQR.RPT". Both dates are checked before
        // this, so a failing one leaves the name as it was.
        if (*desde > *delComprobante) {
            nombre.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
        }
    });
    if (pasos.left()) { return principal; }
    pasos([&] {
        // A missing electronic form is announced and replaced by the default form of the report,
        // not by the one from TA_REPORTES. The main form and all four copies end up with the same
        // file.
        principal = VerificarArchivoReporte(u.RutaConBarra(startup::RutaLocal(carpeta)) + nombre, reporte);
        c.fill(principal);
    });
    return principal;
}

} // namespace printing
