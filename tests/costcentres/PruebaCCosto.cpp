/*
 * Prepares the database and session that the cost centre tests start from, and gives them two
 * helpers for the ends of a test. SetUp sets the regional settings and session values and then
 * inserts the chart in one batch. A test can build its input with lineaAsiento, let the code under
 * test run, and compare the stored rows through distribucion, which turns them into plain strings.
 * Regional settings are shared by the whole process, so they are set before a test and put back
 * after it.
 */
#include "PruebaCCosto.h"

#include "platform/base/Regional.h"
#include "startup/Sesion.h"
#include "support/TestDb.h"

void PruebaCCosto::SetUp()
{
    // The base class goes first because the inserts below need the database it prepares.
    PruebaBaseDatos::SetUp();
    base::Regional::set(base::RegionalSettings{});
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    startup::sesion().PeriodoActual = 2024;
    // Business units are text padded on the left to four characters; '   1' has to match the
    // UNEGOCIO values inserted below character for character.
    startup::sesion().UnidadNegocioUsuario = QStringLiteral("   1");
    // The percentages of a set add up to exactly 100: the thirds are 33.3333 + 33.3333 + 33.3334,
    // with the leftover ten-thousandth on DE01. Account 5103 has a set per business unit besides
    // its general one, so 100, 80 + 20 and 50 + 50 are separate totals. A 1 in PIDECONFIRMACION
    // belongs to the sets the header lists as not asked, a 0 to those it lists as asked.
    ejecutar(QStringLiteral(
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('ADMI', 'ADMINISTRACION', 1)\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('AD01', 'Administración', 0)\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('VE01', 'Ventas', 0)\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('VE02', 'Ventas Norte', 0)\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('DE01', 'Depósito', 0)\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('LO01', 'Logística', 0)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) VALUES ('FLET', 'Fletes', 'Por km', 'LO01', 60, 1)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) VALUES ('FLET', 'Fletes', 'Por km', 'VE01', 40, 1)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE) VALUES ('GRAL', 'Generales', 'Superficie', 'AD01', 50)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE) VALUES ('GRAL', 'Generales', 'Superficie', 'DE01', 50)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) VALUES ('TERC', 'Tercios', 'Iguales', 'AD01', 33.3333, 0)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) VALUES ('TERC', 'Tercios', 'Iguales', 'VE01', 33.3333, 0)\n"
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) VALUES ('TERC', 'Tercios', 'Iguales', 'DE01', 33.3334, 0)\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CC_DIST, USACCOSTOS) VALUES ('5101', 'Fletes', 'FLET', 1)\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, USACCOSTOS) VALUES ('5102', 'Gastos bancarios', 1)\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, USACCOSTOS) VALUES ('5103', 'Descuentos', 1)\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, USACCOSTOS) VALUES ('5104', 'Alquileres', 1)\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('5105', 'Papelería')\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, USACCOSTOS) VALUES ('5106', 'Limpieza', 1)\n"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Caja')\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5102', 'AD01', 60, 0, 0)\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5102', 'VE01', 40, 0, 0)\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5103', 'VE01', 50, 1, 1)\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5103', 'VE02', 50, 1, 1)\n"
        "INSERT INTO MA_CUENTASCCOSTO_UNEG (CODIGO, UNEGOCIO, CCOSTO, PORCENTAJE) VALUES ('5103', '   1', 'VE01', 100)\n"
        "INSERT INTO MA_CUENTASCCOSTO_UNEG (CODIGO, UNEGOCIO, CCOSTO, PORCENTAJE) VALUES ('5103', '   2', 'VE02', 80)\n"
        "INSERT INTO MA_CUENTASCCOSTO_UNEG (CODIGO, UNEGOCIO, CCOSTO, PORCENTAJE) VALUES ('5103', '   2', 'AD01', 20)\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5106', 'AD01', 33.3333, 0, 1)\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5106', 'VE01', 33.3333, 0, 1)\n"
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES ('5106', 'DE01', 33.3334, 0, 1)\n"
        "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('FC', 'VTAS')"));
}

void PruebaCCosto::TearDown()
{
    // A test may have switched to other separators or another date order; the defaults must be
    // back before the next test reads or writes numbers.
    base::Regional::set(base::RegionalSettings{});
    PruebaBaseDatos::TearDown();
}

QStringList PruebaCCosto::distribucion(const QString& columnas)
{
    testdb::SinRegistro sinRegistro;
    QStringList r;
    // The column list goes into the SELECT as it is, so callers can pass bracketed names such as
    // [DEBE-HABER]. The sort order stays the same whichever columns are asked for.
    ado::Recordset rs = ado().OpenRecordset(QStringLiteral("SELECT ") + columnas +
                                            QStringLiteral(" FROM MV_ASIENTOSCCOSTO ORDER BY CUENTA, SECUENCIA, CCOSTO"));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList valores;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const ado::Field f = rs.Fields(i);
            // Null is tested before the type, so a stored NULL shows as <null> and can be told
            // from an empty string.
            if (f.IsNull()) {
                valores << QStringLiteral("<null>");
            } else if (f.Type() == ado::adNumeric || f.Type() == ado::adCurrency) {
                // Amounts lose their trailing zeros here: a stored 60.00 is compared as 60.
                valores << f.toCurrency().toSqlText();
            } else if (f.Type() == ado::adDBTimeStamp) {
                valores << f.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            } else {
                valores << f.Value().toString();
            }
        }
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

namespace pruebaccosto {

QString lineaAsiento(const QString& cuenta, const QString& debeHaber, const QString& importe, int secuencia,
                     const QString& numeroAsiento)
{
    // The sequence fills %1 first; the second arg call then fills %2 to %5 in one pass, so a
    // percent sign inside a value is not taken for a marker. The entry number and the amount are
    // written without quotes, which lets a test pass text such as @IMPORTE as an amount. Nothing
    // is escaped: a quote in an account must come already doubled.
    return QStringLiteral("INSERT INTO MV_ASIENTOS (TC,Sucursal,Numero,Letra,Secuencia,Fecha,Periodo,MES_OPERATIVO,"
                          "[NUMERO ASIENTO],Tipo_Reg,Cuenta,[Debe-Haber],Importe,Moneda) VALUES ('FC','0001','00001234','A',%1,"
                          "'15/03/2024','2024',3,%2,'VTAS','%3','%4',%5,'   1')")
        .arg(secuencia)
        .arg(numeroAsiento, cuenta, debeHaber, importe);
}

} // namespace pruebaccosto
