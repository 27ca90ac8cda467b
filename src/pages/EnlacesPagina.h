#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>
#include <utility>

// The links of the report pages. A link is the unquoted HREF of an anchor: a
// sequence of marker words, each followed at once by its value; the first marker
// names the kind. Writers percent-encode every value (all but letters, digits and
// "-._~", non-ASCII as UTF-8), so a blank, '>', '&', '#' or quote in a value can
// neither end the attribute nor change the URL, and a plain value keeps its
// text. So that no marker word can come out of a value once the browser has
// handled the link, an underscore in a value, and the first letter of a value
// that is a marker's word on its own ("NUMERO"), go in the browser's kept form
// (browser/LinkText.h). Readers find each marker by its first occurrence
// anywhere in the link, letter case ignored, cut the value up to the next marker
// (or the end), and only then decode it.
namespace pages {

class LineaPagina;

namespace Marcador {
inline constexpr QLatin1String CambioEstado("_CambioEstado_");
inline constexpr QLatin1String Modificar("_Modificar_");
inline constexpr QLatin1String TCorigen("_TCorigen_");
inline constexpr QLatin1String CpteOrigen("_CpteOrigen_");
inline constexpr QLatin1String VerAsientoTC("_VER_ASIENTOTC_");
inline constexpr QLatin1String TC("_TC_");
inline constexpr QLatin1String Sucursal("_SUCURSAL_");
inline constexpr QLatin1String Numero("_NUMERO_");
inline constexpr QLatin1String Letra("_LETRA_");
inline constexpr QLatin1String TipoOrigen("_TIPOORIGEN_");
inline constexpr QLatin1String CpteOrigenGuion("_CPTE-ORIGEN_");
inline constexpr QLatin1String Cuenta("_Cuenta_");
inline constexpr QLatin1String CabCuenta("_Cabcuenta_");
inline constexpr QLatin1String CabNombre("_CabNombre_");
// The drill-down link of the voucher analysis report starts with the character
// 254; the page writes it as that one character, and the browser hands it back
// as the escape of its UTF-8 bytes, the form readers find it in.
inline constexpr QLatin1String DetalleAnalisis("%C3%BE");
} // namespace Marcador

// --- writing -----------------------------------------------------------------

// A value as it goes into a link.
QString CodificarValorEnlace(QStringView valor);
void AgregarValorEnlace(QString& destino, QStringView valor);
void AgregarValorEnlace(LineaPagina& destino, QStringView valor);

// The values of one difference, as the state-change and modify links carry them.
struct DatosDiferencia {
    QString Estado;
    QString TC;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString TcOrigen;
    QString CpteOrigen;   // 13 characters: branch 4, number 8, letter 1
    QString CabCuenta;
    QString CabNombre;
};

struct DatosOrigen {
    QString TcOrigen;
    QString CpteOrigen;
    QString Cuenta;
};

struct DatosAsiento {
    QString TC;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString Cuenta;
};

// "_TCorigen_" type "_CpteOrigen_" voucher "_Cuenta_" account.
QString EnlaceOrigen(const DatosOrigen& d);
void AgregarEnlaceOrigen(QString& destino, const DatosOrigen& d);
void AgregarEnlaceOrigen(LineaPagina& destino, const DatosOrigen& d);
// "_VER_ASIENTOTC_" type "_SUCURSAL_" branch "_NUMERO_" number "_LETRA_" letter "_Cuenta_" account.
QString EnlaceVerAsiento(const DatosAsiento& d);
void AgregarEnlaceVerAsiento(QString& destino, const DatosAsiento& d);
void AgregarEnlaceVerAsiento(LineaPagina& destino, const DatosAsiento& d);
// "_CambioEstado_" / "_Modificar_" state, then "_TC_", "_SUCURSAL_", "_NUMERO_",
// "_LETRA_", "_TIPOORIGEN_", "_CPTE-ORIGEN_", "_Cabcuenta_", "_CabNombre_".
QString EnlaceCambioEstado(const DatosDiferencia& d);
QString EnlaceModificar(const DatosDiferencia& d);
void AgregarEnlaceDiferencia(QString& destino, QLatin1String marcadorInicial, const DatosDiferencia& d);
void AgregarEnlaceDiferencia(LineaPagina& destino, QLatin1String marcadorInicial, const DatosDiferencia& d);

// The drill-down link of the voucher analysis report: the character 254, then
// its payload, items alternating a column name and a value, each followed by the
// character 255. In names and values a blank travels as the character 253 and a
// slash as 252; every other character but letters, digits and "-._~" is
// percent-encoded (the four marker characters themselves as their one
// Windows-1252 byte, "%FC" to "%FF", so that no value can pass for a marker).
// Plain codes keep their text. Pages write the marker characters as single bytes.
using ParesDetalle = QList<std::pair<QString, QString>>;
QString EnlaceDetalleAnalisis(const ParesDetalle& pares);
void AgregarEnlaceDetalleAnalisis(QString& destino, const ParesDetalle& pares);

// --- reading -----------------------------------------------------------------

// Position of the first occurrence of the marker in the link, letter case
// ignored; -1 when it is not there.
qsizetype PosicionMarcador(QStringView enlace, QLatin1String marcador);
// The value after the first occurrence of desde up to the first occurrence of
// hasta, decoded; nullopt when either marker is missing or hasta stands before
// the end of desde.
std::optional<QString> ValorEntre(QStringView enlace, QLatin1String desde, QLatin1String hasta);
// The value after the first occurrence of desde up to the end of the link, decoded.
std::optional<QString> ValorHastaFin(QStringView enlace, QLatin1String desde);
// A value cut from a link, decoded (browser::decodePercent).
QString DecodificarValorEnlace(QStringView valor);

// The values of a state-change or modify link (the leading marker decides which
// one carries the state); nullopt when a marker is missing.
std::optional<DatosDiferencia> LeerEnlaceDiferencia(QStringView enlace);
// An origin link. The voucher runs to "_Cuenta_" rather than being cut at its 13
// characters, so an encoded or short value is never cut into the next marker; the
// account is optional (empty when the link has none).
std::optional<DatosOrigen> LeerEnlaceOrigen(QStringView enlace);
// An accounting-entry link. The letter runs to the account marker ("_Cuenta_" or
// "_CABCUENTA_") or to the end.
std::optional<DatosAsiento> LeerEnlaceVerAsiento(QStringView enlace);

// The pairs of an analysis drill-down link (as the browser hands it back, see
// Marcador::DetalleAnalisis): the text after the marker's first occurrence, its
// blanks and slashes put back, split at the separators and decoded, read in pairs
// of name and value; a last item without its partner is left out. nullopt when
// the link has no marker.
std::optional<ParesDetalle> LeerEnlaceDetalleAnalisis(QStringView enlace);

// --- checking what was read ---------------------------------------------------
// Each gives why a link cannot be followed, as the user reads it, or an empty
// text when nothing is wrong.

// A marker that stands more than once in the link: its values cannot be told apart.
QString MarcadorRepetido(QStringView enlace, std::initializer_list<QLatin1String> marcadores);
// The parts of a voucher identity: branch 4 digits, number 8 digits, letter one
// of "A,B,C,E,R,X,M" (letter case ignored); trailing blanks are allowed, as the
// database ignores them.
QString ProblemaSucursal(const QString& sucursal);
QString ProblemaNumero(const QString& numero);
QString ProblemaLetra(const QString& letra);
// The first of the three that does not fit.
QString ProblemaComprobante(const QString& sucursal, const QString& numero, const QString& letra);
// A 13-character voucher id (branch, number, letter); vacioPermitido lets an
// empty one through (an entry without origin voucher).
QString ProblemaIdComprobante(const QString& id, bool vacioPermitido);
// The identity of the difference a state-change or modify link acts on.
QString ProblemaDiferencia(const DatosDiferencia& d);

} // namespace pages
