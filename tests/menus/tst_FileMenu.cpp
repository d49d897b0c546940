// The file menu: the save question before New and Open, Save and Save as, the hidden print
// item's shortcut and Exit.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uVCard.h"
#include "settings/uHMRegistry.h"
#include "windows/uMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
// The card dialogs answered with a path of the test's choice, counted by kind.
class FakeDialogs : public TScriptedDialogs
{
public:
    QString OpenPath, SavePath;
    int OpenCalls = 0, SaveCalls = 0;

protected:
    QString ExecFileDialog(QFileDialog &dialog) override
    {
        if (dialog.acceptMode() == QFileDialog::AcceptSave) {
            ++SaveCalls;
            return SavePath;
        }
        ++OpenCalls;
        return OpenPath;
    }
};

QString FileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
} // namespace

class FileMenuFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FDialogs.OnMessageBox = [this](QMessageBox &box) {
            FBoxes << box.text();
            return FAnswer;
        };
        MasterFixture::SetUp();
    }
    void TypeName(const QString &name)
    {
        Find<QLineEdit>("edName")->setText(name);
        QApplication::processEvents();
    }
    QString SaveQuestionText() const { return FMaster->GetText(QStringLiteral("ID_SAVE")); }

    QTemporaryDir FDir;
    FakeDialogs FDialogs;
    QStringList FBoxes;
    QMessageBox::StandardButton FAnswer = QMessageBox::Cancel;
};

// The save question before New and Open: what it answers, whether the save dialog chose a file.
struct QuestionRow
{
    const char *name;
    bool open; // Open, else New
    QMessageBox::StandardButton answer;
    bool saveChosen; // the save-as dialog after Yes picks a file (else it is cancelled)
    bool goesOn;
};

void PrintTo(const QuestionRow &row, std::ostream *os)
{
    *os << row.name;
}

class SaveQuestion : public FileMenuFixture, public ::testing::WithParamInterface<QuestionRow>
{
};

TEST_P(SaveQuestion, AnswerDecidesWhetherTheCardIsReplaced)
{
    const QuestionRow &row = GetParam();
    // A card file to open, written before the user typed anything.
    const QString loadedPath = FDir.filePath(QStringLiteral("loaded.ztr"));
    TypeName(QStringLiteral("Geladen"));
    ASSERT_TRUE(FMaster->Doc().WriteToFile(loadedPath));
    FDialogs.OpenPath = loadedPath;
    // Writing gave the card that file's name; the typed card has none.
    FMaster->Doc().Clear();

    TypeName(QStringLiteral("Getippt"));
    ASSERT_TRUE(FMaster->Doc().Modified());
    const QString savePath = FDir.filePath(QStringLiteral("saved.ztr"));
    FDialogs.SavePath = row.saveChosen ? savePath : QString();
    FAnswer = row.answer;

    (row.open ? Find<QAction>("mnuDateiOeffnen") : Find<QAction>("mnuDateiNeu"))->trigger();

    ASSERT_EQ(FBoxes, QStringList{SaveQuestionText()});
    const bool askedToSave = row.answer == QMessageBox::Yes;
    EXPECT_EQ(FDialogs.SaveCalls, askedToSave ? 1 : 0);
    EXPECT_EQ(QFile::exists(savePath), askedToSave && row.saveChosen);
    if (askedToSave && row.saveChosen) {
        EXPECT_TRUE(FileText(savePath).contains(QStringLiteral("Getippt")));
    }
    EXPECT_EQ(FDialogs.OpenCalls, row.open && row.goesOn ? 1 : 0);

    QString expected = QStringLiteral("Getippt");
    if (row.goesOn)
        expected = row.open ? QStringLiteral("Geladen") : QString();
    EXPECT_EQ(FMaster->Doc().Name(), expected);
    // The controls show the document's card.
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, SaveQuestion,
    ::testing::Values(QuestionRow{"NewYesSaved", false, QMessageBox::Yes, true, true},
                      QuestionRow{"NewYesSaveCancelled", false, QMessageBox::Yes, false, false},
                      QuestionRow{"NewNo", false, QMessageBox::No, false, true},
                      QuestionRow{"NewCancel", false, QMessageBox::Cancel, false, false},
                      QuestionRow{"OpenYesSaved", true, QMessageBox::Yes, true, true},
                      QuestionRow{"OpenYesSaveCancelled", true, QMessageBox::Yes, false, false},
                      QuestionRow{"OpenNo", true, QMessageBox::No, false, true},
                      QuestionRow{"OpenCancel", true, QMessageBox::Cancel, false, false}),
    [](const ::testing::TestParamInfo<QuestionRow> &info) { return info.param.name; });

