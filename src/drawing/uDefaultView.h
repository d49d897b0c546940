#pragma once

// The card and sheet renderers: one drawing path for the screen preview, the layout
// thumbnails, the printed sheets, the test page and the PDF export. Only the set-up of the
// canvas differs between them (see TScaleCanvas::Reset).
//
//   TBaseView   draws one side of one card: the figure lists of a layout, the two halves of a
//               folded card, optionally the whole card turned by +-90 degrees about a point.
//   TMainView   the card as the screen shows it: white card area, the side, an outline and,
//               for folded cards, the fold line. Rotated layouts are shown upright.
//   TPrintView  a whole sheet (the card in every slot, turned where the slot's orientation
//               differs from the design's) and the test page.
//
// Millimetres: design coordinates of the layout, origin at the card's top left. A drawing
// routine that shifts OriginX/OriginY of the canvas restores them before it returns; the sheet
// routines leave CardOriginX/CardOriginY at the last slot.

#include "drawing/uScaler.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

class TDIB;
class TDocument;
struct TPerson;
class TFigure;
class TFigureList;
class TKartenlayout;
class TLineFigure;
class TPictureFigure;
class TRectFigure;
class TTextFigure;

// Printer-ready logo pictures of one print job. A logo on paper is turned (for rotated
// layouts) and reduced (when larger than its box) once per job instead of once per card, and
// the same QImage object is drawn into every slot, so a PDF holds the picture once. Entries are
// keyed by the bitmap's picture block, the angle and the reduced size: the cache is only valid
// while the document's logos do not change, which is why a TPrintView (its owner) lives for
// one job.
class TPictureCache;

class TBaseView
{
public:
    TBaseView();
    virtual ~TBaseView();
    TBaseView(const TBaseView &) = delete;
    TBaseView &operator=(const TBaseView &) = delete;

    // Draws side (0 front, else back) of the card with the given layout, turned by angle
    // degrees (clockwise positive) about centre. A folded card puts its main list on one half
    // and its fold list on the other half of the 170-mm slot.
    void DrawCardSide(TScaleCanvas &canvas, const TDocument &document, const TKartenlayout &layout,
                      TFloatPoint centre, float angle, std::uint8_t side);
    // DrawCardSide with centre (0, 0) and angle 0.
    void DrawCardSideUpright(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side,
                             const TKartenlayout &layout);

    // The back with the large code in place of its layout's picture boxes, the back's texts
    // beside or below it.
    void DrawLargeBack(TScaleCanvas &canvas, const TDocument &document,
                       const TKartenlayout &layout, TFloatPoint centre, float angle);

    // The front of a one-sided card with the large code and its texts squeezed beside or
    // above it.
    void DrawLargeFront(TScaleCanvas &canvas, const TDocument &document,
                        const TKartenlayout &layout, TFloatPoint centre, float angle);

    // The figure painters. The layout tells a text figure whether it belongs to the back's
    // main list (back-text centring) and gives the design height.
    void DrawTextFigure(TScaleCanvas &canvas, const TDocument &document,
                        const TKartenlayout &layout, const TTextFigure &figure, TFloatPoint centre,
                        float angle);
    void DrawRectFigure(TScaleCanvas &canvas, const TDocument &document, const TRectFigure &figure,
                        TFloatPoint centre, float angle);
    void DrawLineFigure(TScaleCanvas &canvas, const TDocument &document, const TLineFigure &figure,
                        TFloatPoint centre, float angle);
    void DrawPictureFigure(TScaleCanvas &canvas, const TDocument &document,
                           const TPictureFigure &figure, TFloatPoint centre, float angle,
                           std::uint8_t side);

protected:
    // Pictures drawn on a printer canvas go through this cache when it is set.
    TPictureCache *FPictureCache = nullptr;

private:
    void DrawList(TScaleCanvas &canvas, const TDocument &document, const TKartenlayout &layout,
                  const TFigureList &list, TFloatPoint centre, float angle, std::uint8_t side);
    void DrawPicture(TScaleCanvas &canvas, const TDIB &picture, float left, float top, float right,
                     float bottom, TFloatPoint centre, float angle);
};

class TMainView : public TBaseView
{
public:
    // DrawWithLayout with the document's own layout.
    virtual void Draw(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side);
    // Card area, the side drawn upright, outline. The layout chooser calls it for each
    // thumbnail with the cell's layout (and the document's card kind set to standard).
    virtual void DrawWithLayout(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side,
                                const TKartenlayout &layout);

    // White card area with a black outline; for folded cards the silver fold line, 1 mm wide.
    void DrawCardBackground(TScaleCanvas &canvas, const TDocument &document,
                            const TKartenlayout &layout);
    // The black outline again, over the drawn side.
    void DrawCardFrame(TScaleCanvas &canvas, const TDocument &document,
                       const TKartenlayout &layout);
};

// The layout as it is drawn on the card of the document's sheet: the layout itself where the
// card has the layout's design size, else fitted (FitLayoutToCard) into the copy fitted.
const TKartenlayout &LayoutOnCard(const TDocument &document, const TKartenlayout &layout,
                                  TKartenlayout &fitted);

// The card as shown on the screen (and in the card's rectangle on the sheet): card width and
// height of the sheet layout, exchanged for a rotated layout.
TFloatPoint ShownCardSize(const TDocument &document, const TKartenlayout &layout);

