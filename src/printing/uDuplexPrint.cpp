/*
 * Prints sheets as long-edge duplex pages: each sheet becomes a front page then a back page, and
 * for each the canvas is reset to that side's pass geometry before the caller's draw callback
 * runs. The printer's duplex mode is switched for the job by a guard object and put back when it
 * leaves scope, also on an exception.
 */
#include "printing/uDuplexPrint.h"

#include "drawing/uScaler.h"
#include "printing/uPrinterSupport.h"

#include <QPrinter>

namespace {

// The printer's duplex setting for one job, put back however the job ends.
class TDuplexForJob
{
public:
    // FBefore is read in the initializer list, before the constructor body changes the mode, so
    // the destructor restores the earlier setting.
    explicit TDuplexForJob(QPrinter &printer) : FPrinter(printer), FBefore(printer.duplex())
    {
        FPrinter.setDuplex(QPrinter::DuplexLongSide);
    }
    ~TDuplexForJob() { FPrinter.setDuplex(FBefore); }
    TDuplexForJob(const TDuplexForJob &) = delete;
    TDuplexForJob &operator=(const TDuplexForJob &) = delete;

private:
    QPrinter &FPrinter;
    QPrinter::DuplexMode FBefore;
};

} // namespace

// Two sheets give 0,1,0,1 (0 front, 1 back); zero or negative sheets give an empty list.
std::vector<std::uint8_t> DuplexPageSides(int sheets)
{
    std::vector<std::uint8_t> sides;
    for (int i = 0; i < sheets; ++i) {
        sides.push_back(0);
        sides.push_back(1);
    }
    return sides;
}

int PrintLongEdgeDuplex(TPrinterSupport &support, const QString &title, int sheets,
                        const TBogenlayout &sheet, const TPassGeometry &front,
                        const TPassGeometry &back,
                        const std::function<void(TScaleCanvas &, std::uint8_t side)> &draw)
{
    const TDuplexForJob duplex(support.Printer());
    TPrintDocument document(support, title);
    {
        TScaleCanvas canvas(&document.Painter());
        const std::vector<std::uint8_t> sides = DuplexPageSides(sheets);
        for (std::size_t i = 0; i < sides.size(); ++i) {
            // NewPage goes between pages, not before the first.
            if (i > 0)
                document.NewPage();
            // Reset before every page, so no side inherits the previous side's geometry.
            ResetForPass(canvas, sides[i] == 0 ? front : back, sheet);
            draw(canvas, sides[i]);
        }
    }
    document.End();
    return document.JobId();
}
