/*
 * Checks the validation rules of the voucher entry form and how saving depends on them. A table of
 * cases drives one parameterised test: a row may load an entry or prepare the form, then its text
 * goes into one box, CampoValida runs, and the error flag, the messages and the box's final text
 * are compared. Later tests click GRABAR and read SqlTemp, empty or filled, as the sign of whether
 * the save went through. The last test repeats some rules without the substitute services. The
 * message service is shared, so its list is cleared just before the step being measured.
 */
#include "PruebaAsiento.h"

#include "differences/AsientoNCPE.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "differences/ServiciosAsiento.h"
#include "lookups/Talonarios.h"
#include "platform/base/Servicio.h"
#include "platform/base/VbError.h"
#include "startup/Sesion.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

using differences::FrmAsientoNDPRoNCPE;
namespace M = differences::MensajeAsiento;

using Paso = std::function<void(FrmAsientoNDPRoNCPE&, pruebaasiento::ServiciosPrueba&)>;

// Rows fill these members by position, so their order matters. The two steps at the end default to
// none; a row that needs just the closing check writes {} for preparar first, as "branch padded"
// does, or its lambda would run before the validation.
struct CasoValidacion {
    const char* nombre;
    bool cargarEntrada;      // the form holds NCPE 0001-00000042-X for modification
    const char* campo;       // the box checked
    const char* valor;       // its text
    QString mensaje;         // the message shown; empty: the box passes
    const char* textoFinal;  // the box's text afterwards; null: not checked
    Paso preparar = {};
    Paso comprobar = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoValidacion. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoValidacion& c, std::ostream* os) { *os << c.nombre; }

// Sets the text without moving the focus, so a test decides for itself when a box is validated.
void caja(FrmAsientoNDPRoNCPE& f, const char* campo, const char* valor) { f.Caja(QString::fromLatin1(campo))->setText(QString::fromUtf8(valor)); }

