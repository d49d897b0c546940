#include "drawing/uDefaultView.h"

#include "drawing/uQRCode.h"
#include "drawing/uScaleCanvasHelp.h"
#include "images/DIBLib.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"
#include "model/uVCard.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Silver(192, 192, 192);

// Puts the card origin on the top-left corner of every slot of the sheet in turn, row by row,
// and calls draw(column, row) there. mirrored: the slots of the back page of a sheet whose
// slots are not left-right symmetric, each behind its front slot after the long-edge turn.
template <class TDraw>
void ForEachSlot(TScaleCanvas &canvas, const TBogenlayout &sheet, TDraw draw,
                 bool mirrored = false)
{
    for (int r = 0; r < sheet.Rows; ++r) {
        for (int c = 0; c < sheet.Columns; ++c) {
            const QPointF slot = mirrored ? sheet.BackSlotOrigin(c, r) : sheet.SlotOrigin(c, r);
            canvas.SetCardOriginX(float(slot.x()));
            canvas.SetCardOriginY(float(slot.y()));
            draw(c, r);
        }
    }
}

// Remembers the canvas origin and puts it back, also when drawing throws.
class TOriginGuard
{
public:
    explicit TOriginGuard(TScaleCanvas &canvas)
        : FCanvas(canvas), FX(canvas.OriginX()), FY(canvas.OriginY())
    {
    }
    ~TOriginGuard() { Restore(); }
    TOriginGuard(const TOriginGuard &) = delete;
    TOriginGuard &operator=(const TOriginGuard &) = delete;
    void Restore()
    {
        if (FCanvas.OriginX() != FX)
            FCanvas.SetOriginX(FX);
        if (FCanvas.OriginY() != FY)
            FCanvas.SetOriginY(FY);
    }

private:
    TScaleCanvas &FCanvas;
    float FX;
    float FY;
};

TLogicalFont FontOf(const TFontDesc &desc)
{
    TLogicalFont font;
    font.SetName(desc.Name);
    font.SetStyles(TFontStyles{desc.Bold, desc.Italic, desc.Underline});
    font.SetColor(Black);
    font.SetSize(desc.Size);
    return font;
}

// The square of a picture box that a QR code fills: as large as the box allows, placed by the
// box's alignment as a logo is, so that the code lines up with the layout's text column.
struct TSquare
{
    float Left, Top, Size;
};

TSquare QRCodeSquare(const TPictureFigure &box)
{
    const float w = box.Right - box.Left;
    const float h = box.Bottom - box.Top;
    const float size = std::max(0.0f, std::min(w, h));
    auto place = [size](float from, float length, quint8 align) {
        if (align == 1)
            return from + (length - size) / 2.0f;
        if (align == 2)
            return from + length - size;
        return from;
    };
    return {place(box.Left, w, box.HAlign), place(box.Top, h, box.VAlign), size};
}

template <typename F>
void ForEachQRCodeBox(const TDocument &document, const TKartenlayout &layout, std::uint8_t side,
                      F &&f)
{
    auto walk = [&](const TFigureList &list) {
        for (int i = 0; i < list.Count(); ++i) {
            const TFigure *figure = list.Items(i);
            if (figure && typeid(*figure) == typeid(TPictureFigure) &&
                IsQRCodeBox(static_cast<const TPictureFigure &>(*figure)))
                f(static_cast<const TPictureFigure &>(*figure));
        }
    };
    walk(side == 0 ? layout.Elements : layout.BackElements);
    if (document.Kartentyp() == 1)
        walk(side == 0 ? layout.KlappElements : layout.BackKlappElements);
}

// The large code on the back: the square of the code and the room left for the back's texts.
// A landscape back keeps the texts beside the code (below it they would get some 8 mm), a
// portrait back below it; a back without texts has the code in its middle.
struct TLargeBack
{
    TSquare Code;
    float TextLeft, TextTop, TextRight, TextBottom;
};

bool HasBackText(const TDocument &document)
{
    auto filled = [](const QStringList &lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [](const QString &line) { return !line.trimmed().isEmpty(); });
    };
    return filled(document.BackText1()) || filled(document.BackText2());
}

TLargeBack LargeBackPlacement(const TDocument &document, const TKartenlayout &layout)
{
    const float w = layout.DesignWidth;
    const float h = layout.DesignHeight;
    const float size = std::min({QRCodeLargeSize, w, h});
    constexpr float Gap = 4.0f;
    TLargeBack back{};
    if (!HasBackText(document)) {
        back.Code = {(w - size) / 2.0f, (h - size) / 2.0f, size};
        return back;
    }
    if (w >= h) {
        const float margin = (h - size) / 2.0f;
        back.Code = {margin, margin, size};
        back.TextLeft = margin + size + Gap;
        back.TextTop = 7.0f;
        back.TextRight = w - 8.0f;
        back.TextBottom = h - 7.0f;
    } else {
        back.Code = {(w - size) / 2.0f, 8.0f, size};
        back.TextLeft = 7.0f;
        back.TextTop = 8.0f + size + Gap;
        back.TextRight = w - 7.0f;
        back.TextBottom = h - 8.0f;
    }
    return back;
}

