/*
 * Checks how a card document is written to and read back from its card file and from the stored
 * settings: key order, encodings, line ends inside values, backups, links, refused and failing
 * writes, hand-edited files, logo paths and the QR code options. Each test works in a temporary
 * folder of its own, and a TRecordingInteraction keeps every message the document would show, so
 * tests can count them. A read that fails must leave the document as it was; a write that fails
 * must leave the file on disk as it was.
 */
#include "model/uDocument.h"

#include "RecordingInteraction.h"
#include "TestSupport.h"
#include "base/uTargetFile.h"
#include "localisation/ulocalize.h"
#include "settings/uHMRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{

// The shared fixture: a fresh temporary folder and a fresh message recorder for every test.
class CardFileTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, before the first document of any test is made.
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }

    // A folder that could not be made stops the test before it writes anywhere.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Only joins the name to the test's folder; nothing is created or checked.
    QString Path(const QString &name) const { return Dir.filePath(name); }

    // A 4 x 3 logo picture in the test's folder.
    QString WriteLogo(const QString &name) const
    {
        // The 4 x 3 size is what later tests check through Width() == 4.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = Path(name);
        // EXPECT, not ASSERT, because the helper returns a value; the test then goes on with a
        // path that may not hold a picture.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    // Sets every field with values that probe the format: umlauts and ß, an empty middle address
    // line, a value holding "=", ";" and brackets, blanks at both ends, and an empty BackText2
    // list.
    void FillFullCard(TDocument &doc)
    {
        doc.SetTitel(u"Prof."_qs);
        doc.SetName(u"Jörg Übel"_qs);
        doc.SetBeruf({u"Statiker"_qs, u"Gutachter"_qs});
        doc.SetAdresse({u"Weg 1"_qs, QString(), u"12345 Köln"_qs});
        doc.SetTelefonFax({u"Tel 1"_qs, u"a=b; [c]"_qs});
        doc.SetBackText1({u"Rücken"_qs});
        doc.SetBackText2({});
        doc.SetKlappTextInnen({u"Innen 1"_qs, u"  Innen 2  "_qs});
        doc.SetKlappTextAussen({u"Außen"_qs});
        doc.SetMitRueckseite(true);
        doc.SetKartentyp(1);
        // The layout is picked by its name, so the test does not depend on where "121" stands in
        // the list.
        doc.SelectLayout(*doc.Kartenlayouts().Items(doc.Kartenlayouts().IndexOfName(u"121"_qs)));
        doc.SetFontname(u"Liberation Serif"_qs);
        doc.SetLinienAnzeigen(false);
        doc.SetTextZentrierenRueckseite(true);
    }

    // Deleted with its contents when the test ends, so no file carries over to the next test.
    QTemporaryDir Dir;
    // What the document shows the user while the test runs.
    TRecordingInteraction User;
    // Declared after User, so the reference is bound only once User exists.
    QStringList &Messages = User.Messages;
};

TEST_F(CardFileTest, FullCardRoundTrips)
{
    TDocument written;
    FillFullCard(written);
    const QString path = Path(u"karte.ztr"_qs);
    // A successful write clears the modified flag.
    ASSERT_TRUE(written.WriteToFile(path));
    EXPECT_FALSE(written.Modified());

    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_EQ(read.Titel(), written.Titel());
    EXPECT_EQ(read.Name(), written.Name());
    EXPECT_EQ(read.Beruf(), written.Beruf());
    EXPECT_EQ(read.Adresse(), written.Adresse());
    EXPECT_EQ(read.TelefonFax(), written.TelefonFax());
    EXPECT_EQ(read.BackText1(), written.BackText1());
    // An empty list writes no key, so it reads back empty.
    EXPECT_TRUE(read.BackText2().isEmpty());
    EXPECT_EQ(read.KlappTextInnen(), written.KlappTextInnen());
    EXPECT_EQ(read.KlappTextAussen(), written.KlappTextAussen());
    EXPECT_TRUE(read.MitRueckseite());
    EXPECT_EQ(read.Kartentyp(), 1);
    EXPECT_EQ(read.Kartenlayout().Name, u"121"_qs);
    EXPECT_EQ(read.Fontname(), u"Liberation Serif"_qs);
    EXPECT_FALSE(read.LinienAnzeigen());
    EXPECT_TRUE(read.TextZentrierenRueckseite());
    // A successful read takes the path as the document's file name and leaves it unmodified.
    EXPECT_EQ(read.FileName(), path);
    EXPECT_FALSE(read.Modified());
    EXPECT_TRUE(Messages.isEmpty());
}

// Checks the file's exact start, including keys written though never set and the empty line
// between sections.
TEST_F(CardFileTest, WritesKeysInOrderWithEmptyLinesAndNoKeyForEmptyLists)
{
    TDocument doc;
    FillFullCard(doc);
    doc.SetFontname(QString());
    ASSERT_TRUE(doc.WriteToFile(Path(u"k.ztr"_qs)));
    const QString text = QString::fromUtf8(TestSupport::ReadFile(Path(u"k.ztr"_qs)));
    // Splitting on CR LF checks the line ends too; each empty string in the expected list stands
    // for the blank line before a section.
    const QStringList lines = text.split(u"\r\n"_qs);
    const QStringList expectedStart{
        u"[Daten]"_qs, u"Name=Jörg Übel"_qs, u"Titel=Prof."_qs, u"Firma="_qs,
        u"Beruf0=Statiker"_qs, u"Beruf1=Gutachter"_qs, u"Adresse0=Weg 1"_qs, u"Adresse1="_qs,
        u"Adresse2=12345 Köln"_qs, u"TelefonFaxEMail0=Tel 1"_qs, u"TelefonFaxEMail1=a=b; [c]"_qs,
        u"MitRueckseite=1"_qs, u"Kartentyp=1"_qs, u"BackText1_0=Rücken"_qs,
        u"KlappVisitenkartenTextInnen0=Innen 1"_qs,
        u"KlappVisitenkartenTextInnen1=  Innen 2  "_qs,
        u"KlappVisitenkartenTextAussen0=Außen"_qs, QString(), u"[Layout]"_qs, u"Name=121"_qs,
        QString(), u"[Linien]"_qs, u"Anzeigen=0"_qs, QString(), u"[Rückseite]"_qs,
        u"TextZentrierenRückseite=1"_qs};
    // Makes the reason clear when the file is shorter than expected, before the lists are
    // compared.
    ASSERT_GE(lines.size(), expectedStart.size());
    // Only the start is compared, so sections written after it do not break the test; note that
    // Firma= is written although never set, and the empty second address line keeps its index as
    // Adresse1=.
    EXPECT_EQ(lines.mid(0, expectedStart.size()), expectedStart);
    // An empty font name writes no font section at all.
    EXPECT_FALSE(text.contains(u"[Font]"_qs));
    EXPECT_FALSE(text.contains(u"BackText2_"_qs));
}

