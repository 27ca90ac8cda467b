/*
 * Runs the automatic FTP transfer against a local test server and checks three things: the files
 * that arrive, the texts shown in the notification window, and the error flag. Parametros builds
 * the parameter text, Ejecutar starts the run and hands back the flag, and Escuchar must have been
 * connected before the run for its texts to be recorded. A run destroys its notification window at
 * the end, so a test with several runs has to listen again. The flag is not a plain failure sign:
 * here a list of commands comes back false once one of its lines has arrived, while single files
 * and whole folders come back true even when the transfer worked.
 */
#include "sending/SWFTPc.h"

#include "EntornoEnvio.h"
#include "platform/base/VbError.h"
#include "support/ServidorFtp.h"
#include "support/Tuberia.h"

#include <QLabel>

namespace {

// The window's caption, heading and detail line as they stood at one change. The defaulted
// comparison lets a test compare a whole run's sequence in one expectation.
struct Rotulo {
    QString caption;
    QString titulo;
    QString info;
    bool operator==(const Rotulo&) const = default;
};

// GoogleTest uses this to print the texts when sequences differ. It has to stay in the namespace
// of Rotulo to be found.
std::ostream& operator<<(std::ostream& os, const Rotulo& r)
{
    return os << '[' << r.caption.toStdString() << " | " << r.titulo.toStdString() << " | " << r.info.toStdString() << ']';
}

class EjecutarFTPTest : public EntornoEnvio {
protected:
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        // A fatal failure here keeps the test body from running, so a server that did not start is
        // reported once with its own error and not as a row of missing files.
        ASSERT_TRUE(m_servidor.Activo()) << m_servidor.Error().toStdString();
        Escuchar();
    }

    // Records every change of the notification texts, in order (a run unloads
    // its window at the end: the next run needs a new listener).
    void Escuchar()
    {
        sending::FrmNotificacionRecepcioon& n = dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::get();
        // The window is also the context of the connection, so the connection ends with it and the
        // captured reference is not used after the window is gone.
        QObject::connect(&n, &sending::FrmNotificacionRecepcioon::Rotulado, &n, [this, &n] {
            m_rotulos.push_back({n.windowTitle(), n.LblTitulo->text(), n.LblInfo->text()});
        });
    }

    // The parameter text as the attachment upload writes it, with the test server.
    QString Parametros(const QString& resto, const QString& usuario = ServidorFtp::Usuario()) const
    {
        // Each item must end in ";", including the last one in resto, or reading its key fails.
        // The three texts go in with a single arg() call, so a percent sign inside one of them is
        // not taken for a placeholder. DIRDESTINO is the program folder, where the local files of
        // these tests live.
        return QStringLiteral("PUERTO=%1;SERVER=127.0.0.1;USUARIO=%2;PASSWORD=%3;DIRDESTINO=%4;")
                   .arg(m_servidor.Puerto())
                   .arg(usuario, ServidorFtp::Clave(), Programa())
            + resto;
    }
    bool Ejecutar(const QString& parametros)
    {
        // Starts as false, so a true result was set by the run itself.
        bool hayError = false;
        sending::EjecutarFTP(parametros, hayError);
        return hayError;
    }
    QStringList Infos() const
    {
        QStringList l;
        for (const Rotulo& r : m_rotulos) { l << r.info; }
        return l;
    }
    // Repeated headings are dropped and the first appearance sets the order, which makes the
    // result independent of how many files a run handles.
    QStringList Titulos() const
    {
        QStringList l;
        for (const Rotulo& r : m_rotulos) {
            if (!l.contains(r.titulo)) { l << r.titulo; }
        }
        return l;
    }

    ServidorFtp m_servidor;
    std::vector<Rotulo> m_rotulos;
};

