#include <QTemporaryDir>
#ifdef ZETTARO_TEST_WIDGETS
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

#include <cstdlib>

// Every suite runs on Qt's offscreen platform with its settings in a folder of its own, so no
// test touches the user's settings or needs a display. The core's suites get a QGuiApplication,
// the others a QApplication.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());

    ::testing::InitGoogleTest(&argc, argv);
    TTestApplication app(argc, argv);
    TTestApplication::setOrganizationName(QStringLiteral("Velto"));
    TTestApplication::setApplicationName(QStringLiteral("Zettaro"));
    return RUN_ALL_TESTS();
}