TEST_F(CardFileTest, NumberedListStopsAtFirstGap)
{
    // Adresse1 is missing, so reading stops after Adresse0 and Adresse2 is never reached.
    TestSupport::WriteFile(Path(u"gap.ztr"_qs),
                           "[Daten]\r\nName=N\r\nAdresse0=A\r\nAdresse2=C\r\n");
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"gap.ztr"_qs)));
    EXPECT_EQ(doc.Adresse(), QStringList{u"A"_qs});
}

TEST_F(CardFileTest, LegacyWindows1252FileOpensWithUmlauts)
{
    // As written on a German Windows machine: code page 1252 bytes, CR LF.
    TestSupport::WriteFile(Path(u"alt.ztr"_qs),
                           "[Daten]\r\nName=J\xF6rg M\xFCller\r\nAdresse0=Stra\xDF"
                           "e 1\r\n\r\n[R\xFC" "ckseite]\r\nTextZentrierenR\xFC" "ckseite=1\r\n");
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"alt.ztr"_qs)));
    EXPECT_EQ(doc.Name(), u"Jörg Müller"_qs);
    EXPECT_EQ(doc.Adresse(), QStringList{u"Straße 1"_qs});
    EXPECT_TRUE(doc.TextZentrierenRueckseite());
}

// A card file that is not UTF-8 was written by a Windows machine in the code page of its
// language: the language in force decides how its letters read. A file the program writes is
// UTF-8 whatever the language.
struct LegacyCodePageRow
{
    int language;
    const char16_t *name; // "Anton\xED" "n Dvo\xF8\xE1" "k" as that language reads it
};

// Shows a row by its language code in test output.
void PrintTo(const LegacyCodePageRow &row, std::ostream *os)
{
    *os << Languages[row.language].Code;
}

class LegacyCodePage : public CardFileTest, public ::testing::WithParamInterface<LegacyCodePageRow>
{
protected:
    // Switches back to language 0 so later tests do not read legacy files in the language this one
    // chose.
    void TearDown() override { Localizer().SwitchLanguage(0); }
};

TEST_P(LegacyCodePage, FollowsTheLanguageInForce)
{
    Localizer().SwitchLanguage(GetParam().language);
    // Stops the test when the switch failed, rather than checking a reading under the wrong
    // language.
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().language);
    TestSupport::WriteFile(Path(u"alt.ztr"_qs), "[Daten]\r\nName=Anton\xEDn Dvo\xF8\xE1k\r\n");
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"alt.ztr"_qs)));
    EXPECT_EQ(doc.Name(), QString::fromUtf16(GetParam().name));

    doc.SetName(u"Antonín Dvořák – Łódź"_qs);
    ASSERT_TRUE(doc.WriteToFile(Path(u"neu.ztr"_qs)));
    // The expected bytes are split where the letter that follows would otherwise be taken into the
    // hex escape.
    EXPECT_TRUE(TestSupport::ReadFile(Path(u"neu.ztr"_qs))
                    .contains("Name=Anton\xC3\xADn Dvo\xC5\x99\xC3\xA1k \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA"));
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(Path(u"neu.ztr"_qs)));
    EXPECT_EQ(read.Name(), u"Antonín Dvořák – Łódź"_qs);
}

// The reading that rows 0 to 6 expect.
constexpr const char16_t *Western = u"Antonín Dvoøák";
// The reading that rows 7 to 9 expect.
constexpr const char16_t *CentralEuropean = u"Antonín Dvořák";

INSTANTIATE_TEST_SUITE_P(Languages, LegacyCodePage,
                         ::testing::Values(LegacyCodePageRow{0, Western},
                                           LegacyCodePageRow{1, Western},
                                           LegacyCodePageRow{2, Western},
                                           LegacyCodePageRow{3, Western},
                                           LegacyCodePageRow{4, Western},
                                           LegacyCodePageRow{5, Western},
                                           LegacyCodePageRow{6, Western},
                                           LegacyCodePageRow{7, CentralEuropean},
                                           LegacyCodePageRow{8, CentralEuropean},
                                           LegacyCodePageRow{9, CentralEuropean}),
                         [](const auto &info) {
                             // The language code becomes the test name, so it must consist only of
                             // characters gtest allows in names.
                             return std::string(Languages[info.param.language].Code);
                         });

TEST_F(CardFileTest, LongValuesReadBackWhole)
{
    TDocument doc;
    // 5000 characters on one line: nothing in writing or reading may cut a long value short.
    const QString longName(5000, u'x');
    doc.SetName(longName);
    ASSERT_TRUE(doc.WriteToFile(Path(u"lang.ztr"_qs)));
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(Path(u"lang.ztr"_qs)));
    EXPECT_EQ(read.Name(), longName);
}

TEST_F(CardFileTest, NotACardChangesNothing)
{
    TDocument doc;
    doc.SetName(u"Bleibt"_qs);
    // A file with a data section but no Name key is not taken for a card.
    TestSupport::WriteFile(Path(u"fremd.ztr"_qs), "[Daten]\r\nTitel=X\r\n");
    EXPECT_FALSE(doc.ReadFromFile(Path(u"fremd.ztr"_qs)));
    EXPECT_FALSE(doc.ReadFromFile(Path(u"fehlt.ztr"_qs)));
    // The folder itself is refused like the missing file.
    EXPECT_FALSE(doc.ReadFromFile(Dir.path()));
    EXPECT_EQ(doc.Name(), u"Bleibt"_qs);
    // A failed read sets no file name; the document stays modified from SetName.
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_TRUE(doc.Modified());
}

TEST_F(CardFileTest, UnknownLayoutAndEmptyFontKeepAndEmpty)
{
    TDocument doc;
    // Needs at least four card layouts; index 3 is used as the value to keep.
    doc.SelectLayout(*doc.Kartenlayouts().Items(3));
    doc.SetFontname(u"Vorher"_qs);
    // Layout name 999 matches no layout, and the file has no font section.
    TestSupport::WriteFile(Path(u"l.ztr"_qs), "[Daten]\r\nName=N\r\n[Layout]\r\nName=999\r\n");
    ASSERT_TRUE(doc.ReadFromFile(Path(u"l.ztr"_qs)));
    // An unknown layout name keeps the layout chosen before the read.
    EXPECT_EQ(doc.Kartenlayout().Name, doc.Kartenlayouts().Items(3)->Name);
    // A missing font section empties the font name instead of keeping the earlier one.
    EXPECT_TRUE(doc.Fontname().isEmpty());
}

struct BackupRow
{
    // Test name shown by gtest.
    const char *name;
    // The card's path relative to the test's folder.
    const char16_t *file;
    // Where its backup must end up, relative to the same folder.
    const char16_t *backup;
};

void PrintTo(const BackupRow &row, std::ostream *os)
{
    *os << row.name;
}

