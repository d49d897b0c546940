#include "uBogenlayout.h"

#include "model/uKartenlayout.h"

void TBogenlayout::SetStandard()
{
    SheetWidth = 210;
    SheetHeight = 297;
    CardWidth = 85;
    CardHeight = 55;
    MarginLeft = 15;
    MarginTop = 10;
    GapX = 10;
    GapY = 0;
    Columns = 2;
    Rows = 5;
}

void TBogenlayout::SetFolded()
{
    SheetWidth = 210;
    SheetHeight = 297;
    CardWidth = 170;
    CardHeight = 55;
    MarginLeft = 20;
    MarginTop = 10;
    GapX = 0;
    GapY = 0;
    Columns = 1;
    Rows = 5;
}

QPointF TBogenlayout::SlotOrigin(int column, int row) const
{
    const float x = MarginLeft + static_cast<float>(column) * (CardWidth + GapX);
    const float y = MarginTop + static_cast<float>(row) * (CardHeight + GapY);
    return {x, y};
}

bool IsRotated(const TKartenlayout &layout, const TBogenlayout &sheet)
{
    const bool portraitDesign = layout.DesignWidth < layout.DesignHeight;
    const bool landscapeDesign = layout.DesignWidth > layout.DesignHeight;
    const bool portraitSlot = sheet.CardWidth < sheet.CardHeight;
    const bool landscapeSlot = sheet.CardWidth > sheet.CardHeight;
    return (portraitDesign && landscapeSlot) || (landscapeDesign && portraitSlot);
}
