// The rules of a print run without a printer: who makes the copies, the passes and their pages,
// the print position and its limit.

#include "RenderTestSupport.h"

#include "model/uDocument.h"
#include "printing/uPrintJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using namespace RenderTest;

// The driver makes the copies only when it takes more than the number of sheets.
struct CopiesRow
{
    const char *name;
    int sheets;
    int maxCopies;
    bool twoSided;
    int driverCopies;
    std::size_t pagesPerPass;
};

void PrintTo(const CopiesRow &row, std::ostream *os)
{
    *os << row.name;
}

class PrintJobCopies : public ::testing::TestWithParam<CopiesRow>
{
};

TEST_P(PrintJobCopies, DecideWhoMakesThemAndHowManyPagesEachPassSends)
{
    const CopiesRow &row = GetParam();
    const auto document = MakeDocument();
    document->SetMitRueckseite(row.twoSided);
    const TPrintJob job(*document, {row.sheets, FloatPoint(0, 0)}, row.maxCopies);
    EXPECT_EQ(job.DriverCopies(), row.driverCopies);

    const std::vector<TPrintPass> &passes = job.Passes();
    ASSERT_EQ(passes.size(), row.twoSided ? 2u : 1u);
    EXPECT_EQ(passes[0].Sides, std::vector<std::uint8_t>(row.pagesPerPass, 0));
    EXPECT_FALSE(passes[0].AfterTurn);
    if (row.twoSided) {
        EXPECT_EQ(passes[1].Sides, std::vector<std::uint8_t>(row.pagesPerPass, 1));
        EXPECT_TRUE(passes[1].AfterTurn) << "the back pass waits for the turned stack";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PrintJobCopies,
    ::testing::Values(CopiesRow{"DriverTakesMore", 3, 999, false, 3, 1},
                      CopiesRow{"DriverTakesMoreTwoSided", 3, 999, true, 3, 1},
                      CopiesRow{"DriverTakesOneCopy", 3, 1, false, 0, 3},
                      CopiesRow{"DriverCannotTell", 3, TPrintJob::UnknownMaxCopies, true, 0, 3},
                      CopiesRow{"DriverTakesExactlyTheSheets", 3, 3, false, 0, 3},
                      CopiesRow{"OneSheetStillSetsOneCopy", 1, 999, false, 1, 1},
                      CopiesRow{"MostSheetsWithoutDriver", TPrintJob::MaxSheets,
                                TPrintJob::UnknownMaxCopies, true, 0, 99}),
    [](const ::testing::TestParamInfo<CopiesRow> &info) { return info.param.name; });

// The buttons stop at the limit; offsets from outside are refused beyond it.
struct OffsetRow
{
    const char *name;
    double offset;
    float clamped;
    bool inRange;
};

void PrintTo(const OffsetRow &row, std::ostream *os)
{
    *os << row.name;
}

class PrintJobOffsetLimit : public ::testing::TestWithParam<OffsetRow>
{
};

TEST_P(PrintJobOffsetLimit, HoldsTwentyMillimetresEitherWay)
{
    const OffsetRow &row = GetParam();
    if (std::isfinite(row.offset)) {
        EXPECT_EQ(TPrintJob::ClampOffset(float(row.offset)), row.clamped);
    }
    EXPECT_EQ(TPrintJob::IsOffsetInRange(row.offset), row.inRange);
}

INSTANTIATE_TEST_SUITE_P(
    Limit, PrintJobOffsetLimit,
    ::testing::Values(OffsetRow{"Inside", -19.5, -19.5f, true},
                      OffsetRow{"AtTheRightLimit", 20.0, 20.0f, true},
                      OffsetRow{"AtTheLeftLimit", -20.0, -20.0f, true},
                      OffsetRow{"OneStepPastRight", 20.5, 20.0f, false},
                      OffsetRow{"OneStepPastLeft", -20.5, -20.0f, false},
                      OffsetRow{"JustPastTheLimit", 20.000001, 20.0f, false},
                      OffsetRow{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0, false},
                      OffsetRow{"Infinite", std::numeric_limits<double>::infinity(), 0, false}),
    [](const ::testing::TestParamInfo<OffsetRow> &info) { return info.param.name; });

// A pass draws a sheet on every page, with a new page between two sheets and none after the
// last; every page sits at the print position.
TEST(PrintJobPass, PagesAtThePrintPositionWithNewPagesBetween)
{
    const auto document = MakeDocument();
    document->SetMitRueckseite(true);
    const TFloatPoint offset = FloatPoint(4.0f, -3.0f);
    TPrintJob job(*document, {3, offset});

    // Where an unshifted sheet of each side lands, for comparison.
    QRectF unshifted[2];
    for (std::uint8_t side : {0, 1}) {
        TSheet reference(50);
        TPrintJob plain(*document, {1, FloatPoint(0, 0)});
        plain.DrawSheet(*PrinterCanvas(reference), side);
        unshifted[side] = reference.InkMM();
        ASSERT_FALSE(unshifted[side].isNull());
    }

    for (const TPrintPass &pass : job.Passes()) {
        SCOPED_TRACE(pass.AfterTurn ? "back pass" : "front pass");
        TSheet sheet(50);
        std::vector<QImage> pages;
        bool done = false;
        {
            const auto canvas = PrinterCanvas(sheet);
            done = job.DrawPass(*canvas, pass, [&sheet, &pages] {
                pages.push_back(sheet.Image.copy());
                sheet.Image.fill(Qt::white);
                return true;
            });
        }
        pages.push_back(sheet.Image);
        EXPECT_TRUE(done);
        ASSERT_EQ(pages.size(), 3u) << "one page per sheet, no empty page after the last";
        const QRectF &expected = unshifted[pass.Sides.front()];
        for (const QImage &page : pages) {
            const QRectF ink = InkMM(page, sheet.PxPerMM());
            ASSERT_FALSE(ink.isNull());
            EXPECT_NEAR(ink.left() - expected.left(), offset.X, 0.1);
            EXPECT_NEAR(ink.top() - expected.top(), offset.Y, 0.1);
        }
    }
}

// A device that fails to start a page ends the pass there.
TEST(PrintJobPass, AFailedNewPageEndsThePass)
{
    const auto document = MakeDocument();
    TPrintJob job(*document, {5, FloatPoint(0, 0)});
    TSheet sheet(20);
    const auto canvas = PrinterCanvas(sheet);
    int newPages = 0;
    EXPECT_FALSE(job.DrawPass(*canvas, job.Passes().front(), [&newPages] {
        ++newPages;
        return newPages < 2;
    }));
    EXPECT_EQ(newPages, 2);
}

// The test page puts the card where the front pass puts it, shifted alike.
TEST(PrintJobTestPage, SitsWhereTheFrontPassPrints)
{
    const auto document = MakeDocument();
    const TFloatPoint offset = FloatPoint(-2.5f, 6.0f);
    TSheet front(50), test(50);
    {
        TPrintJob job(*document, {1, offset});
        job.DrawSheet(*PrinterCanvas(front), 0);
        job.DrawTestPage(*PrinterCanvas(test));
    }
    // The first slot's card: the test page draws the card there and outlines elsewhere.
    const QRectF slot(15.0 + offset.X + 1, 10.0 + offset.Y + 1, 83, 53);
    const QRectF frontInk = front.InkMM(slot);
    const QRectF testInk = test.InkMM(slot);
    ASSERT_FALSE(frontInk.isNull());
    EXPECT_NEAR(testInk.left(), frontInk.left(), 0.1);
    EXPECT_NEAR(testInk.top(), frontInk.top(), 0.1);
}

} // namespace