class BackupTest : public CardFileTest, public ::testing::WithParamInterface<BackupRow>
{
};

TEST_P(BackupTest, SecondSaveKeepsFirstVersionAsBackup)
{
    const QString path = Path(QString::fromUtf16(GetParam().file));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    TDocument doc;
    doc.SetName(u"Erste"_qs);
    // The first save finds nothing to keep, so no backup yet.
    ASSERT_TRUE(doc.WriteToFile(path));
    doc.SetName(u"Zweite"_qs);
    // The second save moves the first version to the backup path.
    ASSERT_TRUE(doc.WriteToFile(path));

    const QString backup = Path(QString::fromUtf16(GetParam().backup));
    // BackupPath is computed from the name alone, e.g. karte.ztr and karte both give karte.bak.
    EXPECT_EQ(TDocument::BackupPath(path), backup);
    TDocument first, second;
    ASSERT_TRUE(first.ReadFromFile(backup));
    ASSERT_TRUE(second.ReadFromFile(path));
    EXPECT_EQ(first.Name(), u"Erste"_qs);
    EXPECT_EQ(second.Name(), u"Zweite"_qs);
    // No temporary file is left beside the card.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 2);
}

// The third row checks that a dot in the folder's name is not taken for the file's extension.
INSTANTIATE_TEST_SUITE_P(Paths, BackupTest,
                         ::testing::Values(BackupRow{"WithExtension", u"karte.ztr", u"karte.bak"},
                                           BackupRow{"WithoutExtension", u"karte", u"karte.bak"},
                                           BackupRow{"DotInFolderOnly", u"a.b/karte", u"a.b/karte.bak"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CardFileTest, FailedWriteLeavesPreviousFileIntact)
{
    const QString path = Path(u"karte.ztr"_qs);
    TDocument doc;
    doc.SetName(u"Alt"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    const QByteArray before = TestSupport::ReadFile(path);

    // A file system that runs full: writes beyond the limit fail with EFBIG. The limit binds
    // root as well, unlike file permissions.
    doc.SetAdresse(QStringList(2000, QString(100, u'y')));
    // The default action of SIGXFSZ ends the process; ignored, the write instead fails with EFBIG
    // and the document sees the failure.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    // Only the soft limit is lowered, so raising it back to the old value is allowed.
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = doc.WriteToFile(path);
    // Limit and handler are restored right after the write and before any check, so the rest of
    // the suite writes normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(doc.LastWriteError().isEmpty());
    // The card's bytes are unchanged, so a failing write never touches the card itself.
    EXPECT_EQ(TestSupport::ReadFile(path), before);
    EXPECT_TRUE(doc.Modified());
}

TEST_F(CardFileTest, WriteIntoReadOnlyFolderFailsAndKeepsFile)
{
    // A root process may write into the folder whatever its permissions, and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions; the file-size limit test covers this";
    const QString sub = Path(u"ro"_qs);
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + u"/karte.ztr"_qs;
    TDocument doc;
    doc.SetName(u"Alt"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    const QByteArray before = TestSupport::ReadFile(path);
    // Without write permission on the folder no file can be created or renamed in it; reading the
    // card stays possible.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    doc.SetName(u"Neu"_qs);
    EXPECT_FALSE(doc.WriteToFile(path));
    // Restored before the check so the temporary folder can be removed at the end, which needs
    // write permission on the folder.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(TestSupport::ReadFile(path), before);
}

TEST_F(CardFileTest, LogoMessagesForMissingAndUnreadableLogo)
{
    const QString broken = Path(u"kaputt.jpg"_qs);
    // Starts like a JPEG file but holds no picture, so it is found yet cannot be read.
    TestSupport::WriteFile(broken, "\xFF\xD8\xFF garbage");
    const QString missing = Path(u"weg.bmp"_qs);
    TestSupport::WriteFile(Path(u"l.ztr"_qs),
                           ("[Daten]\r\nName=N\r\nLogodatei=" + missing.toUtf8() +
                            "\r\nLogodateiR\xC3\xBC" "ckseite=" + broken.toUtf8() + "\r\n"));
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"l.ztr"_qs)));
    // Exactly one message per logo, the front's first.
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], u"Die Logodatei %1 konnte nicht gefunden werden."_qs.arg(missing));
    // The two texts differ in more than the verb: this one has no full stop.
    EXPECT_EQ(Messages[1], u"Die Logodatei %1 konnte nicht geöffnet werden"_qs.arg(broken));
    EXPECT_EQ(doc.Logo().Width(), 0);
    EXPECT_EQ(doc.LogoRueckseite().Width(), 0);
    // A logo that cannot be had does not stop the rest of the card from being read.
    EXPECT_EQ(doc.Name(), u"N"_qs);
}

TEST_F(CardFileTest, LogoPathRoundTripsThroughFile)
{
    const QString logo = WriteLogo(u"logo.bmp"_qs);
    TDocument doc;
    // A logo is loaded straight into the document's picture, without a setter.
    doc.Logo().LoadFromFile(logo);
    ASSERT_TRUE(doc.WriteToFile(Path(u"k.ztr"_qs)));
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(Path(u"k.ztr"_qs)));
    // The file keeps the logo's path, and reading loads the picture from it again.
    EXPECT_EQ(read.Logo().FileName(), logo);
    EXPECT_EQ(read.Logo().Width(), 4);
    // The watermark is made from the logo when it loads, so it has the logo's width too.
    EXPECT_EQ(read.LogoWatermark().Width(), 4);
}

TEST_F(CardFileTest, ClearAfterTwoSidedFoldedCardKeepsOptions)
{
    TDocument doc;
    FillFullCard(doc);
    const QString logo = WriteLogo(u"logo.bmp"_qs);
    doc.Logo().LoadFromFile(logo);
    doc.LogoRueckseite().LoadFromFile(logo);
    ASSERT_EQ(doc.Logo().Width(), 4);
    ASSERT_EQ(doc.LogoRueckseiteWatermark().Width(), 4);
    ASSERT_TRUE(doc.WriteToFile(Path(u"k.ztr"_qs)));
    // Clear runs after a save, so file name and modified flag have something to reset.
    doc.Clear();
    // The options survive: two sides, card type 1, its sheet layout (card width 170) and card
    // layout 121.
    EXPECT_TRUE(doc.MitRueckseite());
    EXPECT_EQ(doc.Kartentyp(), 1);
    EXPECT_EQ(doc.Bogenlayout().CardWidth, 170.0f);
    EXPECT_EQ(doc.Kartenlayout().Name, u"121"_qs);
    // Texts, file name, both logos and both watermarks are emptied.
    EXPECT_TRUE(doc.Name().isEmpty());
    EXPECT_TRUE(doc.Adresse().isEmpty());
    EXPECT_TRUE(doc.KlappTextInnen().isEmpty());
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_EQ(doc.Logo().Width(), 0);
    EXPECT_TRUE(doc.Logo().FileName().isEmpty());
    EXPECT_EQ(doc.LogoRueckseite().Width(), 0);
    EXPECT_TRUE(doc.LogoRueckseite().FileName().isEmpty());
    EXPECT_EQ(doc.LogoWatermark().Width(), 0);
    EXPECT_EQ(doc.LogoRueckseiteWatermark().Width(), 0);
    // A cleared document counts as unmodified.
    EXPECT_FALSE(doc.Modified());
}

