/*
 * Checks the text localiser: escape conversion, the language table, lookups that fall back from
 * the loaded language to a registered default to a fixed mark text, the write-mode switch,
 * language switching and the choice of start language. It also covers the free functions and text
 * tables that reach the localiser of the run. Language resources come from FakeSource maps of
 * resource id to LanguageBytes file bytes, or to nullopt for a resource that is present but
 * unreadable; SwitchLanguage(i) loads id 100 + i. Tests on the run's localiser reset it before and
 * after, and the fixture deletes the stored Sprache value around each test.
 */
#include "LocalisationTestSupport.h"

#include "base/ZettaroError.h"
#include "settings/uHMRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Builds a language file whose [Default] section holds Marker=marker followed by any extra lines,
// so GetText("Default", "Marker") tells which resource is loaded.
QByteArray language(const QString &marker, const QStringList &extra = {})
{
    QStringList lines{u"[Default]"_qs, u"Marker="_qs + marker};
    lines += extra;
    return LanguageBytes(lines);
}

TEST(Escapes, ConvertLineBreaksBothWays)
{
    // Escaping turns CR LF into #13#10 and unescaping reverses it, keeping the order of the two
    // codes, as the #10#13 pair shows.
    EXPECT_EQ(TLocalizer::EscapeText(u"Wort\r\nWort"_qs), u"Wort#13#10Wort"_qs);
    EXPECT_EQ(TLocalizer::UnescapeText(u"Wort#13#10Wort"_qs), u"Wort\r\nWort"_qs);
    EXPECT_EQ(TLocalizer::UnescapeText(u"#10#13"_qs), u"\n\r"_qs);
    EXPECT_EQ(TLocalizer::EscapeText(u"\n\r"_qs), u"#10#13"_qs);
    // #130 is read as #13 followed by the digit 0, and #1 is not a code, so only the middle part
    // becomes CR.
    EXPECT_EQ(TLocalizer::UnescapeText(u"#1#130"_qs), u"#1\r0"_qs);
    // Codes other than 13 and 10, such as #9 and #12, stay as text and are not turned into control
    // characters.
    EXPECT_EQ(TLocalizer::UnescapeText(u"#9 #12"_qs), u"#9 #12"_qs);
}

TEST(LanguageTable, MapsIsoCodesOntoTheTenRows)
{
    // LanguageIndexOfIsoCode gives the row of a two-letter code in Languages; a code without a
    // row, such as ja, gives -1.
    EXPECT_EQ(LanguageIndexOfIsoCode(u"de"_qs), 0);
    EXPECT_EQ(LanguageIndexOfIsoCode(u"fr"_qs), 2);
    EXPECT_EQ(LanguageIndexOfIsoCode(u"nl"_qs), 6);
    EXPECT_EQ(LanguageIndexOfIsoCode(u"sk"_qs), 9);
    EXPECT_EQ(LanguageIndexOfIsoCode(u"ja"_qs), -1);
    // A row's Code need not be two letters long.
    EXPECT_STREQ(Languages[7].Code, "ung");
    EXPECT_EQ(Languages[8].PrimaryLanguage, 5);
}

// Fixture with a fresh localiser; it removes the stored Sprache value before and after each test
// so that a start language written by one test cannot steer another.
class LocalizerTest : public ::testing::Test
{
protected:
    void SetUp() override { Settings().DeleteValue(QString(), u"Sprache"_qs); }
    void TearDown() override { Settings().DeleteValue(QString(), u"Sprache"_qs); }

    TLocalizer FLoc;
};

// One lookup case: the section and key passed to GetText and the text expected after resource 101
// is loaded; name becomes the test-name suffix, so it must be a valid identifier.
struct LookupRow
{
    const char *name;
    const char *section;
    const char *key;
    const char *expected;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const LookupRow &row, std::ostream *os)
{
    *os << row.name;
}

class Lookup : public ::testing::TestWithParam<LookupRow>
{
};

