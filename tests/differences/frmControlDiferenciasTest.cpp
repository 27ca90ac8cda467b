/*
 * Drives the differences window against a temporary database and checks what a user would notice:
 * the boxes, the messages, the HTML page written to disk, the browser that shows it and the rows
 * left in MV_ASIENTOS. The Ventana fixture resets the shared program state, and abrir() then
 * creates the database, sets the command line and loads the form, in that order. [F9] writes the
 * list to the report file, which the tests read back from disk while the browser loads it.
 * EnlacesHostiles extends that fixture: it lists one prepared row at a time, clicks its link in
 * the web view and compares the table before and after. Modal dialogs are answered by code set up
 * before they open, because the key or click that opens them gives the test no later chance.
 */
#include "differences/frmControlDiferencias.h"

#include "DatosPrueba.h"
#include "differences/frmCambioEstado.h"
#include "platform/base/Cp1252.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "support/EnlaceEnPagina.h"
#include "platform/ado/Ado.h"
#include "platform/base/Servicio.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/BuscadorDialogo.h"
#include "suite/DialogoFecha.h"
#include "support/GuionModal.h"
#include "support/LimiteArchivo.h"
#include "suite/ModeloBuscador.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Reads the report from disk, not from the browser, and decodes it as Windows-1252. A file that
// can't be opened gives an empty string, so a contains() check on it is just false; that lets a
// caller poll a page that is still to be written.
QString leerPagina(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    return base::Cp1252::decode(f.readAll());
}

// The period, accounts with an optional code, and the differences of the state-change data.
QString datosVentana()
{
    // The script text runs in order, so a test can append statements that undo part of it, as the
    // one that deletes the MV_EJERCICIOS row does. Account 2110101 has the optional code ACM and
    // 2110200 has NULL, which gives the account boxes one code to translate.
    return pruebas::datosCambioEstado() +
           QStringLiteral(
               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PERIODO', '2024')\n"
               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CFONDO', '65535')\n"
               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CLETRA', '255')\n"
               "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (2024, "
               "'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00')\n"
               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL) VALUES ('2110101', 'ACME', 'ACM')\n"
               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL) VALUES ('2110200', 'ACME SUR', NULL)\n") +
           pruebas::insertar([] {
               // A second difference, number 00000050, set apart from the 00000042 of the base
               // data by its name, account and date. Its state is NULL rather than 0, so the tests
               // also cover a row whose state was not filled in.
               pruebas::Linea l;
               l.numero = QStringLiteral("'00000050'");
               l.fecha = QStringLiteral("'2024-03-09 00:00:00'");
               l.estado = QStringLiteral("NULL");
               l.cabCuenta = QStringLiteral("'2110200'");
               l.cabNombre = QStringLiteral("'ACME SUR'");
               return l;
           }());
}

// The program started on a database of its own, with the window loaded.
class Ventana : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state behind the program is shared by the whole process, so it is cleared before
        // anything is set; resetting later would undo the folders given next.
        prueba::reiniciarTodo();
        startup::setCarpetaDelPrograma(programa.path());
        suite::ArchivoIni().setCarpetaPrograma(programa.path());
        // Replaces the end of the program with a note of its exit code, so a failed start can be
        // checked from inside the test process.
        startup::setFinPrograma([this](int c) { codigoFin = c; });
        // Only the owner may enter this folder, so a page kept out of it is not kept out because
        // the folder is open to others. TEMP points to it for the tests that don't set their own.
        QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TEMP", temporal.path().toUtf8());
    }
    void TearDown() override
    {
        // The window goes first, while the folders, the TEMP variable and the shared state it was
        // loaded with are still in place. The end-of-program callback is then removed because it
        // captures this fixture, which is about to disappear.
        ventana.reset();
        qunsetenv("TEMP");
        startup::setFinPrograma({});
        startup::setCarpetaDelPrograma(QString());
        prueba::reiniciarTodo();
    }

    // Starts the window as the program would and returns false if the load fails, in which case it
    // is never shown. Tests wrap it in ASSERT_TRUE because the later helpers use the window and
    // the open connection.
    bool abrir(const QString& datos = datosVentana())
    {
        base = prueba::nuevaBaseDatos(datos);
        // Must precede Cargar(), which opens the connection from these parameters.
        startup::setLineaComandos(testdb::parametrosPrograma(base));
        ventana = std::make_unique<differences::frmControlDiferencias>();
        // Counts the window's own requests to end the program. This is a separate route from
        // startup's callback, which stores codigoFin.
        ventana->setFinPrograma([this] { ++fines; });
        if (!ventana->Cargar()) { return false; }
        ventana->resize(1200, 700);
        ventana->show();
        // Focus, key and mouse checks need a window that is really on screen, so success is
        // reported only once it is exposed.
        return QTest::qWaitForWindowExposed(ventana.get());
    }

    // Asks through the program's own connection, so it works only while that connection is open.
    // After the window has closed the program, the database file has to be opened separately.
    QVariant valor(const QString& sql) { return testdb::scalar(suite::Conexion().ConexionAdo(), sql); }
    // Returns the live list, not a copy: messages shown after the call appear in it, and
    // clearShown() empties it.
    const QList<dialogs::ShownMessage>& mensajes() { return dialogs::MessageService::instance().shown(); }

    // The page of the last [F9], once the browser shows it.
    QString cargarLista()
    {
        // The key goes to a text box, as when a user presses it while typing. The text returned
        // comes from the report file, so a wrong navigation has to be caught separately through
        // LocationURL().
        QTest::keyClick(ventana->Caja(QStringLiteral("Nombre")), Qt::Key_F9);
        EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
        return leerPagina(ventana->ArchivoReporte());
    }

    // The folders are declared before the window so that they outlive it: members are destroyed in
    // reverse order.
    QTemporaryDir programa;
    QTemporaryDir temporal;
    QString base;
    std::unique_ptr<differences::frmControlDiferencias> ventana;
    // -1 means that no exit code has been reported yet.
    int codigoFin = -1;
    int fines = 0;
};

} // namespace