TEST_F(CardFileTest, StoredCardRoundTripsThroughSettings)
{
    TDocument written;
    FillFullCard(written);
    // Written into the settings under the stored card's name; with the test main's private
    // configuration folder this touches no user settings.
    written.SaveToRegistry(u"Test"_qs);
    // Storing the card counts as saving it.
    EXPECT_FALSE(written.Modified());
    TDocument read;
    read.LoadFromRegistry(u"Test"_qs);
    EXPECT_EQ(read.Name(), written.Name());
    EXPECT_EQ(read.Adresse(), written.Adresse());
    EXPECT_EQ(read.KlappTextInnen(), written.KlappTextInnen());
    EXPECT_EQ(read.Beruf(), written.Beruf());
    EXPECT_TRUE(read.MitRueckseite());
    EXPECT_EQ(read.Kartentyp(), 1);
    EXPECT_EQ(read.Kartenlayout().Name, u"121"_qs);
    EXPECT_EQ(read.Fontname(), written.Fontname());
    EXPECT_FALSE(read.LinienAnzeigen());
    EXPECT_TRUE(read.TextZentrierenRueckseite());
}

// --- Line ends inside values -------------------------------------------------------------

// A value typed or pasted with a line end in it, and where it ends up.
struct LineEndRow
{
    // Test name shown by gtest.
    const char *name;
    // Sets the value under test in a document.
    std::function<void(TDocument &, const QString &)> set;
    // Reads the value under test back, one string for comparing.
    std::function<QString(const TDocument &)> get;
    // The value as typed, with the line end in it.
    QString typed;
    // What the document must hold instead.
    QString kept;
};

void PrintTo(const LineEndRow &row, std::ostream *os)
{
    *os << row.name;
}

class LineEndTest : public CardFileTest, public ::testing::WithParamInterface<LineEndRow>
{
};

// Every line end the file's reader knows would split the value into another key (or, NUL,
// end the file): the card keeps the value on one line, and the file reads back as written.
TEST_P(LineEndTest, ValueStaysOneLineAndReadsBackUnchanged)
{
    const LineEndRow &row = GetParam();
    TDocument doc;
    doc.SetName(u"Anna"_qs);
    doc.SetAdresse({u"Weg 1"_qs, u"12345 Ort"_qs});
    // The value is compared right after being set, so the replacement happens in the setter, not
    // only when writing.
    row.set(doc, row.typed);
    EXPECT_EQ(row.get(doc), row.kept);

    const QString path = Path(u"k.ztr"_qs);
    // Shows the document's reason when the write fails.
    ASSERT_TRUE(doc.WriteToFile(path)) << doc.LastWriteError().toStdString();
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_EQ(row.get(read), row.kept);
    // A value split across lines would make a new key that could overwrite another field, so every
    // neighbour field is compared too.
    EXPECT_EQ(read.Name(), doc.Name());
    EXPECT_EQ(read.Titel(), doc.Titel());
    EXPECT_EQ(read.Beruf(), doc.Beruf());
    EXPECT_EQ(read.Adresse(), doc.Adresse());
    EXPECT_EQ(read.TelefonFax(), doc.TelefonFax());
}

const auto SetTitel = [](TDocument &d, const QString &v) { d.SetTitel(v); };
const auto GetTitel = [](const TDocument &d) { return d.Titel(); };
const auto SetName = [](TDocument &d, const QString &v) { d.SetName(v); };
const auto GetName = [](const TDocument &d) { return d.Name(); };
// The line under test is the second of two, so it is written under index 1 behind a plain one.
const auto SetBerufLine = [](TDocument &d, const QString &v) { d.SetBeruf({u"Arzt"_qs, v}); };
// Joined with "|" so a line that split would show as one more element.
const auto GetBerufLines = [](const TDocument &d) { return d.Beruf().join(u'|'); };

// A CR LF pair becomes one blank, not two: "Dr.\r\nmed." is kept as "Dr. med.".
INSTANTIATE_TEST_SUITE_P(
    Values, LineEndTest,
    ::testing::Values(
        LineEndRow{"TitleWithLineFeed", SetTitel, GetTitel, u"Dr.\nmed."_qs, u"Dr. med."_qs},
        LineEndRow{"TitleWithCrLf", SetTitel, GetTitel, u"Dr.\r\nmed."_qs, u"Dr. med."_qs},
        LineEndRow{"NameWithCarriageReturn", SetName, GetName, u"Anna\rBerg"_qs, u"Anna Berg"_qs},
        LineEndRow{"NameWithNul", SetName, GetName, u"Anna"_qs + QChar(0) + u"Berg"_qs,
                   u"Anna Berg"_qs},
        LineEndRow{"NameWithLineSeparator", SetName, GetName, u"Anna\u2028Berg"_qs,
                   u"Anna Berg"_qs},
        LineEndRow{"ProfessionLineWithFormFeed", SetBerufLine, GetBerufLines,
                   u"Gutachter\fStatiker"_qs, u"Arzt|Gutachter Statiker"_qs},
        LineEndRow{"ProfessionLineWithVerticalTab", SetBerufLine, GetBerufLines,
                   u"Gutachter\vStatiker"_qs, u"Arzt|Gutachter Statiker"_qs},
        LineEndRow{"ProfessionLineWithParagraphSeparator", SetBerufLine, GetBerufLines,
                   u"Gutachter\u2029Statiker"_qs, u"Arzt|Gutachter Statiker"_qs}),
    [](const auto &info) { return std::string(info.param.name); });

