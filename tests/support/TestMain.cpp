// Test entry point: a QApplication on the offscreen platform, scripted message
// boxes and fixed regional settings, so every test sees the same world.
#include "platform/base/Regional.h"
#include "platform/base/SalidaMotorWeb.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/Teclado.h"
#include "platform/skin/Aspecto.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // ctest hands a test only the first variable of its ENVIRONMENT list (gtest_discover_tests
    // in CMake 3.25), so web views get their flags here: no sandbox (CI runs as root), no GPU.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) { qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);   // web views expect it before the application
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    skin::InstalarAspecto();   // the programs' letters and style
    dialogs::MessageService::instance().setScripted(true);
    dialogs::InputBoxService::instance().setScripted(true);
    dialogs::FileDialogService::instance().setScripted(true);
    // The keys work as in the programs.
    dialogs::InstalarTeclado();
    base::Regional::set(base::RegionalSettings{});
    ::testing::InitGoogleTest(&argc, argv);

    // "--registro-sql=FILE": every statement handed to a connection, one JSON
    // string per line, for the T-SQL check. "--motor=odbc": the program's
    // connections run on the ODBC stand-in.
    std::shared_ptr<QFile> registro;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--registro-sql=", 15) == 0) {
            registro = std::make_shared<QFile>(QString::fromLocal8Bit(argv[i] + 15));
            QDir().mkpath(QFileInfo(*registro).absolutePath());
            if (!registro->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                qFatal("cannot write %s", argv[i] + 15);
            }
        }
#ifdef LUPARIO_HAVE_ADO
        if (std::strcmp(argv[i], "--motor=odbc") == 0) { testdb::setConOdbc(true); }
#endif
    }
#ifdef LUPARIO_HAVE_ADO
    if (registro) {
        ado::setStatementRecorder([registro](const QString& sentencia) {
            if (testdb::SinRegistro::activo()) { return; }
            registro->write(QJsonDocument(QJsonArray{sentencia}).toJson(QJsonDocument::Compact) + '\n');
            registro->flush();
        });
    }
#endif
    const int resultado = RUN_ALL_TESTS();
    base::DejarTerminarMotorWeb();
    return resultado;
}
