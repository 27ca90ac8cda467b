#pragma once

#include "platform/ado/Ado.h"
#include "platform/base/VbError.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <memory>

class QWidget;

namespace suite {

// The engine code every caller passes to Conectar: the engine follows from the
// server text, the provider and the connection text (see Conectar).
constexpr int MotorAutomatico = 3;

// One database connection of the program with the operations its windows use:
// recordsets, statement batches, key lookups, literals and the database error
// dialog. UI thread only.
//
// Engine choice (Conectar):
// - a connection text naming an Oracle provider, a server text that begins with
//   "#" or a provider containing "oracle": Oracle through ODBC; the service is the
//   connection text's "Data Source", else the server text without its "#";
// - a server text "sqlite" (any letter case) or the provider "SQLite": the SQLite
//   file whose path is BaseDatos;
// - anything else: SQL Server through ODBC (FreeTDS).
// Tables written "@ADMIN_name" live in the administrative database
// (BaseDatosAdministrativa; empty: the same database).
class ConexionBaseDatos {
public:
    ConexionBaseDatos();
    ~ConexionBaseDatos();
    ConexionBaseDatos(const ConexionBaseDatos&) = delete;
    ConexionBaseDatos& operator=(const ConexionBaseDatos&) = delete;

    QString Servidor() const { return m_servidor; }
    void setServidor(const QString& servidor) { m_servidor = servidor; }
    QString BaseDatos() const { return m_baseDatos; }
    void setBaseDatos(const QString& baseDatos) { m_baseDatos = baseDatos; }
    QString Usuario() const { return m_usuario; }
    void setUsuario(const QString& usuario) { m_usuario = usuario; }
    // The password: read by Conectar and by whoever must hand it on; never logged or shown.
    QString Clave() const { return m_clave; }
    void setClave(const QString& clave) { m_clave = clave; }
    // Requested provider ("SQLite", "SQLOLEDB.1", "OraOLEDB.Oracle.1"); empty lets
    // the server text decide.
    QString Proveedor() const { return m_proveedor; }
    void setProveedor(const QString& proveedor) { m_proveedor = proveedor; }
    QString BaseDatosAdministrativa() const { return m_baseAdministrativa; }
    void setBaseDatosAdministrativa(const QString& baseDatos) { m_baseAdministrativa = baseDatos; }
    // Tables without which the program cannot work: Conectar refuses a database
    // that lacks any of them, and its reason names them.
    QStringList TablasRequeridas() const { return m_tablasRequeridas; }
    void setTablasRequeridas(const QStringList& tablas) { m_tablasRequeridas = tablas; }

    // Provider of the open connection, in the same form as Proveedor.
    QString ProveedorOrigen() const { return m_proveedorOrigen; }
    // Text of the open connection, without the password: "Provider=...;Data Source=...;...".
    QString CadenaConexion() const { return m_cadenaConexion; }
    bool Conectado() const;
    ado::Connection& ConexionAdo() { return *m_conexion; }
    const ado::Connection& ConexionAdo() const { return *m_conexion; }

    // Opens the connection. mostrarLogin shows the login dialog first (server,
    // database, user, password); a failed attempt after the dialog shows the error
    // and the dialog again until it connects or the user cancels. textoConexion, in
    // and out: an ADO-style text whose provider, data source, user and password win
    // over the properties; on success it receives CadenaConexion. cerrarAnterior:
    // close a connection this object already holds (false keeps an open one and
    // returns true). avisarError: show the reason when the connection cannot be
    // made. Never throws: the result is Conectado(), the reason ErrorConexion().
    bool Conectar(bool mostrarLogin, int motor, QString& textoConexion, bool cerrarAnterior = true,
                  bool avisarError = true);
    bool Conectar(bool mostrarLogin = false, int motor = MotorAutomatico);
    // The reason of the last failed Conectar (Number 0 after a success or a cancelled login).
    const base::ErrObject& ErrorConexion() const { return m_errorConexion; }
    void Desconectar();

    // What Conectar would open with the current properties and this connection text.
    ado::ConnectionOptions OpcionesConexion(const QString& textoConexion = {}) const;

