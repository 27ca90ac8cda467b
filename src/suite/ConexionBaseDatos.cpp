/*
 * Opens the program's database connection and runs lookups and statements on it. Conectar merges
 * the stored settings with a connection text through OpcionesConexion, and conectarUnaVez makes
 * the attempt, leaving either m_cadenaConexion or m_errorConexion behind. The statement methods
 * need that open connection and differ in how they fail: AbrirRecordset, BuscarClave and
 * ValorCampo throw when it is closed, while Ejecutar reports through the connection's Errors. Key
 * values are bound as parameters, whereas table and column names become part of the SQL text and
 * so pass ValidarIdentificador first.
 */
#include "suite/ConexionBaseDatos.h"

#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Buscador.h"
#include "suite/DialogoConexion.h"
#include "suite/FuncionesComunes.h"
#include "suite/InformacionSistema.h"
#include "suite/Instancias.h"
#include "suite/SuiteLog.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

namespace suite {

namespace {

const QString kProveedorSqlite = QStringLiteral("SQLite");
const QString kProveedorSqlServer = QStringLiteral("SQLOLEDB.1");
const QString kProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");

// "Provider=X;Data Source=Y;..." -> upper-case key -> value (first occurrence).
QHash<QString, QString> leerTextoConexion(const QString& texto)
{
    QHash<QString, QString> pares;
    const QStringList items = texto.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        // Skips items without '=' or without a name before it. The cut is at the first '=', so
        // "Password=a=b" keeps "a=b" as its value.
        if (igual <= 0) { continue; }
        const QString clave = item.left(igual).trimmed().toUpper();
        if (!pares.contains(clave)) { pares.insert(clave, item.mid(igual + 1).trimmed()); }
    }
    return pares;
}

// Returns the value of the first key that has a non-empty one, so "Server=" with nothing after it
// counts as absent. The keys must be given in upper case, as leerTextoConexion stores them.
QString primero(const QHash<QString, QString>& pares, std::initializer_list<const char*> claves, const QString& otro)
{
    for (const char* c : claves) {
        const QString v = pares.value(QString::fromLatin1(c));
        if (!v.isEmpty()) { return v; }
    }
    return otro;
}

// A long copy of a database file read from a copy of its own shows how far it
// has gone, after a second, and can be stopped.
std::function<bool(qint64, qint64)> progresoDeCopia(const QString& base)
{
    // std::function copies its callable, so the dialog and the clock are held by shared pointers:
    // every copy then works on the same window and the same start time.
    auto dialogo = std::make_shared<std::unique_ptr<QProgressDialog>>();
    auto reloj = std::make_shared<QElapsedTimer>();
    return [base, dialogo, reloj](qint64 hecho, qint64 total) {
        // Without a QApplication, as in a console program, no widget can be created; the copy goes
        // on without a window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) { return true; }
        if (!reloj->isValid()) { reloj->start(); }
        const bool terminada = hecho >= total;
        // A copy that ends within the first second shows no window. The clock is invalidated at
        // the end so that the next copy measures its own second.
        if (!*dialogo && (terminada || reloj->elapsed() < 1000)) {
            if (terminada) { reloj->invalidate(); }
            return true;
        }
        // The second has already been waited for, so the dialog's own delay is set to 0. Progress
        // runs from 0 to 1000 whatever the file size: 25 of 200 bytes gives 125. Being modal, the
        // dialog handles pending events inside setValue, which is how a click on Cancelar gets
        // noticed.
        if (!*dialogo) {
            *dialogo = std::make_unique<QProgressDialog>(
                QStringLiteral("Copiando la base de datos %1 para leerla como está ahora…").arg(base), QStringLiteral("Cancelar"), 0, 1000);
            (*dialogo)->setWindowTitle(QStringLiteral("Conexión a la base de datos"));
            (*dialogo)->setWindowModality(Qt::ApplicationModal);
            (*dialogo)->setMinimumDuration(0);
        }
        (*dialogo)->setValue(int(std::min<qint64>(hecho, total) * 1000 / std::max<qint64>(total, 1)));
        // Read before the dialog is destroyed a few lines below.
        const bool seguir = !(*dialogo)->wasCanceled();
        if (terminada) {
            dialogo->reset();
            reloj->invalidate();
        }
        return seguir;
    };
}

QString proveedorDe(ado::Engine motor)
{
    switch (motor) {
    case ado::Engine::SQLite: return kProveedorSqlite;
    case ado::Engine::Oracle: return kProveedorOracle;
    case ado::Engine::SqlServer: break;
    }
    return kProveedorSqlServer;
}

// Describes the options in the form OpcionesConexion can read back, leaving out the password, so
// the text can be logged and returned to callers. Connecting again with it takes the password from
// m_clave. The values go into one arg call, which replaces them in a single pass, so a path
// containing "%1" stays intact.
QString cadenaDe(const ado::ConnectionOptions& o)
{
    switch (o.engine) {
    case ado::Engine::SQLite: {
        QString t = QStringLiteral("Provider=%1;Data Source=%2").arg(kProveedorSqlite, o.database);
        if (!o.adminDatabase.isEmpty()) { t += QStringLiteral(";Admin Source=") + o.adminDatabase; }
        return t;
    }
    case ado::Engine::Oracle:
        return QStringLiteral("Provider=%1;Data Source=%2;User Id=%3").arg(kProveedorOracle, o.server, o.user);
    case ado::Engine::SqlServer:
        break;
    }
    return QStringLiteral("Provider=%1;Data Source=%2;Initial Catalog=%3;User ID=%4")
        .arg(kProveedorSqlServer, o.server, o.database, o.user);
}

// A connection failure must never carry the password into a message or a log.
QString sinClave(QString texto, const QString& clave)
{
    if (clave.size() >= 3) { texto.replace(clave, QStringLiteral("****")); }
    return texto;
}

// The SQLite file must exist, be readable and be a database; say which is wrong.
void comprobarArchivoSqlite(const QString& ruta)
{
    // Each test relies on the ones before it, so the message names the first thing that is wrong:
    // no path, no such file, not a file, not readable, not a database.
    if (ruta.trimmed().isEmpty()) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound,
                           QStringLiteral("No se indicó el archivo de la base de datos SQLite."));
    }
    const QFileInfo info(ruta);
    if (!info.exists()) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound,
                           QStringLiteral("No existe el archivo de la base de datos: %1").arg(ruta));
    }
    if (!info.isFile()) {
        throw base::RuntimeError(base::ErrNumber::FileAccess,
                           QStringLiteral("La ruta de la base de datos no es un archivo: %1").arg(ruta));
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        throw base::RuntimeError(base::ErrNumber::FileAccess,
                           QStringLiteral("No se puede leer el archivo de la base de datos: %1").arg(ruta));
    }
    // The length is given because the signature ends in a zero byte; without it the array would
    // hold 15 bytes and could not equal the 16 read from the file.
    static const QByteArray firma("SQLite format 3\0", 16);
    // An empty file is an empty database to SQLite: the missing tables are told then.
    if (info.size() > 0 && f.read(16) != firma) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError,
                           QStringLiteral("El archivo no es una base de datos SQLite: %1").arg(ruta));
    }
}

