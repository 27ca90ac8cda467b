/*
 * Drives the FTP window through its own widgets against a local FTP server and checks three sides
 * of each action: the rows on screen, the files on the server or on disk, and the dialogs that
 * were recorded. The fixture starts the server, replaces the clock with one that advances a fixed
 * step per reading, and builds the window on first use. Helpers read the window directly, so
 * Ventana() or Conectar() has to run before them. Answers to dialogs are queued before the click
 * that opens them, because the click handles its dialog before it returns. What a connection
 * remembers is checked in the settings file, in the secret store and in a second window.
 */
#include "sending/frmMainFTP.h"

#include "EntornoEnvio.h"
#include "platform/base/Vb.h"
#include "sending/cFTP.h"
#include "support/ServidorFtp.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The first reading of the clock returns exactly this moment. The title check after connecting
// relies on that: one earlier reading would move the time in the title to 09:07:04.500.
const QDateTime kInicio(QDate(2025, 3, 5), QTime(9, 7, 3));

class frmMainFTPTest : public EntornoEnvio {
protected:
    // The base environment comes first. A server that failed to start ends the setup with a fatal
    // failure, so the test body is not run against a dead port.
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        ASSERT_TRUE(m_servidor.Activo()) << m_servidor.Error().toStdString();
        // Every reading of the clock is 1.5 s after the one before.
        startup::setReloj([this] { return kInicio.addMSecs(1500 * m_lecturas++); });
        // The size is checked again later: 600 is the second cell of the row, the length of the
        // downloaded file and the maximum of the progress bar. The file in "sub" has 6 bytes for
        // the same reason.
        m_servidor.Escribir(QStringLiteral("factura.pdf"), QByteArray(600, 'f'));
        m_servidor.Escribir(QStringLiteral("sub/dentro.txt"), "dentro");
    }
    // The window goes while the environment it was built in still stands. If a test has already
    // deleted it, the pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete m_ventana.data();
        EntornoEnvio::TearDown();
    }

    // Builds and shows the window when there is none. After a test deletes the window the QPointer
    // is null, so the next call makes a fresh one; that is how the tests see what was remembered.
    // It is shown so that its rows have a place on screen for the mouse clicks.
    sending::frmMainFTP& Ventana()
    {
        if (!m_ventana) {
            m_ventana = new sending::frmMainFTP();
            m_ventana->show();
        }
        return *m_ventana;
    }
    QString Servidor() const { return QStringLiteral("127.0.0.1:%1").arg(m_servidor.Puerto()); }
    // Fills in the login as a user would and clicks the button. The tests read the result on the
    // next line, so the whole connection has to finish inside the click. The default password is
    // the one the server expects; passing another gives a failed login.
    void Conectar(const QString& clave = ServidorFtp::Clave())
    {
        sending::frmMainFTP& v = Ventana();
        v.txtServer->setText(Servidor());
        v.txtUser->setText(ServidorFtp::Usuario());
        v.txtPassword->setText(clave);
        v.cmdConnect->click();
    }
    // One text per row, made of columns 0, 1 and 3 joined with bars, for example "sub|< DIRECTORIO
    // >|". Column 2 holds a time that changes from run to run, so it is left out and checked
    // apart.
    QStringList Filas() const
    {
        QStringList filas;
        for (int i = 0; i < m_ventana->lv->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* f = m_ventana->lv->topLevelItem(i);
            filas << f->text(0) + QLatin1Char('|') + f->text(1) + QLatin1Char('|') + f->text(3);
        }
        return filas;
    }
    // Looks for the exact name in the first column and gives null when no row has it, which the
    // tests also use as a check that a file is listed. Take the row again after a command that
    // reloads the list, since the old pointer may no longer be valid.
    QTreeWidgetItem* Fila(const QString& nombre) const
    {
        const auto encontradas = m_ventana->lv->findItems(nombre, Qt::MatchExactly, 0);
        return encontradas.isEmpty() ? nullptr : encontradas.first();
    }
    // The assertion leaves this helper but not the test that called it: a missing row is reported
    // and the test goes on with the selection it had.
    void Elegir(const QString& nombre)
    {
        QTreeWidgetItem* f = Fila(nombre);
        ASSERT_NE(f, nullptr) << nombre.toStdString();
        m_ventana->lv->setCurrentItem(f);
    }
    // The plain click comes first because an item view takes a double click as such only on the
    // row that was pressed before it. The point is in viewport coordinates, as visualItemRect
    // gives them.
    void DobleClic(const QString& nombre)
    {
        QTreeWidgetItem* f = Fila(nombre);
        ASSERT_NE(f, nullptr) << nombre.toStdString();
        const QPoint punto = m_ventana->lv->visualItemRect(f).center();
        QTest::mouseClick(m_ventana->lv->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(m_ventana->lv->viewport(), Qt::LeftButton, {}, punto);
    }
    // A key that was never written reads as an empty text, so comparing with QString() means "not
    // remembered".
    QString Recordado(const QString& clave) const
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lupario"), QStringLiteral("VERUVCliente"));
        return s.value(QStringLiteral("Settings/") + clave).toString();
    }
    // Reads the raw bytes of the settings file instead of asking for a key, so a password is found
    // whatever key it was stored under. A file that cannot be opened counts as empty.
    QByteArray ArchivoDeValores() const
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lupario"), QStringLiteral("VERUVCliente"));
        QFile f(s.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the window pointer and the counter, so it is destroyed after them.
    ServidorFtp m_servidor;
    QPointer<sending::frmMainFTP> m_ventana;
    // Readings of the clock so far. Reading n, counted from zero, gives kInicio plus 1.5 s times
    // n.
    int m_lecturas = 0;
};

