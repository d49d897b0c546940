/*
 * Exercises the in-memory INI store TMyMemIniFile through table-driven GoogleTest suites, where
 * each row carries input bytes or an operation together with the expected result. Most checks
 * compare the store's serialised form, in which the rows expect each section as its header line,
 * then its lines, then an empty string. Loading is checked for encoding detection, line breaks and
 * parsing, and reads for case-insensitive first-match lookup and typed conversion with fallback to
 * the caller's default. Writes and deletes are checked for acting on the first occurrence. Further
 * suites cover the additive 8-bit merge, saving, file and stream failures that must raise
 * EZettaroError without altering the store, and random or oversized input.
 */
#include "ModelTestSupport.h"

#include "TestSupport.h"
#include "base/ZettaroError.h"
#include "base/uMemIni.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include <unistd.h>

using ModelTest::IniFromBytes;
using ModelTest::RowName;
using ModelTest::Serialised;
using ModelTest::Utf8;

namespace {

// Builds a UTF-16 byte stream by hand: a byte order mark first, then each UTF-16 code unit as two
// bytes in the chosen order. For example u'A' (0x0041) becomes 0x00 0x41 when big-endian and 0x41
// 0x00 otherwise. Code units are taken as they are, so a character beyond the basic plane arrives
// as its surrogate pair.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Takes an explicit length so that embedded NUL bytes survive, since the plain const char*
// constructor of QByteArray stops at the first NUL.
QByteArray bytes(const char *s, qsizetype n)
{
    return QByteArray(s, n);
}

// ---------------------------------------------------------------------------------------------
// Loading: what the bytes of a stream become, seen through the serialised form.

struct LoadRow
{
    std::string name;
    QByteArray input;
    // The serialised form expected after loading input; an empty list means no section survived.
    QStringList expected;
};
// GoogleTest calls PrintTo when it prints a parameter, so a failing row is reported by its name
// rather than as raw bytes.
void PrintTo(const LoadRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniLoad : public testing::TestWithParam<LoadRow>
{
};

// Loads the row's bytes into a fresh store and compares the whole serialised form, so dropped,
// merged or reordered lines all show up as a mismatch.
TEST_P(IniLoad, YieldsSections)
{
    const auto ini = IniFromBytes(GetParam().input);
    EXPECT_EQ(Serialised(*ini), GetParam().expected);
}

// Shared expectation for inputs that should yield one section A holding K=1 and L=2; the trailing
// empty string closes the section, as every expected list in this file shows.
const QStringList SectionA{u"[A]"_qs, u"K=1"_qs, u"L=2"_qs, QString()};

// Rows decide how the bytes pick an encoding: a UTF-16 byte order mark in either order, valid
// UTF-8 with or without its mark, and bytes that are not valid UTF-8, which the Windows1252 row
// expects to read as the same text as the UTF-8 rows. A NUL ends the text in each encoding, an odd
// trailing byte after UTF-16 text is dropped, and a mark alone, a mark plus one byte, an empty
// stream or a single byte all leave no section.
INSTANTIATE_TEST_SUITE_P(
    Decoding, IniLoad,
    testing::Values(
        LoadRow{"Utf16LittleEndian",
                utf16(Utf8("[A]\r\nK=K\xC3\xB6ln \xE2\x82\xAC\r\n"), false),
                {u"[A]"_qs, Utf8("K=K\xC3\xB6ln \xE2\x82\xAC"), QString()}},
        LoadRow{"Utf16BigEndian",
                utf16(Utf8("[A]\r\nK=K\xC3\xB6ln \xE2\x82\xAC\r\n"), true),
                {u"[A]"_qs, Utf8("K=K\xC3\xB6ln \xE2\x82\xAC"), QString()}},
        LoadRow{"Utf16OddTrailingByteIgnored", utf16(u"[A]\nK=1\nL=2"_qs, false) + 'x', SectionA},
        LoadRow{"Utf16BomOnly", bytes("\xFF\xFE", 2), {}},
        LoadRow{"Utf16BomAndOneOddByte", bytes("\xFE\xFF\x41", 3), {}},
        LoadRow{"Utf16NulEndsText", utf16(QString(u"[A]\nK=1\nL=2\0\nM=3"_qs), false), SectionA},
        LoadRow{"Utf16LineSeparators", utf16(QString(u"[A]\u2028K=1\u2029L=2"_qs), true), SectionA},
        LoadRow{"Utf8WhenValid", "[A]\nK=K\xC3\xB6ln", {u"[A]"_qs, Utf8("K=K\xC3\xB6ln"), {}}},
        LoadRow{"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBF[A]\nK=1\nL=2", SectionA},
        LoadRow{"Windows1252WhenNotUtf8",
                "[A]\nK=K\xF6ln \x80",
                {u"[A]"_qs, Utf8("K=K\xC3\xB6ln \xE2\x82\xAC"), {}}},
        // What follows a NUL is not part of the text, so it cannot decide how the text decodes.
        LoadRow{"NulBeforeNonUtf8BytesKeepsUtf8",
                bytes("[A]\nK=K\xC3\xB6ln\0\xF6\xFF", 13),
                {u"[A]"_qs, Utf8("K=K\xC3\xB6ln"), {}}},
        LoadRow{"EmptyStream", QByteArray(), {}}, LoadRow{"SingleByte", "[", {}}),
    RowName());

// Every row expects SectionA, so each break style must split lines the same way: LF, CR, CRLF,
// vertical tab, form feed and the Unicode line and paragraph separators. LfCrIsTwoBreaks and
// MixedBreaks show that the empty lines these produce are skipped, and the two NUL rows show that
// everything from the NUL on is ignored, even the rest of the line it sits in.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, IniLoad,
    testing::Values(LoadRow{"Lf", "[A]\nK=1\nL=2\n", SectionA},
                    LoadRow{"Cr", "[A]\rK=1\rL=2\r", SectionA},
                    LoadRow{"CrLf", "[A]\r\nK=1\r\nL=2\r\n", SectionA},
                    LoadRow{"VerticalTab", "[A]\vK=1\vL=2", SectionA},
                    LoadRow{"FormFeed", "[A]\fK=1\fL=2", SectionA},
                    LoadRow{"LineSeparatorUtf8", "[A]\xE2\x80\xA8K=1\xE2\x80\xA8L=2", SectionA},
                    LoadRow{"ParagraphSeparatorUtf8", "[A]\xE2\x80\xA9K=1\xE2\x80\xA9L=2",
                            SectionA},
                    LoadRow{"LfCrIsTwoBreaks", "[A]\n\rK=1\n\rL=2", SectionA},
                    LoadRow{"MixedBreaks", "[A]\r\r\nK=1\f\vL=2\r\n\r\n", SectionA},
                    LoadRow{"NoBreakAtEnd", "[A]\nK=1\nL=2", SectionA},
                    LoadRow{"NulEndsText", bytes("[A]\nK=1\nL=2\0\nM=3", 17), SectionA},
                    LoadRow{"NulInsideLine", bytes("[A]\nK=1\nL=2\0M=3\n", 16), SectionA}),
    RowName());

// Rows fix the line grammar: only a line starting with '[' and ending with ']' is a header, lines
// before the first header are dropped, lines starting with ';' and empty lines are skipped, and
// nothing is trimmed. A header seen again, in any letter case, continues the earlier section
// rather than opening a new one, so its lines are listed under the first spelling.
INSTANTIATE_TEST_SUITE_P(
    Parsing, IniLoad,
    testing::Values(
        LoadRow{"LinesBeforeFirstHeaderDropped", "K=0\nX\n[A]\nK=1\nL=2", SectionA},
        LoadRow{"CommentsAndEmptyLinesSkipped", "[A]\n;K=0\n\nK=1\n\n;x\nL=2", SectionA},
        LoadRow{"IndentedCommentIsALine", "[A]\n ;x", {u"[A]"_qs, u" ;x"_qs, {}}},
        LoadRow{"UnclosedHeaderIsALine", "[A]\n[B\nK=1", {u"[A]"_qs, u"[B"_qs, u"K=1"_qs, {}}},
        LoadRow{"BlankBeforeHeaderIsALine", "[A]\n [B]", {u"[A]"_qs, u" [B]"_qs, {}}},
        LoadRow{"BlankAfterHeaderIsALine", "[A]\n[B] ", {u"[A]"_qs, u"[B] "_qs, {}}},
        LoadRow{"RepeatedHeaderContinuesSection",
                "[A]\nK=1\n[B]\nX=1\n[a]\nL=2",
                {u"[A]"_qs, u"K=1"_qs, u"L=2"_qs, {}, u"[B]"_qs, u"X=1"_qs, {}}},
        LoadRow{"HeaderWithBlanksInsideKeepsThem", "[ A b ]\nK=1", {u"[ A b ]"_qs, u"K=1"_qs, {}}},
        LoadRow{"EmptySectionName", "[]\nK=1", {u"[]"_qs, u"K=1"_qs, {}}},
        LoadRow{"NothingTrimmed", "[A]\n K = v \t\n", {u"[A]"_qs, u" K = v \t"_qs, {}}},
        LoadRow{"DuplicateKeysKept", "[A]\nK=1\nK=2", {u"[A]"_qs, u"K=1"_qs, u"K=2"_qs, {}}},
        LoadRow{"SectionWithoutLines", "[A]\n[B]", {u"[A]"_qs, {}, u"[B]"_qs, {}}}),
    RowName());

// Loading starts from the stream's current position.
TEST(IniStream, LoadStartsAtCurrentPosition)
{
    // Five junk bytes precede a UTF-16 stream; seeking past them checks that the byte order mark
    // is looked for at the current position, not at offset 0.
    QByteArray data = "JUNK!" + utf16(u"[A]\nK=1\nL=2"_qs, false);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(5);
    TMyMemIniFile ini;
    ini.LoadFromStream(buffer);
    EXPECT_EQ(Serialised(ini), SectionA);
}

TEST(IniStream, LoadReplacesContents)
{
    // A second load must drop [Old] entirely rather than merge with it, unlike LoadFromAnsiStream
    // further down, which adds.
    auto ini = IniFromBytes("[Old]\nK=1");
    QByteArray data = "[New]\nK=2";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ini->LoadFromStream(buffer);
    EXPECT_EQ(Serialised(*ini), (QStringList{u"[New]"_qs, u"K=2"_qs, {}}));
}

// ---------------------------------------------------------------------------------------------
// ReadString and the name matching behind every read.

const char *const ReadText = "[Sec]\n"
                             "Key=first\n"
                             "Key=second\n"
                             "Eq=a=b=c\n"
                             "Blank =x\n"
                             "Empty=\n"
                             "NoEquals\n"
                             "[R\xC3\xBC"
                             "ckseite]\n"
                             "Wort=ja\n"
                             "[sec]\n"
                             "Later=1\n";

struct ReadRow
{
    std::string name;
    QString section;
    QString key;
    QString expected; // with the default "<def>"
};
void PrintTo(const ReadRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniReadString : public testing::TestWithParam<ReadRow>
{
};

// Every row reads from the same parsed ReadText with the default "<def>", so a result of "<def>"
// means the lookup found no match.
TEST_P(IniReadString, FindsFirstMatch)
{
    const auto ini = IniFromBytes(ReadText);
    EXPECT_EQ(ini->ReadString(GetParam().section, GetParam().key, u"<def>"_qs),
              GetParam().expected);
}

// Rows show that section and key names match case-insensitively, non-ASCII letters included, but
// are otherwise compared exactly: a key written with a trailing blank is found only with that
// blank, and a section name with a leading blank finds nothing. The value is everything after the
// first '=', an empty value comes back empty rather than as the default, and Later is found in Sec
// through the repeated [sec] header.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadString,
    testing::Values(ReadRow{"FirstOfDuplicateKeysWins", u"Sec"_qs, u"Key"_qs, u"first"_qs},
                    ReadRow{"KeyCaseInsensitive", u"Sec"_qs, u"KEY"_qs, u"first"_qs},
                    ReadRow{"SectionCaseInsensitive", u"SEC"_qs, u"key"_qs, u"first"_qs},
                    ReadRow{"UmlautSectionInCapitals",
                            Utf8("R\xC3\x9C"
                                 "CKSEITE"),
                            u"wort"_qs, u"ja"_qs},
                    ReadRow{"ValueAfterFirstEquals", u"Sec"_qs, u"Eq"_qs, u"a=b=c"_qs},
                    ReadRow{"KeyWithTrailingBlank", u"Sec"_qs, u"Blank "_qs, u"x"_qs},
                    ReadRow{"KeyWithoutItsBlankMissing", u"Sec"_qs, u"Blank"_qs, u"<def>"_qs},
                    ReadRow{"EmptyValueIsNotMissing", u"Sec"_qs, u"Empty"_qs, QString()},
                    ReadRow{"RepeatedHeaderContinues", u"Sec"_qs, u"Later"_qs, u"1"_qs},
                    ReadRow{"MissingKey", u"Sec"_qs, u"Nope"_qs, u"<def>"_qs},
                    ReadRow{"MissingSection", u"Nope"_qs, u"Key"_qs, u"<def>"_qs},
                    ReadRow{"SectionNameUntrimmed", u" Sec"_qs, u"Key"_qs, u"<def>"_qs}),
    RowName());

// ReadSections lists each section once although [sec] appears twice, and replaces the stale entry
// instead of appending to it.
TEST(IniSections, ListsInOrderOfFirstAppearance)
{
    const auto ini = IniFromBytes(ReadText);
    QStringList list{u"stale"_qs};
    ini->ReadSections(list);
    EXPECT_EQ(list, (QStringList{u"Sec"_qs, Utf8("R\xC3\xBC"
                                                 "ckseite")}));

    list = QStringList{u"stale"_qs};
    // ReadSection lists the key of every line in order, duplicates included; the NoEquals line
    // contributes an empty entry, so a line without '=' has an empty key.
    ini->ReadSection(u"SEC"_qs, list);
    EXPECT_EQ(list, (QStringList{u"Key"_qs, u"Key"_qs, u"Eq"_qs, u"Blank "_qs, u"Empty"_qs,
                                 QString(), u"Later"_qs}));

    // The list still holds the keys from the previous call, so a first element of Key=first shows
    // that the list is replaced, and the last element comes from the lines under the repeated
    // header.
    ini->ReadSectionValues(u"sec"_qs, list);
    EXPECT_EQ(list.first(), u"Key=first"_qs);
    EXPECT_EQ(list.last(), u"Later=1"_qs);

    // For a missing section both calls leave the list empty instead of keeping what it held.
    ini->ReadSection(u"Nope"_qs, list);
    EXPECT_TRUE(list.isEmpty());
    list = QStringList{u"stale"_qs};
    ini->ReadSectionValues(u"Nope"_qs, list);
    EXPECT_TRUE(list.isEmpty());

    EXPECT_TRUE(ini->SectionExists(u"SEC"_qs));
    // SectionExists compares whole names, so a prefix does not match.
    EXPECT_FALSE(ini->SectionExists(u"Se"_qs));
    EXPECT_TRUE(ini->ValueExists(u"sec"_qs, u"later"_qs));
    // The stored line is "Blank =x", so ValueExists applies the same exact key comparison as
    // ReadString and "Blank" is absent.
    EXPECT_FALSE(ini->ValueExists(u"sec"_qs, u"Blank"_qs));
}

// ---------------------------------------------------------------------------------------------
// Typed reads: the text of one key, converted, or the caller's default.

struct IntRow
{
    std::string name;
    std::optional<QString> value; // nullopt: the key is missing
    int def;
    int expected;
};
void PrintTo(const IntRow &row, std::ostream *os)
{
    *os << row.name;
}

// Builds a store holding section S and, when a value is given, the line K=value under it; with
// nullopt the section exists but the key does not, so the default path is tested against an
// existing section.
std::unique_ptr<TMyMemIniFile> storeWith(const std::optional<QString> &value)
{
    auto ini = std::make_unique<TMyMemIniFile>();
    ini->AddSection(u"S"_qs);
    if (value)
        ini->AddSection(u"S"_qs).append(u"K="_qs + *value);
    return ini;
}

class IniReadInteger : public testing::TestWithParam<IntRow>
{
};

TEST_P(IniReadInteger, ConvertsOrDefaults)
{
    const auto ini = storeWith(GetParam().value);
    EXPECT_EQ(ini->ReadInteger(u"S"_qs, u"K"_qs, GetParam().def), GetParam().expected);
}

// Rows fix the integer grammar: an optional sign, a leading but not a trailing blank, decimal
// digits, or hex digits after 0x, 0X or $. Decimal outside the signed 32-bit range gives the
// default, while hex is read as 32 bits, so $FFFFFFFF wraps to -1 and $100000000, which needs 33
// bits, gives the default 0. Smallest is written as -2147483647 - 1 because the literal 2147483648
// does not fit in int. Any other text, non-ASCII digits and the empty value included, gives the
// default.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadInteger,
    testing::Values(
        IntRow{"Decimal", u"42"_qs, -1, 42}, IntRow{"Negative", u"-7"_qs, -1, -7},
        IntRow{"PlusSign", u"+7"_qs, -1, 7}, IntRow{"LeadingBlank", u" 12"_qs, -1, 12},
        IntRow{"TrailingBlankUnconvertible", u"12 "_qs, -1, -1},
        IntRow{"HexWith0x", u"0x1F"_qs, -1, 31}, IntRow{"HexWith0X", u"0X1f"_qs, -1, 31},
        IntRow{"HexWithDollar", u"$ff"_qs, -1, 255}, IntRow{"NegativeHex", u"-$10"_qs, -1, -16},
        IntRow{"BareZeroX", u"0x"_qs, -1, -1}, IntRow{"BareDollar", u"$"_qs, -1, -1},
        IntRow{"HexDigitsWithoutPrefix", u"1F"_qs, -1, -1},
        IntRow{"Largest", u"2147483647"_qs, -1, 2147483647},
        IntRow{"Smallest", u"-2147483648"_qs, -1, -2147483647 - 1},
        IntRow{"Overflow", u"2147483648"_qs, -1, -1},
        IntRow{"HugeOverflow", u"99999999999999999999999"_qs, -1, -1},
        IntRow{"HexAllOnesWraps", u"$FFFFFFFF"_qs, 0, -1},
        IntRow{"HexOverflow", u"$100000000"_qs, 0, 0}, IntRow{"DecimalComma", u"1,5"_qs, -1, -1},
        IntRow{"TrailingLetter", u"12a"_qs, -1, -1},
        IntRow{"NonAsciiDigit", Utf8("\xD9\xA3"), -1, -1}, IntRow{"Empty", QString(), -1, -1},
        IntRow{"Missing", std::nullopt, 5, 5}),
    RowName());