    // Opens a recordset on the first row of a SELECT, on conexion or, when it is
    // null, on ConexionAdo. A recordset still open is closed and replaced. The
    // connection's Errors are cleared first. Throws RuntimeError when the
    // connection is closed or the engine refuses the text (the engine's error also
    // stays in the connection's Errors). The options and
    // the last flag are accepted in the callers' argument order; the text itself
    // tells the layer what to run.
    void AbrirRecordset(const QString& sql, ado::Recordset& rs, ado::Connection* conexion = nullptr,
                        int tipoCursor = ado::adOpenForwardOnly, int tipoBloqueo = ado::adLockReadOnly,
                        long opciones = -1, bool reservado = true);

    // Runs a statement or a batch separated by line breaks. The connection's
    // Errors are cleared first, so afterwards they hold exactly this call's
    // errors; the call returns normally on engine errors, and anything else that
    // stops the batch is also left in Errors. On a closed connection nothing runs
    // and Errors holds that reason. rs, when given, receives the rows
    // of the first statement that returns rows.
    void Ejecutar(const QString& sql, long* filasAfectadas = nullptr, ado::Recordset* rs = nullptr);

    // Closes a recordset; one never opened or already closed is accepted.
    void CerrarRecordset(ado::Recordset& rs);

    // Is there a row of tabla whose campo equals valor (bound with the type of
    // tipo, an ADO data type: 8 text) and that meets condicion (program text
    // without WHERE, appended with AND)? rs, when given, receives that row: read
    // only with soloLectura, else updatable. Throws RuntimeError when the query fails.
    bool BuscarClave(const QString& tabla, const QVariant& valor, const QString& campo, ado::Recordset* rs = nullptr,
                     int tipo = ado::adBSTR, const QString& condicion = {}, bool soloLectura = true);
    // The same test without handing a row back.
    bool ExisteClave(const QString& tabla, const QVariant& valor, const QString& campo, int tipo = ado::adBSTR,
                     const QString& condicion = {});
    // campoResultado of the row that BuscarClave would find; an empty (invalid)
    // value when there is none, a null one when the column is NULL. The two flags
    // are accepted in the callers' argument order.
    QVariant ValorCampo(const QString& tabla, const QVariant& valor, const QString& campoResultado,
                        const QString& campoClave, int tipo = ado::adBSTR, const QString& condicion = {},
                        bool reservado1 = true, bool reservado2 = false);

    // The SQL literal of a value. "'": a quoted text literal (dates as
    // 'dd/mm/yyyy hh:mm:ss', quotes doubled). "@": a bare number with '.' as the
    // decimal point (text read with the regional separators; blank text is 0);
    // a text that is no number raises RuntimeError (type mismatch). A null value
    // is Null. Any other code: numbers bare, everything else quoted.
    QString FormatoValor(const QVariant& valor, const QString& tipo) const;

    // The statement as this connection expects it. ConexionAdo takes SQL Server's
    // dialect on every engine and translates it itself, so the text comes back as
    // it is; running it through the translator here would translate it twice.
    QString AdaptarSQL(const QString& sql) const;

    // The database error dialog (Abort, Retry, Ignore) with the routine's name;
    // returns 3, 4 or 5.
    int MostrarErrorDatos(const base::ErrObject& err, const QString& rutina = {}) const;
    int MostrarErrorDatos(const std::exception& e, const QString& rutina = {}) const;

    // A lookup over tabla showing its code, extra and description columns; the
    // chosen code goes into campoCodigo and valor (both empty when the user
    // cancels). Returns the chosen code.
    QString BuscarEnTabla(const QString& tabla, QString& valor, QString& campoCodigo, QString& campoExtra,
                          QString& campoDescripcion, QWidget* padre = nullptr);

private:
    bool conectarUnaVez(const QString& textoConexion, bool avisarError);

    std::unique_ptr<ado::Connection> m_conexion;
    QString m_servidor;
    QString m_baseDatos;
    QString m_usuario;
    QString m_clave;
    QString m_proveedor;
    QString m_baseAdministrativa;
    QStringList m_tablasRequeridas;
    QString m_proveedorOrigen;
    QString m_cadenaConexion;
    base::ErrObject m_errorConexion;
};

// Checks a table or column name handed to the lookups: plain names, "@ADMIN_"
// names, dotted owner names and bracketed names; throws RuntimeError otherwise.
void ValidarIdentificador(const QString& nombre);

} // namespace suite