// An empty message means that the box must pass. The final text is expected for refused values
// too, because formatting can come before the refusal: "-5" ends as "-5,00" and still fails.
const std::vector<CasoValidacion> kCasos = {
    {"date that is no date", false, "FECHA", "31/02/2024", M::FechaInvalida, "31/02/2024"},
    {"empty date gets the invoice date and still fails", false, "FECHA", "", M::FaltaFecha, "20/03/2024",
     [](FrmAsientoNDPRoNCPE& f, auto&) { f.FechaFac = QStringLiteral("20/03/2024"); }},
    {"short date", false, "FECHA", "1/4/24", QString(), "1/4/24"},
    {"empty branch", false, "SUCURSAL", "", M::ValorNumerico, ""},
    {"branch padded, next number proposed", false, "SUCURSAL", "7", QString(), "0007", {},
     [](FrmAsientoNDPRoNCPE& f, pruebaasiento::ServiciosPrueba& s) {
         // Nobody typed this number: it is the proposal that follows from validating the branch.
         EXPECT_EQ(f.Caja(QStringLiteral("NUMERO"))->text(), QStringLiteral("00000050"));
         // The number is requested for the padded branch, 0007, and not for the "7" that was
         // typed.
         EXPECT_EQ(s.PedidosNumero.last(), QStringLiteral("0007"));
     }},
    {"branch that is no number passes as typed", false, "SUCURSAL", "AB", QString(), "AB"},
    {"empty number", false, "NUMERO", "", M::ValorNumerico, ""},
    {"number padded", false, "NUMERO", "12", QString(), "00000012"},
    {"letter the booklet refuses", false, "LETRA", "Z", QStringLiteral("La letra Z no es válida."), "Z",
     [](FrmAsientoNDPRoNCPE& f, auto&) {
         // The letter is checked with branch and number already filled in, so the refusal is about
         // the letter alone.
         caja(f, "SUCURSAL", "0001");
         caja(f, "NUMERO", "00000050");
     }},
    {"empty letter becomes X in the box", false, "LETRA", "", QString(), "X",
     [](FrmAsientoNDPRoNCPE& f, auto&) {
         // The empty letter counts as X, which makes the voucher NCPE 0001-00000050-X. That one is
         // not loaded yet, so the check passes; the next case differs in its number, 42, and
         // fails.
         f.TC = QStringLiteral("NCPE");
         caja(f, "SUCURSAL", "1");
         caja(f, "NUMERO", "50");
     }},
    {"voucher already loaded", false, "LETRA", "x", M::ComprobanteCargado, "x",
     [](FrmAsientoNDPRoNCPE& f, auto&) {
         // Branch "1", number "42" and a lower-case "x" must still be recognised as the existing
         // NCPE 0001-00000042-X, although none of them is in its stored form. The box keeps the
         // "x" as typed.
         f.TC = QStringLiteral("NCPE");
         caja(f, "SUCURSAL", "1");
         caja(f, "NUMERO", "42");
     }},
    {"a modified entry is not looked up again", true, "LETRA", "X", QString(), "X"},
    {"unknown reason", false, "Motivo", "9", M::MotivoInexistente, "9", {},
     [](FrmAsientoNDPRoNCPE& f, auto&) { EXPECT_EQ(f.lblMot->text(), QStringLiteral("...")); }},
    {"reason of another voucher type", false, "Motivo", "5", M::MotivoInexistente, "5"},
    {"reason enabled for NCPE", false, "Motivo", "3", QString(), "3", {},
     [](FrmAsientoNDPRoNCPE& f, auto&) { EXPECT_EQ(f.lblMot->text(), QStringLiteral("Mercadería dañada")); }},
    {"empty reason", false, "Motivo", "", QString(), ""},
    {"unknown account", false, "3", "9999", M::CuentaInexistente, "9999"},
    {"heading account", false, "3", "1", M::CuentaNoImputable, "1"},
    {"payment-medium account", false, "3", "1101", M::CuentaMedioPago, "1101"},
    {"reserved account", false, "3", "5199", QStringLiteral("La Cuenta: 5199 está reservada."), "5199"},
    {"line 1's account on another line", false, "3", "2110001",
     QStringLiteral("La Cuenta: 2110001 ya esta informada en la linea 1."), "2110001",
     [](FrmAsientoNDPRoNCPE& f, auto&) { caja(f, "1", "2110001"); }},
    {"line 1's account on line 1 itself", false, "1", "2110001", QString(), "2110001"},
    {"the same account on two lines other than 1", false, "4", "5101", QString(), "5101"},
    {"account typed by its optional code", false, "3", "dp", QString(), "5102", {},
     [](FrmAsientoNDPRoNCPE& f, auto&) { EXPECT_EQ(f.Etiqueta(3)->text(), QStringLiteral("DIFERENCIAS DE PRECIO")); }},
    {"empty account", false, "2", "", QString(), "", {},
     [](FrmAsientoNDPRoNCPE& f, auto&) { EXPECT_EQ(f.Etiqueta(2)->text(), QStringLiteral("...")); }},
    {"total above the limit fails on any amount box", false, "3D", "1",
     QStringLiteral("El importe no puede superar el valor del comprobante origen: 100"), "1,00",
     [](FrmAsientoNDPRoNCPE& f, auto&) {
         f.Tope = base::Currency::fromUnits(100);
         caja(f, "2H", "100,01");
     }},
    {"total at the limit", false, "2H", "100", QString(), "100,00",
     [](FrmAsientoNDPRoNCPE& f, auto&) { f.Tope = base::Currency::fromUnits(100); }},
    {"no limit", false, "2H", "99999", QString(), "99999,00"},
    {"negative amount is formatted, then refused", false, "2D", "-5", M::ImporteNegativo, "-5,00"},
    {"empty amount", false, "2D", "", QString(), ""},
};

