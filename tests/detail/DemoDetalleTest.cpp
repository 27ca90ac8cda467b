// The detail pages and routers on the demo company: every drill-down of the
// differences list and every link of the pages it leads to opens a page that
// shows its voucher whenever the database holds it, and the walk reaches every
// voucher family of the routing tables.
#include "DatosDetalle.h"
#include "detail/EnlacesDetalle.h"
#include "detail/EscritoresPagina.h"
#include "detail/clsConsCptesVtas.h"

#include <QRegularExpression>

#include <map>
#include <set>

using namespace detail;

namespace {

// GoogleTest builds a new fixture object for each test, so errores, visitadas and familias start
// empty every time, while the database file is made once and shared through the static member.
class DemoDetalle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The fixed seed and year keep the data the same between runs. The year has to agree with
        // the date set in SetUp, 15 March 2024.
        archivo = testdb::demoCompany({"--scale", "1", "--seed", "7", "--year", "2024"});
    }

    void SetUp() override
    {
        conexion.Open(testdb::opcionesPrograma(archivo));
        // The report and the page context get the same fixed day, so nothing they derive from it
        // moves with the clock of the machine.
        informe.setHoy([] { return QDate(2024, 3, 15); });
        contexto.conexion = &conexion;
        contexto.informe = &informe;
        contexto.nombreEmpresa = QStringLiteral("Demo");
        contexto.hoy = QDate(2024, 3, 15);
        // Errors are collected instead of shown, and the tests assert at their end that the list
        // is empty. Without that check, a page writer that reports an error could go unnoticed.
        contexto.informarError = [this](const base::ErrObject& e) {
            errores << e.Description;
            return 3;
        };
    }

    // Writes the page a drill-down asks for; returns its lines.
    QStringList escribir(const Apertura& a)
    {
        // Each call writes to this same path, so a page has to be read before the next one is
        // written. The return statement does that, and callers keep the lines rather than the
        // path.
        const QString ruta = testdb::scratchDir() + QStringLiteral("/demo-pagina.htm");
        const IdentidadComprobante& c = a.comprobante;
        switch (a.ventana) {
        case VentanaDetalle::Asiento: GenerarPaginaAsiento(contexto, ruta, c, a.cuenta); break;
        case VentanaDetalle::Comprobante: GenerarPaginaComprobante(contexto, ruta, c, a.esVenta, a.cuenta); break;
        case VentanaDetalle::Recibo: GenerarPaginaRecibo(contexto, ruta, c, a.esVenta); break;
        case VentanaDetalle::Stock: GenerarPaginaStock(contexto, ruta, c, a.esVenta); break;
        case VentanaDetalle::PopUp: break;
        case VentanaDetalle::Consulta: GenerarPaginaConsulta(contexto, ruta, c, a.esVenta); break;
        }
        return datosdetalle::lineas(ruta);
    }

    long contar(const QString& sql, const QVariantList& valores)
    {
        // The values are bound to the question marks in list order. A query that gives no row
        // counts as 0, so callers can compare the result directly.
        ado::Recordset rs = conexion.OpenRecordset(sql, valores);
        return rs.Eof() ? 0 : rs.Fields(0).toInt();
    }

    // Whether the database holds what the page of a drill-down shows.
    bool existe(const Apertura& a)
    {
        // This is the expected side of the check in recorrer: it asks the tables directly, without
        // the page writers, so the two can disagree.
        const IdentidadComprobante& c = a.comprobante;
        switch (a.ventana) {
        case VentanaDetalle::Asiento:
            // Entries are looked up by four separate columns, the other vouchers by type and
            // joined identifier. The account plays no part in whether an entry exists.
            return contar(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE TC=? AND SUCURSAL=? AND NUMERO=? AND LETRA=?"),
                          {c.tc, c.sucursal, c.numero, c.letra}) > 0;
        case VentanaDetalle::Comprobante:
            // A sales voucher is found by type and identifier alone, even when the drill-down
            // carries an account.
            if (a.esVenta) {
                return contar(QStringLiteral("SELECT count(*) FROM V_MV_Cpte WHERE TC=? AND IDCOMPROBANTE=?"), {c.tc, c.id()}) > 0;
            }
            if (!a.cuenta.isEmpty()) {
                return contar(QStringLiteral("SELECT count(*) FROM C_MV_Cpte WHERE TC=? AND IDCOMPROBANTE=? AND CUENTA=?"),
                              {c.tc, c.id(), a.cuenta}) > 0;
            }
            // Without an account a purchase voucher must be unique. If two accounts both hold an
            // FCC with the same identifier, the count is 2, the result is false and the page is
            // expected to be just the frame.
            return contar(QStringLiteral("SELECT count(*) FROM C_MV_Cpte WHERE TC=? AND IDCOMPROBANTE=?"), {c.tc, c.id()}) == 1;
        case VentanaDetalle::Recibo:
            return contar(a.esVenta ? QStringLiteral("SELECT count(*) FROM V_MV_Cpte WHERE TC=? AND IDCOMPROBANTE=?")
                                    : QStringLiteral("SELECT count(*) FROM C_MV_Cpte WHERE TC=? AND IDCOMPROBANTE=?"),
                          {c.tc, c.id()}) > 0;
        case VentanaDetalle::Stock:
            return contar(QStringLiteral("SELECT count(*) FROM V_MV_STOCK WHERE TC=? AND IDCOMPROBANTE=?"), {c.tc, c.id()}) > 0;
        // These two windows have no lookup here, so recorrer would expect a bare frame from them.
        // The consultation test therefore writes its pages itself and passes on only the links.
        case VentanaDetalle::PopUp:
        case VentanaDetalle::Consulta: return false;
        }
        return false;
    }

    // A page shows its voucher when it holds more than the frame of a missing one.
    static bool muestra(const Apertura& a, const QStringList& l) { return l.size() > (a.ventana == VentanaDetalle::Asiento ? 4 : 6); }

    // Opens the page of a drill-down and every page its links lead to, breadth first.
    void recorrer(const QList<Apertura>& inicio, int limite)
    {
        QList<Apertura> cola = inicio;
        // The links are written without quotes, so the address ends at the first blank or at the
        // closing bracket. A blank inside a value must be percent-encoded or the link would be cut
        // short.
        static const QRegularExpression href(QStringLiteral("<A HREF=([^ >]+)"));
        // The limit counts distinct drill-downs, not links. Once it is reached, whatever is still
        // queued stays unopened, so a lower limit can make the family checks of the callers fail.
        while (!cola.isEmpty() && visitadas.size() < size_t(limite)) {
            const Apertura a = cola.takeFirst();
            // The type is put in upper case so that "fc" and "FC" are one voucher. The window
            // instance is left out because it does not affect the page, while the side and the
            // account stay in because existe depends on them.
            const auto clave = std::make_tuple(int(a.ventana), a.comprobante.tc.toUpper(), a.comprobante.id(), a.esVenta, a.cuenta);
            // Vouchers link back to each other, and dropping a key already seen is what keeps the
            // walk from going round in circles.
            if (!visitadas.insert(clave).second) { continue; }
            const QStringList l = escribir(a);
            const bool hay = existe(a);
            // The comparison works both ways: a voucher in the database must fill its page, and
            // one that is absent must leave only the frame.
            EXPECT_EQ(muestra(a, l), hay) << int(a.ventana) << " " << a.comprobante.tc.toStdString() << " "
                                          << a.comprobante.id().toStdString() << " account " << a.cuenta.toStdString();
            // A family counts as reached only when the voucher really exists, so a dangling link
            // cannot satisfy the checks on familias.
            if (hay) { familias[int(a.ventana)].insert(a.comprobante.tc.toUpper()); }
            for (const QString& linea : l) {
                for (auto m = href.globalMatch(linea); m.hasNext();) {
                    // The link is decided by the router of the window whose page holds it, since
                    // the same link can lead elsewhere from another window. An IR link, for one,
                    // opens the stock window from a voucher but nothing from a receipt.
                    const DecisionEnlace d = DecidirEnlace(a.ventana, m.next().captured(1));
                    EXPECT_TRUE(d.cancelar) << linea.toStdString();
                    // A cancelled link need not open a voucher window: article links and unknown
                    // types give no drill-down, and the walk simply ends there.
                    if (d.apertura) { cola << *d.apertura; }
                }
            }
        }
    }

    static QString archivo;
    // The context keeps pointers to the connection and the report. Both are declared before it, so
    // they are destroyed after it.
    ado::Connection conexion;
    differences::clsViviDiri_HTM informe;
    ContextoPagina contexto;
    QStringList errores;
    std::set<std::tuple<int, QString, QString, bool, QString>> visitadas;
    // Keyed by the number of the window, with types in upper case. Looking up a window that was
    // never reached gives an empty set, so the checks fail with a message instead of throwing.
    std::map<int, std::set<QString>> familias;
};

