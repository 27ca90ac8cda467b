/*
 * Reads and writes the "@Name=value;" text that carries connection and user from one program to
 * the next, and derives the server name, the Oracle connection text and the station from such
 * values. The two writers must stay readable by LeerParametro, which takes the first occurrence of
 * a name and ends the value at the next ";". A value that contains ";" is therefore cut there when
 * it is read back.
 */
#include "startup/ParametrosInicio.h"

#include "platform/base/Vb.h"
#include "startup/StartupLog.h"

namespace startup {

QString LeerParametro(const QString& texto, const QString& nombre)
{
    // For " ; @server=SRV; @dbname=DB;" and "@Server", the name is found at 3, the value runs from
    // 10 to the ";" at 14, and "=SRV" becomes "SRV".
    const qsizetype inicio = texto.indexOf(nombre, 0, Qt::CaseInsensitive);
    if (inicio < 0 || nombre.isEmpty()) { return {}; }
    const qsizetype desde = inicio + nombre.size();
    const qsizetype fin = texto.indexOf(QLatin1Char(';'), desde);
    QString valor = fin < 0 ? texto.mid(desde) : texto.mid(desde, fin - desde);
    // Removing "=" before trimming lets "@UsuarioLogeado = ana" give "ana", since the blanks on
    // both sides of the sign end up at the edge.
    valor.remove(QLatin1Char('='));
    return base::Trim(valor);
}

ParametrosInicio LeerParametros(const QString& texto)
{
    ParametrosInicio p;
    p.ParametroAdicional = LeerParametro(texto, QStringLiteral("@ParametroAdicional"));
    p.ParametroMenu = LeerParametro(texto, QStringLiteral("@Menu"));
    p.Servidor = LeerParametro(texto, QStringLiteral("@Server"));
    p.BaseDatos = LeerParametro(texto, QStringLiteral("@DbName"));
    p.Usuario = LeerParametro(texto, QStringLiteral("@Usuario"));
    p.Clave = LeerParametro(texto, QStringLiteral("@Password"));
    p.UsuarioLogeado = LeerParametro(texto, QStringLiteral("@UsuarioLogeado"));
    // The default applies when the name is absent; "@Caja=;" gives an empty text, not "1".
    p.Caja = texto.contains(QStringLiteral("@Caja"), Qt::CaseInsensitive) ? LeerParametro(texto, QStringLiteral("@Caja"))
                                                                         : QStringLiteral("1");
    return p;
}

QString ObtenerNombreServidor(const QString& servidor)
{
    QString s = servidor;
    // The part up to "/" goes first, so a port before it does not matter: "HOST:1433/INST" gives
    // "INST", whereas cutting at ":" first would give "HOST".
    const qsizetype barra = s.indexOf(QLatin1Char('/'));
    if (barra >= 0) { s = s.mid(barra + 1); }
    const qsizetype puntos = s.indexOf(QLatin1Char(':'));
    if (puntos >= 0) { s = s.left(puntos); }
    return s;
}

bool EsServidorOracle(const QString& servidor) { return base::Trim(servidor).startsWith(QLatin1Char('#')); }

QString TextoConexionOracle(const QString& baseDatos, const QString& usuario, const QString& clave)
{
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + baseDatos + QStringLiteral(";User Id=") + usuario
        + QStringLiteral(";Password=") + clave + QLatin1Char(';');
}

QString ArmarEstacion(const QString& maquina, const QString& usuario)
{
    QString estacion = maquina.toUpper() + QLatin1Char('|') + usuario.toUpper();
    if (base::Trim(estacion).size() > 50) {
        // The print tables key their rows on these 50 characters: two stations that share
        // them share their print rows.
        qCWarning(lcStartup).noquote() << "La estación" << estacion << "se corta a 50 caracteres:" << estacion.left(50);
        estacion = estacion.left(50);
    }
    return estacion;
}

QString ArmarTextoParametros(const QString& servidor, const QString& baseDatos, const QString& usuario,
                             const QString& clave, const QString& parametroAdicional, const QString& fichaLanzamiento,
                             const QString& usuarioLogeado, const QString& caja)
{
    // "@usuario" has to come before "@UsuarioLogeado", because a search for "@Usuario" also
    // matches the start of the longer name. The launch token sits between two ";" so that it runs
    // into neither neighbouring value.
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + baseDatos
        + QStringLiteral("; @usuario=") + usuario + QStringLiteral("; @Password=") + clave
        + QStringLiteral("; @ParametroAdicional=") + parametroAdicional + QStringLiteral("; ") + fichaLanzamiento
        + QStringLiteral(" ; @UsuarioLogeado = ") + usuarioLogeado + QStringLiteral("; @Caja=") + caja
        + QLatin1Char(';');
}

QString ArmarTextoParametrosIni(const QString& servidor, const QString& baseDatos, const QString& usuario,
                                const QString& clave, const QString& fichaLanzamiento)
{
    // The ";" after "@Caja=1" must stay: the launch token follows directly and would otherwise be
    // read as part of that value.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + baseDatos
        + QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + clave
        + QStringLiteral("; @ParametroAdicional=; @Caja=1;") + fichaLanzamiento;
}

} // namespace startup
