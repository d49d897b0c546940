#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    QApplication::setApplicationName(QStringLiteral("Zettaro"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zettaro"));
    window.resize(925, 725);
    window.show();
    return app.exec();
}
