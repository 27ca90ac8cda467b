// The grid control on a host window, bound to SQLite fixture tables: counting
// and paging, the paging keys, both search modes, sorting, the column chooser
// with its saved choice, the saved properties and the cancel of a long count.
#include "support/GuionModal.h"
#include "TablaClientes.h"
#include "grid/FrmCampos.h"
#include "grid/GrillaFlex.h"
#include "grid/QmDbGrid.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"
#include "support/PruebaBaseDatos.h"
#include "support/TestDb.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using grid::QmDbGrid;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A small window that hosts the grid, as a host window of the program does.
class VentanaAnfitrion : public QWidget {
public:
    VentanaAnfitrion()
    {
        auto* l = new QVBoxLayout(this);
        grilla = new QmDbGrid(this);
        grilla->setObjectName(QStringLiteral("QmDbGrid1"));
        l->addWidget(grilla);
        resize(900, 500);
        QObject::connect(grilla, &QmDbGrid::PaginaCargada, grilla, [this](int& p) { paginasCargadas << p; });
    }
    QmDbGrid* grilla;
    QList<int> paginasCargadas;
};

class Grilla : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        PruebaBaseDatos::SetUp();
        ejecutar(tablaClientes(q("CLIENTES_GRILLA"), 23));
        ejecutar(q("UPDATE CLIENTES_GRILLA SET Nombre = 'O''Brien' WHERE ID = 7"));
        ventana = std::make_unique<VentanaAnfitrion>();
        ventana->show();
        g = ventana->grilla;
        g->IniciarPropiedades();
    }
    void TearDown() override
    {
        ventana.reset();
        dialogs::InputBoxService::instance().clear();
        PruebaBaseDatos::TearDown();
    }

    template <class T>
    T* hijo(const char* nombre) const
    {
        return g->findChild<T*>(QString::fromLatin1(nombre));
    }
    grid::GrillaFlex* flex() const { return g->MsFlexGrid; }
    QStringList columna(int c) const
    {
        QStringList r;
        for (int f = 1; f < flex()->Rows(); ++f) { r << flex()->TextMatrix(f, c); }
        return r;
    }
    int columnaDe(const QString& nombre) const
    {
        for (int c = 1; c < flex()->Cols(); ++c) {
            if (flex()->TextMatrix(0, c) == nombre) { return c; }
        }
        return -1;
    }
    QStringList codigos(const QString& sqlOrden, int desde, int cuantos)
    {
        testdb::SinRegistro sinRegistro;
        QStringList r;
        ado::Recordset rs = ado().OpenRecordset(sqlOrden);
        for (int i = 1; !rs.Eof(); ++i, rs.MoveNext()) {
            if (i >= desde && i < desde + cuantos) { r << rs.Fields(0).toString(); }
        }
        return r;
    }
    // The rows of CLIENTES_GRILLA (with a condition) as plain SQL reads them in the key's
    // order, each as running number|ID|Codigo|Nombre.
    QStringList filasSql(const QString& donde)
    {
        QStringList r;
        ado::Recordset rs = ado().OpenRecordset(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA ") + donde + q(" ORDER BY ID"));
        for (int i = 1; !rs.Eof(); ++i, rs.MoveNext()) {
            r << QStringList{QString::number(i), rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString()}.join(u'|');
        }
        return r;
    }
    // The rows the grid shows, in the same form.
    QStringList filasGrilla() const
    {
        QStringList r;
        for (int f = 1; f < flex()->Rows(); ++f) {
            QStringList celdas{flex()->TextMatrix(f, 0)};
            for (const char* c : {"ID", "Codigo", "Nombre"}) { celdas << flex()->TextMatrix(f, columnaDe(q(c))); }
            r << celdas.join(u'|');
        }
        return r;
    }
    // The page shown against plain SQL: its rows and its label.
    void comprobarPagina(const QString& donde, const std::string& momento)
    {
        const QStringList todas = filasSql(donde);
        const long pagina = g->PaginaActual();
        const long paginas = qMax(1L, long((todas.size() + 4) / 5));
        EXPECT_EQ(g->UltimaPagina(), paginas) << momento;
        EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), QStringLiteral("        Página        %1 de %2").arg(pagina).arg(paginas))
            << momento;
        EXPECT_EQ(filasGrilla(), todas.mid(int(pagina - 1) * 5, 5)) << momento << ", page " << pagina;
    }
    // The page shown, then every page from the first, turned with the paging key.
    void recorrerPaginas(const QString& donde, const std::string& momento)
    {
        comprobarPagina(donde, momento);
        hijo<QPushButton>("cmdPrimero")->click();
        const long paginas = g->UltimaPagina();
        for (long p = 1; p <= paginas; ++p) {
            EXPECT_EQ(g->PaginaActual(), p) << momento;
            comprobarPagina(donde, momento + " (walking the pages)");
            QTest::keyClick(flex(), Qt::Key_PageDown);
        }
        EXPECT_EQ(g->PaginaActual(), paginas) << momento;
    }
    void cargar(const QString& sql, long pageSize = 5)
    {
        g->setSQL(sql);
        g->setPrimaryKey(q("ID"));
        g->setPageSize(pageSize);
        g->LoadQmDBGrid();
    }

    std::unique_ptr<VentanaAnfitrion> ventana;
    QmDbGrid* g = nullptr;
};

} // namespace

