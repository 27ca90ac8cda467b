#include "sending/cFTP.h"

#include "EntornoEnvio.h"
#include "sending/modFTP.h"
#include "support/ServidorFtp.h"

#include "platform/base/VbError.h"

#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTimeZone>

#include <utility>
#include <vector>

namespace {

using Eventos = std::vector<std::pair<qint64, qint64>>;

// Random bytes over the full 0 to 255 range make a lost, repeated or swapped block show up when
// the copies are compared. They also include line-end values, so the transfers that use them set
// binary mode first.
QByteArray datosAlAzar(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) { b[i] = static_cast<char>(QRandomGenerator::global()->bounded(256)); }
    return b;
}

// The server is a member, so it is built before SetUp runs and SetUp just has to check that it
// started. GoogleTest skips the test body when that check fails.
class cFTPTest : public EntornoEnvio {
protected:
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        ASSERT_TRUE(m_servidor.Activo()) << m_servidor.Error().toStdString();
    }

    // Just the user name can be varied here; the password and port are always the server's own, so
    // a refusal with another name comes from the login.
    bool Conectar(sending::cFTP& ftp, const QString& usuario = ServidorFtp::Usuario())
    {
        return ftp.OpenConnection(QStringLiteral("127.0.0.1"), usuario, ServidorFtp::Clave(), QString::number(m_servidor.Puerto()));
    }

    // The list is captured by reference and must stay alive through the transfers made on ftp.
    // With ftp as the context object, the connection ends when the client is destroyed.
    static void Escuchar(sending::cFTP& ftp, Eventos& eventos)
    {
        QObject::connect(&ftp, &sending::cFTP::FileTransferProgress, &ftp, [&eventos](qint64 a, qint64 b) { eventos.emplace_back(a, b); });
    }

    ServidorFtp m_servidor;
};

// One file size with the progress expected for it; each pair is bytes done so far and total bytes.
struct CasoBloques {
    int largo;
    Eventos eventos;
    int barra;   // the status window's bar after the transfer
};

class Bloques : public cFTPTest, public ::testing::WithParamInterface<CasoBloques> {};