TEST_F(Ventana, LoadShowsThePeriodDatesAndABlankPage)
{
    ASSERT_TRUE(abrir());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Devuviv uv Ozizidazari"));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Fecha_Desde"))->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Fecha_Hasta"))->text(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(ventana->CarpetaTemporal(), suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()));
    EXPECT_EQ(ventana->ArchivoReporte(), ventana->CarpetaTemporal() + QStringLiteral("ViviDIRI.htm"));
    EXPECT_TRUE(QFileInfo::exists(ventana->CarpetaTemporal() + QStringLiteral("Style_ViviDIRI.css")));
    EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl(QStringLiteral("about:blank")));
    // The load adds one access row with EGRESO empty. The [Esc] test looks for the other half, the
    // same kind of row with EGRESO filled in.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL")).toInt(), 1);
    EXPECT_TRUE(mensajes().isEmpty());
    // The state list: shown text, blanks and the code last.
    ASSERT_EQ(ventana->lstEstados->count(), 5);
    // The padding depends on the row. Row 1 has 46 characters of text, 52 blanks and the code, 99
    // in all, while row 4 has 16, 103 and 1, which makes 120. Code that needs the state must
    // therefore take it from the end of the text, not from a fixed column.
    EXPECT_EQ(ventana->lstEstados->item(1)->text(),
              QStringLiteral("1 - En Espera de Nota de Credito del Proveedor") + QString(52, QLatin1Char(' ')) +
                  QLatin1Char('1'));
    EXPECT_EQ(ventana->lstEstados->item(4)->text().size(), 16 + 103 + 1);
}

TEST_F(Ventana, ThePagesGoToTheRunsOwnFolderWhateverTempSays)
{
    // Tries a folder shared by all users and one private to this user; neither may be used
    // directly, whatever its permissions. Each turn sets TEMP before abrir(), so the window loads
    // with that value.
    for (const QString& temp : {QStringLiteral("/tmp"), temporal.path()}) {
        qputenv("TEMP", temp.toUtf8());
        ASSERT_TRUE(abrir());
        EXPECT_EQ(ventana->CarpetaTemporal(), suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()));
        EXPECT_NE(ventana->CarpetaTemporal(), temp + QLatin1Char('/'));
        // The mask 0x0077 covers Qt's read, write and execute flags for the group and for others.
        // A result of 0 means that nobody but the owner has access.
        EXPECT_EQ(QFileInfo(ventana->CarpetaTemporal()).permissions() & 0x0077, 0) << "private to the user";
        EXPECT_TRUE(QFileInfo::exists(ventana->CarpetaTemporal() + QStringLiteral("Style_ViviDIRI.css")));
        // Destroys this window before the next turn. Otherwise abrir() would build the new one
        // while the old one still existed, since make_unique runs before the assignment frees the
        // previous window.
        ventana.reset();
    }
}

TEST_F(Ventana, WithoutAConnectionTheLoadEndsTheProgram)
{
    // Names a database file that does not exist in the program folder. abrir() is not used here
    // because it would create a valid database and overwrite this command line.
    startup::setLineaComandos(QStringLiteral("@server=sqlite; @dbname=") + programa.filePath(QStringLiteral("falta.db")) +
                              QStringLiteral("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;"));
    ventana = std::make_unique<differences::frmControlDiferencias>();
    EXPECT_FALSE(ventana->Cargar());
    // The failure arrives through startup's callback, so codigoFin is checked and not the window's
    // counter.
    EXPECT_EQ(codigoFin, startup::CodigoSinConexion);
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Ventana, APeriodWithoutItsRowShowsTheErrorAndLeavesTheDates)
{
    // The answers are queued before the load because the error message asks for one while Cargar()
    // is still running. The load must still succeed: a missing period leaves the dates empty but
    // does not close the window.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    ASSERT_TRUE(abrir(datosVentana() + QStringLiteral("DELETE FROM MV_EJERCICIOS\n")));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Fecha_Desde"))->text(), QString());
    ASSERT_GE(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].text.contains(QStringLiteral("AsignarDatos")));
}

TEST_F(Ventana, F9WithNoStateSelectedListsEveryStateAndKeepsTheCurrentItem)
{
    ASSERT_TRUE(abrir());
    // NoUpdate moves the current row without selecting it, so the list has a current item and no
    // selected state. That is the case in which [F9] has to select all five rows itself.
    ventana->lstEstados->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    const QString pagina = cargarLista();
    for (int i = 0; i < 5; ++i) { EXPECT_TRUE(ventana->lstEstados->item(i)->isSelected()) << i; }
    EXPECT_EQ(ventana->lstEstados->currentRow(), 2);
    // Both differences: the one in state 0 and the one whose state is NULL.
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_")));
    // The NULL state is written as 0 in the link, so both differences carry the prefix
    // _CambioEstado_0_.
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000050_")));
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoReporte()));
}

// The disk fills up while [F9] writes the list: the error names the cause and
// the folder (never "Unknown error"), and the list written before stays.
TEST_F(Ventana, AFullDiskWhileTheListIsWrittenIsToldWithItsFolder)
{
    ASSERT_TRUE(abrir());
    // A complete list is written first, so there is an earlier page whose survival can be checked.
    const QString antes = cargarLista();
    ASSERT_TRUE(antes.contains(QStringLiteral("NUMERO_00000050_")));
    ASSERT_TRUE(mensajes().isEmpty());
    {
        // Caps the size a file may reach at 1024 bytes, less than the list needs, so the write
        // fails partway. The cap lasts only for this block, and Activo() stops the test if it
        // could not be set, since the rest would then prove nothing.
        LimiteArchivo limite(1024);
        ASSERT_TRUE(limite.Activo());
        QTest::keyClick(ventana->Caja(QStringLiteral("Nombre")), Qt::Key_F9);
    }
    ASSERT_EQ(mensajes().size(), 1);
    const QString carpeta = QDir::cleanPath(ventana->CarpetaTemporal());
    const QString texto = mensajes().first().text;
    EXPECT_TRUE(texto.contains(QStringLiteral("No se pudo escribir el archivo %1: superó el tamaño máximo que se permite a un "
                                              "archivo en la carpeta %2. El archivo anterior queda como estaba.")
                                   .arg(ventana->ArchivoReporte(), carpeta)))
        << texto.toStdString();
    // The earlier page must be complete, so a failed write may not have truncated or partly
    // replaced it.
    EXPECT_EQ(leerPagina(ventana->ArchivoReporte()), antes);
    // Hidden files are included and filter() matches ".htm" anywhere in the name, so a
    // half-written file with a dot in front or an extra suffix would show up as well.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".htm")),
              QStringList{QStringLiteral("ViviDIRI.htm")}) << "no new file is left behind";
}

