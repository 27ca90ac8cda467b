// The loading of an existing entry for the entry form, read without any window.
#include "PruebaAsiento.h"

#include "differences/CargaAsiento.h"

#include "platform/base/VbError.h"

namespace differences {
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RenglonCargado. A failed comparison then prints line, account, amount and side instead of raw
// bytes.
void PrintTo(const RenglonCargado& r, std::ostream* os)
{
    *os << r.linea << ' ' << r.cuenta.toStdString() << ' ' << r.importe.toStdString() << ' ' << r.lado.toStdString();
}
} // namespace differences

namespace {

using differences::AsientoCargado;
using differences::CargarAsiento;
using differences::RenglonCargado;
using differences::ResultadoCarga;

// Runs the loader against the vouchers of the base fixture. Errors met on the way land in errores,
// while the reason for a refusal comes back through motivo, so a test can tell the two kinds of
// failure apart.
class CargaAsiento : public pruebaasiento::PruebaAsiento {
protected:
    // Loads a voucher of the fixture; every failure is answered with respuesta and its number kept.
    ResultadoCarga cargar(const QString& idCpte, AsientoCargado& a, int respuesta = dialogs::vbAbort)
    {
        // The handler stands in for the user: its return value decides whether the loader goes on
        // after a failed step or gives up.
        dialogs::ErrorSteps pasos(QStringLiteral("prueba"), [this, respuesta](const base::ErrObject& e) {
            errores << e.Number;
            return respuesta;
        });
        return CargarAsiento(QStringLiteral("NCPE"), idCpte, pasos, a, &motivo);
    }

    // Grows over all the loads of one test, so a test that loads again empties it before it checks
    // the exact list.
    QList<long> errores;
    QString motivo;
};

TEST_F(CargaAsiento, ReadsTheHeaderTheRowsOnTheirLinesAndTheVatRate)
{
    // Row 1 is left out of the update, so the 10,5 expected below does not rely on this statement
    // changing the first row.
    ejecutarNativo(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ALICIVA = 10.5 WHERE NUMERO = '00000042' AND SECUENCIA > 1"));
    AsientoCargado a;
    ASSERT_EQ(cargar(QStringLiteral("000100000042X"), a), ResultadoCarga::Cargado);
    EXPECT_TRUE(errores.isEmpty());
    EXPECT_TRUE(a.encontrado);
    EXPECT_EQ(a.FechaFac, QStringLiteral("15/03/2024"));
    EXPECT_EQ(a.UnegFac, QStringLiteral("   1"));
    EXPECT_EQ(a.AstNumero, QStringLiteral("77"));
    EXPECT_EQ(a.LadoFijo, QStringLiteral("D"));
    EXPECT_EQ(a.CabCuenta, QStringLiteral("2110001"));
    EXPECT_EQ(a.TasaIVA, QStringLiteral("10,5")) << "the first rate stored on the rows";
    EXPECT_EQ(QStringList({a.Sucursal, a.Numero, a.Letra}),
              QStringList({QStringLiteral("0001"), QStringLiteral("00000042"), QStringLiteral("X")}));
    EXPECT_EQ(a.Concepto, QStringLiteral("DIFERENCIA DE PRECIO 0001-00000123"));
    EXPECT_EQ(a.Motivo, QStringLiteral("1"));
    EXPECT_EQ(a.PosicionEstado(), 1);
    EXPECT_EQ(a.renglones, (QList<RenglonCargado>{{1, QStringLiteral("2110001"), QStringLiteral("254,1"), QStringLiteral("D")},
                                                   {2, QStringLiteral("5101"), QStringLiteral("210"), QStringLiteral("H")},
                                                   {12, QStringLiteral("1150"), QStringLiteral("44,1"), QStringLiteral("H")}}));

    // A voucher without rows is no failure; there is just nothing to show.
    AsientoCargado ninguno;
    EXPECT_EQ(cargar(QStringLiteral("000100000099X"), ninguno), ResultadoCarga::Cargado);
    EXPECT_FALSE(ninguno.encontrado);
    EXPECT_TRUE(ninguno.renglones.isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(CargaAsiento, AHeaderWithoutNumberAsksAndAnEntryTheFormCannotHoldIsRefused)
{
    ejecutarNativo(QStringLiteral("UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = NULL WHERE NUMERO = '00000042'"));
    AsientoCargado ignorado;
    // The missing number raises a single Null error. With Ignore just that field stays empty; with
    // Abort, further down, the account that is read after it is not filled.
    EXPECT_EQ(cargar(QStringLiteral("000100000042X"), ignorado, dialogs::vbIgnore), ResultadoCarga::Cargado);
    EXPECT_EQ(errores, QList<long>{base::ErrNumber::InvalidUseOfNull});
    EXPECT_TRUE(ignorado.AstNumero.isEmpty());
    EXPECT_EQ(ignorado.CabCuenta, QStringLiteral("2110001")) << "Ignore goes on with the next step";
    EXPECT_EQ(ignorado.renglones.size(), 3);

    errores.clear();
    AsientoCargado abandonado;
    EXPECT_EQ(cargar(QStringLiteral("000100000042X"), abandonado, dialogs::vbAbort), ResultadoCarga::Abandonado);
    EXPECT_EQ(errores, QList<long>{base::ErrNumber::InvalidUseOfNull});
    EXPECT_TRUE(abandonado.CabCuenta.isEmpty());

    // A second VAT row has no line of its own: the loader says why and shows nothing.
    ejecutarNativo(QStringLiteral("UPDATE MV_ASIENTOS SET NROCAI = 'ESIVA' WHERE NUMERO = '00000043'"));
    AsientoCargado rechazado;
    // A refusal is an outcome apart from Abandonado, which is what the default Abort answer gives
    // on an error, and it leaves no half-filled rows behind.
    EXPECT_EQ(cargar(QStringLiteral("000100000043X"), rechazado), ResultadoCarga::Rechazado);
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_TRUE(rechazado.renglones.isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
}

} // namespace
