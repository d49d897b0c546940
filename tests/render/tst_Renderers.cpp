// The card and sheet renderers, measured by the ink they leave on sheets drawn at printer
// geometry and on screen bitmaps.

#include "RenderTestSupport.h"

#include "drawing/uDefaultView.h"
#include "images/DIBLib.h"
#include "model/uDocument.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace RenderTest;

namespace {

// The slot's rectangle on the standard sheet, mm.
QRectF StandardSlot(int column, int row)
{
    return QRectF(15.0 + 95.0 * column, 10.0 + 55.0 * row, 85.0, 55.0);
}

QRectF FoldedSlot(int row)
{
    return QRectF(20.0, 10.0 + 55.0 * row, 170.0, 55.0);
}

// One pixel at 100 dpi is 0.254 mm; text ink and rounding allow a little more.
constexpr double Tol = 0.6;

} // namespace

// --- Landscape layout: every slot, shifted by the offsets -------------------------------------

struct OffsetRow
{
    const char *name;
    float offsetX;
    float offsetY;
};

void PrintTo(const OffsetRow &row, std::ostream *os)
{
    *os << row.name;
}

class SheetOffsetTest : public ::testing::TestWithParam<OffsetRow>
{
};

TEST_P(SheetOffsetTest, TenCardsEachInsideItsSlotWithTheNameAtTheBoxEdge)
{
    const OffsetRow &row = GetParam();
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Text(QStringLiteral("Name"), 7, 20, 80, 30, 12));
    layout.Elements.Add(Line(7, 40, 78, 40, 0.5f));

    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet, row.offsetX, row.offsetY);
        TPrintView view;
        view.DrawSheet(*canvas, *document, 0);
        // The last slot leaves the card origin at row 4, column 1.
        EXPECT_FLOAT_EQ(canvas->CardOriginX(), 110.0f);
        EXPECT_FLOAT_EQ(canvas->CardOriginY(), 230.0f);
        EXPECT_FLOAT_EQ(canvas->OriginX(), row.offsetX);
        EXPECT_FLOAT_EQ(canvas->OriginY(), row.offsetY);
    }

    QRectF all;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(testing::Message() << "slot row " << r << " column " << c);
            const QRectF slot = StandardSlot(c, r).translated(row.offsetX, row.offsetY);
            const QRectF ink = sheet.InkMM(slot);
            ASSERT_FALSE(ink.isNull());
            EXPECT_TRUE(slot.adjusted(-Tol, -Tol, Tol, Tol).contains(ink));
            // The name's ink starts at the box's left edge.
            const QRectF name = sheet.InkMM(QRectF(slot.left(), slot.top() + 19, 85, 12));
            EXPECT_NEAR(name.left(), slot.left() + 7, Tol);
            // The rule runs from 7 to 78 mm.
            const QRectF rule = sheet.InkMM(QRectF(slot.left(), slot.top() + 38, 85, 4));
            EXPECT_NEAR(rule.left(), slot.left() + 7, Tol);
            EXPECT_NEAR(rule.right(), slot.left() + 78, Tol);
            all = all.united(ink);
        }
    }
    // Nothing outside the slots.
    EXPECT_TRUE(sheet.InkMM().adjusted(-Tol, -Tol, Tol, Tol).contains(all));
    EXPECT_NEAR(sheet.InkMM().width(), all.width(), Tol);
    EXPECT_NEAR(sheet.InkMM().height(), all.height(), Tol);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SheetOffsetTest,
                         ::testing::Values(OffsetRow{"none", 0, 0},
                                           OffsetRow{"right_and_up", 5, -3.5f},
                                           OffsetRow{"limits", -20, 20}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Portrait layout turned into landscape slots ------------------------------------------------

struct TurnRow
{
    const char *name;
    std::uint8_t side;
    bool topOnLeftEdge;
};

void PrintTo(const TurnRow &row, std::ostream *os)
{
    *os << row.name;
}

class PortraitTurnTest : public ::testing::TestWithParam<TurnRow>
{
};

TEST_P(PortraitTurnTest, DesignTopLiesOnTheExpectedSlotEdge)
{
    const TurnRow &row = GetParam();
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 55, 85);
    // The design's top edge: a rule across the whole width, 1 mm below the top. A short
    // marker at the design's left edge, near the top, tells the turn from a mirror image.
    auto &elements = row.side == 0 ? layout.Elements : layout.BackElements;
    elements.Add(Line(0, 1, 55, 1, 0.5f));
    elements.Add(Line(1, 1, 1, 10, 0.5f));
    // Back lists have their lines removed by the template loader, not here: the renderer
    // draws whatever list it is given.
    ASSERT_TRUE(IsRotated(layout, document->Bogenlayout()));

    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet);
        TPrintView view;
        view.DrawSheet(*canvas, *document, row.side);
    }
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(testing::Message() << "slot row " << r << " column " << c);
            const QRectF slot = StandardSlot(c, r);
            const QRectF ink = sheet.InkMM(slot);
            ASSERT_FALSE(ink.isNull());
            // The rule spans the slot's height (55 mm) one millimetre inside an edge.
            EXPECT_NEAR(ink.height(), 55.0, 1.0);
            if (row.topOnLeftEdge) {
                EXPECT_NEAR(ink.left(), slot.left() + 1 - 0.25, Tol);
                EXPECT_NEAR(ink.right(), slot.left() + 10, Tol);
                // The design's top-left corner lies at the slot's bottom-left corner.
                const QRectF marker = sheet.InkMM(QRectF(slot.left() + 2, slot.top(), 10, 55));
                EXPECT_NEAR(marker.bottom(), slot.bottom() - 1 + 0.25, Tol);
                EXPECT_LT(marker.height(), 2.0);
            } else {
                EXPECT_NEAR(ink.right(), slot.right() - 1 + 0.25, Tol);
                EXPECT_NEAR(ink.left(), slot.right() - 10, Tol);
                // The design's top-left corner lies at the slot's top-right corner.
                const QRectF marker = sheet.InkMM(QRectF(slot.right() - 12, slot.top(), 10, 55));
                EXPECT_NEAR(marker.top(), slot.top() + 1 - 0.25, Tol);
                EXPECT_LT(marker.height(), 2.0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, PortraitTurnTest,
                         ::testing::Values(TurnRow{"front_pass", 0, true},
                                           TurnRow{"back_pass", 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Folded cards: which half holds which list ----------------------------------------------

struct FoldRow
{
    const char *name;
    bool portrait;
    std::uint8_t side;
    bool mainOnRight;
};

void PrintTo(const FoldRow &row, std::ostream *os)
{
    *os << row.name;
}

class FoldedHalvesTest : public ::testing::TestWithParam<FoldRow>
{
};

TEST_P(FoldedHalvesTest, MainListAndFoldListTakeOppositeHalves)
{
    const FoldRow &row = GetParam();
    auto document = MakeDocument();
    document->SetKartentyp(1);
    const float w = row.portrait ? 55 : 85;
    const float h = row.portrait ? 85 : 55;
    TKartenlayout &layout = ResetLayout(*document, w, h);
    // Main list: a text block; fold list: a rule. Each stays within its own half.
    auto &main = row.side == 0 ? layout.Elements : layout.BackElements;
    auto &fold = row.side == 0 ? layout.KlappElements : layout.BackKlappElements;
    main.Add(Text(QStringLiteral("Name"), 5, 5, w - 5, 20, 10));
    fold.Add(Line(5, h / 2, w - 5, h / 2, 1.0f));

    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet);
        TPrintView view;
        view.DrawSheet(*canvas, *document, row.side);
    }
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(testing::Message() << "slot row " << r);
        const QRectF slot = FoldedSlot(r);
        const QRectF left(slot.left(), slot.top(), 85, 55);
        const QRectF right(slot.left() + 85, slot.top(), 85, 55);
        const QRectF mainHalf = row.mainOnRight ? right : left;
        const QRectF foldHalf = row.mainOnRight ? left : right;
        const QRectF mainInk = sheet.InkMM(mainHalf.adjusted(Tol, 0, -Tol, 0));
        const QRectF foldInk = sheet.InkMM(foldHalf.adjusted(Tol, 0, -Tol, 0));
        ASSERT_FALSE(mainInk.isNull());
        ASSERT_FALSE(foldInk.isNull());
        // The rule is a thick straight line: a long thin box. Text is not.
        const double foldLong = std::max(foldInk.width(), foldInk.height());
        const double foldShort = std::min(foldInk.width(), foldInk.height());
        EXPECT_NEAR(foldLong, row.portrait ? 45.0 : 75.0, 1.5);
        EXPECT_LT(foldShort, 1.6);
        EXPECT_GT(std::min(mainInk.width(), mainInk.height()), 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Halves, FoldedHalvesTest,
                         ::testing::Values(FoldRow{"landscape_front", false, 0, true},
                                           FoldRow{"landscape_back", false, 1, true},
                                           FoldRow{"portrait_front_pass", true, 0, true},
                                           FoldRow{"portrait_back_pass", true, 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Back-text centring -----------------------------------------------------------------------

struct CentreRow
{
    const char *name;
    bool centring;
    bool inFoldList; // the figure lies in BackKlappElements of a folded card
    bool centred;    // expected: block centred on the design height
};

void PrintTo(const CentreRow &row, std::ostream *os)
{
    *os << row.name;
}

class BackCentringTest : public ::testing::TestWithParam<CentreRow>
{
};

TEST_P(BackCentringTest, BackMainListIsCentredOnTheDesignHeight)
{
    const CentreRow &row = GetParam();
    auto document = MakeDocument();
    document->SetTextZentrierenRueckseite(row.centring);
    if (row.inFoldList)
        document->SetKartentyp(1);
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    auto &list = row.inFoldList ? layout.BackKlappElements : layout.BackElements;
    list.Add(Text(QStringLiteral("BackText1"), 5, 4, 80, 14, 12, 0, 0));

    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet);
        TPrintView view;
        view.DrawSheet(*canvas, *document, 1);
    }
    const QRectF slot = row.inFoldList ? QRectF(20, 10, 85, 55) : StandardSlot(0, 0);
    const QRectF ink = sheet.InkMM(slot);
    ASSERT_FALSE(ink.isNull());
    const double centre = ink.center().y() - slot.top();
    if (row.centred)
        EXPECT_NEAR(centre, 27.5, 1.5);
    else
        EXPECT_LT(ink.bottom() - slot.top(), 14.0 + Tol);
}

INSTANTIATE_TEST_SUITE_P(Options, BackCentringTest,
                         ::testing::Values(CentreRow{"off_keeps_box", false, false, false},
                                           CentreRow{"on_centres_back_list", true, false, true},
                                           CentreRow{"on_keeps_fold_list_box", true, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Lines option, rectangles and foreign figures ------------------------------------------------

class LinesSwitchTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(LinesSwitchTest, LinesFollowTheOptionOnScreenAndPaper)
{
    const bool lines = GetParam();
    auto document = MakeDocument();
    document->SetLinienAnzeigen(lines);
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Line(10, 30, 75, 30, 0.5f));

    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet);
        TPrintView view;
        view.DrawSheet(*canvas, *document, 0);
    }
    EXPECT_EQ(sheet.InkMM().isNull(), !lines);

    // The screen draws the card's frame too; look inside it.
    QImage screen(400, 300, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&screen));
        canvas.Reset(stScreen);
        TMainView view;
        view.Draw(canvas, *document, 0);
        const double f = canvas.FactorY();
        const QRectF inside = InkMM(screen, f, QRectF(2, 2, 81, 51));
        EXPECT_EQ(inside.isNull(), !lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Option, LinesSwitchTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "on" : "off"; });

class ForeignFigure : public TTextFigure
{
};

TEST(FigureDispatch, RectanglesAndSubclassesDrawNothing)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    auto rect = std::make_unique<TRectFigure>();
    rect->Left = 5;
    rect->Top = 5;
    rect->Right = 80;
    rect->Bottom = 50;
    layout.Elements.Add(std::move(rect));
    auto foreign = std::make_unique<ForeignFigure>();
    foreign->DataFields = {QStringLiteral("Name")};
    foreign->Left = 5;
    foreign->Top = 5;
    foreign->Right = 80;
    foreign->Bottom = 50;
    layout.Elements.Add(std::move(foreign));

    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet);
        TPrintView view;
        view.DrawSheet(*canvas, *document, 0);
    }
    EXPECT_TRUE(sheet.InkMM().isNull());
}