// From [F9] until its page is laid out the window shows it is working: a busy
// cursor and a line that says the list is loading, still there when the page
// has loaded; once it is laid out, neither.
TEST_F(Ventana, WhileTheListLoadsTheWindowShowsItIsWorking)
{
    ASSERT_TRUE(abrir());
    // The blank page of the load must be laid out first; otherwise its own busy state could be
    // taken for that of the list.
    ASSERT_TRUE(ventana->wbExplorer->waitForLayout());
    auto* linea = ventana->wbExplorer->findChild<QLabel*>(QStringLiteral("lblCargando"));
    ASSERT_NE(linea, nullptr);
    // True only when the cursor is set, has the busy shape and the label is visible, all at once.
    // A false result therefore doesn't show that all of them are gone, which is why the cursor and
    // the label are checked one by one at the end.
    auto trabajando = [linea] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor && linea->isVisible();
    };
    EXPECT_FALSE(trabajando());
    bool trabajandoAlCargar = false;
    // Takes a sample at the moment the page reports that it has loaded. By the time waitForLoad()
    // returns, the layout might be finished too, and a check made then could miss the state in
    // between.
    QObject::connect(ventana->wbExplorer, &browser::WebBrowser::navigateComplete, linea,
                     [&](const QUrl&, bool) { trabajandoAlCargar = trabajando(); });

    QTest::keyClick(ventana->Caja(QStringLiteral("Nombre")), Qt::Key_F9);
    // Checked straight after the key press, before the test waits for anything: the busy signs
    // must be set by the [F9] handling itself.
    EXPECT_TRUE(trabajando());
    EXPECT_EQ(linea->text(), QStringLiteral("Cargando la lista de diferencias, aguarde por favor..."));
    ASSERT_TRUE(ventana->wbExplorer->waitForLoad());
    EXPECT_TRUE(trabajandoAlCargar) << "a page just loaded is not laid out yet";
    ASSERT_TRUE(ventana->wbExplorer->waitForLayout());
    EXPECT_FALSE(trabajando());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(linea->isVisible());
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoReporte()));
}

TEST_F(Ventana, TheFilterBoxesReachThePage)
{
    ASSERT_TRUE(abrir());
    // The blanks around the name must not reach the filter, or no row would match, yet the box
    // keeps them as typed. ACME SUR selects 00000050 only, because 00000042 carries the name ACME.
    ventana->Caja(QStringLiteral("Nombre"))->setText(QStringLiteral("  ACME SUR "));
    const QString pagina = cargarLista();
    EXPECT_TRUE(pagina.contains(QStringLiteral("NUMERO_00000050_")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("NUMERO_00000042_")));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Nombre"))->text(), QStringLiteral("  ACME SUR "));
}

TEST_F(Ventana, AccountBoxesAreCheckedOnEnter)
{
    ASSERT_TRUE(abrir());
    QLineEdit* desde = ventana->Caja(QStringLiteral("CUENTA_Desde"));
    QLineEdit* hasta = ventana->Caja(QStringLiteral("CUENTA_hasta"));

    // An optional code becomes the main code and the focus moves on.
    desde->setFocus();
    // Typed in lower case although the stored code is ACM, so the match must ignore case. The box
    // ends up with the main code, 2110101.
    desde->setText(QStringLiteral("acm"));
    QTest::keyClick(desde, Qt::Key_Return);
    EXPECT_EQ(desde->text(), QStringLiteral("2110101"));
    EXPECT_FALSE(ventana->ValidacionFallida());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), hasta);

    // An unknown account is refused and the focus stays.
    desde->setFocus();
    desde->setText(QStringLiteral("999"));
    QTest::keyClick(desde, Qt::Key_Return);
    EXPECT_TRUE(ventana->ValidacionFallida());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(mensajes()[0].text, QStringLiteral("La cuenta ingresada es inexistente."));
    EXPECT_EQ(mensajes()[0].title, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(QApplication::focusWidget(), desde);

    // Other boxes are not checked.
    QLineEdit* nombre = ventana->Caja(QStringLiteral("Nombre"));
    nombre->setFocus();
    nombre->setText(QStringLiteral("nadie"));
    // CampoValida() is called directly and accepts a text that is no account. The message count
    // stays at the 1 left by the refused account above, so nothing new was shown.
    EXPECT_TRUE(ventana->CampoValida(nombre));
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(Ventana, AFocusedBoxTakesTheSessionColoursAndDateBoxesFilterKeys)
{
    ASSERT_TRUE(abrir());
    QLineEdit* fecha = ventana->Caja(QStringLiteral("Fecha_Hasta"));
    fecha->setFocus();
    // The colours and the current box are updated when the focus event is handled, so pending
    // events are run before they are read.
    QApplication::processEvents();
    EXPECT_EQ(ventana->CajaActual(), 1);
    // The configured colours keep red in the lowest byte: 65535 is 0x00FFFF, red 255, green 255
    // and blue 0, which a style sheet writes as #ffff00. In the same way 255 is red alone,
    // #ff0000.
    EXPECT_TRUE(fecha->styleSheet().contains(QStringLiteral("#ffff00")));   // CFONDO 65535 (BGR)
    EXPECT_TRUE(fecha->styleSheet().contains(QStringLiteral("#ff0000")));   // CLETRA 255
    EXPECT_EQ(fecha->selectedText(), QStringLiteral("31/12/2024"));

    fecha->clear();
    // The x is dropped and both the dash and the dot become slashes, so 1x5-03.2024 ends as
    // 15/03/2024.
    QTest::keyClicks(fecha, QStringLiteral("1x5-03.2024"));
    EXPECT_EQ(fecha->text(), QStringLiteral("15/03/2024"));

    ventana->Caja(QStringLiteral("Nombre"))->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(fecha->styleSheet().contains(QStringLiteral("#ffffff")));
}

// A date box is checked before the list is loaded: a text that is no date is
// told once, naming the box and the form, with the focus back in the box and
// nothing loaded; a date in any accepted form is written in the short form.
// One F9 is one load wherever the focus is.
TEST_F(Ventana, F9ChecksTheDateBoxesBeforeLoading)
{
    // One attempt at [F9]: the text is typed into caja and the key is pressed in foco, which may
    // be another box, the list or the button. The strings are UTF-8 because the messages contain
    // accents and angle quotes.
    struct Caso {
        const char* caja;
        const char* tecleado;
        const char* queda;     // the box's text afterwards
        const char* mensaje;   // nullptr: the list loads
        const char* foco;      // where F9 is pressed
    };
    // In ab/cd/2026 the key filter drops the letters before any check, so the box holds //2026 and
    // the message quotes that and not what was typed. In the last case 1/3/24 is accepted: day and
    // month gain a zero and the year becomes 2024.
    const Caso casos[] = {
        {"Fecha_Desde", "32/13/2026", "32/13/2026",
         "«32/13/2026» no es una fecha válida en «Fecha desde».\nEscriba la fecha como dd/mm/aaaa.", "txtFields_4"},
        {"Fecha_Hasta", "ab/cd/2026", "//2026", "«//2026» no es una fecha válida en «Fecha hasta».\nEscriba la fecha como dd/mm/aaaa.",
         "lstEstados"},
        {"Fecha_Hasta", "2026", "2026", "«2026» no es una fecha válida en «Fecha hasta».\nEscriba la fecha como dd/mm/aaaa.",
         "CmdActualizar"},
        {"Fecha_Desde", "1/3/24", "01/03/2024", nullptr, "txtFields_0"},
    };
    ASSERT_TRUE(abrir());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        dialogs::MessageService::instance().clearShown();
        // The page of the load before is deleted, so a report file found after a refused date
        // could only come from this [F9].
        QFile::remove(ventana->ArchivoReporte());
        QLineEdit* caja = ventana->Caja(QString::fromLatin1(c.caja));
        caja->clear();
        // Real key presses are needed here: setText() would bypass the key filter and leave the
        // letters in the box.
        QTest::keyClicks(caja, QString::fromUtf8(c.tecleado));
        QWidget* foco = ventana->findChild<QWidget*>(QString::fromLatin1(c.foco));
        ASSERT_TRUE(foco);
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_F9);
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.queda));
        if (!c.mensaje) {
            EXPECT_TRUE(mensajes().isEmpty());
            EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
            // The new start date, 01/03/2024, still includes the difference of 9 March, so its
            // number proves that the list was written with the corrected date.
            EXPECT_TRUE(leerPagina(ventana->ArchivoReporte()).contains(QStringLiteral("NUMERO_00000050_")));
            continue;
        }
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_EQ(mensajes()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(mensajes()[0].title, QStringLiteral("Aviso al operador"));
        EXPECT_EQ(QApplication::focusWidget(), caja);
        EXPECT_FALSE(QFile::exists(ventana->ArchivoReporte()));
        // Restores the period's date; otherwise the next case would fail on this box and its
        // message would name the wrong one.
        caja->setText(QString::fromLatin1(c.caja) == QLatin1String("Fecha_Desde") ? QStringLiteral("01/01/2024")
                                                                                  : QStringLiteral("31/12/2024"));
    }
}

