// The report class of the consultation: the sales voucher listing (its
// condition, its rows with and without item lines) and the account levels.
#include "DatosConsulta.h"
#include "detail/clsConsCptesVtas.h"

using detail::clsConsCptesVtas;
using detail::FiltrosListadoVentas;

namespace {

// The two leading blanks are part of the generated condition, which is compared as exact text.
// After " WHERE " or " AND " they give three blanks in a row.
const QString kSinPagos = QStringLiteral("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'");

// The fixture is a base class and not a member because bases are built first and destroyed last:
// the connection exists before listado takes its pointer and outlives it.
struct Listado : datosconsulta::Fixture {
    clsConsCptesVtas listado{conexion.get()};

    Listado()
    {
        // A fixed day keeps the report independent of the date on which the tests run.
        listado.setHoy([] { return QDate(2024, 3, 15); });
        // Errors of the report go to the list of the fixture, which the tests read as errores.
        listado.setInformarError(contexto.informarError);
    }

    QStringList escribir(const FiltrosListadoVentas& filtros, bool conDetalle)
    {
        // Each call uses the same file name. The lines are read back before returning, so a test
        // can keep the result of one call while making another.
        const QString r = ruta(QStringLiteral("listado.htm"));
        listado.writeHTML(r, QStringLiteral("Ventas"), filtros, conDetalle);
        return datosdetalle::lineas(r);
    }

    // The row lines (after each "<TR>"), keyed by nothing: in page order.
    static QStringList filas(const QStringList& l)
    {
        QStringList f;
        // The heading row is written as "<TR> " with a trailing blank, so the exact comparison
        // skips it and finds the data rows alone. Stopping one short of the end keeps l[i + 1] in
        // range.
        for (qsizetype i = 0; i + 1 < l.size(); ++i) {
            if (l[i] == QLatin1String("<TR>")) { f << l[i + 1]; }
        }
        return f;
    }
};

} // namespace