// --- Pictures ---------------------------------------------------------------------------------

struct PictureRow
{
    const char *name;
    int logoW, logoH;
    quint8 halign, valign;
    QRectF expected; // mm, relative to the card
};

void PrintTo(const PictureRow &row, std::ostream *os)
{
    *os << row.name;
}

class PictureFitTest : public ::testing::TestWithParam<PictureRow>
{
};

TEST_P(PictureFitTest, KeepsAspectAndAlignsInItsBox)
{
    const PictureRow &row = GetParam();
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Picture(20, 10, 65, 29, row.halign, row.valign));
    SetLogo(*document, row.logoW, row.logoH);

    // 10 pixels per mm on a screen-like bitmap.
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&image));
        canvas.Reset(stUnit);
        canvas.SetPixelsPerMMX(10);
        canvas.SetPixelsPerMMY(10);
        TBaseView view;
        view.DrawCardSideUpright(canvas, *document, 0, document->Kartenlayout());
    }
    const QRectF ink = InkMM(image, 10.0);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), row.expected.left(), 0.11);
    EXPECT_NEAR(ink.top(), row.expected.top(), 0.11);
    EXPECT_NEAR(ink.width(), row.expected.width(), 0.11);
    EXPECT_NEAR(ink.height(), row.expected.height(), 0.11);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PictureFitTest,
    ::testing::Values(
        // 45 x 19 mm box at (20, 10): a wide logo fills the width, centred vertically.
        PictureRow{"wide_centred", 400, 100, 0, 1, QRectF(20, 10 + 3.875, 45, 11.25)},
        PictureRow{"wide_bottom", 400, 100, 0, 2, QRectF(20, 29 - 11.25, 45, 11.25)},
        // A tall logo fills the height.
        PictureRow{"tall_left", 100, 400, 0, 0, QRectF(20, 10, 4.75, 19)},
        PictureRow{"tall_centred", 100, 400, 1, 0, QRectF(20 + 20.125, 10, 4.75, 19)},
        PictureRow{"tall_right", 100, 400, 2, 0, QRectF(65 - 4.75, 10, 4.75, 19)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Watermark, FadedLogoLiesUnderTheTextAndNeedsALogo)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    // Watermark first, as the template loader orders them; the name is written over it.
    layout.Elements.Add(Picture(0, 0, 85, 55, 1, 1, true));
    layout.Elements.Add(Text(QStringLiteral("Name"), 10, 20, 80, 35, 14));

    auto draw = [&] {
        TSheet sheet;
        {
            auto canvas = PrinterCanvas(sheet);
            TPrintView view;
            view.DrawSheet(*canvas, *document, 0);
        }
        return sheet;
    };
    {
        // No logo: the watermark is skipped, the text alone is drawn.
        const TSheet sheet = draw();
        EXPECT_TRUE(sheet.InkMM(QRectF(15, 10, 85, 55), 250).height() < 16);
    }
    SetLogo(*document, 170, 110, Qt::black);
    const TSheet sheet = draw();
    const QRect slot = sheet.MMRect(QRectF(15, 10, 85, 55)).adjusted(3, 3, -3, -3);
    // The faded black logo is the watermark grey (217) over the whole card...
    const QRgb corner = sheet.Image.pixel(slot.left() + 5, slot.top() + 5);
    EXPECT_NEAR(qGray(corner), 217, 2);
    // ...and the text is still black on top of it.
    const QRectF text = sheet.InkMM(QRectF(15, 10, 85, 55), 128);
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR(text.left(), 15 + 10, Tol);
    EXPECT_LT(text.height(), 16);
}

