/*
 * Runs the statements of a print run on one connection and collects what went wrong. iniciar()
 * must succeed before any statement is run, because it sets the connection and station the other
 * methods use; terminar() commits and hands back the result. In between, ejecutar() and abrir()
 * turn exceptions into noted problems, while their OFallar counterparts let them through. The
 * notes pass through registrar(), except those of avisar(), and the state only worsens, from
 * Completos to Parciales to Fallidos.
 */
#include "printing/CorridaImpresion.h"

#include "platform/base/Vb.h"
#include "printing/PrintingLog.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace printing {

namespace {

// The error number of the problems the runs find in the data themselves (the runtime's first
// number for a program's own errors).
constexpr long ErrorDatos = 513;
// Reasons kept in a result; the rest are counted and stay in the logs.
constexpr int MaximoMotivos = 50;

} // namespace

QString NombreComprobante(const QString& tc, const QString& idComprobante, int complemento)
{
    const QString id = base::Trim(idComprobante);
    QString nombre = base::Trim(tc) + QLatin1Char(' ');
    // Thirteen characters split into branch, number and letter: "000100000042A" with type "FC"
    // gives "FC 0001-00000042 A". An identifier of another length is shown whole.
    if (id.size() == 13) {
        nombre += id.left(4) + QLatin1Char('-') + id.mid(4, 8) + QLatin1Char(' ') + id.mid(12);
    } else {
        nombre += id;
    }
    // Complements 0 and 1 add nothing, so a voucher with a single complement keeps its plain name.
    if (complemento > 1) { nombre += QStringLiteral(" (complemento %1)").arg(complemento); }
    return nombre;
}

CorridaImpresion::CorridaImpresion(QString rutina, Atencion atencion)
    : m_rutina(std::move(rutina)), m_atencion(atencion)
{
}

CorridaImpresion::~CorridaImpresion() = default;

suite::ConexionBaseDatos& CorridaImpresion::conexionSuite() { return suite::Conexion(); }

// Valid only once iniciar() has passed its connection and station checks; before that the pointer
// is null.
ado::Connection& CorridaImpresion::conexion() { return *m_conexion; }

