#include "windows/FHelpWindow.h"

#include "RecordingInteraction.h"
#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "settings/uHMRegistry.h"
#include "windows/uLocalizerForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// A picture whose top left pixel tells which resource it came from.
QImage Marked(int id)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(qRgb(id % 256, id / 256, 7));
    return image;
}

int MarkOf(const QLabel *label)
{
    const QImage image = label->pixmap().toImage();
    if (image.isNull())
        return -1;
    const QRgb c = image.pixel(0, 0);
    return qRed(c) + 256 * qGreen(c);
}

// A language text set for every language index, so the localiser can switch to any of them.
TLanguageSource AllLanguages()
{
    TLanguageSource source;
    source.Exists = [](int id) { return id >= 100 && id < 100 + LanguageCount; };
    source.Read = [](int) -> std::optional<QByteArray> {
        return QByteArray("\xEF\xBB\xBF[THelpWindow]\r\n");
    };
    return source;
}

class HelpWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLocalizer({});
        EnsureLocalizerUi();
        Localizer().SetLanguageSource(AllLanguages());
        Settings().WriteBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"), false);
        // German and English hold every picture, Czech lacks page 4, Hungarian the welcome.
        FPrevious = THelpWindow::SetPictureLoader([this](const QString &type, int id) {
            FRequests.push_back(type + QLatin1Char('/') + QString::number(id));
            if (type == QLatin1String("JPEGWERBUNG"))
                return FAdvertPresent && id == AssistantAdvertId ? Marked(900) : QImage();
            int base = 0;
            if (type == QLatin1String("JPEGDEU"))
                base = 1000;
            else if (type == QLatin1String("JPEGENG"))
                base = 2000;
            else if (type == QLatin1String("JPEGCZE") && id != 104)
                base = 3000;
            else if (type == QLatin1String("JPEGUNG") && id != 100)
                base = 4000;
            return base && id >= 100 && id <= 105 ? Marked(base + id) : QImage();
        });
    }

    void TearDown() override
    {
        FWindow.reset();
        THelpWindow::SetPictureLoader(FPrevious);
        ResetLocalizer({});
    }

    void Create() { FWindow = std::make_unique<THelpWindow>(nullptr); }

    // Index of a language code in the language table.
    static int IndexOf(const char *code)
    {
        for (int i = 0; i < LanguageCount; ++i)
            if (QLatin1String(Languages[i].Code) == QLatin1String(code))
                return i;
        return -1;
    }

    void SwitchTo(const char *code)
    {
        Localizer().SwitchLanguage(IndexOf(code));
        ASSERT_EQ(Localizer().LanguageCode(), QLatin1String(code));
    }

    void Click()
    {
        QTest::mouseClick(FWindow->Image1, Qt::LeftButton, {}, QPoint(50, 50));
    }

    std::unique_ptr<THelpWindow> FWindow;
    THelpWindow::TPictureLoader FPrevious;
    // Records what would have been handed to the desktop.
    TRecordingInteraction FUser;
    std::vector<QString> FRequests;
    std::vector<QUrl> &FOpened = FUser.Opened;
    bool FAdvertPresent = true;
};

