// The grid's SQL Server page statements, run through the ODBC stand-in, find on
// every page the rows that the embedded engine's page statements find, and the
// pages together are the query's rows in its order: a small table and one of
// 200,000 rows, in the key's order, sorted by other columns, with the query's own
// condition and with a search.
#include "TablaClientes.h"
#include "grid/SentenciasGrilla.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QStringList filas(ado::Connection& c, const Sql& sentencia)
{
    QStringList r;
    for (ado::Recordset rs = c.OpenRecordset(sentencia.texto, sentencia.valores); !rs.Eof(); rs.MoveNext()) {
        QStringList v;
        for (int i = 0; i < rs.FieldCount(); ++i) { v << rs.Fields(i).toString(); }
        r << v.join(u'|');
    }
    return r;
}

class PaginasServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        archivo() = testdb::sqliteFile(QString(), QStringLiteral("paginas.db"));
        ado::Connection c;
        ado::ConnectionOptions o;
        o.database = archivo();
        c.Open(o);
        testdb::run(c, tablaClientes(q("CLIENTES_GRILLA"), 23) + u'\n' + tablaClientes(q("CLIENTES_GRANDE"), 200000) +
                           q("\nUPDATE CLIENTES_GRILLA SET Nombre = 'O''Brien' WHERE ID = 7\n"
                             "CREATE INDEX CLIENTES_GRANDE_NOMBRE ON CLIENTES_GRANDE (Nombre)"));
    }
    static QString& archivo()
    {
        static QString a;
        return a;
    }

    void SetUp() override
    {
        ado::ConnectionOptions o;
        o.database = archivo();
        embebida.Open(o);
        servidor.Open(testdb::opcionesOdbc(archivo()));
    }

    struct Caso {
        const char* sql;
        const char* orden;      // the sort the user chose, as the grid writes it; "" none
        const char* busqueda;   // a text searched in Codigo and Nombre; "" none
    };

    // Every page of the case on both engines; returns the number of pages.
    long paginas(const Caso& caso, long tamano)
    {
        SCOPED_TRACE(std::string(caso.sql) + " |" + caso.orden + "| " + caso.busqueda);
        ConsultaPagina c;
        c.sql = q(caso.sql) + u' ';
        c.primaryKey = q("ID");
        c.pageSize = tamano;
        c.find = 2;
        c.lista = q("[ID], [Codigo], [Nombre], [Grupo]");
        c.orderBy = *caso.orden ? q(caso.orden) : ArmarOrderBy(QString(), c.sql, 0, QString(), 1);
        if (*caso.busqueda) {
            c.filtro = TerminoBusqueda({{q("[Codigo]"), false}, {q("[Nombre]"), false}}, q(caso.busqueda), true);
        }
        QStringList todas;
        {
            testdb::SinRegistro sinRegistro;
            Sql consulta = SentenciaConteo(c.sql, c.filtro, c.lista);
            consulta.texto = SinOrden(consulta.texto) + (c.orderBy.trimmed().isEmpty() ? q(" ORDER BY ID") : c.orderBy);
            todas = filas(embebida, consulta);
        }
        c.totalRegistros = long(todas.size());
        const long total = (c.totalRegistros + tamano - 1) / tamano;
        EXPECT_GE(total, 1);
        QStringList leidas;
        for (c.pagina = 1; c.pagina <= total; ++c.pagina) {
            QStringList propias;
            {
                testdb::SinRegistro sinRegistro;
                propias = filas(embebida, SentenciaPagina(c, Dialecto::SQLite));
            }
            const QStringList delServidor = filas(servidor, SentenciaPagina(c, Dialecto::SqlServer));
            EXPECT_EQ(delServidor, propias) << "page " << c.pagina;
            if (delServidor != propias) { break; }
            leidas += propias;
        }
        EXPECT_EQ(leidas, todas);
        return total;
    }

    testdb::ConOdbcSuplente suplente;
    ado::Connection embebida;
    ado::Connection servidor;
};

} // namespace

TEST_F(PaginasServidor, EveryPageOfASmallTable)
{
    const Caso casos[] = {
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA", "", ""},
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA", " Order by [Nombre] Desc ", ""},
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA", " Order by [Grupo] Asc , [Nombre] Desc ", ""},
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA WHERE Grupo = 1 OR Grupo = 2 ORDER BY Nombre", "", ""},
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA", "", "1"},
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA WHERE Grupo <> 0", " Order by [Codigo] Desc ", "C00"},
        {"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA", " Order by [Nombre] Asc ", "'"},
    };
    for (const Caso& c : casos) { paginas(c, 5); }
    EXPECT_EQ(paginas(casos[0], 4), 6);
}

TEST_F(PaginasServidor, EveryPageOfATableOf200000Rows)
{
    EXPECT_EQ(paginas({"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRANDE", "", ""}, 4000), 50);
    EXPECT_EQ(paginas({"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRANDE", " Order by [Nombre] Asc ", ""}, 4000), 50);
    EXPECT_EQ(paginas({"SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRANDE WHERE Grupo = 1", "", ""}, 4000), 17);
}