// Writes the number without an exponent, with up to ten decimals and a point whatever the locale:
// 12.5 becomes "12.5000000000" and then "12.5", and 3 ends as "3". A tiny negative such as
// -0.00000000001 would leave "-0", which is turned into "0".
QString textoNumero(double v)
{
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) { s.chop(1); }
        if (s.endsWith(QLatin1Char('.'))) { s.chop(1); }
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Tells by the stored type, not the content: the text "12" is not numeric here, and neither is a
// bool, which the callers treat separately. Currency is a registered type without a constant id,
// so it cannot be a case label.
bool esNumerico(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<base::Currency>();
    }
}

// The number of a value as SQL text, or nullopt when it is no number.
std::optional<QString> numeroSql(const QVariant& v)
{
    // Currency gives its own SQL text and does not pass through a double.
    if (v.metaType() == QMetaType::fromType<base::Currency>()) { return v.value<base::Currency>().toSqlText(); }
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return v.toString();
    case QMetaType::Double: case QMetaType::Float:
        return textoNumero(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    // Empty text counts as zero, so nullopt is left for text that LeerNumero cannot read.
    if (t.isEmpty()) { return QStringLiteral("0"); }
    return LeerNumero(t);
}

// Writes the day first and 24-hour time: 5 March 2024 gives "05/03/2024", and with a time
// "05/03/2024 14:30:00".
QString textoFecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) {
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    const QDateTime dt = v.toDateTime();
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

bool esFecha(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

// The key value in the form the column's type wants, to be bound.
QVariant valorLigado(const QVariant& valor, int tipo)
{
    // A missing key becomes empty text for adBSTR, and an invalid QVariant for the other types.
    if (!valor.isValid() || valor.isNull()) { return tipo == ado::adBSTR ? QVariant(QString()) : QVariant(); }
    switch (tipo) {
    case ado::adSmallInt: case ado::adInteger: case ado::adBigInt: case ado::adTinyInt: {
        // Reading the result of numeroSql unchecked is fine here, because it returns a number for
        // each type esNumerico accepts. Fractions are rounded to a whole number, as the column
        // holds integers.
        if (esNumerico(valor)) { return QVariant(qlonglong(base::RoundHalfEven(numeroSql(valor)->toDouble()))); }
        return QVariant(qlonglong(base::RoundHalfEven(base::Val(valor.toString()))));
    }
    case ado::adSingle: case ado::adDouble: case ado::adCurrency: case ado::adDecimal: case ado::adNumeric: {
        const auto n = numeroSql(valor);
        // Text that is no number is bound as 0 instead of raising an error.
        return QVariant(n ? n->toDouble() : 0.0);
    }
    case ado::adDate: case ado::adDBDate: case ado::adDBTimeStamp: {
        // A date value is bound as it is. Text is read by the regional rules first, and stays text
        // when they cannot make a date of it.
        if (esFecha(valor)) { return valor; }
        if (auto dt = base::Regional::parseDateTime(valor.toString())) { return QVariant(*dt); }
        return QVariant(valor.toString());
    }
    case ado::adBoolean:
        return QVariant(valor.toBool());
    default:
        break;
    }
    // For the remaining types the key travels as text, so dates and Currency get the same form
    // here that they have elsewhere in SQL text.
    if (esFecha(valor)) { return QVariant(textoFecha(valor)); }
    if (valor.metaType() == QMetaType::fromType<base::Currency>()) { return QVariant(valor.value<base::Currency>().toSqlText()); }
    return QVariant(valor.toString());
}

// The parentheses keep an OR inside the condition from undoing the key comparison: "A=1 OR B=2"
// becomes " AND (A=1 OR B=2)". The condition enters the statement as written, so it has to be
// program text and not something a user typed.
QString condicionExtra(const QString& condicion)
{
    return condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + condicion + QLatin1Char(')');
}

} // namespace

// Names cannot be bound as parameters, so this check stands before each place that joins one into
// SQL. It accepts one to three parts separated by dots, either in brackets or made of letters,
// digits, _, @, # and $: "dbo.Clientes" and "[Mi Tabla]" pass, while "", "*", "a b" and "a.b.c.d"
// throw.
void ValidarIdentificador(const QString& nombre)
{
    // The Unicode option lets \w match letters such as ñ and accented vowels, so "Año" is a valid
    // name.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:\[[^\[\]]+\]|[\w@#$]+)(?:\.(?:\[[^\[\]]+\]|[\w@#$]+)){0,2}\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!re.match(nombre).hasMatch()) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                           QStringLiteral("Nombre de tabla o campo no válido: \"%1\"").arg(nombre));
    }
}

