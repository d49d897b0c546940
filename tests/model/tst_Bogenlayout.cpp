/*
 * Checks sheet geometry and card orientation. A sheet starts as the standard layout, ten 85 x 55
 * mm cards in two columns on a 210 x 297 mm page, and switches to the folded layout, five 170 x 55
 * mm cards in one column, and back; the whole geometry is captured into one aggregate so each
 * switch is checked field by field. Slot origins are checked for both layouts, along with the fact
 * that every checked slot ends on the paper. IsRotated is checked for each pairing of a design's
 * orientation with a slot's.
 */
#include "ModelTestSupport.h"

#include "model/uBogenlayout.h"
#include "model/uKartenlayout.h"

#include <gtest/gtest.h>

using ModelTest::RowName;

namespace {

struct Geometry
{
    // The field order must match geometryOf and the brace-initialised Standard and Folded
    // constants, since aggregate initialisation assigns by position.
    float sheetWidth, sheetHeight, cardWidth, cardHeight, marginLeft, marginTop, gapX, gapY;
    int columns, rows;
};

Geometry geometryOf(const TBogenlayout &b)
{
    return {b.SheetWidth, b.SheetHeight, b.CardWidth, b.CardHeight, b.MarginLeft,
            b.MarginTop,  b.GapX,        b.GapY,      b.Columns,    b.Rows};
}

void expectGeometry(const TBogenlayout &b, const Geometry &g)
{
    // Each field is compared separately so a failure names the field; exact float equality holds
    // because every value is a whole number.
    const Geometry a = geometryOf(b);
    EXPECT_EQ(a.sheetWidth, g.sheetWidth);
    EXPECT_EQ(a.sheetHeight, g.sheetHeight);
    EXPECT_EQ(a.cardWidth, g.cardWidth);
    EXPECT_EQ(a.cardHeight, g.cardHeight);
    EXPECT_EQ(a.marginLeft, g.marginLeft);
    EXPECT_EQ(a.marginTop, g.marginTop);
    EXPECT_EQ(a.gapX, g.gapX);
    EXPECT_EQ(a.gapY, g.gapY);
    EXPECT_EQ(a.columns, g.columns);
    EXPECT_EQ(a.rows, g.rows);
}

// Standard: 15 + 2 * 85 + 10 = 195 mm across, leaving 15 mm on the right; 10 + 5 * 55 = 285 mm
// down, leaving 12 mm at the bottom.
const Geometry Standard{210, 297, 85, 55, 15, 10, 10, 0, 2, 5};
// Folded: 20 + 170 = 190 mm across, leaving 20 mm on the right; the height is the same as in the
// standard layout.
const Geometry Folded{210, 297, 170, 55, 20, 10, 0, 0, 1, 5};

TEST(Bogenlayout, GeometriesAndSwitching)
{
    TBogenlayout sheet;
    expectGeometry(sheet, Standard);
    // The slot count is columns times rows: 2 * 5 here, 1 * 5 once folded.
    EXPECT_EQ(sheet.SlotCount(), 10);
    sheet.SetFolded();
    expectGeometry(sheet, Folded);
    EXPECT_EQ(sheet.SlotCount(), 5);
    // Switching back restores every field, not just the card size.
    sheet.SetStandard();
    expectGeometry(sheet, Standard);
}

// Every slot of both sheets, with the right and bottom edges that must stay on the paper.
struct SlotRow
{
    std::string name;
    bool folded;
    int column, row;
    double x, y;
};
void PrintTo(const SlotRow &row, std::ostream *os)
{
    *os << row.name;
}

class SlotOrigin : public testing::TestWithParam<SlotRow>
{
};

TEST_P(SlotOrigin, FollowsMarginsCardsAndGaps)
{
    TBogenlayout sheet;
    if (GetParam().folded)
        sheet.SetFolded();
    // The origin is the margin plus whole card-and-gap steps: column 1 gives 15 + 1 * (85 + 10) =
    // 110 and row 2 gives 10 + 2 * (55 + 0) = 120.
    const QPointF p = sheet.SlotOrigin(GetParam().column, GetParam().row);
    EXPECT_DOUBLE_EQ(p.x(), GetParam().x);
    EXPECT_DOUBLE_EQ(p.y(), GetParam().y);
    // Whatever the slot, the card must end on the sheet.
    EXPECT_LE(p.x() + sheet.CardWidth, sheet.SheetWidth);
    EXPECT_LE(p.y() + sheet.CardHeight, sheet.SheetHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotOrigin,
                         testing::Values(SlotRow{"StandardFirst", false, 0, 0, 15, 10},
                                         SlotRow{"StandardSecondColumn", false, 1, 0, 110, 10},
                                         SlotRow{"StandardSecondRow", false, 0, 1, 15, 65},
                                         SlotRow{"StandardMiddle", false, 1, 2, 110, 120},
                                         SlotRow{"StandardLast", false, 1, 4, 110, 230},
                                         SlotRow{"FoldedFirst", true, 0, 0, 20, 10},
                                         SlotRow{"FoldedFourthRow", true, 0, 3, 20, 175},
                                         SlotRow{"FoldedLast", true, 0, 4, 20, 230}),
                         RowName());

TEST(Bogenlayout, LastSlotsEndWhereTheSheetLeavesItsMargins)
{
    TBogenlayout sheet;
    // The last slots end at 195 and 285 mm, the margin-derived edges worked out for Standard and
    // Folded.
    QPointF p = sheet.SlotOrigin(1, 4);
    EXPECT_DOUBLE_EQ(p.x() + sheet.CardWidth, 195);
    EXPECT_DOUBLE_EQ(p.y() + sheet.CardHeight, 285);
    sheet.SetFolded();
    p = sheet.SlotOrigin(0, 4);
    EXPECT_DOUBLE_EQ(p.x() + sheet.CardWidth, 190);
    EXPECT_DOUBLE_EQ(p.y() + sheet.CardHeight, 285);
}

struct RotRow
{
    std::string name;
    float designWidth, designHeight;
    float cardWidth, cardHeight;
    bool rotated;
};
void PrintTo(const RotRow &row, std::ostream *os)
{
    *os << row.name;
}

class Rotation : public testing::TestWithParam<RotRow>
{
};

// IsRotated is true only when one shape is strictly portrait and the other strictly landscape; a
// square design or a square slot never rotates.
TEST_P(Rotation, OnlyWhenOrientationsDiffer)
{
    TKartenlayout layout;
    layout.DesignWidth = GetParam().designWidth;
    layout.DesignHeight = GetParam().designHeight;
    TBogenlayout sheet;
    // Only the slot size is changed, so the rest of the standard geometry plays no part in the
    // result.
    sheet.CardWidth = GetParam().cardWidth;
    sheet.CardHeight = GetParam().cardHeight;
    EXPECT_EQ(IsRotated(layout, sheet), GetParam().rotated);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rotation,
                         testing::Values(RotRow{"PortraitOnStandard", 55, 85, 85, 55, true},
                                         RotRow{"LandscapeOnStandard", 85, 55, 85, 55, false},
                                         RotRow{"PortraitOnFolded", 55, 85, 170, 55, true},
                                         RotRow{"LandscapeOnFolded", 85, 55, 170, 55, false},
                                         RotRow{"SquareLayout", 60, 60, 85, 55, false},
                                         RotRow{"LandscapeInPortraitSlot", 85, 55, 55, 85, true},
                                         RotRow{"PortraitInPortraitSlot", 55, 85, 55, 85, false},
                                         RotRow{"PortraitInSquareSlot", 55, 85, 60, 60, false},
                                         RotRow{"SquareInSquareSlot", 60, 60, 60, 60, false}),
                         RowName());

} // namespace
