#include "printing/uPrintJob.h"

#include "model/uDocument.h"

#include <algorithm>
#include <cmath>

TPrintJob::TPrintJob(const TDocument &document, const TPrintOptions &options, int maxCopies)
    : FDocument(document), FOptions(options)
{
    // Strictly less: a driver that takes exactly n copies gets the sheets one by one.
    if (options.Sheets < maxCopies)
        FDriverCopies = options.Sheets;
    const std::size_t pages = FDriverCopies > 0 ? 1 : std::size_t(std::max(0, options.Sheets));
    FPasses.push_back({std::vector<std::uint8_t>(pages, 0), false});
    if (document.MitRueckseite())
        FPasses.push_back({std::vector<std::uint8_t>(pages, 1), true});
}

float TPrintJob::ClampOffset(float offset)
{
    return offset < -MaxOffset ? -MaxOffset : (offset > MaxOffset ? MaxOffset : offset);
}

bool TPrintJob::IsOffsetInRange(double offset)
{
    return std::isfinite(offset) && std::fabs(offset) <= double(MaxOffset);
}

TFloatPoint TPrintJob::Offset(std::uint8_t) const
{
    return FOptions.Offset;
}

void TPrintJob::PrepareCanvas(TScaleCanvas &canvas)
{
    canvas.Reset(stPrinter);
}

void TPrintJob::MoveTo(TScaleCanvas &canvas, std::uint8_t side) const
{
    const TFloatPoint offset = Offset(side);
    canvas.SetOriginX(offset.X);
    canvas.SetOriginY(offset.Y);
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
    MoveTo(canvas, side);
    FView.DrawSheet(canvas, FDocument, side);
}

void TPrintJob::DrawTestPage(TScaleCanvas &canvas)
{
    MoveTo(canvas, 0);
    FView.DrawTestPage(canvas, FDocument);
}