// The same events are expected in both directions, and the bytes must survive the round trip:
// local file, server copy, second local file.
TEST_P(Bloques, SubidaYBajadaAvisanCadaBloqueDe255YElFinal)
{
    const CasoBloques& c = GetParam();
    const QByteArray datos = datosAlAzar(c.largo);
    EscribirLocal(QStringLiteral("origen.bin"), datos);
    sending::cFTP ftp;
    ftp.SetTransferBinary();
    ASSERT_TRUE(Conectar(ftp));
    Eventos subida;
    Escuchar(ftp, subida);
    ASSERT_TRUE(ftp.FTPUploadFile(EnPrograma(QStringLiteral("origen.bin")), QStringLiteral("copia.bin"))) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(subida, c.eventos);
    EXPECT_EQ(m_servidor.Leer(QStringLiteral("copia.bin")), datos);
    // Read from the shared default window after the upload has returned, so these are the values
    // the transfer left behind.
    QProgressBar* barra = dialogs::DefaultInstance<sending::FrmMsg>::get().pb;
    EXPECT_EQ(barra->maximum(), c.largo);
    // The bar advances by full blocks and does not follow the closing event: 600 bytes are two
    // blocks of 255 plus 90, so it rests at 510 although the last event says 600.
    EXPECT_EQ(barra->value(), c.barra);
    EXPECT_FALSE(dialogs::DefaultInstance<sending::FrmMsg>::get().isVisible());

    // The listener is still connected, so the list is emptied to hold the download's events alone.
    subida.clear();
    ASSERT_TRUE(ftp.FTPDownloadFile(EnPrograma(QStringLiteral("vuelta.bin")), QStringLiteral("copia.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(subida, c.eventos);
    EXPECT_EQ(LeerLocal(QStringLiteral("vuelta.bin")), datos);
}

// A closing event follows the full blocks even when nothing is left over, which is why 255 bytes
// report {255, 255} twice. 256 bytes give one block and then the single remaining byte, and an
// empty file gives just the closing {0, 0}.
INSTANTIATE_TEST_SUITE_P(Largos, Bloques,
                         ::testing::Values(CasoBloques{0, {{0, 0}}, 0}, CasoBloques{255, {{255, 255}, {255, 255}}, 255},
                                           CasoBloques{600, {{255, 600}, {510, 600}, {600, 600}}, 510},
                                           CasoBloques{256, {{255, 256}, {256, 256}}, 255}));

// Two forms of error text are checked. Failures found on the client side read as context, code and
// message, while a negative reply from the server is kept as it came, starting with its
// three-digit code.
TEST_F(cFTPTest, LasFallasDicenContextoCodigoYTextoYLasNegativasLaRespuestaDelServidor)
{
    sending::cFTP ftp;
    // With no connection the call returns an empty string instead of throwing, and the reason is
    // left in the last error text.
    EXPECT_EQ(ftp.GetFTPDirectory(), QString());
    EXPECT_EQ(ftp.GetLastErrorMessage(),
              QStringLiteral("FtpGetCurrentDirectory error code: 6 Message: No hay una conexión abierta con el servidor"));

    ASSERT_TRUE(Conectar(ftp));
    EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("no-existe")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550 "))) << ftp.GetLastErrorMessage().toStdString();
    // The status window carries the server's reply while no unattended run is on.
    EXPECT_EQ(dialogs::DefaultInstance<sending::FrmMsg>::get().Label1->text(), ftp.GetLastErrorMessage());
    // The refused change of folder leaves the session where it was, at the root.
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));

    // A missing file is no failure of its own: the last text stays.
    const QString anterior = ftp.GetLastErrorMessage();
    // -1 means the file is not there; an existing empty file gives 0, so callers must not treat
    // the two alike.
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("no-existe.txt")), -1);
    EXPECT_EQ(ftp.GetLastErrorMessage(), anterior);
    EXPECT_FALSE(ftp.FTPDownloadFile(EnPrograma(QStringLiteral("x.txt")), QStringLiteral("no-existe.txt")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), anterior);
    // A download that finds no remote file must not leave an empty local one behind.
    EXPECT_FALSE(QFile::exists(EnPrograma(QStringLiteral("x.txt"))));

    // With the unattended flag on, the server's reply still reaches the last error text but the
    // window's label is left alone. The dots are a marker that would be overwritten otherwise.
    sending::globalesEnvio().FtpAutomatico = true;
    dialogs::DefaultInstance<sending::FrmMsg>::get().Label1->setText(QStringLiteral("..."));
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("no-existe.txt")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550 ")));
    EXPECT_EQ(dialogs::DefaultInstance<sending::FrmMsg>::get().Label1->text(), QStringLiteral("..."));

    // The local file is missing, so the failure carries the local context with code 2 and no empty
    // file appears on the server.
    EXPECT_FALSE(ftp.FTPUploadFile(EnPrograma(QStringLiteral("falta.pdf")), QStringLiteral("falta.pdf")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("ArchivoLocal:PutFile error code: 2 Message: ")));
    EXPECT_FALSE(m_servidor.Existe(QStringLiteral("falta.pdf")));
}