TEST(LectorParametrosFtp, LeeClavesEnterasEnCualquierOrdenYLetra)
{
    // The text mixes letter case, puts blanks around a key, repeats SERVER, and hides key names
    // and "=" inside values. A search for the key's name anywhere in the text would fail here:
    // PASSWORD would be found inside the user's name, and PROXY at the start of PROXYPASS.
    const sending::LectorParametrosFtp l(QStringLiteral(
        "download=NO; Puerto =2121;SERVER=ftp.ejemplo;USUARIO=xPASSWORDy;PASSWORD=a=b;ARCHIVO=ComandosI.txt;"
        "DIRWEB=DOC_ONLINE/1234/202503/;DIRDESTINO=/opt/lupario/;PROXYPASS=secreto;SERVER=otro;"));
    struct Caso {
        const char* clave;
        const char* valor;
    };
    const Caso casos[] = {
        {"DOWNLOAD", "NO"},
        {"puerto", "2121"},
        {"SERVER", "ftp.ejemplo"},   // the first item of a key counts
        {"USUARIO", "xPASSWORDy"},   // a value may hold a key's name...
        {"PASSWORD", "a=b"},         // ...and "="
        {"ARCHIVO", "ComandosI.txt"},
        {"DIRWEB", "DOC_ONLINE/1234/202503/"},
        {"DIRDESTINO", "/opt/lupario/"},
        {"PROXY", ""},               // only its own item gives a key its value
        {"PROXYPASS", "secreto"},
        {"OTRA", ""},
    };
    for (const Caso& c : casos) { EXPECT_EQ(l.Valor(QString::fromLatin1(c.clave)), QString::fromUtf8(c.valor)) << c.clave; }

    // An item without its final ";" fails when its key is read, and only then.
    const sending::LectorParametrosFtp sinCierre(QStringLiteral("SERVER=a;DIRWEB=x"));
    // SERVER can still be read although a later item is unfinished, which shows that the error
    // belongs to the key and not to the whole text.
    EXPECT_EQ(sinCierre.Valor(QStringLiteral("SERVER")), QStringLiteral("a"));
    EXPECT_THROW(sinCierre.Valor(QStringLiteral("DIRWEB")), base::RuntimeError);
}

TEST_F(EjecutarFTPTest, UnTextoEnBlancoAbreLaVentanaFtp)
{
    // Set to true beforehand so that the false expected below shows that the blank run cleared it.
    sending::globalesEnvio().FtpAutomatico = true;
    EXPECT_TRUE(Ejecutar(QStringLiteral("   ")));
    EXPECT_FALSE(sending::globalesEnvio().FtpAutomatico);
    ASSERT_TRUE(dialogs::DefaultInstance<sending::frmMainFTP>::exists());
    EXPECT_TRUE(dialogs::DefaultInstance<sending::frmMainFTP>::peek()->isVisible());
}

TEST_F(EjecutarFTPTest, LaListaSubeCadaLineaConSuNumeroYSaltaLasVacias)
{
    // The blank second line is skipped but still counted: the uploads are announced as 1 of 3 and
    // 3 of 3. The final line break does not add a fourth line.
    EscribirLocal(QStringLiteral("ComandosI.txt"), "FC0001_1.pdf\r\n\r\nfoto nueva.jpg\r\n");
    EscribirLocal(QStringLiteral("FC0001_1.pdf"), "factura");
    EscribirLocal(QStringLiteral("foto nueva.jpg"), "foto");
    const bool hayError = Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;DIRWEB=DOC_ONLINE/1234/202503/;")));
    EXPECT_FALSE(hayError);
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("DOC_ONLINE/1234/202503/FC0001_1.pdf")), "factura");
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("DOC_ONLINE/1234/202503/foto nueva.jpg")), "foto");
    EXPECT_EQ(m_rotulos, (std::vector<Rotulo>{
                             {QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo 1 de 3"), QStringLiteral("Subiendo FC0001_1.pdf")},
                             {QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo 3 de 3"), QStringLiteral("Subiendo foto nueva.jpg")},
                         }));
    // The run leaves its flag set, slides its window out and leaves the list file alone.
    EXPECT_TRUE(sending::globalesEnvio().FtpAutomatico);
    EXPECT_FALSE(dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::exists());
    EXPECT_TRUE(QFile::exists(EnPrograma(QStringLiteral("ComandosI.txt"))));
}

TEST_F(EjecutarFTPTest, UnaLineaQueFallaSeInformaYSeReintentaUnaVez)
{
    // The list is stored in different letter case from the name in the parameters, so it must be
    // found regardless of case. Of its lines one is good, one names a file that does not exist,
    // and one names a real file outside the program folder, which must be refused although it
    // could be read.
    EscribirLocal(QStringLiteral("comandosi.TXT"), "bien.pdf\r\nfalta.pdf\r\n../fuera.pdf\r\n");
    EscribirLocal(QStringLiteral("bien.pdf"), "ok");
    EscribirLocal(QStringLiteral("../fuera.pdf"), "no debe salir");
    const bool hayError = Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;DIRWEB=docs;")));
    EXPECT_FALSE(hayError);
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("docs/bien.pdf")), "ok");
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("docs/falta.pdf")));
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("fuera.pdf")));
    // A failing line leaves three texts: the upload, the failure and the retry. The second attempt
    // is announced only as a retry, and its own failure adds nothing. The lines after it still get
    // their turn.
    EXPECT_EQ(Infos(), (QStringList{QStringLiteral("Subiendo bien.pdf"), QStringLiteral("Subiendo falta.pdf"),
                                    QStringLiteral("** FALLO  falta.pdf"), QStringLiteral("** REINTENTANDO  falta.pdf"),
                                    QStringLiteral("Subiendo ../fuera.pdf"), QStringLiteral("** FALLO  ../fuera.pdf"),
                                    QStringLiteral("** REINTENTANDO  ../fuera.pdf")}));
}