// --- Screen card ------------------------------------------------------------------------------

struct ScreenCardRow
{
    const char *name;
    bool folded;
    bool portrait;
    QSizeF card;   // shown size, mm
    bool vertical; // fold line direction
};

void PrintTo(const ScreenCardRow &row, std::ostream *os)
{
    *os << row.name;
}

class ScreenCardTest : public ::testing::TestWithParam<ScreenCardRow>
{
};

TEST_P(ScreenCardTest, CardAreaFrameAndFoldLine)
{
    const ScreenCardRow &row = GetParam();
    auto document = MakeDocument();
    document->SetKartentyp(row.folded ? 1 : 0);
    ResetLayout(*document, row.portrait ? 55 : 85, row.portrait ? 85 : 55);

    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&image));
        canvas.Reset(stUnit);
        canvas.SetPixelsPerMMX(5);
        canvas.SetPixelsPerMMY(5);
        TMainView view;
        view.Draw(canvas, *document, 0);
    }
    // The card area is white up to its frame; the frame is black at the far edges.
    const int w = int(row.card.width() * 5);
    const int h = int(row.card.height() * 5);
    EXPECT_EQ(image.pixel(w, h), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(w + 1, h + 1), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(w / 4, h / 4 + 1), qRgb(255, 255, 255));
    if (!row.folded)
        return;
    // The silver fold line, 1 mm (5 px) wide, at 85 mm.
    int silver = 0;
    for (int i = -5; i <= 5; ++i) {
        const QRgb p =
            row.vertical ? image.pixel(85 * 5 + i, h / 3) : image.pixel(w / 3, 85 * 5 + i);
        silver += p == qRgb(192, 192, 192) ? 1 : 0;
    }
    EXPECT_NEAR(silver, 5, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, ScreenCardTest,
    ::testing::Values(ScreenCardRow{"standard", false, false, QSizeF(85, 55), true},
                      ScreenCardRow{"standard_portrait", false, true, QSizeF(55, 85), true},
                      ScreenCardRow{"folded", true, false, QSizeF(170, 55), true},
                      ScreenCardRow{"folded_portrait", true, true, QSizeF(55, 170), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenCard, FoldedPortraitShowsTheMainListBelowTheFold)
{
    auto document = MakeDocument();
    document->SetKartentyp(1);
    TKartenlayout &layout = ResetLayout(*document, 55, 85);
    layout.Elements.Add(Text(QStringLiteral("Name"), 5, 5, 50, 20, 12));

    QImage image(600, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&image));
        canvas.Reset(stUnit);
        canvas.SetPixelsPerMMX(5);
        canvas.SetPixelsPerMMY(5);
        TMainView view;
        view.Draw(canvas, *document, 0);
        EXPECT_FLOAT_EQ(canvas.OriginY(), 0.0f);
    }
    const QRectF ink = InkMM(image, 5.0, QRectF(1, 1, 53, 168));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.top(), 85.0 + 4.0);
    EXPECT_LT(ink.bottom(), 85.0 + 21.0);
}