// The large code on the front of a one-sided card. A landscape front has the code at its right
// end, centred in the height, and its texts squeezed into the room to the left (below a 25 mm
// code a landscape card keeps some 20 mm, too little for a name and its lines); a portrait front
// has the code centred at its foot and its texts squeezed into the room above (beside it a
// portrait card keeps some 20 mm of width, too narrow for an address line). The texts keep
// their order, alignment and the other direction's extent; a text that no longer fits is set
// smaller, never below QRCodeTextFloor. Where that is not enough the front cannot carry the
// large code without losing text, and Fits is false.
struct TLargeFrontText
{
    const TTextFigure *Figure = nullptr;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    int FontSize = 0;
};

struct TLargeFront
{
    TSquare Code;
    std::vector<TLargeFrontText> Texts;
    bool Fits = true;
};

constexpr float LargeFrontMargin = 5.0f;
constexpr float LargeFrontGap = 3.0f;

TLargeFront LargeFrontPlacement(const TDocument &document, const TKartenlayout &layout)
{
    const float w = layout.DesignWidth;
    const float h = layout.DesignHeight;
    const float size = QRCodeLargeFrontSize;
    const bool landscape = w >= h;
    TLargeFront front;
    front.Fits = std::min(w, h) >= size + 2 * LargeFrontMargin;
    front.Code = landscape ? TSquare{w - LargeFrontMargin - size, (h - size) / 2.0f, size}
                           : TSquare{(w - size) / 2.0f, h - LargeFrontMargin - size, size};
    const float limit = (landscape ? front.Code.Left : front.Code.Top) - LargeFrontGap;

    // Text is measured in the helper's resolution-free metrics; any canvas serves.
    QImage probe(8, 8, QImage::Format_RGB32);
    TScaleCanvas canvas(static_cast<QPaintDevice *>(&probe));
    canvas.SetPrinterMetrics(TPrinterMetrics{600, 600, 0, 0});
    canvas.Reset(stPrinter);
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    const auto setFont = [&](const TTextFigure &figure) {
        canvas.SetFont(FontOf(figure.Font));
        if (!document.Fontname().isEmpty())
            canvas.GetFont().SetName(document.Fontname());
    };
    // Where a text's block stands vertically as the text painter places it.
    const auto blockTop = [](const TTextFigure &figure, float top, float bottom, float height) {
        float y = top;
        if (figure.VAlign == 1)
            y = top + (bottom - top - height) / 2.0f;
        else if (figure.VAlign == 2)
            y = bottom - height;
        return std::max(y, top);
    };

    // On a landscape front a text above or below the code's band, or already clear of it to
    // the left, stays as the layout has it; the others are squeezed.
    std::vector<const TTextFigure *> texts;
    std::vector<bool> kept;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (int i = 0; i < layout.Elements.Count(); ++i) {
        const TFigure *figure = layout.Elements.Items(i);
        if (!figure || typeid(*figure) != typeid(TTextFigure))
            continue;
        const auto &text = static_cast<const TTextFigure &>(*figure);
        bool clear = false;
        if (landscape) {
            QStringList lines;
            document.ResolveDataFields(text.DataFields, lines);
            setFont(text);
            const TTextSize measured = helper.MeasureLines(canvas, lines);
            const float top = blockTop(text, text.Top, text.Bottom, measured.Height);
            const bool besideCode = top < front.Code.Top + size + LargeFrontGap &&
                                    top + measured.Height > front.Code.Top - LargeFrontGap;
            const float inkRight = text.HAlign == 0   ? text.Left + measured.Width
                                   : text.HAlign == 2 ? text.Right
                                                      : (text.Left + text.Right + measured.Width) / 2;
            clear = !besideCode || (text.Right <= limit && inkRight <= limit);
        }
        texts.push_back(&text);
        kept.push_back(clear);
        if (clear)
            continue;
        low = std::min(low, landscape ? figure->Left : figure->Top);
        high = std::max(high, landscape ? figure->Right : figure->Bottom);
    }
    if (texts.empty())
        return front;
    const bool squeezing = low <= high;
    if (squeezing && !(limit > low)) {
        front.Fits = false;
        return front;
    }
    // An upright front's texts may move up into the logo's room: the code takes its place.
    float start = low;
    if (!landscape && squeezing && high > limit)
        for (int i = 0; i < layout.Elements.Count(); ++i)
            if (const TFigure *figure = layout.Elements.Items(i);
                figure && typeid(*figure) == typeid(TPictureFigure))
                start = std::min(start, std::max(figure->Top, LargeFrontMargin));
    const float scale = squeezing && high > limit ? (limit - start) / (high - low) : 1.0f;
    const auto squeeze = [&](float v) { return start + (std::min(v, high) - low) * scale; };

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TTextFigure *figure = texts[i];
        TLargeFrontText moved{figure, figure->Left, figure->Top, figure->Right, figure->Bottom};
        TLargeFrontText &text = moved;
        if (kept[i]) {
            moved.FontSize = figure->Font.Size;
            front.Texts.push_back(moved);
            continue;
        }
        if (landscape) {
            // A text alone in its height takes the whole squeezed width; texts side by side
            // keep their proportions.
            bool alone = true;
            for (std::size_t j = 0; j < texts.size(); ++j)
                if (j != i && !kept[j] && texts[j]->Top < figure->Bottom &&
                    figure->Top < texts[j]->Bottom)
                    alone = false;
            text.Left = alone ? low : squeeze(text.Left);
            text.Right = alone ? limit : squeeze(text.Right);
        } else {
            text.Top = squeeze(text.Top);
            text.Bottom = squeeze(text.Bottom);
        }
        setFont(*figure);
        int fontSize = canvas.LogicalFont().Size();
        const int floor = std::min(fontSize, QRCodeTextFloor);
        QStringList lines;
        document.ResolveDataFields(figure->DataFields, lines);
        const bool blank = std::all_of(lines.begin(), lines.end(),
                                       [](const QString &line) { return line.trimmed().isEmpty(); });
        // An upright front's text ends above the code and above the next text below it in
        // the same column, where that one is moved to.
        float floorLine = limit;
        if (!landscape)
            for (std::size_t j = 0; j < texts.size(); ++j)
                if (j != i && !kept[j] && texts[j]->Top > figure->Top &&
                    texts[j]->Left < figure->Right && figure->Left < texts[j]->Right)
                    floorLine = std::min(floorLine, squeeze(texts[j]->Top));
        while (!blank) {
            const TTextSize measured = helper.MeasureLines(canvas, lines);
            bool fits;
            if (landscape) {
                fits = measured.Width <= text.Right - text.Left + 0.01f;
            } else {
                const float end =
                    blockTop(*figure, text.Top, text.Bottom, measured.Height) + measured.Height;
                fits = end <= floorLine + 0.01f;
            }
            if (fits)
                break;
            if (fontSize - 1 < floor) {
                front.Fits = false;
                break;
            }
            canvas.GetFont().SetSize(fontSize - 1);
            if (canvas.LogicalFont().Size() >= fontSize) {
                front.Fits = false;
                break;
            }
            fontSize = canvas.LogicalFont().Size();
        }
        moved.FontSize = fontSize;
        front.Texts.push_back(moved);
    }
    return front;
}

