#pragma once

#include <QString>

namespace startup {

// The parameter text with which the suite's programs start one another: items
// "@Name=value;" in any order, names in any letter case, blanks around names and
// values allowed. It carries the password in clear, as the suite's programs
// expect, so it is never logged, shown or stored.
struct ParametrosInicio {
    QString Servidor;
    QString BaseDatos;
    QString Usuario;
    QString Clave;
    QString ParametroAdicional;
    QString ParametroMenu;
    QString UsuarioLogeado;
    QString Caja;     // "1" when the text has no "@Caja"
};

// The value of one item: found at the first place where the name occurs (letter
// case ignored, so "@Usuario" also matches the start of "@UsuarioLogeado" when
// that comes first); every character after the name up to the next ";" (the rest
// of the text when no ";" follows), without any "=", trimmed. Empty when the name
// does not occur.
QString LeerParametro(const QString& texto, const QString& nombre);
ParametrosInicio LeerParametros(const QString& texto);

// The server name given to the connection: after the first "/", then before the
// first ":" ("HOST/INST:1433" -> "INST", "SRV:1433" -> "SRV").
QString ObtenerNombreServidor(const QString& servidor);

// Whether a server text names an Oracle source ("#" first, after trimming).
bool EsServidorOracle(const QString& servidor);
// The Oracle connection text for a data source.
QString TextoConexionOracle(const QString& baseDatos, const QString& usuario, const QString& clave);

// The station: machine and session user in capitals, joined by "|", cut to 50
// characters when longer.
QString ArmarEstacion(const QString& maquina, const QString& usuario);

// The parameter text a sibling program is started with.
QString ArmarTextoParametros(const QString& servidor, const QString& baseDatos, const QString& usuario,
                             const QString& clave, const QString& parametroAdicional, const QString& fichaLanzamiento,
                             const QString& usuarioLogeado, const QString& caja);

// The parameter text built from the connection keys of the shared INI file.
QString ArmarTextoParametrosIni(const QString& servidor, const QString& baseDatos, const QString& usuario,
                                const QString& clave, const QString& fichaLanzamiento);

} // namespace startup