// --- Test page --------------------------------------------------------------------------------

class TestPageTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(TestPageTest, OutlinesEverySlotAndOneCard)
{
    const bool folded = GetParam();
    auto document = MakeDocument();
    document->SetKartentyp(folded ? 1 : 0);
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Text(QStringLiteral("Name"), 10, 20, 80, 30, 12));

    TSheet sheet;
    const float ox = 2.5f, oy = -1.5f;
    {
        auto canvas = PrinterCanvas(sheet, ox, oy);
        TPrintView view;
        view.DrawTestPage(*canvas, *document);
    }
    const int slotCount = folded ? 5 : 10;
    int cards = 0;
    for (int i = 0; i < slotCount; ++i) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        const QRectF slot =
            (folded ? FoldedSlot(i) : StandardSlot(i % 2, i / 2)).translated(ox, oy);
        // The outline: measured across the middle of the slot in each direction, so the
        // neighbouring outlines stay out of the measurement.
        const QRectF across =
            sheet.InkMM(QRectF(slot.left() - 1, slot.center().y() - 2, slot.width() + 2, 4));
        const QRectF down =
            sheet.InkMM(QRectF(slot.center().x() - 2, slot.top() - 1, 4, slot.height() + 2));
        EXPECT_NEAR(across.left(), slot.left(), Tol);
        EXPECT_NEAR(across.right(), slot.right(), Tol);
        EXPECT_NEAR(down.top(), slot.top(), Tol);
        EXPECT_NEAR(down.bottom(), slot.bottom(), Tol);
        // Inside the outline: the card's text or nothing.
        const QRectF inside = sheet.InkMM(slot.adjusted(1, 1, -1, -1));
        if (!inside.isNull()) {
            ++cards;
            const float cardLeft = folded ? 85 : 0;
            EXPECT_NEAR(inside.left(), slot.left() + cardLeft + 10, Tol);
            EXPECT_EQ(i, 0);
        }
    }
    EXPECT_EQ(cards, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TestPageTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "folded" : "standard"; });

