// The wizard as a native Wayland client (run by run_under_weston.sh under a headless weston):
// it starts with the stored size while the compositor places it, shows the assistant without
// blocking the main window, takes typing, and closes storing the card and the placement.

#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uLocalizerForm.h"
#include "windows/uMMWindow.h"
#include "windows/uSaveFormPositionWidget.h"
#include "wizard/FMaster.h"

#include "ScriptedDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QStringList &Problems()
{
    static QStringList problems;
    return problems;
}

// Critical and fatal messages of the toolkit (a protocol error, a lost connection to the
// compositor) are failures even where the program goes on.
void RecordProblems(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Problems() << text;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

const QString Position = QStringLiteral("Position");
const QString Card = QStringLiteral("Daten\\Default");

TEST(Wayland, StartTypeAndCloseStoreTheCardAndTheSize)
{
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        << "running on " << qPrintable(QGuiApplication::platformName());
    EXPECT_FALSE(PlatformPlacesWindows());
    const QtMessageHandler previous = qInstallMessageHandler(RecordProblems);

    EnsureLocalizerUi();
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    Localizer().SetUserLocaleProvider([] { return QLocale::c(); });
    THMRegIniFile &settings = Settings();
    settings.Store().clear();
    // A placement an earlier run on X11 stored, and the assistant switched on.
    settings.WriteInteger(Position, QStringLiteral("WindowState"), 0);
    settings.WriteInteger(Position, QStringLiteral("Left"), 123);
    settings.WriteInteger(Position, QStringLiteral("Top"), 45);
    settings.WriteInteger(Position, QStringLiteral("Width"), 900);
    settings.WriteInteger(Position, QStringLiteral("Height"), 740);
    settings.WriteBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"), false);

    auto master = std::make_unique<TMaster>();
    master->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(master.get()));
    EXPECT_EQ(master->size(), QSize(900, 740));

    // The assistant appears by itself after the first activation, and blocks nothing.
    THelpWindow &assistant = master->HelpWindow();
    EXPECT_TRUE(QTest::qWaitFor([&assistant] { return assistant.isVisible(); }, 5000))
        << "the assistant did not appear";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(assistant.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(assistant.parentWidget(), master.get());

    // The preview draws at the device pixels of the compositor's output scale.
    TMMWindow &preview = *master->findChild<TMMWindow *>(QStringLiteral("MMWin"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return preview.Ratio() == master->devicePixelRatioF(); }, 2000))
        << preview.Ratio() << " for a window at " << master->devicePixelRatioF();
    EXPECT_DOUBLE_EQ(preview.BackBuffer().devicePixelRatio(), master->devicePixelRatioF());
    if (const char *scale = std::getenv("ZETTARO_EXPECTED_RATIO"))
        EXPECT_DOUBLE_EQ(master->devicePixelRatioF(), std::atof(scale));

    auto *name = master->findChild<QLineEdit *>(QStringLiteral("edName"));
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Jana Novak"));
    EXPECT_EQ(name->text(), QStringLiteral("Jana Novak"));
    // The preview draws the typed name on the compositor's buffers.
    QApplication::processEvents();

    master->resize(960, 760);
    QTest::qWait(100);
    const QSize closedSize = master->size();
    // The typed card has no file yet: closing asks whether to save it, and "Nein" keeps it as
    // the card of the next start only.
    TScriptedDialogs dialogs;
    int questions = 0;
    dialogs.OnMessageBox = [&](QMessageBox &) {
        ++questions;
        return QMessageBox::No;
    };
    EXPECT_TRUE(master->close());
    EXPECT_EQ(questions, 1);
    QApplication::processEvents();
    master.reset();
    QApplication::processEvents();

    EXPECT_EQ(settings.ReadString(Card, QStringLiteral("VorNachname"), QString()),
              QStringLiteral("Jana Novak"));
    EXPECT_EQ(settings.ReadInteger(Position, QStringLiteral("WindowState"), -1), 0);
    EXPECT_EQ(settings.ReadInteger(Position, QStringLiteral("Width"), -1), closedSize.width());
    EXPECT_EQ(settings.ReadInteger(Position, QStringLiteral("Height"), -1), closedSize.height());
    // A Wayland client does not know where it is: the position of the earlier run stays.
    EXPECT_EQ(settings.ReadInteger(Position, QStringLiteral("Left"), -1), 123);
    EXPECT_EQ(settings.ReadInteger(Position, QStringLiteral("Top"), -1), 45);

    qInstallMessageHandler(previous);
    EXPECT_TRUE(Problems().isEmpty()) << qPrintable(Problems().join(u'\n'));
}

} // namespace
