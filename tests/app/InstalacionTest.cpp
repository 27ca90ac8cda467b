// The programs as an installation gives them to a clerk: installed by the build's
// install rules into a prefix that nobody may write to, started with a home of
// their own, driven through their test orders (app/OrdenesPrueba.h), which only
// their test builds carry: these take the shipped programs' place.
#include "CopiaPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace {

using prueba::Copia;
using prueba::parametros;

QString q(const char* s) { return QString::fromUtf8(s); }

QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString leer(const QString& ruta) { return QString::fromUtf8(leerBytes(ruta)); }

// Every entry under the folder with its kind, size, modification time and mode:
// what a write would change.
QStringList inventario(const QString& carpeta)
{
    QStringList lineas;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        lineas << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(f.filePath().mid(carpeta.size()), f.isDir() ? q("d") : q("f"))
                      .arg(f.isDir() ? 0 : f.size())
                      .arg(f.lastModified().toMSecsSinceEpoch())
                      .arg(int(f.permissions()), 0, 16);
    }
    const QFileInfo raiz(carpeta);
    lineas << QStringLiteral(". %1 %2").arg(raiz.lastModified().toMSecsSinceEpoch()).arg(int(raiz.permissions()), 0, 16);
    lineas.sort();
    return lineas;
}

// chmod -R a-w, or back with u+w.
void permitirEscritura(const QString& carpeta, bool permitir)
{
    const QFileDevice::Permissions escritura = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther;
    QStringList todas{carpeta};
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) { todas << it.next(); }
    for (const QString& ruta : todas) {
        const QFileDevice::Permissions p = QFile::permissions(ruta);
        QFile::setPermissions(ruta, permitir ? p | QFileDevice::WriteOwner | QFileDevice::WriteUser : p & ~escritura);
    }
}

class Instalacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        prefijo = dir.path() + q("/prefijo");
        casa = dir.path() + q("/casa");
        ASSERT_TRUE(QDir().mkpath(casa + q("/run")));
        QFile::setPermissions(casa + q("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(q("LUPARIO_ORDENES_PRUEBA"), q("1"));
        entorno.insert(q("HOME"), casa);
        entorno.insert(q("XDG_DATA_HOME"), casa + q("/.local/share"));
        entorno.insert(q("XDG_CONFIG_HOME"), casa + q("/.config"));
        entorno.insert(q("XDG_CACHE_HOME"), casa + q("/.cache"));
        entorno.insert(q("XDG_STATE_HOME"), casa + q("/.local/state"));
        entorno.insert(q("XDG_RUNTIME_DIR"), casa + q("/run"));
        entorno.remove(q("TMPDIR"));
    }
    void TearDown() override { permitirEscritura(prefijo, true); }

    QTemporaryDir dir;
    QString prefijo;
    QString casa;
    QProcessEnvironment entorno;
};