class TPrintView : public TBaseView
{
public:
    TPrintView();
    ~TPrintView() override;

    // Fills every slot of the document's sheet layout with the card: side 0 for the first
    // printing pass, anything else for the back pass. Portrait designs on landscape slots are
    // turned -90 degrees (design top on the slot's left edge) in the first pass and +90
    // degrees (top on the right edge) in the back pass. Nothing but the figures is printed.
    void DrawSheet(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side);
    // A team's sheet: in each slot the card of person(column, row) of the front (nothing where
    // it gives nullptr), drawn with the document's design. The back of each front slot's card
    // goes to the slot behind it after the long-edge turn, on every sheet, so that no back
    // lands behind another person's front. The person must outlive the call.
    using TPersonOfSlot = std::function<const TPerson *(int column, int row)>;
    void DrawPeopleSheet(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side,
                         const TPersonOfSlot &person);
    // Outline of every slot and the card's front in the top-left slot.
    void DrawTestPage(TScaleCanvas &canvas, const TDocument &document);

    // Forgets the prepared pictures; needed only when the document's logos change while the
    // view lives.
    void ClearPictureCache();
    // How many pictures were prepared (turned or reduced and converted) so far.
    int PreparedPictureCount() const;

private:
    // The card's side in the slot at the canvas's card origin, turned where the design's
    // orientation differs from the slot's.
    void DrawSlot(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side,
                  bool rotated);

    std::unique_ptr<TPictureCache> FOwnCache;
};

// The QR code with the card's own contact (the document's option per side) takes the place of
// that side's logo in every picture box that is not a watermark: a square as large as the box
// allows, placed by the box's alignment like the logo, its quiet zone inside. Watermark boxes keep the faded logo: a
// code is never faded.
bool IsQRCodeBox(const TPictureFigure &figure);
// Whether the layout has such a box on side (0 front, else back) of a card of the document's
// kind; the fold lists count for folded cards.
bool HasQRCodeBox(const TDocument &document, const TKartenlayout &layout, std::uint8_t side);
// The side of the large code on the back (the document's QRCodeGross), quiet zone included.
inline constexpr float QRCodeLargeSize = 30.0f;
// The side of the large code on the front of a one-sided card, quiet zone included, and the
// smallest size in points its squeezed texts may be set in.
inline constexpr float QRCodeLargeFrontSize = 25.0f;
inline constexpr int QRCodeTextFloor = 6;
// The document asks for the large code on the front and is a one-sided flat card.
bool LargeFrontWanted(const TDocument &document);
// The layout's front keeps all its texts, at QRCodeTextFloor or larger, beside the large code.
bool LargeFrontFits(const TDocument &document, const TKartenlayout &layout);
// Where the large code stands on that front, in design mm (quiet zone included).
struct TQRCodePlace
{
    float Left, Top, Size;
};
TQRCodePlace LargeFrontCode(const TDocument &document, const TKartenlayout &layout);
// The size in mm of the square (quiet zone included) the code of side gets: the smallest
// picture box's, or the large code's on the back; 0 without a place for it.
float QRCodeSquareSize(const TDocument &document, const TKartenlayout &layout, std::uint8_t side);
// The printed size in mm of one module of the document's code in the smallest such box of
// side; 0 when there is no box or the contact does not fit into a QR code at all.
float QRCodeModuleSize(const TDocument &document, const TKartenlayout &layout, std::uint8_t side);

// The preview's panel behind the card, in the wizard and in the command line's picture.
inline const QColor PreviewBackground(187, 227, 194);

// What the wizard's card preview shows, painted on the preview's canvas (already set up with
// zoom and scrolling): the front, and for two-sided cards the back below it (beside it for
// rotated layouts) with the side labels "Vorderseite"/"Rückseite" and the dotted guides of the
// back. brandMark, when given and not null, is painted one to one in device pixels at the top
// right corner of a client area clientWidth device pixels wide, 5 logical pixels (at the
// mark's own device pixel ratio) from the edges. Origins are restored also on failure.
void PaintCardPreview(TScaleCanvas &canvas, const TDocument &document, TMainView &view,
                      const QImage *brandMark = nullptr, int clientWidth = 0);
// Registers the preview's side labels (section "Vorschau" of the language texts).
void RegisterPreviewTexts();

// The guide rectangles of the back in the preview: where the back's texts stay clear of the
// card's edges. Drawn relative to the canvas origin.
void DrawBackGuides(TScaleCanvas &canvas, const TDocument &document);

// Draws a vector picture's drawing into the millimetre rectangle turned by angle degrees
// (clockwise) about centre, at the device's own resolution.
void DrawVectorPicture(TScaleCanvas &canvas, const TDIB &picture, float left, float top,
                       float right, float bottom, TFloatPoint centre, float angle);
// Draws the whole picture stretched into the millimetre rectangle (left, top, right, bottom) of
// the canvas, resampled down first on a printer (see TDIB::DrawOnDevice).
void DrawDIB(TScaleCanvas &canvas, const TDIB &picture, float left, float top, float right,
             float bottom);

// The size in millimetres of the preview's world for the document's card and layout: the card
// as shown, and 2.15 card heights along the stacking direction for two-sided cards.
TFloatPoint PreviewWorldSize(const TDocument &document);