bool CorridaImpresion::iniciar()
{
    m_estacion = startup::sesion().Estacion;
    if (!suite::Conexion().Conectado()) {
        fallar(QStringLiteral("No hay conexión con la base de datos."));
        return false;
    }
    if (base::Trim(m_estacion).isEmpty()) {
        fallar(QStringLiteral("La sesión no tiene estación: las filas de impresión no tendrían dueño."));
        return false;
    }
    // Taken after the checks, so a run refused by them keeps a null connection and reanudar() will
    // not open a transaction for it.
    m_conexion = &suite::Conexion().ConexionAdo();
    try {
        m_transaccion.emplace(*m_conexion);
    } catch (const std::exception& e) {
        fallar(QStringLiteral("No se pudo iniciar la transacción: ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

ResultadoDatos CorridaImpresion::terminar()
{
    // There is no transaction when iniciar() failed or reanudar() could not open a new one; the
    // result is then returned with the reasons already noted.
    if (m_transaccion) {
        try {
            m_transaccion->Commit();
        } catch (const std::exception& e) {
            // A refused commit leaves nothing of the run.
            m_resultado.filas = 0;
            m_resultado.comprobantes = 0;
            fallar(QStringLiteral("No se pudieron confirmar las filas de impresión: ") + QString::fromUtf8(e.what()));
        }
        m_transaccion.reset();
    }
    // From here on reanudar() does nothing, so no transaction can be opened after the end.
    m_terminada = true;
    // Added directly to the list, past the limit of registrar(): 53 problems give 50 reasons and
    // one line that counts the other 3.
    if (m_omitidos > 0) {
        m_resultado.motivos << QStringLiteral("... y %1 problemas más (ver QMERR.LOG).").arg(m_omitidos);
    }
    return m_resultado;
}

bool CorridaImpresion::ejecutar(const QString& sql, const QVariantList& valores, const QString& que)
{
    try {
        ejecutarOFallar(sql, valores);
        return true;
    } catch (const std::exception& e) {
        anotar(que, e);
        return false;
    }
}

long CorridaImpresion::ejecutarOFallar(const QString& sql, const QVariantList& valores)
{
    // Counted before it runs, so a statement that fails is included in the figure.
    ++m_resultado.sentencias;
    return m_conexion->ExecuteBound(sql, valores);
}

std::optional<ado::Recordset> CorridaImpresion::abrir(const QString& sql, const QVariantList& valores, const QString& que)
{
    try {
        return abrirOFallar(sql, valores);
    } catch (const std::exception& e) {
        anotar(que, e);
        return std::nullopt;
    }
}

ado::Recordset CorridaImpresion::abrirOFallar(const QString& sql, const QVariantList& valores)
{
    ++m_resultado.sentencias;
    // Held whole: the run writes on the same connection while it walks the rows.
    return m_conexion->OpenRecordset(sql, valores, ado::adOpenStatic, ado::adLockReadOnly);
}

// enRegistro is false when the error log already has the problem; the program's log gets the line
// in either case.
void CorridaImpresion::escribirRegistro(const QString& motivo, long numero, bool enRegistro)
{
    qCWarning(lcPrinting).noquote() << m_rutina << motivo;
    if (enRegistro) { startup::AnotarError(base::ErrObject{numero, motivo, QStringLiteral("Lupario")}, m_rutina); }
}

void CorridaImpresion::registrar(const QString& motivo, long numero, bool enRegistro)
{
    escribirRegistro(motivo, numero, enRegistro);
    // The limit applies to the result alone: the logs were written just above, so a reason dropped
    // here can still be found there.
    if (m_resultado.motivos.size() < MaximoMotivos) {
        m_resultado.motivos << motivo;
    } else {
        ++m_omitidos;
    }
}

void CorridaImpresion::anotar(const QString& motivo)
{
    registrar(motivo, ErrorDatos);
    // Only a complete result is lowered to partial. A run that has already failed stays failed,
    // whatever is noted later.
    if (m_resultado.estado == EstadoDatos::Completos) { m_resultado.estado = EstadoDatos::Parciales; }
}

void CorridaImpresion::anotar(const QString& que, const std::exception& e)
{
    const base::ErrObject err = base::errFromException(e);
    // The reason reads "que: description". An exception that carries no number is logged under
    // ErrorDatos, so the entry never has number 0.
    registrar(que + QStringLiteral(": ") + base::Trim(err.Description), err.Number != 0 ? err.Number : ErrorDatos);
    if (m_resultado.estado == EstadoDatos::Completos) { m_resultado.estado = EstadoDatos::Parciales; }
}

void CorridaImpresion::avisar(const QString& aviso) { escribirRegistro(aviso, ErrorDatos, true); }

void CorridaImpresion::anunciar(const QString& aviso) { registrar(aviso, ErrorDatos); }

void CorridaImpresion::anotarInformado(const QString& motivo)
{
    registrar(motivo, ErrorDatos, false);
    if (m_resultado.estado == EstadoDatos::Completos) { m_resultado.estado = EstadoDatos::Parciales; }
}

void CorridaImpresion::fallar(const QString& motivo)
{
    registrar(motivo, ErrorDatos);
    // Set without looking at the earlier state, since failure outranks the other two. It does not
    // stop the run: the caller has to check fallida() or the false it was given.
    m_resultado.estado = EstadoDatos::Fallidos;
}

void CorridaImpresion::suspender()
{
    if (!m_transaccion) { return; }
    try {
        m_transaccion->Commit();
    } catch (const std::exception& e) {
        anotar(QStringLiteral("No se pudieron confirmar las filas escritas antes del aviso"), e);
    }
    // Dropped whether or not the commit went through, so that the window is shown with no
    // transaction held.
    m_transaccion.reset();
}

// Called from the destructor of the guard in fueraDeTransaccion(), also while an exception of the
// window's code is unwinding. A failure is therefore noted here, as an exception leaving that
// destructor would end the program.
void CorridaImpresion::reanudar()
{
    if (m_transaccion || m_terminada || !m_conexion) { return; }
    try {
        m_transaccion.emplace(*m_conexion);
    } catch (const std::exception& e) {
        anotar(QStringLiteral("No se pudo volver a abrir la transacción"), e);
    }
}

} // namespace printing
