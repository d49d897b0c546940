#pragma once

// The rules of a print run, without a printer or a window: how many sheets, which side goes on
// which page, where each page's print sits on the paper and who makes the copies. The wizard's
// print page sends a job to the spooler (asking its questions between the passes); the command
// line writes the same pages into one PDF file. Both draw through the job, so both send the
// same.

#include "drawing/uDefaultView.h"
#include "printing/uPrintPosition.h"

#include <cstdint>
#include <functional>
#include <vector>

class TDocument;
class TScaleCanvas;
struct TPerson;

// What the user chose for a run.
struct TPrintOptions
{
    // Number of sheets, MinSheets to MaxSheets.
    int Sheets = 1;
    // Where the printer puts the print: the offsets of each pass and the scale correction.
    TPrintPosition Position;
    // With the document's people: 0 gives every person a whole sheet; N gives each N cards,
    // the sheets filled in order. Sheets is then SheetsForPeople.
    int CardsPerPerson = 0;
};

// The sheets a run needs for people (0 without people): one each for cardsPerPerson 0, else
// the people's cards filled into sheets of slotsPerSheet in order.
int SheetsForPeople(int people, int cardsPerPerson, int slotsPerSheet);

// How a run of sheets goes to a driver that takes up to maxCopies copies (-1 when it cannot
// tell): below that limit the driver makes the copies of one page per pass, otherwise every
// sheet is a page of its own and the copy count is left as it is.
struct TCopiesPlan
{
    int Copies; // the copy count handed to the driver; 0: left as it is
    int Pages;  // pages sent per pass
    friend bool operator==(const TCopiesPlan &, const TCopiesPlan &) = default;
};
TCopiesPlan PlanCopies(int sheets, int maxCopies);

// One document sent to the printer: the card side printed on each of its pages, in order.
struct TPrintPass
{
    std::vector<std::uint8_t> Sides;
    // The user turns the stack over before this pass; the wizard waits and asks first.
    bool AfterTurn = false;
};

class TPrintJob
{
public:
    static constexpr int MinSheets = 1;
    static constexpr int MaxSheets = 99;
    // maxCopies when the printer cannot tell how many copies it makes (or makes none, as PDF).
    static constexpr int UnknownMaxCopies = -1;

    // maxCopies: the largest copy count the printer's driver takes.
    TPrintJob(const TDocument &document, const TPrintOptions &options,
              int maxCopies = UnknownMaxCopies);
    TPrintJob(const TPrintJob &) = delete;
    TPrintJob &operator=(const TPrintJob &) = delete;

    // The driver makes the copies when it takes more than the number of sheets: each pass then
    // sends one page with this copy count. 0 when every sheet is sent as a page of its own (the
    // printer's copy count is then left as it is).
    int DriverCopies() const { return FDriverCopies; }
    // The front pass, and for a two-sided card the back pass after the stack is turned.
    const std::vector<TPrintPass> &Passes() const { return FPasses; }
    // Where the pages of a side sit on the paper (uPrintGeometry.h).
    TPassGeometry Geometry(std::uint8_t side) const;
    // The sheets of the run: the Sheets option, or SheetsForPeople for the document's people
    // (every sheet then a page of its own: no two are alike).
    int Sheets() const { return FSheets; }
    // The person in a slot (numbered along the rows) of a sheet of a team run; nullptr for
    // a slot left empty at the end, and without people.
    const TPerson *PersonInSlot(int sheet, int slot) const;

    // Draws the pages of a pass on a printer canvas; newPage starts the next page and returns
    // false when the device failed, which ends the pass (false).
    bool DrawPass(TScaleCanvas &canvas, const TPrintPass &pass,
                  const std::function<bool()> &newPage);
    // One page: every slot of the sheet filled with the card's side, at the side's place. In a
    // team run the next sheet of that side (the duplex job draws front 1, back 1, front 2 ...).
    void DrawSheet(TScaleCanvas &canvas, std::uint8_t side);
    // One page of a team run: the side of the given sheet (from 0), each back behind its front.
    void DrawSheet(TScaleCanvas &canvas, std::uint8_t side, int sheet);
    // The test page on plain paper, where the front pass would put it.
    void DrawTestPage(TScaleCanvas &canvas);

private:
    const TDocument &FDocument;
    TPrintOptions FOptions;
    int FDriverCopies = 0;
    int FSheets = 0;
    // A team run: the next sheet DrawSheet(canvas, side) draws, per side.
    int FNextSheet[2] = {0, 0};
    std::vector<TPrintPass> FPasses;
    // One renderer for the whole job: a logo is prepared for the printer once per job.
    TPrintView FView;
};