TEST_F(frmMainFTPTest, AlAbrirNoEstaConectadaYMuestraLosModosDeLaSesion)
{
    sending::frmMainFTP& v = Ventana();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("No Conectado."));
    EXPECT_TRUE(v.optPassive->isChecked());
    EXPECT_TRUE(v.optBin->isChecked());
    EXPECT_EQ(v.txtServer->text(), QString());
    // This is the column that Filas() leaves out.
    EXPECT_EQ(v.lv->headerItem()->text(2), QStringLiteral("Last Accessed"));
    EXPECT_TRUE(v.pb->isHidden());
}

TEST_F(frmMainFTPTest, UnaConexionFallidaAvisaYNoRecuerdaNada)
{
    Conectar(QStringLiteral("otra"));
    // Each recorded message is written as its title, a bar and its text.
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("Aviso al Operador|No se pudo conectar")});
    EXPECT_EQ(dialogs::MessageService::instance().shown().first().style, dialogs::vbCritical);
    EXPECT_EQ(Ventana().windowTitle(), QStringLiteral("No Conectado."));
    EXPECT_EQ(Recordado(QStringLiteral("Server")), QString());
    // The secret store has to stay empty too: a password that did not open a connection is not
    // kept.
    EXPECT_EQ(m_secretos->Cantidad(), 0);
}

TEST_F(frmMainFTPTest, ConectadaListaLaCarpetaYRecuerdaLaClaveSoloEnElAlmacenSeguro)
{
    Conectar();
    sending::frmMainFTP& v = Ventana();
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(QLatin1Char('\n')).toStdString();
    // The title holds the server, the user and the time of connection, here the first reading of
    // the clock.
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Conectado a ") + Servidor() + QStringLiteral(" como prueba a la hora: ")
                                   + base::CStr(kInicio));
    EXPECT_EQ(v.TxtDir->text(), QStringLiteral("/"));
    // The row for the parent folder comes first with empty cells. A folder shows a fixed text
    // where a file shows its size, and has neither attributes nor a time.
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("..||"), QStringLiteral("factura.pdf|600| -  -  -  -  N  -  -  -  - "),
                                    QStringLiteral("sub|< DIRECTORIO >|")}));
    const QTreeWidgetItem* factura = Fila(QStringLiteral("factura.pdf"));
    EXPECT_FALSE(factura->text(2).isEmpty());
    EXPECT_TRUE(Fila(QStringLiteral("sub"))->text(2).isEmpty());

    EXPECT_EQ(Recordado(QStringLiteral("Server")), Servidor());
    EXPECT_EQ(Recordado(QStringLiteral("User")), ServidorFtp::Usuario());
    // The password is looked for in the whole file and then in the secret store, where it has to
    // be. Server and user stay in the plain settings.
    EXPECT_FALSE(ArchivoDeValores().contains(ServidorFtp::Clave().toUtf8()));
    EXPECT_EQ(m_secretos->Leer(QStringLiteral("VERUVCliente"), QStringLiteral("Settings/Password")),
              std::optional<QString>(ServidorFtp::Clave()));

    // The next window starts from what was remembered.
    delete m_ventana.data();
    sending::frmMainFTP& otra = Ventana();
    EXPECT_EQ(otra.txtServer->text(), Servidor());
    EXPECT_EQ(otra.txtUser->text(), ServidorFtp::Usuario());
    EXPECT_EQ(otra.txtPassword->text(), ServidorFtp::Clave());
}

