// What the grid reads and writes besides its pages, without a window: the count
// (with the keys that find a page, the search's values bound, a cancel while it
// runs) and the column choice saved per program and user.
#include "TablaClientes.h"
#include "grid/PaginacionGrilla.h"
#include "grid/ServicioGrilla.h"
#include "support/PruebaBaseDatos.h"
#include "suite/Instancias.h"

#include <gtest/gtest.h>

using grid::PaginacionGrilla;
using grid::ServicioGrilla;
using grid::Sql;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class Servicio : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        PruebaBaseDatos::SetUp();
        ejecutar(tablaClientes(q("CLIENTES_GRILLA"), 23));
        paginas.setTamanoPagina(5);
    }
    ServicioGrilla servicio() { return ServicioGrilla(ado()); }

    PaginacionGrilla paginas;
};

const std::function<bool()> kNunca = [] { return false; };

} // namespace

TEST_F(Servicio, CountsTheRowsAndKeepsTheKeysThatFindAPage)
{
    const QString sql = q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA ");
    const QString firma = PaginacionGrilla::Firma(sql, {}, q("ID"), {});
    const ServicioGrilla::Conteo conteo =
        servicio().Contar(Sql(sql), grid::SentenciaClaves(sql, {}, q("ID")), paginas, firma, kNunca);
    EXPECT_EQ(conteo.filas, 23);
    EXPECT_FALSE(conteo.cancelado);
    // Page 4 (rows 16..20) starts right after the 15th key the count kept.
    paginas.setTotal(conteo.filas);
    grid::ConsultaPagina c;
    c.pagina = 4;
    paginas.UbicarPagina(c, firma);
    EXPECT_EQ(c.claveBase.toLongLong(), 15);
    EXPECT_EQ(c.saltoBase, 0);

    // Without the keys the statement itself is counted, the search's values bound.
    const Sql busqueda = grid::SentenciaConteo(sql, Sql(q("Nombre LIKE ?"), {q("%00000_")}), q("ID, Codigo, Nombre"));
    EXPECT_EQ(servicio().Contar(busqueda, {}, paginas, firma, kNunca).filas, 9);
    EXPECT_EQ(servicio().Contar(Sql(sql + q("WHERE ID > 100")), {}, paginas, firma, kNunca).filas, 0);
}

TEST_F(Servicio, ACountCancelledWhileItRunsCountsNothingAndLeavesNoError)
{
    if (ado().engine() != ado::Engine::SQLite) { GTEST_SKIP() << "a running count is stopped on the embedded database"; }
    ejecutar(tablaClientes(q("CLIENTES_GRANDE"), 300000));
    const Sql sentencia(q("SELECT ID, Codigo FROM CLIENTES_GRANDE WHERE Nombre LIKE ? OR Codigo LIKE ?"), {q("%zzz%"), q("%zzz%")});
    int preguntas = 0;
    const ServicioGrilla::Conteo conteo = servicio().Contar(sentencia, {}, paginas, {}, [&] { return ++preguntas >= 2; });
    EXPECT_TRUE(conteo.cancelado);
    EXPECT_EQ(conteo.filas, 0);
    EXPECT_EQ(preguntas, 2);
    EXPECT_TRUE(ado().errors().isEmpty());
    EXPECT_EQ(servicio().Contar(sentencia, {}, paginas, {}, kNunca).filas, 0);
    EXPECT_FALSE(servicio().Contar(sentencia, {}, paginas, {}, kNunca).cancelado);
}

TEST_F(Servicio, TheColumnChoiceIsSavedPerProgramAndUserAndReadBack)
{
    const QString programa = q("lupario@Menu=VENTAS;");
    EXPECT_TRUE(servicio().LeerEleccion(programa, q("demo")).isEmpty());
    servicio().GrabarEleccion(programa, q("demo"), {q("[Nombre]"), q("[Alta]"), q("ID")});
    EXPECT_EQ(escalar(q("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE = '@QMDBGRID'")).toString(), q("[Nombre]|[Alta]|ID"));
    // Saved again: it replaces the first, names with a closing bracket come back whole.
    servicio().GrabarEleccion(programa, q("demo"), {q("[Cod]]igo]"), q("[Nombre]"), q("ID")});
    EXPECT_EQ(contar(q("TA_CONFIG_FORM")), 1);
    EXPECT_EQ(servicio().LeerEleccion(programa, q("demo")), (QStringList{q("Cod]igo"), q("Nombre")}));
    EXPECT_TRUE(servicio().LeerEleccion(programa, q("otro")).isEmpty());
    EXPECT_TRUE(servicio().LeerEleccion(q("otro programa"), q("demo")).isEmpty());
    EXPECT_EQ(ado().TransactionLevel(), 0);
}