QString DemoDetalle::archivo;

// The window the differences list opens for an origin voucher (none for "VJ").
std::optional<Apertura> aperturaOrigen(const QString& tc, const QString& cpte, const QString& cuenta)
{
    // The identifier is four characters of branch, eight of number and a final letter:
    // "000100001234A" gives "0001", "00001234" and "A".
    const IdentidadComprobante c{tc, cpte.mid(0, 4), cpte.mid(4, 8), cpte.right(1)};
    const auto i = Instancia::Predeterminada;
    if (EsTipoVenta(tc)) { return Apertura{VentanaDetalle::Comprobante, i, c, true, cuenta}; }
    if (EsTipoCompra(tc)) { return Apertura{VentanaDetalle::Comprobante, i, c, false, cuenta}; }
    // Receipts and payments both go with the sales flag and no account, so existe looks for them
    // in V_MV_Cpte.
    if (EsTipoRecibo(tc) || EsTipoPago(tc)) { return Apertura{VentanaDetalle::Recibo, i, c, true, {}}; }
    // This has to stand before the fallback below, which would otherwise open the entry window for
    // it. An empty type does reach that fallback.
    if (tc.compare(QLatin1String("VJ"), Qt::CaseInsensitive) == 0) { return std::nullopt; }
    return Apertura{VentanaDetalle::Asiento, i, c, true, {}};
}

