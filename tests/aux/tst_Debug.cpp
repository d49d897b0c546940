/*
 * Tests TDebug, the debug client. It reads the viewer path from the Pfad key of DebugWin32.ini,
 * decides whether to launch the viewer and how often to look for its window, and writes to the
 * zettaro.debugwin logging category only when that category is switched on. The DebugClient
 * fixture gives TDebug a store in a temporary directory, a launcher that records each program, and
 * a finder that counts its looks. MessageCapture swaps in a Qt message handler and restores the
 * previous one when it goes.
 */
#include "base/udebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Collects everything that reaches Qt's message handler while it lives.
class MessageCapture
{
public:
    MessageCapture()
    {
        // The list is static so the plain-function handler can reach it; clearing it here keeps
        // one test's messages out of the next.
        Messages().clear();
        // Keeps the handler that was installed before, so the destructor can put it back.
        FPrevious = qInstallMessageHandler(&Handler);
    }
    ~MessageCapture() { qInstallMessageHandler(FPrevious); }

    static std::vector<QString> &Messages()
    {
        static std::vector<QString> messages;
        return messages;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Keeps only messages of the debug category; anything else Qt logs meanwhile is dropped,
        // not passed to the previous handler.
        if (context.category && QByteArray(context.category) == "zettaro.debugwin")
            Messages().push_back(text);
    }
    QtMessageHandler FPrevious = nullptr;
};

class DebugClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The file is not created here, because the tests check whether TDebug creates it or its
        // folder.
        FIni = FDir.filePath(QStringLiteral("Ferrox/DebugWin32.ini"));
    }

    // A client whose finder answers "found" from its foundAt-th look on (0: never).
    std::unique_ptr<TDebug> Create(std::optional<QString> pfad = std::nullopt, bool startOk = true,
                                   int foundAt = 0)
    {
        // Writes the key through a separate QSettings, which is destroyed and so synced before the
        // client's store is opened.
        if (pfad) {
            QSettings writer(FIni, QSettings::IniFormat);
            writer.setValue(QStringLiteral("Pfad"), *pfad);
        }
        QSettings store(FIni, QSettings::IniFormat);
        // The finder answers true only on the look whose count equals foundAt. The count starts at
        // 1, so 0 never matches and 4 matches on the fourth look.
        return std::make_unique<TDebug>(
            store,
            [this, startOk](const QString &program) {
                FLaunched.push_back(program);
                return startOk;
            },
            [this, foundAt] { return ++FLooks == foundAt; });
    }

    QTemporaryDir FDir;
    QString FIni;
    std::vector<QString> FLaunched;
    int FLooks = 0;
};

TEST_F(DebugClient, WithoutItsKeyCreatesNothingAndStartsNothing)
{
    ASSERT_FALSE(QFile::exists(FIni));
    const auto client = Create();
    EXPECT_FALSE(QFile::exists(FIni));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(FIni).absolutePath()));
    EXPECT_TRUE(FLaunched.empty());
    EXPECT_FALSE(client->ViewerStarted());
    EXPECT_FALSE(client->HasViewerWindow());
}

TEST_F(DebugClient, StartsTheConfiguredViewer)
{
    const auto client = Create(QStringLiteral("/opt/ferrox/debugwin"));
    ASSERT_EQ(FLaunched.size(), 1u);
    EXPECT_EQ(FLaunched[0], QStringLiteral("/opt/ferrox/debugwin"));
    EXPECT_TRUE(client->ViewerStarted());
    EXPECT_EQ(client->ViewerPath(), QStringLiteral("/opt/ferrox/debugwin"));
    // Starting it does not give a window to send to.
    EXPECT_FALSE(client->HasViewerWindow());
}

TEST_F(DebugClient, ViewerThatFailsToStartIsNoError)
{
    const auto client = Create(QStringLiteral("/nonexistent/viewer"), false);
    EXPECT_EQ(FLaunched.size(), 1u);
    EXPECT_FALSE(client->ViewerStarted());
}

TEST_F(DebugClient, BlankPathStartsNothing)
{
    // A path of blanks counts as none: nothing is launched and ViewerPath comes back empty.
    const auto client = Create(QStringLiteral("   "));
    EXPECT_TRUE(FLaunched.empty());
    EXPECT_TRUE(client->ViewerPath().isEmpty());
}

TEST_F(DebugClient, ExistingKeyIsLeftAsItIs)
{
    {
        QSettings writer(FIni, QSettings::IniFormat);
        writer.setValue(QStringLiteral("Andere"), QStringLiteral("bleibt"));
    }
    Create();
    EXPECT_EQ(QSettings(FIni, QSettings::IniFormat).value(QStringLiteral("Andere")).toString(),
              QStringLiteral("bleibt"));
}

