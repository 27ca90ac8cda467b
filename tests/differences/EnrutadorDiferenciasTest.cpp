/*
 * Exercises the router that inspects an address before a page navigates and either lets it go on
 * (false) or cancels it and acts on the link itself (true). The tests build links with the Enlace
 * functions, pass them to AntesDeNavegar and then look at what was recorded: window calls,
 * dialogs, form requests, messages, prints and reloads. The later tests also run against a seeded
 * database to see which rows a saved entry replaces. The service slots and the message service are
 * shared across the process, so the fixture fills and clears them around each test.
 */
#include "differences/EnrutadorDiferencias.h"

#include "DatosPrueba.h"
#include "pages/ServiciosDetalle.h"
#include "platform/base/Servicio.h"
#include "platform/dialogs/MessageService.h"

#include <gtest/gtest.h>

using namespace differences;
using namespace pages;

namespace {

// Turns each window request into one line of text, so a test can compare the chosen window, its
// arguments and the number of calls in a single string list comparison.
class DetalleFalso : public ServiciosDetalle {
public:
    void MostrarComprobante(const QString& tc, const QString& s, const QString& n, const QString& l, bool esVenta,
                            const QString& cuenta) override
    {
        // The arg overload that takes several strings fills the places in one pass, so a value
        // that itself held a percent sign and a digit would not be expanded again.
        llamadas << QStringLiteral("comprobante %1 %2 %3 %4 %5 %6")
                        .arg(tc, s, n, l, esVenta ? QStringLiteral("venta") : QStringLiteral("compra"), cuenta);
    }
    void MostrarRecibo(const QString& tc, const QString& s, const QString& n, const QString& l, bool esVenta) override
    {
        // The strings fill places 1 to 4 first; the bool then goes into place 5 as a number, which
        // is why the expected texts end in 1 instead of a word.
        llamadas << QStringLiteral("recibo %1 %2 %3 %4 %5").arg(tc, s, n, l).arg(esVenta);
    }
    void MostrarAsientoContable(const QString& tc, const QString& s, const QString& n, const QString& l,
                                const QString& cuenta) override
    {
        // The brackets make an empty account visible: it is recorded as [] and cannot be mistaken
        // for a trailing blank.
        llamadas << QStringLiteral("asiento %1 %2 %3 %4 [%5]").arg(tc, s, n, l, cuenta);
    }
    void LiberarVentanas() override {}
    QStringList llamadas;
};


// The values are given by position, so their order must follow the fields of DatosDiferencia. The
// entry (NCPE 0001 00000042 X) and its origin (FCC 000100000123A) differ on purpose, so that a
// test notices when one is used for the other. The origin voucher packs three columns: branch
// 0001, number 00000123, letter A.
DatosDiferencia diferencia(const QString& estado = QStringLiteral("0"))
{
    return DatosDiferencia{estado,
                           QStringLiteral("NCPE"),
                           QStringLiteral("0001"),
                           QStringLiteral("00000042"),
                           QStringLiteral("X"),
                           QStringLiteral("FCC"),
                           QStringLiteral("000100000123A"),
                           QStringLiteral("2110101"),
                           QStringLiteral("ACME S.A.")};
}

// Puts a folder address in front of the link, so the router has to find the marker inside a full
// URL and not only at its start.
QString enCarpeta(const QString& enlace) { return QStringLiteral("file:///tmp/lupario-0/") + enlace; }

// Holds the fakes and the records they fill. The router's callbacks and the installed services
// point into this object, so a router must not be used after its test ends.
class Enrutador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message service is a single instance that outlives a test; messages left by an
        // earlier one would break the checks on the number shown.
        dialogs::MessageService::instance().clearShown();
        dialogs::MessageService::instance().clearAnswers();
        base::Servicio<ServiciosDetalle>::Instalar(&detalle);
        base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(&formulario);
    }
    void TearDown() override
    {
        // The slots hold addresses of members of this fixture, so they must be emptied before the
        // object is destroyed.
        base::Servicio<ServiciosDetalle>::Instalar(nullptr);
        base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(nullptr);
    }

    EnrutadorDiferencias enrutador()
    {
        EnrutadorDiferencias::Acciones a;
        // The returned flag stands for the dialog's outcome: true leads the router to reload,
        // false does not. It is read when the dialog is asked for, so a test may set it before or
        // after building the router.
        a.cambiarEstado = [this](const DatosDiferencia& d) {
            dialogos << d;
            return respuestaDialogo;
        };
        a.recargar = [this] { ++recargas; };
        a.imprimirAsiento = [this](const differences::ResultadoAsientoPendiente& r) { impresos << r; };
        return EnrutadorDiferencias(a);
    }

    const QList<dialogs::ShownMessage>& mensajes() { return dialogs::MessageService::instance().shown(); }

    DetalleFalso detalle;
    pruebas::FormularioFalso formulario;
    QList<DatosDiferencia> dialogos;
    // By default the dialog behaves as if the state had been changed.
    bool respuestaDialogo = true;
    int recargas = 0;
    QList<differences::ResultadoAsientoPendiente> impresos;
};

} // namespace

