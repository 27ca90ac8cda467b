#pragma once

#include "printing/DatosImpresion.h"

#include "platform/ado/Ado.h"
#include "platform/ado/Transaction.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <optional>
#include <utility>

namespace suite {
class ConexionBaseDatos;
}

namespace printing {

// One run of the print data: the main connection it writes on, in one transaction, the
// station it writes for, and what went wrong so far. Every problem is logged (the program's
// log and QMERR.LOG under the run's routine name) and kept as a reason of the result. UI
// thread only.
class CorridaImpresion {
public:
    CorridaImpresion(QString rutina, Atencion atencion);
    ~CorridaImpresion();   // a run not ended with terminar() is rolled back (by its transaction guard)
    CorridaImpresion(const CorridaImpresion&) = delete;
    CorridaImpresion& operator=(const CorridaImpresion&) = delete;

    // Opens the transaction. False, with the failure noted, when the main connection is
    // closed or the session has no station.
    bool iniciar();
    // Commits what was written and gives the result.
    ResultadoDatos terminar();

    Atencion atencion() const { return m_atencion; }
    const QString& rutina() const { return m_rutina; }
    const QString& estacion() const { return m_estacion; }
    suite::ConexionBaseDatos& conexionSuite();
    ado::Connection& conexion();

    // One statement with its values bound; a failure is noted under que and answered false.
    bool ejecutar(const QString& sql, const QVariantList& valores, const QString& que);
    // The same, letting the engine's error through as RuntimeError (for callers that answer it
    // themselves); counts the statement.
    long ejecutarOFallar(const QString& sql, const QVariantList& valores);
    // The rows of a query, held whole; nullopt, with the failure noted, when it fails.
    std::optional<ado::Recordset> abrir(const QString& sql, const QVariantList& valores, const QString& que);
    ado::Recordset abrirOFallar(const QString& sql, const QVariantList& valores);
    // Statements run by others on the run's behalf (key lookups of the suite object).
    void contarSentencias(long n = 1) { m_resultado.sentencias += n; }
    void contarFilas(long n = 1) { m_resultado.filas += n; }
    void contarComprobante() { ++m_resultado.comprobantes; }

    // A problem: the run goes on and its data is partial.
    void anotar(const QString& motivo);
    void anotar(const QString& que, const std::exception& e);
    // A note for the logs alone (the program's log and QMERR.LOG): the data stay as complete
    // as they were and the result does not carry it.
    void avisar(const QString& aviso);
    // A note for the logs and the result's reasons that leaves the data as complete as they
    // are (a picture the voucher prints without).
    void anunciar(const QString& aviso);
    // A problem the user was shown through InformarError, which has logged it already.
    void anotarInformado(const QString& motivo);
    // The failure that leaves nothing (more) to print.
    void fallar(const QString& motivo);
    bool fallida() const { return m_resultado.estado == EstadoDatos::Fallidos; }

    // Runs f, which shows a window, outside the transaction: what was written so far is
    // committed first and a new transaction follows, so no lock is held while a user reads.
    template <class F>
    auto fueraDeTransaccion(F&& f)
    {
        suspender();
        struct Reanudar {
            CorridaImpresion* c;
            ~Reanudar() { c->reanudar(); }
        } reanudar{this};
        return std::forward<F>(f)();
    }

private:
    void registrar(const QString& motivo, long numero, bool enRegistro = true);
    void escribirRegistro(const QString& motivo, long numero, bool enRegistro);
    void suspender();
    void reanudar();

    QString m_rutina;
    Atencion m_atencion;
    QString m_estacion;
    ado::Connection* m_conexion = nullptr;
    // The run's transaction; none while a window is shown, and after the end.
    std::optional<ado::Transaction> m_transaccion;
    bool m_terminada = false;
    int m_omitidos = 0;
    ResultadoDatos m_resultado;
};

// "FC 0001-00000042 A": a voucher as its reasons name it.
QString NombreComprobante(const QString& tc, const QString& idComprobante, int complemento = 0);

} // namespace printing