// A picture file may have a line feed in its name; the card cannot hold that path, so it is not
// written at all rather than read back as another card.
TEST_F(CardFileTest, LogoPathWithLineFeedIsRefusedAndTheOldCardKept)
{
    const QString path = Path(u"k.ztr"_qs);
    TDocument doc;
    doc.SetName(u"Alt"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    const QByteArray before = TestSupport::ReadFile(path);

    // On this platform a file name may hold a line feed, so the picture can be made and loaded.
    const QString logo = WriteLogo(u"Logo\nneu.bmp"_qs);
    doc.LogoRueckseite().LoadFromFile(logo);
    // The document accepts the path; only the write refuses it.
    ASSERT_EQ(doc.LogoRueckseite().FileName(), logo);
    doc.SetName(u"Neu"_qs);

    EXPECT_FALSE(doc.WriteToFile(path));
    // The error names the path and says that a line break is the reason.
    EXPECT_TRUE(doc.LastWriteError().contains(logo)) << doc.LastWriteError().toStdString();
    EXPECT_TRUE(doc.LastWriteError().contains(u"Zeilenumbruch"_qs));
    // The card already on disk is untouched, and the document stays modified.
    EXPECT_EQ(TestSupport::ReadFile(path), before);
    EXPECT_TRUE(doc.Modified());
}

// --- The backup of a card reached through a link, or named like its own backup -----------

struct LinkedCardRow
{
    const char *name;
    const char16_t *link;   // the path the card is saved under
    const char16_t *target; // where the link points
    const char16_t *backup; // where the previous version is kept
};

void PrintTo(const LinkedCardRow &row, std::ostream *os)
{
    *os << row.name;
}

class LinkedCardTest : public CardFileTest, public ::testing::WithParamInterface<LinkedCardRow>
{
};

// Saving under a link writes into the file the link points to and keeps the backup beside the
// link.
TEST_P(LinkedCardTest, BackupHoldsThePreviousCardAndTheLinkStays)
{
    const LinkedCardRow &row = GetParam();
    const QString link = Path(QString::fromUtf16(row.link));
    const QString target = Path(QString::fromUtf16(row.target));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    TDocument doc;
    doc.SetName(u"Erste"_qs);
    ASSERT_TRUE(doc.WriteToFile(target));
    // Makes a symbolic link; target is absolute, so it resolves from either folder.
    ASSERT_TRUE(QFile::link(target, link));

    doc.SetName(u"Zweite"_qs);
    ASSERT_TRUE(doc.WriteToFile(link)) << doc.LastWriteError().toStdString();

    // The link is still a link, not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    const QString backup = Path(QString::fromUtf16(row.backup));
    // The backup beside the link is a regular file with the first version.
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    TDocument previous, current;
    ASSERT_TRUE(previous.ReadFromFile(backup));
    // Read from the target: the second version went through the link.
    ASSERT_TRUE(current.ReadFromFile(target));
    EXPECT_EQ(previous.Name(), u"Erste"_qs);
    EXPECT_EQ(current.Name(), u"Zweite"_qs);

    // Saved once more, the backup follows: it is a copy, not the card under another name.
    doc.SetName(u"Dritte"_qs);
    ASSERT_TRUE(doc.WriteToFile(link));
    ASSERT_TRUE(previous.ReadFromFile(backup));
    // The backup now holds the second version, so it was copied, not a second name for the target.
    EXPECT_EQ(previous.Name(), u"Zweite"_qs);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedCardTest,
                         ::testing::Values(LinkedCardRow{"SameFolder", u"karte.ztr", u"echt.ztr",
                                                         u"karte.bak"},
                                           LinkedCardRow{"OtherFolder", u"hier/karte.ztr",
                                                         u"dort/echt.ztr", u"hier/karte.bak"}),
                         [](const auto &info) { return std::string(info.param.name); });

// What happens to the directory's entries while a card is saved, as the file system reports it.
class DirectoryWatch
{
public:
    // Non-blocking, so a read with no event queued returns at once instead of waiting; only
    // deletions are watched, so a rename that replaces a name gives no event.
    explicit DirectoryWatch(const QString &folder) : FFd(::inotify_init1(IN_NONBLOCK))
    {
        // When the watch cannot be made the descriptor stays negative and Valid says so.
        if (FFd >= 0)
            ::inotify_add_watch(FFd, QFile::encodeName(folder).constData(), IN_DELETE);
    }
    ~DirectoryWatch()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    DirectoryWatch(const DirectoryWatch &) = delete;
    DirectoryWatch &operator=(const DirectoryWatch &) = delete;

    bool Valid() const { return FFd >= 0; }
    // The names deleted since the watch began.
    QStringList Deleted()
    {
        QStringList names;
        // Aligned so the events read into it can be viewed as inotify_event.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            // A read returns whole events; when none are left it fails at once, which ends the
            // loop.
            const ssize_t n = ::read(FFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Events without a name are skipped; the name is zero-terminated and may be padded
                // with zeros.
                if (event->len > 0)
                    names << QFile::decodeName(event->name);
                // Steps over the header and the padded name to the next event.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int FFd;
};

// A card whose name ends in ".bak" is its own backup path: it is replaced in one step, never
// deleted first (a failing write would then leave nothing).
TEST_F(CardFileTest, CardNamedLikeItsBackupIsNeverDeleted)
{
    // The card's own name is also its backup name.
    const QString path = Path(u"karte.bak"_qs);
    ASSERT_EQ(TDocument::BackupPath(path), path);
    TDocument doc;
    doc.SetName(u"Erste"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));

    // Started after the first save, so only the second save's deletions are seen.
    DirectoryWatch watch(Dir.path());
    ASSERT_TRUE(watch.Valid());
    doc.SetName(u"Zweite"_qs);
    ASSERT_TRUE(doc.WriteToFile(path)) << doc.LastWriteError().toStdString();
    // A replacing rename gives no deletion event, so the name must never be unlinked on the way.
    EXPECT_FALSE(watch.Deleted().contains(u"karte.bak"_qs));
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_EQ(read.Name(), u"Zweite"_qs);
    // Card and backup are one file, and no temporary file remains.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{u"karte.bak"_qs});
}

// --- Files edited by hand ---------------------------------------------------------------------

struct HandEditRow
{
    // Test name shown by gtest.
    const char *name;
    // The whole file as typed.
    QByteArray text;
    // The Name the document must hold afterwards.
    QString expectedName;
    // The Titel the document must hold; empty when the file has none.
    QString expectedTitle;
};

void PrintTo(const HandEditRow &row, std::ostream *os)
{
    *os << row.name;
}

class HandEditedCard : public CardFileTest, public ::testing::WithParamInterface<HandEditRow>
{
};

// Read as the platform's INI functions read it: blanks around "=", around a section's name and
// before a line do not count. Blanks that the program itself writes (after "=", at the end of a
// value) belong to the value.
TEST_P(HandEditedCard, ReadsAsCardData)
{
    // Each row is one file as a user might have edited it.
    const HandEditRow &row = GetParam();
    TestSupport::WriteFile(Path(u"hand.ztr"_qs), row.text);
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"hand.ztr"_qs)));
    EXPECT_EQ(doc.Name(), row.expectedName);
    EXPECT_EQ(doc.Titel(), row.expectedTitle);
}