ConexionBaseDatos::ConexionBaseDatos()
    : m_conexion(std::make_unique<ado::Connection>())
{
}

ConexionBaseDatos::~ConexionBaseDatos() = default;

bool ConexionBaseDatos::Conectado() const { return m_conexion->IsOpen(); }

void ConexionBaseDatos::Desconectar()
{
    if (m_conexion->IsOpen()) { m_conexion->Close(); }
}

// Values in the connection text win over the members, which fill in what the text leaves out.
// Nothing is opened or changed here.
ado::ConnectionOptions ConexionBaseDatos::OpcionesConexion(const QString& textoConexion) const
{
    const QHash<QString, QString> pares = leerTextoConexion(textoConexion);
    const QString proveedorTexto = pares.value(QStringLiteral("PROVIDER"));
    const QString servidor = m_servidor.trimmed();

    ado::ConnectionOptions o;
    o.requiredTables = m_tablasRequeridas;
    o.user = primero(pares, {"USER ID", "UID"}, m_usuario);
    o.password = primero(pares, {"PASSWORD", "PWD"}, m_clave);

    // The engine follows from the provider in the text, the provider member or the server name.
    // Oracle is looked at first and so wins when both tests match; when neither does, the engine
    // is SQL Server. A server "#VENTAS" means Oracle with "VENTAS" as its server.
    const bool oracle = proveedorTexto.contains(QLatin1String("oracle"), Qt::CaseInsensitive)
        || servidor.startsWith(QLatin1Char('#')) || m_proveedor.contains(QLatin1String("oracle"), Qt::CaseInsensitive);
    const bool sqlite = servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0
        || m_proveedor.trimmed().compare(kProveedorSqlite, Qt::CaseInsensitive) == 0
        || proveedorTexto.compare(kProveedorSqlite, Qt::CaseInsensitive) == 0;

    if (oracle) {
        o.engine = ado::Engine::Oracle;
        QString servicio = servidor;
        if (servicio.startsWith(QLatin1Char('#'))) { servicio = servicio.mid(1).trimmed(); }
        o.server = primero(pares, {"DATA SOURCE"}, servicio);
        o.database = m_baseDatos.trimmed();
        o.adminDatabase = m_baseAdministrativa.trimmed();
    } else if (sqlite) {
        o.engine = ado::Engine::SQLite;
        const QString ruta = primero(pares, {"DATA SOURCE"}, m_baseDatos.trimmed());
        // Made absolute so that the path no longer depends on the working folder. An empty path
        // stays empty, which lets comprobarArchivoSqlite report that no file was given.
        o.database = ruta.isEmpty() ? QString() : QFileInfo(ruta).absoluteFilePath();
        QString admin = primero(pares, {"ADMIN SOURCE"}, m_baseAdministrativa.trimmed());
        // A relative administrative file is looked for beside the main database, not in the
        // working folder: "admin.db" with "/datos/ventas.db" gives "/datos/admin.db".
        if (!admin.isEmpty() && QFileInfo(admin).isRelative() && !o.database.isEmpty()) {
            admin = QFileInfo(o.database).absoluteDir().filePath(admin);
        }
        o.adminDatabase = admin;
        // A function and not a value, so the temporary folder is asked for when it is needed and
        // not while the options are being put together.
        o.privateFolder = [] { return Sistema().CarpetaTemporal(); };
        o.copyProgress = progresoDeCopia(o.database);
    } else {
        o.engine = ado::Engine::SqlServer;
        o.server = primero(pares, {"DATA SOURCE", "SERVER"}, servidor);
        o.database = primero(pares, {"INITIAL CATALOG", "DATABASE"}, m_baseDatos.trimmed());
        o.adminDatabase = m_baseAdministrativa.trimmed();
    }
    return o;
}