class ValidacionAsiento : public pruebaasiento::PruebaAsiento, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(ValidacionAsiento, EachRuleShowsItsMessage)
{
    const CasoValidacion& c = GetParam();
    // The form belongs to this one case and is deleted even when an ASSERT leaves the test early.
    std::unique_ptr<FrmAsientoNDPRoNCPE> f(nuevoFormulario());
    if (c.cargarEntrada) { f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X")); }
    // Preparation comes after loading, so it can change what was loaded, and before the clearing,
    // so messages it may cause are not counted.
    if (c.preparar) { c.preparar(*f, servicios); }
    dialogs::MessageService::instance().clearShown();
    // From here on this local hides the helper function of the same name.
    QLineEdit* caja = f->Caja(QString::fromLatin1(c.campo));
    caja->setText(QString::fromUtf8(c.valor));
    f->CampoValida(caja);
    // The flag and the message must agree: an error without a message, or a message without an
    // error, fails the case.
    EXPECT_EQ(f->HuboError(), !c.mensaje.isEmpty());
    if (c.mensaje.isEmpty()) {
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    } else {
        // Comparing the whole list also catches a second message. Entries have the form
        // title|text.
        EXPECT_EQ(mensajes(), QStringList{M::TituloAviso + QLatin1Char('|') + c.mensaje});
        // last() must not be called on an empty list, hence ASSERT and not EXPECT.
        ASSERT_FALSE(dialogs::MessageService::instance().shown().isEmpty());
        EXPECT_EQ(dialogs::MessageService::instance().shown().last().style, int(dialogs::vbCritical));
    }
    if (c.textoFinal) { EXPECT_EQ(caja->text(), QString::fromUtf8(c.textoFinal)); }
    if (c.comprobar) { c.comprobar(*f, servicios); }
}

INSTANTIATE_TEST_SUITE_P(Reglas, ValidacionAsiento, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoValidacion>& i) {
                             // Test names may hold letters, digits and underscores, so "empty
                             // date" becomes "empty_date". Two case names that differ just in
                             // punctuation would collide.
                             std::string n;
                             for (const char ch : std::string(i.param.nombre)) {
                                 // The cast matters: isalnum is undefined for negative values,
                                 // which a plain char can have.
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return n;
                         });

class GuardadoAsiento : public pruebaasiento::PruebaAsiento {};

// Three boxes are wrong at the same time, at indexes 0, 1 and 8. A single message, the one for the
// lowest index, shows that the run stops there.
TEST_F(GuardadoAsiento, SavingStopsAtTheFirstFailingBoxInIndexOrder)
{
    std::unique_ptr<FrmAsientoNDPRoNCPE> f(nuevoFormulario());
    caja(*f, "LETRA", "Z");       // index 0
    caja(*f, "NUMERO", "");       // index 1
    caja(*f, "3", "9999");        // index 8
    dialogs::MessageService::instance().clearShown();
    EXPECT_FALSE(f->DatosValidos());
    EXPECT_EQ(mensajes(), QStringList{M::TituloAviso + QStringLiteral("|La letra Z no es válida.")});
    caja(*f, "LETRA", "X");
    dialogs::MessageService::instance().clearShown();
    // With the letter corrected, the empty number at index 1 is the next to fail. The unknown
    // account at index 8 is still not reported.
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    EXPECT_EQ(mensajes(), QStringList{M::TituloAviso + QLatin1Char('|') + M::ValorNumerico});
    EXPECT_TRUE(f->SqlTemp.isEmpty());
}

TEST_F(GuardadoAsiento, WhileSavingTheBranchCheckKeepsTheNumber)
{
    std::unique_ptr<FrmAsientoNDPRoNCPE> f(nuevoFormulario());
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    // Drops requests recorded while loading, so that the list shows what saving alone asks for.
    servicios.PedidosNumero.clear();
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(servicios.PedidosNumero.isEmpty());
    // Outside a save, validating the branch proposes a new number. Doing that here would replace
    // the 42 of the entry being modified.
    EXPECT_EQ(f->Caja(QStringLiteral("NUMERO"))->text(), QStringLiteral("00000042"));
    EXPECT_FALSE(f->SqlTemp.isEmpty());
}

TEST_F(GuardadoAsiento, ACheckAbandonedAfterAnErrorDoesNotLetTheSaveThrough)
{
    std::unique_ptr<FrmAsientoNDPRoNCPE> f(nuevoFormulario());
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    // The reasons cannot be read: the error dialog is answered with Abort.
    ejecutarNativo(QStringLiteral("DROP TABLE V_TA_MOTIVOCPRA"));
    dialogs::MessageService::instance().clearShown();
    // The answer has to be queued before the click, because the error dialog asks for it while the
    // click is still being handled.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    // The abandoned check leaves the error flag set, and nothing may be prepared for saving after
    // that.
    EXPECT_TRUE(f->HuboError());
    EXPECT_TRUE(f->SqlTemp.isEmpty());
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().at(0).text.contains(QStringLiteral("CAMPO_VALIDA")));
    // Ignore goes on with the next step, as the routine always did.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    // The table is still gone, so the same read fails again; the different answer is what lets the
    // save continue.
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(f->SqlTemp.isEmpty());
}

