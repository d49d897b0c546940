#include "wizard/uCardFileCommands.h"

#include "ScriptedDialogs.h"
#include "model/uDocument.h"
#include "model/uVCard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DocumentDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }
    void SetUp() override
    {
        Dialogs.OnMessageBox = [this](QMessageBox &box) {
            Boxes.append(box.text());
            return QMessageBox::Ok;
        };
    }

    // Answers the next file dialog with `name` typed into it, or cancels it when empty.
    void AnswerNextDialog(const QString &name)
    {
        QTimer::singleShot(0, [this, name] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            SeenTitle = dialog->windowTitle();
            SeenFilters = dialog->nameFilters();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(Dir.path());
            dialog->selectFile(name);
            static_cast<QDialog *>(dialog)->accept(); // virtual: the file dialog checks the name
        });
    }

    // The wizard's real file dialogs, answered by the timer above; the boxes are recorded.
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    QStringList Boxes;
    QString SeenTitle;
    QStringList SeenFilters;
};

TEST_F(DocumentDialogsTest, SaveAsAppendsDefaultSuffixAndShowsLocalisedTexts)
{
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    AnswerNextDialog(u"karte"_qs);
    ASSERT_TRUE(CardFileCommands::SaveAs(doc));
    EXPECT_EQ(QFileInfo(doc.FileName()).fileName(), u"karte.ztr"_qs);
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(u"karte.ztr"_qs)));
    EXPECT_EQ(SeenTitle, u"Datei speichern unter"_qs);
    EXPECT_EQ(SeenFilters, (QStringList{u"Visitenkarten (*.ztr)"_qs, u"Alle Dateien (*)"_qs}));
    EXPECT_FALSE(doc.Modified());
}

TEST_F(DocumentDialogsTest, CancelledDialogsReturnFalse)
{
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    AnswerNextDialog(QString());
    EXPECT_FALSE(CardFileCommands::SaveAs(doc));
    EXPECT_TRUE(doc.Modified());
    AnswerNextDialog(QString());
    EXPECT_FALSE(CardFileCommands::Open(doc));
    EXPECT_EQ(SeenTitle, u"Datei öffnen"_qs);
}

TEST_F(DocumentDialogsTest, OpenLoadsTheChosenCard)
{
    TDocument written;
    written.SetName(u"Bernd"_qs);
    ASSERT_TRUE(written.WriteToFile(Dir.filePath(u"b.ztr"_qs)));
    TDocument doc;
    AnswerNextDialog(u"b.ztr"_qs);
    ASSERT_TRUE(CardFileCommands::Open(doc));
    EXPECT_EQ(doc.Name(), u"Bernd"_qs);
    EXPECT_FALSE(doc.Modified());
}

TEST_F(DocumentDialogsTest, FailedSaveShowsOneErrorNamingTheFile)
{
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    // Saving to its own file whose folder has gone away.
    const QString gone = Dir.filePath(u"weg/karte.ztr"_qs);
    ASSERT_FALSE(doc.WriteToFile(gone));
    Boxes.clear();
    EXPECT_FALSE(CardFileCommands::Save(doc));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(gone));
    EXPECT_TRUE(doc.Modified());
}

TEST_F(DocumentDialogsTest, WriteProtectedFileIsNoSaveChoice)
{
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    const QString writable = Dir.filePath(u"offen.ztr"_qs);
    const QString protectedCard = Dir.filePath(u"geschuetzt.ztr"_qs);
    ASSERT_TRUE(doc.WriteToFile(writable));
    ASSERT_TRUE(doc.WriteToFile(protectedCard));
    // Read-only for everyone: write-protected whoever runs the program, root included.
    ASSERT_TRUE(QFile::setPermissions(protectedCard,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    EXPECT_TRUE(CardFileCommands::IsWritableChoice(Dir.filePath(u"neu.ztr"_qs)));
    EXPECT_TRUE(CardFileCommands::IsWritableChoice(writable));
    EXPECT_FALSE(CardFileCommands::IsWritableChoice(protectedCard));
    EXPECT_FALSE(CardFileCommands::IsWritableChoice(Dir.path()));
}

// A choice that cannot be written is refused with a box naming it, and the dialog asks again.
TEST_F(DocumentDialogsTest, UnwritableChoiceIsRefusedAndAskedAgain)
{
    QStringList answers{Dir.path(), Dir.filePath(u"zweiter.ztr"_qs)};
    int asked = 0;
    Dialogs.OnFileDialog = [&](QFileDialog &dialog) {
        ++asked;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    ASSERT_TRUE(CardFileCommands::SaveAs(doc));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(Dir.path()));
    EXPECT_EQ(doc.FileName(), Dir.filePath(u"zweiter.ztr"_qs));
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(u"zweiter.ztr"_qs)));
}

// The contact export writes exactly the text the QR codes carry, under the name typed with
// ".vcf" added, and leaves the card's own file and modified mark alone: it is no card save.
TEST_F(DocumentDialogsTest, SaveVCardWritesTheCardsContactAndLeavesTheCardAlone)
{
    TDocument doc;
    doc.SetName(u"Zoë Nováková"_qs);
    doc.SetTelefonFax({u"Tel. 0199 123456"_qs, u"zoe@example.org"_qs});
    AnswerNextDialog(u"kontakt"_qs);
    ASSERT_TRUE(CardFileCommands::SaveVCard(doc));
    QFile file(Dir.filePath(u"kontakt.vcf"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DocumentVCard(doc));
    EXPECT_EQ(SeenTitle, u"Kontaktdaten als vCard speichern"_qs);
    EXPECT_EQ(SeenFilters, (QStringList{u"vCard (*.vcf)"_qs, u"Alle Dateien (*)"_qs}));
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(DocumentDialogsTest, SaveVCardCancelledOrFailedWritesNothing)
{
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    Dialogs.OnFileDialog = [](QFileDialog &) { return QString(); };
    EXPECT_FALSE(CardFileCommands::SaveVCard(doc));
    EXPECT_TRUE(Boxes.isEmpty());

    // A folder that is not there: one error box naming the file, nothing left behind.
    const QString gone = Dir.filePath(u"weg/anna.vcf"_qs);
    Dialogs.OnFileDialog = [&](QFileDialog &) { return gone; };
    EXPECT_FALSE(CardFileCommands::SaveVCard(doc));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(gone));
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
}

} // namespace
