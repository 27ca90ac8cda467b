/*
 * Drives the FTP client against a real server started by each test on 127.0.0.1. A test opens a
 * session with the server's own account, moves files through in-memory buffers, and then compares
 * what the client reports with what the server holds. Failures are read from ultimoFallo() right
 * after the call that failed, by code and, where the user sees it, by text. Two groups are
 * parameterised: one runs the same round trip with passive and active data connections, the other
 * crosses the server's TLS support with the client's demands.
 */
#include "platform/ftp/ConexionFtp.h"

#include "support/ImprimirQString.h"
#include "support/ServidorFtp.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using ftp::Codigo::CanalSeguro;

ftp::Acceso acceso(const ServidorFtp& s, const QString& usuario = ServidorFtp::Usuario(),
                   const QString& clave = ServidorFtp::Clave())
{
    return ftp::Acceso{QStringLiteral("127.0.0.1"), s.Puerto(), usuario, clave};
}

// bounded(256) yields 0 to 255, so in a large block CR, LF and zero bytes are almost certain to
// occur, and a transfer that altered line ends would fail the comparison.
QByteArray datosAlAzar(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) { b[i] = static_cast<char>(QRandomGenerator::global()->bounded(256)); }
    return b;
}

// The buffer is a local, so the upload must be finished by the time subir returns; the callers
// rely on that and read the server's copy at once.
bool subirBytes(ftp::ConexionFtp& c, const QByteArray& datos, const QString& ruta, const ftp::ConexionFtp::Avance& avance = {})
{
    QBuffer b;
    b.setData(datos);
    b.open(QIODevice::ReadOnly);
    return c.subir(b, datos.size(), ruta, true, avance);
}

TEST(ConexionFtp, EntraConLaCuentaYRechazaUnaClaveErradaConLaRespuestaDelServidor)
{
    ServidorFtp s;
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
    ftp::ConexionFtp c;
    ASSERT_TRUE(c.abrir(acceso(s))) << c.ultimoFallo().texto.toStdString();
    EXPECT_TRUE(c.abierta());
    EXPECT_EQ(c.carpetaInicial(), QStringLiteral("/"));

    // Opening again on a session that is already open: the failed attempt must leave the object
    // closed, not fall back to the earlier session.
    EXPECT_FALSE(c.abrir(acceso(s, ServidorFtp::Usuario(), QStringLiteral("otra"))));
    EXPECT_FALSE(c.abierta());
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::RespuestaServidor);
    EXPECT_TRUE(c.ultimoFallo().texto.startsWith(QStringLiteral("530"))) << c.ultimoFallo().texto.toStdString();
    // The text is shown to users, so it must not repeat the password that was tried.
    EXPECT_FALSE(c.ultimoFallo().texto.contains(QStringLiteral("otra")));
}

TEST(ConexionFtp, UnServidorDetenidoOUnNombreInvalidoDanUnErrorClaro)
{
    ServidorFtp s;
    ASSERT_TRUE(s.Activo());
    // The port is noted while the server runs; once it stops, nobody listens there and the
    // connection is refused at once.
    const quint16 puerto = s.Puerto();
    s.Detener();
    ftp::ConexionFtp c;
    EXPECT_FALSE(c.abrir(ftp::Acceso{QStringLiteral("127.0.0.1"), puerto, ServidorFtp::Usuario(), ServidorFtp::Clave()}));
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::SinRespuestaServidor);
    EXPECT_EQ(c.ultimoFallo().texto,
              QStringLiteral("No se pudo establecer la conexión con el servidor (127.0.0.1 no acepta conexiones en el puerto %1)").arg(puerto));

    // Never reaches the network: refused before any lookup.
    EXPECT_FALSE(c.abrir(ftp::Acceso{QStringLiteral("servidor inexistente"), 21, QStringLiteral("u"), QStringLiteral("c")}));
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::ServidorInvalido);
    // Port 0 gets a code of its own, apart from the one for a malformed host name.
    EXPECT_FALSE(c.abrir(ftp::Acceso{QStringLiteral("127.0.0.1"), 0, QStringLiteral("u"), QStringLiteral("c")}));
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::ParametroInvalido);

    // Nothing works without a connection.
    EXPECT_FALSE(c.listar(QStringLiteral("/")).has_value());
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::SinConexion);
}

// The parameter is true for passive data connections and false for active ones.
class ModoDatos : public ::testing::TestWithParam<bool> {};

