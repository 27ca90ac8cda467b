// Test entry point: a QApplication on the offscreen platform, scripted message
// boxes and fixed regional settings, so every test sees the same world.
#include "platform/base/Regional.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"

#include <QApplication>
#include <QStandardPaths>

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
    ui::MessageService::instance().setScripted(true);
    ui::InputBoxService::instance().setScripted(true);
    ui::FileDialogService::instance().setScripted(true);
    Regional::set(RegionalSettings{});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
