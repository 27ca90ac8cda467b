/*
 * Checks the protection of text values under a key, the reading of that key from a file, and the
 * stores that remember secrets. Proteger yields text beginning with SB1:, and Desproteger gives
 * the original back only for the same key and unaltered data; otherwise it returns no value and
 * fills in an error text. LeerArchivoClave judges a file by its permissions as well as its
 * contents. The store tests cover a keyring with no service behind it and a store held in memory.
 */
#include "platform/secrets/AlmacenSecretos.h"
#include "platform/secrets/ValorProtegido.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Sets the mode after writing, since the mode a new file gets also depends on the umask. Each call
// for one directory rewrites the same file, so the modes used must keep the owner's write bit or
// the next open could fail.
QString escribirClave(const QTemporaryDir& dir, const QByteArray& contenido, mode_t modo)
{
    const QString ruta = dir.filePath(QStringLiteral("ftp.key"));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
    f.close();
    ::chmod(QFile::encodeName(ruta).constData(), modo);
    return ruta;
}

TEST(ValorProtegido, VuelveConLaClaveYNoConOtraNiAlterado)
{
    const QByteArray clave = secrets::NuevaClave();
    const QString protegido = secrets::Proteger(QStringLiteral("contraseña;PASSWORD=x"), clave);
    EXPECT_TRUE(protegido.startsWith(QStringLiteral("SB1:")));
    EXPECT_FALSE(protegido.contains(QStringLiteral("contraseña")));
    EXPECT_NE(protegido, secrets::Proteger(QStringLiteral("contraseña;PASSWORD=x"), clave)) << "a fresh nonce each time";
    EXPECT_EQ(secrets::Desproteger(protegido, clave), std::optional<QString>(QStringLiteral("contraseña;PASSWORD=x")));

    // Shared by the calls below, so each comparison must directly follow the call whose text it
    // checks.
    QString error;
    EXPECT_FALSE(secrets::Desproteger(protegido, secrets::NuevaClave(), &error));
    EXPECT_EQ(error, QStringLiteral("El valor protegido no corresponde a la clave de esta instalación"));

    // Drops the four characters of SB1:, decodes the rest and flips the lowest bit of the last
    // byte. The result is still well-formed Base64 under the right key, so it is the changed
    // content that must be noticed.
    QByteArray datos = QByteArray::fromBase64(protegido.mid(4).toLatin1());
    datos[datos.size() - 1] = static_cast<char>(datos[datos.size() - 1] ^ 1);
    EXPECT_FALSE(secrets::Desproteger(QStringLiteral("SB1:") + QString::fromLatin1(datos.toBase64()), clave, &error));

    EXPECT_FALSE(secrets::Desproteger(QStringLiteral("clave-en-claro"), clave, &error));
    EXPECT_EQ(error, QStringLiteral("El valor no está guardado en forma protegida"));
    // The prefix is right but the rest cannot be decoded, which gives a different message from a
    // value with no prefix.
    EXPECT_FALSE(secrets::Desproteger(QStringLiteral("SB1:%%%"), clave, &error));
    EXPECT_EQ(error, QStringLiteral("El valor protegido está dañado"));
}

TEST(ValorProtegido, ElArchivoDeClaveSoloSeAceptaCerradoParaOtrosUsuarios)
{
    QTemporaryDir dir;
    const QByteArray clave = secrets::NuevaClave();
    // The line break at the end must not stop the key from being read.
    const QByteArray texto = secrets::ClaveEnTexto(clave).toLatin1() + "\n";
    struct Caso {
        QByteArray contenido;
        mode_t modo;
        bool aceptado;
    };
    // The group may read the file, but 0644 lets other users read it and 0602 lets them write it,
    // and either is refused. The last two cases have an accepted mode, so their contents alone
    // cause the refusal.
    const Caso casos[] = {
        {texto, 0600, true},
        {texto, 0640, true},
        {texto, 0644, false},
        {texto, 0602, false},
        {"corta", 0600, false},
        {QByteArray(64, 'z'), 0600, false},
    };
    for (const Caso& c : casos) {
        QString error;
        const auto leida = secrets::LeerArchivoClave(escribirClave(dir, c.contenido, c.modo), &error);
        EXPECT_EQ(leida.has_value(), c.aceptado) << std::oct << c.modo << " " << c.contenido.toStdString();
        if (leida) { EXPECT_EQ(*leida, clave); }
        if (!c.aceptado) { EXPECT_FALSE(error.isEmpty()); }
    }
    EXPECT_FALSE(secrets::LeerArchivoClave(dir.filePath(QStringLiteral("no-existe"))));
}

TEST(AlmacenSecretos, SinLlaveroNoSeRecuerdaNadaNiEnUnArchivo)
{
    // A session without a secret-store service (as on a server or in CI).
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir inicio;
    // These variables change for the whole process and are not restored. They point into the
    // temporary directory so that a secret written to a file under them would be found by the
    // search below.
    qputenv("HOME", QFile::encodeName(inicio.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(inicio.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(inicio.filePath(QStringLiteral(".local/share"))));
    secrets::AlmacenLlavero llavero;
    EXPECT_FALSE(llavero.Guardar(QStringLiteral("LuparioPrueba"), QStringLiteral("Password"), QStringLiteral("s3creta")));
    EXPECT_FALSE(llavero.Leer(QStringLiteral("LuparioPrueba"), QStringLiteral("Password")).has_value());
    // Hidden is needed because .config and .local are hidden directories, which the search would
    // otherwise skip.
    QDirIterator it(inicio.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("s3creta")) << f.fileName().toStdString();
    }
}

TEST(AlmacenSecretos, ElAlmacenEnMemoriaGuardaLeeYBorra)
{
    secrets::AlmacenEnMemoria m;
    EXPECT_TRUE(m.Guardar(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(m.Leer(QStringLiteral("S"), QStringLiteral("k")), std::optional<QString>(QStringLiteral("v")));
    EXPECT_TRUE(m.Borrar(QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_FALSE(m.Leer(QStringLiteral("S"), QStringLiteral("k")).has_value());
    // Built with false, the store reports that it could not save.
    secrets::AlmacenEnMemoria sin(false);
    EXPECT_FALSE(sin.Guardar(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}

} // namespace
