/*
 * Checks the lookup from its SQL text up to the user's choice. The first tests need no database:
 * they compare the patterns, the split ORDER BY and the statements ArmarConsulta builds, and put
 * the result model through Qt's model checks. The fixture tests then open the real dialog over a
 * small SQLite file. Each of them queues a script with guion::alAbrir before it calls Mostrar,
 * because the dialog is driven while Mostrar runs; what the script saw is kept in locals, and the
 * choice is read from the Buscador afterwards.
 */
#include "suite/Buscador.h"

#include "BaseSqlite.h"
#include "support/GuionModal.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Cp1252.h"
#include "platform/dialogs/MessageService.h"
#include "suite/BuscadorDialogo.h"
#include "suite/ConexionBaseDatos.h"
#include "suite/Instancias.h"
#include "suite/ModeloBuscador.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using suite::Buscador;
using suite::BuscadorDialogo;

QString q(const char* s) { return QString::fromUtf8(s); }

// --- statements, without a database ------------------------------------------------

TEST(Buscador, SearchPatternsTakeWildcardsLiterally)
{
    // A wildcard loses its meaning inside brackets, so 50% becomes %50[%]% and matches a real
    // percent sign. A closing bracket needs no escape once its opening one is enclosed: [x] gives
    // %[[]x]%. The apostrophe is not doubled, because the pattern is bound to a parameter and does
    // not become part of the statement.
    const std::pair<const char*, const char*> cases[] = {
        {"neil", "%neil%"},
        {"50%", "%50[%]%"},
        {"a_b", "%a[_]b%"},
        {"[x]", "%[[]x]%"},
        {"o'ne", "%o'ne%"},
    };
    for (const auto& [text, want] : cases) { EXPECT_EQ(suite::PatronBusqueda(q(text)), q(want)) << text; }
}

TEST(Buscador, TheFinalOrderByIsSeparated)
{
    // Each case is the statement, the part that stays and the ORDER BY taken off. The order is
    // later applied outside a derived table, where the aliases a and t no longer exist, so a.x
    // desc, [t].[y] comes back as x desc, [y]. An ORDER BY inside a literal, a bracketed name, a
    // comment or a subquery does not belong to the outer statement and must stay where it is.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"SELECT Codigo, DESCRIPCION FROM Ta_Ccosto ORDER BY Codigo", "SELECT Codigo, DESCRIPCION FROM Ta_Ccosto",
         "ORDER BY Codigo"},
        {"select a.x from T a order by a.x desc, [t].[y]", "select a.x from T a", "ORDER BY x desc, [y]"},
        {"SELECT * FROM T WHERE N = 'order by' ", "SELECT * FROM T WHERE N = 'order by'", ""},
        {"SELECT * FROM (SELECT TOP 5 x FROM T ORDER BY x) s", "SELECT * FROM (SELECT TOP 5 x FROM T ORDER BY x) s", ""},
        {"SELECT [order by] FROM T", "SELECT [order by] FROM T", ""},
        // With TOP the ORDER BY chooses the rows: it stays, and a copy orders the rows shown.
        {"SELECT TOP 10 x FROM T ORDER BY T.x", "SELECT TOP 10 x FROM T ORDER BY T.x", "ORDER BY x"},
        {"SELECT x FROM T -- order by x", "SELECT x FROM T -- order by x", ""},
    };
    for (const auto& [sql, base, orden] : cases) {
        const auto [b, o] = suite::SepararOrden(q(sql));
        EXPECT_EQ(b, q(base)) << sql;
        EXPECT_EQ(o, q(orden)) << sql;
    }
}

TEST(Buscador, TheSearchIsOnePatternPerColumnNeverInTheText)
{
    // Filled by hand, so that SqlBusqueda is tested apart from ArmarConsulta.
    suite::ConsultaBuscador c;
    c.base = QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock)");
    c.orden = QStringLiteral("ORDER BY CODIGO");
    c.maximoFilas = 50;
    // A limit of 50 asks for 51 rows: the extra one tells that more exist without counting them.
    // Each column gets its own placeholder, so the pattern has to be bound once per column, here
    // twice. A closing bracket in a name is doubled, which turns NOMBRE ]X into [NOMBRE ]]X].
    EXPECT_EQ(suite::SqlBusqueda(c, {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE ]X")}, true),
              QStringLiteral("SELECT TOP 51 * FROM (SELECT * FROM MA_CUENTAS with(nolock)) AS B "
                             "WHERE (B.[CODIGO] LIKE ? OR B.[NOMBRE ]]X] LIKE ?) ORDER BY CODIGO"));
    // Without a search text there is no WHERE and nothing to bind, even though a column is passed.
    EXPECT_EQ(suite::SqlBusqueda(c, {QStringLiteral("CODIGO")}, false),
              QStringLiteral("SELECT TOP 51 * FROM (SELECT * FROM MA_CUENTAS with(nolock)) AS B ORDER BY CODIGO"));
}