// Makes one attempt and turns any exception into false plus m_errorConexion. The options are
// declared outside the try block because the handler needs them for the log text and for the
// password to hide.
bool ConexionBaseDatos::conectarUnaVez(const QString& textoConexion, bool avisarError)
{
    ado::ConnectionOptions o;
    try {
        o = OpcionesConexion(textoConexion);
        if (o.engine == ado::Engine::SQLite) {
            // Checked before opening, so that a wrong path gets a precise message of its own.
            comprobarArchivoSqlite(o.database);
            if (!o.adminDatabase.isEmpty()) { comprobarArchivoSqlite(o.adminDatabase); }
        }
        qCInfo(lcSuite).noquote() << "conectando:" << cadenaDe(o);
        m_conexion->Open(o);
    } catch (const std::exception& e) {
        base::ErrObject err = base::errFromException(e);
        err.Description = sinClave(err.Description, o.password.isEmpty() ? m_clave : o.password);
        // Gives a number to failures that come without one, so the stored error does not look like
        // an empty one.
        if (err.Number == 0) { err.Number = base::ErrNumber::DatabaseError; }
        m_errorConexion = err;
        qCWarning(lcSuite).noquote() << "no se pudo conectar:" << cadenaDe(o) << "-" << err.Description;
        if (avisarError) {
            dialogs::MsgBox(QStringLiteral("No se pudo conectar con la base de datos.\n\n") + err.Description,
                       dialogs::vbOKOnly | dialogs::vbCritical, QStringLiteral("Conexión a la base de datos"));
        }
        return false;
    }
    m_proveedorOrigen = proveedorDe(o.engine);
    m_cadenaConexion = cadenaDe(o);
    // The user may have come from the connection text; keeping it makes the next login dialog
    // propose the one that worked.
    m_usuario = o.user;
    m_errorConexion = {};
    return true;
}