TEST_F(EjecutarFTPTest, SiTodoFallaDosVecesQuedaElError)
{
    EscribirLocal(QStringLiteral("ComandosI.txt"), "a.pdf\r\nb.pdf\r\n");
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    EscribirLocal(QStringLiteral("b.pdf"), "b");
    // The read-only account cannot write.
    const bool hayError = Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;"), ServidorFtp::Lector()));
    EXPECT_TRUE(hayError);
    EXPECT_EQ(Infos(), (QStringList{QStringLiteral("Subiendo a.pdf"), QStringLiteral("** FALLO  a.pdf"),
                                    QStringLiteral("** REINTENTANDO  a.pdf"), QStringLiteral("Subiendo b.pdf"),
                                    QStringLiteral("** FALLO  b.pdf"), QStringLiteral("** REINTENTANDO  b.pdf")}));
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("a.pdf")));
}

TEST_F(EjecutarFTPTest, LaCarpetaRemotaQueNoSePuedeCrearNoRecibeNada)
{
    EscribirLocal(QStringLiteral("ComandosI.txt"), "a.pdf\r\n");
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    // The folder is prepared before the first line is handled. When that fails the run ends there,
    // with no upload announced and no attempt to put the file in the root instead.
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;DIRWEB=nueva/;"), ServidorFtp::Lector())));
    EXPECT_TRUE(m_rotulos.empty());
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("nueva")));
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("a.pdf")));
}

TEST_F(EjecutarFTPTest, TodosYSiEnMinusculasBajanCadaArchivoDeLaCarpetaSinMostrarNada)
{
    // Besides plain files the remote folder holds an empty one, which must still be created
    // locally, and a subfolder, which must not be entered.
    m_servidor.Escribir(QStringLiteral("web/uno.txt"), "1");
    m_servidor.Escribir(QStringLiteral("web/dos.txt"), "22");
    m_servidor.Escribir(QStringLiteral("web/vacio.txt"), "");
    m_servidor.Escribir(QStringLiteral("web/sub/tres.txt"), "3");
    // A name that would be a path here is not taken.
    m_servidor.Escribir(QStringLiteral("web/..\\escapa.txt"), "x");
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("archivo=todos;download=si;dirweb=web;"))));
    EXPECT_EQ(LeerLocal(QStringLiteral("uno.txt")), "1");
    EXPECT_EQ(LeerLocal(QStringLiteral("dos.txt")), "22");
    EXPECT_TRUE(QFile::exists(EnPrograma(QStringLiteral("vacio.txt"))));
    // Neither the subfolder nor the name with a backslash may leave a trace. That name is looked
    // for both as it stands and as the path it would become if its backslash were read as a
    // separator.
    EXPECT_FALSE(QFile::exists(EnPrograma(QStringLiteral("sub"))));
    EXPECT_FALSE(QFile::exists(EnPrograma(QStringLiteral("..\\escapa.txt"))));
    EXPECT_FALSE(QFile::exists(EnPrograma(QStringLiteral("../escapa.txt"))));
    EXPECT_TRUE(m_rotulos.empty());
}