TEST(Buscador, WhatEachCallFormShows)
{
    // No connection is given, since ArmarConsulta only builds text.
    Buscador b;
    b.setCampoClave(QStringLiteral("IdMotivoCpra"));
    // A view with the extra condition.
    suite::ConsultaBuscador c = b.ArmarConsulta(QStringLiteral("V_TA_MOTIVOCPRA"), nullptr, QString(), QString(),
                                                QStringLiteral(" CHARINDEX(HABILITADOPARA,'NCPE',1)>0"));
    // The condition is trimmed and put in parentheses, so an OR inside it could not escape from
    // whatever is joined to it later.
    EXPECT_EQ(c.base, QStringLiteral("SELECT * FROM V_TA_MOTIVOCPRA with(nolock) WHERE (CHARINDEX(HABILITADOPARA,'NCPE',1)>0)"));
    EXPECT_EQ(c.orden, QString());
    EXPECT_EQ(c.campoClave, QStringLiteral("IdMotivoCpra"));
    EXPECT_EQ(c.maximoFilas, Buscador::FilasPredeterminadas);
    // A condition that is a WHERE ... ORDER BY tail.
    c = b.ArmarConsulta(QStringLiteral("MA_CUENTASSUC"), nullptr, QString(), QString(),
                        QStringLiteral("where DADA_DE_BAJA = 0 order by SUCURSAL"));
    // The caller's own WHERE is dropped before the condition is wrapped; otherwise the word would
    // appear twice. Its ORDER BY moves to orden because the base becomes a derived table, where
    // SQL Server does not accept one without TOP.
    EXPECT_EQ(c.base, QStringLiteral("SELECT * FROM MA_CUENTASSUC with(nolock) WHERE (DADA_DE_BAJA = 0)"));
    EXPECT_EQ(c.orden, QStringLiteral("ORDER BY SUCURSAL"));
    // The table lookup's own SELECT wins over the table name.
    c = b.ArmarConsulta(QStringLiteral("VT_TA_Cpte"), nullptr, QString(), QString(), QStringLiteral("order by Codigo"),
                        QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte order by Codigo"));
    // Both the condition and the SELECT end in the same ORDER BY; one copy comes out, and no empty
    // WHERE is left behind.
    EXPECT_EQ(c.base, QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte"));
    EXPECT_EQ(c.orden, QStringLiteral("ORDER BY Codigo"));
    // A SELECT with a filter is wrapped.
    c = b.ArmarConsulta(QStringLiteral("SELECT Codigo, DESCRIPCION FROM Ta_Ccosto ORDER BY Codigo"), nullptr, QString(),
                        QString(), QStringLiteral("Codigo <> '9'"));
    // The filter goes around the SELECT instead of into it, so it sees the columns the SELECT
    // returns and a WHERE already inside it would do no harm.
    EXPECT_EQ(c.base, QStringLiteral("SELECT * FROM (SELECT Codigo, DESCRIPCION FROM Ta_Ccosto) AS F WHERE (Codigo <> '9')"));
    EXPECT_EQ(c.orden, QStringLiteral("ORDER BY Codigo"));
    // Limits below 2 (and the callers' True, -1) take the default.
    EXPECT_EQ(b.ArmarConsulta(QStringLiteral("X"), nullptr, {}, {}, {}, {}, -1).maximoFilas, Buscador::FilasPredeterminadas);
    EXPECT_EQ(b.ArmarConsulta(QStringLiteral("X"), nullptr, {}, {}, {}, {}, 1).maximoFilas, Buscador::FilasPredeterminadas);
    // A limit from 2 upwards is taken as it is.
    EXPECT_EQ(b.ArmarConsulta(QStringLiteral("X"), nullptr, {}, {}, {}, {}, 20).maximoFilas, 20);
    // A name that is no table name never reaches SQL.
    EXPECT_THROW(b.ArmarConsulta(QStringLiteral("MA_CUENTAS; DELETE FROM X")), base::RuntimeError);
}

TEST(Buscador, ADefinitionRecordChoosesTheColumns)
{
    const QString archivo = testdb::scratchDir() + QStringLiteral("/consultas.qmx");
    // Pads a field with blanks to its fixed width. leftJustified does not cut a longer text, which
    // would push the following fields out of place; the size check below would notice that.
    const auto campo = [](const char* t, int ancho) { return QByteArray(t).leftJustified(ancho, ' '); };
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const auto& [nombre, vista, campos, condicion] :
         {std::tuple{"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|", ""},
          std::tuple{"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", "TITULO = 0"}}) {
        // A record is a name, a table, the columns between bars and a condition, followed by a
        // line end: 100 + 100 + 500 + 500 + 2 = 1202 bytes.
        QByteArray r = campo(nombre, 100) + campo(vista, 100) + campo(campos, 500) + campo(condicion, 500) + "\r\n";
        ASSERT_EQ(r.size(), 1202);
        f.write(r);
    }
    f.close();
    Buscador b;
    b.setArchivoConsultas(archivo);
    b.setCampoClave(QStringLiteral("codigo"));
    QStringList extra{QStringLiteral("MEDIODEPAGO")};
    const suite::ConsultaBuscador c = b.ArmarConsulta(QStringLiteral("ma_cuentas "), &extra);
    // The record is found through its second field, ignoring case and trailing blanks, while the
    // statement keeps the caller's spelling. The extra column is appended after the record's own.
    // The key codigo is already there as CODIGO and is not added again.
    EXPECT_EQ(c.base, QStringLiteral("SELECT DESCRIPCION,CODIGO,MEDIODEPAGO FROM ma_cuentas with(nolock) WHERE (TITULO = 0)"));
    EXPECT_EQ(c.columnasExtra, extra);
    // Without a record: every column.
    EXPECT_EQ(b.ArmarConsulta(QStringLiteral("V_TA_TECNICOS")).base, QStringLiteral("SELECT * FROM V_TA_TECNICOS with(nolock)"));

    // Installed, the user's file holds what the user changed; the rest is read from the installation's.
    const QString usuario = testdb::scratchDir() + QStringLiteral("/casa/.local/share/Lupario");
    // These folders are process-wide, so they stay set until the last line of the test undoes it.
    base::CarpetaPrograma::Fijar(usuario, testdb::scratchDir(), testdb::scratchDir());
    QFile propio(base::CarpetaPrograma::Usuario() + QStringLiteral("/consultas.qmx"));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    // The same record as above with the columns swapped and the condition blank.
    propio.write(campo("CUENTAS", 100) + campo("MA_CUENTAS", 100) + campo("|CODIGO|DESCRIPCION|", 500) + campo("", 500) + "\r\n");
    propio.close();
    b.setArchivoConsultas(propio.fileName());
    // The user's record replaces the installation's as a whole: no TITULO = 0 is carried over from
    // the other one.
    EXPECT_EQ(b.ArmarConsulta(QStringLiteral("MA_CUENTAS")).base, QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS with(nolock)"));
    // The user's file has no record for this table, so the columns come from the first file
    // written. Its blank condition adds no WHERE.
    EXPECT_EQ(b.ArmarConsulta(QStringLiteral("VT_CLIENTES")).base,
              QStringLiteral("SELECT RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)"));
    // Without this, later tests would go on reading definitions from the scratch folders.
    base::CarpetaPrograma::Fijar(QString());
}

TEST(ModeloBuscador, PassesTheModelChecksAndShowsRegionalText)
{
    suite::ModeloBuscador m;
    // Attached before any data is set, so it also watches the resets done by setDatos. In Fatal
    // mode a broken model rule aborts the whole test program instead of failing one check.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The headings are fewer than the columns and the first is empty; a column without a heading
    // shows its field name. The second row has a typed null and an invalid value, both of which a
    // query can return.
    m.setDatos({QStringLiteral("CODIGO"), QStringLiteral("IMPORTE"), QStringLiteral("FECHA")}, {QString(), QStringLiteral("Importe")},
               {{QVariant(QStringLiteral("A")), QVariant(1234.5), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))},
                {QVariant(QStringLiteral("B")), QVariant(QMetaType::fromType<double>()), QVariant()}});
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Importe"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("1234,5"));
    // Midnight is taken as a date without a time, so no 00:00:00 is shown.
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), QString());
    // Qt::UserRole gives the value itself, not the regional text, so it can be read back as a
    // number.
    EXPECT_EQ(m.data(m.index(0, 1), Qt::UserRole).toDouble(), 1234.5);
    EXPECT_EQ(m.columna(QStringLiteral("fecha")), 2);
    // Emptying a filled model must pass the tester as well.
    m.setDatos({}, {}, {});
    EXPECT_EQ(m.rowCount(), 0);
}

