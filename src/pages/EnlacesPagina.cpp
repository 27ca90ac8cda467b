/*
 * Builds the report-page links and takes them apart again. On the way out, a Datos struct becomes
 * pairs of marker and value; markers are copied as they are and values pass through escribirValor,
 * so a QString and a LineaPagina receive the same text. On the way in, cortar finds the raw
 * stretch between two markers and decoding follows. Writers and readers share the marker order, so
 * a change in one needs the matching change in the other. The analysis drill-down link has its own
 * separators and escapes, and the Problema functions check values already read.
 */
#include "pages/EnlacesPagina.h"

#include "pages/LineaPagina.h"

#include "platform/browser/LinkText.h"

#include <array>

namespace pages {

namespace {

// The words of the markers between their underscores: a value that is one of
// them on its own would stand between two underscores as that marker.
constexpr QLatin1String kPalabrasMarcador[] = {
    QLatin1String("CambioEstado"), QLatin1String("Modificar"), QLatin1String("TCorigen"), QLatin1String("CpteOrigen"),
    QLatin1String("TC"),           QLatin1String("SUCURSAL"),  QLatin1String("NUMERO"),   QLatin1String("LETRA"),
    QLatin1String("TIPOORIGEN"),   QLatin1String("CPTE-ORIGEN"), QLatin1String("Cuenta"), QLatin1String("Cabcuenta"),
    QLatin1String("CabNombre"),
};
// The lengths of the shortest word, TC, and the longest, CambioEstado. They bound the index into
// the table, so a word outside them needs them changed.
constexpr qsizetype kLargoMinimo = 2;
constexpr qsizetype kLargoMaximo = 12;

constexpr char16_t minuscula(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The words by their length, each with its first letter in lower case: a value
// meets at most three of them, and a first character that starts none (a digit,
// as most values have) ends the look at once.
struct Palabra {
    char16_t primera = 0;
    QLatin1String palabra;
};
// Length 9 fills all three places with Modificar, Cabcuenta and CabNombre, so another word of that
// length needs a larger array.
struct PorLargo {
    Palabra palabras[3];
    int cuantas = 0;
};
constexpr std::array<PorLargo, kLargoMaximo + 1> porLargo()
{
    std::array<PorLargo, kLargoMaximo + 1> t{};
    for (QLatin1String p : kPalabrasMarcador) {
        // The length is the index: NUMERO and Cuenta both land in slot 6. As the table is a
        // constant expression, a word that does not fit stops the compilation.
        PorLargo& l = t[size_t(p.size())];
        l.palabras[l.cuantas++] = Palabra{minuscula(char16_t(p[0].unicode())), p};
    }
    return t;
}
constexpr std::array<PorLargo, kLargoMaximo + 1> kPorLargo = porLargo();

// Tells whether the whole value is a marker word. VER_ASIENTOTC needs no entry among the words,
// since an underscore inside a value is itself written in the kept form.
bool esPalabraMarcador(QStringView valor)
{
    const qsizetype n = valor.size();
    // Also keeps an empty value away from valor[0] below.
    if (n < kLargoMinimo || n > kLargoMaximo) { return false; }
    const char16_t c = valor[0].unicode();
    if (c >= 0x80) {
        // A letter of another script may fold to one of the words' (the long s to 's').
        if (!valor[0].isLetter()) { return false; }
        for (QLatin1String p : kPalabrasMarcador) {
            if (valor.compare(p, Qt::CaseInsensitive) == 0) { return true; }
        }
        return false;
    }
    const PorLargo& l = kPorLargo[size_t(n)];
    for (int i = 0; i < l.cuantas; ++i) {
        if (l.palabras[i].primera == minuscula(c) && valor.compare(l.palabras[i].palabra, Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// The raw text after the first occurrence of desde and before the first of
// hasta (or the end when hasta is empty).
std::optional<QStringView> cortar(QStringView enlace, QLatin1String desde, QLatin1String hasta)
{
    const qsizetype inicio = PosicionMarcador(enlace, desde);
    if (inicio < 0) { return std::nullopt; }
    const qsizetype valor = inicio + desde.size();
    if (hasta.isEmpty()) { return enlace.mid(valor); }
    // The end marker is looked for from the start of the link, not from desde. In
    // "_TC_FC_SUCURSAL_0001" the value starts at 4 and the end marker stands at 6, which leaves
    // FC; fin equal to valor is an empty value, not a missing one.
    const qsizetype fin = PosicionMarcador(enlace, hasta);
    if (fin < valor) { return std::nullopt; }
    // The result is a view into enlace and lives no longer than its text.
    return enlace.mid(valor, fin - valor);
}

// A value as a message shows it: quoted, a long one cut short.
QString mostrado(const QString& valor)
{
    constexpr qsizetype kLargo = 30;
    const QString v = valor.size() > kLargo ? valor.left(kLargo) + QChar(0x2026) : valor;
    return QChar(0x00AB) + v + QChar(0x00BB);
}

QString sinBlancosFinales(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) { --n; }
    return s.left(n);
}

// Compares with '0' to '9' directly, so digits of other scripts are refused; "0001  " passes as
// four digits.
bool digitos(const QString& valor, qsizetype cuantos)
{
    const QString v = sinBlancosFinales(valor);
    if (v.size() != cuantos) { return false; }
    for (const QChar c : v) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) { return false; }
    }
    return true;
}

bool letraDeComprobante(const QString& valor)
{
    const QString v = sinBlancosFinales(valor);
    // The size must be tested as well, because contains alone would accept an empty text or a run
    // such as AB.
    return v.size() == 1 && QStringLiteral("ABCERXM").contains(v, Qt::CaseInsensitive);
}

// The value written at d, which has room for lugarValor(valor.size()) characters.
constexpr qsizetype lugarValor(qsizetype caracteres) { return browser::percentEncodedRoom(caracteres) + 6; }
// Returns the position after the last character written. For NUMERO the N goes out in the kept
// form and UMERO is encoded as usual, so the bare word never stands between two underscores.
char16_t* escribirValor(char16_t* d, QStringView valor)
{
    if (esPalabraMarcador(valor)) {
        d = browser::writeKeptEscape(d, valor[0].unicode());
        valor = valor.mid(1);
    }
    return browser::writePercentEncoded(d, valor, true);
}

// A link's marker words, each followed by its value.
struct Par {
    QLatin1String marcador;
    // Points into the caller's strings, which must outlive the call that writes the link.
    QStringView valor;
};
// Markers go in unencoded, as the readers search for their plain text. The type of destino picks
// the AgregarValorEnlace overload.
template <class Destino>
void agregarPares(Destino& destino, std::initializer_list<Par> pares)
{
    for (const Par& p : pares) {
        destino += p.marcador;
        AgregarValorEnlace(destino, p.valor);
    }
}

} // namespace

// Grows destino to the largest size the value may need, writes in place and cuts back to what was
// used. valor must not point into destino, because the first resize may move the text; for the
// same reason inicio is taken after it.
void AgregarValorEnlace(QString& destino, QStringView valor)
{
    const qsizetype desde = destino.size();
    destino.resize(desde + lugarValor(valor.size()));
    char16_t* const inicio = reinterpret_cast<char16_t*>(destino.data());
    destino.resize(escribirValor(inicio + desde, valor) - inicio);
}

// Same steps on a page line: lugar is asked for the largest size and avanzar gets the position
// where writing ended.
void AgregarValorEnlace(LineaPagina& destino, QStringView valor)
{
    destino.avanzar(escribirValor(destino.lugar(lugarValor(valor.size())), valor));
}

QString CodificarValorEnlace(QStringView valor)
{
    QString s;
    s.reserve(valor.size());
    AgregarValorEnlace(s, valor);
    return s;
}

namespace {

// FC, 000100000012A and 1101 give "_TCorigen_FC_CpteOrigen_000100000012A_Cuenta_1101".
template <class Destino>
void enlaceOrigen(Destino& destino, const DatosOrigen& d)
{
    agregarPares(destino, {{Marcador::TCorigen, d.TcOrigen}, {Marcador::CpteOrigen, d.CpteOrigen}, {Marcador::Cuenta, d.Cuenta}});
}

// The account must stay last: LeerEnlaceVerAsiento reads it to the end of the link.
template <class Destino>
void enlaceVerAsiento(Destino& destino, const DatosAsiento& d)
{
    agregarPares(destino, {{Marcador::VerAsientoTC, d.TC},
                           {Marcador::Sucursal, d.Sucursal},
                           {Marcador::Numero, d.Numero},
                           {Marcador::Letra, d.Letra},
                           {Marcador::Cuenta, d.Cuenta}});
}

// LeerEnlaceDiferencia cuts each value at the marker that follows it here, so the order of the
// pairs is fixed. It recognises only CambioEstado and Modificar as marcadorInicial.
template <class Destino>
void enlaceDiferencia(Destino& destino, QLatin1String marcadorInicial, const DatosDiferencia& d)
{
    agregarPares(destino, {{marcadorInicial, d.Estado},
                           {Marcador::TC, d.TC},
                           {Marcador::Sucursal, d.Sucursal},
                           {Marcador::Numero, d.Numero},
                           {Marcador::Letra, d.Letra},
                           {Marcador::TipoOrigen, d.TcOrigen},
                           {Marcador::CpteOrigenGuion, d.CpteOrigen},
                           {Marcador::CabCuenta, d.CabCuenta},
                           {Marcador::CabNombre, d.CabNombre}});
}

} // namespace

void AgregarEnlaceOrigen(QString& destino, const DatosOrigen& d) { enlaceOrigen(destino, d); }
void AgregarEnlaceOrigen(LineaPagina& destino, const DatosOrigen& d) { enlaceOrigen(destino, d); }

QString EnlaceOrigen(const DatosOrigen& d)
{
    QString s;
    AgregarEnlaceOrigen(s, d);
    return s;
}

void AgregarEnlaceVerAsiento(QString& destino, const DatosAsiento& d) { enlaceVerAsiento(destino, d); }
void AgregarEnlaceVerAsiento(LineaPagina& destino, const DatosAsiento& d) { enlaceVerAsiento(destino, d); }

QString EnlaceVerAsiento(const DatosAsiento& d)
{
    QString s;
    AgregarEnlaceVerAsiento(s, d);
    return s;
}

void AgregarEnlaceDiferencia(QString& destino, QLatin1String marcadorInicial, const DatosDiferencia& d)
{
    enlaceDiferencia(destino, marcadorInicial, d);
}
void AgregarEnlaceDiferencia(LineaPagina& destino, QLatin1String marcadorInicial, const DatosDiferencia& d)
{
    enlaceDiferencia(destino, marcadorInicial, d);
}

QString EnlaceCambioEstado(const DatosDiferencia& d)
{
    QString s;
    AgregarEnlaceDiferencia(s, Marcador::CambioEstado, d);
    return s;
}

QString EnlaceModificar(const DatosDiferencia& d)
{
    QString s;
    AgregarEnlaceDiferencia(s, Marcador::Modificar, d);
    return s;
}

qsizetype PosicionMarcador(QStringView enlace, QLatin1String marcador)
{
    return enlace.indexOf(marcador, 0, Qt::CaseInsensitive);
}

QString DecodificarValorEnlace(QStringView valor) { return browser::decodePercent(valor); }

std::optional<QString> ValorEntre(QStringView enlace, QLatin1String desde, QLatin1String hasta)
{
    // The cut comes before the decoding: decoded text could contain a marker and would move the
    // cut.
    const auto crudo = cortar(enlace, desde, hasta);
    if (!crudo) { return std::nullopt; }
    return DecodificarValorEnlace(*crudo);
}

std::optional<QString> ValorHastaFin(QStringView enlace, QLatin1String desde)
{
    const auto crudo = cortar(enlace, desde, QLatin1String());
    if (!crudo) { return std::nullopt; }
    return DecodificarValorEnlace(*crudo);
}

std::optional<DatosDiferencia> LeerEnlaceDiferencia(QStringView enlace)
{
    // Without CambioEstado the link is taken as Modificar; if that is missing as well, estado
    // below comes out as nullopt.
    const QLatin1String inicial =
        PosicionMarcador(enlace, Marcador::CambioEstado) >= 0 ? Marcador::CambioEstado : Marcador::Modificar;
    auto estado = ValorEntre(enlace, inicial, Marcador::TC);
    auto tc = ValorEntre(enlace, Marcador::TC, Marcador::Sucursal);
    auto sucursal = ValorEntre(enlace, Marcador::Sucursal, Marcador::Numero);
    auto numero = ValorEntre(enlace, Marcador::Numero, Marcador::Letra);
    auto letra = ValorEntre(enlace, Marcador::Letra, Marcador::TipoOrigen);
    auto tcOrigen = ValorEntre(enlace, Marcador::TipoOrigen, Marcador::CpteOrigenGuion);
    auto cpteOrigen = ValorEntre(enlace, Marcador::CpteOrigenGuion, Marcador::CabCuenta);
    auto cabCuenta = ValorEntre(enlace, Marcador::CabCuenta, Marcador::CabNombre);
    auto cabNombre = ValorHastaFin(enlace, Marcador::CabNombre);
    // An empty value passes, since its optional is set; a missing or misplaced marker does not.
    if (!estado || !tc || !sucursal || !numero || !letra || !tcOrigen || !cpteOrigen || !cabCuenta || !cabNombre) {
        return std::nullopt;
    }
    return DatosDiferencia{*estado, *tc, *sucursal, *numero, *letra, *tcOrigen, *cpteOrigen, *cabCuenta, *cabNombre};
}

std::optional<DatosOrigen> LeerEnlaceOrigen(QStringView enlace)
{
    auto tc = ValorEntre(enlace, Marcador::TCorigen, Marcador::CpteOrigen);
    if (!tc) { return std::nullopt; }
    // The account marker decides where the voucher ends, so it is looked for first. If it stands
    // before the voucher, the cut fails and the link is refused.
    const bool conCuenta = PosicionMarcador(enlace, Marcador::Cuenta) >= 0;
    auto cpte = conCuenta ? ValorEntre(enlace, Marcador::CpteOrigen, Marcador::Cuenta)
                          : ValorHastaFin(enlace, Marcador::CpteOrigen);
    if (!cpte) { return std::nullopt; }
    QString cuenta;
    if (conCuenta) { cuenta = ValorHastaFin(enlace, Marcador::Cuenta).value_or(QString()); }
    return DatosOrigen{*tc, *cpte, cuenta};
}

std::optional<DatosAsiento> LeerEnlaceVerAsiento(QStringView enlace)
{
    auto tc = ValorEntre(enlace, Marcador::VerAsientoTC, Marcador::Sucursal);
    auto sucursal = ValorEntre(enlace, Marcador::Sucursal, Marcador::Numero);
    auto numero = ValorEntre(enlace, Marcador::Numero, Marcador::Letra);
    if (!tc || !sucursal || !numero) { return std::nullopt; }
    // The search ignores case, so this also finds Marcador::CabCuenta.
    static constexpr QLatin1String cabCuentaMayus("_CABCUENTA_");
    QLatin1String marcaCuenta;
    // "_Cuenta_" wins when both are there; with neither, marcaCuenta stays empty and the letter
    // runs to the end.
    if (PosicionMarcador(enlace, Marcador::Cuenta) >= 0) {
        marcaCuenta = Marcador::Cuenta;
    } else if (PosicionMarcador(enlace, cabCuentaMayus) >= 0) {
        marcaCuenta = cabCuentaMayus;
    }
    auto letra = marcaCuenta.isEmpty() ? ValorHastaFin(enlace, Marcador::Letra)
                                       : ValorEntre(enlace, Marcador::Letra, marcaCuenta);
    if (!letra) { return std::nullopt; }
    QString cuenta;
    if (!marcaCuenta.isEmpty()) { cuenta = ValorHastaFin(enlace, marcaCuenta).value_or(QString()); }
    return DatosAsiento{*tc, *sucursal, *numero, *letra, cuenta};
}

namespace {

// The marker characters of the analysis drill-down link, and their forms once
// the browser has handled the link.
constexpr char16_t kBarraDetalle = 252;
constexpr char16_t kBlancoDetalle = 253;
constexpr char16_t kInicioDetalle = 254;
constexpr char16_t kSeparadorDetalle = 255;
// The escaped UTF-8 bytes of the characters 252, 253 and 255: 252, for one, is C3 BC.
constexpr QLatin1String kBarraDevuelta("%C3%BC");
constexpr QLatin1String kBlancoDevuelto("%C3%BD");
constexpr QLatin1String kSeparadorDevuelto("%C3%BF");

void agregarItemDetalle(QString& destino, QStringView item)
{
    for (qsizetype i = 0; i < item.size(); ++i) {
        const char16_t c = item[i].unicode();
        if (c == u' ') {
            destino += QChar(kBlancoDetalle);
        } else if (c == u'/') {
            destino += QChar(kBarraDetalle);
        } else if (c >= kBarraDetalle && c <= kSeparadorDetalle) {
            // Character 252 becomes %FC. Encoded as UTF-8 it would be %C3%BC, which the reader
            // takes for a slash.
            destino += QStringLiteral("%%1").arg(int(c), 2, 16, QLatin1Char('0')).toUpper();
        } else if (QChar::isHighSurrogate(c) && i + 1 < item.size()) {
            // Both halves of a surrogate pair are encoded together, as only the pair has a UTF-8
            // form; the extra step of i skips the second half.
            browser::appendPercentEncoded(destino, item.mid(i, 2));
            ++i;
        } else {
            browser::appendPercentEncoded(destino, item.mid(i, 1));
        }
    }
    // Written after an empty item too, so that names and values keep their places.
    destino += QChar(kSeparadorDetalle);
}

} // namespace

void AgregarEnlaceDetalleAnalisis(QString& destino, const ParesDetalle& pares)
{
    destino += QChar(kInicioDetalle);
    for (const auto& [nombre, valor] : pares) {
        agregarItemDetalle(destino, nombre);
        agregarItemDetalle(destino, valor);
    }
}

QString EnlaceDetalleAnalisis(const ParesDetalle& pares)
{
    QString s;
    AgregarEnlaceDetalleAnalisis(s, pares);
    return s;
}

std::optional<ParesDetalle> LeerEnlaceDetalleAnalisis(QStringView enlace)
{
    const qsizetype inicio = PosicionMarcador(enlace, Marcador::DetalleAnalisis);
    if (inicio < 0) { return std::nullopt; }
    QString resto = enlace.mid(inicio + Marcador::DetalleAnalisis.size()).toString();
    // Blank and slash markers become ordinary escapes for the decoding below. This has to come
    // first, because after decoding a marker could not be told from the same character in a value.
    resto.replace(kBlancoDevuelto, QLatin1String("%20"), Qt::CaseInsensitive);
    resto.replace(kBarraDevuelta, QLatin1String("%2F"), Qt::CaseInsensitive);
    // Empty parts are kept, or an empty value would shift the pairs after it. One pair with its
    // closing separators gives three parts, and the loop leaves out the empty last one.
    const QStringList items = resto.split(kSeparadorDevuelto, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    ParesDetalle pares;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        pares.append({DecodificarValorEnlace(items[i]), DecodificarValorEnlace(items[i + 1])});
    }
    return pares;
}

// Reports the first repeated marker in the order given; a missing one is no error here. "_TC_TC_"
// is a repeat, with "_TC_" at 0 and 3.
QString MarcadorRepetido(QStringView enlace, std::initializer_list<QLatin1String> marcadores)
{
    for (QLatin1String m : marcadores) {
        const qsizetype primera = PosicionMarcador(enlace, m);
        // Occurrences may overlap: the second is looked for from the first's second character.
        if (primera >= 0 && enlace.indexOf(m, primera + 1, Qt::CaseInsensitive) >= 0) {
            return QStringLiteral("la marca %1 aparece más de una vez").arg(mostrado(QString(m)));
        }
    }
    return {};
}

QString ProblemaSucursal(const QString& sucursal)
{
    if (digitos(sucursal, 4)) { return {}; }
    return QStringLiteral("la sucursal %1 no es de 4 dígitos").arg(mostrado(sucursal));
}

QString ProblemaNumero(const QString& numero)
{
    if (digitos(numero, 8)) { return {}; }
    return QStringLiteral("el número %1 no es de 8 dígitos").arg(mostrado(numero));
}

QString ProblemaLetra(const QString& letra)
{
    if (letraDeComprobante(letra)) { return {}; }
    return QStringLiteral("la letra %1 no es una de A, B, C, E, R, X, M").arg(mostrado(letra));
}

QString ProblemaComprobante(const QString& sucursal, const QString& numero, const QString& letra)
{
    // All three checks run before the first text that is not empty is returned.
    for (const QString& p : {ProblemaSucursal(sucursal), ProblemaNumero(numero), ProblemaLetra(letra)}) {
        if (!p.isEmpty()) { return p; }
    }
    return {};
}

QString ProblemaIdComprobante(const QString& id, bool vacioPermitido)
{
    // An id of nothing but blanks counts as empty.
    const QString v = sinBlancosFinales(id);
    if (v.isEmpty() && vacioPermitido) { return {}; }
    // 000100000012A splits into 0001, 00000012 and A. The size is tested first, so each piece has
    // its full length.
    if (v.size() == 13 && digitos(v.left(4), 4) && digitos(v.mid(4, 8), 8) && letraDeComprobante(v.mid(12))) { return {}; }
    return QStringLiteral("el comprobante %1 no es una sucursal de 4 dígitos, un número de 8 y una letra").arg(mostrado(id));
}

// The origin voucher is looked at only when the difference's own identity is right, and it may be
// empty. State, voucher types, account and name are not checked.
QString ProblemaDiferencia(const DatosDiferencia& d)
{
    const QString p = ProblemaComprobante(d.Sucursal, d.Numero, d.Letra);
    return p.isEmpty() ? ProblemaIdComprobante(d.CpteOrigen, true) : p;
}

} // namespace pages