TEST_F(Ventana, F5LooksUpAccountsAndDates)
{
    ASSERT_TRUE(abrir());
    QLineEdit* origen = ventana->Caja(QStringLiteral("tc_origen"));
    origen->setFocus();
    QApplication::processEvents();
    // Registered before [F5] because the dialog is handled while the key press is still being
    // processed: the box is checked as soon as keyClick() returns. The row is found by the code in
    // column 0, so the order of the accounts doesn't matter.
    guion::alAbrir<suite::BuscadorDialogo>([](suite::BuscadorDialogo* b) {
        for (int r = 0; r < b->modelo()->rowCount(); ++r) {
            if (b->modelo()->valor(r, 0).toString() == QLatin1String("2110200")) {
                b->findChild<QTableView*>()->setCurrentIndex(b->modelo()->index(r, 0));
            }
        }
        b->elegir();
    });
    QTest::keyClick(origen, Qt::Key_F5);
    EXPECT_EQ(origen->text(), QStringLiteral("2110200"));

    QLineEdit* desde = ventana->Caja(QStringLiteral("Fecha_Desde"));
    // Closing the search dialog may leave the window inactive, and a box gets the focus only in an
    // active window. Without this wait [F5] could act while another box was still the current one.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    desde->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(ventana->CajaActual(), 0);
    guion::alAbrir<suite::DialogoFecha>([](suite::DialogoFecha* d) {
        // 29 February exists only in leap years such as 2024, so the date must come back as
        // picked, not rebuilt from separate parts.
        d->setFecha(QDate(2024, 2, 29));
        d->accept();
    });
    QTest::keyClick(desde, Qt::Key_F5);
    EXPECT_EQ(desde->text(), QStringLiteral("29/02/2024"));
}

TEST_F(Ventana, EscInABoxClosesTheProgramAndStampsTheExit)
{
    ASSERT_TRUE(abrir());
    QLineEdit* nombre = ventana->Caja(QStringLiteral("Nombre"));
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Escape);
    // Exactly one request to end: the key and the closing of the window that follows must not both
    // count.
    EXPECT_EQ(fines, 1);
    EXPECT_FALSE(ventana->isVisible());
    // The connection was released with the program; the log row is read from the file.
    ado::Connection c;
    ado::ConnectionOptions o;
    // A connection of the test's own, opened on the database that abrir() created. valor() would
    // go through the program's connection, which is no longer open.
    o.database = base;
    c.Open(o);
    // The row that the load left open now has its exit time.
    EXPECT_EQ(testdb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NOT NULL")).toInt(), 1);
}