// --- the dialog over SQLite ----------------------------------------------------------

class BuscadorDialogoTest : public ::testing::Test {
protected:
    // Builds the database from the script and connects without asking. A failed ASSERT here makes
    // gtest skip the test body, so the tests can rely on an open connection.
    void SetUp() override
    {
        // The message service is shared by all tests; messages left by an earlier one would spoil
        // the check that none was shown.
        dialogs::MessageService::instance().clearShown();
        conexion.setServidor(QStringLiteral("sqlite"));
        conexion.setBaseDatos(testdb::sqliteFile(QString::fromUtf8(testsuite::kCuentas), QStringLiteral("suite.db")));
        ASSERT_TRUE(conexion.Conectar(false)) << conexion.ErrorConexion().Description.toStdString();
        buscador.setCampoClave(QStringLiteral("codigo"));
    }

    // Found by object name: renaming the widget in the dialog makes this return null.
    static QLineEdit* caja(BuscadorDialogo* d) { return d->findChild<QLineEdit*>(QStringLiteral("txtBuscar")); }
    static QTableView* tabla(BuscadorDialogo* d) { return d->findChild<QTableView*>(QStringLiteral("grdResultados")); }

    // Must be declared before buscador, which is built with its address. Members are destroyed in
    // reverse order, so the connection also outlives its user.
    suite::ConexionBaseDatos conexion;
    Buscador buscador{&conexion};
};