struct BoolRow
{
    std::string name;
    std::optional<QString> value;
    bool def;
    bool expected;
};
void PrintTo(const BoolRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniReadBool : public testing::TestWithParam<BoolRow>
{
};

// ReadBool is expected to treat any nonzero integer as true and text that does not convert as a
// reason to return the default.
TEST_P(IniReadBool, NonZeroIsTrue)
{
    const auto ini = storeWith(GetParam().value);
    EXPECT_EQ(ini->ReadBool(u"S"_qs, u"K"_qs, GetParam().def), GetParam().expected);
}

// Minus one and two are both true and hex zero is false; the empty value is tried with both
// defaults, so a row cannot pass just because the default happens to match.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadBool,
                         testing::Values(BoolRow{"One", u"1"_qs, false, true},
                                         BoolRow{"Zero", u"0"_qs, true, false},
                                         BoolRow{"Two", u"2"_qs, false, true},
                                         BoolRow{"MinusOne", u"-1"_qs, false, true},
                                         BoolRow{"HexZero", u"0x0"_qs, true, false},
                                         BoolRow{"EmptyGivesDefaultTrue", QString(), true, true},
                                         BoolRow{"EmptyGivesDefaultFalse", QString(), false, false},
                                         BoolRow{"WordGivesDefault", u"ja"_qs, true, true},
                                         BoolRow{"MissingGivesDefault", std::nullopt, true, true}),
                         RowName());