// Builds one store with both a language file and registered defaults, so that each row shows which
// source answers: language first, then default, then the mark text.
TEST_P(Lookup, LanguageThenDefaultThenMarkText)
{
    TLocalizer loc;
    // Resource 101 holds two sections, one line without '=' and a key repeated in different case.
    loc.SetLanguageSource(FakeSource({{101, LanguageBytes({
                                                u"[PDF]"_qs,
                                                u"Software="_qs,
                                                u"Visitenkarten=pdf\\Business.pdf"_qs,
                                                u"[TMaster]"_qs,
                                                u"ID_ALLEDATEIEN=All files"_qs,
                                                u"Zwei=eins#13#10zwei"_qs,
                                                u"Blanks=  x  "_qs,
                                                u"broken value"_qs,
                                                u"Doppelt=erster"_qs,
                                                u"DOPPELT=zweiter"_qs,
                                            })}}));
    // The language also has Software, with an empty value, so this default is never reached for
    // that key.
    loc.RegisterText(u"PDF"_qs, u"Software"_qs, u"pdf\\Default.pdf"_qs);
    loc.RegisterText(u"TMaster"_qs, u"NurDefault"_qs, u"Zeile1\r\nZeile2"_qs);
    // Registering the same section and key twice keeps only the later value.
    loc.RegisterText(u"TMaster"_qs, u"Ersetzt"_qs, u"alt"_qs);
    loc.RegisterText(u"TMaster"_qs, u"Ersetzt"_qs, u"neu"_qs);
    // Index 1 loads resource 101; defaults registered before the switch still answer keys the
    // language lacks.
    loc.SwitchLanguage(1);
    const LookupRow &row = GetParam();
    EXPECT_EQ(loc.GetText(QString::fromUtf8(row.section), QString::fromUtf8(row.key)),
              QString::fromUtf8(row.expected));
}

// Each row names one rule of GetText; for example SectionCaseIgnored asks for pdf/Visitenkarten
// and still finds pdf\Business.pdf in [PDF], and the whole line "broken value" is not a key, so
// asking for it gives the mark text.
INSTANTIATE_TEST_SUITE_P(
    Rows, Lookup,
    ::testing::Values(
        LookupRow{"LanguageWins", "PDF", "Visitenkarten", "pdf\\Business.pdf"},
        LookupRow{"EmptyValueBeatsDefault", "PDF", "Software", ""},
        LookupRow{"SectionCaseIgnored", "pdf", "Visitenkarten", "pdf\\Business.pdf"},
        LookupRow{"KeyCaseIgnored", "TMaster", "ID_AlleDateien", "All files"},
        LookupRow{"EscapesBecomeLineBreaks", "TMaster", "Zwei", "eins\r\nzwei"},
        LookupRow{"BlanksBelongToTheValue", "TMaster", "Blanks", "  x  "},
        LookupRow{"FirstOccurrenceWins", "TMaster", "doppelt", "erster"},
        LookupRow{"DefaultWhenLanguageLacksKey", "TMaster", "NurDefault", "Zeile1\r\nZeile2"},
        LookupRow{"LaterRegistrationReplaces", "TMaster", "Ersetzt", "neu"},
        LookupRow{"LineWithoutEqualsIsNoKey", "TMaster", "broken value",
                  "kein Defaultwert definiert"},
        LookupRow{"NeitherGivesMarkText", "TMaster", "Unbekannt", "kein Defaultwert definiert"}),
    [](const auto &info) { return std::string(info.param.name); });

