// Saving a card when the world fails: the previous card is always whole, at its path or in
// its ".bak", never half-written.
#include "ReliabilitySupport.h"

#include "model/uDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Reliability::FillLargeCard;
using Reliability::IsWholeLargeCard;

constexpr int CardLines = 600; // about 600 KB
constexpr int NoPrivilegesToDrop = 77;

class SaveFaults : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("karte.ztr"));
        FillLargeCard(Doc, u'A', CardLines);
        ASSERT_TRUE(Doc.WriteToFile(Path)) << qPrintable(Doc.LastWriteError());
    }

    // The card at the path is still the first one, whole.
    void ExpectFirstCardIntact()
    {
        QChar mark;
        QString why;
        EXPECT_TRUE(IsWholeLargeCard(Path, CardLines, mark, why)) << qPrintable(why);
        EXPECT_EQ(mark, u'A');
    }

    // Runs body in a child process and gives its exit status (-1: killed by a signal).
    static int InChild(const std::function<int()> &body)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QTemporaryDir Dir;
    QString Path;
    TDocument Doc;
};

// The child's verdict on a write that must fail: 0 failed with a reason, 1 claimed success,
// 2 failed without saying why.
int ExpectWriteFails(TDocument &doc, const QString &path)
{
    if (doc.WriteToFile(path))
        return 1;
    return doc.LastWriteError().isEmpty() ? 2 : 0;
}

TEST_F(SaveFaults, ReadOnlyFolderFailsAndKeepsTheCard)
{
    // The folder is writable for its owner only. Root ignores permissions, so as root the
    // write runs in a child that has dropped to the unprivileged "nobody"; otherwise the
    // folder is made read-only for this process.
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(QFile::setPermissions(
        Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    if (!root) {
        ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    FillLargeCard(Doc, u'B', CardLines);
    const int verdict = InChild([this, root] {
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
                     ::access(Dir.path().toLocal8Bit(), W_OK) == 0))
            return NoPrivilegesToDrop;
        return ExpectWriteFails(Doc, Path);
    });
    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (verdict == NoPrivilegesToDrop)
        GTEST_SKIP() << "running as root and cannot drop privileges to make a folder read-only";
    EXPECT_EQ(verdict, 0);
    ExpectFirstCardIntact();
    EXPECT_FALSE(QFileInfo::exists(TDocument::BackupPath(Path)));
}

TEST_F(SaveFaults, FullFileSystemFailsAndKeepsTheCard)
{
    // A file-size limit far below the card stands in for a full disk: writes past it fail
    // with EFBIG, the signal that would end the process being ignored.
    FillLargeCard(Doc, u'B', CardLines);
    const int verdict = InChild([this] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        return ExpectWriteFails(Doc, Path);
    });
    EXPECT_EQ(verdict, 0);
    ExpectFirstCardIntact();
    // No temporary file is left behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("karte.ztr")});
}

TEST_F(SaveFaults, KilledWriterNeverLeavesAHalfCard)
{
    // A child saves cards over and over, alternating two versions; it is killed at random
    // moments. Whatever moment it was, a whole card is at the path or, where the path was
    // just being replaced, in the backup.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> pause(0, 40'000); // microseconds
    const QString backup = TDocument::BackupPath(Path);
    int killedMidWork = 0;
    for (int round = 0; round < 50; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int n = 0;; ++n) {
                FillLargeCard(Doc, n % 2 ? u'A' : u'B', CardLines);
                if (!Doc.WriteToFile(Path))
                    ::_exit(1);
            }
        }
        ::usleep(useconds_t(pause(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status))
            ++killedMidWork;
        else
            ADD_FAILURE() << "the writer failed in round " << round;

        QChar mark;
        QString why;
        if (QFileInfo::exists(Path)) {
            EXPECT_TRUE(IsWholeLargeCard(Path, CardLines, mark, why))
                << "round " << round << ": " << qPrintable(why);
        } else {
            EXPECT_TRUE(IsWholeLargeCard(backup, CardLines, mark, why))
                << "round " << round << ", backup: " << qPrintable(why);
        }
        if (QFileInfo::exists(backup)) {
            EXPECT_TRUE(IsWholeLargeCard(backup, CardLines, mark, why))
                << "round " << round << ", backup: " << qPrintable(why);
        }
    }
    EXPECT_EQ(killedMidWork, 50);
}

} // namespace