struct FloatRow
{
    std::string name;
    std::optional<QString> value;
    QChar separator;
    double expected; // the default is always -1
};
void PrintTo(const FloatRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniReadFloat : public testing::TestWithParam<FloatRow>
{
};

// Only the separator passed in is accepted as the decimal mark, so the same text reads differently
// under ',' and '.'.
TEST_P(IniReadFloat, UsesCallersSeparator)
{
    const auto ini = storeWith(GetParam().value);
    EXPECT_DOUBLE_EQ(ini->ReadFloat(u"S"_qs, u"K"_qs, -1, GetParam().separator),
                     GetParam().expected);
}

// Blanks around the number are allowed, unlike ReadInteger's trailing blank, as are a leading
// separator and an exponent in either letter case with a sign. Group separators, a second
// separator, a bare sign or separator, words, inf and the empty value all give the default -1.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadFloat,
                         testing::Values(FloatRow{"DecimalComma", u"14,5"_qs, u',', 14.5},
                                         FloatRow{"PointWhenCommaExpected", u"14.5"_qs, u',', -1},
                                         FloatRow{"PointWhenPointExpected", u"14.5"_qs, u'.', 14.5},
                                         FloatRow{"CommaWhenPointExpected", u"14,5"_qs, u'.', -1},
                                         FloatRow{"WholeNumber", u"85"_qs, u',', 85},
                                         FloatRow{"BlanksAround", u"  3,25 "_qs, u',', 3.25},
                                         FloatRow{"Negative", u"-0,5"_qs, u',', -0.5},
                                         FloatRow{"PlusSign", u"+2"_qs, u',', 2},
                                         FloatRow{"LeadingSeparator", u",5"_qs, u',', 0.5},
                                         FloatRow{"Exponent", u"1,5E2"_qs, u',', 150},
                                         FloatRow{"NegativeExponent", u"25e-1"_qs, u',', 2.5},
                                         FloatRow{"ExponentWithoutDigits", u"1e"_qs, u',', -1},
                                         FloatRow{"TwoSeparators", u"1,2,3"_qs, u',', -1},
                                         FloatRow{"DigitGrouping", u"1.000,5"_qs, u',', -1},
                                         FloatRow{"SignOnly", u"-"_qs, u',', -1},
                                         FloatRow{"SeparatorOnly", u","_qs, u',', -1},
                                         FloatRow{"Word", u"abc"_qs, u',', -1},
                                         FloatRow{"Infinity", u"inf"_qs, u',', -1},
                                         FloatRow{"Empty", QString(), u',', -1},
                                         FloatRow{"Missing", std::nullopt, u',', -1}),
                         RowName());