TEST_F(BuscadorDialogoTest, TypingSearchesAndEnterChooses)
{
    // Starts at a value no row count can have, so a script that did not run is noticed.
    int iniciales = -1;
    int encontradas = -1;
    QStringList encabezados;
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        iniciales = d->modelo()->rowCount();
        for (int i = 0; i < d->modelo()->columnCount(); ++i) {
            encabezados << d->modelo()->headerData(i, Qt::Horizontal).toString();
        }
        // The apostrophe is part of the test: the text must match O'NEIL without breaking the
        // statement, and in spite of the lower case.
        QTest::keyClicks(caja(d), QStringLiteral("o'ne"));
        QTest::keyClick(caja(d), Qt::Key_Return);   // the search is pending: it runs now
        encontradas = d->modelo()->rowCount();
        QTest::keyClick(caja(d), Qt::Key_Return);   // nothing pending: choose
    });
    buscador.Mostrar(QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(iniciales, 6);
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("TITULO"),
                                        QStringLiteral("MEDIODEPAGO")}));
    EXPECT_EQ(encontradas, 1);
    // The value comes from the key column, codigo in SetUp, matched to CODIGO without regard to
    // case.
    EXPECT_EQ(buscador.ValorElegido(), QStringLiteral("O'NEIL"));
    // With neither extra columns nor multiple choice there is no list at all, which differs from
    // an empty list.
    EXPECT_FALSE(buscador.ValoresElegidos().has_value());
}

TEST_F(BuscadorDialogoTest, EscapeCancels)
{
    // Enter in the grid without moving first takes the top row, code 1.
    guion::alAbrir<BuscadorDialogo>([](BuscadorDialogo* d) { QTest::keyClick(tabla(d), Qt::Key_Return); });
    buscador.Mostrar(QStringLiteral("MA_CUENTAS"));
    ASSERT_EQ(buscador.ValorElegido(), QStringLiteral("1"));
    // The next lookup starts with nothing chosen.
    guion::alAbrir<BuscadorDialogo>([](BuscadorDialogo* d) { QTest::keyClick(tabla(d), Qt::Key_Escape); });
    buscador.Mostrar(QStringLiteral("MA_CUENTAS"));
    // The 1 chosen before must be gone; otherwise a caller would take a cancelled lookup for a
    // choice.
    EXPECT_EQ(buscador.ValorElegido(), QString());
    EXPECT_FALSE(buscador.ValoresElegidos().has_value());
}

