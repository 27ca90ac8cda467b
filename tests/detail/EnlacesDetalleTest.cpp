// The routers of the five detail windows, the voucher consultation and the
// differences window's drill-down, driven with a table of links.
#include "detail/EnlacesDetalle.h"
#include "platform/browser/LinkText.h"

#include <gtest/gtest.h>

#include <ostream>

using detail::Apertura;
using detail::DecisionEnlace;
using detail::Instancia;
using detail::VentanaDetalle;

namespace {

const char* nombre(VentanaDetalle v)
{
    switch (v) {
    case VentanaDetalle::Asiento: return "Asiento";
    case VentanaDetalle::Comprobante: return "Comprobante";
    case VentanaDetalle::Recibo: return "Recibo";
    case VentanaDetalle::Stock: return "Stock";
    case VentanaDetalle::PopUp: return "PopUp";
    case VentanaDetalle::Consulta: return "Consulta";
    }
    return "?";
}

std::string describir(const DecisionEnlace& d)
{
    std::string s = d.cancelar ? "cancel" : "follow";
    if (d.apertura) {
        const Apertura& a = *d.apertura;
        s += std::string(" open ") + nombre(a.ventana) + (a.instancia == Instancia::Nueva ? " new " : " default ") +
             a.comprobante.tc.toStdString() + "|" + a.comprobante.sucursal.toStdString() + "|" + a.comprobante.numero.toStdString() +
             "|" + a.comprobante.letra.toStdString() + (a.esVenta ? " sales" : " purchases") + " account=" + a.cuenta.toStdString();
    }
    if (d.articulo) { s += " article=" + d.articulo->toStdString(); }
    if (d.cuentaPopUp) { s += " account-link=" + d.cuentaPopUp->toStdString(); }
    if (!d.rechazo.isEmpty()) { s += " refused: " + d.rechazo.toStdString(); }
    return s;
}

DecisionEnlace abre(VentanaDetalle v, Instancia i, const char* tc, bool esVenta = true, const char* cuenta = "",
                    const char* letra = "A")
{
    DecisionEnlace d;
    d.cancelar = true;
    d.apertura = Apertura{v, i, {QString::fromLatin1(tc), "0001", "00001234", QString::fromLatin1(letra)}, esVenta,
                          QString::fromLatin1(cuenta)};
    return d;
}

DecisionEnlace cancelada()
{
    DecisionEnlace d;
    d.cancelar = true;
    return d;
}

DecisionEnlace rechazada(const char* motivo)
{
    DecisionEnlace d = cancelada();
    d.rechazo = QString::fromUtf8(motivo);
    return d;
}

struct Caso {
    VentanaDetalle ventana;
    const char* enlace;
    DecisionEnlace esperada;
};

constexpr auto Asi = VentanaDetalle::Asiento;
constexpr auto Cpte = VentanaDetalle::Comprobante;
constexpr auto Rec = VentanaDetalle::Recibo;
constexpr auto Stk = VentanaDetalle::Stock;
constexpr auto Pop = VentanaDetalle::PopUp;
constexpr auto Con = VentanaDetalle::Consulta;
constexpr auto Nueva = Instancia::Nueva;
constexpr auto Pred = Instancia::Predeterminada;

#define V(tc) "_TC_" tc "_SUCURSAL_0001_NUMERO_00001234_LETRA_A"

} // namespace

