#include "detail/EnlacesDetalle.h"

#include "detail/DetailLog.h"
#include "pages/EnlacesPagina.h"
#include "pages/RegistroEnlaces.h"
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

using pages::Lectura;

// The value after desde up to the first of the later markers that follows it, or to the end; decoded.
std::optional<QString> valorHastaAlguno(QStringView enlace, QLatin1String desde, std::initializer_list<QLatin1String> siguientes)
{
    const qsizetype inicio = pages::PosicionMarcador(enlace, desde);
    if (inicio < 0) { return std::nullopt; }
    const qsizetype valor = inicio + desde.size();
    qsizetype fin = enlace.size();
    for (QLatin1String m : siguientes) {
        const qsizetype p = pages::PosicionMarcador(enlace.mid(valor), m);
        if (p >= 0) { fin = std::min(fin, valor + p); }
    }
    return pages::DecodificarValorEnlace(enlace.mid(valor, fin - valor));
}

// The voucher of a link and the account that follows it: type after
// marcadorTipo, branch, number and letter. In the voucher window the letter is
// one character; elsewhere it runs to the account marker read, or to the end.
struct ComprobanteEnlace {
    IdentidadComprobante comprobante;
    QString cuenta;
};

Lectura<ComprobanteEnlace> leerComprobante(QStringView enlace, QLatin1String marcadorTipo, bool letraDeUnCaracter,
                                           QLatin1String marcadorCuenta)
{
    QString problema = pages::MarcadorRepetido(enlace, {marcadorTipo, M::Sucursal, M::Numero, M::Letra, M::Cuenta, M::CabCuenta});
    if (!problema.isEmpty()) { return Lectura<ComprobanteEnlace>::Rechazada(problema); }
    const auto tc = pages::ValorEntre(enlace, marcadorTipo, M::Sucursal);
    const auto sucursal = pages::ValorEntre(enlace, M::Sucursal, M::Numero);
    const auto numero = pages::ValorEntre(enlace, M::Numero, M::Letra);
    std::optional<QString> letra = letraDeUnCaracter     ? valorHastaAlguno(enlace, M::Letra, {M::Cuenta, M::CabCuenta})
                                   : marcadorCuenta.isEmpty() ? pages::ValorHastaFin(enlace, M::Letra)
                                                              : valorHastaAlguno(enlace, M::Letra, {marcadorCuenta});
    if (!tc || !sucursal || !numero || !letra) {
        qCWarning(lcDetail).noquote() << "voucher link without its values:" << enlace;
        return Lectura<ComprobanteEnlace>::Incompleta();
    }
    if (letraDeUnCaracter) { letra = base::Left(*letra, 1); }
    if (const QString p = pages::ProblemaComprobante(*sucursal, *numero, *letra); !p.isEmpty()) {
        return Lectura<ComprobanteEnlace>::Rechazada(p);
    }
    const QString cuenta = marcadorCuenta.isEmpty() ? QString() : pages::ValorHastaFin(enlace, marcadorCuenta).value_or(QString());
    return {ComprobanteEnlace{{*tc, *sucursal, *numero, *letra}, cuenta}, {}};
}

// What a detail window does with the links of its page.
struct Reglas {
    bool letraDeUnCaracter = false;      // the voucher's letter is one character, not the rest of the link
    Instancia instancia = Instancia::Nueva;
    bool cuentaEnComprobantes = false;   // voucher windows get the account after "_CUENTA_"
    bool cuentaEnCompras = false;        // purchase vouchers get it (a number is only unique per supplier)
    bool esVentaPagos = true;            // the sales flag of payments
    bool abreStock = false;              // "IR" opens a stock window
    bool abreNcpe = false;               // "NCPE" opens the entry window
    bool otrosAlAsiento = false;         // every other type but "VJ" opens the entry window
    bool manejaVerAsiento = false;       // entry links open the entry window
    bool cabCuentaEnAsiento = false;     // the entry link's account after "_CABCUENTA_"
    bool manejaArticulos = false;        // article links start the article card
    bool otEsVenta = false;              // a work order ("OT") opens as a sales voucher
    bool manejaCuentas = false;          // account links look the account up in the window itself
};

Reglas reglasDe(VentanaDetalle v)
{
    switch (v) {
    case VentanaDetalle::Comprobante:
        return {.letraDeUnCaracter = true,
                .cuentaEnComprobantes = true,
                .abreStock = true,
                .abreNcpe = true,
                .manejaVerAsiento = true,
                .cabCuentaEnAsiento = true};
    case VentanaDetalle::Asiento:
        return {.manejaArticulos = true};
    case VentanaDetalle::Recibo:
        return {.cuentaEnCompras = true, .manejaVerAsiento = true, .manejaArticulos = true};
    case VentanaDetalle::Stock:
        return {.cuentaEnCompras = true, .abreNcpe = true, .manejaVerAsiento = true};
    case VentanaDetalle::PopUp:
        return {.instancia = Instancia::Predeterminada, .esVentaPagos = false, .otrosAlAsiento = true, .manejaCuentas = true};
    case VentanaDetalle::Consulta:
        return {.cuentaEnCompras = true, .abreStock = true, .abreNcpe = true, .manejaVerAsiento = true, .otEsVenta = true};
    }
    return {};
}

