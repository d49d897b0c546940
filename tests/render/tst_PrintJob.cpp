// The rules of a print run without a printer: who makes the copies, the passes and their pages,
// and where each pass prints.

#include "RenderTestSupport.h"

#include "model/uDocument.h"
#include "printing/uPrintJob.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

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
    const TPrintJob job(*document, {row.sheets, {}}, row.maxCopies);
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

// The offset buttons stop at the limit.
struct ClampRow
{
    const char *name;
    float offset;
    float clamped;
};

void PrintTo(const ClampRow &row, std::ostream *os)
{
    *os << row.name;
}

class OffsetLimit : public ::testing::TestWithParam<ClampRow>
{
};

TEST_P(OffsetLimit, HoldsTwentyMillimetresEitherWay)
{
    EXPECT_EQ(PrintPosition::ClampOffset(GetParam().offset), GetParam().clamped);
}

INSTANTIATE_TEST_SUITE_P(Limit, OffsetLimit,
                         ::testing::Values(ClampRow{"Inside", -19.5f, -19.5f},
                                           ClampRow{"AtTheRightLimit", 20.0f, 20.0f},
                                           ClampRow{"AtTheLeftLimit", -20.0f, -20.0f},
                                           ClampRow{"OneStepPastRight", 20.5f, 20.0f},
                                           ClampRow{"OneStepPastLeft", -20.5f, -20.0f},
                                           ClampRow{"Huge", 1e30f, 20.0f},
                                           ClampRow{"NotANumber", NAN, 0.0f}),
                         [](const ::testing::TestParamInfo<ClampRow> &info) {
                             return info.param.name;
                         });

// A pass draws a sheet on every page, with a new page between two sheets and none after the
// last; every page sits where its pass prints, the back with its own offsets.
TEST(PrintJobPass, PagesAtTheirPassPositionWithNewPagesBetween)
{
    const auto document = MakeDocument();
    document->SetMitRueckseite(true);
    TPrintPosition position;
    position.FrontX = 4.0f;
    position.FrontY = -3.0f;
    position.BackX = -2.5f;
    position.BackY = 5.0f;
    const TFloatPoint offsets[2] = {FloatPoint(4.0f, -3.0f), FloatPoint(-2.5f, 5.0f)};
    TPrintJob job(*document, {3, position});

    // Where an unshifted sheet of each side lands, for comparison.
    QRectF unshifted[2];
    for (std::uint8_t side : {0, 1}) {
        TSheet reference(50);
        TPrintJob plain(*document, {1, {}});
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
        const std::uint8_t side = pass.Sides.front();
        for (const QImage &page : pages) {
            const QRectF ink = InkMM(page, sheet.PxPerMM());
            ASSERT_FALSE(ink.isNull());
            EXPECT_NEAR(ink.left() - unshifted[side].left(), offsets[side].X, 0.1);
            EXPECT_NEAR(ink.top() - unshifted[side].top(), offsets[side].Y, 0.1);
        }
    }
}

// A device that fails to start a page ends the pass there.
TEST(PrintJobPass, AFailedNewPageEndsThePass)
{
    const auto document = MakeDocument();
    TPrintJob job(*document, {5, {}});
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
    TPrintPosition position;
    position.FrontX = offset.X;
    position.FrontY = offset.Y;
    TSheet front(50), test(50);
    {
        TPrintJob job(*document, {1, position});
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

// A team's run: the sheets the list needs, every sheet a page of its own, and which person
// each slot carries (slots along the rows, sheets filled in order).
struct TeamRow
{
    const char *name;
    int people;
    int cardsPerPerson;
    int sheets;
    // (sheet, slot, person; -1 for an empty slot)
    std::vector<std::array<int, 3>> cards;
};

void PrintTo(const TeamRow &row, std::ostream *os)
{
    *os << row.name;
}

class PrintJobTeam : public ::testing::TestWithParam<TeamRow>
{
};

TEST_P(PrintJobTeam, FillsTheSheetsPersonByPerson)
{
    const TeamRow &row = GetParam();
    std::unique_ptr<TDocument> document = MakeDocument();
    document->SetMitRueckseite(true);
    TPeople people;
    for (int i = 0; i < row.people; ++i)
        people.append({{}, QStringLiteral("Person %1").arg(i), {}, {}, {}, {}});
    document->SetPeople(people);
    const int slotCount = document->Bogenlayout().SlotCount();
    ASSERT_EQ(slotCount, 10);
    EXPECT_EQ(SheetsForPeople(row.people, row.cardsPerPerson, slotCount), row.sheets);

    TPrintOptions options;
    options.Sheets = 5; // the one-person count: not the team's
    options.CardsPerPerson = row.cardsPerPerson;
    const TPrintJob job(*document, options, 100);
    EXPECT_EQ(job.Sheets(), row.sheets);
    // Copies by the driver would repeat one person's sheet.
    EXPECT_EQ(job.DriverCopies(), 0);
    ASSERT_EQ(job.Passes().size(), 2u);
    for (const TPrintPass &pass : job.Passes())
        EXPECT_EQ(pass.Sides.size(), std::size_t(row.sheets));
    for (const auto &[sheet, slot, person] : row.cards) {
        const TPerson *found = job.PersonInSlot(sheet, slot);
        if (person < 0) {
            EXPECT_EQ(found, nullptr) << "sheet " << sheet << " slot " << slot;
        } else {
            ASSERT_NE(found, nullptr) << "sheet " << sheet << " slot " << slot;
            EXPECT_EQ(found->Name, QStringLiteral("Person %1").arg(person))
                << "sheet " << sheet << " slot " << slot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PrintJobTeam,
    ::testing::Values(
        TeamRow{"whole_sheet_each", 3, 0, 3, {{0, 0, 0}, {0, 9, 0}, {1, 5, 1}, {2, 9, 2}, {3, 0, -1}}},
        TeamRow{"three_each_last_sheet_part_filled", 7, 3, 3,
                {{0, 2, 0}, {0, 3, 1}, {0, 9, 3}, {1, 0, 3}, {2, 0, 6}, {2, 1, -1}, {2, 9, -1}}},
        TeamRow{"one_each", 12, 1, 2, {{0, 9, 9}, {1, 1, 11}, {1, 2, -1}}},
        TeamRow{"more_cards_than_a_sheet", 2, 15, 3,
                {{0, 9, 0}, {1, 4, 0}, {1, 5, 1}, {2, 9, 1}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrintJobTeam, SheetsForNobodyAreNone)
{
    EXPECT_EQ(SheetsForPeople(0, 3, 10), 0);
    EXPECT_EQ(SheetsForPeople(10, 1, 10), 1);
    EXPECT_EQ(SheetsForPeople(11, 1, 10), 2);
}

} // namespace
