/*
 * Writes and reads the links that carry voucher data as named markers followed by percent-encoded
 * values. The Agregar functions append marker and value in a fixed order, and the Leer functions
 * recover each value as the text between its marker and the next one, so writer and reader must
 * change together. Reading passes through PosicionMarcador, cortar and DecodificarValorEnlace, and
 * a missing or misplaced required marker gives nullopt instead of partial data. TipoDeEnlace tells
 * which reader suits a link. The HTML functions are separate and escape text for markup. No state
 * is kept between calls.
 */
#include "differences/ProtocoloEnlaces.h"

#include "platform/base/Cp1252.h"

#include <QStringDecoder>

namespace differences {

namespace {

// Only ASCII letters, digits and four signs pass as they are; an accented letter fails the test
// and is escaped by AgregarValorEnlace.
bool sinCodificar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_' || c == u'~';
}

constexpr char kHex[] = "0123456789ABCDEF";

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which the decoder takes
// as "not an escape".
int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') { return u - u'0'; }
    if (u >= u'a' && u <= u'f') { return u - u'a' + 10; }
    if (u >= u'A' && u <= u'F') { return u - u'A' + 10; }
    return -1;
}

QString decodificarBytes(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input. Assigning to a QString runs the conversion, so hasError must be asked after it. The
    // bytes C3 B1 are valid UTF-8 and give ñ; a lone F1 is not, and goes to Cp1252::decode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError()) { return texto; }
    return Cp1252::decode(bytes);
}

// The raw text after the first occurrence of desde and before the first of
// hasta (or the end when hasta is empty).
std::optional<QStringView> cortar(QStringView enlace, QLatin1String desde, QLatin1String hasta)
{
    const qsizetype inicio = PosicionMarcador(enlace, desde);
    if (inicio < 0) { return std::nullopt; }
    const qsizetype valor = inicio + desde.size();
    if (hasta.isEmpty()) { return enlace.mid(valor); }
    const qsizetype fin = PosicionMarcador(enlace, hasta);
    // Covers both an absent end marker (-1) and one that stands before the value. When the two
    // positions are equal the value is present but empty, which is a valid result.
    if (fin < valor) { return std::nullopt; }
    return enlace.mid(valor, fin - valor);
}

} // namespace

void AgregarValorEnlace(QString& destino, QStringView valor)
{
    // The leading run that needs no escape is copied in one piece, so a plain value such as "0001"
    // never enters the loop below.
    qsizetype llanos = 0;
    while (llanos < valor.size() && sinCodificar(valor[llanos].unicode())) { ++llanos; }
    destino.append(valor.left(llanos));
    for (qsizetype i = llanos; i < valor.size(); ++i) {
        const char16_t c = valor[i].unicode();
        if (sinCodificar(c)) {
            destino.append(QChar(c));
            continue;
        }
        char32_t cp = c;
        // A character beyond the 16-bit range takes two QChars; they are joined into one code
        // point and the second is skipped, because UTF-8 encodes the pair as a single four-byte
        // sequence.
        if (QChar::isHighSurrogate(c) && i + 1 < valor.size() && valor[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(valor[i], valor[i + 1]);
            ++i;
        }
        char bytes[4];
        int n = 0;
        // The code point is split into UTF-8 bytes, six bits per continuation byte. For ñ (F1 hex)
        // the second branch gives C0|3 = C3 and 80|31 = B1, written as %C3%B1; a blank takes the
        // first branch and becomes %20.
        if (cp < 0x80) {
            bytes[n++] = char(cp);
        } else if (cp < 0x800) {
            bytes[n++] = char(0xC0 | (cp >> 6));
            bytes[n++] = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes[n++] = char(0xE0 | (cp >> 12));
            bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (cp & 0x3F));
        } else {
            bytes[n++] = char(0xF0 | (cp >> 18));
            bytes[n++] = char(0x80 | ((cp >> 12) & 0x3F));
            bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (cp & 0x3F));
        }
        for (int k = 0; k < n; ++k) {
            // Where char is signed, a byte from 80 hex up would be negative and index outside
            // kHex, hence the cast.
            const auto b = static_cast<unsigned char>(bytes[k]);
            destino.append(QLatin1Char('%'));
            destino.append(QLatin1Char(kHex[b >> 4]));
            destino.append(QLatin1Char(kHex[b & 0xF]));
        }
    }
}

