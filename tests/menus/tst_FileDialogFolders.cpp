// The wizard's file dialogs: the folder each starts in, the name it proposes, its filters named
// in the language in force, and the folder each kind of file remembers.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <ostream>
#include <utility>

namespace {

enum class Dialog
{
    Open,
    SaveAs,
    VCard,
    Logo
};

// Where a dialog is expected to start.
enum class Start
{
    Documents, // nothing stored: the user's documents folder
    Stored,    // the folder stored for its kind
    Own        // the folder of the card's file or of the side's logo
};

// What a dialog showed when it opened.
struct Seen
{
    QString folder, name, title;
    QStringList filters;
    bool hideDetails = true;
};

// A filter "Name (*.a *.b)" as its name and its patterns.
std::pair<QString, QStringList> SplitFilter(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(QStringLiteral(" ("));
    if (open < 0 || !filter.endsWith(QLatin1Char(')')))
        return {filter, {}};
    return {filter.left(open),
            filter.mid(open + 2, filter.size() - open - 3).split(QLatin1Char(' '))};
}

// The filters carry the expected names and at least the expected patterns, each pattern once
// (more picture types may join the logos' list).
void ExpectFilters(const QStringList &seen, const QStringList &expected)
{
    ASSERT_EQ(seen.size(), expected.size()) << seen.join(u";;").toStdString();
    for (qsizetype i = 0; i < seen.size(); ++i) {
        const auto [name, patterns] = SplitFilter(seen[i]);
        const auto [expectedName, expectedPatterns] = SplitFilter(expected[i]);
        EXPECT_EQ(name, expectedName);
        for (const QString &pattern : expectedPatterns)
            EXPECT_TRUE(patterns.contains(pattern)) << seen[i].toStdString();
        EXPECT_EQ(QSet<QString>(patterns.begin(), patterns.end()).size(), patterns.size())
            << seen[i].toStdString();
    }
}

class FileDialogFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        FOldHome = qgetenv("HOME");
        qputenv("HOME", FHome.path().toLocal8Bit());
        for (const char *folder : {"Documents", "stored", "own"})
            ASSERT_TRUE(QDir(FHome.path()).mkdir(QString::fromLatin1(folder)));
        FDialogs.OnMessageBox = [](QMessageBox &) { return QMessageBox::No; };
        FDialogs.OnFileDialog = [this](QFileDialog &dialog) {
            ++FDialogsShown;
            const auto *nameEdit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            FSeen = {Canonical(dialog.directory().absolutePath()),
                     nameEdit ? nameEdit->text() : QStringLiteral("<no name field>"),
                     dialog.windowTitle(), dialog.nameFilters(),
                     dialog.testOption(QFileDialog::HideNameFilterDetails)};
            return FAnswer;
        };
        MasterFixture::SetUp();
    }
    void TearDown() override
    {
        MasterFixture::TearDown();
        qputenv("HOME", FOldHome);
    }

    QString Folder(const char *name) const { return Canonical(FHome.filePath(name)); }
    static QString Canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

    static void Store(const char *kind, const QString &folder)
    {
        Settings().WriteString(QStringLiteral("Ordner"), QString::fromLatin1(kind), folder);
    }
    static QString Stored(const char *kind)
    {
        return Settings().ReadString(QStringLiteral("Ordner"), QString::fromLatin1(kind),
                                     QStringLiteral("<none>"));
    }

    // A small picture file for the front logo.
    QString WriteLogo(const QString &folder) const
    {
        const QString path = QDir(folder).filePath(QStringLiteral("logo.bmp"));
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image.save(path, "BMP") ? path : QString();
    }

    void Show(Dialog dialog)
    {
        switch (dialog) {
        case Dialog::Open:
            Find<QAction>("mnuDateiOeffnen")->trigger();
            break;
        case Dialog::SaveAs:
            Find<QAction>("mnuDateiSpeichernUnter")->trigger();
            break;
        case Dialog::VCard:
            Find<QAction>("mnuDateiAlsVCardSpeichern")->trigger();
            break;
        case Dialog::Logo:
            Find<QPushButton>("BtnFirmenlogo")->click();
            break;
        }
    }

    QTemporaryDir FHome;
    QByteArray FOldHome;
    TScriptedDialogs FDialogs;
    Seen FSeen;
    int FDialogsShown = 0;
    QString FAnswer; // empty: the dialog is cancelled
};

struct DialogRow
{
    const char *name;
    Dialog dialog;
    const char *storedKind; // the stored value the row sets up, or nullptr
    bool ownFile;           // the card has a file (the logo dialog: the front has a logo)
    const char *typedName;  // the name field's text
    Start start;
    const char *proposed;
    const char *filter; // the first filter; the second is always "all files"
};

void PrintTo(const DialogRow &row, std::ostream *os)
{
    *os << row.name;
}

class FileDialogs : public FileDialogFixture, public ::testing::WithParamInterface<DialogRow>
{
};