TEST_F(Grilla, CountsThePagesAndShowsTheFirst)
{
    cargar(q("SELECT ID, Codigo, Nombre, Alta, Saldo, Foto FROM CLIENTES_GRILLA"));
    EXPECT_TRUE(g->isEnabled());
    EXPECT_EQ(g->TotalRegistros(), 23);
    EXPECT_EQ(g->UltimaPagina(), 5);
    EXPECT_EQ(g->PaginaActual(), 1);
    EXPECT_EQ(hijo<QComboBox>("cboPagSelect")->count(), 5);
    EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), q("        Página        1 de 5"));
    EXPECT_EQ(ventana->paginasCargadas, QList<int>{1});
    // The picture is left out; the date shows in the regional short form.
    EXPECT_EQ(columnaDe(q("Foto")), -1);
    EXPECT_EQ(columna(columnaDe(q("Codigo"))), (QStringList{q("C0001"), q("C0002"), q("C0003"), q("C0004"), q("C0005")}));
    EXPECT_EQ(flex()->TextMatrix(1, columnaDe(q("Alta"))), q("02/01/2024"));
    EXPECT_EQ(g->SqlCompleta().texto, g->SQL());
    EXPECT_EQ(hijo<QComboBox>("CboFiltroCampo")->itemText(0), q("Todos"));

    // The page list follows the records box, without counting again.
    QComboBox* registros = hijo<QComboBox>("CboRegistros");
    registros->setFocus();
    registros->lineEdit()->setText(q("10"));
    QTest::keyClick(registros->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g->PageSize(), 10);
    EXPECT_EQ(g->UltimaPagina(), 3);
    registros->lineEdit()->setText(q("2001"));
    QTest::keyClick(registros->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g->PageSize(), 2000);
    registros->lineEdit()->setText(QString());
    QTest::keyClick(registros->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g->PageSize(), 1);
    EXPECT_EQ(g->UltimaPagina(), 23);
    const auto& avisos = dialogs::MessageService::instance().shown();
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos[0].text, q("El tamaño de la página en registros no puede superar los 2000 por página."));
    EXPECT_EQ(avisos[1].text, q("El tamaño de la página en registos no puede ser menor a 1 por página."));
    EXPECT_EQ(avisos[1].title, q("Aviso al Usuario"));
}

TEST_F(Grilla, PageThreeAndThePagingKeys)
{
    g->pColorIntercalado = true;
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA"));
    g->CargarPagina(3);
    EXPECT_EQ(g->PaginaActual(), 3);
    EXPECT_EQ(columna(0), (QStringList{q("11"), q("12"), q("13"), q("14"), q("15")}));
    EXPECT_EQ(columna(columnaDe(q("ID"))), (QStringList{q("11"), q("12"), q("13"), q("14"), q("15")}));
    EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), q("        Página        3 de 5"));
    EXPECT_EQ(flex()->ColWidth(0), flex()->TextWidth(q("XXX")));
    // Rows 2 and 4 are banded, column 0 never.
    EXPECT_TRUE(flex()->modelo()->fondo(2, 1).isValid());
    EXPECT_FALSE(flex()->modelo()->fondo(1, 1).isValid());
    EXPECT_FALSE(flex()->modelo()->fondo(2, 0).isValid());

    flex()->setFocus();
    QTest::keyClick(flex(), Qt::Key_PageDown);
    EXPECT_EQ(g->PaginaActual(), 4);
    EXPECT_EQ(flex()->TextMatrix(1, 0), q("16"));
    QTest::keyClick(flex(), Qt::Key_PageUp);
    EXPECT_EQ(g->PaginaActual(), 3);

    // Down twice on the last row turns the page; Down, Up, Down does not.
    flex()->setRow(flex()->Rows() - 1);
    QTest::keyClick(flex(), Qt::Key_Down);
    QTest::keyClick(flex(), Qt::Key_Up);
    flex()->setRow(flex()->Rows() - 1);
    QTest::keyClick(flex(), Qt::Key_Down);
    EXPECT_EQ(g->PaginaActual(), 3);
    QTest::keyClick(flex(), Qt::Key_Down);
    EXPECT_EQ(g->PaginaActual(), 4);

    // A host that takes the key keeps the page.
    QObject::connect(g, &QmDbGrid::MSFlexGridKeyDown, g, [](int& k, int&) {
        if (k == 34) { k = 0; }
    });
    QTest::keyClick(flex(), Qt::Key_PageDown);
    EXPECT_EQ(g->PaginaActual(), 4);

    // The buttons stop at the ends.
    hijo<QPushButton>("cmdUltimo")->click();
    EXPECT_EQ(g->PaginaActual(), 5);
    EXPECT_EQ(flex()->Rows() - 1, 3);
    const int cargas = int(ventana->paginasCargadas.size());
    hijo<QPushButton>("cmdSiguiente")->click();
    EXPECT_EQ(ventana->paginasCargadas.size(), cargas);
    hijo<QPushButton>("cmdPrimero")->click();
    EXPECT_EQ(columna(columnaDe(q("ID"))).first(), q("1"));
    g->CargarPagina(9);
    EXPECT_EQ(g->PaginaActual(), 1);
}

