/*
 * Takes the program from a parameter text to a working session. InicializarConexion settles the
 * parameters, opens the main connection, lets ConectarEstadisticas open the statistics one, and
 * then prepares the reports, the query definitions, the settings and the access log. The results
 * go into the shared sesion() object and the suite's connection objects. The work is cut into
 * small steps run by an ErrorSteps object, whose handler decides whether a failure skips one step
 * or ends the sequence. Order counts: the parameters come before the connection, and the
 * statistics step sets the time-out that the main connection then receives.
 */
#include "startup/Inicio.h"

#include "platform/ado/Ado.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Servicio.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/ConfiguracionCargada.h"
#include "startup/ControlAcceso.h"
#include "startup/InformeErrores.h"
#include "startup/MotorImpresion.h"
#include "startup/ParametrosInicio.h"
#include "startup/ServiciosExternos.h"
#include "startup/Sesion.h"
#include "startup/StartupLog.h"
#include "suite/Instancias.h"

#include <QFileInfo>

#include <cstdlib>
#include <exception>

namespace startup {

namespace {

// Holds the one function that ends the program. It is returned by reference so that setFinPrograma
// can replace it, and as a local static it exists from the first call on.
std::function<void(int)>& finPrograma()
{
    static std::function<void(int)> fin = [](int codigo) { std::exit(codigo); };
    return fin;
}

const QString ArchivoIniSuite = QStringLiteral("TQ812VB.INI");

// The statistics database of the embedded engine: a file next to the main one.
QString archivoEstadisticas(const QString& baseDatosPrincipal, const QString& nombre)
{
    QString archivo = nombre;
    // With the main database at /datos/qm.db, the name ESTAD becomes /datos/ESTAD.db. A name that
    // already has a suffix keeps it, and an absolute path keeps its folder.
    if (QFileInfo(archivo).suffix().isEmpty()) { archivo += QStringLiteral(".db"); }
    if (QFileInfo(archivo).isRelative()) { archivo = QFileInfo(baseDatosPrincipal).absolutePath() + QLatin1Char('/') + archivo; }
    return archivo;
}

} // namespace

// fin must hold a function: calling an empty std::function throws std::bad_function_call, which
// would happen in the middle of a failed start.
void setFinPrograma(std::function<void(int)> fin) { finPrograma() = std::move(fin); }

QStringList TablasDelPrograma()
{
    return {QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CONTROL_ACCESO"), QStringLiteral("MV_ASIENTOS"),
            QStringLiteral("MV_APLICACION"),    QStringLiteral("MV_EJERCICIOS"),  QStringLiteral("MA_CUENTAS")};
}

void ConectarEstadisticas()
{
    Sesion& s = sesion();
    suite::ConexionBaseDatos& principal = suite::Conexion();
    suite::ConexionBaseDatos& estadisticas = suite::ConexionEstadisticas();
    // The engine is asked for only when the main connection is open. The default, 5 or 360, is
    // stored before anything is tried, so an unreachable statistics database still leaves a usable
    // time-out.
    const bool embebida = principal.Conectado() && principal.ConexionAdo().engine() == ado::Engine::SQLite;
    const std::int16_t predeterminado = embebida ? TimeOutComandosEmbebida : 360;
    s.TimeOutComandos = predeterminado;
    // A second call finds the connection open; it is closed before its properties change. Each
    // group of settings has its own runIgnoringErrors, so a failure in one does not keep the next
    // from being tried.
    base::runIgnoringErrors([&] {
        if (estadisticas.Conectado()) { estadisticas.Desconectar(); }
    });
    base::runIgnoringErrors([&] {
        estadisticas.setProveedor(principal.ProveedorOrigen());
        estadisticas.setServidor(principal.Servidor());
    });
    base::runIgnoringErrors([&] {
        const AjustesPrograma& a = ajustesPrograma();
        // The embedded engine needs a file path, built next to the main database; otherwise the
        // name is used as it is.
        estadisticas.setBaseDatos(embebida ? archivoEstadisticas(principal.BaseDatos(), a.BaseEstadisticas) : a.BaseEstadisticas);
        estadisticas.setUsuario(a.BaseEstadisticas);
        estadisticas.setClave(a.ClaveEstadisticas);
    });
    base::runIgnoringErrors([&] {
        QString texto;
        estadisticas.Conectar(false, suite::MotorAutomatico, texto, true, false);
    });
    base::runIgnoringErrors([&] {
        if (!estadisticas.Conectado()) {
            qCInfo(lcStartup) << "statistics database not reachable; command time-out stays at" << predeterminado << "s";
            return;
        }
        base::runIgnoringErrors([&] { estadisticas.ConexionAdo().setDefaultDatabase(ajustesPrograma().BaseEstadisticas); });
        base::runIgnoringErrors([&] {
            // If reading or converting throws, the assignment does not happen and the default
            // stays. A 0 is written back to the setting as 0 and replaced only in memory at the
            // end of the routine, so the setting never receives the 5 or the 360 from here.
            s.TimeOutComandos = static_cast<std::int16_t>(base::CInt(base::Val(CfgQM(QStringLiteral("TimeOut")))));
            if (s.TimeOutComandos == 0) {
                GrabaCfgQM(QStringLiteral("TimeOut"), int(s.TimeOutComandos), QString(), false,
                           QStringLiteral("BaseDeDatos"), true);
            }
        });
    });
    if (s.TimeOutComandos == 0) { s.TimeOutComandos = predeterminado; }
}

ResultadoInicio InicializarConexion()
{
    QString texto;
    return InicializarConexion(false, QString(), texto, 3);
}

ResultadoInicio InicializarConexion(bool UsarIni, const QString& TextoParametros, QString& TextoConexion, int TipoMotor)
{
    Sesion& s = sesion();
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    // An invalid argument skips its step; any other error ends the routine quietly.
    dialogs::ErrorSteps pasos(QStringLiteral("InicializarConexion"), [](const base::ErrObject& e) {
        qCWarning(lcStartup) << "start-up step failed:" << e.Number << OcultarSecretos(e.Description);
        return e.Number == base::ErrNumber::InvalidProcedureCall ? int(dialogs::vbIgnore) : int(dialogs::vbAbort);
    });

    QString parametros;
    pasos([&] {
        s.CarpetaPrograma = suite::Utilidades().RutaConBarra(CarpetaDelPrograma());
        s.ArchivoAyuda = s.CarpetaPrograma + QStringLiteral("htmlhelp/zodoruvovi.chm");
    });
    pasos([&] {
        s.ColorFondo = 0xFFFFFF;
        s.ColorLetra = 0;
    });
    // A text given by the caller wins over the command line. The INI file comes last: the next
    // step reads it only when the result is still blank and UsarIni is set.
    pasos([&] { parametros = TextoParametros.isEmpty() ? LineaComandos() : TextoParametros; });
    pasos([&] {
        if (!base::Trim(parametros).isEmpty() || !UsarIni) { return; }
        suite::FuncionesComunes& u = suite::Utilidades();
        suite::LectorIni& ini = suite::ArchivoIni();
        const AjustesPrograma& a = ajustesPrograma();
        // For the computer pc1 and the user ana the section is PC1|ANABaseDeDatos: upper case, and
        // no separator before the fixed ending.
        const QString seccion = suite::Sistema().NombreEquipo().toUpper() + QLatin1Char('|')
            + suite::Sistema().UsuarioSesion().toUpper() + QStringLiteral("BaseDeDatos");
        const QString sinBarras = QStringLiteral("|");
        const QString servidor = u.QuitarCaracter(ini.LeerClave(ArchivoIniSuite, seccion, QStringLiteral("Servidor")), sinBarras);
        const QString base = u.QuitarCaracter(ini.LeerClave(ArchivoIniSuite, seccion, QStringLiteral("DbName")), sinBarras);
        // The default is encoded before it is passed, because whatever LeerClave returns goes
        // through Decodificar; a plain default would be decoded as if it had been encoded. The bar
        // is removed last, so one that appears only after decoding goes too.
        const QString usuario = u.QuitarCaracter(
            u.Decodificar(ini.LeerClave(ArchivoIniSuite, seccion, QStringLiteral("Usuario"), u.Codificar(a.UsuarioPredeterminado))),
            sinBarras);
        const QString clave = u.QuitarCaracter(
            u.Decodificar(ini.LeerClave(ArchivoIniSuite, seccion, QStringLiteral("UserPassWord"), u.Codificar(a.ClavePredeterminada))),
            sinBarras);
        parametros = ArmarTextoParametrosIni(servidor, base, usuario, clave, a.FichaLanzamiento);
    });
    pasos([&] {
        // Must come before the next step, which reads FlatToolbars from the INI section named by
        // Estacion.
        s.Estacion = ArmarEstacion(suite::Sistema().NombreEquipo(), suite::Sistema().UsuarioSesion());
    });
    pasos([&] {
        s.EstiloBarras = base::Val(suite::ArchivoIni().LeerClave(ArchivoIniSuite, s.Estacion, QStringLiteral("FlatToolbars"),
                                                               QStringLiteral("1")));
    });

    bool yaConectado = false;
    pasos([&] { yaConectado = conexion.Conectado(); });
    if (yaConectado) {
        // On a later call the connection is already open, so the parameters are not applied again.
        // Without a database name only the access-log row is attempted, since the steps further
        // down build on that name.
        if (conexion.BaseDatos().isEmpty()) {
            pasos([&] { RegistrarAcceso(QString()); });
            return ResultadoInicio::Conectado;
        }
    } else {
        ParametrosInicio p;
        pasos([&] {
            p = LeerParametros(parametros);
            s.ParametroAdicional = p.ParametroAdicional;
            s.ParametroMenu = p.ParametroMenu;
            s.UsuarioLogeado = p.UsuarioLogeado;
            s.Caja = p.Caja;
        });
        pasos([&] {
            if (!EsServidorOracle(p.Servidor)) { return; }
            // Drops the first character of the trimmed name. This has to happen before the next
            // step hands the server to the connection. A connection text supplied by the caller is
            // kept.
            p.Servidor = base::Trim(p.Servidor).mid(1);
            if (TextoConexion.isEmpty()) { TextoConexion = TextoConexionOracle(p.BaseDatos, p.Usuario, p.Clave); }
        });
        pasos([&] {
            conexion.setUsuario(p.Usuario);
            conexion.setBaseDatos(p.BaseDatos);
            conexion.setClave(p.Clave);
            conexion.setServidor(ObtenerNombreServidor(p.Servidor));
            // Set before Conectar, which is when a database that lacks one of these tables can be
            // refused.
            conexion.setTablasRequeridas(TablasDelPrograma());
        });
        // Either a blank server or a blank user brings up the login; a blank database or password
        // alone does not. With server SRV1 and no user the dialog is shown.
        const bool mostrarLogin = base::Trim(p.Servidor).isEmpty() || base::Trim(p.Usuario).isEmpty();
        pasos([&] { conexion.Conectar(mostrarLogin, TipoMotor, TextoConexion, true, mostrarLogin); });

        // This check is outside the steps, so it also runs when an earlier failure ended the
        // sequence before Conectar. The start is then reported as failed and not taken for a
        // connected one. Error number 0 after a login dialog is read as a cancellation.
        if (!conexion.Conectado()) {
            const base::ErrObject motivo = conexion.ErrorConexion();
            if (motivo.Number == 0 && mostrarLogin) {
                finPrograma()(CodigoLoginCancelado);
                return ResultadoInicio::LoginCancelado;
            }
            // Ending without a word would leave the operator guessing: say why, and log it as every error told.
            if (!mostrarLogin) {
                QString texto = QStringLiteral("No se pudo conectar con la base de datos.");
                if (!motivo.Description.isEmpty()) { texto += QStringLiteral("\n\n") + OcultarSecretos(motivo.Description); }
                base::ErrObject anotado = motivo;
                // AnotarError writes nothing for error number 0, so a failure that left no number
                // gets a general one; otherwise the log would have no line for it.
                if (anotado.Number == 0) { anotado.Number = base::ErrNumber::DatabaseError; }
                if (anotado.Description.isEmpty()) { anotado.Description = texto; }
                AnotarError(anotado, QStringLiteral("InicializarConexion"));
                dialogs::MsgBox(texto, dialogs::vbOKOnly | dialogs::vbCritical, QStringLiteral("Aviso al operador"));
            }
            // std::exit does not return, but a function set through setFinPrograma may, and then
            // the result tells the caller why the start stopped.
            finPrograma()(CodigoSinConexion);
            return ResultadoInicio::SinConexion;
        }
        // A file shown as it was when opened: said before anything is read from it.
        pasos([&] {
            const QString aviso = conexion.ConexionAdo().OpenNotice();
            if (!aviso.isEmpty()) { dialogs::MsgBox(aviso, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Aviso al operador")); }
        });
        pasos([&] { ConectarEstadisticas(); });
        // Runs after ConectarEstadisticas because it applies the TimeOutComandos set there.
        // UsuarioLogeado, first taken from the parameters, now becomes the user the connection
        // holds.
        pasos([&] {
            s.UsuarioLogeado = conexion.Usuario();
            conexion.ConexionAdo().setCommandTimeout(s.TimeOutComandos);
            // At this level reads do not wait for other sessions' write locks, at the price of
            // seeing rows that may still be rolled back.
            conexion.ConexionAdo().setIsolationLevel(ado::adXactReadUncommitted);
        });
        if (pasos.left()) { return ResultadoInicio::Conectado; }
        if (conexion.BaseDatos().isEmpty()) {
            pasos([&] { RegistrarAcceso(QString()); });
            return ResultadoInicio::Conectado;
        }
    }

    // Reached by the first call and by later ones with an open connection, so the text follows the
    // connection's present values. It contains the password: pass it through OcultarSecretos
    // before it is logged or shown.
    pasos([&] {
        s.CadenaDSN = QStringLiteral("DSN=") + conexion.BaseDatos() + QStringLiteral("; UID=") + conexion.Usuario()
            + QStringLiteral("; PWD=") + conexion.Clave();
    });
    pasos([&] { MotorImpresion().setCarpetaReportes(s.CarpetaPrograma); });
    pasos([&] { conexion.ConexionAdo().setDefaultDatabase(conexion.BaseDatos()); });
    pasos([&] {
        suite::Buscador& consultas = suite::Consultas();
        consultas.setCadenaConexion(conexion.CadenaConexion());
        consultas.setOpcionActiva(true);
        consultas.setArchivoConsultas(s.CarpetaPrograma + QStringLiteral("consultas.qmx"));
    });
    pasos([&] {
        // The definitions the installation ships are read from it, so that a new
        // version's reach every user; the user's folder holds only what the user
        // added or changed. With none anywhere (the build tree) the defaults are
        // written. A user's folder the program does not use takes nothing. One that
        // cannot be saved is told, and the start goes on without it.
        const QString archivo = suite::Consultas().ArchivoConsultas();
        ServiciosExternos* externos = base::Servicio<ServiciosExternos>::Instalado();
        if (!externos || !base::CarpetaPrograma::Utilizable()) { return; }
        // The exception is caught inside the step and kept as text. If it reached the handler, any
        // error but an invalid argument would end the sequence, and the settings and the
        // access-log row below would be lost over a file of definitions.
        QString error;
        try {
            if (base::CarpetaPrograma::Buscar(archivo).isEmpty()) {
                externos->CrearConsultasPredeterminadas(archivo);
            } else {
                externos->QuitarDefinicionesDeLaInstalacion(archivo);
            }
        } catch (const std::exception& e) {
            error = base::errFromException(e).Description;
        }
        if (!error.isEmpty()) {
            AvisarFallaArchivo(QStringLiteral("No se guardaron las definiciones de las consultas. ") + error, QStringLiteral("InicializarConexion"));
        }
    });
    pasos([&] {
        if (!conexion.BaseDatos().isEmpty()) { CargarConfiguracion(s.CarpetaPrograma); }
    });
    pasos([&] { RegistrarAcceso(QString()); });
    return ResultadoInicio::Conectado;
}

} // namespace startup
