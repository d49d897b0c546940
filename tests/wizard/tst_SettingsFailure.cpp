// A settings store that refuses every write (its folder is a file, which stops root as well):
// whatever the user does that stores a setting shows one error box, and the program goes on;
// closing the window stores nothing and reports that once, without throwing.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "localisation/ulocalize.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "wizard/pages/FPrintPage.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include <functional>
#include <ostream>

namespace {

class RefusingStore : public MasterFixture
{
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        FDialogs.OnMessageBox = [this](QMessageBox &box) {
            FBoxes << box.text();
            return QMessageBox::Ok;
        };
        FFolder = QFileInfo(Settings().Store().fileName()).absolutePath();
        ASSERT_TRUE(QDir().rename(FFolder, FFolder + QStringLiteral(".aside")));
        TestSupport::WriteFile(FFolder, "kein Ordner");
    }

    void TearDown() override
    {
        if (FMaster) {
            EXPECT_NO_THROW(FMaster.reset());
        }
        QFile::remove(FFolder);
        QDir().rename(FFolder + QStringLiteral(".aside"), FFolder);
        Localizer().SwitchLanguage(0);
        MasterFixture::TearDown();
    }

    // The boxes shown, each of them the store's refusal.
    int Refusals() const
    {
        int n = 0;
        for (const QString &text : FBoxes)
            n += text.startsWith(QStringLiteral("Die Einstellungen können nicht gespeichert")) ||
                 text.startsWith(QStringLiteral("The settings cannot be saved"));
        return FBoxes.size() == n ? n : -1;
    }

    TScriptedDialogs FDialogs;
    QString FFolder;
    QStringList FBoxes;
};

TPrintPage &PrintPage(TMaster &m)
{
    return *FindControl<TPrintPage>(m, "tsDrucken");
}

struct ActionRow
{
    const char *name;
    std::function<void(TMaster &)> act;
    // What the action did although nothing could be stored.
    std::function<bool(TMaster &)> done;
};

void PrintTo(const ActionRow &row, std::ostream *os)
{
    *os << row.name;
}

class RefusedWrite : public RefusingStore, public ::testing::WithParamInterface<ActionRow>
{
};

TEST_P(RefusedWrite, OneBoxAndTheActionStands)
{
    const ActionRow &row = GetParam();
    EXPECT_NO_THROW(row.act(*FMaster));
    EXPECT_EQ(Refusals(), 1) << FBoxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(row.done(*FMaster));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RefusedWrite,
    ::testing::Values(ActionRow{
                          "ChoosingALanguage",
                          [](TMaster &m) {
                              m.findChild<QAction *>(QStringLiteral("mnuSpracheEng"))->trigger();
                          },
                          [](TMaster &) { return Localizer().LanguageIndex() == 1; }},
                      // The fixture starts with the assistant switched off at start.
                      ActionRow{"AssistantAtStartOn",
                                [](TMaster &m) {
                                    FindControl<QAction>(m, "mnuAssistentBeimStartAnzeigen")
                                        ->trigger();
                                },
                                [](TMaster &m) {
                                    return !m.HelpWindow().DontShowAgain() &&
                                           m.HelpWindow().isVisible();
                                }},
                      ActionRow{"MovingThePrint",
                                [](TMaster &m) {
                                    FindControl<QTabWidget>(m, "pcMain")
                                        ->setCurrentIndex(TMaster::PageDrucken);
                                    FindControl<QToolButton>(m, "BtnDruckPosRight")->click();
                                },
                                [](TMaster &m) { return PrintPage(m).OffsetX() == 0.5f; }},
                      ActionRow{"CentringThePrint",
                                [](TMaster &m) {
                                    PrintPage(m).SetOffsets(3.0f, 0.0f);
                                    FindControl<QToolButton>(m, "BtnDruckPosCenter")->click();
                                },
                                [](TMaster &m) { return PrintPage(m).OffsetX() == 0.0f; }}),
    [](const auto &info) { return std::string(info.param.name); });

// The card, the placement and the assistant's box are stored at the end; none of them can be,
// and the user hears of it once.
TEST_F(RefusingStore, ClosingReportsOnceAndThrowsNothing)
{
    Find<QLineEdit>("edName")->setText(QStringLiteral("Erika Musterfrau"));
    EXPECT_NO_THROW(FMaster.reset());
    EXPECT_EQ(Refusals(), 1) << FBoxes.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