TEST(VentanaDisposicion, ResizeRulesSkipNegativeSizes)
{
    // Disponer() is a static calculation from the new size and the current sizes, so neither a
    // window nor a database is needed. The current values matter because a size that would turn
    // negative is taken from them unchanged.
    differences::frmControlDiferencias::Disposicion actual;
    actual.encabezadoTop = 0;
    actual.encabezadoHeight = 1515;
    actual.encabezadoWidth = 9090;
    actual.cerrarWidth = 900;
    actual.actualizarWidth = 870;
    actual.estadosLeft = 4500;
    actual.estadosWidth = 2565;
    actual.navegadorWidth = 9045;
    actual.navegadorHeight = 2895;
    actual.barraWidth = 9810;

    const auto d = differences::frmControlDiferencias::Disponer(12000, 8000, actual);
    EXPECT_EQ(d.navegadorLeft, 20);
    EXPECT_EQ(d.navegadorTop, 1515);
    // The browser gets what is left below the header: 8000 - 1515 - 700 = 5785.
    EXPECT_EQ(d.navegadorHeight, 8000 - 1515 - 700);
    EXPECT_EQ(d.navegadorWidth, 12000 - 20 - 200);
    EXPECT_EQ(d.encabezadoWidth, 11800);
    // The buttons are placed from the right edge of the header: Cerrar at 11800 - 900 - 300 =
    // 10600, and Actualizar to its left at 10600 - 870 - 300 = 9430.
    EXPECT_EQ(d.cerrarLeft, 11800 - 900 - 300);
    EXPECT_EQ(d.actualizarLeft, 11800 - 900 - 300 - 870 - 300);
    // The state list takes the width left over beside the two buttons: 11800 - 4500 - 900 - 870 -
    // 1000 = 4530.
    EXPECT_EQ(d.estadosWidth, 11800 - 4500 - 900 - 870 - 1000);
    EXPECT_EQ(d.panelWidth, 9810 - 150);

    // Too small: the sizes that would be negative keep their values, the positions move.
    const auto p = differences::frmControlDiferencias::Disponer(6000, 2000, actual);
    // 2000 - 1515 - 700 is -215, so the height stays at 2895. The width, 6000 - 220 = 5780, is
    // still positive and does change.
    EXPECT_EQ(p.navegadorHeight, 2895);
    EXPECT_EQ(p.navegadorWidth, 6000 - 220);
    EXPECT_EQ(p.encabezadoWidth, 5800);
    // 5800 - 4500 - 900 - 870 - 1000 is -1470, so the list keeps its 2565.
    EXPECT_EQ(p.estadosWidth, 2565);
    EXPECT_EQ(p.cerrarLeft, 5800 - 1200);
}

TEST_F(Ventana, EndToEndAStateLinkChangesTheStateAndReloadsTheList)
{
    ASSERT_TRUE(abrir());
    const QString antes = cargarLista();
    ASSERT_TRUE(antes.contains(QStringLiteral("<TD CLASS=TableRow> 0</TD><TD CLASS=TableRow><A HREF=_CambioEstado_0_TC_"
                                              "NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FCC_CPTE-ORIGEN_"
                                              "000100000123A_Cabcuenta_2110101_CabNombre_ACME>")));

    // Finds the point to click from the marker in the link and its visible text. It is empty when
    // there is no such link, so it is checked before use.
    const auto punto = testweb::centroDeEnlace(ventana->wbExplorer, QStringLiteral("00000042"), QStringLiteral("Cambiar Estado"));
    ASSERT_TRUE(punto.has_value());

    // The dialog opens with the link's values; the user picks state 2 and accepts.
    QString comprobante, origen, anterior;
    int preseleccion = -1;
    bool abierto = false;
    // Copies the labels and the preselected index before accepting, because they can't be relied
    // on once the dialog has closed. The values are compared later, outside the callback, where a
    // failed ASSERT can end the test.
    guion::alAbrir<differences::frmCambioEstado>([&](differences::frmCambioEstado* f) {
        abierto = true;
        comprobante = f->lblCpte->text();
        origen = f->lblCpteOrigen->text();
        anterior = f->lblEstado->text();
        preseleccion = f->dpdEstadoNuevo->currentIndex();
        f->dpdEstadoNuevo->setCurrentIndex(2);
        f->CmdAceptar->click();
    });
    // A QWebEngineView hands its input to an inner widget, its focus proxy. Mouse events sent to
    // the view itself would not reach the page.
    QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
    // A view still busy with its first paint can miss a click; a missed one is repeated, each
    // time waited on longer (a machine busy with other browsers answers late).
    for (int intento = 0; intento < 3 && !abierto; ++intento) {
        QTest::mouseMove(superficie, *punto);
        QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
        // The waits are 5, 10 and 15 seconds, so the test gives up after 30 seconds at most. The
        // flag is set by the dialog's script, so a slow answer to an earlier click also ends the
        // loop.
        if (QTest::qWaitFor([&] { return abierto; }, 5000 * (intento + 1))) { break; }
    }
    ASSERT_TRUE(abierto);

    // The list reloads with the new state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leerPagina(ventana->ArchivoReporte()).contains(
                                          QStringLiteral("_CambioEstado_2_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_")); },
                                20000));
    EXPECT_EQ(comprobante, QStringLiteral("NCPE 0001-00000042 X"));
    EXPECT_EQ(origen, QStringLiteral("FCC 000100000123A"));
    EXPECT_EQ(anterior, QStringLiteral("0"));
    // The entry is in state 0 and the dialog already proposes index 1, so the test picks 2 to show
    // that the choice is saved and not the proposal.
    EXPECT_EQ(preseleccion, 1);
    // Both lines of the entry must change, while the two lines of its origin voucher, FCC, keep
    // state 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND NUMERO='00000042' AND ESTADO=2")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='FCC' AND ESTADO=0")).toInt(), 2);
    EXPECT_TRUE(mensajes().isEmpty());
    // The page stays the list: the link itself was not followed.
    EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoReporte()));
}