// False lets the browser continue. This has to hold for ordinary pages in the same folder as the
// links too, and without any side effect.
TEST_F(Enrutador, OtherNavigationsGoOn)
{
    auto e = enrutador();
    for (const char* url : {"about:blank", "file:///tmp/lupario-0/ViviDIRI.htm", "file:///tmp/lupario-0/otra.htm"}) {
        EXPECT_FALSE(e.AntesDeNavegar(QString::fromLatin1(url))) << url;
    }
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(detalle.llamadas.isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
}

// TipoDeEnlace answers with the marker found, or an empty string when there is none. The lower
// case _modificar_ shows that the letter case of the marker in the address does not matter.
TEST_F(Enrutador, KindsAreTestedInTheRoutersOrder)
{
    auto e = enrutador();
    EXPECT_EQ(e.TipoDeEnlace(u"about:blank"), QString());
    EXPECT_EQ(e.TipoDeEnlace(u"file:///tmp/lupario/ViviDIRI.htm"), QString());
    EXPECT_EQ(e.TipoDeEnlace(u"_TCorigen_FC_CpteOrigen_000100000123A_Cuenta_1"), QString(Marcador::TCorigen));
    EXPECT_EQ(e.TipoDeEnlace(u"_VER_ASIENTOTC_FC_SUCURSAL_"), QString(Marcador::VerAsientoTC));
    EXPECT_EQ(e.TipoDeEnlace(u"_modificar_0_TC_"), QString(Marcador::Modificar));
    // A state link wins over any later marker.
    EXPECT_EQ(e.TipoDeEnlace(u"_Modificar_x_CambioEstado_"), QString(Marcador::CambioEstado));
}

// Links whose identity does not fit its columns, or whose markers stand twice,
// are cancelled and refused with the reason; nothing acts.
TEST_F(Enrutador, LinksThatDoNotFitTheirColumnsAreRefusedWithTheReason)
{
    const QString base = EnlaceCambioEstado(diferencia());
    // Apart from the first, each case breaks one rule of an otherwise usable link: a branch of two
    // digits, a number with an encoded character, a letter that is not accepted, an origin of 10
    // characters instead of 13, a second _TC_ marker, an origin ending in a digit, a letter of two
    // characters. The encoded number decodes to 0000004>, still 8 characters long, so a check of
    // length alone would let it through. The copies of base are needed because replace changes the
    // string in place.
    const QString casos[] = {
        // The number of the reported link: "_LETRA_" inside it would have cut another entry's identity.
        QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000848_LETRA_X_TIPOORIGEN_FPC_LETRA_X_TIPOORIGEN_FCC_"
                       "CPTE-ORIGEN_000100000123A_Cabcuenta_2110101_CabNombre_ACME"),
        QString(base).replace(QStringLiteral("_SUCURSAL_0001"), QStringLiteral("_SUCURSAL_01")),
        QString(base).replace(QStringLiteral("_NUMERO_00000042"), QStringLiteral("_NUMERO_0000004%3E")),
        QString(base).replace(QStringLiteral("_LETRA_X"), QStringLiteral("_LETRA_Z")),
        QString(base).replace(QStringLiteral("000100000123A"), QStringLiteral("0001000001")),
        EnlaceModificar(diferencia()) + QStringLiteral("_TC_FC"),
        EnlaceOrigen({QStringLiteral("FC"), QStringLiteral("0001000001234"), {}}),
        EnlaceVerAsiento({QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"), QStringLiteral("XX"), {}}),
    };
    auto e = enrutador();
    for (const QString& enlace : casos) {
        SCOPED_TRACE(enlace.toStdString());
        // Cleared on each pass so that the count of one below belongs to this link alone.
        dialogs::MessageService::instance().clearShown();
        EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(enlace)));
        ASSERT_EQ(mensajes().size(), 1);
        // Only the fixed beginning is compared, because the reason after it depends on the case.
        EXPECT_TRUE(mensajes()[0].text.startsWith(QStringLiteral("No se puede seguir el enlace: "))) << mensajes()[0].text.toStdString();
        EXPECT_EQ(mensajes()[0].title, QStringLiteral("Aviso al Usuario"));
    }
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(formulario.pedidos.isEmpty());
    EXPECT_TRUE(detalle.llamadas.isEmpty());
    EXPECT_EQ(recargas, 0);
}

