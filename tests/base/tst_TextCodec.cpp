#include "base/uTextCodec.h"

#include <gtest/gtest.h>

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

// Names the row in test output instead of dumping the struct's bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Decode8BitTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Decode8BitTest, DecodesAsUtf8OrWindows1252)
{
    EXPECT_EQ(TextCodec::Decode8Bit(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decode8BitTest,
    ::testing::Values(
        DecodeCase{"Ascii", "Name=Meier", u"Name=Meier"_qs},
        DecodeCase{"Utf8Umlaut", "R\xC3\xBC" "ckseite", u"Rückseite"_qs},
        DecodeCase{"Cp1252Umlaut", "R\xFC" "ckseite", u"Rückseite"_qs},
        // 0x80 is the euro sign in Windows-1252, not a C1 control as in Latin-1.
        DecodeCase{"Cp1252Euro", "5 \x80", u"5 €"_qs},
        DecodeCase{"Cp1252Quotes", "\x84ja\x93", u"„ja“"_qs},
        DecodeCase{"Utf8BomDropped", "\xEF\xBB\xBF[Daten]", u"[Daten]"_qs},
        // A valid UTF-8 prefix does not make the whole text UTF-8.
        DecodeCase{"MixedIsCp1252", "\xC3\xBC und \xFC", u"Ã¼ und ü"_qs},
        DecodeCase{"Empty", "", QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextCodec, EncodeWritesUtf8ThatDecodesBack)
{
    const QString text = u"Straße 5, Köln – €"_qs;
    EXPECT_EQ(TextCodec::Decode8Bit(TextCodec::Encode8Bit(text)), text);
}