TEST_F(frmMainFTPTest, SinAlmacenSeguroLaClaveNoSeRecuerdaYUnaClaveEscritaEnClaroSeRetira)
{
    secrets::setAlmacen(std::make_unique<secrets::AlmacenEnMemoria>(false));
    {
        // The block ends the life of this QSettings, which writes its value to the file before the
        // window is built and reads it.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lupario"), QStringLiteral("VERUVCliente"));
        s.setValue(QStringLiteral("Settings/Password"), QStringLiteral("escrita-a-mano"));
    }
    // A password found in plain text still fills the field once, but by the time the window is
    // open it is gone from the file.
    EXPECT_EQ(Ventana().txtPassword->text(), QStringLiteral("escrita-a-mano"));
    EXPECT_FALSE(ArchivoDeValores().contains("escrita-a-mano"));
    Conectar();
    EXPECT_EQ(Recordado(QStringLiteral("User")), ServidorFtp::Usuario());
    EXPECT_FALSE(ArchivoDeValores().contains(ServidorFtp::Clave().toUtf8()));
    delete m_ventana.data();
    // The user name was remembered and the password was not, so the next window starts with that
    // field empty.
    EXPECT_EQ(Ventana().txtPassword->text(), QString());
}

// Nine cells of three characters in the fixed order A C D H N O R S T, each with its letter or a
// dash. For example 0x20 | 0x1 fills the first and seventh cells, and 0 gives nine dashes. The
// function is static, so no window is needed.
TEST_F(frmMainFTPTest, AtributosEnNueveCeldas)
{
    struct Caso {
        std::uint32_t bits;
        const char* texto;
    };
    const Caso casos[] = {
        {0x20 | 0x1, " A  -  -  -  -  -  R  -  - "},
        {0x10, " -  -  D  -  -  -  -  -  - "},
        {0x1FB7, " A  C  D  H  N  O  R  S  T "},
        {0, " -  -  -  -  -  -  -  -  - "},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(sending::frmMainFTP::TextoAtributos(sending::cDirList::Entrada(c.bits, {}, {}, {}, 0, QStringLiteral("x"))), QString::fromLatin1(c.texto));
    }
}

TEST_F(frmMainFTPTest, DobleClicEntraEnCarpetasSubeConPuntoPuntoYBajaArchivos)
{
    Conectar();
    sending::frmMainFTP& v = Ventana();
    DobleClic(QStringLiteral("sub"));
    EXPECT_EQ(v.TxtDir->text(), QStringLiteral("/sub"));
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("..||"), QStringLiteral("dentro.txt|6| -  -  -  -  N  -  -  -  - ")}));
    DobleClic(QStringLiteral(".."));
    EXPECT_EQ(v.TxtDir->text(), QStringLiteral("/"));

    dialogs::FileDialogService::instance().queueAnswer(EnPrograma(QStringLiteral("bajada.pdf")));
    DobleClic(QStringLiteral("factura.pdf"));
    ASSERT_EQ(dialogs::FileDialogService::instance().requests().size(), 1);
    EXPECT_EQ(dialogs::FileDialogService::instance().requests().first().kind, dialogs::FileDialogRequest::Kind::Save);
    // The save dialog proposes the name on the server; the queued answer then saves it under
    // another one.
    EXPECT_EQ(dialogs::FileDialogService::instance().requests().first().proposed, QStringLiteral("factura.pdf"));
    EXPECT_EQ(LeerLocal(QStringLiteral("bajada.pdf")), QByteArray(600, 'f'));
    // The time shown is the difference between two successive readings of the clock, hence exactly
    // 1,50. One more reading in between would make it 3,00.
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("Lupario|Bajada completada en 1,50 Segundos.")});
    EXPECT_TRUE(v.pb->isHidden());
    // The bar is hidden again after the transfer but keeps its maximum, which shows that it was
    // set to the size of the file.
    EXPECT_EQ(v.pb->maximum(), 600);
}

