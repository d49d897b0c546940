// The window, its pages and their order, the buttons, the resize rules and the preview size.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "base/uUserInteraction.h"
#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uMMWindow.h"
#include "windows/uMessageBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <ostream>
#include <vector>

namespace {

using Page = TMaster::TPage;

// "Drucken" on the print page asks for the sheets first; these tests cancel that question.
class CancelPrintQuestion
{
public:
    CancelPrintQuestion()
    {
        FDialogs.OnMessageBox = [this](QMessageBox &) {
            ++Asked;
            return QMessageBox::Cancel;
        };
    }
    CancelPrintQuestion(const CancelPrintQuestion &) = delete;
    CancelPrintQuestion &operator=(const CancelPrintQuestion &) = delete;
    int Asked = 0;

private:
    TScriptedDialogs FDialogs;
};

TEST_F(MasterFixture, OpensOnOwnDataPageWithFocusInTitle)
{
    EXPECT_EQ(Tabs()->currentIndex(), Page::PageEigeneDaten);
    EXPECT_TRUE(Find<QPushButton>("BtnZurueck")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("BtnWeiter")->text(), QStringLiteral("&Weiter >>"));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(Find<QLineEdit>("edTitel")));
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro"));
    // The preview sits on the active page, right of its panel.
    EXPECT_EQ(Find<QWidget>("panContainerVorschau")->parentWidget(),
              Find<QWidget>("tsEigeneDaten"));
    EXPECT_EQ(Find<QWidget>("panContainerVorschau")->x(), 370);
}

// The buttons: hidden tabs skipped both ways, no wrapping at either end.
struct NavigationRow
{
    const char *name;
    bool twoSided;
    int start;
    bool forward;
    int expected;
};

void PrintTo(const NavigationRow &row, std::ostream *os)
{
    *os << row.name;
}

class Navigation : public MasterFixture, public ::testing::WithParamInterface<NavigationRow>
{
};

TEST_P(Navigation, MovesToTheNextVisiblePage)
{
    const NavigationRow &row = GetParam();
    const CancelPrintQuestion question;
    (row.twoSided ? Find<QRadioButton>("rbBeidseitig") : Find<QRadioButton>("rbEinseitig"))
        ->click();
    ShowPage(row.start);
    (row.forward ? Find<QPushButton>("BtnWeiter") : Find<QPushButton>("BtnZurueck"))->click();
    QApplication::processEvents();
    EXPECT_EQ(Tabs()->currentIndex(), row.expected);
    EXPECT_EQ(Find<QWidget>("panContainerVorschau")->parentWidget(), Tabs()->currentWidget());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Navigation,
    ::testing::Values(NavigationRow{"OneSidedForwardSkipsBack", false, Page::PageEigeneDaten, true,
                                    Page::PageLayout},
                      NavigationRow{"OneSidedBackwardSkipsBack", false, Page::PageLayout, false,
                                    Page::PageEigeneDaten},
                      NavigationRow{"TwoSidedForwardEntersBack", true, Page::PageEigeneDaten, true,
                                    Page::PageRueckseite},
                      NavigationRow{"TwoSidedBackwardEntersBack", true, Page::PageLayout, false,
                                    Page::PageRueckseite},
                      NavigationRow{"PrintPageForwardStays", false, Page::PageDrucken, true,
                                    Page::PageDrucken},
                      NavigationRow{"CardTypeBackwardStays", true, Page::PageKartentyp, false,
                                    Page::PageKartentyp},
                      NavigationRow{"CardTypeForwardToOwnData", false, Page::PageKartentyp, true,
                                    Page::PageEigeneDaten}),
    [](const ::testing::TestParamInfo<NavigationRow> &info) { return info.param.name; });