// A new localiser registers defaults of its own for key names and its own messages, but none for
// message-box button texts, and reports index 0 and no write mode before any load.
TEST_F(LocalizerTest, RegistersItsOwnDefaultsAtCreation)
{
    EXPECT_EQ(FLoc.GetText(u"Default"_qs, u"XSmkcCtrl"_qs), u"Strg+"_qs);
    EXPECT_EQ(FLoc.GetText(u"Default"_qs, u"XSmkcBkSp"_qs), u"Rück"_qs);
    EXPECT_EQ(FLoc.GetText(u"Localizer"_qs, u"NoLanguageFile"_qs),
              u"Die Sprache wird nicht unterstützt"_qs);
    // Message-box texts have no registered default.
    EXPECT_EQ(FLoc.GetText(u"Default"_qs, u"IDS_mbYes"_qs), u"kein Defaultwert definiert"_qs);
    EXPECT_EQ(FLoc.LanguageIndex(), 0);
    EXPECT_FALSE(FLoc.WriteMode());
}

// Write mode is on only when the second argument equals /reswrite in any case; the first argument
// is taken as the program and skipped.
TEST(WriteModeSwitch, OnlyAsFirstParameterAndWithoutCase)
{
    QTemporaryDir dir;
    const auto writeMode = [&dir](const QStringList &arguments) {
        TLocalizer loc(arguments);
        // A write-mode localiser writes its file when it ends; keep that out of the build tree.
        loc.SetTextFilePath(dir.filePath(u"texts.txt"_qs));
        return loc.WriteMode();
    };
    EXPECT_TRUE(writeMode({u"zettaro"_qs, u"/reswrite"_qs}));
    EXPECT_TRUE(writeMode({u"zettaro"_qs, u"/RESWRITE"_qs, u"x"_qs}));
    EXPECT_FALSE(writeMode({u"zettaro"_qs, u"x"_qs, u"/RESWRITE"_qs}));
    // With a single argument nothing follows the program name, so the switch in first place does
    // not count.
    EXPECT_FALSE(writeMode({u"/RESWRITE"_qs}));
    // The argument must match whole; a longer word is not the switch.
    EXPECT_FALSE(writeMode({u"zettaro"_qs, u"/RESWRITEX"_qs}));
}

// By default the text file sits in the executable's directory, named after its complete base name
// with .txt.
TEST(WriteModeSwitch, TextFileLiesBesideTheProgram)
{
    TLocalizer loc;
    EXPECT_EQ(loc.TextFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + u'/' +
                  QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                  u".txt"_qs);
}

struct SwitchRow
{
    const char *name;
    int index;
};

void PrintTo(const SwitchRow &row, std::ostream *os)
{
    *os << row.name;
}

class SwitchToUnavailable : public ::testing::TestWithParam<SwitchRow>
{
};

// Switching to an index outside the rows, or to one whose resource is absent, neither throws nor
// changes anything: index 1 and resource 101's texts stay in force.
TEST_P(SwitchToUnavailable, KeepsThePreviousLanguage)
{
    TLocalizer loc;
    // Only ids 101 and 109 exist, so index 4 would need 104, which is absent.
    loc.SetLanguageSource(FakeSource({{101, language(u"101"_qs)}, {109, language(u"109"_qs)}}));
    loc.SwitchLanguage(1);
    EXPECT_NO_THROW(loc.SwitchLanguage(GetParam().index));
    EXPECT_EQ(loc.LanguageIndex(), 1);
    EXPECT_EQ(loc.GetText(u"Default"_qs, u"Marker"_qs), u"101"_qs);
}

INSTANTIATE_TEST_SUITE_P(Rows, SwitchToUnavailable,
                         ::testing::Values(SwitchRow{"Negative", -1}, SwitchRow{"Twelve", 12},
                                           SwitchRow{"Ten", 10}, SwitchRow{"MissingResource", 4}),
                         [](const auto &info) { return std::string(info.param.name); });

// Loads every index from 9 down to 0 and checks that each switch sets index, code and texts from
// resource 100 + index.
TEST_F(LocalizerTest, SwitchLoadsAnyOfTheTenIds)
{
    TFakeResources resources;
    for (int i = 0; i < LanguageCount; ++i)
        resources[100 + i] = language(QString::number(100 + i));
    FLoc.SetLanguageSource(FakeSource(resources));
    for (int i = LanguageCount - 1; i >= 0; --i) {
        FLoc.SwitchLanguage(i);
        EXPECT_EQ(FLoc.LanguageIndex(), i);
        EXPECT_EQ(FLoc.LanguageCode(), QLatin1String(Languages[i].Code));
        EXPECT_EQ(FLoc.GetText(u"Default"_qs, u"Marker"_qs), QString::number(100 + i));
    }
}

