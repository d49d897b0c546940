/*
 * Tests for the settings store: the RegistryFormat number conversions, and THMRegIniFile, which
 * maps backslash-separated sections onto an INI file that QSettings can read. Each store test uses
 * a file in its own temporary folder. A store is closed in an inner block before the same path is
 * reopened, so the reopened store reads only what the first one left in the file. Tests that
 * depend on the locale change the default QLocale only through LocaleGuard, so a failed assertion
 * cannot leave another locale behind for later tests. The last test checks the process-wide
 * Settings() accessor against the environment.
 */
#include "settings/uHMRegistry.h"

#include "base/ZettaroError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

// Restores the default locale a test changed.
class LocaleGuard
{
public:
    // FSaved is taken from the current default before the body installs the new locale. The
    // destructor therefore restores the earlier locale, even when a failed ASSERT ends the test
    // early.
    explicit LocaleGuard(const QLocale &locale) : FSaved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

struct FloatTextRow
{
    const char *name;
    double value;
    char16_t separator;
    const char *expected;
};

void PrintTo(const FloatTextRow &row, std::ostream *os)
{
    *os << row.name;
}

class FloatToText : public ::testing::TestWithParam<FloatTextRow>
{
};

TEST_P(FloatToText, WritesGeneralFormatWithSeparator)
{
    const FloatTextRow &row = GetParam();
    EXPECT_EQ(RegistryFormat::FloatToText(row.value, QChar(row.separator)),
              QString::fromLatin1(row.expected));
}

// The rows expect the general form with at most 15 significant digits, no separator for whole
// numbers, and an exponent with an explicit sign for large values. The separator is the character
// given, never the locale's.
INSTANTIATE_TEST_SUITE_P(
    Rows, FloatToText,
    ::testing::Values(FloatTextRow{"MinusOneAndAHalfGerman", -1.5, u',', "-1,5"},
                      FloatTextRow{"MinusOneAndAHalfEnglish", -1.5, u'.', "-1.5"},
                      FloatTextRow{"WholeNumberHasNoSeparator", 20.0, u',', "20"},
                      FloatTextRow{"FifteenSignificantDigits", 1.0 / 3.0, u'.',
                                   "0.333333333333333"},
                      FloatTextRow{"SmallStepIsExact", 0.5, u',', "0,5"},
                      FloatTextRow{"LargeUsesExponent", 1e20, u',', "1e+20"}),
    [](const auto &info) { return std::string(info.param.name); });

struct TextFloatRow
{
    const char *name;
    const char *text;
    char16_t separator;
    std::optional<double> expected;
};

void PrintTo(const TextFloatRow &row, std::ostream *os)
{
    *os << row.name;
}

class TextToFloat : public ::testing::TestWithParam<TextFloatRow>
{
};

TEST_P(TextToFloat, ParsesOnlyWithTheGivenSeparator)
{
    const TextFloatRow &row = GetParam();
    // -777 is preset so that a call reporting success without writing a value would show up; the
    // value is only compared when the call succeeds.
    double value = -777;
    const bool ok =
        RegistryFormat::TextToFloat(QString::fromUtf8(row.text), QChar(row.separator), value);
    ASSERT_EQ(ok, row.expected.has_value());
    if (ok) {
        EXPECT_DOUBLE_EQ(value, *row.expected);
    }
}

// Only the given separator counts as the decimal mark: "1,5" fails under a point and "1.5" fails
// under a comma. The exponent form parses under either separator, and surrounding blanks are
// allowed. Empty text, a second separator, a bare exponent and a value beyond the range of double
// all fail.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextToFloat,
    ::testing::Values(TextFloatRow{"CommaUnderComma", "1,5", u',', 1.5},
                      TextFloatRow{"CommaUnderPointFails", "1,5", u'.', std::nullopt},
                      TextFloatRow{"PointUnderCommaFails", "1.5", u',', std::nullopt},
                      TextFloatRow{"BlanksAroundAllowed", " -2.25 ", u'.', -2.25},
                      TextFloatRow{"Exponent", "1e+20", u',', 1e20},
                      TextFloatRow{"Word", "abc", u'.', std::nullopt},
                      TextFloatRow{"Empty", "", u'.', std::nullopt},
                      TextFloatRow{"TwoSeparators", "1,5,5", u',', std::nullopt},
                      TextFloatRow{"ExponentWithoutDigits", "1e", u'.', std::nullopt},
                      TextFloatRow{"Overflow", "1e999", u'.', std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct TextIntegerRow
{
    const char *name;
    const char *text;
    std::optional<int> expected;
};

void PrintTo(const TextIntegerRow &row, std::ostream *os)
{
    *os << row.name;
}

class TextToInteger : public ::testing::TestWithParam<TextIntegerRow>
{
};

TEST_P(TextToInteger, ParsesDecimalIn32Bits)
{
    const TextIntegerRow &row = GetParam();
    int value = -777;
    const bool ok = RegistryFormat::TextToInteger(QString::fromUtf8(row.text), value);
    ASSERT_EQ(ok, row.expected.has_value());
    if (ok) {
        EXPECT_EQ(value, *row.expected);
    }
}

// The lowest value is written as -2147483647 - 1 because 2147483648 does not fit in int; the
// literal -2147483648 would be a wider type with a minus applied. One past the highest value must
// fail rather than wrap.
INSTANTIATE_TEST_SUITE_P(Rows, TextToInteger,
                         ::testing::Values(TextIntegerRow{"Plain", "12", 12},
                                           TextIntegerRow{"Negative", "-7", -7},
                                           TextIntegerRow{"Blanks", " 5 ", 5},
                                           TextIntegerRow{"Lowest", "-2147483648", -2147483647 - 1},
                                           TextIntegerRow{"Highest", "2147483647", 2147483647},
                                           TextIntegerRow{"TooLarge", "2147483648", std::nullopt},
                                           TextIntegerRow{"Word", "abc", std::nullopt},
                                           TextIntegerRow{"Decimal", "1.5", std::nullopt},
                                           TextIntegerRow{"Empty", "", std::nullopt},
                                           TextIntegerRow{"SignOnly", "-", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// Replaces the file's bytes as given, with no INI quoting, to stand for a hand-edited file. A
// failed ASSERT only ends this helper, not the calling test.
void TestFileText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Raw bytes, for checking what actually reached the disk. An unreadable or absent file gives an
// empty array.
QByteArray TestFileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HMRegIniFile : public ::testing::Test
{
protected:
    // FDir is declared before FPath, so the folder exists when FPath is built from it. Swapping
    // the two would build the path from a directory not yet constructed.
    QTemporaryDir FDir;
    QString FPath = FDir.filePath(QStringLiteral("store.ini"));
};

TEST_F(HMRegIniFile, KeyPathNamesTheProductKey)
{
    // An empty section gives the bare product key; any other section is appended after one
    // backslash.
    EXPECT_EQ(THMRegIniFile::KeyPath(QString()), u"Software\\Velto\\Zettaro"_qs);
    EXPECT_EQ(THMRegIniFile::KeyPath(u"Daten\\Default"_qs),
              u"Software\\Velto\\Zettaro\\Daten\\Default"_qs);
}

TEST_F(HMRegIniFile, TextsRoundTripThroughTheFile)
{
    // The texts hold things the INI format treats specially: non-ASCII letters, CR LF line ends,
    // commas, an "@Variant(" prefix, outer blanks, ';' and '=', plus a null string. A key name
    // with a non-ASCII letter is written too. The "missing" default makes a lost key fail instead
    // of matching the empty text.
    const QStringList texts{u"Grüße aus Köln – ß"_qs,
                            u"Alleestr. 95\r\n98765 Musterdorf\r\n"_qs,
                            u"a, b, c"_qs,
                            u"@Variant(x)"_qs,
                            u"  blanks kept  "_qs,
                            u"semi;colon = equals"_qs,
                            QString()};
    {
        THMRegIniFile store(FPath);
        for (int i = 0; i < texts.size(); ++i)
            store.WriteString(u"Daten\\Default"_qs, u"Wert%1"_qs.arg(i), texts[i]);
        store.WriteString(u"Daten\\Default"_qs, u"LogodateiRückseite"_qs, u"ü"_qs);
    }
    THMRegIniFile reopened(FPath);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reopened.ReadString(u"Daten\\Default"_qs, u"Wert%1"_qs.arg(i), u"missing"_qs),
                  texts[i])
            << i;
    EXPECT_EQ(reopened.ReadString(u"Daten\\Default"_qs, u"LogodateiRückseite"_qs, {}), u"ü"_qs);
}

TEST_F(HMRegIniFile, BackslashInSectionIsOneMoreLevel)
{
    {
        THMRegIniFile store(FPath);
        store.WriteFloat(u"Druckposition\\srv\\lp"_qs, u"FOffsetX"_qs, 2.0);
        store.WriteInteger(QString(), u"Sprache"_qs, 3);
    }
    // Read back with plain QSettings: each backslash in the section becomes one '/' group level,
    // an empty section puts the key at the top level, and 2.0 is stored as "2".
    QSettings raw(FPath, QSettings::IniFormat);
    EXPECT_EQ(raw.value(u"Druckposition/srv/lp/FOffsetX"_qs).toString(), u"2"_qs);
    EXPECT_EQ(raw.value(u"Sprache"_qs).toString(), u"3"_qs);
    raw.beginGroup(u"Druckposition"_qs);
    EXPECT_EQ(raw.childGroups(), QStringList{u"srv"_qs});
}

TEST_F(HMRegIniFile, DoubledBackslashesShareTheKeyOfTheSingleName)
{
    THMRegIniFile store(FPath);
    // The literal holds two backslashes in a row. The empty level between them is dropped, so the
    // key is the same as with one backslash.
    store.WriteInteger(u"Druckposition\\\\srv\\lp"_qs, u"N"_qs, 1);
    EXPECT_EQ(store.ReadInteger(u"Druckposition\\srv\\lp"_qs, u"N"_qs, 0), 1);
}

TEST_F(HMRegIniFile, TypedReadsFallBackToTheDefault)
{
    THMRegIniFile store(FPath);
    EXPECT_EQ(store.ReadInteger(QString(), u"Sprache"_qs, -99), -99);
    EXPECT_EQ(store.ReadString(u"Assistent"_qs, u"Nichts"_qs, u"def"_qs), u"def"_qs);
    EXPECT_DOUBLE_EQ(store.ReadFloat(u"X"_qs, u"FOffsetX"_qs, 0.5), 0.5);

    store.WriteString(QString(), u"Sprache"_qs, u"Englisch"_qs);
    // Text that is not a number is not an integer either, so "Englisch" still reads as the default
    // -99.
    EXPECT_EQ(store.ReadInteger(QString(), u"Sprache"_qs, -99), -99);

    store.WriteString(u"Assistent"_qs, u"DontShowAgain"_qs, u"7"_qs);
    // ReadBool reads "7" as true, because it is a nonzero integer. It reads "ja" as the given
    // default, because "ja" is not an integer. WriteBool stores "1" and "0".
    EXPECT_TRUE(store.ReadBool(u"Assistent"_qs, u"DontShowAgain"_qs, false));
    store.WriteString(u"Assistent"_qs, u"DontShowAgain"_qs, u"ja"_qs);
    EXPECT_FALSE(store.ReadBool(u"Assistent"_qs, u"DontShowAgain"_qs, false));
    EXPECT_TRUE(store.ReadBool(u"Assistent"_qs, u"DontShowAgain"_qs, true));

    store.WriteBool(u"Assistent"_qs, u"DontShowAgain"_qs, true);
    EXPECT_EQ(store.ReadString(u"Assistent"_qs, u"DontShowAgain"_qs, {}), u"1"_qs);
    store.WriteBool(u"Assistent"_qs, u"DontShowAgain"_qs, false);
    EXPECT_EQ(store.ReadString(u"Assistent"_qs, u"DontShowAgain"_qs, {}), u"0"_qs);
}

// A stored number reads the same whatever the locale of the run that reads it: written with a
// decimal point and only the digits it carries, and the comma form of earlier versions read too.
struct StoredFloatRow
{
    const char *name;
    // Fills the key through the store, either with WriteFloat or with raw text that stands for an
    // older file.
    std::function<void(THMRegIniFile &, const QString &, const QString &)> write;
    const char *text; // as the file holds it
    double value;     // as every locale reads it
};

void PrintTo(const StoredFloatRow &row, std::ostream *os)
{
    *os << row.name;
}

// Takes the temporary file from HMRegIniFile and the row from WithParamInterface; TestWithParam
// would add a second Test base.
class StoredFloat : public HMRegIniFile, public ::testing::WithParamInterface<StoredFloatRow>
{
};

TEST_P(StoredFloat, WrittenUnderGermanReadsTheSameUnderEveryLocale)
{
    const StoredFloatRow &row = GetParam();
    const QString section = u"Druckposition\\lp"_qs, name = u"Wert"_qs;
    {
        // German uses a comma as its decimal separator, so writing under it shows whether the
        // stored text still keeps a point.
        LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        THMRegIniFile store(FPath);
        row.write(store, section, name);
        EXPECT_EQ(store.ReadString(section, name, {}), QString::fromLatin1(row.text));
    }
    // Each locale gets a fresh store and its own guard, which is restored at the end of each pass.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        LocaleGuard guard(locale);
        THMRegIniFile store(FPath);
        EXPECT_DOUBLE_EQ(store.ReadFloat(section, name, -777), row.value)
            << locale.name().toStdString();
    }
}

// WriteFloat's last argument rounds to that many decimals: 2.37361121177673 at 2 gives "2.37", and
// -0.001 gives "0" with no minus sign. Without that argument, the rows expect the shortest text
// that reads back as the same value. A float widened to double keeps the float's "2.3736112", and
// 1.0 / 3.0 needs 16 digits, one more than FloatToText writes.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoredFloat,
    ::testing::Values(
        StoredFloatRow{"OffsetToHundredths",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, 2.37361121177673f, 2);
                       },
                       "2.37", 2.37},
        StoredFloatRow{"NegativeOffsetToHundredths",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, -0.0220000003f, 2);
                       },
                       "-0.02", -0.02},
        StoredFloatRow{"ScaleToMillionths",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, 1.00139081478119f, 6);
                       },
                       "1.001391", 1.001391},
        StoredFloatRow{"RoundedAwayToZeroHasNoSign",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, -0.001, 2);
                       },
                       "0", 0.0},
        StoredFloatRow{"WholeStepWithoutDecimals",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, 20.0, 2);
                       },
                       "20", 20.0},
        StoredFloatRow{"FloatWithoutItsWideningNoise",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, double(2.3736112f));
                       },
                       "2.3736112", 2.3736112},
        StoredFloatRow{"DoubleShortestExact",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, 1.0 / 3.0);
                       },
                       "0.3333333333333333", 1.0 / 3.0},
        StoredFloatRow{"HalfStep",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteFloat(sec, n, -1.5);
                       },
                       "-1.5", -1.5},
        StoredFloatRow{"CommaFormOfEarlierVersions",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteString(sec, n, u"2,37361121177673"_qs);
                       },
                       "2,37361121177673", 2.37361121177673},
        StoredFloatRow{"CommaFormWithExponent",
                       [](THMRegIniFile &s, const QString &sec, const QString &n) {
                           s.WriteString(sec, n, u"-1,5e-3"_qs);
                       },
                       "-1,5e-3", -0.0015}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HMRegIniFile, HandEditedCommaWithoutQuotesReadsAsANumber)
{
    // "1,25" is written unquoted, as a hand edit would leave it, and must read as 1.25; "abc"
    // falls back to the default 7.
    TestFileText(FPath, "[Druckposition]\nFOffsetX=1,25\nFOffsetY=abc\n");
    THMRegIniFile store(FPath);
    EXPECT_DOUBLE_EQ(store.ReadFloat(u"Druckposition"_qs, u"FOffsetX"_qs, 0), 1.25);
    EXPECT_DOUBLE_EQ(store.ReadFloat(u"Druckposition"_qs, u"FOffsetY"_qs, 7), 7);
}