// The port arrives as text, and a bad one must come back as a failed connection with a recorded
// message, not as an exception.
TEST_F(cFTPTest, ElPuertoVaDe1A65535ComoTextoYUnoInvalidoEsUnaFallaRegistrada)
{
    // A free port from the system is above the 16-bit signed range.
    ASSERT_GT(m_servidor.Puerto(), 32767);
    sending::cFTP ftp;
    // Blanks around the number and a fraction are tolerated: with port 40000 the text is " 40000.4
    // " and the connection goes to 40000.
    EXPECT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), ServidorFtp::Usuario(), ServidorFtp::Clave(),
                                   QStringLiteral(" %1.4 ").arg(m_servidor.Puerto())));
    // 0 and 65536 lie just outside the two ends of the range, and 1e12 far above it. The others
    // are negative, not numeric, or empty.
    const char* invalidos[] = {"0", "65536", "-21", "abc", "", "1e12"};
    for (const char* p : invalidos) {
        EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), ServidorFtp::Usuario(), ServidorFtp::Clave(), QString::fromLatin1(p))) << p;
        // The message quotes the port text exactly as given, so the empty case shows a pair of
        // empty quotes.
        EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("InternetConnect error code: 87 Message: El puerto \"%1\" no es válido (1 a 65535)")
                                                 .arg(QString::fromLatin1(p)));
        // The earlier connection is gone.
        EXPECT_EQ(ftp.GetFTPDirectory(), QString());
    }
    // Here the port is good and the login is what fails, so the text is the server's own 530 reply
    // without the client's prefix.
    EXPECT_FALSE(Conectar(ftp, QStringLiteral("nadie")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("530 "))) << ftp.GetLastErrorMessage().toStdString();
}

// existia says whether a/b/c is already on the server before the call; final is the working folder
// expected afterwards.
struct CasoArbol {
    const char* ruta;
    bool existia;
    const char* final;
};

class Arbol : public cFTPTest, public ::testing::WithParamInterface<CasoArbol> {};

TEST_P(Arbol, CreaYEntraNivelPorNivelDesdeLaRaiz)
{
    const CasoArbol& c = GetParam();
    // Writing a file inside a/b/c puts the whole path in place, so the call has to enter existing
    // folders instead of failing on them.
    if (c.existia) { m_servidor.Escribir(QStringLiteral("a/b/c/.guardar"), "x"); }
    sending::cFTP ftp;
    ASSERT_TRUE(Conectar(ftp));
    // The call's result is judged by its effects: the session's current folder, and then the
    // folder on the server's disk.
    ftp.FtpCreaArbolDirectorios(QString::fromUtf8(c.ruta));
    EXPECT_EQ(ftp.GetFTPDirectory(), QString::fromUtf8(c.final));
    EXPECT_TRUE(QFileInfo(m_servidor.Raiz() + QString::fromUtf8(c.final)).isDir());
}

// In "/a//b/ c /" the leading slash and the empty level are skipped and the blanks around c are
// trimmed, giving /a/b/c. A trailing slash adds no level.
INSTANTIATE_TEST_SUITE_P(Rutas, Arbol,
                         ::testing::Values(CasoArbol{"a/b/c/", false, "/a/b/c"}, CasoArbol{"a/b/c/", true, "/a/b/c"},
                                           CasoArbol{"/a//b/ c /", false, "/a/b/c"}, CasoArbol{"DOC_ONLINE/1234/202503/", false,
                                                                                               "/DOC_ONLINE/1234/202503"}));

