// The fifteen built-in layouts, designed for 85 x 55 mm, printed on the 3.5 x 2 inch card of
// US Letter stock: nothing leaves the card, nothing comes closer to its edges than on the
// card the layout was made for (or than the card's inner margins, where the layout kept them
// before), and no type falls below a readable size.

#include "RenderTestSupport.h"

#include "drawing/uDefaultView.h"
#include "model/uBogenlayout.h"
#include "model/uDocument.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RenderTest;

namespace {

constexpr double Dpi = 200.0;
// Ink edges are found to the pixel (0.13 mm); type set a point smaller sits up to another
// pixel differently inside its box, whose edges are kept (checked exactly below).
constexpr double Slack = 0.3;

// One slot of an A4 page with the card size of the stock, centred across (so that the back
// pass fills the same slot), 30 mm from the top.
TBogenlayout OneSlot(float width, float height)
{
    TBogenlayout s;
    s.CardWidth = width;
    s.CardHeight = height;
    s.Columns = 1;
    s.Rows = 1;
    s.MarginLeft = (210 - width) / 2;
    s.MarginTop = 30;
    s.GapX = 0;
    return s;
}

// Paper left free between the ink and the card's edges: left, top, right, bottom.
struct TClearance
{
    double Edge[4];
};

TClearance Clearance(TDocument &document, const TBogenlayout &sheet, std::uint8_t side)
{
    document.SetBogenlayout(sheet);
    TSheet page(Dpi);
    {
        auto canvas = PrinterCanvas(page);
        TPrintView view;
        view.DrawSheet(*canvas, document, side);
    }
    const QRectF ink = page.InkMM();
    EXPECT_FALSE(ink.isNull());
    return {{ink.left() - sheet.MarginLeft, ink.top() - sheet.MarginTop,
             sheet.MarginLeft + sheet.CardWidth - ink.right(),
             sheet.MarginTop + sheet.CardHeight - ink.bottom()}};
}

class LayoutsOnLetterCard : public ::testing::TestWithParam<int>
{
};

TEST_P(LayoutsOnLetterCard, StayOnTheCardAndInsideTheirMargins)
{
    auto document = MakeDocument();
    ASSERT_EQ(document->Kartenlayouts().Count(), 15);
    const TKartenlayout &designed = *document->Kartenlayouts().Items(GetParam());
    document->SelectLayout(designed);
    SetLogo(*document, 300, 200, Qt::black);
    SetLogo(*document, 300, 200, Qt::black, true);
    const TBogenlayout letter = *FindSheet(QStringLiteral("letter-10x3.5x2in"));
    // The inner margins across the slot's width and height: 8 mm at the ends of the longer
    // side of the design, 7 mm at the others; a portrait design is turned into the slot.
    const double inner[4] = {8, 7, 8, 7};

    for (std::uint8_t side : {std::uint8_t(0), std::uint8_t(1)}) {
        SCOPED_TRACE(designed.Name.toStdString() + (side ? " back" : " front"));
        const TClearance before = Clearance(*document, OneSlot(85, 55), side);
        const TClearance after = Clearance(*document, OneSlot(letter.CardWidth, letter.CardHeight),
                                           side);
        for (int e = 0; e < 4; ++e) {
            EXPECT_GE(after.Edge[e], -Slack) << "edge " << e << ": off the card";
            EXPECT_GE(after.Edge[e], std::min(before.Edge[e], inner[e]) - Slack)
                << "edge " << e << ": " << before.Edge[e] << " mm on the 85 x 55 card";
        }
    }

    // The boxes themselves: on the card, and as far from each edge as before or at least the
    // inner margin. Type: every text keeps at least 6 points on this card (the smallest in the
    // built-in layouts is 7).
    document->SetBogenlayout(letter);
    TKartenlayout fitted;
    const TKartenlayout &placed = LayoutOnCard(*document, designed, fitted);
    ASSERT_NE(&placed, &designed);
    const bool landscape = designed.DesignWidth > designed.DesignHeight;
    const float mx = landscape ? 8 : 7, my = landscape ? 7 : 8;
    const float W = designed.DesignWidth, H = designed.DesignHeight;
    const float W2 = placed.DesignWidth, H2 = placed.DesignHeight;
    const std::pair<const TFigureList *, const TFigureList *> lists[] = {
        {&designed.Elements, &placed.Elements},
        {&designed.BackElements, &placed.BackElements},
        {&designed.KlappElements, &placed.KlappElements},
        {&designed.BackKlappElements, &placed.BackKlappElements}};
    constexpr float eps = 1e-4f;
    for (const auto &[before, after] : lists) {
        ASSERT_EQ(before->Count(), after->Count());
        for (int i = 0; i < after->Count(); ++i) {
            const TFigure &f = *before->Items(i);
            const TFigure &g = *after->Items(i);
            SCOPED_TRACE(designed.Name.toStdString() + " " + g.Name.toStdString());
            EXPECT_GE(g.Left, std::min(std::max(f.Left, 0.0f), mx) - eps);
            EXPECT_GE(g.Top, std::min(std::max(f.Top, 0.0f), my) - eps);
            EXPECT_GE(W2 - g.Right, std::min(std::max(W - f.Right, 0.0f), mx) - eps);
            EXPECT_GE(H2 - g.Bottom, std::min(std::max(H - f.Bottom, 0.0f), my) - eps);
            if (auto *text = dynamic_cast<const TTextFigure *>(&g))
                EXPECT_GE(text->Font.Size, 6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutsOnLetterCard, ::testing::Range(0, 15));

// The two default sheets draw each layout from the layout itself, untouched.
TEST(LayoutOnCard, TheDesignsOwnCardUsesTheLayoutItself)
{
    auto document = MakeDocument();
    for (int i = 0; i < document->Kartenlayouts().Count(); ++i) {
        const TKartenlayout &layout = *document->Kartenlayouts().Items(i);
        for (bool folded : {false, true}) {
            document->SetBogenlayout(DefaultSheet(folded));
            TKartenlayout fitted;
            EXPECT_EQ(&LayoutOnCard(*document, layout, fitted), &layout) << i;
        }
    }
}

} // namespace