TEST(DebugOutput, SilentByDefault)
{
    // Rules from the environment could switch the category on and make the empty-list check
    // meaningless, so the test is skipped then.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "logging rules set from outside";
    MessageCapture capture;
    Debug().Write(QStringLiteral("Assistentbild JPEGCZE 4 nicht gefunden"));
    Debug().WriteFmt(QStringLiteral("Assistentbild %s %d nicht gefunden"),
                     {QStringLiteral("JPEGCZE"), qlonglong(4)});
    EXPECT_TRUE(MessageCapture::Messages().empty());
}

TEST(DebugOutput, FormattedTextReachesTheCategoryWhenSwitchedOn)
{
    MessageCapture capture;
    // Turns on debug output for this category only; the rules are cleared before the asserts, so a
    // failing assert cannot leave them on.
    QLoggingCategory::setFilterRules(QStringLiteral("zettaro.debugwin.debug=true"));
    Debug().WriteFmt(QStringLiteral("Assistentbild %s %d nicht gefunden"),
                     {QStringLiteral("JPEGCZE"), qlonglong(4)});
    // A format whose placeholders do not fit its arguments is passed on unformatted.
    Debug().WriteFmt(QStringLiteral("Seite %d"), {QStringLiteral("vier")});
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(MessageCapture::Messages().size(), 2u);
    EXPECT_EQ(MessageCapture::Messages()[0],
              QStringLiteral("Assistentbild JPEGCZE 4 nicht gefunden"));
    EXPECT_EQ(MessageCapture::Messages()[1], QStringLiteral("Seite %d"));
}

TEST(DebugOutput, TheRunsClientReadsTheFerroxKeyOfTheUsersStoreAndWritesNothing)
{
    const QString ini =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("Ferrox/DebugWin32.ini"));
    QFile::remove(ini);
    // Uses the run's client too, so the file check below also covers whatever it does on first
    // use.
    Debug();
    {
        const TDebug client;
        EXPECT_TRUE(client.ViewerPath().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(ini)) << ini.toStdString();

    const QString viewer = QStringLiteral("/nonexistent/zettaro-test-viewer");
    {
        QSettings writer(ini, QSettings::IniFormat);
        writer.setValue(QStringLiteral("Pfad"), viewer);
    }
    // Keeps the file's bytes, so the final comparison shows the client did not rewrite the file,
    // not only that the value is unchanged.
    const QByteArray before = [&ini] {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        const TDebug client;
        EXPECT_EQ(client.ViewerPath(), viewer);
    }
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Takes the test's viewer path out of the user's store again.
    QFile::remove(ini);
}

// How the client looks for its viewer: once at start, and after starting it again and again,
// up to the limit, until the viewer's window is there.
struct LookRow
{
    const char *name;
    bool pfad;
    bool startOk;
    int foundAt;
    std::size_t launched;
    int looks;
    bool found;
};

void PrintTo(const LookRow &row, std::ostream *os)
{
    *os << row.name;
}

class ViewerLookup : public DebugClient, public ::testing::WithParamInterface<LookRow>
{
};

TEST_P(ViewerLookup, StartsTheViewerOnlyWhenItIsNotRunning)
{
    const LookRow &row = GetParam();
    const auto client =
        Create(row.pfad ? std::optional(QStringLiteral("/opt/ferrox/debugwin")) : std::nullopt,
               row.startOk, row.foundAt);
    EXPECT_EQ(FLaunched.size(), row.launched);
    EXPECT_EQ(FLooks, row.looks);
    EXPECT_EQ(client->HasViewerWindow(), row.found);
}

// Looks follow from the finder: one at start, then, only after a successful launch, up to
// TDebug::ViewerPolls more until found. With foundAt 4, that is one look at start and three after
// launching.
INSTANTIATE_TEST_SUITE_P(
    Runs, ViewerLookup,
    ::testing::Values(LookRow{"RunningViewerIsNotStartedAgain", true, true, 1, 0, 1, true},
                      LookRow{"StartedViewerFoundOnItsThirdLook", true, true, 4, 1, 4, true},
                      LookRow{"StartedViewerThatNeverShows", true, true, 0, 1,
                              1 + TDebug::ViewerPolls, false},
                      LookRow{"ViewerThatFailsToStartIsNotLookedFor", true, false, 0, 1, 1, false},
                      LookRow{"NoPathLooksOnce", false, true, 0, 0, 1, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