TEST(EnlacesDetalle, RoutersFollowTheirTables)
{
    const QList<Caso> casos{
        // voucher window: account after _CUENTA_, one-character letter, IR and NCPE
        {Cpte, V("FC") "_CUENTA_311", abre(Cpte, Nueva, "FC", true, "311")},
        {Cpte, V("fc") "_CUENTA_311", abre(Cpte, Nueva, "fc", true, "311")},
        {Cpte, V("FCC") "_CUENTA_2110", abre(Cpte, Nueva, "FCC", false, "2110")},
        {Cpte, V("OC"), abre(Cpte, Nueva, "OC", false)},
        {Cpte, V("CB") "_CUENTA_311", abre(Rec, Nueva, "CB", true)},
        {Cpte, V("OPG"), abre(Rec, Nueva, "OPG", true)},
        {Cpte, V("IR"), abre(Stk, Nueva, "IR", true)},
        {Cpte, V("NCPE") "_CUENTA_311", abre(Asi, Pred, "NCPE")},
        {Cpte, V("XX"), cancelada()},
        {Cpte, V("VJ"), cancelada()},
        {Cpte, "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_AB_CUENTA_9", abre(Cpte, Nueva, "FC", true, "9")},
        {Cpte, "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CABCUENTA_C001", abre(Asi, Pred, "FC", true, "C001")},
        {Cpte, "_ver_asientotc_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CABCUENTA_", abre(Asi, Pred, "FC")},
        // entry window: articles first, no IR or NCPE, entry links not handled
        {Asi, V("FC"), abre(Cpte, Nueva, "FC", true)},
        {Asi, V("NDC"), abre(Cpte, Nueva, "NDC", false)},
        {Asi, V("PG"), abre(Rec, Nueva, "PG", true)},
        {Asi, V("IR"), cancelada()},
        {Asi, V("NCPE"), cancelada()},
        {Asi, "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A", DecisionEnlace{}},
        // receipt window: entry links open the shared entry window without account
        {Rec, V("TK"), abre(Cpte, Nueva, "TK", true)},
        {Rec, V("CBCT"), abre(Rec, Nueva, "CBCT", true)},
        {Rec, V("FCC") "_CUENTA_2110", abre(Cpte, Nueva, "FCC", false, "2110")},
        {Rec, V("IR"), cancelada()},
        {Rec, V("NCPE"), cancelada()},
        {Rec, "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00001234_LETRA_A", abre(Asi, Pred, "CB")},
        // stock window: NCPE, not IR
        {Stk, V("OC"), abre(Cpte, Nueva, "OC", false)},
        {Stk, V("OC") "_CUENTA_2110", abre(Cpte, Nueva, "OC", false, "2110")},
        {Stk, V("NCPE"), abre(Asi, Pred, "NCPE")},
        {Stk, V("IR"), cancelada()},
        {Stk, "_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00001234_LETRA_A", abre(Asi, Pred, "IR")},
        // pop-up: default instances, payments on the purchase side, VJ nowhere, the rest to the entry window
        {Pop, V("FC"), abre(Cpte, Pred, "FC", true)},
        {Pop, V("RMC"), abre(Cpte, Pred, "RMC", false)},
        {Pop, V("CBFP"), abre(Rec, Pred, "CBFP", true)},
        {Pop, V("PGFP"), abre(Rec, Pred, "PGFP", false)},
        {Pop, V("VJ"), cancelada()},
        {Pop, V("NCPE"), abre(Asi, Pred, "NCPE")},
        {Pop, V("XX"), abre(Asi, Pred, "XX")},
        {Pop, "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A", DecisionEnlace{}},
        // consultation: every voucher in a new window (work orders on the sales side, payments
        // with the sales flag as receipts), IR in a stock window, NCPE and the entry link in the
        // shared entry window, the letter to the end of the link or to the account, which only a
        // purchase voucher takes
        {Con, V("FC"), abre(Cpte, Nueva, "FC", true)},
        {Con, V("fc"), abre(Cpte, Nueva, "fc", true)},
        {Con, V("OT"), abre(Cpte, Nueva, "OT", true)},
        {Con, V("NP"), abre(Cpte, Nueva, "NP", true)},
        {Con, V("RMC"), abre(Cpte, Nueva, "RMC", false)},
        {Con, V("OC"), abre(Cpte, Nueva, "OC", false)},
        {Con, V("CBCT"), abre(Rec, Nueva, "CBCT", true)},
        {Con, V("PGFP"), abre(Rec, Nueva, "PGFP", true)},
        {Con, V("IR"), abre(Stk, Nueva, "IR", true)},
        {Con, V("ncpe"), abre(Asi, Pred, "ncpe")},
        {Con, V("XX"), cancelada()},
        {Con, V("PR"), cancelada()},
        {Con, V("FC") "_CUENTA_311", abre(Cpte, Nueva, "FC", true)},
        {Con, V("FCC") "_CUENTA_2110100001", abre(Cpte, Nueva, "FCC", false, "2110100001")},
        {Con, "_TC_FCC_SUCURSAL_0001_NUMERO_00001234_LETRA_AB_CUENTA_9", rechazada("la letra «AB» no es una de A, B, C, E, R, X, M")},
        {Con, "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A", abre(Asi, Pred, "FC")},
        {Con, "_VER_ASIENTOTC_PR_SUCURSAL_0001_NUMERO_00001234_LETRA_X", abre(Asi, Pred, "PR", true, "", "X")},
        {Con, "FrmConsCpteVtasDetalle.htm", DecisionEnlace{}},
        // the page's own files and other names are not links
        {Cpte, "FrmControlDiferenciasCBTEDetalle.htm", DecisionEnlace{}},
        {Asi, "Style_ViviDIRI.css", DecisionEnlace{}},
    };
    for (const Caso& c : casos) {
        const DecisionEnlace d = detail::DecidirEnlace(c.ventana, QString::fromLatin1(c.enlace));
        EXPECT_EQ(d, c.esperada) << nombre(c.ventana) << " " << c.enlace << "\n  got:      " << describir(d)
                                 << "\n  expected: " << describir(c.esperada);
    }
}