TEST(ListadoVentas, EachFilterAddsItsConditionWithItsValueBound)
{
    struct Caso {
        FiltrosListadoVentas f;
        QString condicion;
        QVariantList valores;
    };
    // The field is passed as a pointer to member, so each case sets one filter and leaves the
    // others empty. Decoding as UTF-8 is needed for the accented name in the table.
    auto con = [](auto campo, const char* valor) {
        FiltrosListadoVentas f;
        f.*campo = QString::fromUtf8(valor);
        return f;
    };
    using F = FiltrosListadoVentas;
    // Dates, accounts and the name come before the part on payment types, the other filters after
    // it. PG and PGFP as a type count as no type. A numeric branch or number is filled with zeros
    // (1 becomes 0001, 12 becomes 00000012), while A1 stays as typed. An asterisk turns the name
    // filter into LIKE with %, and without it the name must be equal. Text that is no date is
    // bound as it is.
    const QList<Caso> casos{
        {F{}, QStringLiteral(" WHERE ") + kSinPagos, {}},
        {con(&F::Tc_Origen, "PG"), QStringLiteral(" WHERE ") + kSinPagos, {}},
        {con(&F::Tc_Origen, "PGFP"), QStringLiteral(" WHERE ") + kSinPagos, {}},
        // A payment code in small letters is a type of its own.
        {con(&F::Tc_Origen, "pg"), QStringLiteral(" WHERE V_MV_CPTE.tc = ?"), {QStringLiteral("pg")}},
        {con(&F::Tc_Origen, "FC"), QStringLiteral(" WHERE V_MV_CPTE.tc = ?"), {QStringLiteral("FC")}},
        {con(&F::Fecha_Desde, "01/03/2024"), QStringLiteral(" WHERE FECHA >= ? AND ") + kSinPagos, {QDateTime(QDate(2024, 3, 1), QTime(0, 0))}},
        {con(&F::Fecha_Hasta, "31/03/2024 18:00"), QStringLiteral(" WHERE FECHA <= ? AND ") + kSinPagos, {QDateTime(QDate(2024, 3, 31), QTime(18, 0))}},
        {con(&F::Fecha_Hasta, "marzo"), QStringLiteral(" WHERE FECHA <= ? AND ") + kSinPagos, {QStringLiteral("marzo")}},
        {con(&F::Cuenta_Desde, "C001"), QStringLiteral(" WHERE CUENTA >= ? AND ") + kSinPagos, {QStringLiteral("C001")}},
        {con(&F::Cuenta_Hasta, "C'9"), QStringLiteral(" WHERE CUENTA <= ? AND ") + kSinPagos, {QStringLiteral("C'9")}},
        {con(&F::NombreLike, "Pér*"), QStringLiteral(" WHERE nombre LIKE ? AND ") + kSinPagos, {QStringLiteral("Pér%")}},
        {con(&F::NombreLike, "O'Brien"), QStringLiteral(" WHERE nombre = ? AND ") + kSinPagos, {QStringLiteral("O'Brien")}},
        {con(&F::Suc_Origen, "1"), QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND substring(V_MV_CPTE.IDCOMPROBANTE,1,4) = ?"),
         {QStringLiteral("0001")}},
        {con(&F::Suc_Origen, "A1"), QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND substring(V_MV_CPTE.IDCOMPROBANTE,1,4) = ?"),
         {QStringLiteral("A1")}},
        {con(&F::Numero_Origen, "12"), QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND substring(V_MV_CPTE.IDCOMPROBANTE,5,8) = ?"),
         {QStringLiteral("00000012")}},
        {con(&F::Letra_Origen, "A"), QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND substring(V_MV_CPTE.IDCOMPROBANTE,13,1) = ?"),
         {QStringLiteral("A")}},
        {con(&F::Usuario, "a%"), QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND USUARIO LIKE ?"), {QStringLiteral("a%")}},
        {con(&F::Vendedor, " V1 "), QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND idvendedor = ?"), {QStringLiteral("V1  ")}},
    };
    for (const Caso& c : casos) {
        // The list is filled through the second parameter, so it starts empty for each case. The
        // values must come in the order of the question marks, since those have no names.
        QVariantList valores;
        EXPECT_EQ(clsConsCptesVtas::CondicionListado(c.f, valores), c.condicion) << c.condicion.toStdString();
        EXPECT_EQ(valores, c.valores) << c.condicion.toStdString();
    }
}

TEST(ListadoVentas, OneRowPerVoucherWithCreditNotesNegatedAndAnnulledSetApart)
{
    Listado f;
    const QStringList l = f.escribir({}, false);
    ASSERT_GE(l.size(), 17);
    // The head of the page is compared with what the class itself returns, so this test checks its
    // place and not its wording.
    EXPECT_EQ(l[0], f.listado.getCabeceraHTML(QStringLiteral("ViviDiri"), false));
    EXPECT_EQ(l[1], QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >Ventas"
                                   "</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
    EXPECT_EQ(l.mid(2, 3), (QStringList{"<TABLE CLASS=TableDetalles WIDTH=100%>", "<TR> ", "<TD CLASS=TableCaption> Fecha </TD>"}));
    EXPECT_EQ(l[13], QStringLiteral("<TD CLASS=TableCaption> Moneda </TD>"));
    EXPECT_EQ(l[14], QStringLiteral("</TR>"));
    EXPECT_EQ(l.mid(l.size() - 2), (QStringList{"</TABLE>", "<BR>Se resaltan los comprobantes anulado<BR></body></html>"}));

    const QStringList filas = Listado::filas(l);
    // Payments are never listed; vouchers come by date, type and id.
    for (const QString& fila : filas) { EXPECT_FALSE(fila.contains(QStringLiteral("_TCorigen_PG_"))) << fila.toStdString(); }
    // The closing bracket is part of the searched link, so an id can't match as the beginning of a
    // longer one. When no row is found, the failure is recorded and the empty string lets the
    // remaining checks run.
    const auto fila = [&](const char* tc, const char* id) {
        const QString enlace = QStringLiteral("<A HREF=_TCorigen_") + QString::fromLatin1(tc) + QStringLiteral("_CpteOrigen_") +
                               QString::fromLatin1(id) + QLatin1Char('>');
        for (const QString& f : filas) {
            if (f.contains(enlace)) { return f; }
        }
        ADD_FAILURE() << "no row of " << tc << " " << id;
        return QString();
    };
    EXPECT_EQ(fila("NC", "000100000011A"),
              QStringLiteral("<TD CLASS=TableRow3>16/03/2024</TD><TD CLASS=TableRow3><B><A HREF=_TCorigen_NC_CpteOrigen_000100000011A>NC"
                             "</TD></B><TD CLASS=TableRow3><B><A HREF=_TCorigen_NC_CpteOrigen_000100000011A>000100000011A</TD></B><TD "
                             "CLASS=TableRow3>C001</TD><TD CLASS=TableRow3>Pérez</TD><TD CLASS=TableRow3 align=right> -100</TD><TD "
                             "CLASS=TableRow3> V1</TD><TD CLASS=TableRow3> ana</TD><TD CLASS=TableRow3> 0</TD><TD CLASS=TableRow3> "
                             "Dólares</TD></TR>"));
    EXPECT_TRUE(fila("NCFP", "000100000012A").contains(QStringLiteral("<TD CLASS=TableRow3 align=right> 50</TD>")));
    // An annulled voucher: its own row class, nine cells, no currency.
    const QString anulada = fila("FC", "000100000013A");
    // A normal row has ten cells of class TableRow3. An annulled one has nine of its own class,
    // because it ends before the currency.
    EXPECT_EQ(anulada.count(QStringLiteral("<TD CLASS=TableRow2")), 9);
    EXPECT_FALSE(anulada.contains(QStringLiteral("TableRow3")));
    EXPECT_TRUE(anulada.endsWith(QStringLiteral("<TD CLASS=TableRow2> 1</TD></TR>")));
    // Text is escaped.
    EXPECT_TRUE(fila("FC", "000900000001A").contains(QStringLiteral("<TD CLASS=TableRow3>&lt;script&gt;alert(1)&lt;/script&gt;</TD>")));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(ListadoVentas, WithItemLinesEveryLineIsARow)
{
    Listado f;
    FiltrosListadoVentas filtros;
    // Both ends of each range are inclusive, as the conditions use >= and <=.
    filtros.Cuenta_Desde = QStringLiteral("C001");
    filtros.Cuenta_Hasta = QStringLiteral("C002");
    filtros.Fecha_Desde = QStringLiteral("16/03/2024");
    filtros.Fecha_Hasta = QStringLiteral("17/03/2024");
    const QStringList l = f.escribir(filtros, true);
    EXPECT_EQ(l[20], QStringLiteral("<TD CLASS=TableCaption> Alic.Iva </TD>"));
    const QStringList filas = Listado::filas(l);
    // The credit note's two lines alike are two rows, quantities and amounts negated;
    // the annulled voucher's two lines have no item cells.
    ASSERT_EQ(filas.size(), 5) << filas.join(QLatin1Char('\n')).toStdString();
    // Quantity, price and amount each get their own minus sign: 2 at 50 make 100, shown as -2, -50
    // and -100. The VAT rate stays positive. These cells use TableRow2 although the voucher is not
    // annulled, so in this listing that class alone doesn't mark an annulled row.
    const QString item = QStringLiteral(" <TD CLASS=TableRow2>ART1</TD><TD CLASS=TableRow2>Devuelto</TD><TD CLASS=TableRow2>UN</TD><TD "
                                        "CLASS=TableRow2>-2</TD><TD CLASS=TableRow2>-50</TD><TD CLASS=TableRow2>-100</TD><TD "
                                        "CLASS=TableRow2>21</TD></TR>");
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("Dólares</TD>") + item));
    // Equal lines must not be merged: a query that removed duplicates would lose one of them.
    EXPECT_EQ(filas[1], filas[0]);
    // A voucher without item lines: one row with empty item cells.
    EXPECT_TRUE(filas[2].contains(QStringLiteral("_CpteOrigen_000100000012A>")));
    EXPECT_TRUE(filas[2].endsWith(QStringLiteral(" <TD CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD "
                                                 "CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD "
                                                 "CLASS=TableRow2></TD></TR>")));
    EXPECT_TRUE(filas[3].contains(QStringLiteral("_CpteOrigen_000100000013A>")));
    // The row ends where it does in the listing without item lines, yet it is still repeated once
    // for each line of the voucher.
    EXPECT_TRUE(filas[3].endsWith(QStringLiteral("<TD CLASS=TableRow2> 1</TD></TR>")));
    EXPECT_EQ(filas[4], filas[3]);
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(ListadoVentas, NoRowsLeavesTheTableOpenAndAFilterValueCannotChangeTheStatement)
{
    Listado f;
    FiltrosListadoVentas filtros;
    // The text has no asterisk, so it is bound whole to an equality on the name. No voucher has
    // that name and the list is empty; pasted into the statement, the OR would have returned every
    // row.
    filtros.NombreLike = QStringLiteral("x' OR 1=1 --");
    const QStringList l = f.escribir(filtros, false);
    // Fifteen lines up to the end of the heading row plus the closing text. Without rows, the line
    // that closes the table is not written.
    ASSERT_EQ(l.size(), 16);
    EXPECT_EQ(l[14], QStringLiteral("</TR>"));
    EXPECT_EQ(l[15], QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>"));
    EXPECT_TRUE(f.errores.isEmpty());

    // A failure (no connection) is reported once and the page says so.
    f.listado.setConexion(nullptr);
    const QStringList fallida = f.escribir({}, false);
    EXPECT_EQ(f.errores.size(), 1);
    EXPECT_TRUE(fallida.last().contains(QStringLiteral("La página está incompleta")));
}

TEST(ClsConsCptesVtas, AccountLevelsByCodeLength)
{
    clsConsCptesVtas informe;
    // The level lengths come from a function, so the report needs no connection here. These are
    // the total lengths of a code at each of six levels.
    informe.setLectorNiveles([] { return lookups::LargosNivel{2, 4, 6, 8, 10, 12}; });
    struct Caso {
        const char* cuenta;
        const char* color;
        int proxima;
        int anterior;
    };
    // A length between two levels counts as the longer one: 111 behaves like 1111, with 6 as the
    // next length and 2 as the previous. The single character 1 is also treated that way, while
    // the empty code behaves like 11. At the last level the next length stays at 12, and a code of
    // 13 characters gets 12 in both directions.
    const Caso casos[] = {
        {"", "#f9aba9", 2, 0},          {"1", "#f0aaa8", 6, 2},        {"11", "#f9aba9", 4, 0},
        {"111", "#f0aaa8", 6, 2},       {"1111", "#f0aaa8", 6, 2},     {"111111", "#f0bab7", 8, 4},
        {"11111111", "#f0cac6", 10, 6}, {"1111111111", "#ffcac4", 12, 8}, {"111111111111", "#ffcac3", 12, 10},
        {"1111111111111", "#f0cac0", 12, 12},
    };
    for (const Caso& c : casos) {
        const QString cuenta = QString::fromLatin1(c.cuenta);
        EXPECT_EQ(informe.ObtenerColorNivel(cuenta), QString::fromLatin1(c.color)) << c.cuenta;
        EXPECT_EQ(informe.ObtenerProximaCuenta(cuenta), c.proxima) << c.cuenta;
        EXPECT_EQ(informe.ObtenerAnteriorCuenta(cuenta), c.anterior) << c.cuenta;
    }
    // Without level settings every length is 0: the empty code is of the first level, any other past the last.
    informe.setLectorNiveles([] { return lookups::LargosNivel{}; });
    EXPECT_EQ(informe.ObtenerColorNivel(QString()), QStringLiteral("#f9aba9"));
    EXPECT_EQ(informe.ObtenerColorNivel(QStringLiteral("1")), QStringLiteral("#f0cac0"));
    EXPECT_EQ(informe.ObtenerProximaCuenta(QStringLiteral("1")), 0);
}
