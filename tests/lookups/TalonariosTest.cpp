/*
 * Checks how a voucher type gets its next branch, number and letter from the booklet rows of
 * V_TA_CPTE, and how a given number is accepted or refused. Tests insert rows through the fixture,
 * call the lookup function and compare the strings it leaves in its reference parameters. Two
 * further results are shared state: the booklet number kept in lookups::estado().TalonarioActual
 * and the message boxes recorded by MessageService. Validation can depend on the booklet kept
 * before the call, so tests that need one set it first. Booklets are tried in order, which is why
 * several tests insert the one to be passed over first.
 */
#include "lookups/Talonarios.h"

#include "PruebaConsultas.h"
#include "lookups/EstadoConsultas.h"
#include "platform/dialogs/MessageService.h"

#include <map>

namespace {

// Numbering range of one letter within a booklet. The defaults leave it wide open: branch 1,
// numbers 1 to 99999999, last number 0 and no expiry, so a test spells out just the leading values
// it cares about.
struct Rango {
    Rango(int s = 1, qint64 d = 1, qint64 h = 99999999, qint64 u = 0, QString v = {})
        : sucursal(s), desde(d), hasta(h), ultimo(u), vence(std::move(v))
    {
    }
    int sucursal;
    qint64 desde;
    qint64 hasta;
    // Proposed as it stands, not increased: 150 in a range of 101 to 200 gives 00000150. With 0
    // and a start of 1 the proposal is 00000001.
    qint64 ultimo;
    QString vence;   // ISO date, empty: none
};

// Fixture that turns short booklet descriptions into rows and wraps the proposal call, so that a
// test reads as rows in, proposal out.
class Talonarios : public PruebaConsultas {
protected:
    // One booklet row of V_TA_CPTE.
    void talonario(const QString& tc, int numero, const std::map<char, Rango>& rangos, const QString& unegocio = {},
                   const QString& externo = QStringLiteral("NO"), const QString& modifica = QStringLiteral("SI"),
                   const QString& letras = {})
    {
        QString l = letras;
        // A null list means the letters of the map, which std::map keeps sorted: ranges given for
        // B and A yield AB. Passing letras lets a row have columns for a letter that its list
        // leaves out.
        if (l.isNull()) {
            for (const auto& [letra, r] : rangos) { l += QLatin1Char(letra); }
        }
        QStringList columnas{QStringLiteral("CODIGO"), QStringLiteral("TALONARIO"), QStringLiteral("EXTERNO"),
                             QStringLiteral("UNEGOCIO"), QStringLiteral("LETRAS"), QStringLiteral("MODIFICANUMERACION")};
        // These six values follow the order of the six column names above. A null unegocio is
        // bound as SQL NULL, an empty but non-null one as a string.
        QVariantList valores{tc, numero, externo, unegocio.isNull() ? QVariant() : QVariant(unegocio), l, modifica};
        for (const auto& [letra, r] : rangos) {
            // Four columns take the letter as prefix and the expiry takes it as suffix: for A they
            // run from A_SUC_DEFAULT to A_ULTIMO_NRO, then VENCEA. The values appended below must
            // keep this order.
            const QString p = QString(QLatin1Char(letra));
            columnas << p + QStringLiteral("_SUC_DEFAULT") << p + QStringLiteral("_NRO_DESDE") << p + QStringLiteral("_NRO_HASTA")
                     << p + QStringLiteral("_ULTIMO_NRO") << QStringLiteral("VENCE") + p;
            // The expiry is stored as a date with a midnight time; a range without one is bound as
            // NULL.
            valores << r.sucursal << r.desde << r.hasta << r.ultimo
                    << (r.vence.isEmpty() ? QVariant() : QVariant(r.vence + QStringLiteral(" 00:00:00")));
        }
        QStringList marcas;
        // One placeholder per column: a booklet with two letters has 6 + 2 x 5 = 16. Column names
        // cannot be bound, so they are joined into the statement text while the values travel
        // apart from it.
        for (qsizetype i = 0; i < columnas.size(); ++i) { marcas << QStringLiteral("?"); }
        ado().ExecuteBound(QStringLiteral("INSERT INTO V_TA_CPTE (") + columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                               + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                           valores);
    }

