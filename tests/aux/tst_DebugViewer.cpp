// Finding the debug client's viewer: under X11 by its window's title, elsewhere by the lock
// file it holds.
#include "base/udebug.h"
#include "windows/uDebugViewer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLockFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Where other programs' windows cannot be seen, a running viewer holds its lock file.
TEST(ViewerWindow, FoundThroughTheViewersLockWithoutX11)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        GTEST_SKIP() << "under X11 the viewer is found by its window";
    EXPECT_FALSE(FindViewerWindow());
    QLockFile viewer(ViewerLockPath());
    ASSERT_TRUE(viewer.tryLock(0));
    EXPECT_TRUE(FindViewerWindow());
    viewer.unlock();
    EXPECT_FALSE(FindViewerWindow());
}

// Under X11 a top-level window titled "Ferrox DebugWin" is the viewer (run with
// QT_QPA_PLATFORM=xcb on a display to check it).
TEST(ViewerWindow, FoundByItsTitleUnderX11)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X11 display";
    EXPECT_FALSE(FindViewerWindow());
    QWidget viewer;
    viewer.setWindowTitle(QString::fromLatin1(TDebug::ViewerTitle));
    viewer.resize(200, 100);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_TRUE(FindViewerWindow());
    viewer.setWindowTitle(QStringLiteral("Ferrox DebugWin 2"));
    QApplication::processEvents();
    QApplication::sync();
    EXPECT_FALSE(FindViewerWindow());
}

} // namespace