// The in-place edit box lies over the grid: a key pressed in it is the box's
// alone (its own events, once), never the grid's too.
TEST_F(Grilla, AKeyInTheEditBoxIsNotTheGridsToo)
{
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA"));
    g->CargarPagina(3);
    QStringList eventos;
    QObject::connect(g, &QmDbGrid::txtEditKeyDown, g, [&](int& k, int&) { eventos << q("txtEdit %1").arg(k); });
    QObject::connect(g, &QmDbGrid::MSFlexGridKeyDown, g, [&](int& k, int&) { eventos << q("grilla %1").arg(k); });
    g->TxtEdit->setGeometry(10, 10, 80, 20);
    g->TxtEdit->show();
    g->TxtEdit->setFocus();
    for (Qt::Key tecla : {Qt::Key_PageDown, Qt::Key_F2, Qt::Key_A}) { QTest::keyClick(g->TxtEdit, tecla); }
    EXPECT_EQ(eventos, (QStringList{q("txtEdit 34"), q("txtEdit 113"), q("txtEdit 65")}));
    EXPECT_EQ(g->PaginaActual(), 3);
    EXPECT_EQ(g->TxtEdit->text(), q("a"));
}

TEST_F(Grilla, EveryPageShowsTheRowsOfThePlainQueryAfterRefreshesAndSearches)
{
    const QString sql = q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA");
    cargar(sql);
    comprobarPagina(QString(), "after the load");
    // Refresh right after the load, and a cancelled search prompt, show the first page again.
    hijo<QToolButton>("ACTUALIZAR")->click();
    comprobarPagina(QString(), "after a refresh right after the load");
    dialogs::InputBoxService::instance().queueAnswer(std::nullopt);
    hijo<QToolButton>("BUSCAR")->click();
    recorrerPaginas(QString(), "after a cancelled search prompt");

    // Refresh on page 3 shows page 3 again, read afresh: rows another station removed and
    // added since are seen, on every page.
    hijo<QPushButton>("cmdAnterior")->click();
    hijo<QPushButton>("cmdAnterior")->click();
    ASSERT_EQ(g->PaginaActual(), 3);
    ejecutar(q("DELETE FROM CLIENTES_GRILLA WHERE ID IN (2, 9)\n"
               "INSERT INTO CLIENTES_GRILLA (ID, Codigo, Nombre) VALUES (30, 'C0030', 'Nuevo'), (31, 'C0031', 'Otro')"));
    hijo<QToolButton>("ACTUALIZAR")->click();
    EXPECT_EQ(g->PaginaActual(), 3);
    recorrerPaginas(QString(), "after refreshing page 3 with rows changed");

    // A search, then refreshing it away.
    QLineEdit* buscar = hijo<QLineEdit>("txtBuscar");
    buscar->setText(q("C001"));
    QTest::keyClick(buscar, Qt::Key_Return);
    recorrerPaginas(q("WHERE Codigo LIKE '%C001%'"), "after a search");
    hijo<QToolButton>("ACTUALIZAR")->click();
    recorrerPaginas(QString(), "after refreshing the search away");

    // Right after a load, a search that finds nothing, then a refresh.
    cargar(sql);
    buscar->setText(q("zzz"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(g->TotalRegistros(), 0);
    hijo<QToolButton>("ACTUALIZAR")->click();
    recorrerPaginas(QString(), "after a search that found nothing and a refresh");
}

TEST_F(Grilla, TheEmptyRowOfAnEmptyResultIsNumberOne)
{
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA WHERE ID < 0"));
    ASSERT_EQ(flex()->Rows(), 2);
    EXPECT_EQ(flex()->TextMatrix(1, 0), q("1"));
    EXPECT_TRUE(flex()->TextMatrix(1, columnaDe(q("Codigo"))).isEmpty());

    // A search from page 3 that finds nothing: page 1 of 1, its one empty row numbered 1.
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA"));
    g->CargarPagina(3);
    QLineEdit* buscar = hijo<QLineEdit>("txtBuscar");
    buscar->setText(q("zzz"));
    QTest::keyClick(buscar, Qt::Key_Return);
    ASSERT_EQ(flex()->Rows(), 2);
    EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), q("        Página        1 de 1"));
    EXPECT_EQ(flex()->TextMatrix(1, 0), q("1"));
}