TEST_F(Enrutador, StateThreeIsRefusedAndOtherStatesOpenTheDialog)
{
    auto e = enrutador();
    // The refusal comes before the dialog, and the link is still cancelled.
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceCambioEstado(diferencia(QStringLiteral("3"))))));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(mensajes()[0].text, QStringLiteral("No se puede cambiar el estado 3"));
    EXPECT_EQ(mensajes()[0].title, QStringLiteral("Atención"));
    // In the Visual Basic message box style the icon sits in bits 4 to 6; the mask 0x70 keeps
    // those and drops the button flags.
    EXPECT_EQ(mensajes()[0].style & 0x70, dialogs::vbInformation);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(recargas, 0);

    for (const char* estado : {"0", "1", "2", "4"}) {
        SCOPED_TRACE(estado);
        dialogos.clear();
        EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceCambioEstado(diferencia(QString::fromLatin1(estado))))));
        ASSERT_EQ(dialogos.size(), 1);
        EXPECT_EQ(dialogos[0].Estado, QString::fromLatin1(estado));
        EXPECT_EQ(dialogos[0].CpteOrigen, QStringLiteral("000100000123A"));
        EXPECT_EQ(dialogos[0].CabNombre, QStringLiteral("ACME S.A."));   // decoded: the blank came as %20
    }
    // The counter is not reset in the loop: state 3 added nothing and the four accepted states
    // added one reload each.
    EXPECT_EQ(recargas, 4);
}

// The reload depends on the dialog's answer, not on the dialog having been opened.
TEST_F(Enrutador, AStateDialogClosedWithoutAChangeDoesNotReload)
{
    respuestaDialogo = false;
    auto e = enrutador();
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceCambioEstado(diferencia()))));
    EXPECT_EQ(dialogos.size(), 1);
    EXPECT_EQ(recargas, 0);
}

TEST_F(Enrutador, OriginTypesOpenTheirWindow)
{
    struct Caso {
        const char* tipo;
        // Null means that no window may open for this type.
        const char* llamada;
    };
    // Types are matched without regard to case but passed on as written in the link, as tkfc and
    // opg show. The voucher 000100000123A arrives split into 0001, 00000123 and A. Types without a
    // window of their own, even an empty one, fall back to the accounting entry with no account,
    // although the link carries 2110101; VJ is the exception and opens nothing.
    const Caso casos[] = {
        {"FC", "comprobante FC 0001 00000123 A venta 2110101"},
        {"tkfc", "comprobante tkfc 0001 00000123 A venta 2110101"},
        {"fcc", "comprobante fcc 0001 00000123 A compra 2110101"},
        {"RMC", "comprobante RMC 0001 00000123 A compra 2110101"},
        {"CB", "recibo CB 0001 00000123 A 1"},
        {"opg", "recibo opg 0001 00000123 A 1"},
        {"VJ", nullptr},
        {"ZZ", "asiento ZZ 0001 00000123 A []"},
        {"", "asiento  0001 00000123 A []"},
    };
    auto e = enrutador();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        detalle.llamadas.clear();
        const DatosOrigen o{QString::fromLatin1(c.tipo), QStringLiteral("000100000123A"), QStringLiteral("2110101")};
        // The link is cancelled in every case, including VJ, where nothing is shown.
        EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceOrigen(o))));
        EXPECT_EQ(detalle.llamadas, c.llamada ? QStringList{QString::fromLatin1(c.llamada)} : QStringList());
    }
}