// Unlike an absent resource, one that is present but unreadable raises EZettaroError naming the
// language code; the index still moves to 2 and the texts of 101 are gone.
TEST_F(LocalizerTest, UnreadableResourceRaisesAndLeavesTheStoreEmpty)
{
    FLoc.SetLanguageSource(FakeSource({{101, language(u"101"_qs)}, {102, std::nullopt}}));
    FLoc.SwitchLanguage(1);
    try {
        FLoc.SwitchLanguage(2);
        FAIL() << "no error";
    } catch (const EZettaroError &e) {
        EXPECT_EQ(e.Message(), u"Die Sprache wird nicht unterstützt: fra"_qs);
    }
    EXPECT_EQ(FLoc.LanguageIndex(), 2);
    EXPECT_EQ(FLoc.GetText(u"Default"_qs, u"Marker"_qs), u"kein Defaultwert definiert"_qs);
}

// A key only resource 101 has is unknown after switching to 102, so a load discards the earlier
// language rather than merging into it.
TEST_F(LocalizerTest, LoadingReplacesTheWholeStore)
{
    FLoc.SetLanguageSource(
        FakeSource({{101, language(u"101"_qs, {u"Nur101=x"_qs})}, {102, language(u"102"_qs)}}));
    FLoc.SwitchLanguage(1);
    FLoc.SwitchLanguage(2);
    EXPECT_EQ(FLoc.GetText(u"Default"_qs, u"Nur101"_qs), u"kein Defaultwert definiert"_qs);
}

// Without SetLanguageSource the localiser uses its built-in resources, which hold index 0 but
// nothing for 10 or -1.
TEST_F(LocalizerTest, BuiltInResourcesHoldGerman)
{
    EXPECT_TRUE(FLoc.IsLanguageAvailable(0));
    EXPECT_FALSE(FLoc.IsLanguageAvailable(10));
    EXPECT_FALSE(FLoc.IsLanguageAvailable(-1));
    FLoc.SwitchLanguage(0);
    EXPECT_EQ(FLoc.GetText(u"TMaster"_qs, u"ID_OHNE"_qs), u"ohne Logo"_qs);
}

// Start language: stored "Sprache", else the user's locale, else German.
struct StartRow
{
    const char *name;
    std::optional<const char *> stored; // text stored as "Sprache"
    QLocale::Language locale;
    std::vector<int> available;  // resource ids present and readable
    std::vector<int> unreadable; // resource ids present but unreadable
    std::optional<int> loaded;   // the resource whose texts are in force afterwards
    // Expected LanguageIndex afterwards; it can differ from the loaded resource when nothing, or
    // an unreadable one, was loaded.
    int languageIndex;
};

void PrintTo(const StartRow &row, std::ostream *os)
{
    *os << row.name;
}

class StartLanguage : public LocalizerTest, public ::testing::WithParamInterface<StartRow>
{
};

// Sets up one row's stored value, resources and locale, runs SelectStartLanguage, and checks which
// resource's marker is in force and what index was chosen.
TEST_P(StartLanguage, ChoosesAndLoads)
{
    const StartRow &row = GetParam();
    if (row.stored)
        Settings().WriteString(QString(), u"Sprache"_qs, QString::fromUtf8(*row.stored));
    TFakeResources resources;
    for (int id : row.available)
        resources[id] = language(QString::number(id));
    for (int id : row.unreadable)
        resources[id] = std::nullopt;
    FLoc.SetLanguageSource(FakeSource(resources));
    FLoc.SetUserLocaleProvider([&row] { return QLocale(row.locale); });

    // SelectStartLanguage must not throw, even when the chosen resource is unreadable.
    EXPECT_NO_THROW(FLoc.SelectStartLanguage());
    const QString marker = FLoc.GetText(u"Default"_qs, u"Marker"_qs);
    if (row.loaded) {
        EXPECT_EQ(marker, QString::number(*row.loaded));
    } else {
        EXPECT_EQ(marker, u"kein Defaultwert definiert"_qs);
    }
    EXPECT_EQ(FLoc.LanguageIndex(), row.languageIndex);
    // Standard texts such as IDS_mbYes exist only once some language has loaded.
    EXPECT_EQ(FLoc.StandardText(u"IDS_mbYes"_qs).has_value(), row.loaded.has_value());
}