TEST(TestPage, PortraitCardIsTurnedInTheFirstSlotOnly)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 55, 85);
    layout.Elements.Add(Line(0, 1, 55, 1, 0.5f));
    TSheet sheet;
    {
        auto canvas = PrinterCanvas(sheet);
        TPrintView view;
        view.DrawTestPage(*canvas, *document);
    }
    const QRectF slot = StandardSlot(0, 0);
    const QRectF inside = sheet.InkMM(slot.adjusted(0.5, 0.5, -0.5, -0.5));
    ASSERT_FALSE(inside.isNull());
    EXPECT_NEAR(inside.left(), slot.left() + 0.75, Tol);
    EXPECT_LT(inside.width(), 1.5);
    EXPECT_TRUE(sheet.InkMM(StandardSlot(1, 0).adjusted(0.5, 0.5, -0.5, -0.5)).isNull());
}

// --- Preview painting -----------------------------------------------------------------------

TEST(CardPreview, TwoSidedShowsTheBackBelowTheFrontAndRestoresTheOrigin)
{
    auto document = MakeDocument();
    document->SetMitRueckseite(true);
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.BackElements.Add(Text(QStringLiteral("BackText1"), 10, 20, 80, 30, 12));
    const TFloatPoint world = PreviewWorldSize(*document);
    EXPECT_FLOAT_EQ(world.X, 85.0f);
    EXPECT_NEAR(world.Y, 118.25f, 1e-4);

    QImage image(500, 700, QImage::Format_RGB32);
    image.fill(QColor(187, 227, 194));
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&image));
        canvas.Reset(stUnit);
        canvas.SetPixelsPerMMX(5);
        canvas.SetPixelsPerMMY(5);
        TMainView view;
        PaintCardPreview(canvas, *document, view);
        EXPECT_FLOAT_EQ(canvas.OriginX(), 0.0f);
        EXPECT_FLOAT_EQ(canvas.OriginY(), 0.0f);
    }
    // Back card frame at 60.5 mm: white inside, its top border black.
    // 60.5 mm at 5 px/mm is 302.5 px, which rounds to the even 302.
    EXPECT_EQ(image.pixel(200, 302), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 305), qRgb(255, 255, 255));
    // The back's text lies inside the back card.
    const QRectF text = InkMM(image, 5.0, QRectF(2, 62, 81, 51));
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR(text.left(), 10.0, 0.5);
    // The light grey guide at 6 mm from the back's left edge.
    int guide = 0;
    for (int y = int(70 * 5); y < int(100 * 5); ++y)
        guide += image.pixel(6 * 5, y) == qRgb(224, 224, 224) ? 1 : 0;
    EXPECT_GT(guide, 10);
}

