/*
 * Table-driven tests of TextFormat::TryFormat and SafeFormat. Each FormatRow carries a format, its
 * arguments and a locale language, plus either the expected text or nothing when the formatter
 * must refuse. The parameterised test formats with a QLocale built from the row. It first compares
 * whether a result exists, then the text itself. Four suites group integer, float, string and
 * mismatch rows, and each test takes its row's name.
 */
#include "base/uFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct FormatRow
{
    const char *name;
    const char *format;
    TFormatArgs args;
    QLocale::Language language;
    std::optional<const char *> expected; // nothing: the placeholders do not fit
};

// Only the name is printed, so a failure identifies its row without dumping the arguments.
void PrintTo(const FormatRow &row, std::ostream *os)
{
    *os << row.name;
}

class TryFormat : public ::testing::TestWithParam<FormatRow>
{
};

TEST_P(TryFormat, FormatsOrRefuses)
{
    const FormatRow &row = GetParam();
    const QLocale locale(row.language);
    const std::optional<QString> result =
        TextFormat::TryFormat(QString::fromUtf8(row.format), row.args, locale);
    // ASSERT stops the test before *row.expected is read when only one side has a value; the
    // message shows the real output or "<refused>".
    ASSERT_EQ(result.has_value(), row.expected.has_value())
        << (result ? result->toStdString() : std::string("<refused>"));
    if (result) {
        EXPECT_EQ(*result, QString::fromUtf8(*row.expected));
    }
}

// German uses a decimal comma, English a point: "%.1f" turns 20.0 into "20,0" with De and 0.5 into
// "0.5" with En.
const auto De = QLocale::German;
const auto En = QLocale::English;

// ".2" sets minimum digits, not width: 5 gives "05", -5 gives "-05", and 123 stays as it is. "%*d"
// takes width 4 from the first argument, so 7 becomes three blanks and 7. "%u" of -1 gives
// 4294967295, its 32-bit unsigned value.
INSTANTIATE_TEST_SUITE_P(
    Integers, TryFormat,
    ::testing::Values(
        FormatRow{"Sheets", "Bitte legen Sie %d Bogen ein", {2}, De, "Bitte legen Sie 2 Bogen ein"},
        FormatRow{"Negative", "%d", {-12}, De, "-12"},
        FormatRow{"MinimumDigits", "%.2d", {5}, De, "05"},
        FormatRow{"MinimumDigitsNegative", "%.2d", {-5}, De, "-05"},
        FormatRow{"MinimumDigitsShorterThanNumber", "%.2d", {123}, De, "123"},
        FormatRow{"Width", "[%5d]", {42}, De, "[   42]"},
        FormatRow{"LeftAligned", "[%-5d]", {42}, De, "[42   ]"},
        FormatRow{"WidthFromArgument", "[%*d]", {4, 7}, De, "[   7]"},
        FormatRow{"Hexadecimal", "%x", {255}, De, "FF"},
        FormatRow{"UnsignedOfNegative", "%u", {-1}, De, "4294967295"},
        FormatRow{"UpperCaseType", "%D", {3}, De, "3"},
        FormatRow{"SurplusArgumentsIgnored", "%d", {1, 2}, De, "1"}),
    [](const auto &info) { return std::string(info.param.name); });

// "%n" groups thousands with the locale's separators, so 1234567.891 gives "1.234.567,89" in
// German. "%f" without a precision uses two decimals.
INSTANTIATE_TEST_SUITE_P(
    Floats, TryFormat,
    ::testing::Values(FormatRow{"OneDecimalGerman", "um %.1f mm", {20.0}, De, "um 20,0 mm"},
                      FormatRow{"OneDecimalEnglish", "um %.1f mm", {0.5}, En, "um 0.5 mm"},
                      FormatRow{"DefaultTwoDecimals", "%f", {1.0}, De, "1,00"},
                      FormatRow{"Thousands", "%n", {1234567.891}, De, "1.234.567,89"},
                      FormatRow{"ThousandsNegative", "%.0n", {-1234.0}, En, "-1,234"},
                      FormatRow{"Scientific", "%e", {1234.5}, En, "1.23450000000000E+003"},
                      FormatRow{"General", "%g", {0.5}, De, "0,5"}),
    [](const auto &info) { return std::string(info.param.name); });

// "%1:s" picks argument 1, and a following plain "%s" goes on with the next one, giving "b c".
// "%%" is a literal percent sign.
INSTANTIATE_TEST_SUITE_P(
    Strings, TryFormat,
    ::testing::Values(FormatRow{"Path",
                                "Die Datei \"%s\" fehlt.",
                                {u"/tmp/ä.pdf"_qs},
                                De,
                                "Die Datei \"/tmp/ä.pdf\" fehlt."},
                      FormatRow{"Truncated", "%.3s", {u"abcdef"_qs}, De, "abc"},
                      FormatRow{"Indexed", "%1:s %0:s", {u"a"_qs, u"b"_qs}, De, "b a"},
                      FormatRow{"IndexThenNext", "%1:s %s", {u"a"_qs, u"b"_qs, u"c"_qs}, De, "b c"},
                      FormatRow{"Percent", "100%% %s", {u"x"_qs}, De, "100% x"},
                      FormatRow{"NoPlaceholders", "Zettaro", {}, De, "Zettaro"}),
    [](const auto &info) { return std::string(info.param.name); });

// Types must match exactly, so an integer does not satisfy "%f" and a float does not satisfy "%d".
// A lone trailing "%", an index past the last argument and a width of 999999999 are all refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Mismatches, TryFormat,
    ::testing::Values(FormatRow{"StringWhereIntegerPassed", "%s Bogen", {2}, De, std::nullopt},
                      FormatRow{"IntegerWhereFloatPassed", "%d mm", {1.5}, De, std::nullopt},
                      FormatRow{"FloatWhereIntegerPassed", "%.1f", {1}, De, std::nullopt},
                      FormatRow{"TooFewArguments", "%d %d", {1}, De, std::nullopt},
                      FormatRow{"NoArguments", "%s", {}, De, std::nullopt},
                      FormatRow{"UnknownType", "%q", {1}, De, std::nullopt},
                      FormatRow{"PointerType", "%p", {1}, De, std::nullopt},
                      FormatRow{"TrailingPercent", "50%", {}, De, std::nullopt},
                      FormatRow{"IndexBeyondArguments", "%3:d", {1}, De, std::nullopt},
                      FormatRow{"HugeWidth", "%999999999d", {1}, De, std::nullopt},
                      FormatRow{"WidthArgumentNotInteger", "%*d", {u"x"_qs, 1}, De, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// On a mismatch SafeFormat returns the translated text unchanged; when the placeholders fit, it
// formats as usual.
TEST(SafeFormat, ReturnsTheTextUnformattedOnMismatch)
{
    const QString translated = u"Please insert %s sheets"_qs;
    EXPECT_EQ(TextFormat::SafeFormat(translated, {3}), translated);
    EXPECT_EQ(TextFormat::SafeFormat(u"%d sheets"_qs, {3}), u"3 sheets"_qs);
}

} // namespace
