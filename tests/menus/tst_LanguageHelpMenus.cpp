// The language menu, the product documents beside the program and the help menu.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uLocalizerForm.h"
#include "windows/uMessageBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {
// A language resource as the program holds it: UTF-16 with its byte-order mark.
QByteArray LanguageFile(const QString &text)
{
    // The bytes FF FE open a little-endian UTF-16 stream, so each 16-bit code unit is then
    // appended low byte first. For example 'A' (0x0041) becomes 0x41, 0x00, and 'ö' (0x00F6)
    // becomes 0xF6, 0x00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Resources by id; an id mapped to nothing exists but cannot be read.
void UseLanguages(const std::map<int, std::optional<QString>> &languages)
{
    // The lambdas capture the map by value, so the source stays usable after the caller's
    // temporary map is gone. MenuFixture::TearDown resets the localizer afterwards.
    TLanguageSource source;
    // Any listed id counts as existing, even one mapped to nullopt. A missing resource and an
    // unreadable one can therefore be told apart.
    source.Exists = [languages](int id) { return languages.count(id) > 0; };
    source.Read = [languages](int id) -> std::optional<QByteArray> {
        const auto it = languages.find(id);
        // This covers two cases: an id that is not listed at all, and an id that is listed but has
        // no text. Both read as a failure.
        if (it == languages.end() || !it->second)
            return std::nullopt;
        return LanguageFile(*it->second);
    };
    Localizer().SetLanguageSource(source);
}

// Returns the first checked item of the language menu, or null if none is checked. Whether exactly
// one is checked is counted separately in the test.
QAction *CheckedLanguage(TMaster &master)
{
    for (QAction *item : FindControl<QMenu>(master, "mnuSprache")->actions())
        if (item->isChecked())
            return item;
    return nullptr;
}
} // namespace

// Every message box is answered with Ok and its text is recorded, so tests can compare exactly
// which messages were shown.
class MenuFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        // The handler is installed before the base SetUp runs, so any box raised while the window
        // is built is already answered and recorded.
        FDialogs.OnMessageBox = [this](QMessageBox &box) {
            FBoxes << box.text();
            return QMessageBox::Ok;
        };
        MasterFixture::SetUp();
    }
    void TearDown() override
    {
        // The base teardown runs first. Then the localizer is reset with no sources, so the
        // languages installed by UseLanguages do not carry over into the next test.
        MasterFixture::TearDown();
        ResetLocalizer({});
        EnsureLocalizerUi();
    }
    TScriptedDialogs FDialogs;
    QStringList FBoxes;
};

// Choosing a language: only a language that loads takes the check mark and is stored.
struct LanguageRow
{
    const char *name;
    // Object name of the language menu item that the row triggers.
    const char *item;
    // Whether the language is expected to load, take the check mark and be written to the
    // settings.
    bool switches;
    // Whether exactly one message box is expected. An unreadable resource shows one; a missing one
    // shows none.
    bool errorBox;
};

void PrintTo(const LanguageRow &row, std::ostream *os)
{
    *os << row.name;
}

class LanguageMenu : public MenuFixture, public ::testing::WithParamInterface<LanguageRow>
{
};

TEST_P(LanguageMenu, SwitchChecksStoresAndRetexts)
{
    const LanguageRow &row = GetParam();
    // Three resources are set up: one holding only a section header, one with an English caption
    // and program name, and one that is listed but cannot be read. The item's data value is the id
    // that gets stored.
    UseLanguages({{100, QStringLiteral("[TMaster]\r\n")},
                  {101, QStringLiteral("[TMaster]\r\nmnuDateiNeu.Caption=&New\r\n"
                                       "ID_PROGRAMMNAME=Zettaro EN\r\n")},
                  {102, std::nullopt}});
    auto *item = FMaster->findChild<QAction *>(QString::fromLatin1(row.item));
    ASSERT_NE(item, nullptr);
    // Kept so a failed switch can be shown to leave the old caption in place.
    const QString captionBefore = Find<QAction>("mnuDateiNeu")->text();

    item->trigger();

    EXPECT_EQ(FBoxes.size(), row.errorBox ? 1 : 0);
    // The language value may exist only after a successful switch. A failed one must write
    // nothing.
    const bool stored = Settings().ValueExists(QString(), QStringLiteral("Sprache"));
    EXPECT_EQ(stored, row.switches);
    if (row.switches) {
        // The default -1 makes the check fail if nothing was stored.
        EXPECT_EQ(Settings().ReadInteger(QString(), QStringLiteral("Sprache"), -1),
                  item->data().toInt());
        EXPECT_EQ(CheckedLanguage(*FMaster), item);
        EXPECT_EQ(Find<QAction>("mnuDateiNeu")->text(), QStringLiteral("&New"));
    } else {
        // The mark goes back to the language still loaded.
        EXPECT_EQ(CheckedLanguage(*FMaster), FMaster->findChild<QAction *>("mnuSpracheDeu"));
        EXPECT_EQ(Find<QAction>("mnuDateiNeu")->text(), captionBefore);
    }
    // After every case exactly one item carries the mark, including after a failed switch that
    // moved it back.
    int checked = 0;
    for (QAction *a : Find<QMenu>("mnuSprache")->actions())
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, LanguageMenu,
    ::testing::Values(LanguageRow{"English", "mnuSpracheEng", true, false},
                      LanguageRow{"UnreadableFrench", "mnuSpracheFra", false, true},
                      LanguageRow{"MissingItalian", "mnuSpracheIta", false, false}),
    [](const ::testing::TestParamInfo<LanguageRow> &info) { return info.param.name; });