// Ctrl+Tab walks the visible pages: the back page of a one-sided card is not one of them.
TEST_F(MasterFixture, CtrlTabSkipsTheHiddenBackPage)
{
    ShowPage(Page::PageEigeneDaten);
    QTest::keyClick(Find<QTabWidget>("pcMain"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Find<QTabWidget>("pcMain")->currentIndex(), Page::PageLayout);
    QTest::keyClick(Find<QTabWidget>("pcMain"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Find<QTabWidget>("pcMain")->currentIndex(), Page::PageEigeneDaten);
    Find<QRadioButton>("rbBeidseitig")->click();
    QTest::keyClick(Find<QTabWidget>("pcMain"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Find<QTabWidget>("pcMain")->currentIndex(), Page::PageRueckseite);
}

TEST_F(MasterFixture, BackButtonDisabledOnFirstVisiblePageOnly)
{
    ShowPage(Page::PageKartentyp);
    EXPECT_FALSE(Find<QPushButton>("BtnZurueck")->isEnabled());
    ShowPage(Page::PageLayout);
    EXPECT_TRUE(Find<QPushButton>("BtnZurueck")->isEnabled());
}

// A print run switches the frame's controls off and on again; "<< Zurück" then is as the page
// it ends on wants it (the run may start with Ctrl+P on any page).
TEST_F(MasterFixture, BackButtonAfterAPrintRunFollowsThePage)
{
    const std::pair<int, bool> pages[] = {{Page::PageKartentyp, false},
                                          {Page::PageEigeneDaten, true},
                                          {Page::PageDrucken, true}};
    for (const auto &[page, enabled] : pages) {
        SCOPED_TRACE(page);
        ShowPage(page);
        emit Page<TPrintPage>().ControlsEnabled(false);
        EXPECT_FALSE(Find<QPushButton>("BtnZurueck")->isEnabled());
        emit Page<TPrintPage>().ControlsEnabled(true);
        EXPECT_EQ(Find<QPushButton>("BtnZurueck")->isEnabled(), enabled);
        EXPECT_TRUE(Find<QPushButton>("BtnWeiter")->isEnabled());
    }
}

TEST_F(MasterFixture, PrintPageButtonReadsDruckenUntilThePageIsLeft)
{
    const CancelPrintQuestion question;
    ShowPage(Page::PageDrucken);
    EXPECT_EQ(Find<QPushButton>("BtnWeiter")->text(), QStringLiteral("Dru&cken"));
    Find<QPushButton>("BtnWeiter")->click();
    EXPECT_EQ(question.Asked, 1);
    EXPECT_EQ(Tabs()->currentIndex(), Page::PageDrucken);
    Find<QPushButton>("BtnZurueck")->click();
    EXPECT_EQ(Tabs()->currentIndex(), Page::PageLayout);
    EXPECT_EQ(Find<QPushButton>("BtnWeiter")->text(), QStringLiteral("&Weiter >>"));
    ShowPage(Page::PageDrucken);
    ShowPage(Page::PageKartentyp); // by the tab
    EXPECT_EQ(Find<QPushButton>("BtnWeiter")->text(), QStringLiteral("&Weiter >>"));
}

// The print page's button prints in every language; a language chosen there gives it the new
// language's "Drucken", not the caption the other pages use.
TEST_F(MasterFixture, PrintButtonKeepsItsCaptionThroughLanguageSwitches)
{
    const auto german = qScopeGuard([] { Localizer().SwitchLanguage(0); });
    ShowPage(Page::PageDrucken);
    for (const char *item : {"mnuSpracheEng", "mnuSpracheFra", "mnuSpracheUng", "mnuSpracheDeu"}) {
        SCOPED_TRACE(item);
        FMaster->findChild<QAction *>(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(Find<QPushButton>("BtnWeiter")->text(), FMaster->GetText(QStringLiteral("Drucken")));
        EXPECT_FALSE(Find<QPushButton>("BtnWeiter")->text().endsWith(QStringLiteral(">>")));
    }
    FMaster->findChild<QAction *>(QStringLiteral("mnuSpracheEng"))->trigger();
    ShowPage(Page::PageLayout);
    EXPECT_EQ(Find<QPushButton>("BtnWeiter")->text(), FMaster->GetText(QStringLiteral("Weiter")) + " >>");
    EXPECT_NE(Find<QPushButton>("BtnWeiter")->text(), QStringLiteral("&Weiter >>"));
}

// The own-data page's advert shows in German only; a language chosen while the page is in front
// shows or hides it at once.
TEST_F(MasterFixture, OwnDataAdvertFollowsALanguageChosenOnThePage)
{
    const auto german = qScopeGuard([] { Localizer().SwitchLanguage(0); });
    ShowPage(Page::PageEigeneDaten);
    ASSERT_FALSE(Find<QLabel>("imgWerbung")->pixmap().isNull()) << "the program carries no advert";
    EXPECT_TRUE(Find<QLabel>("imgWerbung")->isVisible());
    FMaster->findChild<QAction *>(QStringLiteral("mnuSpracheEng"))->trigger();
    EXPECT_FALSE(Find<QLabel>("imgWerbung")->isVisible());
    FMaster->findChild<QAction *>(QStringLiteral("mnuSpracheDeu"))->trigger();
    EXPECT_TRUE(Find<QLabel>("imgWerbung")->isVisible());
}

// A page lower than the design's (a laptop screen at a scale of 1.25 leaves about 500 pixels)
// shows its advert whole, smaller, below what stands above it, or not at all: never cut off at
// the panel's foot.
struct LowPageRow
{
    const char *name;
    int page;
    const char *pageName;
    const char *advert;
    const char *above; // the group the advert stays below, or nullptr
};

void PrintTo(const LowPageRow &row, std::ostream *os)
{
    *os << row.name;
}

class AdvertOnALowPage : public MasterFixture, public ::testing::WithParamInterface<LowPageRow>
{
};

TEST_P(AdvertOnALowPage, StaysWhole)
{
    const LowPageRow &row = GetParam();
    Find<QRadioButton>("rbBeidseitig")->click();
    ShowPage(row.page);
    auto *advert = Find<QLabel>(row.advert);
    QWidget *panel = advert->parentWidget();
    auto *page = Find<QWidget>(row.pageName);
    const QSize design = advert->size();
    ASSERT_GT(design.height(), 0);
    for (const int height : {600, 520, 480, 420}) {
        SCOPED_TRACE(height);
        page->resize(page->width(), height);
        ASSERT_EQ(panel->height(), height);
        const QRect placed = advert->geometry();
        EXPECT_LE(placed.bottom(), panel->height() - 1);
        if (row.above)
            EXPECT_GT(placed.top(), Find<QGroupBox>(row.above)->geometry().bottom());
        // Smaller keeps its shape; too small takes no room at all.
        if (placed.height() > 0) {
            EXPECT_GE(placed.height(), design.height() / 2);
            EXPECT_NEAR(double(placed.width()) / placed.height(),
                        double(design.width()) / design.height(), 0.02);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AdvertOnALowPage,
    ::testing::Values(
        LowPageRow{"CardType", Page::PageKartentyp, "tsVisitenkartentyp", "imgWerbungKartentyp",
                   nullptr},
        LowPageRow{"OwnData", Page::PageEigeneDaten, "tsEigeneDaten", "imgWerbung",
                   "gbFirmendaten"},
        LowPageRow{"Back", Page::PageRueckseite, "tsRueckseite", "imgWerbungRueckseite",
                   "gbLogoRueckseite"},
        LowPageRow{"Print", Page::PageDrucken, "tsDrucken", "imgWerbungDrucken", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// Every advert picture opens the advert's web page.
struct AdvertClickRow
{
    const char *name;
    int page;
    const char *picture;
};

void PrintTo(const AdvertClickRow &row, std::ostream *os)
{
    *os << row.name;
}

class AdvertClick : public MasterFixture, public ::testing::WithParamInterface<AdvertClickRow>
{
protected:
    void SetUp() override
    {
        FDialogs.OnOpen = [this](const QUrl &url) {
            FOpened.push_back(url);
            return true;
        };
        MasterFixture::SetUp();
    }

    TScriptedDialogs FDialogs;
    std::vector<QUrl> FOpened;
};

TEST_P(AdvertClick, OpensTheAdvertAddress)
{
    const AdvertClickRow &row = GetParam();
    Find<QRadioButton>("rbBeidseitig")->click();
    ShowPage(row.page);
    auto *picture = FMaster->findChild<QLabel *>(QString::fromLatin1(row.picture));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isVisible());
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_EQ(FOpened[0], DocumentUrl(AdvertAddress(QString())));
    EXPECT_TRUE(FOpened[0].scheme().startsWith(QStringLiteral("http")));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AdvertClick,
    ::testing::Values(AdvertClickRow{"CardType", Page::PageKartentyp, "imgWerbungKartentyp"},
                      AdvertClickRow{"OwnData", Page::PageEigeneDaten, "imgWerbung"},
                      AdvertClickRow{"Back", Page::PageRueckseite, "imgWerbungRueckseite"},
                      AdvertClickRow{"Print", Page::PageDrucken, "imgWerbungDrucken"}),
    [](const ::testing::TestParamInfo<AdvertClickRow> &info) { return info.param.name; });

// The number of sheets: a text that is not a whole number counts as 1 and a number out of range
// is brought into it, when the field is left and when a run reads the field it was typed into.
struct SheetTextRow
{
    const char *name;
    QString typed;
    int sheets;
};

void PrintTo(const SheetTextRow &row, std::ostream *os)
{
    *os << row.name;
}

class SheetCount : public MasterFixture, public ::testing::WithParamInterface<SheetTextRow>
{
protected:
    // The field holding 5, then the row's text typed over it.
    void Type()
    {
        ShowPage(Page::PageDrucken);
        Find<QSpinBox>("seAnzahl")->setValue(5);
        Find<QSpinBox>("seAnzahl")->setFocus();
        Find<QSpinBox>("seAnzahl")->selectAll();
        QTest::keyClick(Find<QSpinBox>("seAnzahl"), Qt::Key_Backspace);
        QTest::keyClicks(Find<QSpinBox>("seAnzahl"), GetParam().typed);
    }
};

TEST_P(SheetCount, CountsWhenTheFieldIsLeft)
{
    Type();
    QTest::keyClick(Find<QSpinBox>("seAnzahl"), Qt::Key_Return);
    EXPECT_EQ(Find<QSpinBox>("seAnzahl")->value(), GetParam().sheets);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(),
              QStringLiteral("entspricht %1 Visitenkarten").arg(GetParam().sheets * 10));
}

TEST_P(SheetCount, CountsWhenTheRunReadsIt)
{
    Type();
    TScriptedDialogs dialogs;
    QString asked;
    dialogs.OnMessageBox = [&asked](QMessageBox &box) {
        asked = box.text();
        return QMessageBox::Cancel;
    };
    Find<QAction>("mnuDateiDrucken")->trigger();
    EXPECT_EQ(asked, QStringLiteral("Bitte legen Sie %1 Visitenkartenbogen in den Drucker ein")
                         .arg(GetParam().sheets));
}

INSTANTIATE_TEST_SUITE_P(Texts, SheetCount,
                         ::testing::Values(SheetTextRow{"Empty", QString(), 1},
                                           SheetTextRow{"Zero", QStringLiteral("0"), 1},
                                           SheetTextRow{"WholeNumber", QStringLiteral("3"), 3}),
                         [](const ::testing::TestParamInfo<SheetTextRow> &info) {
                             return info.param.name;
                         });

TEST_F(MasterFixture, CardCountLabelFollowsSheetsAndKind)
{
    ShowPage(Page::PageDrucken);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("entspricht 10 Visitenkarten"));
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    ShowPage(Page::PageLayout);
    ShowPage(Page::PageDrucken);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("entspricht 5 Visitenkarten"));
}

// The groups below the extra-text groups move up when those are hidden.
struct StackRow
{
    const char *name;
    bool folded;
    int page;
    const char *group;
    bool visible;
    int top;
};

void PrintTo(const StackRow &row, std::ostream *os)
{
    *os << row.name;
}

class GroupStacking : public MasterFixture, public ::testing::WithParamInterface<StackRow>
{
};

TEST_P(GroupStacking, PlacesTheGroups)
{
    const StackRow &row = GetParam();
    Find<QRadioButton>("rbBeidseitig")->click();
    (row.folded ? Find<QRadioButton>("rbKlappvisitenkarte") : Find<QRadioButton>("rbStandardkarte"))
        ->click();
    ShowPage(Page::PageKartentyp);
    ShowPage(row.page);
    auto *box = FMaster->findChild<QGroupBox *>(QString::fromLatin1(row.group));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isVisibleTo(box->parentWidget()), row.visible);
    if (row.visible) {
        EXPECT_EQ(box->y(), row.top);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GroupStacking,
    ::testing::Values(
        StackRow{"FoldedExtraText", true, Page::PageEigeneDaten, "gbExtraText", true, 279},
        StackRow{"FoldedLogo", true, Page::PageEigeneDaten, "gbFirmendaten", true, 375},
        StackRow{"StandardExtraTextHidden", false, Page::PageEigeneDaten, "gbExtraText", false, 0},
        StackRow{"StandardLogoMovesUp", false, Page::PageEigeneDaten, "gbFirmendaten", true, 279},
        StackRow{"FoldedBackExtraText", true, Page::PageRueckseite, "gbExtraTextRueckseite", true,
                 153},
        StackRow{"FoldedBackLogo", true, Page::PageRueckseite, "gbLogoRueckseite", true, 249},
        StackRow{"StandardBackLogoMovesUp", false, Page::PageRueckseite, "gbLogoRueckseite", true,
                 153}),
    [](const ::testing::TestParamInfo<StackRow> &info) { return info.param.name; });

// The advert on the own-data page: only for standard cards, only in German.
struct AdvertRow
{
    const char *name;
    bool folded;
    bool german;
    bool visible;
};

void PrintTo(const AdvertRow &row, std::ostream *os)
{
    *os << row.name;
}

QByteArray LanguageFile(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

class AdvertVisibility : public MasterFixture, public ::testing::WithParamInterface<AdvertRow>
{
protected:
    void TearDown() override
    {
        MasterFixture::TearDown();
        ResetLocalizer({});
        EnsureLocalizerUi();
    }
};

TEST_P(AdvertVisibility, OwnDataAdvertFollowsKindAndLanguage)
{
    const AdvertRow &row = GetParam();
    if (!row.german) {
        // An English language resource beside the German one.
        TLanguageSource source;
        const QByteArray english = LanguageFile(QStringLiteral("[TMaster]\r\nWeiter=Next\r\n"));
        source.Exists = [](int id) { return id == 100 || id == 101; };
        source.Read = [english](int id) -> std::optional<QByteArray> {
            if (id == 101)
                return english;
            return std::nullopt;
        };
        Localizer().SetLanguageSource(source);
        Localizer().SwitchLanguage(1);
        ASSERT_EQ(Localizer().LanguageIndex(), 1);
    }
    // The advert picture travels with the program's resources; a stand-in here.
    QPixmap picture(333, 198);
    picture.fill(Qt::blue);
    for (QLabel *advert :
         {Find<QLabel>("imgWerbung"), Find<QLabel>("imgWerbungKartentyp"),
          Find<QLabel>("imgWerbungRueckseite"), Find<QLabel>("imgWerbungDrucken")}) {
        advert->setPixmap(picture);
        advert->show();
    }
    (row.folded ? Find<QRadioButton>("rbKlappvisitenkarte") : Find<QRadioButton>("rbStandardkarte"))
        ->click();
    ShowPage(Page::PageKartentyp);
    ShowPage(Page::PageEigeneDaten);
    EXPECT_EQ(Find<QLabel>("imgWerbung")->isVisibleTo(Find<QWidget>("panEigeneDaten")),
              row.visible);
    // The other pages keep theirs in every language.
    EXPECT_TRUE(Find<QLabel>("imgWerbungKartentyp")->isVisibleTo(Find<QWidget>("Panel1")));
}

INSTANTIATE_TEST_SUITE_P(Rule, AdvertVisibility,
                         ::testing::Values(AdvertRow{"StandardGerman", false, true, true},
                                           AdvertRow{"FoldedGerman", true, true, false},
                                           AdvertRow{"StandardEnglish", false, false, false}),
                         [](const ::testing::TestParamInfo<AdvertRow> &info) {
                             return info.param.name;
                         });

TEST_F(MasterFixture, TheBuiltInAdvertShowsOnTheOtherPages)
{
    for (QLabel *advert :
         {Find<QLabel>("imgWerbungKartentyp"), Find<QLabel>("imgWerbungRueckseite"),
          Find<QLabel>("imgWerbungDrucken")}) {
        EXPECT_TRUE(advert->isVisibleTo(advert->parentWidget())) << advert->objectName().data();
        EXPECT_FALSE(advert->pixmap().isNull()) << advert->objectName().data();
    }
}

// The window's size limit and the buttons centred under the pages.
struct ResizeRow
{
    const char *name;
    int width;
    int height;
};

void PrintTo(const ResizeRow &row, std::ostream *os)
{
    *os << row.name;
}

class WindowResize : public MasterFixture, public ::testing::WithParamInterface<ResizeRow>
{
};

TEST_P(WindowResize, KeepsMinimumAndCentresButtons)
{
    const ResizeRow &row = GetParam();
    FMaster->resize(row.width, row.height);
    QApplication::processEvents();
    EXPECT_GE(FMaster->width(), 740);
    EXPECT_GE(FMaster->height(), 725);
    const QWidget *client = FMaster->centralWidget();
    const QRect back = Find<QPushButton>("BtnZurueck")->geometry();
    const QRect next = Find<QPushButton>("BtnWeiter")->geometry();
    EXPECT_EQ(back.size(), QSize(90, 25));
    EXPECT_EQ(next.size(), QSize(90, 25));
    EXPECT_EQ(next.left() - back.right() - 1, 8);
    EXPECT_LE(std::abs((back.left() + next.right() + 1) - client->width()), 1);
    EXPECT_EQ(client->height() - back.bottom() - 1, 8);
    EXPECT_EQ(back.top(), next.top());
    const QRect pages = Tabs()->geometry();
    EXPECT_EQ(pages.left(), 8);
    EXPECT_EQ(pages.top(), Find<QFrame>("bvTop")->height() + 8);
    EXPECT_EQ(client->width() - pages.right() - 1, 8);
    EXPECT_EQ(back.top() - pages.bottom() - 1, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowResize,
    ::testing::Values(ResizeRow{"TooSmall", 500, 400}, ResizeRow{"Minimum", 740, 725},
                      ResizeRow{"Design", 925, 725}, ResizeRow{"Large", 1301, 900}),
    [](const ::testing::TestParamInfo<ResizeRow> &info) { return info.param.name; });

// The preview's world for every combination of kind, sides and rotation.
struct WorldRow
{
    const char *name;
    bool folded;
    bool twoSided;
    const char *layout;
    float width;
    float height;
};

void PrintTo(const WorldRow &row, std::ostream *os)
{
    *os << row.name;
}

class PreviewWorld : public MasterFixture, public ::testing::WithParamInterface<WorldRow>
{
};

TEST_P(PreviewWorld, FollowsCardSidesAndRotation)
{
    const WorldRow &row = GetParam();
    (row.folded ? Find<QRadioButton>("rbKlappvisitenkarte") : Find<QRadioButton>("rbStandardkarte"))
        ->click();
    (row.twoSided ? Find<QRadioButton>("rbBeidseitig") : Find<QRadioButton>("rbEinseitig"))
        ->click();
    const int index = FMaster->Doc().Kartenlayouts().IndexOfName(QString::fromLatin1(row.layout));
    ASSERT_GE(index, 0);
    SelectIndex(index);
    EXPECT_FLOAT_EQ(Preview()->WorldWidth(), row.width);
    EXPECT_FLOAT_EQ(Preview()->WorldHeight(), row.height);
    EXPECT_FLOAT_EQ(Preview()->TemplateWidth(), row.width);
    EXPECT_FLOAT_EQ(Preview()->TemplateHeight(), row.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewWorld,
    ::testing::Values(WorldRow{"StandardOneSided", false, false, "100", 85, 55},
                      WorldRow{"StandardTwoSided", false, true, "100", 85, 118.25f},
                      WorldRow{"FoldedTwoSided", true, true, "100", 170, 118.25f},
                      WorldRow{"PortraitOneSided", false, false, "111", 55, 85},
                      WorldRow{"PortraitTwoSided", false, true, "111", 118.25f, 85}),
    [](const ::testing::TestParamInfo<WorldRow> &info) { return info.param.name; });

// The first start fills the card before a language is loaded, so its sample data are the German
// ones even for a user whose stored language has its own sample card; the language still applies.
TEST_F(MasterFixture, FirstStartShowsTheGermanSampleCardInAnyLanguage)
{
    FMaster.reset();
    TLanguageSource source;
    const QByteArray english = LanguageFile(QStringLiteral(
        "[TMaster]\r\nWeiter=Next\r\n[Adresse]\r\nName=John Smith\r\nTitel=Dr\r\n"));
    source.Exists = [](int id) { return id == 100 || id == 101; };
    source.Read = [english](int id) -> std::optional<QByteArray> {
        if (id == 101)
            return english;
        return std::nullopt;
    };
    Localizer().SetLanguageSource(source);
    Settings().WriteInteger(QString(), QStringLiteral("Sprache"), 1);
    Recreate();

    EXPECT_EQ(Localizer().LanguageIndex(), 1);
    EXPECT_TRUE(Find<QPushButton>("BtnWeiter")->text().startsWith(QStringLiteral("Next")));
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Heinz Mustermann"));
    EXPECT_EQ(Find<QLineEdit>("edTitel")->text(), QStringLiteral("Dr. med."));

    FMaster.reset();
    ResetLocalizer({});
    EnsureLocalizerUi();
}

// A first start places the window, frame included, inside the work area, also where the
// first-start size raised to the minimum height would run past its bottom.
TEST_F(MasterFixture, FirstStartKeepsTheWindowInsideTheWorkArea)
{
    const QRect work = FMaster->screen()->availableGeometry();
    const QRect outer = FMaster->frameGeometry();
    EXPECT_TRUE(work.contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    EXPECT_EQ(FMaster->minimumHeight(), std::min(725, work.height()));
    EXPECT_EQ(FMaster->width(), 795);
}

TEST_F(MasterFixture, AssistantAppearsOnceAfterFirstActivation)
{
    FMaster.reset(); // the assistant stores its option when it goes
    Settings().WriteBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"), false);
    Recreate();
    EXPECT_TRUE(Find<QAction>("mnuAssistentBeimStartAnzeigen")->isChecked());
    FMaster->activateWindow();
    QApplication::postEvent(FMaster.get(), new QEvent(QEvent::WindowActivate));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(FMaster->HelpWindow().isVisible());
    FMaster->HelpWindow().hide();
    QApplication::postEvent(FMaster.get(), new QEvent(QEvent::WindowActivate));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(FMaster->HelpWindow().isVisible());
}

TEST_F(MasterFixture, AssistantStaysAwayWhenSwitchedOff)
{
    EXPECT_FALSE(Find<QAction>("mnuAssistentBeimStartAnzeigen")->isChecked());
    QApplication::postEvent(FMaster.get(), new QEvent(QEvent::WindowActivate));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(FMaster->HelpWindow().isVisible());
}

TEST_F(MasterFixture, ClosingStoresTheCardAndThePlacement)
{
    Find<QLineEdit>("edName")->setText(QStringLiteral("Erika Musterfrau"));
    // A place where the window fits with its frame comes back as it was.
    FMaster->move(40, 30);
    FMaster->resize(750, 740);
    QApplication::processEvents();
    FMaster.reset();
    Recreate();
    EXPECT_EQ(FMaster->Doc().Name(), QStringLiteral("Erika Musterfrau"));
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Erika Musterfrau"));
    EXPECT_EQ(FMaster->size(), QSize(750, 740));
    EXPECT_EQ(FMaster->pos(), QPoint(40, 30));
}

} // namespace

namespace {

// The distance the layout options keep to the bottom of their page.
int DesignGap(TMaster *)
{
    return 597 - 585;
}

// The share of an image's pixels that have a colour, black meaning dark ink of any hue.
struct TPixelShare
{
    double Share(const QImage &image, const QColor &colour) const
    {
        if (image.isNull())
            return 0;
        const bool ink = colour == Qt::black;
        const QRgb wanted = colour.rgb() | 0xFF000000u;
        qsizetype n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                n += ink ? qGray(row[x]) < 96 : (row[x] | 0xFF000000u) == wanted;
        }
        return double(n) / (double(image.width()) * image.height());
    }
};

// Every page shows its controls and, beside them, the preview of the card. With
// ZETTARO_SCREENSHOTS set to a folder, writes a picture of every page there (to look at the
// window while working on it). With
// ZETTARO_SCREENSHOT_LANGUAGE set to a language code ("fra") or index, the window starts in
// that language as the program does from its stored choice, with that language's sample card.
TEST_F(MasterFixture, EveryPagePaints)
{
    const QString folder = qEnvironmentVariable("ZETTARO_SCREENSHOTS");
    const QString language = qEnvironmentVariable("ZETTARO_SCREENSHOT_LANGUAGE");
    const auto german = qScopeGuard([&language] {
        if (!language.isEmpty())
            Localizer().SwitchLanguage(0);
    });
    if (!language.isEmpty()) {
        bool isIndex = false;
        int index = language.toInt(&isIndex);
        for (int i = 0; !isIndex && i < LanguageCount; ++i) {
            if (language.compare(QLatin1String(Languages[i].Code), Qt::CaseInsensitive) == 0) {
                index = i;
                isIndex = true;
            }
        }
        ASSERT_TRUE(isIndex) << "unknown language " << language.toStdString();
        Settings().WriteInteger(QString(), QStringLiteral("Sprache"), index);
        Recreate();
        ASSERT_EQ(Localizer().LanguageIndex(), index);
        const auto sample = [](const char *key) {
            return GetSectionText(QStringLiteral("Adresse"), QString::fromLatin1(key))
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        };
        Find<QLineEdit>("edTitel")->setText(sample("Titel"));
        Find<QLineEdit>("edName")->setText(sample("Name"));
        Find<QPlainTextEdit>("meBeruf")->setPlainText(sample("Beruf"));
        Find<QPlainTextEdit>("meAdresse")->setPlainText(sample("Adresse"));
        Find<QPlainTextEdit>("meTele")->setPlainText(sample("TelefonFax"));
    }
    Find<QRadioButton>("rbBeidseitig")->click();
    Find<QRadioButton>("rbStandardkarte")->click();
    const TPixelShare share;
    for (int page = 0; page < Tabs()->count(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ShowPage(page);
        const QImage shot = FMaster->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        if (!folder.isEmpty())
            shot.save(QStringLiteral("%1/page%2.png").arg(folder).arg(page));
        // The preview sits beside the page's panel: its green ground with the white card (front
        // and back) and the card's ink on it.
        QWidget *current = Find<QTabWidget>("pcMain")->currentWidget();
        EXPECT_EQ(Find<QWidget>("panContainerVorschau")->parentWidget(), current);
        const QRect preview(Find<QFrame>("panVorschau")->mapTo(FMaster.get(), QPoint(0, 0)),
                            Find<QFrame>("panVorschau")->size());
        const QImage previewShot = shot.copy(preview).convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(share.Share(previewShot, QColor(187, 227, 194)), 0.2);
        EXPECT_GT(share.Share(previewShot, Qt::white), 0.1);
        EXPECT_GT(share.Share(previewShot, Qt::black), 0.0005);
        // The page's own panel shows its controls, not an empty face.
        QWidget *panel =
            current->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).constFirst();
        const QRect panelRect(panel->mapTo(FMaster.get(), QPoint(0, 0)), panel->size());
        const QImage panelImage = shot.copy(panelRect).convertToFormat(QImage::Format_RGB32);
        const QColor face = panelImage.pixelColor(panelImage.width() - 2, 4);
        EXPECT_GT(CountPixelsNot(panelImage, face), panelImage.width() * 20) << "an empty panel";
    }
    // A folded card shows its extra-text group and a preview twice as wide.
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    ShowPage(TMaster::PageEigeneDaten);
    EXPECT_TRUE(Find<QGroupBox>("gbExtraText")->isVisible());
    if (!folder.isEmpty())
        FMaster->grab().toImage().save(QStringLiteral("%1/folded.png").arg(folder));
    Find<QRadioButton>("rbStandardkarte")->click();
    // A large window: the thumbnails take the height, the options stay at the bottom.
    FMaster->resize(1100, 900);
    ShowPage(TMaster::PageLayout);
    QApplication::processEvents();
    const QRect details = Find<QGroupBox>("gbLayoutDetails")->geometry();
    EXPECT_EQ(Find<QWidget>("panLayout")->height() - details.bottom() - 1,
              DesignGap(FMaster.get()));
    EXPECT_LT(Find<QGroupBox>("GroupBox4")->geometry().bottom(), details.top());
    if (!folder.isEmpty())
        FMaster->grab().toImage().save(QStringLiteral("%1/layout-large.png").arg(folder));
}

} // namespace