TEST_F(HelpWindowFixture, CreationShowsTheWelcomeOfTheLanguageInForce)
{
    Create();
    EXPECT_EQ(FWindow->CurrentPage(), 0);
    EXPECT_EQ(MarkOf(FWindow->Image1), 1100);
    EXPECT_TRUE(FWindow->chDontShowAgain->isVisibleTo(FWindow.get()));
    EXPECT_EQ(FWindow->chDontShowAgain->geometry(), QRect(272, 176, 13, 17));
    EXPECT_TRUE(FWindow->chDontShowAgain->text().isEmpty());
    EXPECT_EQ(FWindow->centralWidget()->size(), QSize(300, 200));
    EXPECT_TRUE(FWindow->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Assistent"));
}

struct PageRow
{
    const char *name;
    const char *language;
    std::vector<int> pages; // shown in this order
    int mark;               // the picture's mark afterwards
    int current;            // CurrentPage afterwards
    bool boxVisible;
};

void PrintTo(const PageRow &row, std::ostream *os)
{
    *os << row.name;
}

class PageTable : public HelpWindowFixture, public ::testing::WithParamInterface<PageRow>
{
};

TEST_P(PageTable, ShowsThePictureOrKeepsThePreviousOne)
{
    const PageRow &row = GetParam();
    Create();
    SwitchTo(row.language);
    for (int page : row.pages)
        FWindow->ShowPage(quint8(page));
    EXPECT_EQ(MarkOf(FWindow->Image1), row.mark);
    EXPECT_EQ(FWindow->CurrentPage(), row.current);
    EXPECT_EQ(FWindow->chDontShowAgain->isVisibleTo(FWindow.get()), row.boxVisible);
}

const PageRow PageRows[] = {
    {"GermanLayoutPage", "deu", {2}, 1102, 2, true},
    {"EnglishPrintPage", "eng", {3}, 2103, 3, true},
    {"AfterPrintingHasNoBox", "deu", {3, 4}, 1104, 4, false},
    {"BoxBackAfterPrinting", "deu", {4, 5}, 1105, 5, true},
    {"CzechAfterPrintingKeepsPrintPicture", "cze", {3, 4}, 3103, 4, false},
    {"CzechPrintRunEndsOnAdvert", "cze", {3, 4, 6}, 900, 6, false},
    {"MissingWelcomeFallsBackToPageOne", "ung", {2, 0}, 4101, 1, true},
    {"UnknownPageKeepsPicture", "deu", {5, 42}, 1105, 42, true},
    {"LanguageWithoutPicturesKeepsGerman", "ita", {3}, 1100, 3, true},
};

INSTANTIATE_TEST_SUITE_P(Pages, PageTable, ::testing::ValuesIn(PageRows),
                         [](const ::testing::TestParamInfo<PageRow> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(HelpWindowFixture, ResourceTypeIsJpegAndTheUpperCaseLanguageCode)
{
    Create();
    for (int i = 0; i < LanguageCount; ++i) {
        Localizer().SwitchLanguage(i);
        EXPECT_EQ(THelpWindow::PictureType(),
                  QStringLiteral("JPEG") + QString::fromLatin1(Languages[i].Code).toUpper());
    }
    FRequests.clear();
    SwitchTo("slk");
    FWindow->ShowPage(101);
    EXPECT_EQ(FRequests.back(), QStringLiteral("JPEGSLK/201"));
}

TEST_F(HelpWindowFixture, LanguageChangeReShowsTheSamePage)
{
    Create();
    FWindow->ShowPage(2);
    EXPECT_EQ(MarkOf(FWindow->Image1), 1102);
    SwitchTo("eng");
    EXPECT_EQ(FWindow->CurrentPage(), 2);
    EXPECT_EQ(MarkOf(FWindow->Image1), 2102);
}

TEST_F(HelpWindowFixture, MissingAdvertLeavesPictureAndBox)
{
    FAdvertPresent = false;
    Create();
    FWindow->ShowPage(3);
    FWindow->ShowPage(6);
    EXPECT_EQ(MarkOf(FWindow->Image1), 1103);
    EXPECT_TRUE(FWindow->chDontShowAgain->isVisibleTo(FWindow.get()));
    EXPECT_EQ(FWindow->Image1->cursor().shape(), Qt::ArrowCursor);
    // The address still opens: the page is the advert's.
    Click();
    EXPECT_EQ(FOpened.size(), 1u);
}

TEST_F(HelpWindowFixture, AdvertShowsAsLinkAndClickOpensTheAddress)
{
    Create();
    FWindow->ShowPage(6);
    EXPECT_EQ(MarkOf(FWindow->Image1), 900);
    EXPECT_EQ(FWindow->Image1->cursor().shape(), Qt::PointingHandCursor);
    Click();
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_EQ(FOpened.front(), DocumentUrl(AdvertAddress(QString())));
    // Back on a hint, the cursor is the arrow and a click opens nothing.
    FWindow->ShowPage(1);
    EXPECT_EQ(FWindow->Image1->cursor().shape(), Qt::ArrowCursor);
    Click();
    EXPECT_EQ(FOpened.size(), 1u);
}

TEST_F(HelpWindowFixture, ClickOnHintPicturesOpensNothing)
{
    Create();
    for (int page : {0, 1, 2, 3, 4, 5, 101}) {
        FWindow->ShowPage(quint8(page));
        Click();
    }
    EXPECT_TRUE(FOpened.empty());
}

TEST_F(HelpWindowFixture, DontShowAgainIsStoredAndRead)
{
    Create();
    EXPECT_FALSE(FWindow->DontShowAgain());
    FWindow->SetDontShowAgain(true);
    // Stored at once, not only when the window goes.
    EXPECT_TRUE(Settings().ReadBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"),
                                    false));
    FWindow.reset();
    Create();
    EXPECT_TRUE(FWindow->DontShowAgain());
    EXPECT_TRUE(FWindow->chDontShowAgain->isChecked());
    // The user unticks the box; closing the program stores it.
    FWindow->chDontShowAgain->click();
    FWindow.reset();
    EXPECT_FALSE(Settings().ReadBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"),
                                     true));
}

// Where the assistant goes, in screen coordinates: beside the main window where the work area
// has room, else in the main window's lower right corner where that covers nothing that must
// stay clear, else at the nearest place that does. The 1366 x 768 rows are the wizard as
// measured there: its panel of controls, the buttons below the pages, and the card of the
// preview (a landscape card with its back below it, or a portrait one reaching lower).
struct PlacementRow
{
    const char *name;
    QRect workArea;
    QRect mainWindow;
    QSize assistant;
    QList<QRect> keepClear;
    QPoint expected;
};

void PrintTo(const PlacementRow &row, std::ostream *os)
{
    *os << row.name;
}

class PlacementTable : public ::testing::TestWithParam<PlacementRow>
{
};

TEST_P(PlacementTable, CoversNothingThatMustStayClear)
{
    const PlacementRow &row = GetParam();
    const QPoint placed = AssistantPlacement(row.workArea, row.mainWindow, row.assistant,
                                             row.keepClear);
    EXPECT_EQ(placed, row.expected);
    EXPECT_TRUE(row.workArea.contains(QRect(placed, row.assistant)));
}

const QRect Work1366(0, 0, 1366, 768);
const QRect Main1366(284, 18, 797, 750);
const QRect Panel1366(293, 97, 370, 620);
const QRect Buttons1366(589, 735, 188, 25);
const QRect LandscapeCard1366(675, 92, 322, 437);
const QSize Assistant(302, 225);

const PlacementRow PlacementRows[] = {
    {"BesideOnTheRightOf1920", {0, 0, 1920, 1080}, {561, 165, 797, 750}, Assistant, {},
     {1358, 690}},
    {"BesideOnTheLeftWhereTheRightHasNoRoom", Work1366, {500, 10, 797, 750}, Assistant, {},
     {198, 535}},
    {"BesideOnASecondScreen", {1280, 0, 1920, 1080}, {1400, 100, 600, 400}, {300, 200}, {},
     {2000, 300}},
    {"BelowTheCardOn1366", Work1366, Main1366, Assistant,
     {Panel1366, Buttons1366, LandscapeCard1366}, {779, 543}},
    {"RightOfWideButtons", Work1366, Main1366, Assistant,
     {Panel1366, QRect(589, 735, 210, 25), LandscapeCard1366}, {799, 543}},
    {"RightOfACardThatReachesTheFoot", Work1366, Main1366, Assistant,
     {Panel1366, Buttons1366, QRect(675, 300, 322, 420)}, {997, 543}},
    {"AboveAWideCardThatReachesTheFoot", Work1366, Main1366, Assistant,
     {Panel1366, Buttons1366, QRect(675, 300, 600, 420)}, {779, 75}},
    {"NoClearPlaceTakesTheCorner", Work1366, Main1366, Assistant,
     {Panel1366, Buttons1366, QRect(675, 60, 600, 700)}, {779, 543}},
};

INSTANTIATE_TEST_SUITE_P(Placement, PlacementTable, ::testing::ValuesIn(PlacementRows),
                         [](const ::testing::TestParamInfo<PlacementRow> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(HelpWindowFixture, ShowNearShowsWithoutTakingTheFocus)
{
    QMainWindow main;
    auto *edit = new QLineEdit(&main);
    main.setCentralWidget(edit);
    main.setGeometry(50, 50, 400, 300);
    main.show();
    main.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    FWindow = std::make_unique<THelpWindow>(&main);
    FWindow->ShowNear(&main);
    QApplication::processEvents();
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_TRUE(FWindow->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    const QRect work = main.screen()->availableGeometry();
    // The frame is known only once shown, so allow for its width.
    const QPoint expected = AssistantPlacement(work, main.frameGeometry(), FWindow->size());
    EXPECT_LE((FWindow->frameGeometry().topLeft() - expected).manhattanLength(), 8);

    // Visible already: a second call leaves the place the user gave it.
    FWindow->move(5, 6);
    FWindow->ShowNear(&main);
    EXPECT_EQ(FWindow->pos(), QPoint(5, 6));
    FWindow.reset(); // before its owner goes
}

} // namespace