TEST_P(ModoDatos, CreaSubeListaBajaRenombraYBorraNombresConBlancosYSignos)
{
    ServidorFtp s;
    ASSERT_TRUE(s.Activo());
    ftp::ConexionFtp c;
    c.setPasivo(GetParam());
    ASSERT_TRUE(c.abrir(acceso(s)));

    const QString carpeta = QStringLiteral("/año 2025");
    // Blank, # and % have a meaning in URLs: left unescaped, the name would be cut at the # or the
    // % read as the start of an escape.
    const QString ruta = carpeta + QStringLiteral("/acta #1 de 50%.pdf");
    ASSERT_TRUE(c.crearCarpeta(carpeta)) << c.ultimoFallo().texto.toStdString();
    EXPECT_TRUE(c.entrarCarpeta(carpeta));
    const QByteArray datos = datosAlAzar(70000);
    ASSERT_TRUE(subirBytes(c, datos, ruta)) << c.ultimoFallo().texto.toStdString();
    // The server's helpers take paths relative to its root, without the leading slash the client
    // uses.
    EXPECT_EQ(s.Leer(QStringLiteral("año 2025/acta #1 de 50%.pdf")), datos);

    const auto entradas = c.listar(carpeta);
    ASSERT_TRUE(entradas.has_value());
    ASSERT_EQ(entradas->size(), 1);
    EXPECT_EQ(entradas->at(0).nombre, QStringLiteral("acta #1 de 50%.pdf"));
    EXPECT_EQ(entradas->at(0).tamano, 70000);
    EXPECT_FALSE(entradas->at(0).carpeta);
    EXPECT_EQ(c.tamano(ruta), std::optional<qint64>(70000));

    QBuffer recibido;
    recibido.open(QIODevice::WriteOnly);
    ASSERT_TRUE(c.bajar(ruta, recibido, true, 70000)) << c.ultimoFallo().texto.toStdString();
    EXPECT_EQ(recibido.data(), datos);

    const QString nueva = carpeta + QStringLiteral("/otro nombre.pdf");
    ASSERT_TRUE(c.renombrar(ruta, nueva));
    EXPECT_TRUE(s.Existe(QStringLiteral("año 2025/otro nombre.pdf")));
    // The file goes first, so the folder is empty when its turn comes.
    ASSERT_TRUE(c.borrarArchivo(nueva));
    ASSERT_TRUE(c.borrarCarpeta(carpeta));
    EXPECT_FALSE(s.Existe(QStringLiteral("año 2025")));
}

// Bool() gives false and true, which the lambda turns into the suffixes Activo and Pasivo of the
// test names.
INSTANTIATE_TEST_SUITE_P(PasivoYActivo, ModoDatos, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Pasivo" : "Activo"); });

TEST(ConexionFtp, LasNegativasDelServidorYLosArchivosQueFaltanSeDistinguen)
{
    ServidorFtp s;
    ASSERT_TRUE(s.Activo());
    ftp::ConexionFtp c;
    ASSERT_TRUE(c.abrir(acceso(s)));
    // Asking the size of a missing file gives SinMasArchivos, while entering or deleting something
    // missing gives the server's own refusal, so a caller can tell an absent file from a rejected
    // command.
    EXPECT_FALSE(c.tamano(QStringLiteral("/no-existe.txt")).has_value());
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::SinMasArchivos);
    EXPECT_FALSE(c.entrarCarpeta(QStringLiteral("/no/existe")));
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::RespuestaServidor);
    EXPECT_TRUE(c.ultimoFallo().texto.startsWith(QStringLiteral("550"))) << c.ultimoFallo().texto.toStdString();
    EXPECT_FALSE(c.borrarArchivo(QStringLiteral("/no-existe.txt")));
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::RespuestaServidor);

    // A line break in a name would be a second command: refused before it is sent.
    EXPECT_FALSE(c.crearCarpeta(QStringLiteral("/x\r\nDELE /a.txt")));
    EXPECT_EQ(c.ultimoFallo().codigo, ftp::Codigo::ParametroInvalido);
    EXPECT_FALSE(s.Existe(QStringLiteral("x")));
}

TEST(ConexionFtp, UnaSegundaOperacionDuranteUnaTransferenciaSeRechazaSinCortarla)
{
    ServidorFtp s;
    ASSERT_TRUE(s.Activo());
    ftp::ConexionFtp c;
    int bombeos = 0;
    c.setBombeo([&bombeos] { ++bombeos; });
    ASSERT_TRUE(c.abrir(acceso(s)));
    // Holds a copy of the failure, taken at once because ultimoFallo() belongs to the connection
    // and later calls may change it.
    std::optional<ftp::Fallo> rechazo;
    const QByteArray datos = datosAlAzar(200000);
    // The progress callback runs while the upload is under way, so the listing inside it is a
    // nested use of the same connection. Once one is refused, the callback tries no more.
    const bool ok = subirBytes(c, datos, QStringLiteral("/a.bin"), [&](qint64) {
        if (!rechazo && !c.listar(QStringLiteral("/"))) { rechazo = c.ultimoFallo(); }
    });
    // The refusal must not harm the outer transfer: it still succeeds and the file arrives whole.
    EXPECT_TRUE(ok) << c.ultimoFallo().texto.toStdString();
    ASSERT_TRUE(rechazo.has_value());
    EXPECT_EQ(rechazo->codigo, ftp::Codigo::TransferenciaEnCurso);
    EXPECT_EQ(s.Leer(QStringLiteral("a.bin")), datos);
}