// --- Pictures on paper are prepared once and drawn as the uncached path draws them ------------

namespace {

// The sheet drawn slot by slot through the plain card-side path, which turns and reduces the
// picture anew for every card.
class UncachedSheet : public TBaseView
{
public:
    void Draw(TScaleCanvas &canvas, const TDocument &document, std::uint8_t side)
    {
        const TBogenlayout &sheet = document.Bogenlayout();
        const bool rotated = IsRotated(document.Kartenlayout(), sheet);
        for (int r = 0; r < sheet.Rows; ++r)
            for (int c = 0; c < sheet.Columns; ++c) {
                canvas.SetCardOriginX((sheet.CardWidth + sheet.GapX) * c + sheet.MarginLeft);
                canvas.SetCardOriginY((sheet.CardHeight + sheet.GapY) * r + sheet.MarginTop);
                if (!rotated) {
                    DrawCardSideUpright(canvas, document, side, document.Kartenlayout());
                } else if (side == 0) {
                    canvas.SetCardOriginY(canvas.CardOriginY() + sheet.CardHeight);
                    DrawCardSide(canvas, document, document.Kartenlayout(), FloatPoint(0, 0), -90,
                                 side);
                } else {
                    canvas.SetCardOriginX(canvas.CardOriginX() + sheet.CardWidth);
                    DrawCardSide(canvas, document, document.Kartenlayout(), FloatPoint(0, 0), 90,
                                 side);
                }
            }
    }
};

} // namespace

