/*
 * Writes the differences report as an HTML page, row by row, while it reads the query result.
 * writeHTML runs as a chain of steps under one dialogs::ErrorSteps object: open the file, write
 * the head, run the query, write the rows, close the page. An exception in a step goes to
 * informar, whose answer decides whether that step runs again, is passed over or ends the chain.
 * File errors take another path, because the file object records them instead of throwing: they
 * are checked after a group of lines and end the page. The account-level helpers at the end are
 * independent of the page.
 */
#include "differences/clsViviDiri_HTM.h"

#include "differences/DifferencesLog.h"
#include "lookups/ast.h"
#include "pages/ArchivoPagina.h"
#include "pages/EnlacesPagina.h"
#include "pages/LineaPagina.h"
#include "pages/TextoHTML.h"
#include "platform/ado/Ado.h"
#include "platform/dialogs/MessageService.h"

#include <QCoreApplication>

namespace differences {

using namespace pages;

namespace {

// Names the routine in the error dialog whichever step failed.
const QString kRutina = QStringLiteral("Generar");

// The error of a write failure of the page file.
base::ErrObject errorEscritura(const ArchivoPagina& file)
{
    return base::ErrObject{base::ErrNumber::FileAccess, file.errorString(), QStringLiteral("clsViviDiri_HTM")};
}

} // namespace

clsViviDiri_HTM::clsViviDiri_HTM(ado::Connection* conexion) : m_conexion(conexion) {}

// Logs the error before asking, so it is recorded whatever the answer is. A function set with
// setMostrarError replaces the standard dialog, and its return value steers the steps in the same
// way.
int clsViviDiri_HTM::informar(const base::ErrObject& err) const
{
    qCWarning(lcDifferences).noquote() << "differences page:" << err.Number << err.Description;
    if (m_mostrarError) { return m_mostrarError(err, kRutina); }
    return dialogs::ShowErrorDialog(err, kRutina);
}

// Gathers the loose arguments into a FiltrosDiferencias and calls the other overload, so both
// forms write the same page. Subtitulo is accepted but has no effect on it.
void clsViviDiri_HTM::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QVariant& Subtitulo,
                                const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                                const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                                const QStringList& Estados) const
{
    Q_UNUSED(Subtitulo);
    FiltrosDiferencias f;
    f.Fecha_Desde = Fecha_Desde;
    f.Fecha_Hasta = Fecha_Hasta;
    f.Cuenta_Desde = Cuenta_Desde;
    f.Cuenta_Hasta = Cuenta_Hasta;
    f.NombreLike = NombreLike;
    f.Tc_Origen = Tc_Origen;
    f.Suc_Origen = Suc_Origen;
    f.Numero_Origen = Numero_Origen;
    f.Letra_Origen = Letra_Origen;
    f.Estados = Estados;
    writeHTML(strNombreArchivo, Titulo, f);
}