// The locale decides only when nothing usable is stored, and a choice that cannot be loaded is not
// replaced by German: FrenchLocaleWithoutFrench and StoredTwelve end at index 0 with no texts
// although 100 exists; a locale without a row falls to German; a stored non-number counts as
// nothing stored; an unreadable 104 leaves index 4 and nothing loaded.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartLanguage,
    ::testing::Values(
        StartRow{"FrenchLocaleLoadsFrench", {}, QLocale::French, {100, 102}, {}, 102, 2},
        StartRow{"FrenchLocaleWithoutFrenchLoadsNothing",
                 {},
                 QLocale::French,
                 {100},
                 {},
                 std::nullopt,
                 0},
        StartRow{"JapaneseLocaleLoadsGerman", {}, QLocale::Japanese, {100, 102}, {}, 100, 0},
        StartRow{"SlovakLocale", {}, QLocale::Slovak, {100, 109}, {}, 109, 9},
        StartRow{"StoredWinsOverLocale", "1", QLocale::French, {100, 101, 102}, {}, 101, 1},
        StartRow{"StoredTwelveLoadsNothing", "12", QLocale::German, {100}, {}, std::nullopt, 0},
        StartRow{"StoredButMissingLoadsNothing", "3", QLocale::German, {100}, {}, std::nullopt, 0},
        StartRow{
            "StoredTextIsLikeNothingStored", "Englisch", QLocale::French, {100, 102}, {}, 102, 2},
        StartRow{"UnreadableIsSwallowed", "4", QLocale::German, {100}, {104}, std::nullopt, 4}),
    [](const auto &info) { return std::string(info.param.name); });

// Loading a language also installs its key names as Qt's native key texts and makes its standard
// texts available; each later load replaces both.
TEST_F(LocalizerTest, StandardTextsFollowEveryLoad)
{
    FLoc.SetLanguageSource(
        FakeSource({{100, LanguageBytes({u"[Default]"_qs, u"IDS_mbYes=Ja"_qs, u"XSmkcCtrl=Strg+"_qs,
                                         u"XSmkcDel=Entf"_qs, u"XSmkcShift=Umsch+"_qs,
                                         u"XSmkcPgUp=BildAuf"_qs, u"XSmkcEnter=Eingabe"_qs})},
                    {101, LanguageBytes({u"[Default]"_qs, u"IDS_mbYes=Yes"_qs,
                                         u"XSmkcCtrl=Ctrl+"_qs, u"XSmkcDel=Del"_qs})}}));
    // Before the first load there are no standard texts and Qt shows its own English key names.
    EXPECT_FALSE(FLoc.StandardText(u"IDS_mbYes"_qs).has_value());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText),
              u"Ctrl+Del"_qs);

    FLoc.SwitchLanguage(0);
    EXPECT_EQ(FLoc.StandardText(u"IDS_mbYes"_qs), u"Ja"_qs);
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText),
              u"Strg+Entf"_qs);
    EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_PageUp).toString(QKeySequence::NativeText),
              u"Umsch+BildAuf"_qs);
    EXPECT_EQ(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), u"Eingabe"_qs);
    // A key name that the language lacks takes its registered German default.
    EXPECT_EQ(QKeySequence(Qt::Key_Home).toString(QKeySequence::NativeText), u"Pos1"_qs);
    // Portable texts (what is stored) never change.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::PortableText),
              u"Ctrl+Del"_qs);

    // Resource 101 lacks IDS_mbNo and most key names: the missing standard text gives the mark
    // text, while Ctrl+ and Del come from 101's own entries.
    FLoc.SwitchLanguage(1);
    EXPECT_EQ(FLoc.StandardText(u"IDS_mbYes"_qs), u"Yes"_qs);
    EXPECT_EQ(FLoc.StandardText(u"IDS_mbNo"_qs), u"kein Defaultwert definiert"_qs);
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText),
              u"Ctrl+Del"_qs);
}

