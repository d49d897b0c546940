// The file menu: the save question before New and Open, Save and Save as, the hidden print
// item's shortcut and Exit.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uVCard.h"
#include "windows/uMessageBox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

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
    const QString captionBefore = FMaster->windowTitle();
    TypeName(QStringLiteral("Neuer Name"));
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
