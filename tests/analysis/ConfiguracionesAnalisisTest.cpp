/*
 * Checks how a named configuration is saved, listed, read back and deleted in TA_CONFIGURACION.
 * One name is spread over six rows whose keys are a prefix plus the name in capitals, so the tests
 * count rows in sixes. The fixture reads the table with its own SQL, which lets a test compare
 * what was stored with what the functions under test return. Failures are forced with triggers, to
 * see that a failing save or delete is undone as a whole.
 */
#include "analysis/ConfiguracionesAnalisis.h"

#include "support/PruebaBaseDatos.h"
#include "suite/Instancias.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class Configuraciones : public PruebaBaseDatos {
protected:
    QStringList claves()
    {
        QStringList c;
        // The order makes the list comparable with a literal. The character 2 sorts before the
        // underscore, so CFGAGRUPAR2_MI VISTA comes ahead of CFGAGRUPAR_MI VISTA.
        ado::Recordset rs = ado().OpenRecordset(q("SELECT CLAVE FROM TA_CONFIGURACION ORDER BY CLAVE"));
        for (; !rs.Eof(); rs.MoveNext()) { c << rs.Fields(0).toString(); }
        return c;
    }
    QString valor(const QString& clave, const char* columna = "VALOR")
    {
        return escalar(q("SELECT %1 FROM TA_CONFIGURACION WHERE CLAVE = '%2'").arg(QLatin1String(columna), clave)).toString();
    }
};

// The blanks around the condition show that it is trimmed when stored. The last text is the order,
// which the second save of the first test replaces with FECHA.
const configuraciones::Textos kTextos{q(" ANULADA = 0 "), q("IMPORTE"), q("CUENTA,CLIENTE"), q(""), q("CUENTA")};

} // namespace

