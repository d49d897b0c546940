#pragma once

// Where a printing pass puts the sheet on the paper: the print-position offsets and a per-axis
// scale correction, applied to a printer canvas after Reset(stPrinter).
//
// A pass draws in the coordinates of the page it prints: the front pass in the sheet's own
// millimetres, the back pass in those of the sheet turned over on its long edge (the way a
// person turns the stack for the manual back pass and a duplex unit turns it for
// "two-sided-long-edge"). Seen from the front, a back-page point (x, y) lies behind
// (SheetWidth - x, y). Both sheet layouts are left-right symmetric, so the back pass fills the
// same slots and every back lands behind a front; its offsets are its own, in its page's
// coordinates, positive right and down as the front's.
//
// The scale correction works about the centre of the sheet. A printer's scale error grows
// from wherever its paper path starts; correcting about the centre keeps the print centred
// where the offsets put it (an offset moves the centre by the offset on the corrected scale),
// and the centre of a sheet turned over is again its centre, so one correction serves both
// passes.
// The mapping of a sheet point p (mm, one axis) to the paper is
//     paper = centre + scale * (p + offset - centre).

#include "drawing/uScaler.h"

class TBogenlayout;
class TScaleCanvas;

struct TPassGeometry
{
    float OffsetX = 0.0f;
    float OffsetY = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    friend bool operator==(const TPassGeometry &, const TPassGeometry &) = default;
};

// The point about which the scale correction works: the centre of the sheet.
TFloatPoint ScalePivot(const TBogenlayout &sheet);

// Resets the printer canvas (Reset(stPrinter)) and sets it up for the pass: OriginX/OriginY
// take the offsets and a scale correction becomes the painter's world transform, scaling
// about the pivot. Without a scale correction the painter is not touched, and the canvas is
// set up exactly as by Reset and the offsets alone. Call it at the start of every pass; the
// canvas must be on a printer or a picture that stands for one, whose painter carries no
// transform of its caller's.
void ResetForPass(TScaleCanvas &canvas, const TPassGeometry &pass, const TBogenlayout &sheet);

// Where a sheet point drawn by the pass lands on its page, for a printer without error.
TFloatPoint PagePosition(const TPassGeometry &pass, const TBogenlayout &sheet, TFloatPoint p);

// The point of the front page that lies behind a point of the back page after the long-edge
// turn, and back again (the turn is its own inverse).
TFloatPoint TurnOverLongEdge(const TBogenlayout &sheet, TFloatPoint p);