// The free functions act on the localiser ResetLocalizer installs for the run; resetting again at
// the end keeps these registrations out of later tests.
TEST(UnitFunctions, WorkOnTheLocalizerOfTheRun)
{
    ResetLocalizer({u"zettaro"_qs});
    RegisterDefaultText(u"ID_NOLOGOFILE"_qs, u"Die Logodatei %s fehlt."_qs);
    RegisterSectionText(u"Adresse"_qs, u"Adresse"_qs, u"Alleestr. 95\r\n98765 Musterdorf"_qs);
    EXPECT_EQ(GetDefaultText(u"id_nologofile"_qs), u"Die Logodatei %s fehlt."_qs);
    EXPECT_EQ(FormatDefaultText(u"ID_NOLOGOFILE"_qs, {u"/a.bmp"_qs}),
              u"Die Logodatei /a.bmp fehlt."_qs);
    // An argument that does not fit its placeholder (an int for %s) returns the text unformatted
    // rather than failing.
    EXPECT_EQ(FormatDefaultText(u"ID_NOLOGOFILE"_qs, {7}), u"Die Logodatei %s fehlt."_qs);
    EXPECT_EQ(GetSectionText(u"adresse"_qs, u"Adresse"_qs), u"Alleestr. 95\r\n98765 Musterdorf"_qs);
    // The default store keeps the line break escaped as #13#10, and GetSectionText unescapes it.
    EXPECT_EQ(Localizer().DefaultStore().ReadString(u"Adresse"_qs, u"Adresse"_qs, {}),
              u"Alleestr. 95#13#1098765 Musterdorf"_qs);
    ResetLocalizer({u"zettaro"_qs});
}

// A unit's table is registered by its first use, and every localiser made later knows it
// without the unit registering it again; a loaded language still wins over the defaults. The
// texts are those of the German resource, which the resource test holds every known table to.
constexpr TDefaultText UnitTexts[] = {
    {"ID_NOLOGOFILE", "Die Logodatei %s konnte nicht gefunden werden."},
    {"IDS_mbOK", "OK"},
};
// Binds UnitTexts to the Default section; Text and Format look its keys up through the localiser
// of the run.
const TTextTable UnitTable{"Default", UnitTexts};

