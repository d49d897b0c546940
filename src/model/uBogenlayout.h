#pragma once

#include <QPageSize>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TKartenlayout;
class TMyMemIniFile;
struct TTextTable;

// The pre-perforated sheet: its size and where the card slots lie, in millimetres from the
// sheet's top left corner. The built-in standard sheet is A4 with 2 x 5 slots of 85 x 55 mm,
// the folded one A4 with 1 x 5 slots of 170 x 55 mm; other stock is described by the same
// fields (see BuiltInSheets and the sheet keys below). Sheets are filled row by row, each row
// from left to right.
class TBogenlayout
{
public:
    TBogenlayout() { SetStandard(); }

    void SetStandard();
    void SetFolded();

    // Top left corner of the slot in the column (from the left) and row (from the top).
    QPointF SlotOrigin(int column, int row) const;
    int SlotCount() const { return Columns * Rows; }

    // The paper left free right of the last column and below the last row.
    float MarginRight() const;
    float MarginBottom() const;
    // Whether the slots lie mirror-symmetric about the sheet's vertical centre line: then the
    // back pass (the sheet turned over on its long edge) fills the same slots as the front.
    bool IsSymmetric() const;
    // On the page of the back pass, the top left corner of the slot that lies behind the
    // front's slot (column, row) once the sheet is turned over on its long edge.
    QPointF BackSlotOrigin(int column, int row) const;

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
    // Folded cards (each slot holds both halves of a card folded in the middle of its width).
    bool Folded = false;
    // The name the sheet is chosen by (built-in, stored in the settings, or given in a file).
    QString Name;
};

// Whether the layout must be turned by 90 degrees to fit the sheet's card slots: a portrait
// design in a landscape slot or a landscape design in a portrait slot. Square is neither.
bool IsRotated(const TKartenlayout &layout, const TBogenlayout &sheet);

// ---------------------------------------------------------------------------------------------
// Sheets as data.

// The texts of sheet descriptions (section "Kartenbogen" of the language texts).
const TTextTable &SheetTexts();

// The paper sizes a description may name instead of giving width x height.
inline constexpr float A4Width = 210.0f, A4Height = 297.0f;
inline constexpr float LetterWidth = 215.9f, LetterHeight = 279.4f;

// The built-in sheets: the standard and the folded default first, then other common stock.
const std::vector<TBogenlayout> &BuiltInSheets();
// The built-in default for the card kind (0 standard, 1 folded).
TBogenlayout DefaultSheet(bool folded);
// Whether the sheet has the geometry of the default of its kind (the name does not count).
bool IsDefaultSheet(const TBogenlayout &sheet);

// Empty when the sheet can be printed on; otherwise why not, for the user: a size that is not
// positive, too few or too many slots, cards that overlap, cards that leave the paper.
QString SheetProblem(const TBogenlayout &sheet);

// The keys of a sheet description, as the card file's section "Kartenbogen", a stored sheet
// in the settings and a sheet file share them:
//   Name=...            Papier=A4 | Letter | <width> x <height>
//   Kartenbreite, Kartenhoehe, RandLinks, RandOben, AbstandX, AbstandY   (lengths)
//   Spalten, Zeilen     Klappkarte=0|1
// Lengths are millimetres with a decimal point or comma; a suffix "mm" or "in" (inches) may
// follow the number. Writing gives millimetres with a decimal point.
using TSheetValue = std::function<std::optional<QString>(const QString &key)>;
using TSheetPut = std::function<void(const QString &key, const QString &value)>;
// Reads a description; on failure returns nothing and sets problem (if given) to the reason.
std::optional<TBogenlayout> ReadSheet(const TSheetValue &value, QString *problem = nullptr);
void WriteSheet(const TBogenlayout &sheet, const TSheetPut &put);
// The same on a section of an INI store.
inline const QString SheetSection = QStringLiteral("Kartenbogen");
std::optional<TBogenlayout> ReadSheet(const TMyMemIniFile &ini, const QString &section,
                                      QString *problem = nullptr);
void WriteSheet(const TBogenlayout &sheet, TMyMemIniFile &ini, const QString &section);
// A sheet file: the keys in the section "Kartenbogen", or without any section header.
std::optional<TBogenlayout> ReadSheetFile(const QString &path, QString *problem = nullptr);

// The paper the sheet is printed on: A4 and US Letter by their standard names, anything else
// by its size in millimetres.
QPageSize SheetPageSize(const TBogenlayout &sheet);

// A length as the keys hold it ("88.9", "88,9 mm", "3.5 in"), in millimetres.
std::optional<float> ParseSheetLength(const QString &text);

// The sheets the user stored in the settings by name, in the order stored.
std::vector<TBogenlayout> StoredSheets();
// Stores the sheet under its name, replacing a stored sheet of the same name (case-insensitive).
void StoreSheet(const TBogenlayout &sheet);
// A built-in or stored sheet by name (case-insensitive; built-in names win).
std::optional<TBogenlayout> FindSheet(const QString &name);

// ---------------------------------------------------------------------------------------------
// Cards of another size.

// The size a layout is drawn at in the sheet's slots: one card (one half of a folded card), in
// the layout's own orientation.
QPointF DesignSizeOnSheet(const TKartenlayout &layout, const TBogenlayout &sheet);
// Makes target a copy of layout placed on a card of width x height mm: along each axis the
// inner margins of the card (8 mm at the ends of the longer side, 7 mm at the ends of the
// shorter one) and whatever lies in them keep their millimetres from the nearer edge, the
// inner area between them is stretched or shrunk; font sizes follow the smaller of the two
// inner factors, rounded down to whole points (at least 1), so that no text outgrows its box.
// Pictures keep their aspect when drawn into their boxes, so they follow the smaller factor.
void FitLayoutToCard(const TKartenlayout &layout, float width, float height,
                     TKartenlayout &target);