    // What a proposal leaves behind; the fields are handed to the function as its reference
    // parameters.
    struct Propuesta {
        QString sucursal, numero, letra, hasta;
        bool modifica = false;
    };
    Propuesta proponer(const QString& tc, const QString& sucursal = {}, const QString& letra = {},
                       const QString& fecha = {}, const QString& unegocio = {})
    {
        // The question marks are markers: finding one afterwards shows that the call left that
        // parameter untouched. Branch and letter start with the asked values, because the function
        // reads them before it overwrites them.
        Propuesta p{sucursal, QStringLiteral("?"), letra, QStringLiteral("?"), false};
        lookups::Obtener_Nro_Comprobante_Contable(tc, p.sucursal, p.numero, p.letra, p.modifica, fecha, unegocio, p.hasta);
        return p;
    }
    static const QList<dialogs::ShownMessage>& cajas() { return dialogs::MessageService::instance().shown(); }
};

TEST_F(Talonarios, ATypeWithoutBookletsGetsOneOneX)
{
    // An arbitrary booklet number set beforehand, so that the check below can show that a proposal
    // without booklets leaves the kept one alone.
    lookups::estado().TalonarioActual = 9;
    const Propuesta p = proponer(QStringLiteral("NCPE"), QStringLiteral("0003"), QStringLiteral("A"));
    // Branch and number come back without padding here, unlike the 0002 and 00000150 taken from a
    // booklet, and the asked 0003 and A are replaced.
    EXPECT_EQ(p.sucursal, QStringLiteral("1"));
    EXPECT_EQ(p.numero, QStringLiteral("1"));
    EXPECT_EQ(p.letra, QStringLiteral("X"));
    EXPECT_EQ(p.hasta, QStringLiteral("?"));
    EXPECT_EQ(lookups::estado().TalonarioActual, 9);
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(Talonarios, AUsedUpBookletIsPassedOverSilentlyWhenAnotherServes)
{
    // The last number 100 equals the end of the range, which makes this booklet used up. The next
    // one stands at 150 of 200 and serves.
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 1, 100, 100}}}, {}, QStringLiteral("NO"), QStringLiteral("NO"));
    talonario(QStringLiteral("NCPE"), 2, {{'X', Rango{2, 101, 200, 150}}}, {}, QStringLiteral("NO"), QStringLiteral("NO"));
    const Propuesta p = proponer(QStringLiteral("NCPE"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(p.numero, QStringLiteral("00000150"));
    EXPECT_EQ(p.letra, QStringLiteral("X"));
    EXPECT_EQ(p.hasta, QStringLiteral("00000200"));
    EXPECT_FALSE(p.modifica);
    EXPECT_EQ(lookups::estado().TalonarioActual, 2);
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(Talonarios, AllBookletsUsedUpTellTheUser)
{
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 1, 100, 100}}});
    talonario(QStringLiteral("NCPE"), 2, {{'X', Rango{1, 101, 200, 200}}});
    const Propuesta p = proponer(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral(" X "));
    // ASSERT rather than EXPECT, since first() below needs a box to exist.
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_EQ(cajas().first().text,
              QStringLiteral("Todos los talonarios del comprobante NCPE se encuentran utilizados, debe dar de alta un nuevo "
                             "talonario para el comprobante NCPE"));
    EXPECT_EQ(cajas().first().style, dialogs::vbOKOnly);
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(p.numero, QStringLiteral("?"));
    // The letter is trimmed even though no number could be proposed. The branch stays as asked and
    // numero keeps its marker.
    EXPECT_EQ(p.letra, QStringLiteral("X"));
}