TEST(ConexionFtp, LaEsperaDeLaRedDejaCorrerLosEventosPendientes)
{
    ServidorFtp::Opciones o;
    // Well below the 200000 bytes of the file, so the limit takes effect in the middle of the
    // download.
    o.limiteBytes = 60000;
    ServidorFtp s(o);
    ASSERT_TRUE(s.Activo());
    s.Escribir(QStringLiteral("lento.bin"), datosAlAzar(200000));
    ftp::ConexionFtp c;
    int bombeos = 0;
    c.setBombeo([&bombeos] { ++bombeos; });
    ASSERT_TRUE(c.abrir(acceso(s)));
    QBuffer recibido;
    recibido.open(QIODevice::WriteOnly);
    ASSERT_TRUE(c.bajar(QStringLiteral("/lento.bin"), recibido, true, 200000));
    // The server holds the rest back for more than a second; the pump runs at most 10 ms apart.
    EXPECT_GT(bombeos, 10);
}

// One combination of server and client settings, with the code that opening the session must end
// in.
struct CasoTls {
    const char* nombre;
    bool servidorTls;
    ftp::Seguridad seguridad;
    // When true, the server's certificate is handed to the client as its authority file; otherwise
    // the client has no reason to accept it.
    bool confiarEnCertificado;
    long codigo;   // 0: works
};

class Tls : public ::testing::TestWithParam<CasoTls> {};

TEST_P(Tls, SeUsaCuandoSeOfreceSeExigeSiSePideYElCertificadoSeVerifica)
{
    const CasoTls& t = GetParam();
    ServidorFtp::Opciones o;
    o.tls = t.servidorTls;
    ServidorFtp s(o);
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
    ftp::Transporte transporte;
    transporte.tls = t.seguridad;
    if (t.confiarEnCertificado) { transporte.archivoCA = s.Certificado(); }
    ftp::ConexionFtp c(transporte);
    const bool ok = c.abrir(acceso(s));
    // Cases that must fail end here, after checking that the password is not in the message.
    if (t.codigo != 0) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(c.ultimoFallo().codigo, t.codigo);
        EXPECT_FALSE(c.ultimoFallo().texto.contains(ServidorFtp::Clave()));
        return;
    }
    ASSERT_TRUE(ok) << c.ultimoFallo().texto.toStdString();
    // The TLS server refuses plain data connections, so this round trip went protected.
    const QByteArray datos = datosAlAzar(5000);
    ASSERT_TRUE(subirBytes(c, datos, QStringLiteral("/seguro.bin"))) << c.ultimoFallo().texto.toStdString();
    QBuffer recibido;
    recibido.open(QIODevice::WriteOnly);
    ASSERT_TRUE(c.bajar(QStringLiteral("/seguro.bin"), recibido, true, datos.size()));
    EXPECT_EQ(recibido.data(), datos);

    // Active data connections under TLS are refused up front, with the way out.
    c.setPasivo(false);
    // The same listing in active mode separates the two kinds of server: refused under TLS, and
    // served as usual without it.
    const bool activo = c.listar(QStringLiteral("/")).has_value();
    if (t.servidorTls) {
        EXPECT_FALSE(activo);
        EXPECT_EQ(c.ultimoFallo().codigo, CanalSeguro);
        EXPECT_TRUE(c.ultimoFallo().texto.contains(QStringLiteral("elija la conexión pasiva")));
    } else {
        EXPECT_TRUE(activo) << c.ultimoFallo().texto.toStdString();
    }
}

// With SiSeOfrece a server without TLS is used in the clear, but a server that offers TLS with an
// untrusted certificate is refused: the client must not fall back to a plain session.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tls,
    ::testing::Values(CasoTls{"ServidorConTlsYCertificadoDeConfianza", true, ftp::Seguridad::SiSeOfrece, true, 0},
                      CasoTls{"ServidorConTlsExigido", true, ftp::Seguridad::Obligatoria, true, 0},
                      CasoTls{"CertificadoSinConfianza", true, ftp::Seguridad::SiSeOfrece, false, CanalSeguro},
                      CasoTls{"ServidorSinTlsYTlsExigido", false, ftp::Seguridad::Obligatoria, false, CanalSeguro},
                      CasoTls{"ServidorSinTls", false, ftp::Seguridad::SiSeOfrece, false, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
