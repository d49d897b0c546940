#pragma once

// The rules of a print run, without a printer or a window: how many sheets, which side goes on
// which page, where the print sits on the paper and who makes the copies. The wizard's print
// page sends a job to the spooler (asking its questions between the passes); the command line
// writes the same pages into one PDF file. Both draw through the job, so both send the same.

#include "drawing/uDefaultView.h"
#include "drawing/uScaler.h"

#include <cstdint>
#include <functional>
#include <vector>

class TDocument;

// What the user chose for a run.
struct TPrintOptions
{
    // Number of sheets, MinSheets to MaxSheets.
    int Sheets = 1;
    // Shift of everything printed, mm: positive moves the print right and down.
    TFloatPoint Offset;
};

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
    // The print position moves in steps of OffsetStep mm, at most MaxOffset mm either way.
    static constexpr float MaxOffset = 20.0f;
    static constexpr float OffsetStep = 0.5f;
    // maxCopies when the printer cannot tell how many copies it makes (or makes none, as PDF).
    static constexpr int UnknownMaxCopies = -1;

    // maxCopies: the largest copy count the printer's driver takes.
    TPrintJob(const TDocument &document, const TPrintOptions &options,
              int maxCopies = UnknownMaxCopies);
    TPrintJob(const TPrintJob &) = delete;
    TPrintJob &operator=(const TPrintJob &) = delete;

    // An offset moved by a button stays within the limit; -20.5 becomes -20.
    static float ClampOffset(float offset);
    // Whether an offset given from outside (the command line) is one the buttons can reach.
    static bool IsOffsetInRange(double offset);

    // The driver makes the copies when it takes more than the number of sheets: each pass then
    // sends one page with this copy count. 0 when every sheet is sent as a page of its own (the
    // printer's copy count is then left as it is).
    int DriverCopies() const { return FDriverCopies; }
    // The front pass, and for a two-sided card the back pass after the stack is turned.
    const std::vector<TPrintPass> &Passes() const { return FPasses; }
    // Where the print of a side sits: the user's offset.
    TFloatPoint Offset(std::uint8_t side) const;

    // Millimetres from the paper's edge at the device's resolution.
    static void PrepareCanvas(TScaleCanvas &canvas);
    // Draws the pages of a pass; newPage starts the next page and returns false when the
    // device failed, which ends the pass (false).
    bool DrawPass(TScaleCanvas &canvas, const TPrintPass &pass,
                  const std::function<bool()> &newPage);
    // One sheet of card stock, every slot filled with the card's side.
    void DrawSheet(TScaleCanvas &canvas, std::uint8_t side);
    // The test page on plain paper, where the front pass would put it.
    void DrawTestPage(TScaleCanvas &canvas);

private:
    void MoveTo(TScaleCanvas &canvas, std::uint8_t side) const;

    const TDocument &FDocument;
    TPrintOptions FOptions;
    int FDriverCopies = 0;
    std::vector<TPrintPass> FPasses;
    // One renderer for the whole job: a logo is prepared for the printer once per job.
    TPrintView FView;
};
