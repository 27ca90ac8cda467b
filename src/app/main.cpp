#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Devuviv uv Ozizidazari"));
    w.show();
    return app.exec();
}