// Writes between BeginWrites and EndWrites reach the file in one replacement of it, at the
// end; a store that refuses them says so there.
TEST_F(HMRegIniFile, GroupedWritesReachTheFileOnceAtTheEnd)
{
    THMRegIniFile store(FPath);
    store.WriteString(u"A"_qs, u"Erst"_qs, u"1"_qs);
    const auto fileText = [this] { return TestFileContents(FPath); };

    // Groups nest: this is the outer BeginWrites, and the second one below is closed by the first
    // EndWrites. That EndWrites returns an empty text and leaves the file untouched, while reads
    // already see the pending values. Only the outer EndWrites writes the file.
    store.BeginWrites();
    for (int i = 0; i < 30; ++i)
        store.WriteString(u"Daten\\Default"_qs, u"Wert%1"_qs.arg(i), QString::number(i));
    store.BeginWrites();
    store.WriteFloat(u"Druckposition\\lp"_qs, u"FOffsetX"_qs, 1.25, 2);
    EXPECT_EQ(store.EndWrites(), QString());
    // Nothing has reached the file yet, but the store answers what it was given.
    EXPECT_FALSE(fileText().contains("Wert0"));
    EXPECT_EQ(store.ReadString(u"Daten\\Default"_qs, u"Wert29"_qs, {}), u"29"_qs);
    EXPECT_EQ(store.EndWrites(), QString());
    EXPECT_TRUE(fileText().contains("Wert29=29"));
    EXPECT_TRUE(fileText().contains("FOffsetX=1.25"));

    // A folder in the file's place refuses the write: reported once, by the last EndWrites.
    QTemporaryDir other;
    const QString blocked = other.filePath(u"sub/store.ini"_qs);
    // A plain file named sub stands where the store's folder has to be, so the store's file cannot
    // be created.
    TestFileText(other.filePath(u"sub"_qs), "kein Ordner");
    THMRegIniFile refusing(blocked);
    refusing.BeginWrites();
    // Inside a group, the refused writes do not throw; the refusal comes back as the text returned
    // by the closing EndWrites.
    EXPECT_NO_THROW(refusing.WriteString(u"A"_qs, u"B"_qs, u"1"_qs));
    EXPECT_NO_THROW(refusing.WriteString(u"A"_qs, u"C"_qs, u"2"_qs));
    EXPECT_TRUE(refusing.EndWrites().startsWith(u"Die Einstellungen können nicht gespeichert"_qs));
    // Outside a group each write reports its own refusal again.
    EXPECT_THROW(refusing.WriteString(u"A"_qs, u"D"_qs, u"3"_qs), EZettaroError);
}

TEST(SettingsAccessor, LivesUnderTheConfigFolderAndWritesInstallDir)
{
    // Settings() hands out one object for the whole process. Its file must lie under
    // XDG_CONFIG_HOME, which the run has to set, and end in the path checked below.
    THMRegIniFile &store = Settings();
    EXPECT_EQ(&store, &Settings());
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(configHome.isEmpty());
    EXPECT_TRUE(store.Store().fileName().startsWith(configHome))
        << store.Store().fileName().toStdString();
    EXPECT_TRUE(store.Store().fileName().endsWith(u"Velto/Zettaro.ini"_qs));
    // The test writes no InstallDir itself, so the value must come from the store: an existing
    // folder whose text ends in the separator.
    const QString installDir = store.ReadString(QString(), u"InstallDir"_qs, {});
    EXPECT_TRUE(installDir.endsWith(QDir::separator()));
    EXPECT_TRUE(QDir(installDir).exists());
}

} // namespace