// Hostile rows on the differences page, driven by real clicks in the web view:
// each row's "Cambiar Estado" and "Modificar" act on exactly that row, or are
// refused with the reason, whatever its values hold (marker words, blanks,
// markup, percent signs, quotes, very long text, characters outside Windows-1252).
namespace {

// The expected end of a click on a row's link. The state change and the modification have separate
// expectations, because the same hostile value can be harmless to one and stop the other.
enum class Resultado {
    Actua,          // acts on exactly this row
    Rechaza,        // refused with the reason
    NoEncontrado,   // modify: the entry of its origin voucher is not found (the "Registraciones Directas" notice)
};

// One hostile row: hostil receives an ordinary line and overwrites only the fields under test. The
// two results say what each of the row's links must then do.
struct Fila {
    const char* nombre;
    std::function<void(pruebas::Linea&)> hostil;   // values as SQL literals
    Resultado cambioEstado;
    Resultado modificar;
};

// Turns a text into a quoted SQL literal. The fields of Linea are pasted into INSERT statements as
// they are, so a value with quotes such as O'B would break the script without it.
QString lit(const QString& valor) { return ado::QuoteText(valor); }

// 59 characters repeated 60 times, 3540 in all. Each repetition is also shaped like a complete
// link to voucher 00000848, so a reader that searches the text for markers would find the wrong
// entry.
const QString kNombreLargo = QStringLiteral("_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000848_LETRA_X ").repeated(60);
const QString kNoWindows1252 = QStringLiteral("漢字 😀 \u200Fשלום\u200F");

const QList<Fila>& filas()
{
    // Markers inside the number, the branch, the letter or the origin voucher leave a link that
    // can't be split with certainty, so both actions must refuse it. In the account or the name
    // they must not matter. A marker in the origin type falls in between: the state change works,
    // but the modification looks for an origin voucher that doesn't exist. The position in this
    // list also gives each row its number and date, so the order may change freely.
    static const QList<Fila> f = {
        {"number holding markers", [](pruebas::Linea& l) { l.numero = lit(QStringLiteral("00000848_LETRA_X_TIPOORIGEN_FPC")); },
         Resultado::Rechaza, Resultado::Rechaza},
        {"branch holding markers", [](pruebas::Linea& l) { l.sucursal = lit(QStringLiteral("0001_NUMERO_00000848")); },
         Resultado::Rechaza, Resultado::Rechaza},
        {"letter holding markers",
         [](pruebas::Linea& l) { l.letra = lit(QStringLiteral("X_TIPOORIGEN_FPC_CPTE-ORIGEN_000100000999A")); },
         Resultado::Rechaza, Resultado::Rechaza},
        {"origin voucher holding markers",
         [](pruebas::Linea& l) {
             l.tcOrigen = lit(QStringLiteral("FPC"));
             l.cpteOrigen = lit(QStringLiteral("000100000999A_Cabcuenta_2110101"));
         },
         Resultado::Rechaza, Resultado::Rechaza},
        {"origin type holding markers",
         [](pruebas::Linea& l) { l.tcOrigen = lit(QStringLiteral("FPC_CPTE-ORIGEN_000100000999A")); }, Resultado::Actua,
         Resultado::NoEncontrado},
        {"account holding markers",
         [](pruebas::Linea& l) { l.cabCuenta = lit(QStringLiteral("_TC_NCPE_SUCURSAL_0001_NUMERO_00000848")); },
         Resultado::Actua, Resultado::Actua},
        {"name holding markers",
         [](pruebas::Linea& l) { l.cabNombre = lit(QStringLiteral("_CambioEstado_3_TC_NCPE_SUCURSAL_0001_NUMERO_00000848_LETRA_X")); },
         Resultado::Actua, Resultado::Actua},
        {"blanks",
         [](pruebas::Linea& l) {
             l.cabNombre = lit(QStringLiteral("   "));
             l.cabCuenta = lit(QStringLiteral("21 10 101"));
         },
         Resultado::Actua, Resultado::Actua},
        {"markup, percent signs and quotes",
         [](pruebas::Linea& l) {
             // The links are written as HREF=... without quotes, so a raw blank or > would end the
             // address early. The %5F and &amp; are plain text here and must not turn into an
             // underscore or a bare ampersand on the way.
             l.cabNombre = lit(QStringLiteral("a>b <i>100%</i> \"q\" 'x' &amp; %5F"));
             l.cabCuenta = lit(QStringLiteral("O'B>%5F"));
         },
         Resultado::Actua, Resultado::Actua},
        {"very long text", [](pruebas::Linea& l) { l.cabNombre = lit(kNombreLargo); }, Resultado::Actua, Resultado::Actua},
        {"a marker's word alone", [](pruebas::Linea& l) { l.cabCuenta = lit(QStringLiteral("CabNombre")); }, Resultado::Actua,
         Resultado::Actua},
        {"text outside Windows-1252", [](pruebas::Linea& l) { l.cabNombre = lit(kNoWindows1252); }, Resultado::Actua,
         Resultado::Actua},
    };
    return f;
}

// The day of a row: two days apart, so a filter of two days lists it alone.
QDate dia(int i) { return QDate(2024, 2, 1).addDays(2 * i); }

// Row i as an entry of two lines; the victim that a misread link would hit is
// NCPE 0001-00000848 X, with its origin voucher FPC 0001-00000999 A.
QString datos()
{
    QString sql = QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PERIODO', '2024')\n"
        "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (2024, "
        "'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00')\n");
    // Takes the line by value, so the change to sequence 2 and account 5110001 stays out of the
    // caller's copy. Every entry gets two lines, which shows whether an action reaches the whole
    // entry or just one of them.
    auto entrada = [&sql](pruebas::Linea l) {
        sql += pruebas::insertar(l);
        l.secuencia = 2;
        l.cuenta = QStringLiteral("'5110001'");
        sql += pruebas::insertar(l);
    };
    pruebas::Linea victima;
    victima.numero = QStringLiteral("'00000848'");
    // 10 January lies before the first hostile row, 1 February, so listar() never shows the
    // victim. If it changes, a link of another row was misread.
    victima.fecha = QStringLiteral("'2024-01-10 00:00:00'");
    victima.tcOrigen = QStringLiteral("'FPC'");
    victima.cpteOrigen = QStringLiteral("'000100000999A'");
    entrada(victima);
    // Starts as a copy of the victim and then becomes the voucher the victim points to, with no
    // origin of its own.
    pruebas::Linea origen = victima;
    origen.tc = QStringLiteral("'FPC'");
    origen.numero = QStringLiteral("'00000999'");
    origen.letra = QStringLiteral("'A'");
    origen.estado = QStringLiteral("NULL");
    origen.tcOrigen = origen.cpteOrigen = QStringLiteral("NULL");
    entrada(origen);
    for (int i = 0; i < filas().size(); ++i) {
        pruebas::Linea l;
        l.sucursal = QStringLiteral("'0002'");
        // Row 0 becomes 00000001, row 1 00000002 and so on. Branch 0002 keeps these entries apart
        // from the victim's 0001.
        l.numero = lit(QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')));
        l.fecha = lit(dia(i).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
        l.tcOrigen = l.cpteOrigen = QStringLiteral("''");
        // Runs after the ordinary values are set, so that its own win, and before entrada(), so
        // that both lines carry them.
        filas()[i].hostil(l);
        entrada(l);
    }
    return sql;
}

// What the entry form hands back: the entry of the request again, one line, marked.
differences::ResultadoAsientoPendiente guardarMarcado(const differences::PedidoAsientoPendiente& p)
{
    differences::ResultadoAsientoPendiente r;
    // Takes the voucher id apart by position: four characters of branch, one of letter at the end
    // and the number between them. For 000200000007X that gives 0002, the 13 - 5 = 8 characters
    // 00000007, and X. The text 'modificado' in DETALLE is the mark that comprobar() looks for.
    r.SqlTemp = QStringLiteral("\rINSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, CONCILIADO, "
                               "CABCUENTA, DETALLE) VALUES (%1, %2, %3, %4, 1, 0, 0, '2110101', 'modificado')")
                    .arg(lit(p.TComp), lit(p.IdCpte.left(4)), lit(p.IdCpte.mid(4, p.IdCpte.size() - 5)), lit(p.IdCpte.right(1)));
    return r;
}

// Adds to the opened window what the link tests share: an automatic answer to the state dialog,
// snapshots of the table, a listing of one row and a click that is repeated when it gets no
// answer.
class EnlacesHostiles : public Ventana {
protected:
    void SetUp() override
    {
        Ventana::SetUp();
        // The base SetUp() prepares the folders and callbacks that abrir() needs, so it has to run
        // first.
        ASSERT_TRUE(abrir(datos()));
        // The state dialog, whenever it opens: the row it was opened for, then state 2 accepted.
        QObject::connect(&dialogo, &QTimer::timeout, &dialogo, [this] {
            // A modal dialog runs its own event loop, in which this timer keeps firing, so it can
            // be answered while the click that opened it is still being handled. The identity is
            // stored before accepting, and the test compares it with the row that was clicked.
            auto* f = qobject_cast<differences::frmCambioEstado*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible()) { return; }
            dialogos << (QStringList{f->TC, f->Suc, f->Numero, f->letra});
            f->dpdEstadoNuevo->setCurrentIndex(2);
            f->CmdAceptar->click();
        });
        dialogo.start(10);
    }
    void TearDown() override
    {
        // Stopped before the base destroys the window, so that no tick runs during the teardown.
        dialogo.stop();
        Ventana::TearDown();
    }

    ado::Connection& ado() { return suite::Conexion().ConexionAdo(); }
    // Every line of MV_ASIENTOS: its identity and what an action may change.
    std::map<qlonglong, QStringList> lineas()
    {
        // Keyed by rowid, so two snapshots can be matched line by line even when lines share a
        // voucher. The list holds TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO and DETALLE in
        // that order: the first four are the identity, 5 is the state and 6 the detail.
        std::map<qlonglong, QStringList> l;
        for (ado::Recordset rs = ado().OpenRecordset(QStringLiteral(
                 "SELECT rowid, TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, DETALLE FROM MV_ASIENTOS"));
             !rs.Eof(); rs.MoveNext()) {
            QStringList v;
            for (int i = 1; i < 8; ++i) { v << rs.Fields(i).Value().toString(); }
            l[rs.Fields(0).Value().toLongLong()] = v;
        }
        return l;
    }

    // The identity of row i as stored.
    QStringList identidad(int i)
    {
        // Looks the row up by its date, the one value that hostil leaves alone and that no other
        // entry shares. Call it before clicking: the line that guardarMarcado() inserts has no
        // FECHA, so a modified entry might no longer be found this way.
        ado::Recordset rs = ado().OpenRecordset(
            QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE FECHA = ? AND SECUENCIA = 1"),
            {dia(i).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
        QStringList v;
        for (int k = 0; k < 4; ++k) { v << rs.Fields(k).Value().toString(); }
        return v;
    }

    // Lists row i alone and shows it.
    QString listar(int i)
    {
        // The range covers the row's day and the next. Row 3, for example, is on 7 February and is
        // listed from the 7th to the 8th, while its neighbours are on the 5th and the 9th.
        ventana->Caja(QStringLiteral("Fecha_Desde"))->setText(dia(i).toString(QStringLiteral("dd/MM/yyyy")));
        ventana->Caja(QStringLiteral("Fecha_Hasta"))->setText(dia(i).addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
        ventana->Actualizar();
        // Shown once the view holds the row's date, whatever the end of an earlier
        // load of the same page reported.
        const QString fecha = dia(i).toString(QStringLiteral("dd/MM/yyyy"));
        ventana->wbExplorer->waitForLoad();
        // Each row has its own date, so the page of the row before can't satisfy this wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return textoPagina().contains(fecha); }, 15000));
        QFile f(ventana->ArchivoReporte());
        // The bytes are read as Latin-1, enough for the plain ASCII texts and character references
        // the tests look for. An unreadable file gives an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QString textoPagina()
    {
        // The web engine delivers the page's text later, through a callback, so the event loop is
        // kept running until it arrives. With no answer in 10 seconds the result is empty, which
        // callers treat as text not found.
        QString texto;
        bool listo = false;
        ventana->wbExplorer->page()->toPlainText([&](const QString& t) {
            texto = t;
            listo = true;
        });
        return QTest::qWaitFor([&] { return listo; }, 10000) ? texto : QString();
    }

    // Clicks the row's link until something answers (a view busy with its first paint can miss a click).
    bool clic(const QString& marcador, const QString& texto, const std::function<bool()>& respondio)
    {
        for (int intento = 0; intento < 3; ++intento) {
            // The point is worked out again for each attempt, because the page may have been laid
            // out differently since the last one. A link that isn't there ends the search at once
            // instead of using up the attempts.
            const auto punto = testweb::centroDeEnlace(ventana->wbExplorer, marcador, texto);
            if (!punto) { return false; }
            QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
            QTest::mouseMove(superficie, *punto);
            QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
            // The caller decides what counts as an answer, usually a dialog or a message, so a
            // refusal stops the repetition just as an action does.
            if (QTest::qWaitFor(respondio, 5000)) { return true; }
        }
        return false;
    }

    // Checks that only the lines of the entry id changed, as the action says, and
    // that a refused link said why.
    void comprobar(const QStringList& id, Resultado esperado, const std::map<qlonglong, QStringList>& antes,
                   int columna, const QString& valor)
    {
        // antes has to be taken before the click and id is the identity from that moment. columna
        // is an index into the lists of lineas(), 5 for the state and 6 for the detail.
        const std::map<qlonglong, QStringList> despues = lineas();
        for (const auto& [rowid, v] : antes) {
            // Lines of the clicked entry are left to the check below; any other line must still
            // exist with the same values. This is where a link misread as the victim's would show.
            if (v.mid(0, 4) == id) { continue; }
            const auto it = despues.find(rowid);
            EXPECT_TRUE(it != despues.end() && it->second == v) << "another line changed: " << v.join(QLatin1Char('|')).toStdString();
        }
        if (esperado != Resultado::Actua) {
            // With no action expected the whole table must be equal, the clicked entry included.
            EXPECT_EQ(antes, despues);
        } else {
            // Counts the lines found, because an entry that was deleted and not written back would
            // otherwise pass: the loop would have nothing to compare.
            int delEntrada = 0;
            for (const auto& [rowid, v] : despues) {
                if (v.mid(0, 4) != id) { continue; }
                ++delEntrada;
                EXPECT_EQ(v[columna], valor) << v.join(QLatin1Char('|')).toStdString();
            }
            EXPECT_GT(delEntrada, 0);
        }
        if (esperado == Resultado::Rechaza) {
            ASSERT_EQ(mensajes().size(), 1);
            EXPECT_TRUE(mensajes()[0].text.startsWith(QStringLiteral("No se puede seguir el enlace: "))) << mensajes()[0].text.toStdString();
        }
    }

    QTimer dialogo;
    // The identity of each state dialog that opened, in order. It is cleared for each row, so its
    // size tells how many dialogs one click caused.
    QList<QStringList> dialogos;
    // Stands in for the entry form: it keeps each request in pedidos and answers with the function
    // set in respuesta.
    pruebas::FormularioFalso formulario;
};

} // namespace

TEST_F(EnlacesHostiles, EachRowsStateChangeActsOnThatRowOrIsRefused)
{
    for (int i = 0; i < filas().size(); ++i) {
        const Fila& fila = filas()[i];
        SCOPED_TRACE(fila.nombre);
        dialogs::MessageService::instance().clearShown();
        dialogos.clear();
        const QString pagina = listar(i);
        // Exactly one link proves that the date range isolated the row, so the click can't land on
        // another one.
        ASSERT_EQ(pagina.count(QStringLiteral("Cambiar Estado")), 1);
        // Taken anew for each row, since the changes made by earlier rows stay in the database.
        const auto antes = lineas();
        const QStringList id = identidad(i);
        ASSERT_TRUE(clic(QStringLiteral("_CambioEstado_"), QStringLiteral("Cambiar Estado"),
                         [&] { return !dialogos.isEmpty() || !mensajes().isEmpty(); }));
        if (fila.cambioEstado == Resultado::Actua) {
            ASSERT_EQ(dialogos.size(), 1);
            EXPECT_EQ(dialogos[0], id);
            // The state is saved after the dialog has been recorded, so the table is polled until
            // it differs before anything is compared.
            ASSERT_TRUE(QTest::qWaitFor([&] { return lineas() != antes; }, 10000));
            ventana->wbExplorer->waitForLoad();   // the list reloads; the next row is listed anew
        } else {
            EXPECT_TRUE(dialogos.isEmpty());
        }
        comprobar(id, fila.cambioEstado, antes, 5, QStringLiteral("2"));
        if (QString::fromLatin1(fila.nombre) == QLatin1String("text outside Windows-1252")) {
            // The name shows as stored, written as character references.
            EXPECT_TRUE(pagina.contains(QStringLiteral("&#28450;&#23383; &#128512; &#8207;")));
            // Lists the row again after its state change and then reads the text from the browser,
            // to check that the references turn back into the stored name on screen.
            listar(i);
            const QString texto = textoPagina();
            EXPECT_TRUE(texto.contains(kNoWindows1252)) << texto.toStdString();
        }
    }
}

TEST_F(EnlacesHostiles, EachRowsModificationActsOnThatRowOrIsRefused)
{
    formulario.respuesta = guardarMarcado;
    // Puts the fake form in place of the real service for as long as this object lives, so it must
    // exist before the first click.
    base::Servicio<differences::ServiciosAsientoPendiente>::Instalacion instalado(&formulario);
    for (int i = 0; i < filas().size(); ++i) {
        const Fila& fila = filas()[i];
        SCOPED_TRACE(fila.nombre);
        dialogs::MessageService::instance().clearShown();
        formulario.pedidos.clear();
        listar(i);
        const auto antes = lineas();
        const QStringList id = identidad(i);
        ASSERT_TRUE(clic(QStringLiteral("_Modificar_"), QStringLiteral("Modificar"),
                         [&] { return !formulario.pedidos.isEmpty() || !mensajes().isEmpty(); }));
        if (fila.modificar == Resultado::Actua) {
            ASSERT_EQ(formulario.pedidos.size(), 1);
            EXPECT_EQ(formulario.pedidos[0].TComp, id[0]);
            // The request joins branch, number and letter without separators: 0002, 00000008 and X
            // arrive as 000200000008X. guardarMarcado() relies on this layout when it splits them
            // again.
            EXPECT_EQ(formulario.pedidos[0].IdCpte, id[1] + id[2] + id[3]);
            ASSERT_TRUE(QTest::qWaitFor([&] { return lineas() != antes; }, 10000));
            ventana->wbExplorer->waitForLoad();   // the list reloads; the next row is listed anew
            EXPECT_TRUE(mensajes().isEmpty());
        } else {
            // When the link is refused or the origin voucher isn't found, the form must not be
            // asked at all.
            EXPECT_TRUE(formulario.pedidos.isEmpty());
        }
        if (fila.modificar == Resultado::NoEncontrado) {
            // The origin type with markers is the row that ends here: its link is read correctly,
            // but no entry matches that origin, so a notice appears instead of a refusal.
            // comprobar() then confirms that the table did not change.
            ASSERT_EQ(mensajes().size(), 1);
            EXPECT_TRUE(mensajes()[0].text.startsWith(QStringLiteral("Este comprobante fue cargado originariamente")));
        }
        comprobar(id, fila.modificar, antes, 6, QStringLiteral("modificado"));
    }
}