TEST_F(Enrutador, AnEntryLinkShowsTheWholeEntry)
{
    auto e = enrutador();
    // The link names account 2110101, yet the window receives an empty one, so the entry is not
    // narrowed to that account.
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceVerAsiento({QStringLiteral("NCPE"), QStringLiteral("0001"),
                                                             QStringLiteral("00000042"), QStringLiteral("X"),
                                                             QStringLiteral("2110101")}))));
    EXPECT_EQ(detalle.llamadas, QStringList{QStringLiteral("asiento NCPE 0001 00000042 X []")});
}

TEST_F(Enrutador, WithoutTheNeighbourWindowsLinksAreCancelledAndShowNothing)
{
    // Undoes what SetUp installed. With both slots empty the router must still answer true, since
    // false would let the browser try to open the link as a page.
    base::Servicio<ServiciosDetalle>::Instalar(nullptr);
    base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(nullptr);
    auto e = enrutador();
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceOrigen({QStringLiteral("FC"), QStringLiteral("000100000123A"), {}}))));
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceVerAsiento({QStringLiteral("NCPE"), QStringLiteral("0001"),
                                                             QStringLiteral("00000042"), QStringLiteral("X"), {}}))));
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceModificar(diferencia()))));
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(recargas, 0);
}

// Checks the search built for the entry to modify, without a database. The origin type selects one
// of three variants, and each looks in different columns.
TEST_F(Enrutador, TheEntryToModifyIsLookedUpByTheOriginType)
{
    DatosDiferencia remito = diferencia();
    remito.TcOrigen = QStringLiteral("rm");
    // For the type rm the entry is found through its origin columns, with the 13 character voucher
    // compared whole and the type kept in its lower case.
    const BusquedaAsiento r = BusquedaAsientoModificar(remito);
    EXPECT_EQ(r.variante, BusquedaAsiento::Variante::Remito);
    EXPECT_EQ(r.campoClave, QStringLiteral("TC_ORIGEN"));
    EXPECT_EQ(r.condicion,
              QStringLiteral("TC_ORIGEN = 'rm' AND CPTE_ORIGEN = '000100000123A' AND CABCUENTA = '2110101'"));

    // With another origin type the search goes to the origin voucher itself: 000100000123A is cut
    // into branch 0001, number 00000123 and letter A, and the entry's own NCPE number plays no
    // part.
    const BusquedaAsiento c = BusquedaAsientoModificar(diferencia());
    EXPECT_EQ(c.variante, BusquedaAsiento::Variante::ConOrigen);
    EXPECT_EQ(c.campoClave, QStringLiteral("TC"));
    EXPECT_EQ(c.valorClave, QStringLiteral("FCC"));
    EXPECT_EQ(c.condicion, QStringLiteral("TC = 'FCC' AND SUCURSAL = '0001' AND NUMERO = '00000123' AND LETRA = 'A' "
                                          "AND CABCUENTA = '2110101'"));

    DatosDiferencia sinOrigen = diferencia();
    // Blanks count as no origin. The search then uses the entry's own columns and accepts the
    // account in either of two fields; the quote in the account is doubled so that it stays inside
    // the SQL literal.
    sinOrigen.TcOrigen = QStringLiteral("  ");
    sinOrigen.CabCuenta = QStringLiteral("O'B");
    const BusquedaAsiento s = BusquedaAsientoModificar(sinOrigen);
    EXPECT_EQ(s.variante, BusquedaAsiento::Variante::SinOrigen);
    EXPECT_EQ(s.valorClave, QStringLiteral("NCPE"));
    EXPECT_EQ(s.condicion, QStringLiteral("TC = 'NCPE' AND SUCURSAL = '0001' AND NUMERO = '00000042' AND LETRA = 'X' "
                                          "AND (CABCUENTA = 'O''B' OR Cuenta = 'O''B')"));
}

