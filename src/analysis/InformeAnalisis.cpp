/*
 * Carries a report from the user's filters to a page file and a mail, keeping the result of each
 * step in members for the next. Buscar produces the conditions, Consulta turns them into a query
 * and stores it if it has no message, and Escribir writes that stored query's report. NuevaPagina
 * must run before a page is written or mailed, since it sets the paths the others use.
 */
#include "analysis/InformeAnalisis.h"

#include "analysis/ConfiguracionesAnalisis.h"
#include "analysis/PaginaAnalisis.h"
#include "platform/ado/Ado.h"
#include "platform/base/Cp1252.h"
#include "platform/base/VbError.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFile>

namespace analysis {

namespace {

int informarError(const std::exception& e, const QString& rutina) { return suite::Utilidades().MostrarError(e, rutina); }

} // namespace

InformeAnalisis::InformeAnalisis() : m_marco(pages::HojaEstilo::Analisis) {}

QString InformeAnalisis::Buscar(const FiltrosAnalisis& filtros)
{
    // Works on a copy, so a refused range leaves the previous conditions in place while the
    // voucher type and title are still taken over.
    EstadoBusqueda estado{m_TCBusqueda, m_TituloReporte, m_WhereSQL};
    const QString mensaje = ArmarBusqueda(filtros, m_WhereConfig, estado);
    m_TCBusqueda = estado.TCBusqueda;
    m_TituloReporte = estado.TituloReporte;
    if (!mensaje.isEmpty()) { return mensaje; }
    m_WhereSQL = estado.WhereSQL;
    return {};
}

QStringList InformeAnalisis::ColumnasVista(const QString& vista)
{
    // Upper case makes one entry serve every spelling of a view's name. The entry is added only
    // after a successful read, so a failed one throws and is tried again on the next call.
    const QString clave = vista.toUpper();
    if (!m_columnasVistas.contains(clave)) {
        // The view is one of the program's own names.
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(QStringLiteral("Select top 1 * from ") + vista);
        m_columnasVistas.insert(clave, rs.FieldNames());
    }
    return m_columnasVistas.value(clave);
}

ConsultaReporte InformeAnalisis::Consulta(const FiltrosAnalisis& filtros)
{
    FuentesConsulta fuentes;
    fuentes.configuracion = [](const QString& nombre) { return configuraciones::ParaReporte(nombre); };
    fuentes.columnas = [this](const QString& vista) { return ColumnasVista(vista); };
    ConsultaReporte c = ArmarConsultaReporte(filtros, m_WhereSQL, m_CondicionDetalle, m_WhereConfig, fuentes);
    m_TipoCpte = c.TipoCpte;
    if (!c.mensaje.isEmpty()) {
        // The stored query is not replaced here, so Escribir would still write the previous one;
        // callers must look at the message first.
        m_TipoCpte.clear();
        return c;
    }
    m_consulta = c;
    // The query's own conditions replace those of the search and become the starting point of the
    // next call if Buscar does not run in between.
    m_WhereSQL = c.WhereSQL;
    m_CamposSelect = c.CamposSelect;
    return c;
}

void InformeAnalisis::NuevaPagina()
{
    m_DirectorioTemp = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal());
    // The paths are set before the style sheet is written, so a failure there still leaves a page
    // file to write to.
    m_ArchivoPagina = NuevoArchivoPagina(m_DirectorioTemp, startup::Ahora().time());
    m_ArchivoEnvio = m_ArchivoPagina;
    try {
        m_marco.writeStyleCSS(m_DirectorioTemp);
        // Reached only if the style sheet was written; otherwise the earlier path stays.
        m_ArchivoEstilo = m_DirectorioTemp + QLatin1String(pages::MarcoPagina::NombreHojaEstilo);
    } catch (const std::exception& e) {
        informarError(e, QStringLiteral("CrearTemp"));
    }
}

void InformeAnalisis::PaginaInicio(const QString& carpetaPrograma)
{
    writeHTMLInicio(m_ArchivoPagina, QString(), m_marco, carpetaPrograma);
}

// The options come by value, and their grouping and total columns are overwritten with those of
// the stored query, so whatever the caller put there has no effect.
ResultadoReporte InformeAnalisis::Escribir(OpcionesReporte o)
{
    o.CamposAgrupar = m_consulta.CamposAgrupar;
    o.CamposAgrupar2 = m_consulta.CamposAgrupar2;
    o.CamposTotalizar = m_consulta.CamposTotalizar;
    return writeHTML(suite::Conexion().ConexionAdo(), m_marco, m_ArchivoPagina, m_TituloReporte, m_consulta.sentencia,
                     m_consulta.WhereSQL, o);
}

pages::CorreoPreparado InformeAnalisis::Correo() const
{
    pages::CorreoPreparado correo;
    correo.paginaVista = m_ArchivoEnvio;
    ado::Recordset rs;
    suite::ConexionBaseDatos& cn = suite::Conexion();
    // When the user's record is not found, the sender stays empty and the mail is still prepared.
    if (cn.BuscarClave(QStringLiteral("ta_usuarios"), cn.Usuario(), QStringLiteral("nombre"), &rs, ado::adBSTR, QString(), true)) {
        correo.remitente = suite::Utilidades().Nz(rs.Fields(QStringLiteral("email_usuario"))).toString();
    }
    QFile pagina(m_ArchivoEnvio);
    if (!pagina.open(QIODevice::ReadOnly)) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound, pagina.errorString() + QStringLiteral(": ") + m_ArchivoEnvio);
    }
    // The message becomes a single line: both line-break characters are removed with nothing put
    // in their place.
    correo.mensaje = base::Cp1252::decode(pagina.readAll()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    correo.adjuntos = {m_ArchivoEnvio, m_ArchivoEstilo};
    return correo;
}

} // namespace analysis
