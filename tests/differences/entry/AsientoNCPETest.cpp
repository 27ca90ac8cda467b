/*
 * Checks the rules for journal entries that need neither a window nor a database: where the rows
 * land on the twelve lines of the form, how numbers and limits turn into text, and how
 * placeholders in SQL give way to real numbers. UbicarFilas either places a whole entry or returns
 * nothing and gives a reason. Its cases need just two facts for a row, the VAT mark and the side.
 */
#include "differences/AsientoNCPE.h"

#include "platform/base/Regional.h"

#include <gtest/gtest.h>

namespace {

using namespace differences;

TEST(AsientoNCPE, RowsKeepTheirPositionAndTheVatRowGoesToLineTwelve)
{
    const FilaAsiento proveedor{QString(), QStringLiteral("D")};
    // The lower-case side here and the lower-case VAT mark below show that neither depends on
    // letter case.
    const FilaAsiento diferencia{QString(), QStringLiteral("h")};
    const FilaAsiento iva{QStringLiteral("esiva"), QStringLiteral("H")};
    EXPECT_EQ(UbicarFilas({proveedor, diferencia, iva}), (QList<int>{1, 2, 12}));
    // A VAT row uses up its number.
    EXPECT_EQ(UbicarFilas({proveedor, iva, diferencia}), (QList<int>{1, 12, 3}));
    EXPECT_EQ(UbicarFilas({}), QList<int>{});
    QList<FilaAsiento> once(11, diferencia);
    EXPECT_TRUE(UbicarFilas(once).has_value());
    once.append(iva);
    EXPECT_EQ(UbicarFilas(once)->last(), 12);
}

TEST(AsientoNCPE, AnEntryTheFormCannotHoldWholeIsRefusedWithItsReason)
{
    const FilaAsiento linea{QString(), QStringLiteral("D")};
    const FilaAsiento iva{QStringLiteral("ESIVA"), QStringLiteral("H")};
    struct Caso {
        const char* nombre;
        QList<FilaAsiento> filas;
    };
    const QList<Caso> casos = {
        {"an ordinary row on line 12", QList<FilaAsiento>(12, linea)},
        {"an ordinary row after the VAT row at twelve", QList<FilaAsiento>(11, linea) << iva << linea},
        {"two VAT rows", {linea, iva, iva}},
        {"a row without a side", {linea, FilaAsiento{QString(), QString()}}},
        {"a row with another side", {linea, FilaAsiento{QString(), QStringLiteral("X")}}},
    };
    for (const Caso& c : casos) {
        QString motivo;
        EXPECT_FALSE(UbicarFilas(c.filas, &motivo).has_value()) << c.nombre;
        EXPECT_FALSE(motivo.isEmpty()) << c.nombre;
    }
}

TEST(AsientoNCPE, TextsOfTheEntryNumberTheLimitAndTheState)
{
    EXPECT_EQ(TextoNumeroAsiento(125), QStringLiteral(" 125"));
    EXPECT_EQ(TextoNumeroAsiento(0), QStringLiteral(" 0"));
    EXPECT_EQ(TextoNumeroAsiento(-3), QStringLiteral("-3"));
    base::Regional::set(base::RegionalSettings{});
    EXPECT_EQ(TextoTope(base::Currency::fromUnits(100)), QStringLiteral("100"));
    // Raw currency values count ten-thousandths, so 12105000 is 1210.5, and the text carries no
    // trailing zeros.
    EXPECT_EQ(TextoTope(base::Currency::fromRaw(12105000)), QStringLiteral("1210,5"));
    EXPECT_EQ(MensajeAsiento::ImporteSuperaTope(base::Currency::fromUnits(100)),
              QStringLiteral("El importe no puede superar el valor del comprobante origen: 100"));
    EXPECT_EQ(EstadoDelTexto(QStringLiteral("3 - Liberar el pago total - En espera de Nota de Credito del Proveedor")), 3);
    EXPECT_EQ(EstadoDelTexto(QString()), 0);
    // The line number comes first and the side letter last. The letter is returned in upper case,
    // and a name without both parts yields nothing.
    const auto campo = LeerCampoImporte(QStringLiteral("12h"));
    ASSERT_TRUE(campo.has_value());
    EXPECT_EQ(campo->linea, 12);
    EXPECT_EQ(campo->lado, QLatin1Char('H'));
    EXPECT_FALSE(LeerCampoImporte(QStringLiteral("12")).has_value());
    EXPECT_FALSE(LeerCampoImporte(QStringLiteral("FECHA")).has_value());
    EXPECT_FALSE(LeerCampoImporte(QStringLiteral("Motivo")).has_value());
}

TEST(AsientoNCPE, PlaceholdersAreFoundAndReplacedByTheRealNumbers)
{
    const QString sql = QStringLiteral("INSERT INTO MV_ASIENTOS ([numero asiento],Numero,Detalle) VALUES ('@AAAAAA@','@NNNNNN@','x')");
    EXPECT_TRUE(TieneMarcadores(sql));
    // The quotes around the entry number go with its placeholder, giving a bare 90, while the
    // voucher number keeps its quotes and with them its leading zeros.
    const QString listo = ReemplazarMarcadores(sql, QStringLiteral("00000051"), 90);
    EXPECT_EQ(listo, QStringLiteral("INSERT INTO MV_ASIENTOS ([numero asiento],Numero,Detalle) VALUES (90,'00000051','x')"));
    EXPECT_FALSE(TieneMarcadores(listo));
    // One left anywhere, in any letter case, still counts.
    EXPECT_TRUE(TieneMarcadores(QStringLiteral("UPDATE MV_APLICACION SET Numero = '@nnnnnn@'")));
    EXPECT_TRUE(TieneMarcadores(QStringLiteral("x @AAAAAA@ y")));
}

} // namespace