void clsViviDiri_HTM::writeHTML(const QString& strNombreArchivo, const QString& Titulo,
                                const FiltrosDiferencias& filtros) const
{
    ArchivoPagina file;
    dialogs::ErrorSteps pasos(kRutina, [this](const base::ErrObject& e) { return informar(e); });
    // Lives outside the steps because the step that writes the head sets it and the one that
    // writes the rows reads it.
    bool escrituraFallida = false;
    // A failed write cannot be repeated: it is shown once and the page ends.
    auto revisarEscritura = [&] {
        if (file.ok()) { return; }
        escrituraFallida = true;
        // The page is left before the dialog is shown and the answer is not used, so choosing
        // Retry there does not write again.
        pasos.leave();
        informar(errorEscritura(file));
    };

    pasos([&] {
        if (!file.open(strNombreArchivo)) {
            // The failed open is turned into an exception so that it gets the Retry and Ignore
            // handling of the steps; a Retry tries the same path again.
            throw base::RuntimeError(base::ErrNumber::PathNotFound, file.errorString(), QStringLiteral("clsViviDiri_HTM"));
        }
    });
    // Without a file there is nothing a later step could write.
    if (pasos.left() || !file.ok()) { return; }

    pasos([&] {
        file.writeLine(getCabeceraHTML(QStringLiteral("ViviDiri"), false));
        file.writeLine(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo>"
                                      "<td ALIGN=center >") +
                       Titulo + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
        file.writeLine(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
        file.writeLine(QStringLiteral("<TR> "));
        // Eleven captions, the last two blank for the link columns. They must match the eleven
        // cells written for each row below, in number and order.
        static const char* const cabeceras[] = {
            "<TD CLASS=TableCaption> Fecha </TD>",       "<TD CLASS=TableCaption> Tc Orig </TD>",
            "<TD CLASS=TableCaption> Numero Orig </TD>", "<TD CLASS=TableCaption> Cuenta </TD>",
            "<TD CLASS=TableCaption> Nombre </TD>",      "<TD CLASS=TableCaption align=right> Importe </TD>",
            "<TD CLASS=TableCaption> Cpte </TD>",        "<TD CLASS=TableCaption> Numero </TD>",
            "<TD CLASS=TableCaption> Estado </TD>",      "<TD CLASS=TableCaption>  </TD>",
            "<TD CLASS=TableCaption>  </TD>",
        };
        for (const char* c : cabeceras) { file.writeLine(QString::fromLatin1(c)); }
        file.writeLine(QStringLiteral("</TR>"));
        revisarEscritura();
    });

    // Declared outside the steps because one step opens it, the next reads it and it is closed
    // after both.
    ado::Recordset rs;
    // Also kept outside, so that a Retry of the row step goes on from the current position and
    // does not take a row already written for the first one.
    bool primeraFila = true;
    pasos([&] {
        // Checked inside the step, so a missing connection is reported like a database error. The
        // head is already in the file by then.
        if (!m_conexion) {
            throw base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("No hay conexión con la base de datos."),
                               QStringLiteral("clsViviDiri_HTM"));
        }
        const QString sql = ConsultaDiferencias(filtros);
        qCDebug(lcDifferences).noquote() << "differences page query (program):" << sql;
        // Clears what earlier commands left in the connection's error list, so that entries found
        // there after a failure belong to this query.
        m_conexion->errors().Clear();
        // Forward-only and read-only are enough because the loop below just moves ahead and never
        // writes back.
        rs = m_conexion->OpenRecordset(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
    });

    pasos([&] {
        // After an Ignore on a failed query the recordset is not open: no rows are written, but
        // the closing step still runs and the page ends with an empty table.
        if (!rs.IsOpen() || escrituraFallida) { return; }
        // The columns are looked up by name once, before the loop; each readText then takes the
        // value of the row the recordset stands on.
        const ado::Field fFecha = rs.Fields(QStringLiteral("Fecha"));
        const ado::Field fTcOrigen = rs.Fields(QStringLiteral("Tc_Origen"));
        const ado::Field fCpteOrigen = rs.Fields(QStringLiteral("Cpte_Origen"));
        const ado::Field fCabCuenta = rs.Fields(QStringLiteral("CabCuenta"));
        const ado::Field fCabNombre = rs.Fields(QStringLiteral("CabNombre"));
        const ado::Field fImporte = rs.Fields(QStringLiteral("Importe"));
        const ado::Field fTC = rs.Fields(QStringLiteral("TC"));
        const ado::Field fSucursal = rs.Fields(QStringLiteral("Sucursal"));
        const ado::Field fNumero = rs.Fields(QStringLiteral("Numero"));
        const ado::Field fLetra = rs.Fields(QStringLiteral("letra"));
        const ado::Field fEstado = rs.Fields(QStringLiteral("Estado"));

        constexpr QStringView celda = u"<TD CLASS=TableRow>";
        constexpr QStringView fin = u"</TD>";
        LineaPagina linea;
        LineaPagina cola;   // the state-change and modify links share everything after their first marker
        // One text per column, read into again row after row.
        DatosDiferencia d;
        QString fecha;
        QString importe;
        for (;;) {
            // Moving on is the step a Retry repeats; the row before it is already written.
            if (!primeraFila) { rs.MoveNext(); }
            primeraFila = false;
            // Tested after the move and before any read, so an empty result leaves the loop
            // without writing a row.
            if (rs.Eof()) { break; }
            fFecha.readText(fecha);
            fTcOrigen.readText(d.TcOrigen);
            fCpteOrigen.readText(d.CpteOrigen);
            fCabCuenta.readText(d.CabCuenta);
            fCabNombre.readText(d.CabNombre);
            fImporte.readText(importe);
            fTC.readText(d.TC);
            fSucursal.readText(d.Sucursal);
            fNumero.readText(d.Numero);
            fLetra.readText(d.Letra);
            fEstado.readText(d.Estado);

            // Both line buffers are appended to, so they must be emptied for each row or the text
            // of the row before would be repeated.
            cola.vaciar();
            // Built once per row and used twice below, after the CambioEstado marker and after the
            // Modificar marker.
            AgregarEnlaceDiferencia(cola, QLatin1String(), d);

            linea.vaciar();
            linea += QStringView(u"<TR>\r\n");
            linea += celda; AgregarTextoHTML(linea, fecha); linea += fin;
            linea += celda; AgregarTextoHTML(linea, d.TcOrigen); linea += fin;
            linea += celda; linea += QStringView(u"<A HREF=");
            // HREF is written without quotes, so a space or a closing bracket inside the link
            // value would cut it short; the values have to go through the link functions.
            AgregarEnlaceOrigen(linea, DatosOrigen{d.TcOrigen, d.CpteOrigen, d.CabCuenta});
            linea += u'>'; AgregarTextoHTML(linea, d.CpteOrigen); linea += fin;
            linea += celda; AgregarTextoHTML(linea, d.CabCuenta); linea += fin;
            linea += celda; AgregarTextoHTML(linea, d.CabNombre); linea += fin;
            linea += QStringView(u"<TD CLASS=TableRow align=right> "); AgregarTextoHTML(linea, importe); linea += fin;
            linea += celda; AgregarTextoHTML(linea, d.TC); linea += fin;
            linea += celda; linea += QStringView(u"<A HREF=");
            AgregarEnlaceVerAsiento(linea, DatosAsiento{d.TC, d.Sucursal, d.Numero, d.Letra, d.CabCuenta});
            linea += u'>';
            // With Sucursal 0001, Numero 00000123 and Letra A the cell shows "0001-00000123 A".
            // The parts are escaped one by one, and the separators are added as they are.
            AgregarTextoHTML(linea, d.Sucursal); linea += u'-';
            AgregarTextoHTML(linea, d.Numero); linea += u' ';
            AgregarTextoHTML(linea, d.Letra); linea += fin;
            linea += QStringView(u"<TD CLASS=TableRow> "); AgregarTextoHTML(linea, d.Estado); linea += fin;
            linea += celda; linea += QStringView(u"<A HREF="); linea += Marcador::CambioEstado; linea += cola.texto();
            linea += QStringView(u"><font color=white><U><B>Cambiar Estado</B></U></font></TD>");
            linea += celda; linea += QStringView(u"<A HREF="); linea += Marcador::Modificar; linea += cola.texto();
            linea += QStringView(u"><font color=white><U><B>Modificar</B></U></font></TD>");
            linea += QStringView(u"</TR>");

            file.writeLine(linea.texto());   // "<TR>" and the row line
            // Stops reading at the first failed write, since later rows could not be stored; the
            // check after the loop then reports it.
            if (!file.ok()) { break; }
        }
        revisarEscritura();
    });
    // Stands outside the steps, so it also runs when an answer or a write failure has ended the
    // page.
    rs.Close();

    pasos([&] {
        file.writeLine(QStringLiteral("</TABLE>"));
        file.writeLine(QStringLiteral("</body></html>"));
        file.close();
        // Checked after the close, so that an error met while closing is reported too.
        revisarEscritura();
    });
    // Covers the case where the closing step did not run because the page was left earlier.
    file.close();
}

// A reader set with setLectorNiveles takes precedence; without one the lengths come from
// lookups::LeerLargosNivel.
clsViviDiri_HTM::LargosNivel clsViviDiri_HTM::largos() const
{
    // Read afresh at every call: the settings may have changed.
    return m_lectorNiveles ? m_lectorNiveles() : lookups::LeerLargosNivel();
}

QString clsViviDiri_HTM::ObtenerColorNivel(const QString& Cuenta) const { return lookups::ColorNivelCuenta(Cuenta, largos()); }

std::int16_t clsViviDiri_HTM::ObtenerProximaCuenta(const QString& Cuenta) const { return lookups::LargoNivelProximo(Cuenta, largos()); }

std::int16_t clsViviDiri_HTM::ObtenerAnteriorCuenta(const QString& Cuenta) const { return lookups::LargoNivelAnterior(Cuenta, largos()); }

} // namespace differences