TEST_F(cFTPTest, ElListadoDaCarpetasYArchivosConSusDatosYNadaSiLaCarpetaEstaVacia)
{
    // The file is written to get its folder created and then removed, which leaves a folder that
    // exists but is empty.
    m_servidor.Escribir(QStringLiteral("vacia/.x"), "");
    QFile::remove(m_servidor.Raiz() + QStringLiteral("/vacia/.x"));
    m_servidor.Escribir(QStringLiteral("llena/factura.pdf"), QByteArray(600, 'x'));
    m_servidor.Escribir(QStringLiteral("llena/Nota.TXT"), "hola");
    m_servidor.Escribir(QStringLiteral("llena/sub/y"), "");
    sending::cFTP ftp;
    ASSERT_TRUE(Conectar(ftp));

    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("vacia")));
    // An empty folder gives a null pointer, not an empty list, so callers must check before using
    // the result. The client's own Directory() can still be read and counts 0.
    EXPECT_EQ(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);

    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("../llena")));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/llena"));
    sending::cDirList* lista = ftp.GetDirectoryListing(QStringLiteral("*.*"));
    ASSERT_NE(lista, nullptr);
    // Two files and one folder. The file inside sub is not counted, so the listing stays at one
    // level.
    ASSERT_EQ(lista->Count(), 3);
    // Names serve as keys without regard to case: the file was stored as factura.pdf.
    const sending::cDirItem& factura = lista->Item(QStringLiteral("FACTURA.PDF"));
    EXPECT_TRUE(factura.Normal);
    EXPECT_FALSE(factura.Directory);
    EXPECT_EQ(factura.FileSize, 600);
    EXPECT_EQ(factura.LastWriteTime.timeSpec(), Qt::LocalTime);
    // Two minutes allow for coarse listing times and a slow run, yet an error of a whole time zone
    // would still fail.
    EXPECT_LE(std::abs(factura.LastWriteTime.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_TRUE(lista->Item(QStringLiteral("sub")).Directory);

    // The pattern also ignores case, so *.txt picks Nota.TXT, and the entry keeps the name as the
    // server wrote it. Positions start at 1.
    sending::cDirList* filtrada = ftp.GetDirectoryListing(QStringLiteral("*.txt"));
    ASSERT_NE(filtrada, nullptr);
    ASSERT_EQ(filtrada->Count(), 1);
    EXPECT_EQ(filtrada->Item(1).Filename, QStringLiteral("Nota.TXT"));
}

TEST_F(cFTPTest, UnArchivoRemotoVacioSeBajaComoArchivoVacio)
{
    m_servidor.Escribir(QStringLiteral("vacio.txt"), "");
    // Old local content is put there first, so an empty result proves that the download replaced
    // it.
    EscribirLocal(QStringLiteral("vacio.txt"), "contenido anterior");
    sending::cFTP ftp;
    ASSERT_TRUE(Conectar(ftp));
    Eventos eventos;
    Escuchar(ftp, eventos);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("vacio.txt")), 0);
    ASSERT_TRUE(ftp.FTPDownloadFile(EnPrograma(QStringLiteral("vacio.txt")), QStringLiteral("vacio.txt")));
    EXPECT_EQ(eventos, (Eventos{{0, 0}}));
    // Existence is checked separately so that the content check does not depend on what LeerLocal
    // returns for a missing file.
    EXPECT_TRUE(QFileInfo::exists(EnPrograma(QStringLiteral("vacio.txt"))));
    EXPECT_EQ(LeerLocal(QStringLiteral("vacio.txt")), QByteArray());
}

// The server presents its own certificate, which the settings name as the accepted authority.
// These settings must be in place before the connection is opened.
TEST_F(cFTPTest, LosServidoresConTlsSeUsanConLaAutoridadDelDespliegue)
{
    ServidorFtp::Opciones o;
    o.tls = true;
    ServidorFtp seguro(o);
    ASSERT_TRUE(seguro.Activo()) << seguro.Error().toStdString();
    startup::AjustesPrograma a;
    a.TlsObligatorioFtp = true;
    a.ArchivoCAFtp = seguro.Certificado();
    startup::setAjustesPrograma(a);
    EscribirLocal(QStringLiteral("a.pdf"), "documento");
    sending::cFTP ftp;
    ftp.SetModePassive();
    ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), ServidorFtp::Usuario(), ServidorFtp::Clave(), QString::number(seguro.Puerto())))
        << ftp.GetLastErrorMessage().toStdString();
    ASSERT_TRUE(ftp.FTPUploadFile(EnPrograma(QStringLiteral("a.pdf")), QStringLiteral("a.pdf"))) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(seguro.Leer(QStringLiteral("a.pdf")), "documento");

    // Without trusting its certificate the connection is refused.
    startup::setAjustesPrograma(startup::AjustesPrograma{});
    // A new client is used so that nothing from the accepted session plays a part in this attempt.
    sending::cFTP sinConfianza;
    EXPECT_FALSE(sinConfianza.OpenConnection(QStringLiteral("127.0.0.1"), ServidorFtp::Usuario(), ServidorFtp::Clave(),
                                             QString::number(seguro.Puerto())));
    EXPECT_TRUE(sinConfianza.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 12157 Message: ")));
}