// With blanks before "=" the ones after it go too ("Name = Heinz" reads "Heinz"); with "=" right
// after the key they stay ("Name= Heinz " reads " Heinz ").
INSTANTIATE_TEST_SUITE_P(
    Files, HandEditedCard,
    ::testing::Values(
        HandEditRow{"BlanksAroundEquals", "[Daten]\r\nName = Heinz\r\nTitel =Dr.\r\n", u"Heinz"_qs,
                    u"Dr."_qs},
        HandEditRow{"TabsAroundEquals", "[Daten]\r\nName\t=\tHeinz\r\n", u"Heinz"_qs, {}},
        HandEditRow{"BlanksInsideHeader", "[ Daten ]\r\nName=Heinz\r\n", u"Heinz"_qs, {}},
        HandEditRow{"BlanksAroundHeader", "  [Daten]  \r\nName=Heinz\r\n", u"Heinz"_qs, {}},
        HandEditRow{"IndentedKeys", "[Daten]\r\n  Name=Heinz\r\n\tTitel=Dr.\r\n", u"Heinz"_qs,
                    u"Dr."_qs},
        HandEditRow{"ValueBlanksOfTheProgramStay", "[Daten]\r\nName= Heinz \r\nTitel=Dr. \r\n",
                    u" Heinz "_qs, u"Dr. "_qs}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Logo paths that name no picture file ---------------------------------------------------

struct LogoPathRow
{
    // Test name shown by gtest.
    const char *name;
    // Makes the logo path inside the test's folder and returns it.
    std::function<QString(const QTemporaryDir &)> make;
};

void PrintTo(const LogoPathRow &row, std::ostream *os)
{
    *os << row.name;
}

class LogoPathTest : public CardFileTest, public ::testing::WithParamInterface<LogoPathRow>
{
};

// A folder is no file: like a path that names nothing, it is reported as not found.
TEST_P(LogoPathTest, IsReportedAsNotFound)
{
    const QString logo = GetParam().make(Dir);
    TestSupport::WriteFile(Path(u"l.ztr"_qs),
                           "[Daten]\r\nName=N\r\nLogodatei=" + QFile::encodeName(logo) + "\r\n");
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"l.ztr"_qs)));
    // Exactly one message: the path is reported once, as not found.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], u"Die Logodatei %1 konnte nicht gefunden werden."_qs.arg(logo));
    EXPECT_EQ(doc.Logo().Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, LogoPathTest,
                         ::testing::Values(LogoPathRow{"Missing",
                                                       [](const QTemporaryDir &d) {
                                                           // A path that names nothing.
                                                           return d.filePath(u"weg.bmp"_qs);
                                                       }},
                                           LogoPathRow{"Folder",
                                                       [](const QTemporaryDir &d) {
                                                           // A folder named like a picture, so its extension
                                                           // cannot tell it from one.
                                                           const QString folder =
                                                               d.filePath(u"bilder.bmp"_qs);
                                                           QDir().mkpath(folder);
                                                           return folder;
                                                       }}),
                         [](const auto &info) { return std::string(info.param.name); });

// The QR code options per side: through the card file and the stored card, each side on its
// own so that swapped keys show.
struct QRCodeOptionRow
{
    // Test name shown by gtest.
    const char *name;
    // The front's option to write.
    bool front;
    // The back's option to write.
    bool back;
    const char *section; // as written in the file
};

class QRCodeOptionTest : public CardFileTest, public ::testing::WithParamInterface<QRCodeOptionRow>
{
};

TEST_P(QRCodeOptionTest, RoundTripsThroughFileAndSettings)
{
    const QRCodeOptionRow &row = GetParam();
    TDocument written;
    FillFullCard(written);
    written.SetQRCodeVorderseite(row.front);
    written.SetQRCodeRueckseite(row.back);
    // A full card, so the QR section follows the other sections it would follow in use.
    ASSERT_TRUE(written.WriteToFile(Path(u"qr.ztr"_qs)));
    const QString text = QString::fromUtf8(TestSupport::ReadFile(Path(u"qr.ztr"_qs)));
    // The expected text holds both keys with their CR LF ends, so the order front before back is
    // checked as well.
    EXPECT_TRUE(text.contains(QString::fromUtf8(row.section))) << text.toStdString();

    TDocument fromFile;
    // Starts from the opposite values, so a key that is not read leaves a visible difference.
    fromFile.SetQRCodeVorderseite(!row.front);
    fromFile.SetQRCodeRueckseite(!row.back);
    ASSERT_TRUE(fromFile.ReadFromFile(Path(u"qr.ztr"_qs)));
    EXPECT_EQ(fromFile.QRCodeVorderseite(), row.front);
    EXPECT_EQ(fromFile.QRCodeRueckseite(), row.back);
    // A read that sets these options still leaves the document unmodified.
    EXPECT_FALSE(fromFile.Modified());

    written.SaveToRegistry(u"QR"_qs);
    TDocument stored;
    stored.SetQRCodeVorderseite(!row.front);
    stored.SetQRCodeRueckseite(!row.back);
    // Same check through the stored card, again from opposite starting values.
    stored.LoadFromRegistry(u"QR"_qs);
    EXPECT_EQ(stored.QRCodeVorderseite(), row.front);
    EXPECT_EQ(stored.QRCodeRueckseite(), row.back);
}