// An open connection is kept, with textoConexion untouched, unless cerrarAnterior asks for a new
// one. Without the login dialog there is a single attempt; with it, the dialog returns after each
// failure until the connection opens or the user cancels. On success textoConexion receives the
// text of the connection made, without its password.
bool ConexionBaseDatos::Conectar(bool mostrarLogin, int motor, QString& textoConexion, bool cerrarAnterior,
                                 bool avisarError)
{
    Q_UNUSED(motor)
    m_errorConexion = {};
    if (m_conexion->IsOpen()) {
        if (!cerrarAnterior) { return true; }
        m_conexion->Close();
    }
    if (!mostrarLogin) {
        const bool ok = conectarUnaVez(textoConexion, avisarError);
        if (ok) { textoConexion = m_cadenaConexion; }
        return ok;
    }
    // What the user types wins over a connection text handed in.
    QString mensaje;
    for (;;) {
        DialogoConexion dlg(QApplication::activeWindow());
        dlg.setDatos(m_servidor, m_baseDatos, m_usuario, m_clave);
        dlg.setMensaje(mensaje);
        if (dlg.exec() != QDialog::Accepted) {
            // Cleared so that callers can tell the two kinds of false apart: an empty error means
            // the user cancelled, a filled one that the attempt failed.
            m_errorConexion = {};
            return false;
        }
        // Stored before the attempt, so after a failure the next dialog opens with what the user
        // just typed.
        m_servidor = dlg.servidor();
        m_baseDatos = dlg.baseDatos();
        m_usuario = dlg.usuario();
        m_clave = dlg.clave();
        // No message box here: the error text is shown inside the next dialog instead.
        if (conectarUnaVez(QString(), false)) {
            textoConexion = m_cadenaConexion;
            return true;
        }
        mensaje = m_errorConexion.Description;
    }
}

// Connects from the stored settings alone. The returned text is dropped, but m_cadenaConexion
// still holds it.
bool ConexionBaseDatos::Conectar(bool mostrarLogin, int motor)
{
    QString texto;
    return Conectar(mostrarLogin, motor, texto);
}

// Uses the program's connection when conexion is null. The caller's recordset is closed first, so
// it stays closed if opening the new one throws.
void ConexionBaseDatos::AbrirRecordset(const QString& sql, ado::Recordset& rs, ado::Connection* conexion,
                                       int tipoCursor, int tipoBloqueo, long opciones, bool reservado)
{
    Q_UNUSED(opciones)
    Q_UNUSED(reservado)
    ado::Connection& c = conexion ? *conexion : *m_conexion;
    if (rs.IsOpen()) { rs.Close(); }
    // Removes errors of earlier statements, so that what is found afterwards belongs to this one.
    c.errors().Clear();
    if (!c.IsOpen()) {
        throw base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("La conexión con la base de datos no está abierta."));
    }
    qCDebug(lcSuite).noquote() << "programa: abrir" << sql;
    rs = c.OpenRecordset(sql, ado::CursorType(tipoCursor), ado::LockType(tipoBloqueo));
}

// Failures of the statement, and a closed connection, do not reach the caller as exceptions: it
// has to look in the connection's Errors after the call. On failure rs keeps what it held before.
void ConexionBaseDatos::Ejecutar(const QString& sql, long* filasAfectadas, ado::Recordset* rs)
{
    if (filasAfectadas) { *filasAfectadas = 0; }
    m_conexion->errors().Clear();
    if (!m_conexion->IsOpen()) {
        ado::Error e;
        e.NativeError = base::ErrNumber::ConnectionClosed;
        e.Description = QStringLiteral("La conexión con la base de datos no está abierta.");
        e.Statement = sql;
        m_conexion->errors().Add(e);
        return;
    }
    qCDebug(lcSuite).noquote() << "programa: ejecutar" << sql;
    try {
        ado::Recordset resultado = m_conexion->Execute(sql, filasAfectadas);
        if (rs) { *rs = resultado; }
    } catch (const std::exception& e) {
        // Whatever stopped the batch (a text the layer cannot read, a lost
        // connection) is reported where the callers look: in Errors.
        const base::ErrObject err = base::errFromException(e);
        ado::Errors& errores = m_conexion->errors();
        // The data layer may already have noted this failure; comparing with the last entry keeps
        // it from being listed twice.
        if (errores.isEmpty() || errores.Item(errores.Count() - 1).Description != err.Description) {
            ado::Error e2;
            e2.NativeError = err.Number;
            e2.Description = err.Description;
            e2.Source = err.Source;
            e2.Statement = sql;
            errores.Add(e2);
        }
    }
}