TEST(EnlacesDetalle, ValuesAreDecodedAfterTheyAreCut)
{
    // An underscore and a marker word inside a value come in the kept form and stay in the value.
    const DecisionEnlace d =
        detail::DecidirEnlace(Cpte, u"_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_%C3%91_CUENTA_O%27Brien%20%26%20Co%C1%9FNUMERO%C1%9F");
    EXPECT_FALSE(d.apertura);   // "Ñ" is no letter of a voucher
    const DecisionEnlace c =
        detail::DecidirEnlace(Cpte, u"_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CUENTA_O%27Brien%20%26%20Co%C1%9FNUMERO%C1%9F");
    ASSERT_TRUE(c.apertura);
    EXPECT_EQ(c.apertura->comprobante.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(c.apertura->comprobante.letra, QStringLiteral("A"));
    EXPECT_EQ(c.apertura->cuenta, QStringLiteral("O'Brien & Co_NUMERO_"));
}

// A voucher link whose values do not fit a voucher identity, or whose markers
// stand twice, opens nothing and says why.
TEST(EnlacesDetalle, LinksThatDoNotFitTheirColumnsAreRefused)
{
    const char* const enlaces[] = {
        "_TC_FC_SUCURSAL_0%201_NUMERO_00001234_LETRA_A",            // a blank in the branch
        "_TC_FC_SUCURSAL_0001_NUMERO_0000%3E234_LETRA_A",           // '>' in the number
        "_TC_FC_SUCURSAL_0001_NUMERO_123_LETRA_A",                  // a short number
        "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_AB",            // the letter runs to the end here: two
        "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_Q",             // no letter of a voucher
        "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_TC_NC",       // a marker twice
        "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_sucursal_0002",
    };
    for (const char* enlace : enlaces) {
        const DecisionEnlace d = detail::DecidirEnlace(Rec, QString::fromLatin1(enlace));
        EXPECT_TRUE(d.cancelar) << enlace;
        EXPECT_FALSE(d.apertura) << enlace;
        EXPECT_FALSE(d.rechazo.isEmpty()) << enlace;
    }
    // Trailing blanks fit: the database ignores them.
    EXPECT_TRUE(detail::DecidirEnlace(Rec, u"_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_x%20%20%20").apertura);
}

TEST(EnlacesDetalle, BrokenVoucherLinksAreCancelledAndOpenNothing)
{
    for (const char* enlace : {"_TC_FC_NUMERO_00001234_LETRA_A", "_TC_FC_LETRA_A_NUMERO_1_SUCURSAL_2", "_TC_FC"}) {
        for (const VentanaDetalle v : {Asi, Cpte, Rec, Stk, Pop, Con}) {
            EXPECT_EQ(detail::DecidirEnlace(v, QString::fromLatin1(enlace)), cancelada()) << nombre(v) << " " << enlace;
        }
    }
}

TEST(EnlacesDetalle, ArticleAndAccountLinks)
{
    DecisionEnlace articulo = cancelada();
    articulo.articulo = QStringLiteral("TOR 5");
    EXPECT_EQ(detail::DecidirEnlace(Asi, u"ARTICULO_TOR%205"), articulo);
    EXPECT_EQ(detail::DecidirEnlace(Rec, u"articulo_TOR%205"), articulo);
    // Not at the start of the link: recognised and cancelled, but no code.
    EXPECT_EQ(detail::DecidirEnlace(Rec, u"X_ARTICULO_TOR"), cancelada());
    // The voucher and stock windows have no article links.
    EXPECT_EQ(detail::DecidirEnlace(Cpte, u"ARTICULO_TOR"), DecisionEnlace{});

    DecisionEnlace cuenta = cancelada();
    cuenta.cuentaPopUp = QStringLiteral("1105");
    EXPECT_EQ(detail::DecidirEnlace(Pop, u"CUENTA_1105"), cuenta);
    // In the pop-up every link naming an account is taken for an account link.
    EXPECT_EQ(detail::DecidirEnlace(Pop, u"" V("FC") "_CUENTA_311"), cancelada());
}

TEST(EnlacesDetalle, LinkTextIsWhatFollowsThePageFolder)
{
    const QUrl pagina = QUrl::fromLocalFile(QStringLiteral("/run/user/1000/lupario_tc_/FrmControlDiferenciasCBTEDetalle.htm"));
    const QUrl enlace(QStringLiteral("file:///run/user/1000/lupario_tc_/_TC_FC_SUCURSAL_0%201_NUMERO_2_LETRA_A"));
    EXPECT_EQ(browser::pageLink(enlace, pagina).written, QStringLiteral("_TC_FC_SUCURSAL_0%201_NUMERO_2_LETRA_A"));
    EXPECT_TRUE(browser::pageLink(enlace, pagina).inPage);
    // The page itself is no voucher link even though its folder holds a marker.
    EXPECT_EQ(detail::DecidirEnlace(Cpte, browser::pageLink(pagina, pagina).written), DecisionEnlace{});
    EXPECT_FALSE(browser::pageLink(QUrl(QStringLiteral("file:///etc/_TC_FC")), pagina).inPage);
    EXPECT_FALSE(browser::pageLink(QUrl(QStringLiteral("https://example.com/_TC_FC")), pagina).inPage);
    EXPECT_FALSE(browser::pageLink(QUrl(QStringLiteral("file:///run/user/1000/lupario_tc_/sub/_TC_FC")), pagina).inPage);
}