// A remote name holding a control character is no local file name: the run
// passes over it and notes it in the error log, and never takes the part
// before the character for the file's name.
TEST_F(EjecutarFTPTest, TodosYSiNoBajanUnNombreConCaracteresDeControlYLoAnotan)
{
    const QTemporaryDir registro;
    // With these two variables set, the error log QMERR.LOG is written into the temporary folder,
    // where the test can read it without touching a real log.
    qputenv("temp", "1");
    qputenv("tmp", registro.path().toLocal8Bit());
    m_servidor.Escribir(QStringLiteral("web/evil\rname.txt"), "malo");
    m_servidor.Escribir(QStringLiteral("web/tab\tname.txt"), "malo");
    m_servidor.Escribir(QStringLiteral("web/bien.txt"), "bien");
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("ARCHIVO=TODOS;DOWNLOAD=SI;DIRWEB=web;"))));
    // Removed before the first ASSERT that could leave the function, so that a failure does not
    // pass the settings on to the tests that follow.
    qunsetenv("temp");
    qunsetenv("tmp");
    // Each file under its own whole name, and nothing else.
    EXPECT_EQ(QDir(Programa()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char('|')).toStdString(), "bien.txt");
    EXPECT_TRUE(Mensajes().isEmpty());
    QFile archivoLog(registro.filePath(QStringLiteral("QMERR.LOG")));
    ASSERT_TRUE(archivoLog.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(archivoLog.readAll());
    // In the log the carriage return of the name appears as \n and the tab as \x09. Written as
    // they are, such characters could break one entry into several lines, which the count of two
    // line ends below guards against.
    EXPECT_TRUE(log.contains(QStringLiteral("No se descargó el archivo remoto \"evil\\nname.txt\" de /web"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("No se descargó el archivo remoto \"tab\\x09name.txt\" de /web"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 2) << "one line each, the names' control characters written out";
}

TEST_F(EjecutarFTPTest, TodosSinSiSubeCadaArchivoDeLaCarpetaLocal)
{
    EscribirLocal(QStringLiteral("a.txt"), "a");
    EscribirLocal(QStringLiteral(".oculto"), "o");
    // The remote folder has two levels, neither of which exists yet, so both have to be made. The
    // hidden local file goes along with the other one.
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("ARCHIVO=TODOS;DOWNLOAD=NO;DIRWEB=x/y;"))));
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("x/y/a.txt")), "a");
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("x/y/.oculto")), "o");
    // Without a list there is no total to count against, so the heading is the general one and not
    // "1 of 2".
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Subiendo Información")});
}

TEST_F(EjecutarFTPTest, UnSoloArchivoSeSubeSeBajaOSeBorra)
{
    EscribirLocal(QStringLiteral("sube.pdf"), "sube");
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=sube.pdf;"))));
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("sube.pdf")), "sube");
    EXPECT_EQ(m_rotulos, (std::vector<Rotulo>{{QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo Información"),
                                               QStringLiteral("Subiendo sube.pdf")}}));

    m_servidor.Escribir(QStringLiteral("baja.pdf"), "baja");
    // The first run has destroyed the window the listener was attached to. Without clearing and
    // listening again, the comparison below would see the old texts and none of the new ones.
    m_rotulos.clear();
    Escuchar();
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=SI;ARCHIVO=baja.pdf;"))));
    EXPECT_EQ(LeerLocal(QStringLiteral("baja.pdf")), "baja");
    EXPECT_EQ(m_rotulos, (std::vector<Rotulo>{{QStringLiteral("||FTP Descargando||"), QStringLiteral("Descargando Información"),
                                               QStringLiteral("Descargando baja.pdf")}}));

    m_rotulos.clear();
    Escuchar();
    // The same name is stored both in the folder and in the root, so the test can tell that the
    // deletion follows DIRWEB: the one in web goes, the one in the root stays. A deletion shows no
    // texts.
    m_servidor.Escribir(QStringLiteral("web/borrar.pdf"), "x");
    m_servidor.Escribir(QStringLiteral("borrar.pdf"), "queda");
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=BORRAR;ARCHIVO=borrar.pdf;DIRWEB=web;"))));
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("web/borrar.pdf")));
    EXPECT_TRUE(m_servidor.Existe(QStringLiteral("borrar.pdf")));
    EXPECT_TRUE(m_rotulos.empty());
}