struct CacheRow
{
    const char *name;
    bool portrait;
    std::uint8_t side;
    int logoW, logoH;
    bool watermark;
};

void PrintTo(const CacheRow &row, std::ostream *os)
{
    *os << row.name;
}

class PictureCacheTest : public ::testing::TestWithParam<CacheRow>
{
};

TEST_P(PictureCacheTest, SheetEqualsTheUncachedDrawingAndPreparesFewPictures)
{
    const CacheRow &row = GetParam();
    auto document = MakeDocument();
    const float w = row.portrait ? 55 : 85;
    const float h = row.portrait ? 85 : 55;
    TKartenlayout &layout = ResetLayout(*document, w, h);
    auto &list = row.side == 0 ? layout.Elements : layout.BackElements;
    if (row.watermark)
        list.Add(Picture(0, 0, w, h, 1, 1, true));
    list.Add(Picture(5, 5, w - 5, h / 2, 2, 1));
    // A picture with content, so that turning and reducing show in the pixels.
    QImage logo(row.logoW, row.logoH, QImage::Format_RGB32);
    for (int y = 0; y < row.logoH; ++y)
        for (int x = 0; x < row.logoW; ++x)
            logo.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    (row.side == 0 ? document->Logo() : document->LogoRueckseite())
        .SetHandle(DIBLib::ImageToDIB(logo));

    TSheet cached(150.0);
    TSheet plain(150.0);
    int prepared = 0;
    {
        auto canvas = PrinterCanvas(cached, 1.5f, -2.0f);
        TPrintView view;
        view.DrawSheet(*canvas, *document, row.side);
        prepared = view.PreparedPictureCount();
    }
    {
        auto canvas = PrinterCanvas(plain, 1.5f, -2.0f);
        UncachedSheet view;
        view.Draw(*canvas, *document, row.side);
    }
    int differing = 0;
    QRect where;
    for (int y = 0; y < cached.Image.height(); ++y)
        for (int x = 0; x < cached.Image.width(); ++x)
            if (cached.Image.pixel(x, y) != plain.Image.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "differing pixels within " << where.x() << "," << where.y() << " "
                            << where.width() << "x" << where.height();
    // Per picture: one turned copy (for turned layouts) and one prepared image per drawn size;
    // slot positions can change a drawn size by a pixel, never more.
    const int pictures = row.watermark ? 2 : 1;
    EXPECT_GE(prepared, pictures);
    EXPECT_LE(prepared, pictures * (row.portrait ? 3 : 2));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCacheTest,
    ::testing::Values(CacheRow{"landscape_small_logo", false, 0, 40, 20, false},
                      CacheRow{"landscape_reduced_logo", false, 0, 2000, 700, false},
                      CacheRow{"portrait_front_reduced", true, 0, 900, 500, true},
                      CacheRow{"portrait_back_small", true, 1, 60, 90, true}),
    [](const auto &info) { return std::string(info.param.name); });