TEST_F(frmMainFTPTest, SinFilaElegidaLosComandosNoHacenNadaYElDobleClicSoloRecarga)
{
    Conectar();
    sending::frmMainFTP& v = Ventana();
    v.lv->clearSelection();
    v.cmdDownload->click();
    v.cmdRename->click();
    v.cmdDelete->click();
    // ".." is never a file to act on.
    Elegir(QStringLiteral(".."));
    v.cmdDownload->click();
    v.cmdRename->click();
    v.cmdDelete->click();
    // No dialog, prompt or message was recorded, so the three commands gave up before asking
    // anything.
    EXPECT_TRUE(dialogs::FileDialogService::instance().requests().isEmpty());
    EXPECT_TRUE(dialogs::InputBoxService::instance().prompts().isEmpty());
    EXPECT_TRUE(Mensajes().isEmpty());

    v.lv->clearSelection();
    m_servidor.Escribir(QStringLiteral("nuevo.txt"), "n");
    // Called directly because there is no row to click. The file was added behind the window's
    // back, so seeing it proves that the folder was listed again.
    v.lv_DblClick();
    EXPECT_EQ(v.TxtDir->text(), QStringLiteral("/"));
    EXPECT_NE(Fila(QStringLiteral("nuevo.txt")), nullptr);
}

// One long chain in which each step uses what the step before left on the server: upload, rename,
// create a folder, delete both. The messages are compared together at the end, so their order is
// checked as well.
TEST_F(frmMainFTPTest, SubeRenombraCreaYBorraConSusAvisos)
{
    Conectar();
    sending::frmMainFTP& v = Ventana();
    EscribirLocal(QStringLiteral("carta.txt"), "querido cliente");
    dialogs::FileDialogService::instance().queueAnswer(EnPrograma(QStringLiteral("carta.txt")));
    v.cmdUpload->click();
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("carta.txt")), "querido cliente");
    EXPECT_NE(Fila(QStringLiteral("carta.txt")), nullptr);

    Elegir(QStringLiteral("carta.txt"));
    // The blanks around the new name are cut off before it is sent: the server ends up with
    // "renombrada.txt".
    dialogs::InputBoxService::instance().queueAnswer(QStringLiteral("  renombrada.txt "));
    v.cmdRename->click();
    EXPECT_TRUE(m_servidor.Existe(QStringLiteral("renombrada.txt")));
    EXPECT_NE(Fila(QStringLiteral("renombrada.txt")), nullptr);

    dialogs::InputBoxService::instance().queueAnswer(QStringLiteral("nueva"));
    v.cmdCreateDir->click();
    EXPECT_TRUE(QFileInfo(m_servidor.Raiz() + QStringLiteral("/nueva")).isDir());

    Elegir(QStringLiteral("renombrada.txt"));
    dialogs::MessageService::instance().queueAnswer(dialogs::vbYes);
    v.cmdDelete->click();
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("renombrada.txt")));

    // The same button deletes folders and files; the message that follows tells which of the two
    // it was.
    Elegir(QStringLiteral("nueva"));
    dialogs::MessageService::instance().queueAnswer(dialogs::vbYes);
    v.cmdDelete->click();
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("nueva")));

    // A folder that is not empty cannot go: the server's reply is shown.
    Elegir(QStringLiteral("sub"));
    // Answering no leaves the question as the sole message of this try, which is why it stands
    // twice in a row in the expected list.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbNo);
    v.cmdDelete->click();
    Elegir(QStringLiteral("sub"));
    dialogs::MessageService::instance().queueAnswer(dialogs::vbYes);
    v.cmdDelete->click();
    EXPECT_TRUE(m_servidor.Existe(QStringLiteral("sub")));

    const QStringList esperados = {
        QStringLiteral("Lupario|Subida de archivos completa en 1,50 segundos."),
        QStringLiteral("Lupario|Se ha renombrado al archivo correctamente"),
        QStringLiteral("Lupario|El Directorio nueva fue creado correctamente"),
        QStringLiteral("Delete?|Esta usted seguro que desea eliminarrenombrada.txt?"),
        QStringLiteral("Lupario|El Archivo renombrada.txt fue eliminado correctamente."),
        QStringLiteral("Delete?|Esta usted seguro que desea eliminarnueva?"),
        QStringLiteral("Lupario|El directorio nueva fue eliminado correctamente"),
        QStringLiteral("Delete?|Esta usted seguro que desea eliminarsub?"),
        QStringLiteral("Delete?|Esta usted seguro que desea eliminarsub?"),
    };
    const QStringList vistos = Mensajes();
    // Nine fixed messages and one more, the server's refusal. Its wording belongs to the server,
    // so just the reply code is compared. The size is asserted because the lines below index into
    // the list.
    ASSERT_EQ(vistos.size(), esperados.size() + 1) << vistos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(vistos.mid(0, esperados.size()), esperados);
    EXPECT_TRUE(vistos.last().startsWith(QStringLiteral("Lupario|550 "))) << vistos.last().toStdString();
    EXPECT_EQ(dialogs::MessageService::instance().shown()[2].style, dialogs::vbInformation);
    EXPECT_EQ(dialogs::MessageService::instance().shown()[3].style, dialogs::vbQuestion | dialogs::vbYesNo);
}