void ConexionBaseDatos::CerrarRecordset(ado::Recordset& rs)
{
    if (rs.IsOpen()) { rs.Close(); }
}

// Looks for rows whose campo equals valor and tells whether there is one, handing the rows over
// when rs is given. For "Clientes" and "Codigo" the read-only statement is SELECT * FROM Clientes
// with(nolock) WHERE Codigo = ?, followed by the extra condition. In SQL Server nolock reads
// without waiting for other sessions' locks, so it can see changes not yet committed; rows meant
// for editing are read without it.
bool ConexionBaseDatos::BuscarClave(const QString& tabla, const QVariant& valor, const QString& campo,
                                    ado::Recordset* rs, int tipo, const QString& condicion, bool soloLectura)
{
    ValidarIdentificador(tabla);
    ValidarIdentificador(campo);
    const QString sql = QStringLiteral("SELECT * FROM ") + tabla.trimmed()
        + (soloLectura ? QStringLiteral(" with(nolock)") : QString()) + QStringLiteral(" WHERE ") + campo.trimmed()
        + QStringLiteral(" = ?") + condicionExtra(condicion);
    if (!m_conexion->IsOpen()) {
        throw base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("La conexión con la base de datos no está abierta."));
    }
    qCDebug(lcSuite).noquote() << "programa: buscar" << sql;
    // A row handed to the caller is read at once, so no statement stays open with it.
    const auto cursor = soloLectura ? (rs ? ado::adOpenStatic : ado::adOpenForwardOnly) : ado::adOpenDynamic;
    const auto bloqueo = soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic;
    ado::Recordset encontrado = m_conexion->OpenRecordset(sql, QVariantList{valorLigado(valor, tipo)}, cursor, bloqueo);
    // Asked before the recordset is closed or handed over.
    const bool hay = !encontrado.Eof();
    if (rs) {
        // The caller's old recordset is closed after the new query has worked, so a failing query
        // leaves it as it was.
        if (rs->IsOpen()) { rs->Close(); }
        *rs = encontrado;
    } else {
        encontrado.Close();
    }
    return hay;
}

// Passing no recordset makes BuscarClave use a forward-only cursor and close it before returning.
bool ConexionBaseDatos::ExisteClave(const QString& tabla, const QVariant& valor, const QString& campo, int tipo,
                                    const QString& condicion)
{
    return BuscarClave(tabla, valor, campo, nullptr, tipo, condicion, true);
}

// Returns the column from the first row found, or an invalid QVariant when there is no row;
// nothing orders the rows if several match. campoResultado must be a plain column name, since an
// expression such as MAX(x) does not pass ValidarIdentificador.
QVariant ConexionBaseDatos::ValorCampo(const QString& tabla, const QVariant& valor, const QString& campoResultado,
                                       const QString& campoClave, int tipo, const QString& condicion, bool reservado1,
                                       bool reservado2)
{
    Q_UNUSED(reservado1)
    Q_UNUSED(reservado2)
    ValidarIdentificador(tabla);
    ValidarIdentificador(campoResultado);
    ValidarIdentificador(campoClave);
    const QString sql = QStringLiteral("SELECT ") + campoResultado.trimmed() + QStringLiteral(" FROM ") + tabla.trimmed()
        + QStringLiteral(" with(nolock) WHERE ") + campoClave.trimmed() + QStringLiteral(" = ?") + condicionExtra(condicion);
    if (!m_conexion->IsOpen()) {
        throw base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("La conexión con la base de datos no está abierta."));
    }
    qCDebug(lcSuite).noquote() << "programa: valor" << sql;
    ado::Recordset rs = m_conexion->OpenRecordset(sql, QVariantList{valorLigado(valor, tipo)});
    QVariant resultado;
    if (!rs.Eof() && rs.FieldCount() > 0) { resultado = rs.Fields(0).Value(); }
    rs.Close();
    return resultado;
}

