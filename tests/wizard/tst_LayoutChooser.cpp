// The layout chooser: the grid's cells and keys, and the thumbnails it draws.

#include "WizardTestSupport.h"

#include "images/uRGBHSL.h"
#include "model/uDocument.h"
#include "windows/uFontCombo.h"
#include "windows/uMMWindow.h"
#include "wizard/uDrawGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include <ostream>

namespace {

using Page = TMaster::TPage;

// Keys in the grid; -1 as a start index moves nothing before the key.
struct KeyRow
{
    const char *name;
    bool eightLayouts;
    int start;
    Qt::Key key;
    int expected;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void PrintTo(const KeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class GridKeys : public MasterFixture, public ::testing::WithParamInterface<KeyRow>
{
};

TEST_P(GridKeys, MoveTheCurrentCell)
{
    const KeyRow &row = GetParam();
    if (row.eightLayouts) {
        Find<QRadioButton>("rbKlappvisitenkarte")->click();
        Find<QRadioButton>("rbBeidseitig")->click();
    }
    ShowPage(Page::PageLayout);
    SelectIndex(row.start);
    ASSERT_EQ(CurrentIndex(), row.start);
    QTest::keyClick(Grid(), row.key, row.modifiers);
    EXPECT_EQ(CurrentIndex(), row.expected);
    const TDocument &doc = FMaster->Doc();
    EXPECT_EQ(doc.Kartenlayout().Name, doc.Kartenlayouts().Items(row.expected)->Name);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridKeys,
    ::testing::Values(
        KeyRow{"RightWrapsToNextRow", false, 1, Qt::Key_Right, 2},
        KeyRow{"LeftWrapsToPreviousRow", false, 2, Qt::Key_Left, 1},
        KeyRow{"LeftInFirstCellStays", false, 0, Qt::Key_Left, 0},
        KeyRow{"RightWithinRow", false, 4, Qt::Key_Right, 5},
        KeyRow{"DownFromSecondColumnIntoShortLastRow", false, 13, Qt::Key_Down, 14},
        KeyRow{"DownFromFirstColumnIntoLastRow", false, 12, Qt::Key_Down, 14},
        KeyRow{"RightIntoEmptyCellRefused", false, 14, Qt::Key_Right, 14},
        KeyRow{"EndIntoEmptyCellRefused", false, 14, Qt::Key_End, 14},
        KeyRow{"UpFromLastRow", false, 14, Qt::Key_Up, 12},
        KeyRow{"EightLayoutsDownNormal", true, 5, Qt::Key_Down, 7},
        KeyRow{"EightLayoutsRightAtEndStays", true, 7, Qt::Key_Right, 7},
        KeyRow{"EightLayoutsRightWraps", true, 5, Qt::Key_Right, 6},
        // Home and End keep the row; with Ctrl they go to the grid's first and
        // last cell, an empty last cell being refused.
        KeyRow{"HomeKeepsTheRow", false, 9, Qt::Key_Home, 8},
        KeyRow{"EndKeepsTheRow", false, 8, Qt::Key_End, 9},
        KeyRow{"CtrlHomeToFirstCell", false, 9, Qt::Key_Home, 0, Qt::ControlModifier},
        KeyRow{"CtrlEndIntoEmptyLastCellRefused", false, 3, Qt::Key_End, 3, Qt::ControlModifier},
        KeyRow{"EightLayoutsCtrlEndToLastCell", true, 0, Qt::Key_End, 7, Qt::ControlModifier}),
    [](const ::testing::TestParamInfo<KeyRow> &info) { return info.param.name; });

TEST_F(MasterFixture, GridOfFifteenHasEightRowsAndAnEmptyLastCell)
{
    ShowPage(Page::PageLayout);
    EXPECT_EQ(Grid()->RowCount(), 8);
    EXPECT_EQ(Grid()->ColCount(), 2);
    SelectIndex(3);
    Grid()->SetTopRow(7);
    QApplication::processEvents();
    const QRect empty = Grid()->CellRect(1, 7);
    ASSERT_TRUE(Grid()->viewport()->rect().contains(empty.center()));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, empty.center());
    EXPECT_EQ(CurrentIndex(), 3);
    const QRect filled = Grid()->CellRect(0, 7);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, filled.center());
    EXPECT_EQ(CurrentIndex(), 14);
    EXPECT_EQ(FMaster->Doc().Kartenlayout().Name, QStringLiteral("122"));
}

TEST_F(MasterFixture, SelectingALayoutDoesNotMarkTheCardModified)
{
    TDocument &doc = FMaster->Doc();
    FMaster->UpdateControls();
    // UpdateControls marks the card modified (it sets the sides); start from a clean state.
    doc.SetTitel(doc.Titel());
    ShowPage(Page::PageLayout);
    const bool before = doc.Modified();
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(doc.Modified(), before);
}

TEST_F(MasterFixture, GridCellsFillTheVisibleHeight)
{
    ShowPage(Page::PageLayout);
    TDrawGrid *grid = Grid();
    EXPECT_EQ(grid->DefaultColWidth(), grid->ClientWidth() / 2);
    const int visible = grid->ClientHeight() / grid->DefaultRowHeight();
    EXPECT_GE(visible, 1);
    EXPECT_LT(grid->ClientHeight() - visible * grid->DefaultRowHeight(), visible);
    // A taller window shows more rows, each as high as the visible height allows.
    FMaster->resize(FMaster->width(), 1000);
    QApplication::processEvents();
    EXPECT_GT(grid->ClientHeight() / grid->DefaultRowHeight(), visible);
}

// The thumbnail's background: window colour, the highlight for the current cell with focus,
// their blend without focus.
struct CellRow
{
    const char *name;
    bool current;
    bool focused;
};

void PrintTo(const CellRow &row, std::ostream *os)
{
    *os << row.name;
}

class Thumbnail : public MasterFixture, public ::testing::WithParamInterface<CellRow>
{
};

TEST_P(Thumbnail, BackgroundAndCentredCard)
{
    const CellRow &row = GetParam();
    const QSize size(163, 143);
    const QImage cell = Page<TLayoutPage>().RenderLayoutCell(1, 0, size, row.current, row.focused);
    const QColor window = FMaster->palette().color(QPalette::Base);
    const QColor highlight = FMaster->palette().color(QPalette::Highlight);
    const QColor expected =
        !row.current ? window : (row.focused ? highlight : AverageColor(highlight, window));
    EXPECT_EQ(cell.pixelColor(3, 3).rgb(), expected.rgb());
    // The focus frame runs along the border of the focused current cell only.
    const bool frame = cell.pixelColor(0, 0).rgb() == QColor(Qt::black).rgb() ||
                       cell.pixelColor(1, 0).rgb() == QColor(Qt::black).rgb();
    EXPECT_EQ(frame, row.current && row.focused);

    // The card (landscape layout 101) spans s - 11 pixels and sits in the middle of the cell.
    const QImage inner = cell.copy(QRect(2, 2, size.width() - 4, size.height() - 4));
    const QRect card = InkBounds(inner, expected).translated(2, 2);
    const int s = std::min(size.width(), size.height());
    EXPECT_NEAR(card.width(), s - 11, 2);
    EXPECT_NEAR(card.center().x(), size.width() / 2, 2);
    EXPECT_NEAR(card.center().y(), size.height() / 2, 2);
}

INSTANTIATE_TEST_SUITE_P(States, Thumbnail,
                         ::testing::Values(CellRow{"Plain", false, false},
                                           CellRow{"CurrentWithoutFocus", true, false},
                                           CellRow{"CurrentWithFocus", true, true}),
                         [](const ::testing::TestParamInfo<CellRow> &info) {
                             return info.param.name;
                         });

TEST_F(MasterFixture, PortraitThumbnailIsUprightAndFolded)
{
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    const TDocument &doc = FMaster->Doc();
    const int index = doc.Kartenlayouts().IndexOfName(QStringLiteral("111"));
    ASSERT_GE(index, 0);
    const QSize size(163, 163);
    const QImage cell =
        Page<TLayoutPage>().RenderLayoutCell(index % 2, index / 2, size, false, false);
    const QRect card = InkBounds(cell, FMaster->palette().color(QPalette::Base));
    // Upright: the 85-mm side is the height, s - 11 pixels; a standard card also for a folded
    // document, whose kind is restored afterwards.
    EXPECT_NEAR(card.height(), 163 - 11, 2);
    // The width between the card's vertical outlines (text may run past the edge).
    int left = -1, right = -1;
    for (int x = 0; x < cell.width(); ++x) {
        int dark = 0;
        for (int y = 0; y < cell.height(); ++y)
            dark += qGray(cell.pixel(x, y)) < 96;
        if (dark > card.height() / 2) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    EXPECT_NEAR(right - left + 1, (163 - 11) * 55 / 85, 2);
    EXPECT_EQ(doc.Kartentyp(), 1);
}

TEST_F(MasterFixture, EmptyCellIsPlainWindowColour)
{
    const QImage cell = Page<TLayoutPage>().RenderLayoutCell(1, 7, QSize(150, 150), true, true);
    EXPECT_EQ(CountPixelsNot(cell, FMaster->palette().color(QPalette::Base)), 0);
}

// The views follow the card's notice: a change made on the card itself, past every page,
// repaints the preview and the thumbnails once. The thumbnails of a folded card borrow it as a
// standard card while they draw; that must not set off another repaint.
TEST_F(MasterFixture, AChangeOfTheCardRepaintsTheViewsOnce)
{
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    ShowPage(Page::PageLayout);
    QApplication::processEvents();
    PaintCounter previewPaints(Preview()->viewport());
    PaintCounter gridPaints(Grid()->viewport());
    FMaster->Doc().SetLinienAnzeigen(false);
    QApplication::processEvents();
    EXPECT_GE(previewPaints.Count, 1);
    EXPECT_GE(gridPaints.Count, 1);
    const int preview = previewPaints.Count;
    const int grid = gridPaints.Count;
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(previewPaints.Count, preview);
    EXPECT_EQ(gridPaints.Count, grid) << "the grid keeps painting itself";
}

TEST_F(MasterFixture, LayoutOptionsReachTheDocument)
{
    TDocument &doc = FMaster->Doc();
    Find<QCheckBox>("chLinien")->setChecked(false);
    EXPECT_FALSE(doc.LinienAnzeigen());
    Find<QCheckBox>("chLinien")->setChecked(true);
    EXPECT_TRUE(doc.LinienAnzeigen());
    Find<QRadioButton>("rbBeidseitig")->click();
    Find<QCheckBox>("cbTextZentrierenRueckseite")->setChecked(true);
    EXPECT_TRUE(doc.TextZentrierenRueckseite());
    if (Find<TFontComboBox>("cbFont")->count() > 1) {
        const int other = Find<TFontComboBox>("cbFont")->currentIndex() == 0 ? 1 : 0;
        Find<TFontComboBox>("cbFont")->setCurrentIndex(other);
        EXPECT_EQ(doc.Fontname(), Find<TFontComboBox>("cbFont")->itemText(other));
    }
    // Filling the controls does not write them back.
    doc.SetFontname(QString());
    FMaster->UpdateControls();
    EXPECT_TRUE(doc.Fontname().isEmpty());
}

// A font chosen for the card that goes away while the program runs (uninstalled, or an
// application font removed) is no choice of the user's: the card keeps its font name, which it
// is drawn in a substitute for, and the picker shows that substitute.
TEST_F(MasterFixture, VanishedFontLeavesTheCardsFontAlone)
{
    // Liberation Sans under a family name of the same length that no system has.
    const QByteArray original("Liberation Sans");
    const QByteArray renamed("Zettaro Schrift");
    ASSERT_EQ(original.size(), renamed.size());
    QByteArray bytes;
    {
        QFile file(
            QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    QByteArray wideOriginal, wideRenamed;
    for (qsizetype i = 0; i < original.size(); ++i) {
        wideOriginal.append('\0').append(original[i]);
        wideRenamed.append('\0').append(renamed[i]);
    }
    bytes.replace(original, renamed);
    bytes.replace(wideOriginal, wideRenamed);
    const QString family = QString::fromLatin1(renamed);
    int id = QFontDatabase::addApplicationFontFromData(bytes);
    ASSERT_GE(id, 0);
    const auto removeFont = qScopeGuard([&id] {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
    });
    ASSERT_GE(Find<TFontComboBox>("cbFont")->findText(family), 0);
    Find<TFontComboBox>("cbFont")->setCurrentIndex(Find<TFontComboBox>("cbFont")->findText(family));
    ASSERT_EQ(FMaster->Doc().Fontname(), family);

    QFontDatabase::removeApplicationFont(id);
    id = -1;
    QApplication::processEvents();
    EXPECT_EQ(Find<TFontComboBox>("cbFont")->findText(family), -1);
    EXPECT_EQ(FMaster->Doc().Fontname(), family);
    EXPECT_EQ(Find<TFontComboBox>("cbFont")->SelectedFontName(), QFontInfo(QFont(family)).family());
}

} // namespace
