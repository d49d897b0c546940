// What the desktop hands the program: a card file to start with, and the usual keys of the
// file menu.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "model/uDocument.h"
#include "windows/uMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

namespace {

// "zettaro ARGS...": which card file the program opens.
struct ArgumentRow
{
    // Also serves as the name of the case.
    const char *name;
    // A whole command line, with the program's name first.
    QStringList arguments;
    // Empty means no card file is expected.
    QString card; // relative paths are taken from the working folder
};

void PrintTo(const ArgumentRow &row, std::ostream *os)
{
    *os << row.name;
}

class CardArgument : public ::testing::TestWithParam<ArgumentRow>
{
};

TEST_P(CardArgument, NamesTheCardToOpen)
{
    const ArgumentRow &row = GetParam();
    // Empty and absolute paths are expected as they are. A relative one is resolved against the
    // working folder, so "karte.ztr" run from /home/u is expected as /home/u/karte.ztr.
    const QString expected = row.card.isEmpty() || row.card.startsWith(QLatin1Char('/'))
                                 ? row.card
                                 : QDir::current().absoluteFilePath(row.card);
    // This is compared with CommandLineCardFile's result.
    EXPECT_EQ(CommandLineCardFile(row.arguments), expected);
}

// The last argument names each case after its row, so row names must be valid test names.
INSTANTIATE_TEST_SUITE_P(
    Desktop, CardArgument,
    ::testing::Values(ArgumentRow{"NoArgument", {"zettaro"}, ""},
                      ArgumentRow{"RelativePath", {"zettaro", "karte.ztr"}, "karte.ztr"},
                      ArgumentRow{"AbsolutePathWithBlank",
                                  {"zettaro", "/tmp/Meine Karte.ztr"},
                                  "/tmp/Meine Karte.ztr"},
                      ArgumentRow{"FileAddress",
                                  {"zettaro", "file:///tmp/Meine%20Karte.ztr"},
                                  "/tmp/Meine Karte.ztr"},
                      ArgumentRow{"LanguageWriteSwitchIsNoFile", {"zettaro", "/reswrite"}, ""},
                      ArgumentRow{"CardAfterTheSwitch", {"zettaro", "/RESWRITE", "k.ztr"}, "k.ztr"},
                      ArgumentRow{"OptionIsNoFile", {"zettaro", "--verbose"}, ""},
                      ArgumentRow{"FirstOfTwo", {"zettaro", "a.ztr", "b.ztr"}, "a.ztr"}),
    [](const ::testing::TestParamInfo<ArgumentRow> &info) { return info.param.name; });

class DesktopFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The handler is in place before MasterFixture::SetUp, so a box shown while the main
        // window is being built is also recorded and answered.
        FDialogs.OnMessageBox = [this](QMessageBox &box) {
            FBoxes << box.text();
            return QMessageBox::Ok;
        };
        MasterFixture::SetUp();
    }

    // Answers the program's dialogs in place of a user.
    TScriptedDialogs FDialogs;
    QTemporaryDir FDir;
    // The texts of the message boxes shown, in order.
    QStringList FBoxes;
};

// The card named on the command line comes in over the last card, as Open brings it.
struct StartCardRow
{
    // Also serves as the name of the case.
    const char *name;
    // When not null, these bytes are written to the card file before opening it.
    const char *content; // nullptr: no file at all
    // The result OpenCardFile is expected to return.
    bool loads;
    // Empty in the row that loads, since no box is expected then.
    const char *messageId; // the box shown when it does not load
};

void PrintTo(const StartCardRow &row, std::ostream *os)
{
    *os << row.name;
}

class StartCard : public DesktopFixture, public ::testing::WithParamInterface<StartCardRow>
{
};