std::set<QString> tipos(ado::Connection& c, const QString& sql)
{
    // Upper case merges spellings that DISTINCT may return as separate rows and matches the form
    // kept in familias.
    std::set<QString> t;
    for (ado::Recordset rs = c.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) { t.insert(rs.Fields(0).toString().toUpper()); }
    return t;
}

} // namespace

TEST_F(DemoDetalle, DrillDownsOfTheDifferencesListAndTheirLinksShowTheirVouchers)
{
    QList<Apertura> inicio;
    std::map<QString, int> porTipo;
    // Only the row with sequence 1 is read, so an entry with several rows is not opened once for
    // each of them.
    ado::Recordset rs = conexion.OpenRecordset(QStringLiteral(
        "SELECT TC_ORIGEN, CPTE_ORIGEN, CABCUENTA, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = rs.Fields(0).toString();
        const QString cpte = rs.Fields(1).toString();
        // The counter is raised after the comparison, so rows with counts 0 to 11 pass and the
        // thirteenth of a type is skipped. This spreads the limited walk over the types.
        if (porTipo[tc.toUpper()]++ >= 12) { continue; }
        if (const auto a = aperturaOrigen(tc, cpte, rs.Fields(2).toString())) {
            // A row without an origin type is not required to show a page, but it still joins the
            // walk, where existe decides what to expect.
            if (!tc.isEmpty()) {
                EXPECT_TRUE(muestra(*a, escribir(*a))) << "origin " << tc.toStdString() << " " << cpte.toStdString();
            }
            inicio << *a;
        }
        // The entry of the difference itself was just read from the table, so its page must show
        // it. It is checked here and not added to the walk.
        const Apertura asiento{VentanaDetalle::Asiento, Instancia::Predeterminada,
                               {"NCPE", rs.Fields(3).toString(), rs.Fields(4).toString(), rs.Fields(5).toString()}, true, {}};
        EXPECT_TRUE(muestra(asiento, escribir(asiento)));
    }
    recorrer(inicio, 400);
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
    // From the purchase differences the walk reaches the suppliers' vouchers and orders, their
    // payments, the reception reports of the orders and the entries.
    EXPECT_GT(visitadas.size(), 100u);
    for (const char* tc : {"FCC", "FPC", "NDC", "OC"}) {
        EXPECT_TRUE(familias[int(VentanaDetalle::Comprobante)].count(QString::fromLatin1(tc))) << tc;
    }
    EXPECT_TRUE(familias[int(VentanaDetalle::Stock)].count(QStringLiteral("IR")));
    EXPECT_FALSE(familias[int(VentanaDetalle::Recibo)].empty());
    EXPECT_FALSE(familias[int(VentanaDetalle::Asiento)].empty());
}

// One voucher of each family the demo holds, opened as the voucher window's router opens it.
TEST_F(DemoDetalle, EveryVoucherFamilyOpensItsWindowWithItsPage)
{
    QList<Apertura> inicio;
    // The query must give type, joined identifier and account in this order. Each row is turned
    // into link text and sent through the router, so the routing is tested together with the page.
    auto primero = [&](const QString& sql) {
        for (ado::Recordset rs = conexion.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
            const QString id = rs.Fields(1).toString();
            const QString enlace = QStringLiteral("_TC_") + rs.Fields(0).toString() + QStringLiteral("_SUCURSAL_") + id.mid(0, 4) +
                                   QStringLiteral("_NUMERO_") + id.mid(4, 8) + QStringLiteral("_LETRA_") + id.mid(12) +
                                   QStringLiteral("_CUENTA_") + rs.Fields(2).toString();
            const DecisionEnlace d = DecidirEnlace(VentanaDetalle::Comprobante, enlace);
            EXPECT_TRUE(d.apertura) << enlace.toStdString();
            if (d.apertura) { inicio << *d.apertura; }
        }
    };
    // Budgets and work orders are no family of the voucher window's links (the consultation opens them).
    primero(QStringLiteral("SELECT TC, min(IDCOMPROBANTE), min(CUENTA) FROM V_MV_Cpte WHERE TC NOT IN ('PR', 'OT') GROUP BY TC"));
    // Purchases are matched by account too, so identifier and account must come from the same row,
    // hence the lowest rowid. Payments are left out because the router opens them with the sales
    // flag, which would look for them in the sales table.
    primero(QStringLiteral("SELECT TC, IDCOMPROBANTE, CUENTA FROM C_MV_Cpte c WHERE rowid = (SELECT min(rowid) FROM C_MV_Cpte "
                           "WHERE TC = c.TC) AND TC NOT IN ('PG', 'OPG', 'PGFP')"));
    primero(QStringLiteral("SELECT TC, min(IDCOMPROBANTE), '' FROM V_MV_STOCK WHERE TC = 'IR' GROUP BY TC"));
    recorrer(inicio, 400);
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();

    // Only types that at least one of the four classifying functions accepts are demanded. Other
    // types in the tables are ignored.
    std::set<QString> esperadas;
    for (const std::set<QString>& t : {tipos(conexion, QStringLiteral("SELECT DISTINCT TC FROM V_MV_Cpte")),
                                       tipos(conexion, QStringLiteral("SELECT DISTINCT TC FROM C_MV_Cpte"))}) {
        for (const QString& tc : t) {
            if (EsTipoVenta(tc) || EsTipoCompra(tc) || EsTipoRecibo(tc) || EsTipoPago(tc)) { esperadas.insert(tc); }
        }
    }
    // An assertion that ends the test: with an empty set the loop below would pass without having
    // checked a single family.
    ASSERT_GE(esperadas.size(), 20u) << "the demo company's voucher families were not read";
    // A family may show up in the voucher window or in the receipt window, so both sets are joined
    // before the comparison.
    std::set<QString> vistas = familias[int(VentanaDetalle::Comprobante)];
    vistas.insert(familias[int(VentanaDetalle::Recibo)].begin(), familias[int(VentanaDetalle::Recibo)].end());
    for (const QString& tc : esperadas) { EXPECT_TRUE(vistas.count(tc)) << "no page of " << tc.toStdString(); }
    EXPECT_TRUE(familias[int(VentanaDetalle::Stock)].count(QStringLiteral("IR")));
}

// Every voucher family of the demo in the consultation: each page shows its voucher, the
// pages show every section between them, and every link on them leads to a detail page that
// shows its voucher whenever the database holds it.
TEST_F(DemoDetalle, TheConsultationShowsEveryFamilyWithEverySection)
{
    // These fragments are searched for literally, blanks and markup included, so a change of
    // wording in the page writer has to be repeated here. They hold non-ASCII text and are
    // therefore read as UTF-8.
    static const char* const kSecciones[] = {
        "<B>Vendedor:</B>", "Comprobante ANULADO", "<B>INSUMOS</B>", "<B>TAREAS</B>", "<B>OBSERVACIONES</B>", "<B>MEDIOS DE PAGOS</B>",
        "TOTAL Dólares", "COMPROBANTES APLICADOS POR", "COMPROBANTES QUE APLICAN A", "NOWRAP> -- </TD>", "_TC_OT_SUCURSAL_",
        "<B>INFORMES DE RECEPCION</B>", "<B>HISTORIAL DE ACCIONES</B>", "Unidad de negocio:     1 - ",
    };
    std::set<QString> vistas;
    QList<Apertura> enlaces;
    static const QRegularExpression href(QStringLiteral("<A HREF=([^ >]+)"));
    // Writes one consultation page, notes the sections found on it and gathers its links for the
    // walk afterwards. No single page needs to hold all the sections.
    auto consultar = [&](const QString& tc, const QString& id, bool esVenta) {
        const QStringList l =
            escribir(Apertura{VentanaDetalle::Consulta, Instancia::Predeterminada, {tc, id.mid(0, 4), id.mid(4, 8), id.mid(12)}, esVenta, {}});
        const QString pagina = l.join(QLatin1Char('\n'));
        EXPECT_TRUE(pagina.contains(QStringLiteral("<B>Sr/s.:</B>"))) << tc.toStdString() << " " << id.toStdString();
        for (const char* s : kSecciones) {
            if (pagina.contains(QString::fromUtf8(s))) { vistas.insert(QString::fromUtf8(s)); }
        }
        for (auto m = href.globalMatch(pagina); m.hasNext();) {
            const DecisionEnlace d = DecidirEnlace(VentanaDetalle::Consulta, m.next().captured(1));
            EXPECT_TRUE(d.cancelar);
            // A refused link is cancelled as well, so the check on cancelar alone would let a link
            // with ill-fitting values through.
            EXPECT_TRUE(d.rechazo.isEmpty()) << d.rechazo.toStdString();
            if (d.apertura) { enlaces << *d.apertura; }
        }
    };
    // The first voucher of every type on each side, and the consultation's own set (branch 0011).
    for (ado::Recordset rs = conexion.OpenRecordset(QStringLiteral(
             "SELECT TC, min(IDCOMPROBANTE), 1 FROM V_MV_Cpte GROUP BY TC UNION ALL SELECT TC, min(IDCOMPROBANTE), 0 FROM C_MV_Cpte "
             "GROUP BY TC UNION ALL SELECT TC, IDCOMPROBANTE, 1 FROM V_MV_Cpte WHERE IDCOMPROBANTE LIKE '0011%' UNION ALL SELECT TC, "
             "IDCOMPROBANTE, 0 FROM C_MV_Cpte WHERE IDCOMPROBANTE LIKE '0011%'"));
         !rs.Eof(); rs.MoveNext()) {
        consultar(rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toInt() == 1);
    }
    for (const char* s : kSecciones) { EXPECT_TRUE(vistas.count(QString::fromUtf8(s))) << "no demo page shows " << s; }
    // The links are followed only after the consultation pages are done, because the walk writes
    // over the same page file.
    recorrer(enlaces, 300);
    EXPECT_TRUE(familias[int(VentanaDetalle::Comprobante)].count(QStringLiteral("OT")));
    EXPECT_TRUE(familias[int(VentanaDetalle::Stock)].count(QStringLiteral("IR")));
    EXPECT_TRUE(familias[int(VentanaDetalle::Recibo)].count(QStringLiteral("CB")));
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DemoDetalle, TheDemoRequestAndTheSalesListing)
{
    const QString ruta = testdb::scratchDir() + QStringLiteral("/demo-solicitud.htm");
    GenerarPaginaSolicitud(contexto, ruta, {"SP", "0011", "00000001", "X"});
    const QString solicitud = datosdetalle::lineas(ruta).join(QLatin1Char('\n'));
    EXPECT_TRUE(solicitud.contains(QStringLiteral("Comprobante FINALIZADO")));
    // This counts a substring in the joined text, so the markup and its three blanks must match
    // exactly: the request is expected to have two detail rows.
    EXPECT_EQ(solicitud.count(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>")), 2);

    // The listing has a row for every sales voucher but the payments, and with item lines one for every line.
    clsConsCptesVtas listado(&conexion);
    // The listing gets the same collector as the pages, so its errors also end up in the final
    // check.
    listado.setInformarError(contexto.informarError);
    // This local path hides the fixture's static archivo, which names the database file. Inside
    // this test the name means the listing page from here on.
    const QString archivo = testdb::scratchDir() + QStringLiteral("/demo-listado.htm");
    const auto filas = [&](bool detalle) {
        listado.writeHTML(archivo, QStringLiteral("Ventas"), FiltrosListadoVentas{}, detalle);
        // On a list of lines, count looks for whole lines equal to "<TR>", not for the text within
        // a line, so a row tag with attributes is not counted.
        return datosdetalle::lineas(archivo).count(QStringLiteral("<TR>"));
    };
    EXPECT_EQ(filas(false), contar(QStringLiteral("SELECT count(*) FROM V_MV_Cpte WHERE TC NOT IN ('PG', 'OPG', 'PGFP')"), {}));
    // The left join keeps vouchers without item lines as one row. A voucher with three lines and
    // another with none give 3 + 1 = 4 rows.
    EXPECT_EQ(filas(true), contar(QStringLiteral("SELECT count(*) FROM V_MV_Cpte v LEFT JOIN V_MV_CPTEInsumos i ON i.TC = v.TC AND "
                                                 "i.IDCOMPROBANTE = v.IDCOMPROBANTE WHERE v.TC NOT IN ('PG', 'OPG', 'PGFP')"),
                                  {}));
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}
