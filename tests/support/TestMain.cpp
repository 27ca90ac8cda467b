// Test entry point: a QApplication on the offscreen platform, scripted message
// boxes and fixed regional settings, so every test sees the same world.
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    ui::MessageService::instance().setScripted(true);
    Regional::set(RegionalSettings{});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