TEST_F(Grilla, ConvertedColumnsShowAsTheServerWritesThem)
{
    // Saldo is a money column the grid converts to decimal(10,2); Alta a date the grid
    // converts to text in the date style. Row 1: 10.5 and 2024-01-02; row 2: 21 and 2024-01-03.
    const struct {
        int estilo;
        QStringList altas;
    } casos[] = {{103, {q("02/01/2024"), q("03/01/2024")}},
                 {112, {q("20240102"), q("20240103")}},
                 {120, {q("2024-01-02 00:00:00"), q("2024-01-03 00:00:00")}}};
    auto comprobar = [&](const char* motor) {
        for (const auto& c : casos) {
            VentanaAnfitrion v;
            v.show();
            QmDbGrid* grilla = v.grilla;
            grilla->IniciarPropiedades();
            grilla->setFormatDate(c.estilo);
            grilla->setSQL(q("SELECT ID, Codigo, Alta, Saldo FROM CLIENTES_GRILLA"));
            grilla->setPageSize(5);
            grilla->LoadQmDBGrid();
            grid::GrillaFlex* f = grilla->MsFlexGrid;
            ASSERT_EQ(f->TextMatrix(0, 3), q("Alta")) << motor;
            ASSERT_EQ(f->TextMatrix(0, 4), q("Saldo")) << motor;
            EXPECT_EQ((QStringList{f->TextMatrix(1, 3), f->TextMatrix(2, 3)}), c.altas) << motor << " style " << c.estilo;
            EXPECT_EQ((QStringList{f->TextMatrix(1, 4), f->TextMatrix(2, 4)}), (QStringList{q("10,50"), q("21,00")}))
                << motor << " style " << c.estilo;
        }
    };
    comprobar("embedded engine");

    // The same through ODBC, the engine that stands in for SQL Server.
    const bool odbcAntes = testdb::conOdbc();
    testdb::setConOdbc(true);
    suite::LiberarInstancias();
    prueba::conectar(archivo());
    ASSERT_EQ(suite::Conexion().ConexionAdo().engine(), ado::Engine::SqlServer);
    comprobar("ODBC");
    suite::LiberarInstancias();
    testdb::setConOdbc(odbcAntes);
}