// ---------------------------------------------------------------------------------------------
// Writing and deleting act on the first occurrence.

struct WriteRow
{
    std::string name;
    // The write or delete under test, run against IniWrite's fixed store.
    std::function<void(TMyMemIniFile &)> op;
    QStringList expected;
};
void PrintTo(const WriteRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniWrite : public testing::TestWithParam<WriteRow>
{
};

// Section A holds two keys differing only in case, K and k, so each row shows which one an
// operation touches.
TEST_P(IniWrite, ChangesFirstOccurrence)
{
    auto ini = IniFromBytes("[A]\nK=1\nk=2\nX=0\n[B]\nY=1\n");
    GetParam().op(*ini);
    EXPECT_EQ(Serialised(*ini), GetParam().expected);
}

// WriteString replaces the first matching line in place, and the new line takes the caller's key
// spelling, so x=7 replaces X=0. A missing key is appended at the end of its section and a missing
// section at the end of the store; WriteBool writes true as 1. DeleteKey removes only the first
// match, and EraseSection finds its section in any case.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    testing::Values(
        WriteRow{"ReplaceFirstInPlace",
                 [](TMyMemIniFile &i) { i.WriteString(u"a"_qs, u"K"_qs, u"new"_qs); },
                 {u"[A]"_qs, u"K=new"_qs, u"k=2"_qs, u"X=0"_qs, {}, u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{"ReplacedLineTakesCallersSpelling",
                 [](TMyMemIniFile &i) { i.WriteInteger(u"A"_qs, u"x"_qs, 7); },
                 {u"[A]"_qs, u"K=1"_qs, u"k=2"_qs, u"x=7"_qs, {}, u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{
            "NewKeyAppendedToSection",
            [](TMyMemIniFile &i) { i.WriteBool(u"A"_qs, u"N"_qs, true); },
            {u"[A]"_qs, u"K=1"_qs, u"k=2"_qs, u"X=0"_qs, u"N=1"_qs, {}, u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{"NewSectionAppended",
                 [](TMyMemIniFile &i) { i.WriteString(u"C"_qs, u"Z"_qs, QString()); },
                 {u"[A]"_qs,
                  u"K=1"_qs,
                  u"k=2"_qs,
                  u"X=0"_qs,
                  {},
                  u"[B]"_qs,
                  u"Y=1"_qs,
                  {},
                  u"[C]"_qs,
                  u"Z="_qs,
                  {}}},
        WriteRow{"DeleteFirstKeyOnly",
                 [](TMyMemIniFile &i) { i.DeleteKey(u"A"_qs, u"K"_qs); },
                 {u"[A]"_qs, u"k=2"_qs, u"X=0"_qs, {}, u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{"DeleteMissingKeyDoesNothing",
                 [](TMyMemIniFile &i) {
                     // A missing key in an existing section: nothing may be removed or created.
                     i.DeleteKey(u"A"_qs, u"Q"_qs);
                     // An existing key name in a missing section: the section must not be created.
                     i.DeleteKey(u"Q"_qs, u"K"_qs);
                 },
                 {u"[A]"_qs, u"K=1"_qs, u"k=2"_qs, u"X=0"_qs, {}, u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{"EraseSection",
                 [](TMyMemIniFile &i) { i.EraseSection(u"a"_qs); },
                 {u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{"EraseMissingSectionDoesNothing",
                 [](TMyMemIniFile &i) { i.EraseSection(u"Q"_qs); },
                 {u"[A]"_qs, u"K=1"_qs, u"k=2"_qs, u"X=0"_qs, {}, u"[B]"_qs, u"Y=1"_qs, {}}},
        WriteRow{"ClearEmptiesStore", [](TMyMemIniFile &i) { i.Clear(); }, {}}),
    RowName());

// ---------------------------------------------------------------------------------------------
// LoadFromAnsiStream lays 8-bit text under what the store already holds.

struct AnsiRow
{
    std::string name;
    // Bytes loaded first through IniFromBytes.
    QByteArray before;
    // Bytes merged afterwards with LoadFromAnsiStream.
    QByteArray added;
    QStringList expected;
};
void PrintTo(const AnsiRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniAnsiMerge : public testing::TestWithParam<AnsiRow>
{
};

// Unlike LoadFromStream, this load keeps what the store holds and adds to it.
TEST_P(IniAnsiMerge, AddsWithoutClearing)
{
    auto ini = IniFromBytes(GetParam().before);
    QByteArray added = GetParam().added;
    QBuffer buffer(&added);
    buffer.open(QIODevice::ReadOnly);
    ini->LoadFromAnsiStream(buffer);
    EXPECT_EQ(Serialised(*ini), GetParam().expected);
}

// Lines under a header that matches an existing section in any case go after that section's lines,
// and lines before any header in the merged text are dropped. Only CR and LF split lines, so
// vertical tab, form feed and the UTF-8 line separator stay inside a line; that is also why
// "[A]\vK=1" is no header and the whole VerticalTab row is dropped. A NUL ends the text, and an
// empty stream changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniAnsiMerge,
    testing::Values(
        AnsiRow{"ExistingSectionExtendedAfterItsLines",
                "[A]\nK=old",
                "[a]\r\nK=new\r\nN=1\r\n[B]\r\nX=1\r\n",
                {u"[A]"_qs, u"K=old"_qs, u"K=new"_qs, u"N=1"_qs, {}, u"[B]"_qs, u"X=1"_qs, {}}},
        AnsiRow{"StartsWithoutCurrentSection",
                "[A]\nK=1",
                "Orphan=1\r\n[B]\r\nX=1",
                {u"[A]"_qs, u"K=1"_qs, {}, u"[B]"_qs, u"X=1"_qs, {}}},
        AnsiRow{"SplitsOnlyAtCrAndLf",
                "",
                "[A]\r\nK=1\vX\r\nL=a\fb\rM=c\xE2\x80\xA8"
                "d\nN=2",
                {u"[A]"_qs,
                 u"K=1\vX"_qs,
                 u"L=a\fb"_qs,
                 Utf8("M=c\xE2\x80\xA8"
                      "d"),
                 u"N=2"_qs,
                 {}}},
        AnsiRow{"VerticalTabDoesNotEndHeader", "", "[A]\vK=1\r\nL=2", {}},
        AnsiRow{"Windows1252",
                "",
                "[A]\r\nK=M\xFC"
                "ller",
                {u"[A]"_qs, Utf8("K=M\xC3\xBCller"), {}}},
        AnsiRow{"NulEndsText", "", bytes("[A]\r\nK=1\0\r\nL=2", 14), {u"[A]"_qs, u"K=1"_qs, {}}},
        AnsiRow{"EmptyStreamKeepsContents", "[A]\nK=1", "", {u"[A]"_qs, u"K=1"_qs, {}}}),
    RowName());

// Merged lines go after existing ones and ReadString returns the first match, so values already in
// the store win; a key only the merged text has still becomes readable, decoded from its 8-bit
// bytes.
TEST(IniAnsiMerge, EarlierValuesKeepPrecedence)
{
    auto ini = IniFromBytes("[Texte]\nGruss=Hello\n");
    QByteArray defaults = "[Texte]\r\nGruss=Hallo\r\nAbschied=Tsch\xFC\x73\r\n";
    QBuffer buffer(&defaults);
    buffer.open(QIODevice::ReadOnly);
    ini->LoadFromAnsiStream(buffer);
    EXPECT_EQ(ini->ReadString(u"texte"_qs, u"Gruss"_qs, {}), u"Hello"_qs);
    EXPECT_EQ(ini->ReadString(u"texte"_qs, u"Abschied"_qs, {}), Utf8("Tsch\xC3\xBCs"));
}

// ---------------------------------------------------------------------------------------------
// Saving.

TEST(IniSave, SerialisedFormAndBytes)
{
    TMyMemIniFile ini;
    ini.WriteString(u"A"_qs, u"Ort"_qs, Utf8("K\xC3\xB6ln"));
    // A section with no lines is still saved as its header.
    ini.AddSection(u"B"_qs);

    // GetStrings appends to the list rather than replacing it, which the kept entry shows.
    QStringList list{u"kept"_qs};
    ini.GetStrings(list);
    EXPECT_EQ(list,
              (QStringList{u"kept"_qs, u"[A]"_qs, Utf8("Ort=K\xC3\xB6ln"), {}, u"[B]"_qs, {}}));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ini.SaveToStream(buffer);
    // Each line ends in CRLF, each section's closing empty entry becomes an empty line, and text
    // is written as UTF-8 with no byte order mark in front.
    EXPECT_EQ(buffer.data(), QByteArray("[A]\r\nOrt=K\xC3\xB6ln\r\n\r\n[B]\r\n\r\n"));
}

TEST(IniSave, EmptyStoreWritesNothing)
{
    TMyMemIniFile ini;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ini.SaveToStream(buffer);
    // With no sections not even a line break or byte order mark is written.
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(IniSave, FileRoundTripKeepsEverything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"texte.txt"_qs);
    // The file is filled first so the round trip also shows that SaveToFile replaces the old
    // contents.
    TestSupport::WriteFile(path, "stale contents that must go");

    // The input holds untrimmed blanks, an empty value, a line without '=', a non-ASCII header and
    // a value containing '=', and all of these must survive saving and loading unchanged.
    auto ini = IniFromBytes("[Sprache]\n K = v \nLeer=\nOhneGleich\n[\xC3\x84nderung]\nX=a=b\n");
    ini->SaveToFile(path);
    TMyMemIniFile back;
    back.LoadFromFile(path);
    EXPECT_EQ(Serialised(back), Serialised(*ini));
}

// ---------------------------------------------------------------------------------------------
// Failing file and stream access raises the error and leaves the store as it was.

class IniFileErrors : public testing::Test
{
protected:
    // Each test starts with a fresh temporary folder and a store holding [Keep] with K=1.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = IniFromBytes("[Keep]\nK=1");
    }
    void expectUnchanged() const
    {
        EXPECT_EQ(Serialised(*ini), (QStringList{u"[Keep]"_qs, u"K=1"_qs, {}}));
    }

    QTemporaryDir dir;
    std::unique_ptr<TMyMemIniFile> ini;
};

TEST_F(IniFileErrors, MissingFileClears)
{
    // A missing file is no error: the store ends up empty, as if an empty file had been loaded.
    ini->LoadFromFile(dir.filePath(u"nope.ini"_qs));
    EXPECT_TRUE(Serialised(*ini).isEmpty());
}

TEST_F(IniFileErrors, FolderCannotBeLoaded)
{
    // A folder path exists but cannot be read as a file, so this load raises instead of clearing.
    EXPECT_THROW(ini->LoadFromFile(dir.path()), EZettaroError);
    expectUnchanged();
}

TEST_F(IniFileErrors, UnreadableFileCannotBeLoaded)
{
    // Root bypasses the permission bits, so the file would load and the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: file permissions do not stop root from reading";
    const QString path = dir.filePath(u"locked.ini"_qs);
    TestSupport::WriteFile(path, "[X]\nK=2");
    // Only the owner's write permission remains, so opening the file for reading fails.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_THROW(ini->LoadFromFile(path), EZettaroError);
    expectUnchanged();
}

TEST_F(IniFileErrors, SaveIntoMissingFolderFails)
{
    EXPECT_THROW(ini->SaveToFile(dir.filePath(u"no/such/folder/x.ini"_qs)), EZettaroError);
}

TEST_F(IniFileErrors, SaveOntoFolderFails)
{
    QDir(dir.path()).mkdir(u"sub"_qs);
    // The failed save must leave the folder that sits at the target path in place.
    EXPECT_THROW(ini->SaveToFile(dir.filePath(u"sub"_qs)), EZettaroError);
    EXPECT_TRUE(QFileInfo(dir.filePath(u"sub"_qs)).isDir());
}

TEST_F(IniFileErrors, UnopenedStreamCannotBeLoaded)
{
    QBuffer closed;
    // A stream never opened raises for both load kinds, and the store keeps its contents.
    EXPECT_THROW(ini->LoadFromStream(closed), EZettaroError);
    EXPECT_THROW(ini->LoadFromAnsiStream(closed), EZettaroError);
    expectUnchanged();
}

TEST_F(IniFileErrors, WriteOnlyStreamCannotBeLoaded)
{
    QBuffer writeOnly;
    writeOnly.open(QIODevice::WriteOnly);
    // Loading needs a readable device; write-only counts as unopened for reading.
    EXPECT_THROW(ini->LoadFromStream(writeOnly), EZettaroError);
    expectUnchanged();
}

// A device that delivers part of its text and then fails, as a disk or a pipe can.
class TFailingDevice : public QIODevice
{
public:
    // Opens itself for reading at once, so a load sees an open, readable device whose failure only
    // shows when it reads.
    TFailingDevice(QByteArray head, bool sequential)
        : FHead(std::move(head)), FSequential(sequential)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return FSequential; }
    // A sequential device reports no size, and a random-access one claims 1000 bytes, more than
    // any head in the rows holds, so a reader relying on the size still runs into the failure.
    qint64 size() const override { return FSequential ? 0 : 1000; }

protected:
    // Hands out the head in pieces of at most maxSize, removing what it delivered, and once it is
    // used up returns -1 with an error string, so every further read fails rather than signalling
    // end of data with 0.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (FHead.isEmpty()) {
            setErrorString(u"Lesefehler"_qs);
            return -1;
        }
        const qint64 n = std::min<qint64>(maxSize, FHead.size());
        memcpy(data, FHead.constData(), size_t(n));
        FHead.remove(0, n);
        return n;
    }
    // Writing always fails; the device is only opened read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Bytes still to deliver before reads start failing.
    QByteArray FHead;
    bool FSequential;
};

struct FailRow
{
    std::string name;
    QByteArray head;
    bool sequential;
};
void PrintTo(const FailRow &row, std::ostream *os)
{
    *os << row.name;
}

class IniReadFailure : public testing::TestWithParam<FailRow>
{
};

// Both load kinds must raise and leave the store untouched, even when the head already delivered a
// line that would change K or add a section. Each load gets its own device because the first
// consumes its head.
TEST_P(IniReadFailure, RaisesAndKeepsContents)
{
    auto ini = IniFromBytes("[Keep]\nK=1");
    TFailingDevice replace(GetParam().head, GetParam().sequential);
    EXPECT_THROW(ini->LoadFromStream(replace), EZettaroError);
    TFailingDevice merge(GetParam().head, GetParam().sequential);
    EXPECT_THROW(ini->LoadFromAnsiStream(merge), EZettaroError);
    EXPECT_EQ(Serialised(*ini), (QStringList{u"[Keep]"_qs, u"K=1"_qs, {}}));
}

// Failure at the first read and after part of the text, each for a random-access and a sequential
// device.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadFailure,
                         testing::Values(FailRow{"AtOnce", {}, false},
                                         FailRow{"AtOnceSequential", {}, true},
                                         FailRow{"AfterPart", "[Keep]\nK=2\n[X]\n", false},
                                         FailRow{"AfterPartSequential", "[Keep]\nK=2\n", true}),
                         RowName());

TEST_F(IniFileErrors, ReadOnlyStreamCannotBeSavedTo)
{
    QByteArray data;
    QBuffer readOnly(&data);
    readOnly.open(QIODevice::ReadOnly);
    // Saving needs a writable stream, so a read-only one raises.
    EXPECT_THROW(ini->SaveToStream(readOnly), EZettaroError);
}

// ---------------------------------------------------------------------------------------------
// Hostile input: the store must come back with something sensible and never crash or hang.

TEST(IniHostileInput, RandomBytesLoadWithoutHarm)
{
    // A fixed seed makes the random bytes, and so any failure, repeat from run to run.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    // Each prefix steers loading down another path: no mark, each UTF-16 byte order mark, the
    // UTF-8 mark, and a header so that random bytes land inside a section.
    for (const QByteArray &prefix :
         {QByteArray(), QByteArray("\xFF\xFE", 2), QByteArray("\xFE\xFF", 2),
          QByteArray("\xEF\xBB\xBF", 3), QByteArray("[A]\n")}) {
        // The sizes include the shortest streams after a mark, odd lengths that leave a stray byte
        // in UTF-16, and 65537, one byte past a power of two.
        for (int size : {1, 2, 3, 17, 4096, 65537}) {
            QByteArray data = prefix;
            for (int i = 0; i < size; ++i)
                data += static_cast<char>(byte(rng));
            const auto ini = IniFromBytes(data);
            QStringList sections;
            ini->ReadSections(sections);
            // Every section found goes through the string and typed readers; results are discarded
            // because the loop only has to finish.
            for (const QString &s : sections) {
                (void)ini->ReadString(s, u"K"_qs, {});
                (void)ini->ReadFloat(s, u"K"_qs, 0, u',');
                (void)ini->ReadInteger(s, u"K"_qs, 0);
            }
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            // Saving must also cope with whatever text the random bytes produced.
            ini->SaveToStream(out);
        }
    }
}

TEST(IniHostileInput, TenMegabyteLine)
{
    // A 10 MiB value between CRLF breaks checks that a long line is neither cut nor joined with
    // the next one.
    QByteArray data = "[A]\r\nK=";
    data += QByteArray(10 * 1024 * 1024, 'x');
    data += "\r\nL=2\r\n";
    const auto ini = IniFromBytes(data);
    // Each 'x' byte is one character, so the whole value must come back as exactly 10 * 1024 *
    // 1024 characters.
    EXPECT_EQ(ini->ReadString(u"A"_qs, u"K"_qs, {}).size(), 10 * 1024 * 1024);
    // A run of letters does not convert, so both typed reads give the default -3.
    EXPECT_EQ(ini->ReadInteger(u"A"_qs, u"K"_qs, -3), -3);
    EXPECT_DOUBLE_EQ(ini->ReadFloat(u"A"_qs, u"K"_qs, -3, u','), -3);
    EXPECT_EQ(ini->ReadString(u"A"_qs, u"L"_qs, {}), u"2"_qs);
}

TEST(IniHostileInput, TenMegabyteNumberFallsBackToDefault)
{
    // Some ten million sevens are far outside int, so ReadInteger must give the default rather
    // than wrap, and ReadFloat may return the default or a converted value but never infinity.
    QByteArray data = "[A]\nK=";
    data += QByteArray(10 * 1024 * 1024, '7');
    const auto ini = IniFromBytes(data);
    EXPECT_EQ(ini->ReadInteger(u"A"_qs, u"K"_qs, -3), -3);
    EXPECT_TRUE(std::isfinite(ini->ReadFloat(u"A"_qs, u"K"_qs, -3, u',')));
}

} // namespace