// The server is held by pointer because its options are filled in during SetUp. The same object is
// stopped and restarted, so a test can go on using it after the cut.
class ServidorDetenido : public EntornoEnvio {
protected:
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        ServidorFtp::Opciones o;
        // Slow enough that a transfer is still under way when the server dies.
        o.limiteBytes = 100000;
        m_servidor = std::make_unique<ServidorFtp>(o);
        ASSERT_TRUE(m_servidor->Activo()) << m_servidor->Error().toStdString();
    }
    bool Conectar(sending::cFTP& ftp)
    {
        return ftp.OpenConnection(QStringLiteral("127.0.0.1"), ServidorFtp::Usuario(), ServidorFtp::Clave(), QString::number(m_servidor->Puerto()));
    }
    // Stops the server at the first block of the transfer.
    void DetenerAlPrimerBloque(sending::cFTP& ftp)
    {
        // Runs from the progress signal, while the transfer is under way. Later signals find the
        // server inactive and do nothing, but the hook stays on this client and would stop a
        // restarted server again.
        QObject::connect(&ftp, &sending::cFTP::FileTransferProgress, &ftp, [this] {
            if (m_servidor->Activo()) { m_servidor->Detener(); }
        });
    }
    std::unique_ptr<ServidorFtp> m_servidor;
};

TEST_F(ServidorDetenido, UnaSubidaCortadaFallaConUnErrorClaroYSeRetomaAlVolverElServidor)
{
    const QByteArray grande = datosAlAzar(4 * 1024 * 1024);
    EscribirLocal(QStringLiteral("grande.bin"), grande);
    auto ftp = std::make_unique<sending::cFTP>();
    ftp->SetTransferBinary();
    ASSERT_TRUE(Conectar(*ftp));
    DetenerAlPrimerBloque(*ftp);
    EXPECT_FALSE(ftp->FTPUploadFile(EnPrograma(QStringLiteral("grande.bin")), QStringLiteral("grande.bin")));
    const QString error = ftp->GetLastErrorMessage();
    // Both write contexts are accepted, since the point at which the cut is noticed is not fixed.
    // The code 12030 and the opening of the message must match either way.
    EXPECT_TRUE(error.startsWith(QStringLiteral("InternetWriteFile error code: 12030 Message: Se interrumpió la conexión con el servidor"))
                || error.startsWith(QStringLiteral("InternetWriteFile2 error code: 12030 Message: Se interrumpió la conexión con el servidor")))
        << error.toStdString();

    // While the server is down: a clear refusal.
    EXPECT_FALSE(Conectar(*ftp));
    // A server that cannot be reached gives 12029, distinct from the 12030 of a connection lost
    // during a transfer.
    EXPECT_TRUE(ftp->GetLastErrorMessage().startsWith(
        QStringLiteral("InternetConnect error code: 12029 Message: No se pudo establecer la conexión con el servidor")));

    ASSERT_TRUE(m_servidor->Reiniciar());
    // Replacing the client also drops its progress hook, which would otherwise stop the server
    // again at the first block of the next upload.
    ftp = std::make_unique<sending::cFTP>();
    ftp->SetTransferBinary();
    ASSERT_TRUE(Conectar(*ftp)) << ftp->GetLastErrorMessage().toStdString();
    const QByteArray chico = datosAlAzar(50000);
    // The new content is much shorter and goes under the same name, so an exact match shows that
    // nothing of the interrupted upload remains in the file.
    EscribirLocal(QStringLiteral("grande.bin"), chico);
    ASSERT_TRUE(ftp->FTPUploadFile(EnPrograma(QStringLiteral("grande.bin")), QStringLiteral("grande.bin")))
        << ftp->GetLastErrorMessage().toStdString();
    EXPECT_EQ(m_servidor->Leer(QStringLiteral("grande.bin")), chico);
}

