// lupario-protegerclave, run as a process: what it answers, in Spanish as its manual
// page, and the key file and protected password it writes.
#include "platform/secrets/ValorProtegido.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

struct Corrida {
    // Stays -1 when the run does not finish or the process crashes, so it matches none of the
    // expected statuses 0, 1 and 2.
    int codigo = -1;
    QString salida;
    QString errores;
};

// As a user of Argentina's Spanish sees it; scripts/setup makes the locale.
QProcessEnvironment entornoCastellano()
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // LC_ALL and the LC_ variables outrank LANG, and LANGUAGE outranks it for translated messages.
    // Left in place, a developer's own settings could change the language the test compares.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) { entorno.remove(q(variable)); }
    entorno.insert(q("LANG"), q("es_AR.UTF-8"));
    return entorno;
}

// Runs the program to its end with entrada as its standard input and collects its exit status and
// both outputs. By default it inherits the environment of the test.
Corrida correr(const QStringList& argumentos, const QByteArray& entrada = {},
               const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(q(LUPARIO_PROTEGERCLAVE), argumentos);
    p.write(entrada);
    // Gives the program an end of input once the data is written; without it, a read up to end of
    // file would wait until the time limit.
    p.closeWriteChannel();
    Corrida c;
    // The limit is 30 seconds in milliseconds. A program that could not be started also ends up
    // here.
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "lupario-protegerclave did not finish";
        p.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        p.waitForFinished();
        return c;
    }
    // exitCode means nothing after a crash, so that case is reported as -1.
    c.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.salida = QString::fromUtf8(p.readAllStandardOutput());
    c.errores = QString::fromUtf8(p.readAllStandardError());
    return c;
}

TEST(ProtegerClave, EachRefusalIsToldInSpanishWithTheManualPagesExitStatus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existente = dir.filePath(q("existente.key"));
    {
        // The inner block closes the file, which flushes its text to disk before the program runs.
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una clave\n");
    }
    // A folder that is a link to nothing.
    ASSERT_TRUE(QFile::link(dir.filePath(q("no-hay")), dir.filePath(q("roto"))));
    const QString uso = q("uso: lupario-protegerclave --nueva-clave archivo\n"
                          "     lupario-protegerclave archivo < contraseña\n");
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString comienzo;   // of what it writes on standard error
    };
    // Wrong arguments expect status 2 and the usage text; trouble with a file expects 1. The
    // existing file serves twice: as a key that must not be replaced, and as a parent "folder"
    // that is really a plain file. The last row gives only the start of its message.
    const Caso casos[] = {
        {{}, 2, uso},
        {{q("--ayuda")}, 2, uso},
        {{q("a.key"), q("b.key")}, 2, uso},
        {{q("--nueva-clave"), existente}, 1,
         q("lupario-protegerclave: ") + existente + q(" ya existe: los valores guardados con la clave anterior no se podrían leer\n")},
        {{q("--nueva-clave"), existente + q("/ftp.key")}, 1,
         q("lupario-protegerclave: no se puede escribir ") + existente + q("/ftp.key: No es un directorio\n")},
        {{q("--nueva-clave"), dir.filePath(q("roto/ftp.key"))}, 1,
         q("lupario-protegerclave: no se puede escribir ") + dir.filePath(q("roto/ftp.key")) + q(": No existe el fichero o el directorio\n")},
        {{dir.filePath(q("ninguna.key"))}, 1, q("lupario-protegerclave: No se encuentra el archivo de clave ") + dir.filePath(q("ninguna.key"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(q(" ")).toStdString());
        // The expected texts include the system's own error messages, so the Spanish locale has to
        // be installed for them to match.
        const Corrida r = correr(c.argumentos, {}, entornoCastellano());
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(r.errores.startsWith(c.comienzo)) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
        // Whole in a terminal of 80 columns.
        for (const QString& linea : r.errores.split(QLatin1Char('\n'))) {
            // Lines holding the temporary folder's path are exempt, as its length depends on the
            // machine. The size counts characters rather than UTF-8 bytes, so "ñ" takes one
            // column.
            if (!linea.contains(dir.path())) { EXPECT_LE(linea.size(), 80) << linea.toStdString(); }
        }
    }
}

// Follows one password through both uses of the program, then recovers it with the library's own
// routines. The ASSERT checks stop the test where a later step needs the earlier result.
TEST(ProtegerClave, ANewKeyFileProtectsAPasswordThatComesBackWithIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The manual's example, in a folder the installation does not have yet.
    const QString clave = dir.filePath(q("etc/lupario/ftp.key"));
    const Corrida nueva = correr({q("--nueva-clave"), clave});
    ASSERT_EQ(nueva.codigo, 0) << nueva.errores.toStdString();
    // The mask keeps Qt's group and other bits, and 0x0040 is group read. Mode 0640 passes; 0644
    // would leave 0x0044 and fail. The owner's bits are not compared.
    EXPECT_EQ(QFileInfo(clave).permissions() & 0x0077, 0x0040) << "readable by its owner and group only";

    const Corrida protegida = correr({clave}, "contraseña del FTP\n");
    ASSERT_EQ(protegida.codigo, 0) << protegida.errores.toStdString();
    // Checked before chopped(1) below, which must remove just this newline and not a character of
    // the protected value.
    ASSERT_TRUE(protegida.salida.endsWith(QLatin1Char('\n')));
    const auto leida = secrets::LeerArchivoClave(clave);
    ASSERT_TRUE(leida.has_value());
    // The newline sent after the password must not come back as part of it.
    EXPECT_EQ(secrets::Desproteger(protegida.salida.chopped(1), *leida), std::optional<QString>(q("contraseña del FTP")));
}

} // namespace
