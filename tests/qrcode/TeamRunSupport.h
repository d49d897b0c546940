#pragma once

// Reading a team run's printed sheets back: the code in every front slot, and the code of the
// back that lies behind it once the sheet is turned over on its long edge.

#include "model/uBogenlayout.h"

#include <QByteArray>
#include <QList>

#include <vector>

namespace Poppler {
class Page;
}

namespace TeamRun {

struct TSlotCodes
{
    // The codes ZBar finds in the front slot, and behind it on the back (none where the slot
    // is empty).
    std::vector<QByteArray> Front, Back;
};

// One sheet: its front page and (for a two-sided card) its back page, rendered at dpi. The back
// page is turned over on its long edge as the paper is, so that each front slot's place shows
// the back behind it; that back is read as its side shows it. Slots along the rows.
std::vector<TSlotCodes> ReadSheet(Poppler::Page &front, Poppler::Page *back,
                                  const TBogenlayout &sheet, int dpi);

// The vCards of a file written by "--vcard" for a team, in order.
QList<QByteArray> SplitVCards(const QByteArray &text);

} // namespace TeamRun