TEST_F(MenuFixture, LanguageSwitchRefreshesTheComputedCaption)
{
    // The program name feeds the window title, so the title has to be derived again on a switch,
    // not just the menu captions.
    UseLanguages({{100, QStringLiteral("[TMaster]\r\n")},
                  {101, QStringLiteral("[TMaster]\r\nID_PROGRAMMNAME=Business cards\r\n")}});
    FMaster->findChild<QAction *>("mnuSpracheEng")->trigger();
    EXPECT_TRUE(FMaster->windowTitle().contains(QStringLiteral("Business cards")))
        << FMaster->windowTitle().toStdString();
}

// The three product documents: an item shows only while its file lies beside the program.
struct PdfRow
{
    const char *name;
    // Which of the three document files the row creates in the folder.
    bool visitenkarten, zubehoer, software; // which files exist
    // If true, the Software key is written with an empty value.
    bool softwareKeyEmpty;
};

void PrintTo(const PdfRow &row, std::ostream *os)
{
    *os << row.name;
}

// A folder of product documents beside the test program, named in the German language texts.
class PdfFolderFixture : public MenuFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The folder name carries the process id, so test runs working
        // at the same time use separate folders.
        MenuFixture::SetUp();
        // A folder of its own beside the test program, named in the language texts.
        FFolder = QStringLiteral("menus-pdf-%1").arg(QCoreApplication::applicationPid());
        FDir = QDir(QCoreApplication::applicationDirPath() + QLatin1Char('/') + FFolder);
        ASSERT_TRUE(FDir.mkpath(QStringLiteral(".")));
    }
    void TearDown() override
    {
        // Removes the created files before the base teardown, so no document is left beside the
        // program for later tests.
        FDir.removeRecursively();
        MenuFixture::TearDown();
    }
    void Touch(const QString &name)
    {
        QFile file(FDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only whether the file exists is checked, so a header line is enough content.
        file.write("%PDF-1.4\n");
    }
    void UseGermanPdfTexts(bool softwareEmpty)
    {
        // The texts join folder and file with a backslash. TMaster::PdfPath still resolves them to
        // the folder's path built with '/'.
        const QString prefix = FFolder + QLatin1Char('\\');
        QString texts = QStringLiteral("[PDF]\r\nVisitenkarten=") + prefix +
                        QStringLiteral("Visitenkarten.pdf\r\nZubehör=") + prefix +
                        QStringLiteral("Zubehoer.pdf\r\nSoftware=");
        // With softwareEmpty the Software line stays "Software=" with no value.
        if (!softwareEmpty)
            texts += prefix + QStringLiteral("OrvantaSoftwareDeu.pdf");
        texts += QStringLiteral("\r\n");
        UseLanguages({{100, texts}});
        // The texts are installed under one id and then loaded by the switch. The item visibility
        // is read right after, with no other refresh in between.
        Localizer().SwitchLanguage(0);
    }
    QString FFolder;
    QDir FDir;
};

class PdfItems : public PdfFolderFixture, public ::testing::WithParamInterface<PdfRow>
{
};