QString CodificarValorEnlace(QStringView valor)
{
    QString s;
    s.reserve(valor.size());
    AgregarValorEnlace(s, valor);
    return s;
}

// Copies unescaped stretches whole and puts an entity in place of each special character: for a<b
// it appends "a", "&lt;" and "b". Apostrophes pass unchanged, so an attribute filled with this
// text has to be enclosed in double quotes.
void AgregarTextoHTML(QString& destino, QStringView texto)
{
    qsizetype desde = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QLatin1String entidad;
        switch (texto[i].unicode()) {
        case u'&': entidad = QLatin1String("&amp;"); break;
        case u'<': entidad = QLatin1String("&lt;"); break;
        case u'>': entidad = QLatin1String("&gt;"); break;
        case u'"': entidad = QLatin1String("&quot;"); break;
        // This continue belongs to the for loop: an ordinary character leaves desde where it is
        // and is copied later with its stretch.
        default: continue;
        }
        destino.append(texto.mid(desde, i - desde));
        destino.append(entidad);
        desde = i + 1;
    }
    destino.append(texto.mid(desde));
}

QString TextoHTML(QStringView texto)
{
    QString s;
    s.reserve(texto.size());
    AgregarTextoHTML(s, texto);
    return s;
}

// The account marker is written even when the account is empty; LeerEnlaceOrigen then returns an
// empty account.
void AgregarEnlaceOrigen(QString& destino, const DatosOrigen& d)
{
    destino += Marcador::TCorigen;
    AgregarValorEnlace(destino, d.TcOrigen);
    destino += Marcador::CpteOrigen;
    AgregarValorEnlace(destino, d.CpteOrigen);
    destino += Marcador::Cuenta;
    AgregarValorEnlace(destino, d.Cuenta);
}

QString EnlaceOrigen(const DatosOrigen& d)
{
    QString s;
    AgregarEnlaceOrigen(s, d);
    return s;
}

void AgregarEnlaceVerAsiento(QString& destino, const DatosAsiento& d)
{
    destino += Marcador::VerAsientoTC;
    AgregarValorEnlace(destino, d.TC);
    destino += Marcador::Sucursal;
    AgregarValorEnlace(destino, d.Sucursal);
    destino += Marcador::Numero;
    AgregarValorEnlace(destino, d.Numero);
    destino += Marcador::Letra;
    AgregarValorEnlace(destino, d.Letra);
    destino += Marcador::Cuenta;
    AgregarValorEnlace(destino, d.Cuenta);
}

QString EnlaceVerAsiento(const DatosAsiento& d)
{
    QString s;
    AgregarEnlaceVerAsiento(s, d);
    return s;
}

// The state-change and modify links differ only in marcadorInicial, so LeerEnlaceDiferencia can
// read both. CabNombre has to stay last because it is read up to the end of the link.
void AgregarEnlaceDiferencia(QString& destino, QLatin1String marcadorInicial, const DatosDiferencia& d)
{
    destino += marcadorInicial;
    AgregarValorEnlace(destino, d.Estado);
    destino += Marcador::TC;
    AgregarValorEnlace(destino, d.TC);
    destino += Marcador::Sucursal;
    AgregarValorEnlace(destino, d.Sucursal);
    destino += Marcador::Numero;
    AgregarValorEnlace(destino, d.Numero);
    destino += Marcador::Letra;
    AgregarValorEnlace(destino, d.Letra);
    destino += Marcador::TipoOrigen;
    AgregarValorEnlace(destino, d.TcOrigen);
    destino += Marcador::CpteOrigenGuion;
    AgregarValorEnlace(destino, d.CpteOrigen);
    destino += Marcador::CabCuenta;
    AgregarValorEnlace(destino, d.CabCuenta);
    destino += Marcador::CabNombre;
    AgregarValorEnlace(destino, d.CabNombre);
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
    // Finds the first occurrence whatever its letter case, or -1. The readers and TipoDeEnlace all
    // depend on this rule.
    return enlace.indexOf(marcador, 0, Qt::CaseInsensitive);
}