// Turns a value into text to be joined into SQL. With "@" the result is a bare number, and a date
// or unreadable text throws. With "'" numbers are quoted too. With another code numbers stay bare
// and the rest is quoted. So 12.5 gives 12.5 with "@" and '12.5' with "'", while true gives 1 with
// "@" and '1' otherwise.
QString ConexionBaseDatos::FormatoValor(const QVariant& valor, const QString& tipo) const
{
    // A valid QVariant holding null is the SQL Null. An invalid one means no value at all and
    // becomes 0 or '' further down.
    if (valor.isValid() && valor.isNull()) { return QStringLiteral("Null"); }
    const QString codigo = tipo.trimmed();
    if (codigo == QLatin1String("@")) {
        if (!valor.isValid()) { return QStringLiteral("0"); }
        if (esFecha(valor)) {
            throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("Una fecha no es un importe: %1").arg(textoFecha(valor)));
        }
        const auto n = numeroSql(valor);
        if (!n) {
            throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                               QStringLiteral("El valor \"%1\" no es un número.").arg(valor.toString()));
        }
        return *n;
    }
    if (codigo != QLatin1String("'") && valor.isValid() && esNumerico(valor)) { return *numeroSql(valor); }
    if (!valor.isValid()) { return QStringLiteral("''"); }
    if (esFecha(valor)) { return ado::QuoteText(textoFecha(valor)); }
    // Numbers get here when the code is "'", as the others returned above. numeroSql has a result
    // for each of these types, so it is read unchecked.
    if (esNumerico(valor) || valor.metaType().id() == QMetaType::Bool) { return ado::QuoteText(*numeroSql(valor)); }
    return ado::QuoteText(valor.toString());
}

QString ConexionBaseDatos::AdaptarSQL(const QString& sql) const { return sql; }

int ConexionBaseDatos::MostrarErrorDatos(const base::ErrObject& err, const QString& rutina) const
{
    return dialogs::ShowErrorDialog(err, rutina);
}

int ConexionBaseDatos::MostrarErrorDatos(const std::exception& e, const QString& rutina) const
{
    return dialogs::ShowErrorDialog(base::errFromException(e), rutina);
}

// campoCodigo changes its meaning during the call: it comes in as the name of the key column and
// goes out as the chosen value, also copied to valor and returned. A cancelled lookup leaves both
// empty, so a caller that needs the column name again must keep its own copy.
QString ConexionBaseDatos::BuscarEnTabla(const QString& tabla, QString& valor, QString& campoCodigo,
                                         QString& campoExtra, QString& campoDescripcion, QWidget* padre)
{
    ValidarIdentificador(tabla);
    QStringList columnas;
    for (const QString& c : {campoCodigo, campoDescripcion, campoExtra}) {
        const QString t = c.trimmed();
        // Empty names and "*" add no column; when none is left, the SELECT below asks for all of
        // them.
        if (t.isEmpty() || t == QLatin1String("*")) { continue; }
        // The description may be a list of columns ("PATENTE,TIPO_VEHICULO,...").
        for (const QString& parte : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString p = parte.trimmed();
            ValidarIdentificador(p);
            // Repeated names are dropped whatever their case: code "CODIGO" with description
            // "NOMBRE,Codigo" gives SELECT CODIGO,NOMBRE, so the code column comes first and
            // appears once.
            if (!columnas.contains(p, Qt::CaseInsensitive)) { columnas << p; }
        }
    }
    const QString sql = QStringLiteral("SELECT ")
        + (columnas.isEmpty() ? QStringLiteral("*") : columnas.join(QLatin1Char(','))) + QStringLiteral(" FROM ")
        + tabla.trimmed();
    Buscador buscador(this);
    // Trimmed like the column names above, so the dialog can find the key among the columns of the
    // result.
    buscador.setCampoClave(campoCodigo.trimmed());
    buscador.Mostrar(sql, nullptr, QString(), QString(), QString(), QString(), 0, QString(), padre);
    campoCodigo = buscador.ValorElegido();
    valor = campoCodigo;
    return campoCodigo;
}

} // namespace suite