TEST_F(Talonarios, TheLetterFollowsTheBookletExceptForOT)
{
    // The row has columns for X, but its letter list is AB. For FCC the asked X is therefore not
    // served, and the first listed letter, A, supplies branch 3 and number 7.
    talonario(QStringLiteral("FCC"), 1, {{'A', Rango{3, 1, 500, 7}}, {'B', Rango{4, 1, 500, 8}}, {'X', Rango{5, 1, 500, 9}}},
              {}, QStringLiteral("NO"), QStringLiteral("SI"), QStringLiteral("AB"));
    talonario(QStringLiteral("OT"), 1, {{'A', Rango{3, 1, 500, 7}}, {'X', Rango{5, 1, 500, 9}}}, {}, QStringLiteral("NO"),
              QStringLiteral("SI"), QStringLiteral("AB"));
    Propuesta p = proponer(QStringLiteral("FCC"), {}, QStringLiteral("X"));
    EXPECT_EQ(p.letra, QStringLiteral("A"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0003"));
    EXPECT_EQ(p.numero, QStringLiteral("00000007"));
    p = proponer(QStringLiteral("FCC"), {}, QStringLiteral("b"));
    // The comparison with the list ignores case, and the letter is handed back as it was asked: b
    // reads the columns of B, whose last number is 8.
    EXPECT_EQ(p.letra, QStringLiteral("b"));
    EXPECT_EQ(p.numero, QStringLiteral("00000008"));
    // OT keeps the asked letter and reads its columns (no user row, so no defaults).
    p = proponer(QStringLiteral("OT"), {}, QStringLiteral("X"));
    EXPECT_EQ(p.letra, QStringLiteral("X"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0005"));
    EXPECT_EQ(p.numero, QStringLiteral("00000009"));
}

TEST_F(Talonarios, ALetterOutsideTheListNeverBecomesAColumnName)
{
    talonario(QStringLiteral("OT"), 1, {{'A', Rango{1, 1, 500, 7}}}, {}, QStringLiteral("NO"), QStringLiteral("SI"),
              QStringLiteral("A"));
    // OT does not fall back to a listed letter, so Q would go on to name columns such as
    // Q_SUC_DEFAULT. It is refused with a box instead, and numero is left as it was.
    const Propuesta p = proponer(QStringLiteral("OT"), QStringLiteral("0001"), QStringLiteral("Q"));
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas().first().text.contains(lookups::MensajeLetraInvalida)) << cajas().first().text.toStdString();
    EXPECT_EQ(p.numero, QStringLiteral("?"));
}

TEST_F(Talonarios, UserDefaultsApplyToTheirTypesWithoutABranch)
{
    // Default branch and letter of the user, for proposals that name no branch. The checks below
    // show them at work for FC and without effect for FCC.
    ejecutar(QStringLiteral("INSERT INTO ta_usuarios (NOMBRE, SUCOT, LETOT) VALUES ('demo', '0002', 'B');"));
    talonario(QStringLiteral("FC"), 1, {{'A', Rango{1, 1, 500, 10}}, {'B', Rango{1, 1, 500, 11}}});
    talonario(QStringLiteral("FC"), 2, {{'A', Rango{2, 1, 500, 20}}, {'B', Rango{2, 1, 500, 21}}});
    talonario(QStringLiteral("FCC"), 1, {{'A', Rango{1, 1, 500, 10}}, {'B', Rango{1, 1, 500, 11}}});
    talonario(QStringLiteral("FCC"), 2, {{'A', Rango{2, 1, 500, 20}}, {'B', Rango{2, 1, 500, 21}}});

    Propuesta p = proponer(QStringLiteral("FC"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(p.letra, QStringLiteral("B"));
    // The defaults lead to booklet 2 and its letter B. The four FC ranges have different last
    // numbers, so 21 proves which range was read.
    EXPECT_EQ(p.numero, QStringLiteral("00000021"));
    // A branch given: no defaults.
    p = proponer(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("A"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(p.numero, QStringLiteral("00000010"));
    // Another type: no defaults.
    p = proponer(QStringLiteral("FCC"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(p.letra, QStringLiteral("A"));
    // A default branch "0000" is ignored.
    ejecutar(QStringLiteral("UPDATE ta_usuarios SET SUCOT = '0000'"));
    p = proponer(QStringLiteral("FC"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    // LETOT is still B, yet the letter is A: ignoring the default branch drops the default letter
    // with it.
    EXPECT_EQ(p.letra, QStringLiteral("A"));
}

TEST_F(Talonarios, RestrictionsThatMatchNothingAreDropped)
{
    talonario(QStringLiteral("NCPE"), 1, {{'A', Rango{1, 1, 500, 10}}});
    talonario(QStringLiteral("NCPE"), 2, {{'A', Rango{2, 1, 500, 20}}, {'B', Rango{2, 1, 500, 21}}});
    // A leading asterisk turns the value into a filter on the booklets. 0002 finds booklet 2; 0009
    // finds none, so the filter is dropped and the first booklet serves.
    EXPECT_EQ(proponer(QStringLiteral("NCPE"), QStringLiteral("*0002")).sucursal, QStringLiteral("0002"));
    EXPECT_EQ(proponer(QStringLiteral("NCPE"), QStringLiteral("*0009")).sucursal, QStringLiteral("0001"));
    // Booklet 1 lists just A, so the filter passes over it although it comes first.
    const Propuesta b = proponer(QStringLiteral("NCPE"), {}, QStringLiteral("*B"));
    EXPECT_EQ(b.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(b.letra, QStringLiteral("B"));
    // Both: only the branch counts (booklet 1 has no letter B, so its first letter is taken).
    const Propuesta ambas = proponer(QStringLiteral("NCPE"), QStringLiteral("*0001"), QStringLiteral("*B"));
    EXPECT_EQ(ambas.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(ambas.letra, QStringLiteral("A"));
}

TEST_F(Talonarios, BusinessUnitsLimitTheChoiceAndFallBackToAllBooklets)
{
    // Unit codes are padded on the left to four characters, in the rows and in the calls alike.
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 1, 500, 10}}}, QStringLiteral("   2"));
    talonario(QStringLiteral("NCPE"), 2, {{'X', Rango{3, 1, 500, 30}}}, QStringLiteral("   3"));
    EXPECT_EQ(proponer(QStringLiteral("NCPE"), {}, {}, {}, QStringLiteral("   3")).sucursal, QStringLiteral("0003"));
    // No booklet of unit 1 nor of every unit: all booklets, in order.
    EXPECT_EQ(proponer(QStringLiteral("NCPE"), {}, {}, {}, QStringLiteral("   1")).sucursal, QStringLiteral("0001"));
    // A booklet of every unit serves unit 1.
    talonario(QStringLiteral("NCPE"), 3, {{'X', Rango{4, 1, 500, 40}}}, QStringLiteral(""));
    // Booklet 3 now wins over booklets 1 and 2, which come earlier but belong to other units:
    // falling back to all booklets is the last resort.
    EXPECT_EQ(proponer(QStringLiteral("NCPE"), {}, {}, {}, QStringLiteral("   1")).sucursal, QStringLiteral("0004"));
}

TEST_F(Talonarios, ExpiredRangesAndOtherBranchesArePassedOver)
{
    // Two booklets of branch 1, one with an early expiry and one with none, stand around a booklet
    // of branch 2, so that date and branch can each decide the outcome.
    talonario(QStringLiteral("FC"), 1, {{'A', Rango{1, 1, 500, 0, QStringLiteral("2024-03-31")}}});
    talonario(QStringLiteral("FC"), 2, {{'A', Rango{2, 1, 500, 0, QStringLiteral("2024-12-31")}}});
    talonario(QStringLiteral("FC"), 3, {{'A', Rango{1, 1, 500, 5}}});
    // 15/04/2024 is after the first range's expiry (a text comparison would not say so).
    Propuesta p = proponer(QStringLiteral("FC"), {}, QStringLiteral("A"), QStringLiteral("15/04/2024"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(p.numero, QStringLiteral("00000001"));
    // 2 March lies before the expiry of 31 March, so the first booklet serves again.
    p = proponer(QStringLiteral("FC"), {}, QStringLiteral("A"), QStringLiteral("02/03/2024"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    // FC with a branch: booklets of other branches are skipped.
    p = proponer(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("A"), QStringLiteral("15/04/2024"));
    // Booklet 1 has the asked branch but is expired, booklet 2 is current but of branch 2, and
    // booklet 3 meets both conditions with its last number 5.
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(p.numero, QStringLiteral("00000005"));
    EXPECT_EQ(lookups::estado().TalonarioActual, 3);
}

// Adds the validation call to the booklet fixture. letra and mensaje go in and come out: a missing
// letter is filled in, success clears the message, and a refusal extends or replaces it.
class ValidarNumeracion : public Talonarios {
protected:
    bool validar(const QString& tc, const QString& sucursal, const QString& numero, QString& letra, QString& mensaje,
                 const QString& fecha = {})
    {
        return lookups::ValidarNumeracionComprobante(tc, sucursal, numero, letra, mensaje, fecha);
    }
};

TEST_F(ValidarNumeracion, OnlyTheVoucherLettersPass)
{
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 1, 500, 10}}, {'A', Rango{1, 1, 500, 10}}});
    // A,B and the lone comma would be found by a plain text search in the list A,B,C,E,R,X,M, so
    // they check that one whole letter is compared. Ñ takes two bytes in UTF-8, hence fromUtf8.
    for (const char* mala : {"Q", "A,B", ",", "AB", "Ñ"}) {
        QString letra = QString::fromUtf8(mala);
        QString mensaje;
        EXPECT_FALSE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000005"), letra, mensaje)) << mala;
        EXPECT_EQ(mensaje, QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M")) << mala;
    }
    for (const char* buena : {"a", "X", " A "}) {
        QString letra = QString::fromLatin1(buena);
        // An old message is put in first to show that success clears it.
        QString mensaje = QStringLiteral("previo");
        EXPECT_TRUE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000005"), letra, mensaje)) << buena;
        EXPECT_EQ(mensaje, QString()) << buena;
    }
    QString vacia;
    QString mensaje;
    EXPECT_TRUE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000005"), vacia, mensaje));
    // A missing letter becomes X, although the letter list of this booklet starts with A.
    EXPECT_EQ(vacia, QStringLiteral("X"));
}

TEST_F(ValidarNumeracion, ExternalTypesAndFreeBookletsPass)
{
    talonario(QStringLiteral("FCC"), 1, {{'A', Rango{1, 1, 500, 10}}}, {}, QStringLiteral("SI"));
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 0, 0, 0}}}, {}, QStringLiteral("NO"), QStringLiteral("SI"));
    QString letra = QStringLiteral("A");
    QString mensaje = QStringLiteral("previo");
    // EXTERNO is SI for FCC, so 99999999 passes although the range ends at 500.
    EXPECT_TRUE(validar(QStringLiteral("FCC"), QStringLiteral("0001"), QStringLiteral("99999999"), letra, mensaje));
    EXPECT_EQ(mensaje, QString());
    // A booklet without a range leaves the scan before it is recorded: the one kept
    // from the last proposal is validated.
    lookups::estado().TalonarioActual = 1;
    letra = QStringLiteral("X");
    EXPECT_TRUE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00001234"), letra, mensaje));
}

TEST_F(ValidarNumeracion, ANumberInARangeFindsItsBooklet)
{
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 1, 100, 100}}}, {}, QStringLiteral("NO"), QStringLiteral("NO"));
    talonario(QStringLiteral("NCPE"), 2, {{'X', Rango{1, 101, 200, 150}}}, {}, QStringLiteral("NO"), QStringLiteral("NO"));
    QString letra = QStringLiteral("X");
    QString mensaje;
    // Branch 1 matches 0001. Number 151 lies within 101 to 200, so the booklet kept afterwards is
    // 2.
    EXPECT_TRUE(validar(QStringLiteral("NCPE"), QStringLiteral("1"), QStringLiteral("00000151"), letra, mensaje));
    EXPECT_EQ(lookups::estado().TalonarioActual, 2);
    // Booklet 1 has reached its last number, yet validation goes by the limits of the range: 42
    // lies within 1 to 100 and passes.
    EXPECT_TRUE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"), letra, mensaje));
    EXPECT_EQ(lookups::estado().TalonarioActual, 1);
}

TEST_F(ValidarNumeracion, TheMessagesOfARefusedNumber)
{
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 20, 100, 50, QStringLiteral("2024-06-30")}}}, {}, QStringLiteral("NO"),
              QStringLiteral("NO"));
    const QString cola = QStringLiteral("\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    // previo is the message before the call. Refusals over a limit append to it after a carriage
    // return, while the expiry refusal replaces it.
    struct Caso {
        const char* numero;
        const char* previo;
        const char* fecha;
        QString mensaje;
    };
    // The limits are 20 and 100: 15 falls below, 150 above, and the messages quote both without
    // leading zeros. 00000000 gets nothing but the closing text. 50 is within the limits but dated
    // one day after the expiry of 30 June.
    const Caso casos[] = {
        {"00000000", "", "", cola},
        {"00000015", "previo", "",
         QStringLiteral("previo\rEl Número de comprobante (15) no respeta el parametro NRO DESDE del comprobante (20) , Nro "
                        "de Control: 1")
             + cola},
        {"00000150", "", "",
         QStringLiteral("\rEl Número de comprobante (150) no respeta el parametro NRO HASTA del comprobante (100) , Nro de "
                        "Control: 1")
             + cola},
        {"00000050", "previo", "01/07/2024",
         QStringLiteral("El rango de numeracion del comprobante NCPE Control nro: 1 se encuenta vencida...! Debe dar de alta "
                        "un nuevo talonario para el comprobante NCPE")
             + cola},
    };
    for (const Caso& c : casos) {
        // A number outside the range finds no booklet of its own, so the limits are those of the
        // kept one. Validation can change that value, hence the reset for each case.
        lookups::estado().TalonarioActual = 1;
        QString letra = QStringLiteral("X");
        QString mensaje = QString::fromLatin1(c.previo);
        EXPECT_FALSE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QString::fromLatin1(c.numero), letra, mensaje,
                             QString::fromLatin1(c.fecha)))
            << c.numero;
        EXPECT_EQ(mensaje, c.mensaje) << c.numero;
    }
    // Within the range and before the expiry: valid.
    QString letra = QStringLiteral("X");
    QString mensaje;
    // The expiry day itself still counts as valid.
    EXPECT_TRUE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000050"), letra, mensaje,
                        QStringLiteral("30/06/2024")));
}

TEST_F(ValidarNumeracion, WithoutAnyBookletTheNumberingMustBeConfigured)
{
    QString letra = QStringLiteral("X");
    QString mensaje;
    // A proposal answers 1, 1 and X for a type without booklets; validation refuses the number
    // instead.
    EXPECT_FALSE(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000001"), letra, mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Debe configurar la numeracióN de Comprobantes"));
}

TEST_F(ValidarNumeracion, ADateThatIsNoDateIsAnErrorForTheCaller)
{
    talonario(QStringLiteral("NCPE"), 1, {{'X', Rango{1, 1, 100, 50, QStringLiteral("2024-06-30")}}}, {}, QStringLiteral("NO"),
              QStringLiteral("NO"));
    QString letra = QStringLiteral("X");
    QString mensaje;
    // Number 10 is in the range and the letter fits, so the date alone is at fault. It surfaces as
    // an exception and not as false with a message, so callers must be ready to catch it.
    EXPECT_THROW(validar(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000010"), letra, mensaje,
                         QStringLiteral("ayer")),
                 base::RuntimeError);
}

} // namespace