// The window a voucher link opens, by the voucher's type; none for a type the window does not open.
std::optional<Apertura> aperturaDe(const Reglas& r, const ComprobanteEnlace& e)
{
    const IdentidadComprobante& c = e.comprobante;
    const QString& tc = c.tc;
    if (EsTipoVenta(tc) || (r.otEsVenta && pages::EsTipo(tc, "OT"))) {
        return Apertura{VentanaDetalle::Comprobante, r.instancia, c, true, r.cuentaEnComprobantes ? e.cuenta : QString()};
    }
    if (EsTipoCompra(tc)) { return Apertura{VentanaDetalle::Comprobante, r.instancia, c, false, e.cuenta}; }
    if (EsTipoRecibo(tc)) { return Apertura{VentanaDetalle::Recibo, r.instancia, c, true, {}}; }
    if (EsTipoPago(tc)) { return Apertura{VentanaDetalle::Recibo, r.instancia, c, r.esVentaPagos, {}}; }
    if (r.abreStock && pages::EsTipo(tc, "IR")) { return Apertura{VentanaDetalle::Stock, Instancia::Nueva, c, true, {}}; }
    if (r.abreNcpe && pages::EsTipo(tc, "NCPE")) { return Apertura{VentanaDetalle::Asiento, Instancia::Predeterminada, c, true, {}}; }
    if (r.otrosAlAsiento && !pages::EsTipo(tc, "VJ")) {
        return Apertura{VentanaDetalle::Asiento, Instancia::Predeterminada, c, true, {}};
    }
    return std::nullopt;
}

DecisionEnlace cancelada()
{
    DecisionEnlace d;
    d.cancelar = true;
    return d;
}

// The code after the marker that must start the link ("\WORD_"); none when the
// marker stands elsewhere: the link is cancelled and goes nowhere.
std::function<Lectura<std::optional<QString>>(QStringView)> leerInicial(QLatin1String inicial)
{
    return [inicial](QStringView enlace) {
        // The browser reports a link as the page's folder, a separator and the
        // link text; the markers that must start the link text keep that separator.
        const QString texto = QLatin1Char('\\') + enlace.toString();
        return Lectura<std::optional<QString>>{std::optional<std::optional<QString>>(std::in_place, pages::ValorHastaFin(texto, inicial)), {}};
    };
}

} // namespace

void RegistrarEnlacesDetalle(pages::RegistroEnlaces& registro, VentanaDetalle ventana,
                             std::function<void(const DecisionEnlace&)> decidir)
{
    const Reglas r = reglasDe(ventana);
    if (r.manejaArticulos) {
        registro.Registrar<std::optional<QString>>(M::Articulo, leerInicial(M::ArticuloInicial),
                                                   [decidir](const std::optional<QString>& articulo) {
                                                       DecisionEnlace d = cancelada();
                                                       d.articulo = articulo;
                                                       decidir(d);
                                                   });
    }
    if (r.manejaCuentas) {
        registro.Registrar<std::optional<QString>>(M::CuentaPopUp, leerInicial(M::CuentaPopUpInicial),
                                                   [decidir](const std::optional<QString>& cuenta) {
                                                       DecisionEnlace d = cancelada();
                                                       d.cuentaPopUp = cuenta;
                                                       decidir(d);
                                                   });
    }
    auto abrir = [decidir, r](const ComprobanteEnlace& e) {
        DecisionEnlace d = cancelada();
        d.apertura = aperturaDe(r, e);
        decidir(d);
    };
    registro.Registrar<ComprobanteEnlace>(
        M::TC,
        [r](QStringView enlace) {
            return leerComprobante(enlace, M::TC, r.letraDeUnCaracter,
                                   r.cuentaEnComprobantes || r.cuentaEnCompras ? M::Cuenta : QLatin1String());
        },
        abrir);
    if (r.manejaVerAsiento) {
        registro.Registrar<ComprobanteEnlace>(
            M::VerAsientoTC,
            [r](QStringView enlace) {
                return leerComprobante(enlace, M::VerAsientoTC, r.letraDeUnCaracter,
                                       r.cabCuentaEnAsiento ? M::CabCuenta : QLatin1String());
            },
            [decidir, r](const ComprobanteEnlace& e) {
                DecisionEnlace d = cancelada();
                d.apertura = Apertura{VentanaDetalle::Asiento, Instancia::Predeterminada, e.comprobante, true, e.cuenta};
                decidir(d);
            });
    }
}

DecisionEnlace DecidirEnlace(VentanaDetalle ventana, QStringView enlace)
{
    DecisionEnlace d;
    pages::RegistroEnlaces registro;
    RegistrarEnlacesDetalle(registro, ventana, [&d](const DecisionEnlace& x) { d = x; });
    const pages::RegistroEnlaces::Resultado r = registro.Leer(enlace);
    if (!r.reconocido()) { return d; }
    d.cancelar = true;
    d.rechazo = r.rechazo;
    if (r.accion) { r.accion(); }
    return d;
}

} // namespace detail
