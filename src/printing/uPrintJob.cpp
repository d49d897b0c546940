/*
 * Works out a print run's sheet count, copy plan and passes, and draws every page of the run
 * through one TPrintView. The constructor takes the sheet count from the document's people
 * (SheetsForPeople) or from the Sheets option. It then builds a front pass and, for a card with a
 * back, a back pass after the turn; each pass lists the side of each of its pages. DrawPass walks
 * a pass and asks newPage between pages. Each DrawSheet call first resets the canvas to its side's
 * geometry. In a team run, the one-sided DrawSheet keeps a counter per side, so repeated calls
 * draw successive sheets.
 */
#include "printing/uPrintJob.h"

#include "drawing/uPrintGeometry.h"
#include "model/uDocument.h"

#include <algorithm>

// Example: 3 sheets with a driver limit of 99 gives {3, 1}, so one page per pass is sent with copy
// count 3. 99 sheets gives {0, 99}. A limit of -1 (UnknownMaxCopies) fails the test for any sheet
// count of 0 or more, so every sheet becomes its own page.
TCopiesPlan PlanCopies(int sheets, int maxCopies)
{
    // Strictly below: a driver at its limit might not take the count.
    if (sheets < maxCopies)
        return {sheets, 1};
    return {0, sheets};
}

// Example: 10 people with 3 cards each on 8-slot sheets make 30 cards, and (30 + 7) / 8 gives 4
// sheets. The product is taken in qint64 so that a large count cannot overflow int.
int SheetsForPeople(int people, int cardsPerPerson, int slotsPerSheet)
{
    if (people <= 0)
        return 0;
    if (cardsPerPerson <= 0 || slotsPerSheet <= 0)
        return people;
    const qint64 cards = qint64(people) * cardsPerPerson;
    return int((cards + slotsPerSheet - 1) / slotsPerSheet);
}

TPrintJob::TPrintJob(const TDocument &document, const TPrintOptions &options, int maxCopies)
    : FDocument(document), FOptions(options)
{
    const int people = int(document.People().size());
    // CardsPerPerson is clamped at 0 here, so a negative option counts as one whole sheet per
    // person.
    FSheets = people > 0 ? SheetsForPeople(people, std::max(0, options.CardsPerPerson),
                                           document.Bogenlayout().SlotCount())
                         : options.Sheets;
    // Copies made by the driver would repeat one person's sheet.
    const TCopiesPlan plan =
        people > 0 ? TCopiesPlan{0, FSheets} : PlanCopies(options.Sheets, maxCopies);
    FDriverCopies = plan.Copies;
    // A negative page count (a negative Sheets option with an unknown copy limit) yields empty
    // passes instead of a failed vector size.
    const std::size_t pages = std::size_t(std::max(0, plan.Pages));
    // The front pass prints side 0 without waiting; the back pass prints side 1 and is marked
    // AfterTurn.
    FPasses.push_back({std::vector<std::uint8_t>(pages, 0), false});
    if (document.MitRueckseite())
        FPasses.push_back({std::vector<std::uint8_t>(pages, 1), true});
}

TPassGeometry TPrintJob::Geometry(std::uint8_t side) const
{
    return side == 0 ? FOptions.Position.FrontPass() : FOptions.Position.BackPass();
}

const TPerson *TPrintJob::PersonInSlot(int sheet, int slot) const
{
    const TPeople &people = FDocument.People();
    const int slotCount = FDocument.Bogenlayout().SlotCount();
    if (people.isEmpty() || sheet < 0 || slot < 0 || slot >= slotCount)
        return nullptr;
    // Example: with 8 slots and 3 cards each, sheet 1 slot 2 is card 10, and 10 / 3 gives person
    // 3. With 10 people, slots 6 and 7 of sheet 3 reach index 10 and get nullptr.
    const qint64 index = FOptions.CardsPerPerson <= 0
                             ? sheet
                             : (qint64(sheet) * slotCount + slot) / FOptions.CardsPerPerson;
    return index < people.size() ? &people[qsizetype(index)] : nullptr;
}

bool TPrintJob::DrawPass(TScaleCanvas &canvas, const TPrintPass &pass,
                         const std::function<bool()> &newPage)
{
    const bool team = !FDocument.People().isEmpty();
    for (std::size_t i = 0; i < pass.Sides.size(); ++i) {
        // The first page is already open when the pass starts, so newPage is called only between
        // pages.
        if (i > 0 && !newPage())
            return false;
        // A team's pass sends every sheet once, in order: page i is sheet i.
        if (team)
            DrawSheet(canvas, pass.Sides[i], int(i));
        else
            DrawSheet(canvas, pass.Sides[i]);
    }
    return true;
}

void TPrintJob::DrawSheet(TScaleCanvas &canvas, std::uint8_t side)
{
    if (!FDocument.People().isEmpty()) {
        int &next = FNextSheet[side == 0 ? 0 : 1];
        DrawSheet(canvas, side, next);
        // After the last sheet the counter wraps to 0; with no sheets it stays at 0.
        next = FSheets > 0 ? (next + 1) % FSheets : 0;
        return;
    }
    ResetForPass(canvas, Geometry(side), FDocument.Bogenlayout());
    FView.DrawSheet(canvas, FDocument, side);
}

void TPrintJob::DrawSheet(TScaleCanvas &canvas, std::uint8_t side, int sheet)
{
    const TBogenlayout &layout = FDocument.Bogenlayout();
    ResetForPass(canvas, Geometry(side), layout);
    FView.DrawPeopleSheet(canvas, FDocument, side, [&](int column, int row) {
        // Slots are numbered along the rows, as PersonInSlot expects.
        return PersonInSlot(sheet, row * layout.Columns + column);
    });
}

void TPrintJob::DrawTestPage(TScaleCanvas &canvas)
{
    // The front geometry is used, so the test page shows where the front pass would print.
    ResetForPass(canvas, Geometry(0), FDocument.Bogenlayout());
    FView.DrawTestPage(canvas, FDocument);
}