TEST_F(Enrutador, AnEntryNotFoundPointsToDirectRegistrations)
{
    pruebas::BaseConectada db(pruebas::datosCambioEstado());
    DatosDiferencia d = diferencia();
    // The account has a valid form, so the link is accepted, but the seeded rows have no entry for
    // it. The search comes back empty and the form must not open.
    d.CabCuenta = QStringLiteral("0000000");
    auto e = enrutador();
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceModificar(d))));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(mensajes()[0].text,
              QStringLiteral("Este comprobante fue cargado originariamente desde Registraciones Directas, por lo tanto "
                             "para su modificación debe dirigirse al menú: \r\nGestión Contable - Registraciones "
                             "Directas"));
    EXPECT_EQ(mensajes()[0].title, QStringLiteral("Aviso al Usuario"));
    EXPECT_TRUE(formulario.pedidos.isEmpty());
}

TEST_F(Enrutador, ClosingTheFormWithoutSavingRunsNothing)
{
    pruebas::BaseConectada db(pruebas::datosCambioEstado());
    // No result is given to the fake form, which stands for closing it without saving.
    auto e = enrutador();
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceModificar(diferencia()))));
    ASSERT_EQ(formulario.pedidos.size(), 1);
    const differences::PedidoAsientoPendiente& p = formulario.pedidos[0];
    EXPECT_EQ(p.TComp, QStringLiteral("NCPE"));
    // Branch, number and letter are joined into one key: 0001 + 00000042 + X.
    EXPECT_EQ(p.IdCpte, QStringLiteral("000100000042X"));
    EXPECT_EQ(p.Tope, base::Currency::fromUnits(100));
    EXPECT_EQ(p.Tc_O, QStringLiteral("FCC"));
    EXPECT_EQ(p.Cpte_O, QStringLiteral("000100000123A"));
    // An entry with an origin sends no entry number to the form; the case without origin, tested
    // further down, does.
    EXPECT_FALSE(p.AstNumero.has_value());
    EXPECT_EQ(recargas, 0);
    // The two seeded lines are still there, so opening the form deletes nothing by itself.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'")).toInt(), 2);
}

namespace {

// Builds the batch that the form hands back. Each statement starts with a carriage return, and arg
// puts the same state into all three rows. Three new lines against two old ones let a count tell
// replacement (3) from addition (5).
QString nuevasLineas(int estado)
{
    return QStringLiteral(
               "\rINSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, CABCUENTA, CONCILIADO) "
               "VALUES ('NCPE', '0001', '00000042', 'X', 1, %1, '2110101', 0)"
               "\rINSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, CABCUENTA, CONCILIADO) "
               "VALUES ('NCPE', '0001', '00000042', 'X', 2, %1, '2110101', 0)"
               "\rINSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, CABCUENTA, CONCILIADO) "
               "VALUES ('NCPE', '0001', '00000042', 'X', 3, %1, '2110101', 0)")
        .arg(estado);
}

// A form result as it looks after saving: the entry's identity, its number 125 and the batch to
// run in SqlTemp. The flag decides whether the router is expected to print.
differences::ResultadoAsientoPendiente guardado(const QString& sql, bool imprimir)
{
    differences::ResultadoAsientoPendiente r;
    r.Imprimir = imprimir;
    r.TC = QStringLiteral("NCPE");
    r.Suc = QStringLiteral("0001");
    r.Nro = QStringLiteral("00000042");
    r.letra = QStringLiteral("X");
    r.Mes = QStringLiteral("3");
    r.Asiento = QStringLiteral("125");
    r.Periodo = QStringLiteral("2024");
    r.SqlTemp = sql;
    return r;
}

} // namespace

TEST_F(Enrutador, ASavedEntryReplacesTheOldOneInOneTransactionAndPrints)
{
    pruebas::BaseConectada db(pruebas::datosCambioEstado());
    // State 2 marks the new rows, since the seeded ones have state 0.
    formulario.resultado = guardado(nuevasLineas(2), true);
    auto e = enrutador();
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceModificar(diferencia()))));
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=2")).toInt(), 3);
    // Without the filter on state the count is still 3, which proves that the two old lines were
    // deleted.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'")).toInt(), 3);
    // The application rows of the entry against this origin are gone; the one against another voucher stays.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")).toInt(), 1);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT NUMERO_ORIGEN FROM MV_APLICACION")).toString(), QStringLiteral("00000124"));
    // Level 0 shows that the transaction was closed and not left open on the connection.
    EXPECT_EQ(db.ado().TransactionLevel(), 0);
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0].Asiento, QStringLiteral("125"));
    EXPECT_EQ(recargas, 1);
}