TEST_F(EjecutarFTPTest, UnaDireccionDesconocidaConectaYCierraSinTransferir)
{
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    // A DOWNLOAD value that is none of the known ones is not rejected up front: the run still
    // connects and makes the remote folder, then ends without moving the file or showing a text.
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=QUIZAS;ARCHIVO=a.pdf;DIRWEB=creada;"))));
    EXPECT_TRUE(QFileInfo(m_servidor.Raiz() + QStringLiteral("/creada")).isDir());
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("creada/a.pdf")));
    EXPECT_TRUE(m_rotulos.empty());
}

TEST_F(EjecutarFTPTest, SinCarpetaRemotaSeSubeALaRaiz)
{
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=a.pdf;"))));
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("a.pdf")), "a");
}

TEST_F(EjecutarFTPTest, ElServidorDeRespaldoAtiendeElRestoDeLaCorrida)
{
    startup::AjustesPrograma a;
    // The name given as SERVER below contains a blank and cannot be resolved, so this address is
    // the only way for the run to reach a server.
    a.ServidorRespaldoFtp = QStringLiteral("127.0.0.1");
    startup::setAjustesPrograma(a);
    // The missing file comes first on purpose. Its failure makes the run connect again before the
    // retry, and bien.pdf can arrive only if that new connection also goes to the fallback.
    EscribirLocal(QStringLiteral("ComandosI.txt"), "falta.pdf\r\nbien.pdf\r\n");
    EscribirLocal(QStringLiteral("bien.pdf"), "ok");
    const QString parametros = Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;"))
                                   .replace(QStringLiteral("SERVER=127.0.0.1"), QStringLiteral("SERVER=servidor inexistente"));
    EXPECT_FALSE(Ejecutar(parametros));
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("bien.pdf")), "ok");
    // The reconnection before the retry went to the fallback server too.
    EXPECT_TRUE(Infos().contains(QStringLiteral("** REINTENTANDO  falta.pdf")));
}

TEST_F(EjecutarFTPTest, SinNingunServidorNoSeTransfiereNadaNiSeMuestraNada)
{
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    const QString parametros = Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=a.pdf;"))
                                   .replace(QStringLiteral("SERVER=127.0.0.1"), QStringLiteral("SERVER=servidor inexistente"));
    // This test sets no fallback, so the run has nowhere to go. The flag is then the caller's only
    // sign, since neither a message nor a notification text appears.
    EXPECT_TRUE(Ejecutar(parametros));
    EXPECT_TRUE(m_rotulos.empty());
    EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(EjecutarFTPTest, UnValorSinPuntoYComaMuestraElAvisoYAnularTerminaLaCorrida)
{
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    // DIRDESTINO is last and lacks its ";". The error from reading it reaches the user as a box
    // with Abort, Retry and Ignore, and the queued Abort ends the run before the remote folder is
    // made.
    EXPECT_TRUE(Ejecutar(QStringLiteral("DOWNLOAD=NO;ARCHIVO=a.pdf;DIRWEB=web;PUERTO=%1;SERVER=127.0.0.1;USUARIO=prueba;"
                                        "PASSWORD=secreta;DIRDESTINO=%2")
                             .arg(m_servidor.Puerto())
                             .arg(Programa())));
    const auto& cajas = dialogs::MessageService::instance().shown();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas[0].title, QStringLiteral("Atencion"));
    EXPECT_EQ(cajas[0].style, dialogs::vbAbortRetryIgnore);
    // The box repeats the values read so far. Dest is blank because it is the very value that
    // could not be read, and the password must not show up among the others.
    EXPECT_EQ(cajas[0].text, QStringLiteral("Error Falta el \";\" al final del valor de DIRDESTINO\r\nArchivo:a.pdf\r\nDest: \r\n"
                                            "imagen: \r\nDirWeb web"));
    EXPECT_FALSE(cajas[0].text.contains(QStringLiteral("secreta")));
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("web")));

    // Ignore goes on with the value empty.
    dialogs::MessageService::instance().clearShown();
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    // Here ARCHIVO is the unfinished item. The unknown DOWNLOAD value keeps the run from
    // transferring anything, so the folder made on the server is the proof that it went on after
    // the box.
    EXPECT_TRUE(Ejecutar(QStringLiteral("DOWNLOAD=QUIZAS;DIRWEB=web;PUERTO=%1;SERVER=127.0.0.1;USUARIO=prueba;PASSWORD=secreta;ARCHIVO=a")
                             .arg(m_servidor.Puerto())));
    EXPECT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(QFileInfo(m_servidor.Raiz() + QStringLiteral("/web")).isDir());
}