TEST_F(frmMainFTPTest, LaCarpetaEscritaSeAbreConEnterYDesconectarVaciaLaLista)
{
    Conectar();
    sending::frmMainFTP& v = Ventana();
    v.TxtDir->setText(QStringLiteral("/sub"));
    QTest::keyClick(v.TxtDir, Qt::Key_Return);
    EXPECT_NE(Fila(QStringLiteral("dentro.txt")), nullptr);
    // A folder that does not exist leaves the old rows in place without a message, and the typed
    // text stays in the field, even after disconnecting.
    v.TxtDir->setText(QStringLiteral("/no-existe"));
    QTest::keyClick(v.TxtDir, Qt::Key_Return);
    EXPECT_NE(Fila(QStringLiteral("dentro.txt")), nullptr);
    EXPECT_TRUE(Mensajes().isEmpty());

    v.cmdDisconnect->click();
    EXPECT_EQ(v.lv->topLevelItemCount(), 0);
    // After disconnecting, the title has no full stop, unlike the one of a newly opened window.
    EXPECT_EQ(v.windowTitle(), QStringLiteral("No Conectado"));
    EXPECT_EQ(v.TxtDir->text(), QStringLiteral("/no-existe"));
}

TEST_F(frmMainFTPTest, ElAvanceMueveLaBarraDeLaVentanaYLaDeEstadoSalvoEnUnaCorridaAutomatica)
{
    sending::frmMainFTP& v = Ventana();
    // This bar belongs to the shared instance of another form. The same progress call moves both
    // bars, and no connection is needed for it.
    QProgressBar* estado = dialogs::DefaultInstance<sending::FrmMsg>::get().pb;
    v.FileTransferProgress(255, 600);
    EXPECT_EQ(v.pb->maximum(), 600);
    EXPECT_EQ(v.pb->value(), 255);
    EXPECT_EQ(estado->maximum(), 600);
    EXPECT_EQ(estado->value(), 255);
    // The last report of a transfer leaves the bars where they are.
    v.FileTransferProgress(600, 600);
    EXPECT_EQ(v.pb->value(), 255);

    // In an automatic run the window's own bar still follows, now up to 1000, while the status bar
    // keeps the 255 of 600 from the first report.
    sending::globalesEnvio().FtpAutomatico = true;
    v.FileTransferProgress(510, 1000);
    EXPECT_EQ(v.pb->maximum(), 1000);
    EXPECT_EQ(estado->maximum(), 600);
    EXPECT_EQ(estado->value(), 255);
}

} // namespace
