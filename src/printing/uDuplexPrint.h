#pragma once

// Two-sided printing in one job, for a queue whose duplex unit turns the sheet on its long
// edge (TPrinterSupport::SupportsLongEdgeDuplex): the pages go out interleaved (front of
// sheet 1, its back, front of sheet 2, ...) with "sides=two-sided-long-edge", and each back
// page is drawn with the back pass's geometry, in the coordinates of the turned sheet, so that
// it lands behind its front (see uPrintGeometry.h).

#include "drawing/uPrintGeometry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TBogenlayout;
class TPrinterSupport;
class TScaleCanvas;

// The sides of the pages of a duplex job of the given number of sheets, in the order sent.
std::vector<std::uint8_t> DuplexPageSides(int sheets);

// Sends one duplex job of `sheets` sheets on the current printer: draw(canvas, side) fills a
// page whose canvas is already set up for its pass. The printer's duplex setting is restored
// afterwards. Returns the spooler's job id (0 for the PDF pseudo-printer); throws EZettaroError
// as TPrintDocument does. The floating-point control setting around the end of the document is
// the caller's, as for every document.
int PrintLongEdgeDuplex(TPrinterSupport &support, const QString &title, int sheets,
                        const TBogenlayout &sheet, const TPassGeometry &front,
                        const TPassGeometry &back,
                        const std::function<void(TScaleCanvas &, std::uint8_t side)> &draw);