// Each row sets one side only, so swapped keys read back wrong.
INSTANTIATE_TEST_SUITE_P(
    Sides, QRCodeOptionTest,
    ::testing::Values(
        QRCodeOptionRow{"front_only", true, false, "[QRCode]\r\nVorderseite=1\r\nRueckseite=0\r\n"},
        QRCodeOptionRow{"back_only", false, true, "[QRCode]\r\nVorderseite=0\r\nRueckseite=1\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// What the code carries and the large codes on the back and on the front travel with the card,
// in the file and in the stored card.
TEST_F(CardFileTest, QRCodeContentAndLargeCodeRoundTrip)
{
    TDocument written;
    FillFullCard(written);
    // A list of names written as one comma-separated value.
    written.SetQRCodeOhne({u"Adresse"_qs, u"Telefon2"_qs});
    written.SetQRCodeGross(true);
    written.SetQRCodeGrossVorderseite(true);
    written.SetQRCodeMeCard(true);
    ASSERT_TRUE(written.WriteToFile(Path(u"inhalt.ztr"_qs)));
    const QString text = QString::fromUtf8(TestSupport::ReadFile(Path(u"inhalt.ztr"_qs)));
    // Gross follows the list directly in the file.
    EXPECT_TRUE(text.contains(u"Ohne=Adresse,Telefon2\r\nGross=1\r\n"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\r\nGrossVorderseite=1\r\n"_qs)) << text.toStdString();

    TDocument fromFile;
    ASSERT_TRUE(fromFile.ReadFromFile(Path(u"inhalt.ztr"_qs)));
    EXPECT_EQ(fromFile.QRCodeOhne(), QStringList({u"Adresse"_qs, u"Telefon2"_qs}));
    EXPECT_TRUE(fromFile.QRCodeGross());
    // The front's large code is a key of its own.
    EXPECT_TRUE(fromFile.QRCodeGrossVorderseite());
    EXPECT_TRUE(fromFile.QRCodeMeCard());
    EXPECT_FALSE(fromFile.Modified());

    written.SaveToRegistry(u"Inhalt"_qs);
    TDocument stored;
    stored.LoadFromRegistry(u"Inhalt"_qs);
    EXPECT_EQ(stored.QRCodeOhne(), QStringList({u"Adresse"_qs, u"Telefon2"_qs}));
    EXPECT_TRUE(stored.QRCodeGross());
    EXPECT_TRUE(stored.QRCodeGrossVorderseite());
    EXPECT_TRUE(stored.QRCodeMeCard());

    // Only the front's large code: the two options are read apart.
    written.SetQRCodeGross(false);
    ASSERT_TRUE(written.WriteToFile(Path(u"inhalt.ztr"_qs)));
    ASSERT_TRUE(fromFile.ReadFromFile(Path(u"inhalt.ztr"_qs)));
    EXPECT_FALSE(fromFile.QRCodeGross());
    EXPECT_TRUE(fromFile.QRCodeGrossVorderseite());

    // Everything back in: the next reading leaves nothing out.
    written.SetQRCodeOhne({});
    ASSERT_TRUE(written.WriteToFile(Path(u"inhalt.ztr"_qs)));
    ASSERT_TRUE(fromFile.ReadFromFile(Path(u"inhalt.ztr"_qs)));
    // The reading document had names before, so this shows an empty list reads back empty.
    EXPECT_TRUE(fromFile.QRCodeOhne().isEmpty());
}

// Cards and stored cards from before the QR code have no such entries: no code on either side,
// whatever the document showed before, and the rest of the card reads as always.
TEST_F(CardFileTest, OlderCardsOpenWithoutQRCode)
{
    TestSupport::WriteFile(Path(u"alt.ztr"_qs),
                           "[Daten]\r\nName=Alt\r\nMitRueckseite=1\r\n\r\n[Layout]\r\nName=100\r\n");
    // Every QR option starts turned on, so the read must reset each one, not just skip missing
    // keys.
    TDocument doc;
    doc.SetQRCodeVorderseite(true);
    doc.SetQRCodeRueckseite(true);
    doc.SetQRCodeOhne({u"Name"_qs});
    doc.SetQRCodeGross(true);
    doc.SetQRCodeGrossVorderseite(true);
    doc.SetQRCodeMeCard(true);
    ASSERT_TRUE(doc.ReadFromFile(Path(u"alt.ztr"_qs)));
    EXPECT_FALSE(doc.QRCodeVorderseite());
    EXPECT_FALSE(doc.QRCodeRueckseite());
    // All of the contact goes into a code, in the logo's box.
    EXPECT_TRUE(doc.QRCodeOhne().isEmpty());
    EXPECT_FALSE(doc.QRCodeGross());
    EXPECT_FALSE(doc.QRCodeGrossVorderseite());
    EXPECT_FALSE(doc.QRCodeMeCard());
    EXPECT_EQ(doc.Name(), u"Alt"_qs);
    EXPECT_TRUE(doc.MitRueckseite());

    // A stored card that holds only a name, as one stored before the QR code would.
    Settings().WriteString(u"Daten\\AltGespeichert"_qs, u"VorNachname"_qs, u"Alt"_qs);
    TDocument stored;
    stored.SetQRCodeVorderseite(true);
    stored.SetQRCodeRueckseite(true);
    // The stored card again starts with the codes on, so the reset is shown here as well.
    stored.LoadFromRegistry(u"AltGespeichert"_qs);
    EXPECT_EQ(stored.Name(), u"Alt"_qs);
    EXPECT_FALSE(stored.QRCodeVorderseite());
    EXPECT_FALSE(stored.QRCodeRueckseite());
}

TEST_F(CardFileTest, QRCodeOptionMarksTheCardModifiedOnlyWhenItChanges)
{
    // A new document starts unmodified with the front's code off.
    TDocument doc;
    ASSERT_FALSE(doc.Modified());
    // Setting the value it already has changes nothing.
    doc.SetQRCodeVorderseite(false);
    EXPECT_FALSE(doc.Modified());
    // A real change marks it modified.
    doc.SetQRCodeRueckseite(true);
    EXPECT_TRUE(doc.Modified());
    // Side 1 answers for the back's option, side 0 for the front's.
    EXPECT_TRUE(doc.QRCodeOnSide(1));
    EXPECT_FALSE(doc.QRCodeOnSide(0));
}

} // namespace

// --- A logo that moved with its card ---------------------------------------------------------

namespace
{

// A card file that names its logo by a path that no longer exists (the folder it was written
// in moved, or another machine wrote it), and where the logo now lies.
struct MovedLogoRow
{
    const char *name;
    QByteArray logoKeys;  // [Daten] lines; "%OLD" is a folder that does not exist
    const char16_t *logoAt; // relative to the card's folder; empty: nowhere
    // Whether the logo must be found and loaded.
    bool found;
};

void PrintTo(const MovedLogoRow &row, std::ostream *os)
{
    *os << row.name;
}

class MovedLogo : public CardFileTest, public ::testing::WithParamInterface<MovedLogoRow>
{
};

// The card moves away from an old folder that never exists here; the logo lies where the row says,
// or nowhere.
TEST_P(MovedLogo, IsLookedForBesideTheCard)
{
    const MovedLogoRow &row = GetParam();
    const QString old = Path(u"nicht-mehr-da"_qs);
    const QString folder = Path(u"neu"_qs);
    ASSERT_TRUE(QDir().mkpath(folder + u"/bilder"_qs));
    QString logo;
    // An empty logoAt ends at once, so no picture is made.
    if (*row.logoAt) {
        logo = folder + u'/' + QString::fromUtf16(row.logoAt);
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(logo, "BMP"));
    }
    QByteArray keys = row.logoKeys;
    // The stored absolute path points into the folder that does not exist.
    keys.replace("%OLD", old.toUtf8());
    const QString card = folder + u"/karte.ztr"_qs;
    TestSupport::WriteFile(card, "[Daten]\r\nName=N\r\n" + keys);

    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(card));
    // Width 4 means the picture was loaded; 0 means no logo.
    EXPECT_EQ(doc.Logo().Width(), row.found ? 4 : 0);
    if (row.found) {
        // The document takes the logo's new place as its file name.
        EXPECT_EQ(doc.Logo().FileName(), logo);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    } else {
        ASSERT_EQ(Messages.size(), 1);
        // The message reports the path stored in the card, not a place looked at.
        EXPECT_TRUE(Messages[0].contains(old)) << Messages[0].toStdString();
    }
}

// The relative key is tried against the card's folder; without one, a file of the same name beside
// the card counts, with the name taken after the last backslash of a Windows path.
INSTANTIATE_TEST_SUITE_P(
    Cards, MovedLogo,
    ::testing::Values(
        MovedLogoRow{"RelativePathOfTheCard",
                     "Logodatei=%OLD/bilder/logo.bmp\r\nLogodateiRelativ=bilder/logo.bmp\r\n",
                     u"bilder/logo.bmp", true},
        MovedLogoRow{"OlderCardSameNameBeside", "Logodatei=%OLD/logo.bmp\r\n", u"logo.bmp", true},
        MovedLogoRow{"WindowsPathSameNameBeside", "Logodatei=C:\\Daten\\Bilder\\logo.bmp\r\n",
                     u"logo.bmp", true},
        MovedLogoRow{"NowhereIsReportedByTheStoredPath", "Logodatei=%OLD/logo.bmp\r\n", u"",
                     false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The card keeps the logo's path relative to itself where the logo lies in its folder or
// below, beside the absolute path older readers use; a folder of both moved elsewhere opens
// with its logos.
TEST_F(CardFileTest, CardAndLogosMovedTogetherOpenWithTheLogos)
{
    const QString folder = Path(u"mappe"_qs);
    ASSERT_TRUE(QDir().mkpath(folder + u"/bilder"_qs));
    // The front logo lies in the card's folder and the back logo one folder below.
    const QString front = WriteLogo(u"mappe/logo.bmp"_qs);
    const QString back = WriteLogo(u"mappe/bilder/rueckseite.bmp"_qs);
    // A logo outside the card's folder, for the case with no relative key.
    const QString outside = WriteLogo(u"aussen.bmp"_qs);
    {
        TDocument doc;
        doc.Logo().LoadFromFile(front);
        doc.LogoRueckseite().LoadFromFile(back);
        ASSERT_TRUE(doc.WriteToFile(folder + u"/karte.ztr"_qs));
        const QByteArray text = TestSupport::ReadFile(folder + u"/karte.ztr"_qs);
        // The absolute path is still written, beside the relative one.
        EXPECT_TRUE(text.contains("Logodatei=" + front.toUtf8() + "\r\n"));
        EXPECT_TRUE(text.contains("LogodateiRelativ=logo.bmp\r\n"));
        EXPECT_TRUE(text.contains("LogodateiR\xC3\xBC" "ckseiteRelativ=bilder/rueckseite.bmp\r\n"));

        doc.Logo().LoadFromFile(outside);
        ASSERT_TRUE(doc.WriteToFile(folder + u"/aussen.ztr"_qs));
        // A logo outside the card's folder gets no relative key.
        EXPECT_FALSE(TestSupport::ReadFile(folder + u"/aussen.ztr"_qs).contains("LogodateiRelativ"));
    }
    const QString moved = Path(u"verschoben"_qs);
    // After the move the stored absolute paths name nothing, so only the relative keys can find
    // the logos.
    ASSERT_TRUE(QDir().rename(folder, moved));

    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(moved + u"/karte.ztr"_qs));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    // The logo is found in the moved folder, and its file name follows it.
    EXPECT_EQ(read.Logo().FileName(), moved + u"/logo.bmp"_qs);
    EXPECT_EQ(read.LogoRueckseite().FileName(), moved + u"/bilder/rueckseite.bmp"_qs);
    EXPECT_EQ(read.LogoRueckseite().Width(), 4);
}

// --- Saving never leaves the card without a backup, and cleans up after a killed save -------

// The backup is replaced by a rename: its name is never removed on the way, so there is no
// moment without it.
TEST_F(CardFileTest, BackupIsReplacedWithoutAMomentWithoutIt)
{
    const QString path = Path(u"karte.ztr"_qs);
    TDocument doc;
    doc.SetName(u"Erste"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    doc.SetName(u"Zweite"_qs);
    // Two saves first, so a backup already exists that the third save must replace.
    ASSERT_TRUE(doc.WriteToFile(path));
    ASSERT_TRUE(QFileInfo::exists(TDocument::BackupPath(path)));

    // Watches deletions only; a rename over a name gives no deletion event.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(Dir.path()).constData(), IN_DELETE),
              0);
    doc.SetName(u"Dritte"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    QStringList deleted;
    alignas(inotify_event) char buffer[4096];
    // Reads until no event is left; the descriptor is non-blocking.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0)
                deleted << QFile::decodeName(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // The backup's name was never deleted during the third save.
    EXPECT_FALSE(deleted.contains(u"karte.bak"_qs)) << deleted.join(u' ').toStdString();
    TDocument backup;
    ASSERT_TRUE(backup.ReadFromFile(TDocument::BackupPath(path)));
    // The backup holds the version before the last save.
    EXPECT_EQ(backup.Name(), u"Zweite"_qs);
}

// A save killed before its last step leaves a temporary file of the program's naming beside
// the card (and beside the backup); the next save removes those, and only those.
TEST_F(CardFileTest, NextSaveRemovesTemporaryFilesAKilledSaveLeft)
{
    const QString path = Path(u"karte.ztr"_qs);
    TDocument doc;
    doc.SetName(u"Erste"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));

    // The names the program gives its temporary files for the card and for its backup.
    const QStringList stale{TTargetFile::TemporaryName(path),
                            TTargetFile::TemporaryName(TDocument::BackupPath(path))};
    // Files a user made with similar names, which must stay.
    const QStringList users{Path(u"karte.ztr.Kopie1"_qs), Path(u"karte.ztr.backup"_qs),
                            Path(u"karte.ztr.alt"_qs)};
    for (const QString &file : stale + users)
        TestSupport::WriteFile(file, "[Daten]\r\nName=Halb\r\n");

    doc.SetName(u"Zweite"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    // Each temporary file the killed save left is gone.
    for (const QString &file : stale)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString &file : users)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // Card, backup and the user's files, and nothing else; sorted as entryList sorts by name.
    QStringList expected{u"karte.bak"_qs, u"karte.ztr"_qs};
    for (const QString &file : users)
        expected << QFileInfo(file).fileName();
    expected.sort();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files, QDir::Name), expected);
}

// A FIFO, a folder or a device at the card's path: the card is not written over it, and it
// stays what it was.
TEST_F(CardFileTest, SaveRefusesWhatIsNotARegularFile)
{
    const QString fifo = Path(u"strom.ztr"_qs);
    // Opening a FIFO for writing with no reader waits, so writing into it could hang the save.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Path(u"ordner.ztr"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    // A copy of /dev/null where this process may make device nodes (as root).
    const QString device = Path(u"geraet.ztr"_qs);
    // Making a device node needs privilege; without it the device case is left out.
    const bool withDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    QStringList targets{fifo, folder};
    if (withDevice)
        targets << device;
    TDocument doc;
    doc.SetName(u"N"_qs);
    for (const QString &target : targets) {
        EXPECT_FALSE(doc.WriteToFile(target)) << target.toStdString();
        // The error names the path it refused.
        EXPECT_TRUE(doc.LastWriteError().contains(target)) << doc.LastWriteError().toStdString();
    }
    struct stat status;
    // The FIFO is still a FIFO after the refused save.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (withDevice) {
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &status), 0);
        // The device node is still a character device.
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
    // The folder is still a folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