TEST_F(BuscadorDialogoTest, WildcardsAndQuotesInTheSearchAreText)
{
    QStringList porcentaje;
    int inyeccion = -1;
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        QTest::keyClicks(caja(d), QStringLiteral("50%"));
        // Runs the pending search at once, so the test does not depend on a delay.
        d->buscarAhora();
        for (int r = 0; r < d->modelo()->rowCount(); ++r) { porcentaje << d->modelo()->valor(r, 0).toString(); }
        caja(d)->setText(QStringLiteral("' OR 1=1 --"));
        d->buscarAhora();
        inyeccion = d->modelo()->rowCount();
        // Closes the dialog so that Mostrar can return.
        d->reject();
    });
    buscador.Mostrar(QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(porcentaje, QStringList{QStringLiteral("1102")});   // not "CAJA 500"
    // Bound as a plain value, the text matches no account. Spliced into the statement it would
    // have returned rows or an error, and the next check excludes the error.
    EXPECT_EQ(inyeccion, 0);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(BuscadorDialogoTest, BigResultsAreLimitedAndSaySo)
{
    // The flags start at the opposite of what is expected, so a script that did not run fails the
    // test.
    bool masAlAbrir = false;
    int filas = -1;
    bool masTrasBuscar = true;
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        auto* mas = d->findChild<QLabel*>(QStringLiteral("lblMas"));
        // isVisibleTo tells whether the label would show along with the dialog, so the result does
        // not depend on the window being on screen.
        masAlAbrir = mas->isVisibleTo(d) && d->hayMasFilas();
        filas = d->modelo()->rowCount();
        // Matches two accounts, O'NEIL by its name PROVEEDOR O'NEIL and 2101, which is below the
        // limit of 4, so the notice must disappear.
        caja(d)->setText(QStringLiteral("proveedor"));
        d->buscarAhora();
        masTrasBuscar = mas->isVisibleTo(d);
        d->reject();
    });
    // Six accounts against a limit of 4: five rows are requested, four are shown and the fifth
    // only proves that there are more.
    buscador.Mostrar(QStringLiteral("MA_CUENTAS"), nullptr, QString(), QString(), QString(), QString(), 4);
    EXPECT_TRUE(masAlAbrir);
    EXPECT_EQ(filas, 4);
    EXPECT_FALSE(masTrasBuscar);
}

TEST_F(BuscadorDialogoTest, ASelectWithOrderAndAnInitialText)
{
    QStringList filas;
    QString titulo;
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        titulo = d->windowTitle();
        // Column 1 holds the code here, because the SELECT names DESCRIPCION first.
        for (int r = 0; r < d->modelo()->rowCount(); ++r) { filas << d->modelo()->valor(r, 1).toString(); }
        // Second row of the filtered list, 1102. The point is relative to the viewport, which is
        // where the clicks must be sent.
        const QPoint punto = tabla(d)->visualRect(d->modelo()->index(1, 0)).center();
        QTest::mouseClick(tabla(d)->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(tabla(d)->viewport(), Qt::LeftButton, {}, punto);
    });
    buscador.setCampoClave(QStringLiteral("Codigo"));
    // The limit 0 means the default. The last argument is a search text already applied when the
    // dialog opens, so the script sees three rows and not six.
    buscador.Mostrar(QStringLiteral("SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY DESCRIPCION DESC"),
                     nullptr, QStringLiteral("Cuentas"), QString(), QString(), QString(), 0, QStringLiteral("caja"));
    EXPECT_EQ(titulo, QStringLiteral("Cuentas"));
    // Descending by description: CAJA 500 comes before CAJA 50% because 0 sorts after the percent
    // sign, and plain CAJA is last.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1103"), QStringLiteral("1102"), QStringLiteral("1101")}));
    EXPECT_EQ(buscador.ValorElegido(), QStringLiteral("1102"));
}