// The platform turns pictures in tenths of a degree, counter-clockwise positive.
int TurnTenths(float angle)
{
    return -int(std::nearbyint(double(angle) * 10.0));
}

} // namespace

// ---------------------------------------------------------------------------------------------

class TPictureCache
{
public:
    void Draw(TScaleCanvas &canvas, const TDIB &picture, float left, float top, float right,
              float bottom, float angle);
    void Clear()
    {
        FTurned.clear();
        FImages.clear();
    }
    int Prepared() const { return FPrepared; }

private:
    // One picture as drawn: the reduced copy when the picture is larger than its box, and
    // an image over the bitmap's rows, made once, so that every draw hands the device the same
    // image object (a PDF then holds it once).
    struct TImageEntry
    {
        bool Prepared = false;
        DIBLib::TDIBHandle Reduced;
        QImage Image; // null when the reduction failed: the picture is left out
        bool BottomUp = false;

        void SetRows(const DIBLib::TDIBMemory &rows)
        {
            // The rows as they lie in memory (bottom-up), in the bitmap's own pixel format,
            // as the bitmap library's stretch reads them.
            Image = DIBLib::StoredRows(rows);
            BottomUp = !Image.isNull();
            if (!BottomUp)
                Image = DIBLib::DIBToImage(rows);
        }
    };
    // (picture block, tenths of a degree)
    std::map<std::pair<const void *, int>, std::unique_ptr<TDIB>> FTurned;
    // (picture block, drawn width, drawn height)
    std::map<std::tuple<const void *, int, int>, TImageEntry> FImages;
    int FPrepared = 0;
};