TEST_P(PdfItems, ShownExactlyWhenTheirFileExists)
{
    const PdfRow &row = GetParam();
    if (row.visitenkarten)
        Touch(QStringLiteral("Visitenkarten.pdf"));
    if (row.zubehoer)
        Touch(QStringLiteral("Zubehoer.pdf"));
    if (row.software)
        Touch(QStringLiteral("OrvantaSoftwareDeu.pdf"));
    UseGermanPdfTexts(row.softwareKeyEmpty);

    EXPECT_EQ(Find<QAction>("mnuWeitereVeltoVisitenkarten")->isVisible(), row.visitenkarten);
    EXPECT_EQ(Find<QAction>("mnuVeltoVisitenkartenzubehoerkatalog")->isVisible(), row.zubehoer);
    // The software item needs both its file and a non-empty key.
    EXPECT_EQ(Find<QAction>("mnuOrvantaSoftware")->isVisible(),
              row.software && !row.softwareKeyEmpty);
    // The news item stays hidden in every row.
    EXPECT_FALSE(Find<QAction>("mnuNewsUpdates")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Menu, PdfItems,
                         ::testing::Values(PdfRow{"NoFiles", false, false, false, false},
                                           PdfRow{"AllFiles", true, true, true, false},
                                           PdfRow{"OnlyAccessories", false, true, false, false},
                                           PdfRow{"SoftwareKeyEmpty", true, true, true, true}),
                         [](const ::testing::TestParamInfo<PdfRow> &info) {
                             return info.param.name;
                         });

TEST_F(PdfFolderFixture, PathOfAnEmptyKeyNamesNoFile)
{
    UseGermanPdfTexts(true);
    // An empty key resolves to a fixed file name that the folder never holds. This is why the
    // SoftwareKeyEmpty row hides the item although the file exists.
    EXPECT_EQ(TMaster::PdfPath(QStringLiteral("Software")), QStringLiteral("xxyyxxxyyyxx.ccccc"));
    EXPECT_EQ(TMaster::PdfPath(QStringLiteral("Zubehör")),
              FDir.filePath(QStringLiteral("Zubehoer.pdf")));
}

// An installed program finds the documents in the data folders when none lies beside it: the
// user's data folder before the system's.
struct PdfFolderRow
{
    const char *name;
    // Where a copy of the accessories document is placed for the row.
    bool besideProgram, inUserData, inSystemData; // where a copy lies
    // Which of these copies TMaster::PdfPath is expected to return.
    const char *found;                            // "program", "user" or "system"
    bool shown;
};

void PrintTo(const PdfFolderRow &row, std::ostream *os)
{
    *os << row.name;
}

class PdfDataFolders : public PdfFolderFixture, public ::testing::WithParamInterface<PdfFolderRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FUserData.isValid() && FSystemData.isValid());
        // Saves both variables, as nullopt if they were unset, so TearDown can restore the
        // environment exactly.
        for (const char *name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
            FSavedEnv.emplace_back(name, qEnvironmentVariableIsSet(name)
                                             ? std::optional(qgetenv(name))
                                             : std::nullopt);
        // The data folders are pointed at the two temporary folders before the base SetUp, so the
        // window is built with these paths already in place.
        qputenv("XDG_DATA_HOME", QFile::encodeName(FUserData.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(FSystemData.path()));
        PdfFolderFixture::SetUp();
    }
    void TearDown() override
    {
        PdfFolderFixture::TearDown();
        // Variables that were unset before the test are unset again rather than set to empty.
        for (const auto &[name, value] : FSavedEnv) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    // The document as the language names it, below a data folder's "zettaro".
    QString InData(const QTemporaryDir &data) const
    {
        // Mirrors the relative path from the language texts below the program's subfolder of a
        // data folder.
        return data.path() + QStringLiteral("/zettaro/") + FFolder +
               QStringLiteral("/Zubehoer.pdf");
    }
    static void Put(const QString &path)
    {
        // The temporary data folder starts empty, so the whole parent chain has to be created
        // first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }

    QTemporaryDir FUserData, FSystemData;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> FSavedEnv;
};

TEST_P(PdfDataFolders, ProgramFolderFirstThenUserThenSystem)
{
    const PdfFolderRow &row = GetParam();
    const QString beside = FDir.filePath(QStringLiteral("Zubehoer.pdf"));
    if (row.besideProgram)
        Touch(QStringLiteral("Zubehoer.pdf"));
    if (row.inUserData)
        Put(InData(FUserData));
    if (row.inSystemData)
        Put(InData(FSystemData));
    UseGermanPdfTexts(false);

    const QString found = QString::fromLatin1(row.found);
    // When no copy exists, the expected path is the one beside the program. The not-found message
    // names that same path.
    const QString expected = found == QLatin1String("user")     ? InData(FUserData)
                             : found == QLatin1String("system") ? InData(FSystemData)
                                                                : beside;
    EXPECT_EQ(TMaster::PdfPath(QStringLiteral("Zubehör")), expected);
    EXPECT_EQ(Find<QAction>("mnuVeltoVisitenkartenzubehoerkatalog")->isVisible(), row.shown);

    QList<QUrl> opened;
    // Records every URL handed to the viewer and reports that the viewer accepted it.
    FDialogs.OnOpen = [&](const QUrl &url) {
        opened << url;
        return true;
    };
    // The item is triggered even when it is hidden, to show that its handler reports the missing
    // file instead of opening anything.
    Find<QAction>("mnuVeltoVisitenkartenzubehoerkatalog")->trigger();
    if (row.shown) {
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front().toLocalFile(), expected);
        EXPECT_TRUE(FBoxes.isEmpty());
    } else {
        EXPECT_TRUE(opened.isEmpty());
        QString missing = FMaster->GetText(QStringLiteral("ID_FILENOTFOUND"));
        missing.replace(QStringLiteral("%s"), beside);
        EXPECT_EQ(FBoxes, QStringList{missing});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, PdfDataFolders,
    ::testing::Values(PdfFolderRow{"BesideProgramWins", true, true, true, "program", true},
                      PdfFolderRow{"UserDataFolder", false, true, true, "user", true},
                      PdfFolderRow{"SystemDataFolder", false, false, true, "system", true},
                      PdfFolderRow{"NowhereReportsTheProgramFolder", false, false, false, "program",
                                   false}),
    [](const ::testing::TestParamInfo<PdfFolderRow> &info) { return info.param.name; });

// Opening a document: missing file, no viewer, and the viewer taking it.
struct OpenRow
{
    const char *name;
    bool fileExists;
    bool viewerAccepts;
    // An empty string means no message box is expected. The test only checks its first character.
    const char *messageId; // empty: no box
};

void PrintTo(const OpenRow &row, std::ostream *os)
{
    *os << row.name;
}

class OpenPdfTable : public MenuFixture, public ::testing::WithParamInterface<OpenRow>
{
};

TEST_P(OpenPdfTable, TellsWhatWentWrong)
{
    const OpenRow &row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Zubehoer.pdf"));
    if (row.fileExists) {
        QFile file(path);
        // Opening for writing creates an empty file, which is enough for the existence check.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QList<QUrl> opened;
    FDialogs.OnOpen = [&](const QUrl &url) {
        opened << url;
        return row.viewerAccepts;
    };

    // Called directly, without a menu item, so any path can be used.
    FMaster->OpenPdf(path);

    if (*row.messageId) {
        QString expected = FMaster->GetText(QString::fromLatin1(row.messageId));
        expected.replace(QStringLiteral("%s"), path);
        EXPECT_EQ(FBoxes, QStringList{expected});
    } else {
        EXPECT_TRUE(FBoxes.isEmpty());
    }
    // The viewer is asked only when the file exists. A refusing viewer still counts as one
    // attempt, followed by the no-viewer box.
    EXPECT_EQ(opened.size(), row.fileExists ? 1 : 0);
    if (!opened.isEmpty()) {
        EXPECT_EQ(opened.front().toLocalFile(), path);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, OpenPdfTable,
                         ::testing::Values(OpenRow{"Missing", false, true, "ID_FILENOTFOUND"},
                                           OpenRow{"NoViewer", true, false, "ID_NOACROBAT"},
                                           OpenRow{"Opened", true, true, ""}),
                         [](const ::testing::TestParamInfo<OpenRow> &info) {
                             return info.param.name;
                         });

// The help menu offers to show the assistant only while it is hidden, and the reverse.
TEST_F(MenuFixture, HelpMenuFollowsTheAssistant)
{
    // Hide, show, hide again, so the items are checked in both directions and after a return to
    // the hidden state.
    for (const bool shown : {false, true, false}) {
        if (shown)
            Find<QAction>("mnuAssistentanzeigen")->trigger();
        else
            Find<QAction>("mnuAssistentverbergen")->trigger();
        // Lets the assistant's change of visibility take effect before it is checked.
        QApplication::processEvents();
        ASSERT_EQ(FMaster->HelpWindow().isVisible(), shown);
        // Calls the help menu's handler, which brings the items up to date.
        FMaster->mnuHilfeClick();
        EXPECT_EQ(Find<QAction>("mnuAssistentanzeigen")->isEnabled(), !shown);
        EXPECT_EQ(Find<QAction>("mnuAssistentverbergen")->isEnabled(), shown);
    }
}

TEST_F(MenuFixture, StartItemStoresTheChoice)
{
    // The fixture switched the assistant off for the start.
    FMaster->mnuHilfeClick();
    // The item starts unchecked because the fixture turned the assistant off for the start.
    ASSERT_FALSE(Find<QAction>("mnuAssistentBeimStartAnzeigen")->isChecked());
    Find<QAction>("mnuAssistentBeimStartAnzeigen")->trigger();
    // The first trigger clears DontShowAgain and shows the assistant. The second sets it again,
    // and the refreshed item is then unchecked.
    EXPECT_FALSE(FMaster->HelpWindow().DontShowAgain());
    EXPECT_TRUE(FMaster->HelpWindow().isVisible());
    Find<QAction>("mnuAssistentBeimStartAnzeigen")->trigger();
    EXPECT_TRUE(FMaster->HelpWindow().DontShowAgain());
    FMaster->mnuHilfeClick();
    EXPECT_FALSE(Find<QAction>("mnuAssistentBeimStartAnzeigen")->isChecked());
}