TEST_F(Instalacion, BothProgramsRunForAUserFromAReadOnlyInstallationAndWriteOnlyInTheUsersFolder)
{
    QProcess instalar;
    instalar.setProcessChannelMode(QProcess::MergedChannels);
    instalar.start(q(LUPARIO_CMAKE), {q("--install"), q(LUPARIO_BINARY_DIR), q("--prefix"), prefijo});
    ASSERT_TRUE(instalar.waitForFinished(240000));
    ASSERT_EQ(instalar.exitCode(), 0) << instalar.readAll().toStdString();

    // The usual layout.
    const QString compartida = prefijo + q("/share/lupario/");
    for (const QString& archivo :
         {q("/bin/lupario"), q("/bin/lupario-analisis"), q("/bin/lupario-protegerclave"), q("/bin/lupario-demogen"),
          q("/" LUPARIO_INSTALL_BIBLIOTECAS "/lupario_sqlite.so"), q("/share/lupario/Asientos.rpt"),
          q("/share/lupario/FC.rpt"), q("/share/lupario/consultas.qmx"), q("/share/lupario/demo/schema.sql"), q("/share/applications/lupario.desktop"),
          q("/share/applications/lupario-analisis.desktop"), q("/share/icons/hicolor/scalable/apps/lupario.svg"),
          q("/share/man/man1/lupario.1.gz"), q("/share/man/man1/lupario-analisis.1.gz"),
          q("/share/man/man1/lupario-protegerclave.1.gz"), q("/share/man/man1/lupario-demogen.1.gz"),
          q("/share/doc/lupario/copyright"), q("/share/doc/lupario/changelog.gz")}) {
        EXPECT_TRUE(QFileInfo(prefijo + archivo).isFile()) << archivo.toStdString();
    }
    // Stripped, as in the package: the build tree's copies carry their symbols (a hundred megabytes each).
    for (const QString& archivo : {q("/bin/lupario"), q("/bin/lupario-analisis"), q("/bin/lupario-protegerclave"),
                                   q("/bin/lupario-demogen"), q("/" LUPARIO_INSTALL_BIBLIOTECAS "/lupario_sqlite.so")}) {
        QProcess tipo;
        tipo.start(q("file"), {q("-b"), prefijo + archivo});
        ASSERT_TRUE(tipo.waitForFinished(30000)) << "file did not run";
        const QString descripcion = QString::fromUtf8(tipo.readAllStandardOutput());
        EXPECT_TRUE(descripcion.contains(q(", stripped")) && !descripcion.contains(q("debug_info")))
            << archivo.toStdString() << ": " << descripcion.toStdString();
    }
    EXPECT_EQ(leer(compartida + q("FC.rpt")), leer(compartida + q("Comprobante.rpt"))) << "an alias is its form's copy";
    EXPECT_FALSE(QFileInfo::exists(prefijo + q("/bin/Asientos.rpt"))) << "no shipped file beside the programs";
    for (const char* programa : {"lupario", "lupario-analisis"}) {
        const QString archivo = prefijo + q("/share/applications/") + q(programa) + q(".desktop");
        QProcess validar;
        validar.setProcessChannelMode(QProcess::MergedChannels);
        validar.start(q("desktop-file-validate"), {archivo});
        ASSERT_TRUE(validar.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils) did not run";
        EXPECT_EQ(validar.exitCode(), 0) << validar.readAll().toStdString();
        const QString entrada = leer(archivo);
        EXPECT_TRUE(entrada.contains(q("\nExec=") + q(programa) + q("\n"))) << entrada.toStdString();
        EXPECT_TRUE(entrada.contains(q("\nCategories=Office;Finance;\n"))) << entrada.toStdString();
        EXPECT_TRUE(entrada.contains(q("\nIcon=lupario\n"))) << entrada.toStdString();
    }

    // The shipped programs carry no test-order channel: its switch is nowhere in
    // them. Their test builds, in their place, run from the installation as they would.
    for (const auto& [programa, prueba] : {std::pair{"lupario", LUPARIO_PROGRAMA}, std::pair{"lupario-analisis", LUPARIO_ANALISIS}}) {
        const QString instalado = prefijo + q("/bin/") + q(programa);
        EXPECT_FALSE(leerBytes(instalado).contains("LUPARIO_ORDENES_PRUEBA")) << programa;
        ASSERT_TRUE(leerBytes(q(prueba)).contains("LUPARIO_ORDENES_PRUEBA")) << prueba;
        ASSERT_TRUE(QFile::remove(instalado));
        ASSERT_TRUE(QFile::copy(q(prueba), instalado));
    }

    permitirEscritura(prefijo, false);
    const QStringList antes = inventario(prefijo);

    // The installed generator writes the demo company with the installation's schema.
    const QString base = casa + q("/empresa.db");
    QProcess demo;
    demo.setWorkingDirectory(prefijo + q("/bin"));
    demo.start(prefijo + q("/bin/lupario-demogen"), {q("--out"), base, q("--seed"), q("5")});
    ASSERT_TRUE(demo.waitForFinished(180000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();

    const QString usuario = casa + q("/.local/share/Lupario");
    struct Caso {
        const char* programa;
        const char* tecla;
        const char* enPagina;   // what the page after the key shows
    };
    for (const Caso& caso : {Caso{"lupario", "F9", "_CambioEstado_"}, Caso{"lupario-analisis", "F2", "<TD CLASS=TableCaption> FECHA </TD>"}}) {
        SCOPED_TRACE(caso.programa);
        // Started from the programs' folder: a file written by a relative name would land in the installation.
        Copia c(prefijo + q("/bin/") + q(caso.programa), parametros(base), entorno, dir.path(), prefijo + q("/bin"));
        const auto listo = c.siguiente();
        ASSERT_TRUE(listo && listo->contains(q("listo"))) << "the window did not show: " << c.errores().toStdString();

        // The lookup definitions are read from the installation: the user changed none.
        EXPECT_FALSE(QFileInfo::exists(usuario + q("/consultas.qmx")));
        EXPECT_EQ(QFileInfo(usuario).permissions() & 0x0777, 0x0700) << "the user's folder is private";

        const QString pagina = c.cargarLista(q(caso.tecla));
        EXPECT_TRUE(pagina.contains(q(caso.enPagina))) << pagina.left(2000).toStdString();

        c.orden({q("salir")});
        EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();
        EXPECT_TRUE(c.mensajes.isEmpty()) << QJsonDocument(c.mensajes.value(0)).toJson().toStdString();
    }

    EXPECT_EQ(inventario(prefijo), antes) << "nothing under the installation changed";
}

TEST(Paquete, TheDebianPackageHoldsTheInstallationWithItsPapersDependsOnWhatItNeedsAndPassesLintian)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    cpack.start(q(LUPARIO_CPACK), {q("--config"), q(LUPARIO_BINARY_DIR "/CPackConfig.cmake"), q("-B"), dir.path()});
    ASSERT_TRUE(cpack.waitForFinished(240000));
    ASSERT_EQ(cpack.exitCode(), 0) << cpack.readAll().toStdString();
    const QStringList paquetes = QDir(dir.path()).entryList({q("lupario_*.deb")}, QDir::Files);
    ASSERT_EQ(paquetes.size(), 1) << paquetes.join(q(" ")).toStdString();
    const QString deb = dir.path() + q("/") + paquetes.first();

    const auto ejecutar = [](const QString& programa, const QStringList& argumentos) {
        QProcess p;
        p.start(programa, argumentos);
        EXPECT_TRUE(p.waitForFinished(300000)) << programa.toStdString() << " did not run";
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << salida.toStdString()
                                   << p.readAllStandardError().toStdString();
        return salida;
    };
    const auto dpkgDeb = [&](const QStringList& argumentos) { return ejecutar(q("dpkg-deb"), argumentos + QStringList{deb}); };
    const QString control = dpkgDeb({q("-I")});
    EXPECT_TRUE(control.contains(q("Package: lupario\n"))) << control.toStdString();
    // Found in the programs' libraries; the driver Qt loads at run time; the faces the captions and the
    // pages are measured in; Qt's Spanish and the authorities' certificates, which the libraries only recommend.
    // Library packages as the release that builds the package names them: libxlsxwriter by its soname's
    // number (4 on Debian 12, 8 on 13), curl's with "t64" on Debian 13.
    const QString depende = control.mid(control.indexOf(q("\n Depends:")) + 1).section(QLatin1Char('\n'), 0, 0);
    for (const char* paquete : {"libqt6sql6-sqlite", "libqt6webenginewidgets6", "libqt6webenginecore6-bin", "libcurl4(t64)?",
                                "libsodium23", "libxlsxwriter[0-9]+", "libqt6keychain1", "fonts-liberation2", "fonts-dejavu-core",
                                "qt6-translations-l10n", "ca-certificates"}) {
        EXPECT_TRUE(depende.contains(QRegularExpression(q("[ ,]") + q(paquete) + q("( |,|$)")))) << paquete << " in " << depende.toStdString();
    }
    const QString contenido = dpkgDeb({q("-c")});
    for (const char* archivo : {"./usr/bin/lupario", "./usr/bin/lupario-analisis", "./usr/bin/lupario-protegerclave",
                                "./usr/bin/lupario-demogen", "./usr/share/lupario/Asientos.rpt", "./usr/share/lupario/FC.rpt",
                                "./usr/share/lupario/consultas.qmx",                                "./usr/share/lupario/demo/schema.sql", "./usr/share/applications/lupario.desktop",
                                "./usr/share/applications/lupario-analisis.desktop",
                                "./usr/share/icons/hicolor/scalable/apps/lupario.svg", "/lupario/lupario_sqlite.so",
                                "./usr/share/man/man1/lupario.1.gz", "./usr/share/man/man1/lupario-analisis.1.gz",
                                "./usr/share/man/man1/lupario-protegerclave.1.gz", "./usr/share/man/man1/lupario-demogen.1.gz",
                                "./usr/share/doc/lupario/copyright", "./usr/share/doc/lupario/changelog.gz"}) {
        EXPECT_TRUE(contenido.contains(q(archivo) + q("\n"))) << archivo;
    }

    // The licence in Debian's machine-readable form, and a changelog whose newest entry is this version.
    const QString raiz = dir.path() + q("/raiz");
    ejecutar(q("dpkg-deb"), {q("-x"), deb, raiz});
    EXPECT_TRUE(leer(raiz + q("/usr/share/doc/lupario/copyright"))
                    .startsWith(q("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    const QString version = control.mid(control.indexOf(q("Version: ")) + 9).section(QLatin1Char('\n'), 0, 0);
    const QString cambios = ejecutar(q("gzip"), {q("-dc"), raiz + q("/usr/share/doc/lupario/changelog.gz")});
    EXPECT_TRUE(cambios.startsWith(q("lupario (") + version + q(") "))) << cambios.left(200).toStdString();

    // Built with Debian's hardening and stripped as Debian strips: every symbol bound at start and the
    // relocations read-only after it (full RELRO), the stack protector, the C library's checked calls, no
    // compiler notes.
    for (const char* binario : {"/usr/bin/lupario", "/usr/bin/lupario-analisis", "/usr/bin/lupario-protegerclave",
                                "/usr/bin/lupario-demogen", "/usr/lib/lupario/lupario_sqlite.so"}) {
        SCOPED_TRACE(binario);
        const QString archivo = raiz + q(binario);
        const QString dinamica = ejecutar(q("readelf"), {q("--wide"), q("--dynamic"), archivo});
        EXPECT_TRUE(dinamica.contains(QRegularExpression(q("\\(FLAGS\\).*\\bBIND_NOW\\b")))) << dinamica.toStdString();
        EXPECT_TRUE(ejecutar(q("readelf"), {q("--wide"), q("--program-headers"), archivo}).contains(q("GNU_RELRO")));
        const QString simbolos = ejecutar(q("readelf"), {q("--wide"), q("--dyn-syms"), archivo});
        EXPECT_TRUE(simbolos.contains(q(" __stack_chk_fail@"))) << "no stack protector";
        EXPECT_TRUE(simbolos.contains(QRegularExpression(q(" __(?!stack_chk)\\w+_chk@")))) << "no fortified call";
        const QString secciones = ejecutar(q("readelf"), {q("--wide"), q("--section-headers"), archivo});
        EXPECT_FALSE(secciones.contains(q(" .comment "))) << secciones.toStdString();
        EXPECT_FALSE(secciones.contains(q(" .symtab "))) << "not stripped";
    }

    // What Debian's policy checker finds: nothing, down to its pedantic and informational tags.
    const QString lintian = ejecutar(q("lintian"), {q("--pedantic"), q("--display-info"), q("--fail-on"), q("error,warning"),
                                                   q("--tag-display-limit"), q("0"), deb});
    EXPECT_FALSE(lintian.contains(QRegularExpression(q("^[EWIPX]: "), QRegularExpression::MultilineOption))) << lintian.toStdString();
}

} // namespace