void TPictureCache::Draw(TScaleCanvas &canvas, const TDIB &picture, float left, float top,
                         float right, float bottom, float angle)
{
    QPainter *painter = canvas.DeviceCanvas();
    if (picture.Empty() || !painter)
        return;
    const TDIB *source = &picture;
    if (angle != 0.0f) {
        std::unique_ptr<TDIB> &turned = FTurned[{picture.Handle(), TurnTenths(angle)}];
        if (!turned) {
            turned = std::make_unique<TDIB>();
            turned->Assign(picture);
            turned->Turn(angle);
            ++FPrepared;
        }
        source = turned.get();
        if (source->Empty())
            return;
    }
    const int x1 = canvas.MMToDeviceX(left);
    const int y1 = canvas.MMToDeviceY(top);
    const int w = canvas.MMToDeviceX(right) - x1;
    const int h = canvas.MMToDeviceY(bottom) - y1;
    if (w <= 0 || h <= 0)
        return;
    // The printer gets a picture no larger than its box (resampled by the bitmap library,
    // never thinned out by the device); a smaller one is sent as it is and the device
    // stretches it.
    const int bw = source->Width();
    const int bh = source->Height();
    const int rw = std::min(bw, w);
    const int rh = std::min(bh, h);
    TImageEntry &entry = FImages[{source->Handle(), rw, rh}];
    if (!entry.Prepared && source->HasAlpha()) {
        // A transparent picture goes to the device with its alpha (a PDF keeps it as a soft
        // mask), reduced smoothly like the rows.
        entry.Prepared = true;
        ++FPrepared;
        entry.Image = source->ImageWithAlpha();
        if (!entry.Image.isNull() && (rw != bw || rh != bh))
            entry.Image =
                entry.Image.scaled(rw, rh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!entry.Prepared) {
        entry.Prepared = true;
        ++FPrepared;
        const DIBLib::TDIBMemory *rows = source->Handle();
        if (rw != bw || rh != bh) {
            entry.Reduced = DIBLib::StretchDIB(source->Handle(), rw, rh, 0);
            rows = entry.Reduced.get();
        }
        if (rows)
            entry.SetRows(*rows);
    }
    if (entry.Image.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (entry.BottomUp) {
        // The same mirror as the bitmap library's stretch: every device pixel takes the same
        // source pixel as it would without the cache.
        painter->translate(0, 2.0 * y1 + h);
        painter->scale(1, -1);
    }
    painter->drawImage(QRect(x1, y1, w, h), entry.Image);
    painter->restore();
}

// ---------------------------------------------------------------------------------------------

TBaseView::TBaseView() = default;
TBaseView::~TBaseView() = default;

void TBaseView::DrawCardSide(TScaleCanvas &canvas, const TDocument &document,
                             const TKartenlayout &designed, TFloatPoint centre, float angle,
                             std::uint8_t side)
{
    TKartenlayout fitted;
    const TKartenlayout &layout = LayoutOnCard(document, designed, fitted);
    TOriginGuard origin(canvas);
    if (document.Kartentyp() == 1) {
        const float half = document.Bogenlayout().CardWidth / 2.0f;
        if (IsRotated(layout, document.Bogenlayout())) {
            if (angle == 0.0f)
                canvas.SetOriginY(canvas.OriginY() + half);
            else if (angle == 90.0f)
                canvas.SetOriginX(canvas.OriginX() - half);
            else if (angle == -90.0f)
                canvas.SetOriginX(canvas.OriginX() + half);
        } else {
            canvas.SetOriginX(canvas.OriginX() + half);
        }
    }
    if (side != 0 && document.QRCodeGross())
        DrawLargeBack(canvas, document, layout, centre, angle);
    else if (side == 0 && LargeFrontWanted(document) &&
             LargeFrontPlacement(document, layout).Fits)
        DrawLargeFront(canvas, document, layout, centre, angle);
    else
        DrawList(canvas, document, layout, side == 0 ? layout.Elements : layout.BackElements,
                 centre, angle, side);
    origin.Restore();
    if (document.Kartentyp() == 1) {
        DrawList(canvas, document, layout,
                 side == 0 ? layout.KlappElements : layout.BackKlappElements, centre, angle, side);
        origin.Restore();
    }
}

void TBaseView::DrawLargeBack(TScaleCanvas &canvas, const TDocument &document,
                              const TKartenlayout &layout, TFloatPoint centre, float angle)
{
    const TLargeBack back = LargeBackPlacement(document, layout);
    if (const std::shared_ptr<const TQRCode> code = CachedQRCode(DocumentQRCodeText(document)))
        DrawQRCode(canvas, *code, back.Code.Left, back.Code.Top, back.Code.Size, centre, angle);
    if (!(back.TextRight > back.TextLeft) || !(back.TextBottom > back.TextTop))
        return;
    // The back's texts keep their order and alignment, moved into the room beside or below
    // the code and made smaller where they would not fit. No logo: the code takes its place.
    // The texts' room on the back as the layout has it (the wider margin at the long ends).
    const bool landscape = layout.DesignWidth > layout.DesignHeight;
    const float fromLeft = landscape ? 8.0f : 7.0f, fromTop = landscape ? 7.0f : 8.0f;
    const float fromW = std::max(1.0f, layout.DesignWidth - 2 * fromLeft);
    const float fromH = std::max(1.0f, layout.DesignHeight - 2 * fromTop);
    const float sx = (back.TextRight - back.TextLeft) / fromW;
    const float sy = (back.TextBottom - back.TextTop) / fromH;
    for (int i = 0; i < layout.BackElements.Count(); ++i) {
        const TFigure *figure = layout.BackElements.Items(i);
        if (!figure || typeid(*figure) != typeid(TTextFigure))
            continue;
        TTextFigure text;
        text.Assign(*figure);
        text.Left = back.TextLeft + (std::max(figure->Left, fromLeft) - fromLeft) * sx;
        text.Right = back.TextLeft + (std::min(figure->Right, fromLeft + fromW) - fromLeft) * sx;
        text.Top = back.TextTop + (std::max(figure->Top, fromTop) - fromTop) * sy;
        text.Bottom = back.TextTop + (std::min(figure->Bottom, fromTop + fromH) - fromTop) * sy;
        text.ScaleDownToBox = true;
        if (document.TextZentrierenRueckseite()) {
            text.Top = back.TextTop;
            text.Bottom = back.TextBottom;
            text.VAlign = 1;
        }
        DrawTextFigure(canvas, document, layout, text, centre, angle);
    }
}

void TBaseView::DrawLargeFront(TScaleCanvas &canvas, const TDocument &document,
                               const TKartenlayout &layout, TFloatPoint centre, float angle)
{
    const TLargeFront front = LargeFrontPlacement(document, layout);
    if (const std::shared_ptr<const TQRCode> code = CachedQRCode(DocumentQRCodeText(document)))
        DrawQRCode(canvas, *code, front.Code.Left, front.Code.Top, front.Code.Size, centre, angle);
    // Only the texts: the code takes the logo's place, and the layout's lines would cross it.
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    for (const TLargeFrontText &moved : front.Texts) {
        const TTextFigure &text = *moved.Figure;
        QStringList lines;
        document.ResolveDataFields(text.DataFields, lines);
        canvas.SetFont(FontOf(text.Font));
        if (!document.Fontname().isEmpty())
            canvas.GetFont().SetName(document.Fontname());
        canvas.GetFont().SetSize(moved.FontSize);
        helper.DrawTextLines(canvas, lines, moved.Left, moved.Top, moved.Right, moved.Bottom,
                             text.HAlign, text.VAlign, centre, angle);
    }
}

void TBaseView::DrawCardSideUpright(TScaleCanvas &canvas, const TDocument &document,
                                    std::uint8_t side, const TKartenlayout &layout)
{
    DrawCardSide(canvas, document, layout, FloatPoint(0, 0), 0.0f, side);
}

void TBaseView::DrawList(TScaleCanvas &canvas, const TDocument &document,
                         const TKartenlayout &layout, const TFigureList &list, TFloatPoint centre,
                         float angle, std::uint8_t side)
{
    for (int i = 0; i < list.Count(); ++i) {
        const TFigure *figure = list.Items(i);
        if (!figure)
            continue;
        // By exact class: a subclass of a known figure is not one of ours and draws nothing.
        const std::type_info &type = typeid(*figure);
        if (type == typeid(TTextFigure))
            DrawTextFigure(canvas, document, layout, static_cast<const TTextFigure &>(*figure),
                           centre, angle);
        else if (type == typeid(TRectFigure))
            DrawRectFigure(canvas, document, static_cast<const TRectFigure &>(*figure), centre,
                           angle);
        else if (type == typeid(TLineFigure))
            DrawLineFigure(canvas, document, static_cast<const TLineFigure &>(*figure), centre,
                           angle);
        else if (type == typeid(TPictureFigure))
            DrawPictureFigure(canvas, document, static_cast<const TPictureFigure &>(*figure),
                              centre, angle, side);
    }
}

void TBaseView::DrawTextFigure(TScaleCanvas &canvas, const TDocument &document,
                               const TKartenlayout &layout, const TTextFigure &figure,
                               TFloatPoint centre, float angle)
{
    QStringList lines;
    canvas.SetFont(FontOf(figure.Font));
    if (!document.Fontname().isEmpty())
        canvas.GetFont().SetName(document.Fontname());
    document.ResolveDataFields(figure.DataFields, lines);
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    if (figure.ScaleDownToBox)
        helper.FitFontToWidth(canvas, lines, figure.Right - figure.Left);
    float top = figure.Top;
    float bottom = figure.Bottom;
    std::uint8_t valign = figure.VAlign;
    if (document.TextZentrierenRueckseite() && layout.BackElements.IndexOf(&figure) >= 0) {
        top = 0.0f;
        bottom = layout.DesignHeight;
        valign = 1;
    }
    helper.DrawTextLines(canvas, lines, figure.Left, top, figure.Right, bottom, figure.HAlign,
                         valign, centre, angle);
}

void TBaseView::DrawRectFigure(TScaleCanvas &, const TDocument &, const TRectFigure &, TFloatPoint,
                               float)
{
    // A rectangle figure only marks an area of the design; it is never drawn.
}

void TBaseView::DrawLineFigure(TScaleCanvas &canvas, const TDocument &document,
                               const TLineFigure &figure, TFloatPoint centre, float angle)
{
    if (!document.LinienAnzeigen())
        return;
    const TFloatPoint p1 = RotatePointAround(FloatPoint(figure.Left, figure.Top), centre, angle);
    const TFloatPoint p2 =
        RotatePointAround(FloatPoint(figure.Right, figure.Bottom), centre, angle);
    canvas.SetPenWidth(figure.Width);
    canvas.SetPenColor(Black);
    canvas.Line(p1.X, p1.Y, p2.X, p2.Y);
    canvas.SetPenWidth(0);
}

void TBaseView::DrawPictureFigure(TScaleCanvas &canvas, const TDocument &document,
                                  const TPictureFigure &figure, TFloatPoint centre, float angle,
                                  std::uint8_t side)
{
    if (document.QRCodeOnSide(side) && IsQRCodeBox(figure)) {
        const std::shared_ptr<const TQRCode> code = CachedQRCode(DocumentQRCodeText(document));
        const TSquare square = QRCodeSquare(figure);
        if (code)
            DrawQRCode(canvas, *code, square.Left, square.Top, square.Size, centre, angle);
        return;
    }
    const TDIB &logo = side == 0 ? document.Logo() : document.LogoRueckseite();
    const TDIB &faded = side == 0 ? document.LogoWatermark() : document.LogoRueckseiteWatermark();
    if (logo.Empty() || logo.Width() <= 0 || logo.Height() <= 0)
        return;
    const float boxW = figure.Right - figure.Left;
    const float boxH = figure.Bottom - figure.Top;
    float w = boxW;
    float h = w * float(logo.Height()) / float(logo.Width());
    if (boxH < h) {
        h = boxH;
        w = h * float(logo.Width()) / float(logo.Height());
    }
    float x = figure.Left;
    if (figure.HAlign == 1)
        x = figure.Left + (boxW - w) / 2.0f;
    else if (figure.HAlign == 2)
        x = figure.Right - w;
    float y = figure.Top;
    if (figure.VAlign == 1)
        y = figure.Top + (boxH - h) / 2.0f;
    else if (figure.VAlign == 2)
        y = figure.Bottom - h;
    DrawPicture(canvas, figure.Watermark ? faded : logo, x, y, x + w, y + h, centre, angle);
}

void TBaseView::DrawPicture(TScaleCanvas &canvas, const TDIB &picture, float left, float top,
                            float right, float bottom, TFloatPoint centre, float angle)
{
    if (picture.Empty())
        return;
    if (picture.IsVector()) {
        DrawVectorPicture(canvas, picture, left, top, right, bottom, centre, angle);
        return;
    }
    const bool cached = FPictureCache && canvas.IsPrinter();
    if (angle == 0.0f) {
        if (cached)
            FPictureCache->Draw(canvas, picture, left, top, right, bottom, 0.0f);
        else
            DrawDIB(canvas, picture, left, top, right, bottom);
        return;
    }
    const TFloatPoint corners[4] = {
        RotatePointAround(FloatPoint(left, top), centre, angle),
        RotatePointAround(FloatPoint(right, top), centre, angle),
        RotatePointAround(FloatPoint(right, bottom), centre, angle),
        RotatePointAround(FloatPoint(left, bottom), centre, angle),
    };
    float l = corners[0].X, t = corners[0].Y, r = corners[0].X, b = corners[0].Y;
    for (const TFloatPoint &p : corners) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    if (cached) {
        FPictureCache->Draw(canvas, picture, l, t, r, b, angle);
        return;
    }
    TDIB turned;
    turned.Assign(picture);
    turned.Turn(angle);
    DrawDIB(canvas, turned, l, t, r, b);
}

void DrawVectorPicture(TScaleCanvas &canvas, const TDIB &picture, float left, float top,
                       float right, float bottom, TFloatPoint centre, float angle)
{
    QPainter *painter = canvas.DeviceCanvas();
    if (!painter || !picture.IsVector())
        return;
    // Vectors at the device's own resolution: the box's middle turned like every figure, the
    // drawing turned about it.
    const TFloatPoint middle = RotatePointAround(
        FloatPoint((left + right) / 2.0f, (top + bottom) / 2.0f), centre, angle);
    const double w = double(canvas.MMToDeviceX(right) - canvas.MMToDeviceX(left));
    const double h = double(canvas.MMToDeviceY(bottom) - canvas.MMToDeviceY(top));
    if (w <= 0 || h <= 0)
        return;
    painter->save();
    painter->translate(canvas.MMToDeviceX(middle.X), canvas.MMToDeviceY(middle.Y));
    painter->rotate(angle);
    picture.DrawVector(*painter, QRectF(-w / 2.0, -h / 2.0, w, h));
    painter->restore();
}

void DrawDIB(TScaleCanvas &canvas, const TDIB &picture, float left, float top, float right,
             float bottom)
{
    if (picture.Empty() || !canvas.DeviceCanvas())
        return;
    const int x1 = canvas.MMToDeviceX(left);
    const int y1 = canvas.MMToDeviceY(top);
    picture.DrawOnDevice(*canvas.DeviceCanvas(), x1, y1, canvas.MMToDeviceX(right) - x1,
                         canvas.MMToDeviceY(bottom) - y1, canvas.IsPrinter());
}

// ---------------------------------------------------------------------------------------------

bool IsQRCodeBox(const TPictureFigure &figure)
{
    return !figure.Watermark;
}

bool LargeFrontWanted(const TDocument &document)
{
    return document.QRCodeGrossVorderseite() && !document.MitRueckseite() &&
           document.Kartentyp() == 0;
}

bool LargeFrontFits(const TDocument &document, const TKartenlayout &layout)
{
    return LargeFrontPlacement(document, layout).Fits;
}

TQRCodePlace LargeFrontCode(const TDocument &document, const TKartenlayout &layout)
{
    const TSquare code = LargeFrontPlacement(document, layout).Code;
    return {code.Left, code.Top, code.Size};
}

bool HasQRCodeBox(const TDocument &document, const TKartenlayout &layout, std::uint8_t side)
{
    if (side != 0 && document.QRCodeGross())
        return true;
    if (side == 0 && LargeFrontWanted(document) && LargeFrontFits(document, layout))
        return true;
    bool found = false;
    ForEachQRCodeBox(document, layout, side, [&](const TPictureFigure &) { found = true; });
    return found;
}

float QRCodeSquareSize(const TDocument &document, const TKartenlayout &designed, std::uint8_t side)
{
    TKartenlayout fitted;
    const TKartenlayout &layout = LayoutOnCard(document, designed, fitted);
    if (side != 0 && document.QRCodeGross())
        return LargeBackPlacement(document, layout).Code.Size;
    if (side == 0 && LargeFrontWanted(document)) {
        const TLargeFront front = LargeFrontPlacement(document, layout);
        if (front.Fits)
            return front.Code.Size;
    }
    float smallest = 0.0f;
    bool any = false;
    ForEachQRCodeBox(document, layout, side, [&](const TPictureFigure &box) {
        const float size = QRCodeSquare(box).Size;
        smallest = any ? std::min(smallest, size) : size;
        any = true;
    });
    return smallest;
}

float QRCodeModuleSize(const TDocument &document, const TKartenlayout &layout, std::uint8_t side)
{
    const float size = QRCodeSquareSize(document, layout, side);
    if (!(size > 0.0f))
        return 0.0f;
    const std::shared_ptr<const TQRCode> code = CachedQRCode(DocumentQRCodeText(document));
    if (!code)
        return 0.0f;
    return size / float(code->Width() + 2 * QRQuietZone);
}

// ---------------------------------------------------------------------------------------------

const TKartenlayout &LayoutOnCard(const TDocument &document, const TKartenlayout &layout,
                                  TKartenlayout &fitted)
{
    const QPointF size = DesignSizeOnSheet(layout, document.Bogenlayout());
    const float width = float(size.x());
    const float height = float(size.y());
    // The layout's own card is drawn from the layout itself, untouched.
    if (width == layout.DesignWidth && height == layout.DesignHeight)
        return layout;
    FitLayoutToCard(layout, width, height, fitted);
    return fitted;
}

TFloatPoint ShownCardSize(const TDocument &document, const TKartenlayout &layout)
{
    const TBogenlayout &sheet = document.Bogenlayout();
    if (IsRotated(layout, sheet))
        return FloatPoint(sheet.CardHeight, sheet.CardWidth);
    return FloatPoint(sheet.CardWidth, sheet.CardHeight);
}

void TMainView::Draw(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side)
{
    DrawWithLayout(canvas, document, side, document.Kartenlayout());
}

void TMainView::DrawWithLayout(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side,
                               const TKartenlayout &layout)
{
    DrawCardBackground(canvas, document, layout);
    DrawCardSideUpright(canvas, document, side, layout);
    DrawCardFrame(canvas, document, layout);
}

void TMainView::DrawCardBackground(TScaleCanvas &canvas, const TDocument &document,
                                   const TKartenlayout &layout)
{
    canvas.SetBrushStyle(Qt::SolidPattern);
    canvas.SetBrushColor(White);
    canvas.SetPenColor(Black);
    const TFloatPoint size = ShownCardSize(document, layout);
    canvas.Rectangle(0, 0, size.X, size.Y);
    if (document.Kartentyp() == 1) {
        const float w = document.Bogenlayout().CardWidth;
        const float h = document.Bogenlayout().CardHeight;
        canvas.SetPenColor(Silver);
        canvas.SetPenWidth(1.0f);
        if (IsRotated(layout, document.Bogenlayout()))
            canvas.Line(0, w / 2.0f, h, w / 2.0f);
        else
            canvas.Line(w / 2.0f, 0, w / 2.0f, h);
        canvas.SetPenColor(Black);
        canvas.SetPenWidth(0);
    }
}

void TMainView::DrawCardFrame(TScaleCanvas &canvas, const TDocument &document,
                              const TKartenlayout &layout)
{
    canvas.SetBrushStyle(Qt::NoBrush);
    canvas.SetPenColor(Black);
    const TFloatPoint size = ShownCardSize(document, layout);
    canvas.Rectangle(0, 0, size.X, size.Y);
    canvas.SetBrushStyle(Qt::SolidPattern);
}

// ---------------------------------------------------------------------------------------------

TPrintView::TPrintView() : FOwnCache(std::make_unique<TPictureCache>())
{
    FPictureCache = FOwnCache.get();
}

TPrintView::~TPrintView() = default;

void TPrintView::ClearPictureCache()
{
    FOwnCache->Clear();
}

int TPrintView::PreparedPictureCount() const
{
    return FOwnCache->Prepared();
}

void TPrintView::DrawSheet(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side)
{
    const TBogenlayout &sheet = document.Bogenlayout();
    const TKartenlayout &layout = document.Kartenlayout();
    const bool rotated = IsRotated(layout, sheet);
    const bool mirrored = side != 0 && !sheet.IsSymmetric();
    ForEachSlot(canvas, sheet, [&](int, int) { DrawSlot(canvas, document, side, rotated); },
                mirrored);
}

void TPrintView::DrawSlot(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side,
                          bool rotated)
{
    const TBogenlayout &sheet = document.Bogenlayout();
    const TKartenlayout &layout = document.Kartenlayout();
    if (!rotated) {
        DrawCardSideUpright(canvas, document, side, layout);
    } else if (side == 0) {
        // Origin at the slot's bottom-left corner: (x, y) lands at (y, -x), the design's
        // top edge on the slot's left edge.
        canvas.SetCardOriginY(canvas.CardOriginY() + sheet.CardHeight);
        DrawCardSide(canvas, document, layout, FloatPoint(0, 0), -90.0f, side);
    } else {
        // Origin at the slot's top-right corner: (x, y) lands at (-y, x), the top edge on
        // the slot's right edge; the back is turned 180 degrees against the front.
        canvas.SetCardOriginX(canvas.CardOriginX() + sheet.CardWidth);
        DrawCardSide(canvas, document, layout, FloatPoint(0, 0), 90.0f, side);
    }
}

void TPrintView::DrawPeopleSheet(TScaleCanvas &canvas, const TDocument &document,
                                 std::uint8_t side, const TPersonOfSlot &person)
{
    const TBogenlayout &sheet = document.Bogenlayout();
    const bool rotated = IsRotated(document.Kartenlayout(), sheet);
    // The back page always takes the turned slot of each front: on a symmetric sheet it is
    // the mirrored column, whose card would otherwise be another person's.
    ForEachSlot(canvas, sheet, [&](int column, int row) {
        const TPerson *shown = person(column, row);
        if (!shown)
            return;
        const TDocument::TShowPerson showing(document, *shown);
        DrawSlot(canvas, document, side, rotated);
    }, side != 0);
}

void TPrintView::DrawTestPage(TScaleCanvas &canvas, const TDocument &document)
{
    const TBogenlayout &sheet = document.Bogenlayout();
    const TKartenlayout &layout = document.Kartenlayout();
    const bool rotated = IsRotated(layout, sheet);
    ForEachSlot(canvas, sheet, [&](int c, int r) {
        canvas.SetBrushStyle(Qt::SolidPattern);
        canvas.SetBrushColor(White);
        canvas.SetPenColor(Black);
        canvas.SetPenWidth(0);
        canvas.Rectangle(0, 0, sheet.CardWidth, sheet.CardHeight);
        const bool first = r == 0 && c == 0;
        if (rotated) {
            canvas.SetCardOriginY(canvas.CardOriginY() + sheet.CardHeight);
            if (first)
                DrawCardSide(canvas, document, layout, FloatPoint(0, 0), -90.0f, 0);
            canvas.SetCardOriginY(canvas.CardOriginY() - sheet.CardHeight);
        } else if (first) {
            DrawCardSideUpright(canvas, document, 0, layout);
        }
        canvas.SetBrushStyle(Qt::NoBrush);
        canvas.SetPenColor(Black);
        canvas.SetPenWidth(0);
        canvas.Rectangle(0, 0, sheet.CardWidth, sheet.CardHeight);
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

void SetLabelFont(TScaleCanvas &canvas)
{
    TLogicalFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(8);
    font.SetColor(QColor(128, 128, 128));
    canvas.SetFont(font);
    canvas.SetBrushStyle(Qt::NoBrush);
}

// The side labels under the cards of a two-sided preview.
constexpr TDefaultText PreviewTexts[] = {
    {"Vorderseite", "Vorderseite"},
    {"Rückseite", "Rückseite"},
};
const TTextTable PreviewTable{"Vorschau", PreviewTexts};

} // namespace

void RegisterPreviewTexts()
{
    RegisterTextTable(PreviewTable);
}

TFloatPoint PreviewWorldSize(const TDocument &document)
{
    const TBogenlayout &sheet = document.Bogenlayout();
    const bool rotated = IsRotated(document.Kartenlayout(), sheet);
    const float w = sheet.CardWidth;
    const float h = sheet.CardHeight;
    if (!document.MitRueckseite())
        return rotated ? FloatPoint(h, w) : FloatPoint(w, h);
    return rotated ? FloatPoint(h * 2.15f, w) : FloatPoint(w, h * 2.15f);
}

void DrawBackGuides(TScaleCanvas &canvas, const TDocument &document)
{
    QPainter *painter = canvas.DeviceCanvas();
    if (!painter)
        return;
    const TBogenlayout &sheet = document.Bogenlayout();
    const bool rotated = IsRotated(document.Kartenlayout(), sheet);
    const float W = sheet.CardWidth;
    const float H = sheet.CardHeight;
    struct TBox
    {
        float L, T, R, B;
    };
    std::vector<TBox> boxes;
    if (document.Kartentyp() == 1) {
        if (rotated)
            boxes = {{5, 6, H - 5, W / 2 - 6}, {5, W / 2 + 6, H - 5, W - 6}};
        else
            boxes = {{6, 5, W / 2 - 6, H - 5}, {W / 2 + 6, 5, W - 6, H - 5}};
    } else {
        if (rotated)
            boxes = {{5, 6, H - 5, W - 6}};
        else
            boxes = {{6, 5, W - 6, H - 5}};
    }
    canvas.SetPen(QPen(QColor(224, 224, 224), 0, Qt::DotLine));
    canvas.SetBrushStyle(Qt::NoBrush);
    // The corner ellipse is 2 x 2 mm: a radius of 1 mm.
    const double radius = canvas.MMToDeviceSize(2.0f) / 2.0;
    for (const TBox &box : boxes) {
        const TDeviceRect d = canvas.MMRectToDevice(box.L, box.T, box.R, box.B);
        painter->drawRoundedRect(QRect(QPoint(d.Left, d.Top), QPoint(d.Right - 1, d.Bottom - 1)),
                                 radius, radius);
    }
    canvas.SetPenStyle(Qt::SolidLine);
}

void PaintCardPreview(TScaleCanvas &canvas, const TDocument &document, TMainView &view,
                      const QImage *brandMark, int clientWidth)
{
    if (brandMark && !brandMark->isNull() && canvas.DeviceCanvas()) {
        // The canvas counts device pixels: the mark is placed and drawn in its own pixels, 5
        // logical pixels from the corner, one to one.
        const int margin = int(std::lround(5 * brandMark->devicePixelRatio()));
        canvas.DeviceCanvas()->drawImage(
            QRect(QPoint(clientWidth - brandMark->width() - margin, margin), brandMark->size()),
            *brandMark);
    }
    view.Draw(canvas, document, 0);
    if (!document.MitRueckseite())
        return;
    const TFloatPoint shown = ShownCardSize(document, document.Kartenlayout());
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    SetLabelFont(canvas);
    helper.TextOutAligned(canvas, PreviewTable.Text("Vorderseite"), shown.X / 2.0f, shown.Y + 0.5f,
                          1, 0);
    TOriginGuard origin(canvas);
    const float offset = document.Bogenlayout().CardHeight * 1.1f;
    if (IsRotated(document.Kartenlayout(), document.Bogenlayout()))
        canvas.SetOriginX(offset);
    else
        canvas.SetOriginY(offset);
    view.Draw(canvas, document, 1);
    DrawBackGuides(canvas, document);
    SetLabelFont(canvas);
    helper.TextOutAligned(canvas, PreviewTable.Text("Rückseite"), shown.X / 2.0f, shown.Y + 0.5f, 1,
                          0);
}