TEST_F(BuscadorDialogoTest, MultipleChoiceKeepsTheOrderChosen)
{
    buscador.setSeleccionMultiple(true);
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        // Sorted by code, the rows are 1, 1101, 1102, 1103, 2101 and O'NEIL. The script picks row
        // 4, then 1, then 2, and drops row 2 again, which leaves 2101 and 1101 in that order. The
        // selection model does not promise the order of choice, so the dialog has to follow the
        // changes itself.
        QItemSelectionModel* sel = tabla(d)->selectionModel();
        sel->select(d->modelo()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(d->modelo()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(d->modelo()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(d->modelo()->index(2, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QTest::keyClick(tabla(d), Qt::Key_Return);
    });
    buscador.Mostrar(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO"));
    ASSERT_TRUE(buscador.ValoresElegidos().has_value());
    EXPECT_EQ(*buscador.ValoresElegidos(), (QStringList{QStringLiteral("2101"), QStringLiteral("1101")}));
    // With several rows chosen, the single value is the first one picked.
    EXPECT_EQ(buscador.ValorElegido(), QStringLiteral("2101"));
}

TEST_F(BuscadorDialogoTest, ExtraColumnsComeBackWithASingleChoice)
{
    // Columnas hands out the list itself, not a copy, so the name added here is still there when
    // its address is passed to Mostrar.
    buscador.Columnas() << QStringLiteral("DESCRIPCION");
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        // The filter leaves out the title account 1, so row 1 is 1102.
        tabla(d)->setCurrentIndex(d->modelo()->index(1, 0));
        // Key_Enter is the one on the numeric keypad; the other tests press Key_Return.
        QTest::keyClick(tabla(d), Qt::Key_Enter);
    });
    buscador.Mostrar(QStringLiteral("MA_CUENTAS"), &buscador.Columnas(), QString(), QString(), QStringLiteral("TITULO = 0"));
    EXPECT_EQ(buscador.ValorElegido(), QStringLiteral("1102"));
    ASSERT_TRUE(buscador.ValoresElegidos().has_value());
    // The list holds the values of the extra columns; the key stays in ValorElegido.
    EXPECT_EQ(*buscador.ValoresElegidos(), QStringList{QStringLiteral("CAJA 50%")});
}

TEST_F(BuscadorDialogoTest, BuscarEnTablaHandsTheChosenCodeBack)
{
    QStringList campos;
    guion::alAbrir<BuscadorDialogo>([&](BuscadorDialogo* d) {
        campos = d->modelo()->campos();
        // No filter this time: row 0 is the title account 1, so row 2 is 1102.
        tabla(d)->setCurrentIndex(d->modelo()->index(2, 0));
        QTest::keyClick(tabla(d), Qt::Key_Return);
    });
    QString valor;
    QString codigo = QStringLiteral("Codigo");
    QString extra = QStringLiteral("Descripcion");
    QString descripcion = QStringLiteral("Descripcion");
    // codigo works both ways: it goes in as the name of the key column and comes back as the
    // chosen code. valor receives the code too.
    EXPECT_EQ(conexion.BuscarEnTabla(QStringLiteral("MA_CUENTAS"), valor, codigo, extra, descripcion),
              QStringLiteral("1102"));
    // extra and descripcion name the same column, which is shown once.
    EXPECT_EQ(campos, (QStringList{QStringLiteral("Codigo"), QStringLiteral("Descripcion")}));
    EXPECT_EQ(codigo, QStringLiteral("1102"));
    EXPECT_EQ(valor, QStringLiteral("1102"));

    guion::alAbrir<BuscadorDialogo>([](BuscadorDialogo* d) { d->reject(); });
    // Has to be set again, because the first call replaced the column name with 1102.
    codigo = QStringLiteral("Codigo");
    conexion.BuscarEnTabla(QStringLiteral("MA_CUENTAS"), valor, codigo, extra, descripcion);
    // After a cancelled lookup the column name must not remain, or the caller would read it as a
    // code.
    EXPECT_EQ(codigo, QString());
}

TEST_F(BuscadorDialogoTest, TheProgramWideLookupRunsOnTheProgramsConnection)
{
    suite::Conexion().setServidor(QStringLiteral("sqlite"));
    // Points the shared connection at the fixture's file, which already holds the cash register
    // table.
    suite::Conexion().setBaseDatos(conexion.OpcionesConexion().database);
    ASSERT_TRUE(suite::Conexion().Conectar(false));
    suite::Consultas().setCampoClave(QStringLiteral("IDCAJAS"));
    guion::alAbrir<BuscadorDialogo>([](BuscadorDialogo* d) { QTest::keyClick(tabla(d), Qt::Key_Return); });
    suite::Consultas().Mostrar(QStringLiteral("@ADMIN_V_TA_Cajas"));
    // The code comes back with the blanks it is stored with.
    EXPECT_EQ(suite::Consultas().ValorElegido(), QStringLiteral("1   "));
    // The shared objects outlive the test; releasing them keeps this connection and key field from
    // reaching the next one.
    suite::LiberarInstancias();
}

TEST_F(BuscadorDialogoTest, RowsThatCannotBeReadReachTheCaller)
{
    // No script is queued because no dialog should open: the error has to leave Mostrar first.
    EXPECT_THROW(buscador.Mostrar(QStringLiteral("NO_EXISTE")), base::RuntimeError);
    EXPECT_EQ(buscador.ValorElegido(), QString());
}

} // namespace