TEST_F(FileMenuFixture, OpenCancelledInItsDialogKeepsTheCard)
{
    TypeName(QStringLiteral("Getippt"));
    FAnswer = QMessageBox::No;
    FDialogs.OpenPath.clear();
    Find<QAction>("mnuDateiOeffnen")->trigger();
    EXPECT_EQ(FDialogs.OpenCalls, 1);
    EXPECT_EQ(FMaster->Doc().Name(), QStringLiteral("Getippt"));
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Getippt"));
}

// A card opened while the print page is shown: the page counts the opened card's cards.
TEST_F(FileMenuFixture, OpenOnThePrintPageCountsTheOpenedCard)
{
    const QString path = FDir.filePath(QStringLiteral("klapp.ztr"));
    FMaster->Doc().SetKartentyp(1);
    ASSERT_TRUE(FMaster->Doc().WriteToFile(path));
    FMaster->Doc().Clear();
    FMaster->Doc().SetKartentyp(0);
    ShowPage(TMaster::PageDrucken);
    ASSERT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("entspricht 10 Visitenkarten"));
    FDialogs.OpenPath = path;
    FAnswer = QMessageBox::No;
    Find<QAction>("mnuDateiOeffnen")->trigger();
    ASSERT_EQ(FMaster->Doc().Kartentyp(), 1);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("entspricht 5 Visitenkarten"));
}

// Save and Save as, with and without a file name of the card.
struct SaveRow
{
    const char *name;
    bool hasFile;
    bool saveAs;
    bool dialogChooses;
    bool expectDialog;
    bool expectWritten; // the new name reaches a file
};

void PrintTo(const SaveRow &row, std::ostream *os)
{
    *os << row.name;
}

class SaveItems : public FileMenuFixture, public ::testing::WithParamInterface<SaveRow>
{
};

TEST_P(SaveItems, WriteTheCardAndShowItsName)
{
    const SaveRow &row = GetParam();
    const QString ownPath = FDir.filePath(QStringLiteral("eigen.ztr"));
    const QString chosenPath = FDir.filePath(QStringLiteral("gewaehlt.ztr"));
    if (row.hasFile) {
        FDialogs.SavePath = ownPath;
        Find<QAction>("mnuDateiSpeichernUnter")->trigger();
        ASSERT_EQ(FMaster->Doc().FileName(), ownPath);
        FDialogs.SaveCalls = 0;
    }
    TypeName(QStringLiteral("Neuer Name"));
    const QString captionBefore = FMaster->windowTitle();
    FDialogs.SavePath = row.dialogChooses ? chosenPath : QString();

    (row.saveAs ? Find<QAction>("mnuDateiSpeichernUnter") : Find<QAction>("mnuDateiSpeichern"))
        ->trigger();

    EXPECT_EQ(FDialogs.SaveCalls, row.expectDialog ? 1 : 0);
    const QString target = row.expectDialog ? chosenPath : ownPath;
    EXPECT_EQ(FileText(target).contains(QStringLiteral("Neuer Name")), row.expectWritten);
    if (row.expectWritten) {
        EXPECT_EQ(FMaster->Doc().FileName(), target);
        EXPECT_TRUE(FMaster->windowTitle().contains(QFileInfo(target).fileName()))
            << FMaster->windowTitle().toStdString();
    } else {
        EXPECT_EQ(FMaster->windowTitle(), captionBefore);
    }
    EXPECT_TRUE(FBoxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Menu, SaveItems,
    ::testing::Values(SaveRow{"SaveWithoutNameAsksForOne", false, false, true, true, true},
                      SaveRow{"SaveWithoutNameCancelled", false, false, false, true, false},
                      SaveRow{"SaveWithNameWritesIt", true, false, false, false, true},
                      SaveRow{"SaveAsWithNameAsksAgain", true, true, true, true, true},
                      SaveRow{"SaveAsCancelledKeepsCaption", true, true, false, true, false}),
    [](const ::testing::TestParamInfo<SaveRow> &info) { return info.param.name; });

// Ctrl+P starts the print run from every page although its item is hidden.
class PrintShortcut : public FileMenuFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(PrintShortcut, ReachesThePrintHandler)
{
    ShowPage(GetParam());
    QSignalSpy spy(Find<QAction>("mnuDateiDrucken"), &QAction::triggered);
    FMaster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMaster.get()));
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : FMaster.get();
    QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(Find<QAction>("mnuDateiDrucken")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Menu, PrintShortcut,
                         ::testing::Values(int(TMaster::PageKartentyp),
                                           int(TMaster::PageEigeneDaten), int(TMaster::PageLayout),
                                           int(TMaster::PageDrucken)),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Page" + std::to_string(info.param);
                         });

