/*
 * Tests how TProjVersion::FromWords cuts 16-bit words to four 8-bit parts and how FormatVersion
 * prints them, then checks TFileInfo. The program's own file must carry the version from
 * ZettaroVersion.h, other files read as all zero, and a failed second read clears an earlier one.
 */
#include "base/uFileInfo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <ZettaroVersion.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct VersionRow
{
    const char *name;
    quint16 major, minor, release, build;
    const char *expected;
};

void PrintTo(const VersionRow &row, std::ostream *os)
{
    *os << row.name;
}

class VersionFormat : public ::testing::TestWithParam<VersionRow>
{
};

// The parts come from 16-bit words of a version block and are cut to their low 8 bits.
TEST_P(VersionFormat, FromWordsAndFormatted)
{
    const VersionRow &row = GetParam();
    // Each 32-bit word packs two parts, high half first; example: build 300 is 0x12C, whose low
    // byte 0x2C gives 44, so that row reads 1.01.02.44.
    const TProjVersion v = TProjVersion::FromWords((std::uint32_t(row.major) << 16) | row.minor,
                                                   (std::uint32_t(row.release) << 16) | row.build);
    EXPECT_EQ(FormatVersion(v), QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VersionFormat,
    ::testing::Values(VersionRow{"ThisProgram", 1, 1, 2, 60, "1.01.02.60"},
                      VersionRow{"TwoDigitMinor", 2, 10, 0, 7, "2.10.00.07"},
                      VersionRow{"BuildAbove255KeepsLowByte", 1, 1, 2, 300, "1.01.02.44"},
                      VersionRow{"MajorOf256IsZero", 256, 1, 0, 0, "0.01.00.00"},
                      VersionRow{"HighByteOfEveryPartDropped", 0x1FF, 0x2FE, 0x3FD, 0xFFFF,
                                 "255.254.253.255"},
                      VersionRow{"ThreeDigitParts", 1, 100, 255, 99, "1.100.255.99"},
                      VersionRow{"NoVersion", 0, 0, 0, 0, "0.00.00.00"}),
    [](const ::testing::TestParamInfo<VersionRow> &info) { return info.param.name; });

TEST(FileInfo, ProgramFileCarriesTheBuildVersion)
{
    const TFileInfo &info = ProgramFileInfo();
    const TProjVersion expected{quint8(ZETTARO_VERSION_MAJOR), quint8(ZETTARO_VERSION_MINOR),
                                quint8(ZETTARO_VERSION_PATCH), quint8(ZETTARO_VERSION_BUILD)};
    EXPECT_EQ(info.FileVersion, expected);
    EXPECT_EQ(info.ProductVersion, expected);
    EXPECT_EQ(FormatVersion(info.FileVersion), QStringLiteral("1.01.02.60"));
}

TEST(FileInfo, OtherFilesCarryNoVersion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &name :
         {dir.filePath(QStringLiteral("missing.exe")), dir.path(), QString()}) {
        const TFileInfo info(name);
        EXPECT_EQ(FormatVersion(info.FileVersion), QStringLiteral("0.00.00.00"))
            << name.toStdString();
        EXPECT_EQ(info.ProductVersion, TProjVersion{});
    }
}

TEST(FileInfo, ReadingAgainWithoutBlockClearsEarlierVersion)
{
    // Needs the test executable itself to carry a version block, so the later read has something
    // to clear.
    TFileInfo info(QCoreApplication::applicationFilePath());
    ASSERT_NE(info.FileVersion, TProjVersion{});
    info.ReadVersionInfo(QStringLiteral("/nonexistent/file"));
    EXPECT_EQ(info.FileVersion, TProjVersion{});
    EXPECT_EQ(info.ProductVersion, TProjVersion{});
}

} // namespace
