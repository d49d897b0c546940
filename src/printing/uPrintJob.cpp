#include "printing/uPrintJob.h"

#include "drawing/uPrintGeometry.h"
#include "model/uDocument.h"

#include <algorithm>

TCopiesPlan PlanCopies(int sheets, int maxCopies)
{
    // Strictly below: a driver at its limit might not take the count.
    if (sheets < maxCopies)
        return {sheets, 1};
    return {0, sheets};
}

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
    const TCopiesPlan plan = PlanCopies(options.Sheets, maxCopies);
    FDriverCopies = plan.Copies;
    const std::size_t pages = std::size_t(std::max(0, plan.Pages));
    FPasses.push_back({std::vector<std::uint8_t>(pages, 0), false});
    if (document.MitRueckseite())
        FPasses.push_back({std::vector<std::uint8_t>(pages, 1), true});
}

TPassGeometry TPrintJob::Geometry(std::uint8_t side) const
{
    return side == 0 ? FOptions.Position.FrontPass() : FOptions.Position.BackPass();
}

bool TPrintJob::DrawPass(TScaleCanvas &canvas, const TPrintPass &pass,
                         const std::function<bool()> &newPage)
{
    for (std::size_t i = 0; i < pass.Sides.size(); ++i) {
        if (i > 0 && !newPage())
            return false;
        DrawSheet(canvas, pass.Sides[i]);
    }
    return true;
}

void TPrintJob::DrawSheet(TScaleCanvas &canvas, std::uint8_t side)
{
    ResetForPass(canvas, Geometry(side), FDocument.Bogenlayout());
    FView.DrawSheet(canvas, FDocument, side);
}

void TPrintJob::DrawTestPage(TScaleCanvas &canvas)
{
    ResetForPass(canvas, Geometry(0), FDocument.Bogenlayout());
    FView.DrawTestPage(canvas, FDocument);
}