TEST_F(FileMenuFixture, ExitClosesTheWindow)
{
    ASSERT_TRUE(FMaster->isVisible());
    Find<QAction>("mnuDateiBeenden")->trigger();
    EXPECT_FALSE(FMaster->isVisible());
}

// File > Save as vCard writes the very text the card's QR codes carry; the card keeps its own
// file name, caption and modified mark, since no card was saved.
TEST_F(FileMenuFixture, SaveAsVCardWritesTheCodesText)
{
    TypeName(QStringLiteral("Zoë Nováková"));
    const QString caption = FMaster->windowTitle();
    const QString path = FDir.filePath(QStringLiteral("kontakt.vcf"));
    FDialogs.SavePath = path;
    Find<QAction>("mnuDateiAlsVCardSpeichern")->trigger();
    EXPECT_EQ(FDialogs.SaveCalls, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, DocumentVCard(FMaster->Doc()));
    EXPECT_TRUE(written.contains("Zoë Nováková"));
    EXPECT_TRUE(FBoxes.isEmpty());
    EXPECT_TRUE(FMaster->Doc().FileName().isEmpty());
    EXPECT_TRUE(FMaster->Doc().Modified());
    EXPECT_EQ(FMaster->windowTitle(), caption);
}

// --- The card's file: caption, the question before the card is left, the stored link -------

class CardFileLink : public FileMenuFixture
{
protected:
    // A card file written by another run, opened through File > Open.
    QString OpenCard(const QString &name)
    {
        const QString path = FDir.filePath(name);
        {
            TDocument other;
            other.SetName(QStringLiteral("Aus der Datei"));
            EXPECT_TRUE(other.WriteToFile(path));
        }
        FDialogs.OpenPath = path;
        FAnswer = QMessageBox::No;
        Find<QAction>("mnuDateiOeffnen")->trigger();
        EXPECT_EQ(FMaster->Doc().FileName(), path);
        FBoxes.clear();
        return path;
    }
    QString ChangesQuestion(const QString &fileName) const
    {
        return FMaster->GetText(QStringLiteral("ID_SAVECHANGES")).replace(QStringLiteral("%s"),
                                                                           fileName);
    }
};

// Right after the start, nothing typed: nothing to save, so New and Open ask nothing, and
// the caption has no mark.
TEST_F(CardFileLink, AnUntouchedCardIsNotAskedAbout)
{
    EXPECT_FALSE(FMaster->Doc().Modified());
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro"));
    FDialogs.OpenPath.clear();
    Find<QAction>("mnuDateiOeffnen")->trigger();
    Find<QAction>("mnuDateiNeu")->trigger();
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join(u'|').toStdString();
    // Typing the text a field already holds changes nothing.
    TypeName(Find<QLineEdit>("edName")->text());
    EXPECT_FALSE(FMaster->Doc().Modified());
}

TEST_F(CardFileLink, CaptionShowsTheFileAndAMarkWhileChangesAreNotSaved)
{
    TypeName(QStringLiteral("Getippt"));
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro*"));
    OpenCard(QStringLiteral("karte.ztr"));
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro - karte.ztr"));
    TypeName(QStringLiteral("Geändert"));
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro - karte.ztr*"));
    Find<QAction>("mnuDateiSpeichern")->trigger();
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro - karte.ztr"));
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join(u'|').toStdString();
}

// Closing the window: a card with unsaved changes is asked about, by its file's name where it
// has one; Cancel keeps the window open, Yes saves to the file.
struct CloseRow
{
    const char *name;
    bool withFile;
    bool typed;
    QMessageBox::StandardButton answer;
    bool asked;
    bool closes;
    bool fileWritten;
};

void PrintTo(const CloseRow &row, std::ostream *os)
{
    *os << row.name;
}

class CloseQuestion : public CardFileLink, public ::testing::WithParamInterface<CloseRow>
{
};