TEST_P(StartCard, ReplacesTheLastCardOrSaysWhyNot)
{
    const StartCardRow &row = GetParam();
    // The blank in the file name is later looked for in the window's caption.
    const QString path = FDir.filePath(QStringLiteral("Meine Karte.ztr"));
    if (row.content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.content);
    }
    const QString lastName = FMaster->Doc().Name();
    // A non-empty last card lets the failure branch tell a kept card apart from an empty one.
    ASSERT_FALSE(lastName.isEmpty());

    EXPECT_EQ(OpenCardFile(*FMaster, path), row.loads);

    if (row.loads) {
        EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join(u'|').toStdString();
        EXPECT_EQ(FMaster->Doc().Name(), QStringLiteral("Erika Mustermann"));
        EXPECT_EQ(FMaster->Doc().FileName(), path);
        // The controls show the card: its name, its kind, and the file in the caption.
        EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Erika Mustermann"));
        // The loading row sets Kartentyp=1, which is expected to check this radio button.
        EXPECT_TRUE(Find<QRadioButton>("rbKlappvisitenkarte")->isChecked());
        EXPECT_TRUE(FMaster->windowTitle().contains(QStringLiteral("Meine Karte.ztr")))
            << FMaster->windowTitle().toStdString();
    } else {
        // Exactly one box is expected, whose text is the message for the row's id formatted with
        // the path.
        EXPECT_EQ(FBoxes,
                  QStringList{FMaster->FormatText(QString::fromLatin1(row.messageId), {path})});
        EXPECT_EQ(FMaster->Doc().Name(), lastName);
        EXPECT_EQ(Find<QLineEdit>("edName")->text(), lastName);
        // After a failed start the path is not taken over as the card's file.
        EXPECT_TRUE(FMaster->Doc().FileName().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, StartCard,
    ::testing::Values(
        StartCardRow{"CardFile",
                     "[Daten]\r\nName=Erika Mustermann\r\nKartentyp=1\r\nAdresse0=Hauptstr. 1\r\n",
                     true, ""},
        StartCardRow{"MissingFile", nullptr, false, "ID_FILENOTFOUND"},
        StartCardRow{"TextWithoutCard", "[Daten]\r\nTitel=Dr.\r\n", false, "ID_NOCARDFILE"},
        StartCardRow{"NotText", "\x89PNG\r\n\x1a\n", false, "ID_NOCARDFILE"}),
    [](const ::testing::TestParamInfo<StartCardRow> &info) { return info.param.name; });

TEST_F(DesktopFixture, FolderIsNoCardFile)
{
    // A folder gives the same message as a missing file, not ID_NOCARDFILE.
    EXPECT_FALSE(OpenCardFile(*FMaster, FDir.path()));
    EXPECT_EQ(FBoxes,
              QStringList{FMaster->FormatText(QStringLiteral("ID_FILENOTFOUND"), {FDir.path()})});
}

// The file menu answers the desktop's usual keys beside its own: a key reaches its item from
// the data page, where the focus is in an edit.
struct KeyRow
{
    const char *name;
    const char *item;
    QKeySequence key;
};

void PrintTo(const KeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class FileKeys : public DesktopFixture, public ::testing::WithParamInterface<KeyRow>
{
};

TEST_P(FileKeys, ReachTheirItem)
{
    const KeyRow &row = GetParam();
    QAction *item = Find<QAction>(row.item);
    // Nothing that the item would open may stop the test: the card dialogs are cancelled.
    FDialogs.OnFileDialog = [](QFileDialog &) { return QString(); };
    // Counts how often the item fires; exactly one trigger is expected.
    QSignalSpy spy(item, &QAction::triggered);
    FMaster->activateWindow();
    // Shortcuts only react in the active window, so the key is sent only after the window has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMaster.get()));
    // The key goes to the widget that has the focus, an edit on the data page, to show that the
    // edit does not swallow it.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : FMaster.get();
    // Every row's sequence holds a single key combination, which is split into its key and
    // modifiers for keyClick.
    const QKeyCombination combination = row.key[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    EXPECT_EQ(spy.count(), 1);
    // The key must be one of the item's own shortcuts, not one handled somewhere else.
    EXPECT_TRUE(item->shortcuts().contains(row.key));
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, FileKeys,
    ::testing::Values(KeyRow{"New", "mnuDateiNeu", QKeySequence(Qt::CTRL | Qt::Key_N)},
                      KeyRow{"Open", "mnuDateiOeffnen", QKeySequence(Qt::CTRL | Qt::Key_O)},
                      KeyRow{"Save", "mnuDateiSpeichern", QKeySequence(Qt::CTRL | Qt::Key_S)},
                      KeyRow{"SaveAs", "mnuDateiSpeichernUnter",
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                      KeyRow{"Quit", "mnuDateiBeenden", QKeySequence(Qt::CTRL | Qt::Key_Q)}),
    [](const ::testing::TestParamInfo<KeyRow> &info) { return info.param.name; });

TEST_F(DesktopFixture, ExitKeepsAltF4First)
{
    const QList<QKeySequence> keys = Find<QAction>("mnuDateiBeenden")->shortcuts();
    ASSERT_FALSE(keys.isEmpty());
    // QAction::shortcut() returns the first entry of shortcuts(), so Alt+F4 must stay first to
    // remain the primary key.
    EXPECT_EQ(keys.front(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_EQ(Find<QAction>("mnuDateiBeenden")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

} // namespace