// Checks lookup and formatting through a table, that a table once used is known to a later
// localiser without a second entry, and that a loaded language still overrides its defaults.
TEST(TextTable, RegisteredOnceAndKnownToLaterLocalisers)
{
    ResetLocalizer({u"zettaro"_qs});
    EXPECT_EQ(UnitTable.Text("IDS_mbOK"), u"OK"_qs);
    EXPECT_EQ(UnitTable.Format("ID_NOLOGOFILE", {u"/a.bmp"_qs}),
              u"Die Logodatei /a.bmp konnte nicht gefunden werden."_qs);
    // A qlonglong for %s does not fit, so the text comes back unformatted.
    EXPECT_EQ(UnitTable.Format("ID_NOLOGOFILE", {qlonglong(3)}),
              u"Die Logodatei %s konnte nicht gefunden werden."_qs);

    // No unit registers the standard button texts: only the known table brings them in.
    ResetLocalizer({u"zettaro"_qs});
    // After the reset IDS_mbOK is already a default, though nothing registered it with this
    // localiser.
    EXPECT_EQ(Localizer().DefaultStore().ReadString(u"Default"_qs, u"IDS_mbOK"_qs, u"<none>"_qs),
              u"OK"_qs);
    // Registering the table again must not add a second IDS_mbOK to the section.
    RegisterTextTable(UnitTable);
    QStringList keys;
    Localizer().DefaultStore().ReadSection(u"Default"_qs, keys);
    EXPECT_EQ(keys.count(u"IDS_mbOK"_qs), 1);

    Localizer().SetLanguageSource(
        FakeSource({{101, LanguageBytes({u"[Default]"_qs, u"IDS_mbOK=Okay"_qs})}}));
    // Resource 101 has IDS_mbOK but not ID_NOLOGOFILE, so the second lookup falls back to the
    // table's default.
    Localizer().SwitchLanguage(1);
    EXPECT_EQ(UnitTable.Text("IDS_mbOK"), u"Okay"_qs);
    EXPECT_EQ(UnitTable.Text("ID_NOLOGOFILE"),
              u"Die Logodatei %s konnte nicht gefunden werden."_qs);
    ResetLocalizer({u"zettaro"_qs});
}

} // namespace

namespace {

// A key sequence and the German native text it should show once the built-in index 0 is loaded.
struct KeyNameRow
{
    const char *name;
    QKeySequence keys;
    const char *german;
};

void PrintTo(const KeyNameRow &row, std::ostream *os)
{
    *os << row.name;
}

class GermanKeyNames : public ::testing::TestWithParam<KeyNameRow>
{
};

TEST_P(GermanKeyNames, ShowInShortcutTexts)
{
    TLocalizer loc;
    loc.SwitchLanguage(0);
    EXPECT_EQ(GetParam().keys.toString(QKeySequence::NativeText),
              QString::fromUtf8(GetParam().german));
}

// Modifiers come out as Strg, Alt, Umsch whatever order they are combined in, and letter keys keep
// their name.
INSTANTIATE_TEST_SUITE_P(
    Rows, GermanKeyNames,
    ::testing::Values(KeyNameRow{"Backspace", QKeySequence(Qt::Key_Backspace), "Rück"},
                      KeyNameRow{"Tab", QKeySequence(Qt::Key_Tab), "Tab"},
                      KeyNameRow{"Esc", QKeySequence(Qt::Key_Escape), "Esc"},
                      KeyNameRow{"Return", QKeySequence(Qt::Key_Return), "Enter"},
                      KeyNameRow{"Enter", QKeySequence(Qt::Key_Enter), "Enter"},
                      KeyNameRow{"Space", QKeySequence(Qt::Key_Space), "Leertaste"},
                      KeyNameRow{"PageUp", QKeySequence(Qt::Key_PageUp), "BildAuf"},
                      KeyNameRow{"PageDown", QKeySequence(Qt::Key_PageDown), "BildAb"},
                      KeyNameRow{"End", QKeySequence(Qt::Key_End), "Ende"},
                      KeyNameRow{"Home", QKeySequence(Qt::Key_Home), "Pos1"},
                      KeyNameRow{"Left", QKeySequence(Qt::Key_Left), "Links"},
                      KeyNameRow{"Up", QKeySequence(Qt::Key_Up), "Nach oben"},
                      KeyNameRow{"Right", QKeySequence(Qt::Key_Right), "Rechts"},
                      KeyNameRow{"Down", QKeySequence(Qt::Key_Down), "Nach unten"},
                      KeyNameRow{"Insert", QKeySequence(Qt::Key_Insert), "Einfg"},
                      KeyNameRow{"Delete", QKeySequence(Qt::Key_Delete), "Entf"},
                      KeyNameRow{"ShiftCtrlAlt",
                                 QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_S),
                                 "Strg+Alt+Umsch+S"},
                      KeyNameRow{"LetterUnchanged", QKeySequence(Qt::CTRL | Qt::Key_N), "Strg+N"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