TEST_P(CloseQuestion, AsksOnlyAboutUnsavedChanges)
{
    const CloseRow &row = GetParam();
    QString path;
    if (row.withFile)
        path = OpenCard(QStringLiteral("karte.ztr"));
    if (row.typed)
        TypeName(QStringLiteral("Geändert"));
    FAnswer = row.answer;
    FDialogs.SavePath.clear();

    const bool closed = FMaster->close();

    EXPECT_EQ(closed, row.closes);
    EXPECT_EQ(FMaster->isVisible(), !row.closes);
    QStringList expected;
    if (row.asked)
        expected << (row.withFile ? ChangesQuestion(QStringLiteral("karte.ztr"))
                                  : SaveQuestionText());
    EXPECT_EQ(FBoxes, expected);
    if (row.withFile) {
        EXPECT_EQ(FileText(path).contains(QStringLiteral("Geändert")), row.fileWritten);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, CloseQuestion,
    ::testing::Values(
        CloseRow{"UntouchedCard", false, false, QMessageBox::Cancel, false, true, false},
        CloseRow{"TypedCardWithoutFileCancel", false, true, QMessageBox::Cancel, true, false, false},
        CloseRow{"TypedCardWithoutFileNo", false, true, QMessageBox::No, true, true, false},
        CloseRow{"OpenedFileUntouched", true, false, QMessageBox::Cancel, false, true, false},
        CloseRow{"OpenedFileChangedYes", true, true, QMessageBox::Yes, true, true, true},
        CloseRow{"OpenedFileChangedNo", true, true, QMessageBox::No, true, true, false},
        CloseRow{"OpenedFileChangedCancel", true, true, QMessageBox::Cancel, true, false, false}),
    [](const ::testing::TestParamInfo<CloseRow> &info) { return info.param.name; });

// The next start shows the same card, still linked to its file, with the changes that were
// not saved there marked as such.
TEST_F(CardFileLink, NextStartKeepsTheCardLinkedToItsFile)
{
    const QString path = OpenCard(QStringLiteral("karte.ztr"));
    TypeName(QStringLiteral("Nicht gespeichert"));
    FAnswer = QMessageBox::No;
    ASSERT_TRUE(FMaster->close());
    Recreate();
    EXPECT_EQ(FMaster->Doc().Name(), QStringLiteral("Nicht gespeichert"));
    EXPECT_EQ(FMaster->Doc().FileName(), path);
    EXPECT_TRUE(FMaster->Doc().Modified());
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro - karte.ztr*"));
    EXPECT_FALSE(FileText(path).contains(QStringLiteral("Nicht gespeichert")));

    // Saved there, the following start shows it unmarked.
    Find<QAction>("mnuDateiSpeichern")->trigger();
    EXPECT_TRUE(FileText(path).contains(QStringLiteral("Nicht gespeichert")));
    Recreate();
    EXPECT_EQ(FMaster->Doc().FileName(), path);
    EXPECT_FALSE(FMaster->Doc().Modified());
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro - karte.ztr"));
}

// "Neu" starts a card without QR codes: an empty card would print codes of an empty contact.
TEST_F(FileMenuFixture, NewCardHasBothQRCodeOptionsOff)
{
    FMaster->Doc().SetQRCodeVorderseite(true);
    FMaster->Doc().SetQRCodeRueckseite(true);
    FMaster->UpdateControls();
    FAnswer = QMessageBox::No;
    Find<QAction>("mnuDateiNeu")->trigger();
    EXPECT_FALSE(FMaster->Doc().QRCodeVorderseite());
    EXPECT_FALSE(FMaster->Doc().QRCodeRueckseite());
    EXPECT_FALSE(Find<QCheckBox>("chQRCodeVorderseite")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chQRCodeRueckseite")->isChecked());
}

// Save keeps to the rule of Save as: a write-protected card file is not overwritten, also by
// root, and keeps its protection; the user is told and asked for another file.
TEST_F(CardFileLink, SaveDoesNotOverwriteAWriteProtectedCard)
{
    const QString path = OpenCard(QStringLiteral("geschuetzt.ztr"));
    const QByteArray before = FileText(path).toUtf8();
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    TypeName(QStringLiteral("Geändert"));
    FAnswer = QMessageBox::Ok;
    FDialogs.SavePath.clear();

    Find<QAction>("mnuDateiSpeichern")->trigger();

    EXPECT_EQ(FileText(path).toUtf8(), before);
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::Permissions(0x7077), readOnly);
    ASSERT_EQ(FBoxes.size(), 1);
    EXPECT_TRUE(FBoxes[0].contains(path)) << FBoxes[0].toStdString();
    EXPECT_EQ(FDialogs.SaveCalls, 1);
    EXPECT_TRUE(FMaster->Doc().Modified());
    QFile::setPermissions(path, readOnly | QFile::WriteOwner);
}

// Closing stores the card, the window's place and the assistant's choice for the next run in
// one write of the settings file: each value synced on its own kept the closed window's
// process alive for seconds.
TEST_F(FileMenuFixture, ClosingWritesTheSettingsFileOnce)
{
    TypeName(QStringLiteral("Getippt"));
    // The store's file is replaced by a new one at every write.
    const QFileInfo store(Settings().Store().fileName());
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(store.absolutePath()).constData(),
                                  IN_MOVED_TO),
              0);
    FMaster.reset();
    int writes = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0 && QFile::decodeName(event->name) == store.fileName())
                ++writes;
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Settings().ReadString(QStringLiteral("Daten\\Default"), QStringLiteral("VorNachname"),
                                    QString()),
              QStringLiteral("Getippt"));
}