TEST_F(Grilla, SearchAllPagesNarrowsAndBindsTheText)
{
    cargar(q("SELECT ID, Codigo, Nombre, Alta FROM CLIENTES_GRILLA WHERE Grupo = 1 OR Grupo = 2 ORDER BY Nombre"));
    EXPECT_EQ(g->TotalRegistros(), 16);
    QLineEdit* buscar = hijo<QLineEdit>("txtBuscar");
    buscar->setText(q("O'Brien"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(g->TotalRegistros(), 1);
    EXPECT_EQ(flex()->TextMatrix(1, columnaDe(q("Nombre"))), q("O'Brien"));
    EXPECT_TRUE(buscar->text().isEmpty());
    EXPECT_TRUE(g->SqlCompleta().valores.contains(q("%O'Brien%")));

    // A second search narrows further: nothing matches, the condition is dropped.
    hijo<QComboBox>("CboFiltroCampo")->setCurrentText(q("Codigo"));
    buscar->setText(q("C0002"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(g->TotalRegistros(), 0);
    EXPECT_TRUE(g->FiltroBusqueda().vacio());
    EXPECT_EQ(flex()->Rows(), 2) << "nothing found: the grid shows the columns and one empty row";
    EXPECT_TRUE(flex()->TextMatrix(1, columnaDe(q("Codigo"))).isEmpty());
    EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), q("        Página        1 de 1"));

    // The host's own OR stays bracketed: searching "1" in Codigo keeps to groups 1 and 2.
    buscar->setText(q("C001"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(g->TotalRegistros(), long(escalar(q("SELECT COUNT(*) FROM CLIENTES_GRILLA WHERE (Grupo = 1 OR Grupo = 2) "
                                                    "AND Codigo LIKE '%C001%'")).toLongLong()));

    // A date column takes only dates.
    hijo<QToolButton>("ACTUALIZAR")->click();
    hijo<QComboBox>("CboFiltroCampo")->setCurrentText(q("Alta"));
    buscar->setText(q("xyz"));
    dialogs::MessageService::instance().clearShown();
    QTest::keyClick(buscar, Qt::Key_Return);
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(dialogs::MessageService::instance().shown()[0].text, q("Debe Ingresar un Formato de Fecha Válido."));
    EXPECT_EQ(buscar->text(), q("xyz"));
    buscar->setText(q("03/01/2024"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_GE(g->TotalRegistros(), 1);
    for (const QString& f : columna(columnaDe(q("Alta")))) { EXPECT_EQ(f, q("03/01/2024")); }

    // Refresh drops the search.
    hijo<QToolButton>("ACTUALIZAR")->click();
    EXPECT_EQ(g->TotalRegistros(), 16);
}

TEST_F(Grilla, SearchInThePageMarksCells)
{
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA"));
    g->setFind(1);
    EXPECT_EQ(g->findChild<QToolButton*>(q("BUSCAR"))->menu()->actions()[0]->text(), q("» Buscar en Página Actual"));
    EXPECT_EQ(g->findChild<QToolButton*>(q("BUSCAR"))->menu()->actions()[1]->text(), q("Buscar en todas las Páginas"));
    hijo<QLineEdit>("txtBuscar")->setText(q("c000"));
    hijo<QToolButton>("BUSCAR")->click();
    const int c = columnaDe(q("Codigo"));
    for (int f = 1; f < flex()->Rows(); ++f) {
        EXPECT_EQ(flex()->modelo()->fondo(f, c), QColor(192, 232, 232)) << f;
        EXPECT_FALSE(flex()->modelo()->fondo(f, columnaDe(q("Nombre"))).isValid());
    }
    EXPECT_EQ(flex()->Row(), flex()->Rows() - 1);
    EXPECT_EQ(g->TotalRegistros(), 23);
    // A cancelled prompt marks nothing.
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA"));
    dialogs::InputBoxService::instance().queueAnswer(std::nullopt);
    hijo<QToolButton>("BUSCAR")->click();
    ASSERT_EQ(dialogs::InputBoxService::instance().prompts().size(), 1);
    EXPECT_TRUE(dialogs::InputBoxService::instance().prompts()[0].startsWith(q("Campo seleccionado: Todos\r\nIngrese el texto")));
    EXPECT_FALSE(flex()->modelo()->fondo(1, c).isValid());
}

TEST_F(Grilla, SortingReloadsInTheRightOrder)
{
    cargar(q("SELECT ID, Codigo, Nombre, Grupo FROM CLIENTES_GRILLA"));
    flex()->setCol(columnaDe(q("Codigo")));
    g->ImgOrdenDesc_Click();
    EXPECT_EQ(g->OrderBy(), q(" Order by [Codigo] Desc "));
    EXPECT_EQ(columna(columnaDe(q("Codigo"))), codigos(q("SELECT Codigo FROM CLIENTES_GRILLA ORDER BY Codigo DESC"), 1, 5));
    EXPECT_EQ(flex()->modelo()->fondo(0, columnaDe(q("Codigo"))), QColor(238, 214, 238));
    EXPECT_EQ(g->findChild<QLabel*>(q("Panel1"))->text(), q(" Orden:  Order by [Codigo] Desc "));
    g->CargarPagina(5);
    EXPECT_EQ(columna(columnaDe(q("Codigo"))), codigos(q("SELECT Codigo FROM CLIENTES_GRILLA ORDER BY Codigo DESC"), 21, 5));

    // Several columns: group ascending, then name descending within each group.
    g->setOrder(2);
    flex()->setCol(columnaDe(q("Grupo")));
    g->ImgOrdenAsc_Click();
    EXPECT_EQ(g->OrderBy(), q(" Order by [Codigo] Desc , [Grupo] Asc "));
    flex()->setCol(columnaDe(q("Nombre")));
    g->ImgOrdenDesc_Click();
    EXPECT_EQ(g->OrderBy(), q(" Order by [Codigo] Desc , [Grupo] Asc , [Nombre] Desc "));
    flex()->setCol(columnaDe(q("Codigo")));
    hijo<QToolButton>("ImgOrdenN")->click();
    EXPECT_TRUE(g->OrderBy().isEmpty());
    g->setOrder(2);
    flex()->setCol(columnaDe(q("Grupo")));
    g->ImgOrdenAsc_Click();
    flex()->setCol(columnaDe(q("Nombre")));
    g->ImgOrdenDesc_Click();
    g->CargarPagina(2);
    EXPECT_EQ(columna(columnaDe(q("Codigo"))),
              codigos(q("SELECT Codigo FROM CLIENTES_GRILLA ORDER BY Grupo, Nombre DESC"), 6, 5));
}

TEST_F(Grilla, AliasesJoinsAndTablesWithoutTheKey)
{
    cargar(q("SELECT ID, Codigo as Cod, Nombre FROM CLIENTES_GRILLA ORDER BY Codigo DESC"));
    EXPECT_EQ(g->EquiCampo(q("[cod]"), false), q("[Codigo]"));
    EXPECT_EQ(flex()->TextMatrix(1, columnaDe(q("Cod"))), q("C0023"));
    flex()->setCol(columnaDe(q("Cod")));
    g->ImgOrdenAsc_Click();
    EXPECT_EQ(g->OrderBy(), q(" Order by [Codigo] Asc "));
    EXPECT_EQ(flex()->TextMatrix(1, columnaDe(q("Cod"))), q("C0001"));

    // A join is shown whole, without sorting or column choice.
    g->setColumnas(true);
    cargar(q("SELECT a.ID, a.Codigo, b.Nombre FROM CLIENTES_GRILLA a INNER JOIN CLIENTES_GRILLA b ON a.ID = b.ID"));
    EXPECT_FALSE(g->Columnas());
    EXPECT_TRUE(g->OcultarOrdenar());
    EXPECT_EQ(flex()->Rows() - 1, 23);
    EXPECT_TRUE(hijo<QPushButton>("cmdColumnas")->isHidden());

    // A table without the key column cannot be paged: all its rows on one page.
    ejecutar(q("CREATE TABLE SIN_CLAVE (Codigo VARCHAR(4), Nombre VARCHAR(10))\n"
               "INSERT INTO SIN_CLAVE VALUES ('a', 'uno'), ('b', 'dos'), ('c', 'tres'), ('d', 'cuatro'), ('e', 'cinco'), ('f', 'seis')"));
    cargar(q("SELECT Codigo, Nombre FROM SIN_CLAVE"), 5);
    EXPECT_EQ(g->UltimaPagina(), 2);
    EXPECT_EQ(flex()->Rows() - 1, 6);
}

TEST_F(Grilla, PropertiesSavedAndRead)
{
    QStringList cambios;
    QObject::connect(g, &QmDbGrid::propertyChanged, g, [&](const QString& n) { cambios << n; });
    g->setSQL(q("SELECT ID FROM CLIENTES_GRILLA"));
    EXPECT_EQ(g->SQL(), q("SELECT ID FROM CLIENTES_GRILLA "));
    EXPECT_EQ(cambios, QStringList{q("SQL")});
    grid::AlmacenPropiedades nuevo;
    g->GrabarPropiedades(nuevo);
    EXPECT_FALSE(nuevo.Contiene(q("Find")));
    EXPECT_EQ(nuevo.Leer(q("PageSize")).toInt(), 4000);
    EXPECT_EQ(nuevo.Leer(q("AnchoColFijo")).toBool(), false);

    QmDbGrid otro;
    otro.LeerPropiedades(nuevo);
    EXPECT_EQ(otro.PageSize(), 4000);
    EXPECT_FALSE(otro.AnchoColFijo());
    EXPECT_EQ(otro.SQL(), q("SELECT ID FROM CLIENTES_GRILLA "));
    EXPECT_EQ(otro.findChild<QToolButton*>(q("BUSCAR"))->menu()->actions()[1]->text(), q("» Buscar en todas las Páginas"));

    grid::AlmacenPropiedades vacio;
    vacio.Grabar(q("OrdenSent"), q("no es un número"));
    QmDbGrid leido;
    leido.setOrdenSent(2);
    leido.LeerPropiedades(vacio);
    EXPECT_EQ(leido.PageSize(), 5);
    EXPECT_TRUE(leido.AnchoColFijo());
    EXPECT_EQ(leido.PrimaryKey(), q("ID"));
    EXPECT_EQ(leido.OrdenSent(), 2) << "a value of the wrong type leaves the property as it was";

    EXPECT_THROW(g->setFind(3), base::RuntimeError);
    EXPECT_EQ(g->Find(), 3);

    // The connection text is used only when the program is not connected yet.
    g->setConString(q("Provider=SQLite;Data Source=/no/existe.db"));
    EXPECT_TRUE(suite::Conexion().Conectado());
    EXPECT_TRUE(g->ConString().isEmpty());

    // A grid going away leaves the program's connection open.
    { QmDbGrid efimero; }
    EXPECT_TRUE(suite::Conexion().Conectado());
}

TEST_F(Grilla, ColumnChoiceIsSavedWithoutSecretsAndReadBack)
{
    startup::setLineaComandos(q("@server=sqlite;@dbname=x.db;@usuario=demo;@Password=secreta;@Menu=VENTAS;"));
    g->setColumnas(true);
    cargar(q("SELECT ID, Codigo, Nombre, Alta FROM CLIENTES_GRILLA"));
    ASSERT_FALSE(hijo<QPushButton>("cmdColumnas")->isHidden());

    guion::alAbrir<grid::FrmCampos>([](grid::FrmCampos* d) {
        QListWidget* l = d->lista();
        ASSERT_EQ(l->count(), 3);   // every column but the key's
        EXPECT_EQ(l->item(0)->text(), q("Codigo"));
        l->item(1)->setCheckState(Qt::Checked);   // Nombre
        l->item(2)->setCheckState(Qt::Checked);   // Alta
        l->setCurrentRow(0);
        d->Bajar();
        d->Bajar();
        d->Aplicar();
    });
    hijo<QPushButton>("cmdColumnas")->click();
    EXPECT_EQ(g->ListaCamposSel(), q("[Nombre],[Alta], ID"));
    EXPECT_EQ(g->CamposSel(), q("[Nombre]| CONVERT(NVARCHAR|[Alta]|103) AS [Alta]| ID"));
    EXPECT_EQ(flex()->TextMatrix(0, 1), q("Nombre"));
    EXPECT_EQ(flex()->TextMatrix(0, 2), q("Alta"));
    EXPECT_EQ(flex()->TextMatrix(1, 2), q("02/01/2024"));

    const QString formulario = escalar(q("SELECT FORMULARIO FROM TA_CONFIG_FORM WHERE NOMBRE = '@QMDBGRID'")).toString();
    EXPECT_FALSE(formulario.contains(q("secreta")));
    EXPECT_TRUE(formulario.contains(q("@Menu=VENTAS")));
    EXPECT_EQ(escalar(q("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE = '@QMDBGRID'")).toString(), q("[Nombre]|[Alta]|ID"));
    EXPECT_EQ(contar(q("TA_CONFIG_FORM")), 1);

    // A new grid of the same program and user starts with the choice: the bracketed names of the
    // query's columns are taken back (also from a row in the older form), anything else is dropped.
    ejecutar(q("UPDATE TA_CONFIG_FORM SET VALOR = '[Nombre]|[Nada]|CONVERT(NVARCHAR|[Alta]|103)AS[Alta]|ID'"));
    VentanaAnfitrion otra;
    otra.show();
    otra.grilla->IniciarPropiedades();
    otra.grilla->setColumnas(true);
    otra.grilla->setSQL(q("SELECT ID, Codigo, Nombre, Alta FROM CLIENTES_GRILLA"));
    otra.grilla->LoadQmDBGrid();
    EXPECT_EQ(otra.grilla->ListaCamposSel(), q("[Nombre],[Alta], ID"));
    EXPECT_EQ(otra.grilla->MsFlexGrid->Cols(), 4);
    EXPECT_EQ(otra.grilla->MsFlexGrid->TextMatrix(0, 1), q("Nombre"));

    // Another user finds no saved choice; a cancelled dialog changes nothing.
    suite::Conexion().setUsuario(q("otro"));
    VentanaAnfitrion tercera;
    tercera.grilla->IniciarPropiedades();
    tercera.grilla->setColumnas(true);
    tercera.grilla->setSQL(q("SELECT ID, Codigo, Nombre, Alta FROM CLIENTES_GRILLA"));
    tercera.grilla->LoadQmDBGrid();
    EXPECT_TRUE(tercera.grilla->CamposSel().isEmpty());
    guion::alAbrir<grid::FrmCampos>([](grid::FrmCampos* d) { d->Cerrar(); });
    tercera.grilla->findChild<QPushButton*>(q("cmdColumnas"))->click();
    EXPECT_TRUE(tercera.grilla->CamposSel().isEmpty());
    EXPECT_EQ(contar(q("TA_CONFIG_FORM")), 1);
}

TEST_F(Grilla, ManyPagesOfALargeTable)
{
    // More than 32,767 pages: page numbers are not 16-bit.
    ejecutar(tablaClientes(q("CLIENTES_GRANDE"), 200000));
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRANDE"), 5);
    EXPECT_EQ(g->TotalRegistros(), 200000);
    EXPECT_EQ(g->UltimaPagina(), 40000);
    // On the embedded engine a page near the end is counted from the end and its neighbours are
    // reached by their keys; SQL Server's statement skips the rows before the page.
    const bool servidor = ado().engine() != ado::Engine::SQLite;
    const auto pedida = [&](const char* embebida, long salto) {
        const QString t = g->SentenciaUltimaPagina().texto;
        return servidor ? t.contains(QStringLiteral("NOT IN (SELECT TOP %1 ID FROM CLIENTES_GRANDE ").arg(salto)) : t.contains(q(embebida));
    };
    g->CargarPagina(39999);
    EXPECT_EQ(columna(columnaDe(q("ID"))), (QStringList{q("199991"), q("199992"), q("199993"), q("199994"), q("199995")}));
    EXPECT_EQ(columna(0).first(), q("199991"));
    EXPECT_TRUE(pedida("WHERE ID > ? ORDER BY ID LIMIT 5 OFFSET ", 199990));
    hijo<QPushButton>("cmdUltimo")->click();
    EXPECT_EQ(columna(columnaDe(q("ID"))), (QStringList{q("199996"), q("199997"), q("199998"), q("199999"), q("200000")}));
    EXPECT_TRUE(pedida("WHERE ID > ? ORDER BY ID LIMIT 5)", 199995));
    hijo<QPushButton>("cmdAnterior")->click();
    hijo<QPushButton>("cmdAnterior")->click();
    EXPECT_EQ(columna(columnaDe(q("ID"))).first(), q("199986"));
    EXPECT_TRUE(pedida("WHERE ID < ? ORDER BY ID DESC LIMIT 5)", 199985));
    // A page in the middle starts from a key the count kept, not from the first row.
    g->CargarPagina(20000);
    EXPECT_EQ(columna(columnaDe(q("ID"))).first(), q("99996"));
    EXPECT_TRUE(pedida("WHERE ID > ? ORDER BY ID LIMIT 5 OFFSET ", 99995));
    if (!servidor) {
        EXPECT_LE(g->SentenciaUltimaPagina().texto.section(q("OFFSET "), 1).section(u')', 0, 0).toLong(), 200000 / 1024);
    }
}

TEST_F(Grilla, CancelStopsALongCount)
{
    // A count is stopped by the embedded engine's progress handler; a server's statement runs to its end.
    if (ado().engine() != ado::Engine::SQLite) { GTEST_SKIP() << "a running count is stopped on the embedded database"; }
    ejecutar(tablaClientes(q("CLIENTES_GRANDE"), 300000));
    cargar(q("SELECT ID, Codigo, Nombre, Alta FROM CLIENTES_GRANDE"), 5);
    ASSERT_EQ(g->TotalRegistros(), 300000);
    // A search over every column counts slowly; the cancel button is pressed during the count.
    QPushButton* cancelar = hijo<QPushButton>("CmdCancel");
    bool pulsado = false;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, cancelar, [&] {
        // The count runs under the wait cursor.
        if (QApplication::overrideCursor() && !pulsado) {
            pulsado = cancelar->isVisible();
            QTest::mouseClick(cancelar, Qt::LeftButton);
            vigia.stop();
        }
    });
    vigia.start();
    hijo<QLineEdit>("txtBuscar")->setText(q("zzz"));
    QTest::keyClick(hijo<QLineEdit>("txtBuscar"), Qt::Key_Return);
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(g->TotalRegistros(), 0) << "the count was stopped";
    EXPECT_TRUE(cancelar->isHidden());
    EXPECT_EQ(flex()->TextMatrix(1, columnaDe(q("ID"))), q("1")) << "the page shown stays";
    EXPECT_TRUE(ado().errors().isEmpty());
    // The next refresh counts again.
    hijo<QToolButton>("ACTUALIZAR")->click();
    EXPECT_EQ(g->TotalRegistros(), 300000);
}

TEST_F(Grilla, AChoiceThatCannotBeSavedKeepsTheOldOneAndIsReported)
{
    g->setColumnas(true);
    cargar(q("SELECT ID, Codigo, Nombre FROM CLIENTES_GRILLA"));
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, NOMBRE, VALOR) VALUES ('%1', 'demo', '@QMDBGRID', '[Codigo]|ID')")
                 .arg(QmDbGrid::ClaveFormulario()));
    ado().ExecuteNative(q("CREATE TRIGGER sin_altas BEFORE INSERT ON TA_CONFIG_FORM BEGIN SELECT RAISE(ABORT, 'sin altas'); END"));
    dialogs::MessageService::instance().clearShown();
    dialogs::MessageService::instance().queueAnswer(dialogs::vbRetry);   // once more, then the default: abort
    g->GrabaCampos();
    const auto& mostrados = dialogs::MessageService::instance().shown();
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_TRUE(mostrados[0].text.contains(q("sin altas")));
    EXPECT_EQ(escalar(q("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE = '@QMDBGRID'")).toString(), q("[Codigo]|ID"))
        << "the delete is undone with the failed insert";
    EXPECT_EQ(ado().TransactionLevel(), 0);
}