// A failed download must be all or nothing for the local file: the previous version stays whole
// until a complete new one can take its place.
TEST_F(ServidorDetenido, UnaBajadaCortadaDejaElArchivoLocalComoEstabaYNingunTemporal)
{
    m_servidor->Escribir(QStringLiteral("grande.bin"), datosAlAzar(1024 * 1024));
    EscribirLocal(QStringLiteral("destino/grande.bin"), "version anterior");
    sending::cFTP ftp;
    ftp.SetTransferBinary();
    ASSERT_TRUE(Conectar(ftp));
    DetenerAlPrimerBloque(ftp);
    EXPECT_FALSE(ftp.FTPDownloadFile(EnPrograma(QStringLiteral("destino/grande.bin")), QStringLiteral("grande.bin")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetReadFile error code: 12030 Message: ")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(LeerLocal(QStringLiteral("destino/grande.bin")), "version anterior");
    // Hidden files are listed too, so a leftover temporary with a hidden name would also fail the
    // check.
    EXPECT_EQ(QDir(EnPrograma(QStringLiteral("destino"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grande.bin")});
}

TEST(cDirList, LosBitsDanLosAtributosYLasClavesNoDistinguenMayusculas)
{
    // Pairs an attribute bit with a pointer to the field it should set, so one loop can test them
    // all.
    struct Caso {
        std::uint32_t bits;
        bool sending::cDirItem::*campo;
    };
    const Caso casos[] = {{0x1, &sending::cDirItem::ReadOnly},    {0x2, &sending::cDirItem::Hidden},     {0x4, &sending::cDirItem::System},
                          {0x10, &sending::cDirItem::Directory},  {0x20, &sending::cDirItem::Archive},   {0x80, &sending::cDirItem::Normal},
                          {0x100, &sending::cDirItem::Temporary}, {0x800, &sending::cDirItem::Compressed}, {0x1000, &sending::cDirItem::Offline}};
    for (const Caso& c : casos) {
        const sending::cDirItem e = sending::cDirList::Entrada(c.bits, {}, {}, {}, 0, QStringLiteral("x"));
        // Checks all nine fields for each bit: the matching one must be true and the other eight
        // false. Normal therefore depends on its own bit 0x80 and is not inferred from the lack of
        // others.
        for (const Caso& otro : casos) { EXPECT_EQ(e.*(otro.campo), otro.bits == c.bits) << std::hex << c.bits << " " << otro.bits; }
    }

    sending::cDirList lista;
    const QDateTime t(QDate(2025, 3, 5), QTime(9, 7));
    lista.Add(0x80, t, t, t, 600, QStringLiteral("Factura.pdf"));
    lista.Add(0x10, t, t, t, 0, QStringLiteral("sub"));
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Item(2).Filename, QStringLiteral("sub"));
    EXPECT_EQ(lista.Item(QStringLiteral("FACTURA.PDF")).FileSize, 600);
    // Add refuses a name that differs from an existing one just in case. The entry is not stored,
    // as the later count of 3 confirms.
    EXPECT_THROW(lista.Add(0x80, t, t, t, 1, QStringLiteral("factura.PDF")), base::RuntimeError);
    // Two entries are held at this point and positions start at 1, so 3 is the first one out of
    // range. Bad positions and unknown keys both throw.
    EXPECT_THROW(lista.Item(3), base::RuntimeError);
    EXPECT_THROW(lista.Item(QStringLiteral("otro")), base::RuntimeError);
    // A listing keeps a second name that differs only in case; the key finds the first.
    lista.AddListado(0x80, t, t, t, 7, QStringLiteral("FACTURA.pdf"));
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.Item(QStringLiteral("factura.pdf")).FileSize, 600);
    int vistos = 0;
    // Iteration must reach the repeated name as well, although a lookup by key cannot.
    for (const sending::cDirItem& e : lista) { vistos += e.Filename.isEmpty() ? 0 : 1; }
    EXPECT_EQ(vistos, 3);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}

// Noon UTC becomes 09:00 in a zone three hours behind. An invalid date turns into midnight on 30
// December 1899, the zero of Automation dates, so callers receive a valid value even when the
// server gave no time.
TEST(modFTP, LaHoraDelServidorPasaAHoraLocalYSinHoraEsElDiaCero)
{
    const QDateTime utc(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(sending::FechaDesdeFileTime(utc), utc.toLocalTime());
    EXPECT_EQ(sending::FechaDesdeFileTime(QDateTime()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

} // namespace