TEST_F(EjecutarFTPTest, UnaListaQueNoSePuedeAbrirMuestraElAvisoConSuRuta)
{
    // The list does not exist. Ignoring the box does not turn the run into a success: the flag
    // still comes back true. The text gives the full path, both in the reason and after
    // "Archivo:".
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;"))));
    const auto& cajas = dialogs::MessageService::instance().shown();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].text.startsWith(QStringLiteral("Error No se puede abrir el archivo ") + Programa() + QStringLiteral("ComandosI.txt")));
    EXPECT_TRUE(cajas[0].text.contains(QStringLiteral("\r\nArchivo:") + Programa() + QStringLiteral("ComandosI.txt\r\nDest: ") + Programa()));
}

// The list a pipe (made while the program runs): nothing waits for a writer of
// it, and the box names it and says why.
TEST_F(EjecutarFTPTest, UnaListaQueEsUnaTuberiaNoSeEsperaYElAvisoLaNombra)
{
    Tuberia tuberia(Programa() + QStringLiteral("ComandosI.txt"));
    ASSERT_TRUE(tuberia.Hecha());
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    EXPECT_TRUE(Ejecutar(Parametros(QStringLiteral("DOWNLOAD=NO;ARCHIVO=ComandosI.txt;DIRWEB=DOC_ONLINE/1234/202503/;"))));
    // The run returning at all is part of the test, since opening a pipe for reading normally
    // blocks until somebody opens it for writing.
    EXPECT_FALSE(tuberia.Esperada());
    const auto& cajas = dialogs::MessageService::instance().shown();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].text.startsWith(QStringLiteral("Error No se leyó el archivo ") + Programa()
                                         + QStringLiteral("ComandosI.txt: es una tubería con nombre.")))
        << cajas[0].text.toStdString();
    EXPECT_EQ(tuberia.Recibido(), QByteArray());
}

TEST_F(EjecutarFTPTest, LaParteTipadaHaceLoMismoSinTextoYUnaSegundaCorridaNoEmpiezaDuranteLaPrimera)
{
    EscribirLocal(QStringLiteral("ComandosI.txt"), "a.pdf\r\n");
    EscribirLocal(QStringLiteral("a.pdf"), "a");
    // The same run with its values passed as fields: nothing is joined into a text, so no value
    // needs a closing ";" and a ";" inside one would not cut it short.
    sending::ParametrosFtp p;
    p.Download = QStringLiteral("NO");
    p.Server = QStringLiteral("127.0.0.1");
    p.Puerto = QString::number(m_servidor.Puerto());
    p.Usuario = ServidorFtp::Usuario();
    p.Password = ServidorFtp::Clave();
    p.Archivo = QStringLiteral("ComandosI.txt");
    p.DirWeb = QStringLiteral("tipada");
    p.DirDestino = Programa();
    // A second run asked for from inside the first one (while its window is shown) does nothing.
    std::optional<bool> segunda;
    sending::FrmNotificacionRecepcioon& n = dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::get();
    QObject::connect(&n, &sending::FrmNotificacionRecepcioon::Rotulado, &n, [&] {
        // The listener fires while the outer run is still at work, which is how the nested call
        // gets inside it. Once the nested result is stored, later text changes do not start
        // another run.
        if (segunda) { return; }
        // Starts as false and must come back true: a run that is turned away reports itself as an
        // error, so the caller does not take it for a finished upload.
        bool otra = false;
        sending::EjecutarFTP(p, otra);
        segunda = otra;
    });
    // Starts as true, the opposite of what is expected, so the false below can only come from the
    // run.
    bool hayError = true;
    sending::EjecutarFTP(p, hayError);
    EXPECT_FALSE(hayError);
    ASSERT_TRUE(segunda.has_value());
    EXPECT_TRUE(*segunda);
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("tipada/a.pdf")), "a");
}

} // namespace