TEST_F(Enrutador, AFailingBatchIsRolledBackShownAndNotPrinted)
{
    struct Caso {
        const char* nombre;
        QString tipoOrigen;
    };
    // Both the path with an origin and the one without must undo their work.
    const Caso casos[] = {{"with origin", QStringLiteral("FCC")}, {"without origin", QString()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each pass gets a fresh database whose origin type is set to match the link, so that the
        // entry is found in both cases.
        pruebas::BaseConectada db(pruebas::datosCambioEstado() +
                                  QStringLiteral("UPDATE MV_ASIENTOS SET TC_ORIGEN = '%1' WHERE TC = 'NCPE'\n")
                                      .arg(c.tipoOrigen));
        dialogs::MessageService::instance().clearShown();
        impresos.clear();
        // The passes share one fixture, so its records are reset by hand.
        recargas = 0;
        DatosDiferencia d = diferencia();
        d.TcOrigen = c.tipoOrigen;
        // Three valid inserts come before the one that fails on an unknown column, so there is
        // work to undo when the error arrives.
        formulario.resultado =
            guardado(nuevasLineas(2) + QStringLiteral("\rINSERT INTO MV_ASIENTOS (TC, NO_SUCH_COLUMN) VALUES ('NCPE', 1)"),
                     true);
        auto e = enrutador();
        EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceModificar(d))));
        ASSERT_EQ(mensajes().size(), 1);
        // The message is the database error followed by a fixed sentence. The error's wording
        // belongs to the database, so only the column name is looked for.
        EXPECT_TRUE(mensajes()[0].text.endsWith(QStringLiteral("\r\nNo se pudo realizar la modificacion")));
        EXPECT_TRUE(mensajes()[0].text.contains(QStringLiteral("NO_SUCH_COLUMN"), Qt::CaseInsensitive));
        EXPECT_EQ(mensajes()[0].title, QStringLiteral("QM - Aviso al Usuario"));
        EXPECT_EQ(mensajes()[0].style & 0x70, dialogs::vbCritical);
        // The old entry and its applications are as they were.
        EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=0")).toInt(), 2);
        EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")).toInt(), 3);
        EXPECT_EQ(db.ado().TransactionLevel(), 0);
        EXPECT_TRUE(impresos.isEmpty());
        // The page is reloaded even after a failure, while printing is skipped although the result
        // asked for it.
        EXPECT_EQ(recargas, 1);
    }
}

TEST_F(Enrutador, AnEntryWithoutOriginKeepsItsEntryNumber)
{
    // Removes the origin from the entry and adds one application row with blank origin columns,
    // which makes four rows: the three seeded ones and this one.
    pruebas::BaseConectada db(pruebas::datosCambioEstado() +
                              QStringLiteral("UPDATE MV_ASIENTOS SET TC_ORIGEN = NULL, CPTE_ORIGEN = NULL WHERE TC = 'NCPE'\n"
                                             "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                             "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) VALUES ('2110101', 'NCPE', "
                                             "'0001', '00000042', 'X', '', '', '', '')\n"));
    DatosDiferencia d = diferencia();
    d.TcOrigen.clear();
    d.CpteOrigen.clear();
    formulario.resultado = guardado(nuevasLineas(1), false);
    auto e = enrutador();
    EXPECT_TRUE(e.AntesDeNavegar(enCarpeta(EnlaceModificar(d))));
    ASSERT_EQ(formulario.pedidos.size(), 1);
    // 125 is not part of the link; it has to be read from the stored entry, so that the form can
    // keep the number.
    EXPECT_EQ(formulario.pedidos[0].AstNumero, std::optional<QString>(QStringLiteral("125")));
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=1")).toInt(), 3);
    // Only the application row without origin went with the old entry.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")).toInt(), 3);
    // The result did not ask for printing; the reload happens regardless.
    EXPECT_TRUE(impresos.isEmpty());
    EXPECT_EQ(recargas, 1);
}
