#pragma once

#include <QPointF>

class TKartenlayout;

// The pre-perforated A4 sheet: its size and where the card slots lie, in millimetres from the
// sheet's top left corner. Standard cards: 2 x 5 slots of 85 x 55 mm; folded cards: 1 x 5 slots
// of 170 x 55 mm. Sheets are filled row by row, each row from left to right.
class TBogenlayout
{
public:
    TBogenlayout() { SetStandard(); }

    void SetStandard();
    void SetFolded();

    // Top left corner of the slot in the column (from the left) and row (from the top).
    QPointF SlotOrigin(int column, int row) const;
    int SlotCount() const { return Columns * Rows; }

    friend bool operator==(const TBogenlayout &, const TBogenlayout &) = default;

    float SheetWidth;
    float SheetHeight;
    float CardWidth;
    float CardHeight;
    float MarginLeft;
    float MarginTop;
    float GapX;
    float GapY;
    qint32 Columns;
    qint32 Rows;
};

// Whether the layout must be turned by 90 degrees to fit the sheet's card slots: a portrait
// design in a landscape slot or a landscape design in a portrait slot. Square is neither.
bool IsRotated(const TKartenlayout &layout, const TBogenlayout &sheet);
