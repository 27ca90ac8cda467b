// The demo company's cost centres and distributed accounts, distributed end to end: an entry
// of a freight line, a bank-charges line and a discount line, saved with its distribution.

#include "GuionCCosto.h"
#include "PruebaCCosto.h"

#include "costcentres/ClsCCosto.h"
#include "startup/LoteSentencias.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace costcentres;

namespace {

QString demo() { return testdb::demoCompanyCopy({QStringLiteral("--year"), QStringLiteral("2025")}); }

QString linea(const char* cuenta, const char* dh, const char* importe, int secuencia)
{
    // The first arg call fills %1 with the line number, and the second fills %2 to %4 in one pass.
    // The amount goes in unquoted, so it must be written with a decimal point. Every line shares
    // entry number 900, which the query in the test filters on.
    return QStringLiteral("INSERT INTO MV_ASIENTOS (TC,Sucursal,Numero,Letra,Secuencia,Fecha,Periodo,MES_OPERATIVO,"
                          "[NUMERO ASIENTO],Tipo_Reg,Cuenta,[Debe-Haber],Importe,Moneda) VALUES ('FCC','0001','00009876','A',"
                          "%1,'10/06/2025','2025',6,900,'CPRA','%2','%3',%4,'   1')")
        .arg(secuencia)
        .arg(QLatin1String(cuenta), QLatin1String(dh), QLatin1String(importe));
}

} // namespace

TEST(DemoCCosto, AnEntryOfTheDemoCompanyIsSavedWithItsDistribution)
{
    // Session values are global, so they are reset before being set here; a failed ASSERT in an
    // earlier test would have skipped its closing reset.
    prueba::reiniciarTodo();
    prueba::conectar(demo());
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    startup::sesion().UnidadNegocioUsuario = QStringLiteral("   1");
    // The entry balances: 1000.10 + 99.99 + 250 = 1350.09.
    const QStringList asiento{linea("5110100002", "D", "1000.10", 1), linea("5120100003", "D", "99.99", 2),
                              linea("5120100001", "D", "250", 3), linea("2110100001", "H", "1350.09", 4)};
    ClsCCosto cls;
    ASSERT_TRUE(cls.HayCuentasCC(asiento));
    // Only the three debit lines are collected; the credit to 2110100001 takes no distribution.
    EXPECT_EQ(cls.Lineas.size(), 3);
    // Only the bank charges are confirmed each time.
    GuionCCosto guion({[](FrmConfirmaCCosto* d) { QTest::keyClick(d->FgCCosto, Qt::Key_F2); }});
    const QString texto = cls.SCriptCCosto(true);
    EXPECT_EQ(guion.abiertos(), 1);
    bool hayError = false;
    long nativo = 0;
    QString lote;
    QString detalle;
    // The entry's inserts come first and the distribution's statements follow in the same batch,
    // with blank pieces of the split text dropped.
    startup::GActualizarDatoScript(QStringList(asiento) << texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), hayError,
                                   nativo, false, false, lote, detalle, false);
    ASSERT_FALSE(hayError) << detalle.toStdString();
    testdb::SinRegistro sinRegistro;
    QStringList filas;
    // The ordering matters because the rows are compared as a list.
    ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
        QStringLiteral("SELECT SECUENCIA, CCOSTO, IMPORTE FROM MV_ASIENTOSCCOSTO WHERE [NUMERO ASIENTO] = 900 "
                       "ORDER BY SECUENCIA, CCOSTO"));
    for (; !rs.Eof(); rs.MoveNext()) {
        filas << rs.Fields(0).toString() + QLatin1Char('|') + rs.Fields(1).toString() + QLatin1Char('|') +
                     rs.Fields(2).toCurrency().toSqlText();
    }
    // Each line's shares add up to its amount to the cent: 600.06 + 250.02 + 150.02 = 1000.10, and
    // 30 + 69.99 = 99.99.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1|LO01|600.06"), QStringLiteral("1|VE01|250.02"),
                                  QStringLiteral("1|VE02|150.02"), QStringLiteral("2|AD01|30"), QStringLiteral("2|AD02|69.99"),
                                  QStringLiteral("3|VE01|250")}));
    prueba::reiniciarTodo();
}
