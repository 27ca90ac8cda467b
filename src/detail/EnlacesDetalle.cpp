#include "detail/EnlacesDetalle.h"

#include "detail/DetailLog.h"
#include "differences/ProtocoloEnlaces.h"
#include "platform/base/Vb.h"

#include <initializer_list>

namespace detail {

namespace {

namespace M {
constexpr QLatin1String TC("_TC_");
constexpr QLatin1String VerAsientoTC("_VER_ASIENTOTC_");
constexpr QLatin1String Sucursal("_SUCURSAL_");
constexpr QLatin1String Numero("_NUMERO_");
constexpr QLatin1String Letra("_LETRA_");
constexpr QLatin1String Cuenta("_CUENTA_");
constexpr QLatin1String CabCuenta("_CABCUENTA_");
constexpr QLatin1String Articulo("ARTICULO_");
constexpr QLatin1String ArticuloInicial("\\ARTICULO_");
constexpr QLatin1String CuentaPopUp("CUENTA_");
constexpr QLatin1String CuentaPopUpInicial("\\CUENTA_");
} // namespace M

bool enGrupo(const QString& tc, std::initializer_list<const char*> grupo)
{
    for (const char* codigo : grupo) {
        if (tc.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

bool igual(const QString& tc, const char* codigo) { return tc.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0; }

bool contiene(QStringView enlace, QLatin1String marcador) { return differences::PosicionMarcador(enlace, marcador) >= 0; }

// The value after desde up to the first of the later markers that follows it, or to the end; decoded.
std::optional<QString> valorHastaAlguno(QStringView enlace, QLatin1String desde, std::initializer_list<QLatin1String> siguientes)
{
    const qsizetype inicio = differences::PosicionMarcador(enlace, desde);
    if (inicio < 0) { return std::nullopt; }
    const qsizetype valor = inicio + desde.size();
    qsizetype fin = enlace.size();
    for (QLatin1String m : siguientes) {
        const qsizetype p = differences::PosicionMarcador(enlace.mid(valor), m);
        if (p >= 0) { fin = std::min(fin, valor + p); }
    }
    return differences::DecodificarValorEnlace(enlace.mid(valor, fin - valor));
}

// The voucher of a link: type after marcadorTipo, branch, number and letter.
// In the voucher window the letter is one character; elsewhere it runs to the end.
std::optional<IdentidadComprobante> leerComprobante(QStringView enlace, QLatin1String marcadorTipo, bool letraDeUnCaracter)
{
    const auto tc = differences::ValorEntre(enlace, marcadorTipo, M::Sucursal);
    const auto sucursal = differences::ValorEntre(enlace, M::Sucursal, M::Numero);
    const auto numero = differences::ValorEntre(enlace, M::Numero, M::Letra);
    std::optional<QString> letra = letraDeUnCaracter ? valorHastaAlguno(enlace, M::Letra, {M::Cuenta, M::CabCuenta})
                                                     : differences::ValorHastaFin(enlace, M::Letra);
    if (!tc || !sucursal || !numero || !letra) { return std::nullopt; }
    if (letraDeUnCaracter) { letra = vb::Left(*letra, 1); }
    return IdentidadComprobante{*tc, *sucursal, *numero, *letra};
}

QString valorOVacio(QStringView enlace, QLatin1String marcador)
{
    return differences::ValorHastaFin(enlace, marcador).value_or(QString());
}

struct Reglas {
    bool letraDeUnCaracter = false;
    Instancia instancia = Instancia::Nueva;
    bool cuentaEnComprobantes = false;   // voucher windows get the account after "_CUENTA_"
    bool esVentaPagos = true;            // the sales flag of payments
    bool abreStock = false;              // "IR" opens a stock window
    bool abreNcpe = false;               // "NCPE" opens the entry window
    bool otrosAlAsiento = false;         // every other type but "VJ" opens the entry window
    bool manejaVerAsiento = false;
    bool cabCuentaEnAsiento = false;     // the entry link's account after "_CABCUENTA_"
};

Reglas reglasDe(VentanaDetalle v)
{
    switch (v) {
    case VentanaDetalle::Comprobante:
        return {true, Instancia::Nueva, true, true, true, true, false, true, true};
    case VentanaDetalle::Asiento:
        return {false, Instancia::Nueva, false, true, false, false, false, false, false};
    case VentanaDetalle::Recibo:
        return {false, Instancia::Nueva, false, true, false, false, false, true, false};
    case VentanaDetalle::Stock:
        return {false, Instancia::Nueva, false, true, false, true, false, true, false};
    case VentanaDetalle::PopUp:
        return {false, Instancia::Predeterminada, false, false, false, false, true, false, false};
    }
    return {};
}

Apertura apertura(VentanaDetalle v, Instancia i, const IdentidadComprobante& c, bool esVenta = true, const QString& cuenta = {})
{
    return Apertura{v, i, c, esVenta, cuenta};
}

} // namespace

bool EsTipoVenta(const QString& tc) { return enGrupo(tc, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"}); }
bool EsTipoCompra(const QString& tc) { return enGrupo(tc, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"}); }
bool EsTipoRecibo(const QString& tc) { return enGrupo(tc, {"CBFP", "CB", "CBCT"}); }
bool EsTipoPago(const QString& tc) { return enGrupo(tc, {"PG", "OPG", "PGFP"}); }

std::optional<QString> EnlaceRelativo(const QUrl& url, const QUrl& pagina)
{
    if (!pagina.isValid() || pagina.isEmpty() || !url.isValid() || url.scheme() != pagina.scheme()) { return std::nullopt; }
    const QString carpeta =
        pagina.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    const QString completo = url.toString(QUrl::FullyEncoded);
    if (!carpeta.endsWith(QLatin1Char('/')) || !completo.startsWith(carpeta)) { return std::nullopt; }
    const QString resto = completo.mid(carpeta.size());
    // A link into a subfolder is no link of the page's.
    if (resto.contains(QLatin1Char('/'))) { return std::nullopt; }
    return resto;
}

DecisionEnlace DecidirEnlace(VentanaDetalle ventana, QStringView enlaceRelativo)
{
    // The browser reports a link as the page's folder, a separator and the link
    // text; the markers that must start the link text keep that separator.
    const QString texto = QLatin1Char('\\') + enlaceRelativo.toString();
    const QStringView enlace(texto);
    const Reglas r = reglasDe(ventana);
    DecisionEnlace d;

    if ((ventana == VentanaDetalle::Asiento || ventana == VentanaDetalle::Recibo) && contiene(enlace, M::Articulo)) {
        d.cancelar = true;
        d.articulo = differences::ValorHastaFin(enlace, M::ArticuloInicial);
        return d;
    }
    if (ventana == VentanaDetalle::PopUp && contiene(enlace, M::CuentaPopUp)) {
        d.cancelar = true;
        d.cuentaPopUp = differences::ValorHastaFin(enlace, M::CuentaPopUpInicial);
        return d;
    }

    if (contiene(enlace, M::TC)) {
        d.cancelar = true;
        const auto c = leerComprobante(enlace, M::TC, r.letraDeUnCaracter);
        if (!c) {
            qCWarning(lcDetail).noquote() << "voucher link without its values:" << enlaceRelativo;
            return d;
        }
        const QString cuenta = r.cuentaEnComprobantes ? valorOVacio(enlace, M::Cuenta) : QString();
        const QString& tc = c->tc;
        if (EsTipoVenta(tc)) {
            d.apertura = apertura(VentanaDetalle::Comprobante, r.instancia, *c, true, cuenta);
        } else if (EsTipoCompra(tc)) {
            d.apertura = apertura(VentanaDetalle::Comprobante, r.instancia, *c, false, cuenta);
        } else if (EsTipoRecibo(tc)) {
            d.apertura = apertura(VentanaDetalle::Recibo, r.instancia, *c, true);
        } else if (EsTipoPago(tc)) {
            d.apertura = apertura(VentanaDetalle::Recibo, r.instancia, *c, r.esVentaPagos);
        } else if (r.abreStock && igual(tc, "IR")) {
            d.apertura = apertura(VentanaDetalle::Stock, Instancia::Nueva, *c, true);
        } else if (r.abreNcpe && igual(tc, "NCPE")) {
            d.apertura = apertura(VentanaDetalle::Asiento, Instancia::Predeterminada, *c);
        } else if (r.otrosAlAsiento && !igual(tc, "VJ")) {
            d.apertura = apertura(VentanaDetalle::Asiento, Instancia::Predeterminada, *c);
        }
        return d;
    }

    if (r.manejaVerAsiento && contiene(enlace, M::VerAsientoTC)) {
        d.cancelar = true;
        const auto c = leerComprobante(enlace, M::VerAsientoTC, r.letraDeUnCaracter);
        if (!c) {
            qCWarning(lcDetail).noquote() << "entry link without its values:" << enlaceRelativo;
            return d;
        }
        d.apertura = apertura(VentanaDetalle::Asiento, Instancia::Predeterminada, *c, true,
                              r.cabCuentaEnAsiento ? valorOVacio(enlace, M::CabCuenta) : QString());
    }
    return d;
}

} // namespace detail
