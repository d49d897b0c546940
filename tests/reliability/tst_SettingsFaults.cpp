// A settings file that is corrupt, unreadable or no file at all gives defaults, and the
// store goes on working.
#include "ReliabilitySupport.h"

#include "TestSupport.h"
#include "base/ZettaroError.h"
#include "settings/uHMRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <unistd.h>

namespace {

struct BrokenStoreRow
{
    const char *name;
    // Puts the broken thing at path.
    std::function<void(const QString &path)> make;
};

void PrintTo(const BrokenStoreRow &row, std::ostream *os)
{
    *os << row.name;
}

class BrokenSettings : public ::testing::TestWithParam<BrokenStoreRow>
{
protected:
    QTemporaryDir Dir;
};

void CheckDefaultsAndWrites(THMRegIniFile &store)
{
    EXPECT_EQ(store.ReadString(QString(), QStringLiteral("Sprache"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Daten\\Default"), QStringLiteral("Kartentyp"), 7),
              7);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Optionen"), QStringLiteral("Hilfe"), true));
    EXPECT_NO_THROW(store.WriteInteger(QString(), QStringLiteral("Sprache"), 2));
    EXPECT_EQ(store.ReadInteger(QString(), QStringLiteral("Sprache"), 0), 2);
}

TEST_P(BrokenSettings, GiveDefaultsAndAWorkingStore)
{
    ASSERT_TRUE(Dir.isValid());
    const QString path = Dir.filePath(QStringLiteral("Zettaro.ini"));
    GetParam().make(path);
    ::alarm(60); // a store that waits on a FIFO ends the test process
    {
        THMRegIniFile store(path);
        CheckDefaultsAndWrites(store);
    }
    // The written value is in a regular file at the path and survives a new start.
    THMRegIniFile again(path);
    ::alarm(0);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(again.ReadInteger(QString(), QStringLiteral("Sprache"), 0), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, BrokenSettings,
    ::testing::Values(
        BrokenStoreRow{"BinaryGarbage",
                       [](const QString &p) {
                           QByteArray bytes;
                           for (int i = 0; i < 4096; ++i)
                               bytes.append(char((i * 7919) % 256));
                           TestSupport::WriteFile(p, bytes);
                       }},
        BrokenStoreRow{"CutInTheMiddle",
                       [](const QString &p) {
                           TestSupport::WriteFile(
                               p,
                               "[Daten]\nDefault\\Kartentyp=\"1\nSprache=@Variant(\\0\\0\\0\x7f");
                       }},
        BrokenStoreRow{"Folder", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); }},
        BrokenStoreRow{"Fifo", [](const QString &p) { Reliability::MakeFifo(p); }},
        BrokenStoreRow{
            "DanglingLink",
            [](const QString &p) { ASSERT_TRUE(QFile::link(p + QStringLiteral(".weg"), p)); }},
        BrokenStoreRow{"FarTooLarge",
                       [](const QString &p) {
                           QFile file(p);
                           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                           ASSERT_TRUE(file.resize(64 * 1024 * 1024));
                       }},
        BrokenStoreRow{"Unreadable",
                       [](const QString &p) {
                           TestSupport::WriteFile(p, "[General]\nSprache=5\n");
                           // As root the file stays readable; then it is a good file.
                           QFile::setPermissions(p, QFile::WriteOwner);
                           if (::geteuid() == 0)
                               TestSupport::WriteFile(p, "[General]\n");
                       }}),
    [](const auto &info) { return std::string(info.param.name); });

// The broken file is moved aside, not destroyed: the user may still want what was in it.
TEST(BrokenSettingsFile, IsKeptBesideTheNewStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zettaro.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    THMRegIniFile store(path);
    store.WriteString(QString(), QStringLiteral("Sprache"), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".bad")).isDir());
}

// A store whose folder is a file refuses every write, root's as well. The refusal reaches the
// caller; once the folder is there, the next write goes through and takes the refused value
// with it, instead of the store reporting the old failure for the rest of the run.
TEST(RefusedSettingsWrite, IsReportedOnceAndTheStoreRecovers)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Velto"));
    const QString path = folder + QStringLiteral("/Zettaro.ini");
    TestSupport::WriteFile(folder, "kein Ordner");
    THMRegIniFile store(path);
    EXPECT_THROW(store.WriteInteger(QString(), QStringLiteral("Sprache"), 3), EZettaroError);

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_NO_THROW(store.WriteInteger(QStringLiteral("Position"), QStringLiteral("Left"), 40));
    const QSettings written(path, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Sprache")).toString(), QStringLiteral("3"));
    EXPECT_EQ(written.value(QStringLiteral("Position/Left")).toString(), QStringLiteral("40"));
}

} // namespace