// The same rules on the program's own numbering and account rules.
class ServiciosDelPrograma : public pruebaasiento::PruebaAsiento {
protected:
    // The order matters: the base fixture sets up first, then its substitute services are taken
    // out, and the form is created after that so it works with the program's own.
    void SetUp() override
    {
        PruebaAsiento::SetUp();
        base::Servicio<differences::ServiciosAsiento>::Instalar(nullptr);
        f.reset(new FrmAsientoNDPRoNCPE);
        dialogs::MessageService::instance().clearShown();
    }
    void TearDown() override
    {
        // As a member, the form would otherwise outlive the base TearDown and what that takes
        // down.
        f.reset();
        PruebaAsiento::TearDown();
    }
    // Returns the last message as title|text, or an empty string when the box passes. It clears
    // the list first, so consecutive calls in one test do not see each other's messages.
    QString validar(const char* campo, const QString& valor)
    {
        dialogs::MessageService::instance().clearShown();
        QLineEdit* c = f->Caja(QString::fromLatin1(campo));
        c->setText(valor);
        f->CampoValida(c);
        return mensajes().isEmpty() ? QString() : mensajes().last();
    }
    std::unique_ptr<FrmAsientoNDPRoNCPE> f;
};

TEST_F(ServiciosDelPrograma, TheBookletsTheAccountLocksAndTheVatAccountOfTheProgramApply)
{
    f->TC = QStringLiteral("NCPE");
    caja(*f, "SUCURSAL", "0001");
    caja(*f, "NUMERO", "00000050");
    EXPECT_EQ(validar("LETRA", QStringLiteral("Z")), M::TituloAviso + QLatin1Char('|') + lookups::MensajeLetraInvalida);
    EXPECT_EQ(validar("LETRA", QStringLiteral("X")), QString());
    // With the account lock on, an account reserved to another group is refused.
    EXPECT_EQ(validar("3", QStringLiteral("5199")), QString());
    // The same account passed one step earlier, so this session flag alone accounts for the
    // refusal.
    startup::sesion().BloqueoActivo = true;
    EXPECT_EQ(validar("3", QStringLiteral("5199")), M::TituloAviso + QStringLiteral("|La Cuenta: 5199 está reservada."));
    // A debit surplus takes the purchase VAT account of the VAT settings.
    caja(*f, "12", "");
    caja(*f, "1", "2110001");
    caja(*f, "1D", "121");
    caja(*f, "2H", "100");
    f->txtfields_LostFocus(0);
    EXPECT_EQ(f->Caja(QStringLiteral("12"))->text(), QStringLiteral("1150"));
    EXPECT_EQ(f->Caja(QStringLiteral("12H"))->text(), QStringLiteral("21,00"));
}

} // namespace