QString DecodificarValorEnlace(QStringView valor)
{
    if (!valor.contains(QLatin1Char('%'))) { return valor.toString(); }
    QString salida;
    salida.reserve(valor.size());
    QByteArray seguidos;   // consecutive escapes are one byte sequence (a UTF-8 character spans several)
    auto volcar = [&] {
        if (!seguidos.isEmpty()) {
            salida += decodificarBytes(seguidos);
            seguidos.clear();
        }
    };
    for (qsizetype i = 0; i < valor.size(); ++i) {
        // Two characters must follow the percent sign. A sign without two hex digits after it, as
        // in "5%" or "%zz", is kept as ordinary text. A plus sign is not turned into a blank.
        if (valor[i] == QLatin1Char('%') && i + 2 < valor.size()) {
            const int alto = valorHex(valor[i + 1]);
            const int bajo = valorHex(valor[i + 2]);
            if (alto >= 0 && bajo >= 0) {
                seguidos.append(char(alto * 16 + bajo));
                i += 2;
                continue;
            }
        }
        // Pending bytes go out before the plain character so that the text keeps its order.
        volcar();
        salida += valor[i];
    }
    volcar();
    return salida;
}

std::optional<QString> ValorEntre(QStringView enlace, QLatin1String desde, QLatin1String hasta)
{
    const auto crudo = cortar(enlace, desde, hasta);
    // nullopt means the markers were not found in order; an empty value between them comes back as
    // an empty string.
    if (!crudo) { return std::nullopt; }
    return DecodificarValorEnlace(*crudo);
}

std::optional<QString> ValorHastaFin(QStringView enlace, QLatin1String desde)
{
    const auto crudo = cortar(enlace, desde, QLatin1String());
    if (!crudo) { return std::nullopt; }
    return DecodificarValorEnlace(*crudo);
}

TipoEnlace TipoDeEnlace(QStringView enlace)
{
    // The first match wins, so the order of these tests decides the type of a link that holds more
    // than one of the markers.
    if (PosicionMarcador(enlace, Marcador::CambioEstado) >= 0) { return TipoEnlace::CambioEstado; }
    if (PosicionMarcador(enlace, Marcador::TCorigen) >= 0) { return TipoEnlace::Origen; }
    if (PosicionMarcador(enlace, Marcador::VerAsientoTC) >= 0) { return TipoEnlace::VerAsiento; }
    if (PosicionMarcador(enlace, Marcador::Modificar) >= 0) { return TipoEnlace::Modificar; }
    return TipoEnlace::Ninguno;
}

std::optional<DatosDiferencia> LeerEnlaceDiferencia(QStringView enlace)
{
    // With neither marker present this falls to Modificar, whose search then fails, and the
    // function returns nullopt.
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
    if (!estado || !tc || !sucursal || !numero || !letra || !tcOrigen || !cpteOrigen || !cabCuenta || !cabNombre) {
        return std::nullopt;
    }
    // Values are placed by position, so this order must follow the field order of DatosDiferencia.
    return DatosDiferencia{*estado, *tc, *sucursal, *numero, *letra, *tcOrigen, *cpteOrigen, *cabCuenta, *cabNombre};
}

std::optional<DatosOrigen> LeerEnlaceOrigen(QStringView enlace)
{
    auto tc = ValorEntre(enlace, Marcador::TCorigen, Marcador::CpteOrigen);
    if (!tc) { return std::nullopt; }
    // The account is optional here: without its marker the voucher id runs to the end of the link
    // and cuenta stays empty.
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
    // A second accepted spelling of the account marker, tried only when Marcador::Cuenta is not in
    // the link.
    static constexpr QLatin1String cabCuentaMayus("_CABCUENTA_");
    QLatin1String marcaCuenta;
    if (PosicionMarcador(enlace, Marcador::Cuenta) >= 0) {
        marcaCuenta = Marcador::Cuenta;
    } else if (PosicionMarcador(enlace, cabCuentaMayus) >= 0) {
        marcaCuenta = cabCuentaMayus;
    }
    // An empty marcaCuenta stands for a link without an account, where the letter is the last
    // value and is read to the end.
    auto letra = marcaCuenta.isEmpty() ? ValorHastaFin(enlace, Marcador::Letra)
                                       : ValorEntre(enlace, Marcador::Letra, marcaCuenta);
    if (!letra) { return std::nullopt; }
    QString cuenta;
    if (!marcaCuenta.isEmpty()) { cuenta = ValorHastaFin(enlace, marcaCuenta).value_or(QString()); }
    return DatosAsiento{*tc, *sucursal, *numero, *letra, cuenta};
}

} // namespace differences