TEST_F(Configuraciones, SavesSixRowsInCapitalsAndListsTheName)
{
    configuraciones::Guardar(q(" mi vista "), {q("TC"), q(" IDCOMPROBANTE"), q("FECHA "), q("CUENTA")}, kTextos);
    EXPECT_EQ(claves(), QStringList({q("CFGAGRUPAR2_MI VISTA"), q("CFGAGRUPAR_MI VISTA"), q("CFGORDENAR_MI VISTA"),
                                     q("CFGTOTALIZAR_MI VISTA"), q("VEVACFG_MI VISTA"), q("WHERE_MI VISTA")}));
    EXPECT_EQ(valor(q("VEVACFG_MI VISTA")), q("AUX"));
    // The items are trimmed and each is followed by a bar, the last one too; ItemsColumnas has to
    // give back four items from this, not five.
    EXPECT_EQ(valor(q("VEVACFG_MI VISTA"), "VALORAUX"), q("TC|IDCOMPROBANTE|FECHA|CUENTA|"));
    EXPECT_EQ(valor(q("WHERE_MI VISTA")), q("ANULADA = 0"));
    EXPECT_EQ(valor(q("CFGAGRUPAR_MI VISTA"), "GRUPO"), q("DATOS"));
    EXPECT_EQ(configuraciones::Nombres(ado()), QStringList({q("MI VISTA")}));

    const configuraciones::Leida l = configuraciones::Leer(q("Mi Vista"));
    EXPECT_TRUE(l.existe);
    EXPECT_EQ(l.columnas, q("TC|IDCOMPROBANTE|FECHA|CUENTA|"));
    EXPECT_EQ(l.textos.condicion, q("ANULADA = 0"));
    EXPECT_EQ(l.textos.agrupar2, QString()) << "an empty row reads empty";
    EXPECT_EQ(configuraciones::ItemsColumnas(l.columnas), QStringList({q("TC"), q("IDCOMPROBANTE"), q("FECHA"), q("CUENTA")}));

    // Saved again with no columns: the stored list stays, the texts are replaced.
    configuraciones::Guardar(q("MI VISTA"), {}, configuraciones::Textos{{}, {}, {}, {}, q("FECHA")});
    EXPECT_EQ(valor(q("VEVACFG_MI VISTA"), "VALORAUX"), q("TC|IDCOMPROBANTE|FECHA|CUENTA|"));
    EXPECT_EQ(valor(q("CFGORDENAR_MI VISTA")), q("FECHA"));
    // Still six: saving a name that exists replaces its rows instead of adding to them.
    EXPECT_EQ(claves().size(), 6);

    const auto r = configuraciones::ParaReporte(q("mi vista"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->orden, q("FECHA"));
    EXPECT_FALSE(configuraciones::ParaReporte(q("otra")).has_value()) << "a missing row is no configuration";
}

TEST_F(Configuraciones, OnlyKeysWithThePrefixAreNames)
{
    // VEVACFGXOTRA would pass a plain LIKE 'VEVACFG_%', where the underscore matches any
    // character. VEVACFG_ alone yields an empty name, and B is inserted before A to show that the
    // names come sorted.
    ejecutar(q("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'VEVACFGXOTRA', 'AUX'), "
               "('DATOS', 'VEVACFG_', 'AUX'), ('DATOS', 'VEVACFG_B', 'AUX'), ('DATOS', 'VEVACFG_A', 'AUX')"));
    EXPECT_EQ(configuraciones::Nombres(ado()), QStringList({QString(), q("A"), q("B")}));
}

TEST_F(Configuraciones, ADeleteRemovesEveryRowOfTheNameOnly)
{
    configuraciones::Guardar(q("uno"), {q("TC")}, kTextos);
    configuraciones::Guardar(q("o'tro"), {q("TC")}, kTextos);
    // The name is trimmed and put in capitals before it is matched, so this removes six of the
    // twelve rows.
    configuraciones::Borrar(q(" UNO "));
    EXPECT_EQ(claves().size(), 6);
    EXPECT_EQ(configuraciones::Nombres(ado()), QStringList({q("O'TRO")}));
    configuraciones::Borrar(q("o'tro"));
    EXPECT_TRUE(claves().isEmpty());
}

TEST_F(Configuraciones, AFailedSaveLeavesNothingHalfWritten)
{
    // Saved before the trigger exists, so these six rows are the state that both failures below
    // have to leave behind.
    configuraciones::Guardar(q("previa"), {q("TC"), q("FECHA")}, kTextos);
    // The fourth row of the next save cannot be written.
    ado().ExecuteNative(q("CREATE TRIGGER NO_AGRUPAR BEFORE INSERT ON TA_CONFIGURACION WHEN NEW.CLAVE LIKE 'CFGAGRUPAR\\_%' "
                          "ESCAPE '\\' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(configuraciones::Guardar(q("nueva"), {q("TC")}, kTextos), base::RuntimeError);
    EXPECT_EQ(claves().size(), 6) << "the rows written before the failure are undone";
    // A transaction left open here would take in the later statements of this connection, the
    // delete below included.
    EXPECT_EQ(ado().TransactionLevel(), 0);
    EXPECT_EQ(configuraciones::Nombres(ado()), QStringList({q("PREVIA")}));

    // A failed delete keeps every row.
    ado().ExecuteNative(q("CREATE TRIGGER NO_BORRAR BEFORE DELETE ON TA_CONFIGURACION WHEN OLD.CLAVE LIKE 'CFGORDENAR%' "
                          "BEGIN SELECT RAISE(ABORT, 'protegida'); END"));
    // The trigger protects the CFGORDENAR row alone, so six rows afterwards mean that no other row
    // was lost either. The exception is caught by hand because its text is checked too.
    try {
        configuraciones::Borrar(q("previa"));
        ADD_FAILURE() << "the delete should fail";
    } catch (const base::RuntimeError& e) {
        EXPECT_TRUE(e.err().Description.contains(q("protegida"))) << e.err().Description.toStdString();
    }
    EXPECT_EQ(claves().size(), 6);
}

TEST_F(Configuraciones, HostileNamesAndTextsStayInTheirLiterals)
{
    // Put into a statement unescaped, this name would end its literal and run the DELETE; it has
    // to come back as one name.
    const QString nombre = q("x'); DELETE FROM TA_CONFIGURACION; --");
    configuraciones::Guardar(nombre, {q("TC")}, configuraciones::Textos{q("1=1; DROP TABLE V_MV_Cpte"), {}, {}, {}, {}});
    EXPECT_EQ(configuraciones::Nombres(ado()), QStringList({nombre.toUpper()}));
    EXPECT_EQ(configuraciones::Leer(nombre).textos.condicion, q("1=1; DROP TABLE V_MV_Cpte")) << "stored as typed, checked when used";
    configuraciones::Borrar(nombre);
    EXPECT_TRUE(claves().isEmpty());
    // Counting needs the table to be there still; the count is zero because this test inserts no
    // vouchers.
    EXPECT_EQ(contar(q("V_MV_Cpte")), 0);
}