TEST_P(FileDialogs, StartWhereTheUserWasAndProposeAName)
{
    const DialogRow &row = GetParam();
    if (row.storedKind)
        Store(row.storedKind, FHome.filePath(QStringLiteral("stored")));
    Find<QLineEdit>("edName")->setText(QString::fromUtf8(row.typedName));
    QApplication::processEvents();
    if (row.ownFile) {
        const QString own = FHome.filePath(QStringLiteral("own"));
        if (row.dialog == Dialog::Logo)
            FMaster->Doc().Logo().LoadFromFile(WriteLogo(own));
        else
            ASSERT_TRUE(FMaster->Doc().WriteToFile(QDir(own).filePath(u"karte.ztr"_qs)));
    }

    Show(row.dialog);

    ASSERT_EQ(FDialogsShown, 1);
    const char *start[] = {"Documents", "stored", "own"};
    EXPECT_EQ(FSeen.folder, Folder(start[int(row.start)]));
    EXPECT_EQ(FSeen.name, QString::fromUtf8(row.proposed));
    ExpectFilters(FSeen.filters, {QString::fromUtf8(row.filter), u"Alle Dateien (*)"_qs});
    EXPECT_FALSE(FSeen.hideDetails);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, FileDialogs,
    ::testing::Values(
        DialogRow{"OpenFirstTimeInDocuments", Dialog::Open, nullptr, false, "", Start::Documents,
                  "", "Visitenkarten (*.ztr)"},
        DialogRow{"OpenInStoredFolder", Dialog::Open, "Visitenkarten", false, "Anna",
                  Start::Stored, "", "Visitenkarten (*.ztr)"},
        DialogRow{"OpenInTheCardsFolderWithItsFile", Dialog::Open, "Visitenkarten", true, "Anna",
                  Start::Own, "karte.ztr", "Visitenkarten (*.ztr)"},
        DialogRow{"OpenIgnoresAnotherKindsFolder", Dialog::Open, "Logos", false, "",
                  Start::Documents, "", "Visitenkarten (*.ztr)"},
        DialogRow{"SaveAsNewCardProposesTheName", Dialog::SaveAs, "Visitenkarten", false,
                  "Anna Muster", Start::Stored, "Anna Muster.ztr", "Visitenkarten (*.ztr)"},
        DialogRow{"SaveAsNameWithoutPathCharacters", Dialog::SaveAs, nullptr, false,
                  "..Müller/Schmidt: \"GmbH\"", Start::Documents, "Müller Schmidt GmbH.ztr",
                  "Visitenkarten (*.ztr)"},
        DialogRow{"SaveAsWithoutNameProposesNone", Dialog::SaveAs, nullptr, false, "",
                  Start::Documents, "", "Visitenkarten (*.ztr)"},
        DialogRow{"SaveAsCardFileKeepsItsName", Dialog::SaveAs, "Visitenkarten", true, "Anna",
                  Start::Own, "karte.ztr", "Visitenkarten (*.ztr)"},
        DialogRow{"VCardNewCardInStoredFolder", Dialog::VCard, "vCard", false, "Anna Muster",
                  Start::Stored, "Anna Muster.vcf", "vCard (*.vcf)"},
        DialogRow{"VCardBesideTheCardFile", Dialog::VCard, "vCard", true, "Anna", Start::Own,
                  "karte.vcf", "vCard (*.vcf)"},
        DialogRow{"LogoInStoredFolder", Dialog::Logo, "Logos", false, "Anna", Start::Stored, "",
                  "Bilder (*.bmp *.jpg *.jpeg *.tif *.tiff)"},
        DialogRow{"LogoProposesTheSidesLogo", Dialog::Logo, "Logos", true, "Anna", Start::Own,
                  "logo.bmp", "Bilder (*.bmp *.jpg *.jpeg *.tif *.tiff)"}),
    [](const ::testing::TestParamInfo<DialogRow> &info) { return info.param.name; });

TEST_F(FileDialogFixture, EachKindRemembersTheFolderItWasLastChosenIn)
{
    // Save as into "own": the card's own folder from now on, and the cards' stored folder.
    FAnswer = QDir(FHome.filePath(u"own"_qs)).filePath(u"neu.ztr"_qs);
    Show(Dialog::SaveAs);
    EXPECT_EQ(Canonical(Stored("Visitenkarten")), Folder("own"));
    EXPECT_EQ(Stored("Logos"), u"<none>"_qs);

    // A logo from "stored": only the logos remember it.
    FAnswer = WriteLogo(FHome.filePath(u"stored"_qs));
    Show(Dialog::Logo);
    EXPECT_EQ(Canonical(Stored("Logos")), Folder("stored"));
    EXPECT_EQ(Canonical(Stored("Visitenkarten")), Folder("own"));

    // A new card (no file of its own) opens where the last card was saved; a cancelled dialog
    // stores nothing.
    Find<QAction>("mnuDateiNeu")->trigger();
    ASSERT_TRUE(FMaster->Doc().FileName().isEmpty());
    FAnswer.clear();
    Show(Dialog::Open);
    EXPECT_EQ(FSeen.folder, Folder("own"));
    EXPECT_EQ(Canonical(Stored("Visitenkarten")), Folder("own"));

    // A stored folder that is gone counts as none.
    ASSERT_TRUE(QDir(FHome.filePath(u"own"_qs)).removeRecursively());
    Show(Dialog::Open);
    EXPECT_EQ(FSeen.folder, Folder("Documents"));
}

TEST_F(FileDialogFixture, FiltersFollowTheLanguage)
{
    struct Row
    {
        const char *languageItem;
        Dialog dialog;
        QStringList filters;
    };
    const Row rows[] = {
        {"mnuSpracheEng", Dialog::SaveAs, {u"Business cards (*.ztr)"_qs, u"All files (*)"_qs}},
        {"mnuSpracheEng", Dialog::VCard, {u"vCard (*.vcf)"_qs, u"All files (*)"_qs}},
        {"mnuSpracheFra",
         Dialog::Logo,
         {u"Images (*.bmp *.jpg *.jpeg *.tif *.tiff)"_qs, u"Tous les fichiers (*)"_qs}},
        {"mnuSpracheCze", Dialog::Open, {u"Vizitky (*.ztr)"_qs, u"Všechny soubory (*)"_qs}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.languageItem);
        Find<QAction>(row.languageItem)->trigger();
        Show(row.dialog);
        ExpectFilters(FSeen.filters, row.filters);
    }
    Localizer().SwitchLanguage(0);
}

} // namespace
