// The QR code on the card: it takes the place of the logo of its own side in picture boxes
// that are not watermarks, fills the box's square with its quiet zone inside, is encoded once
// per change of the data, stays a vector drawing in the PDF, and the preview shows codes that
// scan.

#include "CommandLineTestSupport.h"
#include "QRCodeTestSupport.h"
#include "RenderTestSupport.h"

#include "app/uBatch.h"
#include "drawing/uDefaultView.h"
#include "drawing/uQRCode.h"
#include "images/uDIB.h"
#include "model/uDocument.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"
#include "model/uVCard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace RenderTest;
using namespace QRCodeTest;

namespace {

struct TPixelCount
{
    int Blue = 0;
    int Black = 0;
};

TPixelCount CountPixels(const QImage &image, QRect area)
{
    TPixelCount count;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = row[x];
            if (qBlue(p) > 120 && qRed(p) < 80)
                ++count.Blue;
            else if (qGray(p) < 64)
                ++count.Black;
        }
    }
    return count;
}

// --- which boxes, which side -------------------------------------------------------------------

struct PlacementRow
{
    const char *name;
    std::uint8_t side;
    bool front;     // option for the front
    bool back;      // option for the back
    bool watermark; // the picture box is a watermark box
    bool code;      // a code is expected
    bool logo;      // the (possibly faded) logo is expected
};

void PrintTo(const PlacementRow &row, std::ostream *os)
{
    *os << row.name;
}

class QRCodePlacement : public ::testing::TestWithParam<PlacementRow>
{
};

TEST_P(QRCodePlacement, CodeReplacesTheLogoOfItsOwnSideOnly)
{
    const PlacementRow &row = GetParam();
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Picture(5, 31, 30, 51, 0, 2, row.watermark));
    layout.BackElements.Add(Picture(5, 31, 30, 51, 0, 2, row.watermark));
    SetLogo(*document, 50, 40, QColor(0, 0, 200));
    SetLogo(*document, 50, 40, QColor(0, 0, 200), true);
    document->SetQRCodeVorderseite(row.front);
    document->SetQRCodeRueckseite(row.back);

    TSheet sheet(300);
    {
        auto canvas = PrinterCanvas(sheet);
        TBaseView view;
        view.DrawCardSideUpright(*canvas, *document, row.side, layout);
    }
    const TPixelCount count = CountPixels(sheet.Image, sheet.MMRect(QRectF(5, 31, 25, 20)));
    EXPECT_EQ(count.Black > 0, row.code) << count.Black;
    if (row.watermark) {
        // The faded copy is light: neither blue nor black, but ink at a light threshold.
        EXPECT_EQ(!sheet.InkMM(QRectF(5, 31, 25, 20), 250).isNull(), row.logo);
    } else {
        EXPECT_EQ(count.Blue > 0, row.logo) << count.Blue;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, QRCodePlacement,
    ::testing::Values(PlacementRow{"front_code", 0, true, false, false, true, false},
                      PlacementRow{"front_logo", 0, false, false, false, false, true},
                      PlacementRow{"back_code", 1, false, true, false, true, false},
                      PlacementRow{"back_option_leaves_front_logo", 0, false, true, false, false,
                                   true},
                      PlacementRow{"front_option_leaves_back_logo", 1, true, false, false, false,
                                   true},
                      PlacementRow{"watermark_box_keeps_faded_logo", 0, true, true, true, false,
                                   true}),
    [](const auto &info) { return std::string(info.param.name); });

// The code fills the square of the box that its alignment gives, with four modules of white
// around the dark modules, and a square module grid.
TEST(QRCodeDrawing, FillsTheBoxSquareWithItsQuietZoneInside)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    // 30 x 20 mm, right-aligned and centred vertically: the code is 20 mm at x 35 to 55.
    layout.Elements.Add(Picture(25, 20, 55, 40, 2, 1));
    document->SetQRCodeVorderseite(true);
    const auto code = CachedQRCode(DocumentVCard(*document));
    ASSERT_TRUE(code);
    const float module = 20.0f / float(code->Width() + 2 * QRQuietZone);
    EXPECT_FLOAT_EQ(QRCodeModuleSize(*document, layout, 0), module);

    TSheet sheet(600);
    {
        auto canvas = PrinterCanvas(sheet);
        TBaseView view;
        view.DrawCardSideUpright(*canvas, *document, 0, layout);
    }
    const QRectF ink = sheet.InkMM(QRectF(20, 15, 40, 30));
    ASSERT_FALSE(ink.isNull());
    const double tolerance = 2.0 / sheet.PxPerMM();
    EXPECT_NEAR(ink.left(), 35 + 4 * module, tolerance);
    EXPECT_NEAR(ink.top(), 20 + 4 * module, tolerance);
    EXPECT_NEAR(ink.right(), 55 - 4 * module, tolerance);
    EXPECT_NEAR(ink.bottom(), 40 - 4 * module, tolerance);
    // And it scans.
    const std::vector<QByteArray> found = Decode(sheet.Image.copy(sheet.MMRect(QRectF(25, 15, 40, 30))));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], DocumentVCard(*document));
}

// One encoding per change of the contact, however often the preview, the thumbnails and the
// sheets are drawn.
TEST(QRCodeDrawing, EncodesOncePerChangeOfTheData)
{
    auto document = MakeDocument();
    const int index = document->Kartenlayouts().IndexOfName(u"100"_qs);
    ASSERT_GE(index, 0);
    document->SelectLayout(*document->Kartenlayouts().Items(index));
    document->SetMitRueckseite(true);
    document->SetQRCodeVorderseite(true);
    document->SetQRCodeRueckseite(true);
    document->SetTelefonFax({u"Tel. 0199 4711 0815"_qs});

    const int before = QRCodeEncodingCount();
    TMainView view;
    for (int i = 0; i < 3; ++i) {
        const QImage preview = RenderPreviewImage(*document, view, 400);
        TSheet sheet(100);
        auto canvas = PrinterCanvas(sheet);
        TPrintView print;
        print.DrawSheet(*canvas, *document, 0);
        print.DrawSheet(*canvas, *document, 1);
    }
    EXPECT_EQ(QRCodeEncodingCount(), before + 1);

    document->SetTelefonFax({u"Tel. 0199 4711 0816"_qs});
    (void)RenderPreviewImage(*document, view, 400);
    (void)RenderPreviewImage(*document, view, 400);
    EXPECT_EQ(QRCodeEncodingCount(), before + 2);
}

// The wizard's preview shows a front and a back code that scan, straight from the screen.
TEST(QRCodeDrawing, PreviewShowsCodesThatScan)
{
    auto document = MakeDocument();
    const int index = document->Kartenlayouts().IndexOfName(u"101"_qs);
    ASSERT_GE(index, 0);
    document->SelectLayout(*document->Kartenlayouts().Items(index));
    document->SetMitRueckseite(true);
    document->SetQRCodeVorderseite(true);
    document->SetQRCodeRueckseite(true);
    TMainView view;
    const QImage preview = RenderPreviewImage(*document, view, 1200);
    const std::vector<QByteArray> found = Decode(preview);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], DocumentVCard(*document));
    EXPECT_EQ(found[1], DocumentVCard(*document));
}

// --- layouts -------------------------------------------------------------------------------------

struct BoxRow
{
    const char *layout;
    quint8 kartentyp;
    bool front;
    bool back;
};

void PrintTo(const BoxRow &row, std::ostream *os)
{
    *os << row.layout << '_' << int(row.kartentyp);
}

class QRCodeBoxes : public ::testing::TestWithParam<BoxRow>
{
};

// Layouts without a logo have no place for the code, and a watermark over the whole card is
// none either.
TEST_P(QRCodeBoxes, BuiltInLayoutsSayWhetherTheCodeHasABox)
{
    const BoxRow &row = GetParam();
    TDocument document;
    document.SetKartentyp(row.kartentyp);
    const int index = document.Kartenlayouts().IndexOfName(QString::fromLatin1(row.layout));
    ASSERT_GE(index, 0);
    const TKartenlayout &layout = *document.Kartenlayouts().Items(index);
    EXPECT_EQ(HasQRCodeBox(document, layout, 0), row.front);
    EXPECT_EQ(HasQRCodeBox(document, layout, 1), row.back);
    EXPECT_EQ(QRCodeModuleSize(document, layout, 0) > 0.0f, row.front);
    EXPECT_EQ(QRCodeModuleSize(document, layout, 1) > 0.0f, row.back);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, QRCodeBoxes,
    ::testing::Values(BoxRow{"100", 0, true, true}, BoxRow{"101", 1, true, true},
                      BoxRow{"102", 0, false, false}, BoxRow{"105", 0, true, true},
                      BoxRow{"110", 1, true, true}, BoxRow{"111", 0, false, false},
                      BoxRow{"114", 0, true, true}, BoxRow{"120", 1, true, true},
                      BoxRow{"121", 0, false, false}, BoxRow{"122", 1, false, false}),
    [](const auto &info) {
        return std::string(info.param.layout) + "_" + std::to_string(info.param.kartentyp);
    });

// More data make smaller modules; data beyond the largest code give no code and size 0.
TEST(QRCodeDrawing, ModuleSizeShrinksWithTheDataAndIsZeroWhenNothingFits)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Picture(5, 31, 30, 51));
    const float small = QRCodeModuleSize(*document, layout, 0);
    ASSERT_GT(small, 0.0f);
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << u"Tel. 0199 1234567%1"_qs.arg(i);
    document->SetTelefonFax(lines);
    const float denser = QRCodeModuleSize(*document, layout, 0);
    EXPECT_GT(denser, 0.0f);
    EXPECT_LT(denser, small);

    QStringList flood;
    for (int i = 0; i < 400; ++i)
        flood << u"Tel. 0199 %1"_qs.arg(1000000 + i);
    document->SetTelefonFax(flood);
    EXPECT_EQ(QRCodeModuleSize(*document, layout, 0), 0.0f);
    // Drawing such a card leaves the box empty and does not fail.
    document->SetQRCodeVorderseite(true);
    TSheet sheet(100);
    auto canvas = PrinterCanvas(sheet);
    TBaseView view;
    view.DrawCardSideUpright(*canvas, *document, 0, layout);
    EXPECT_TRUE(sheet.InkMM(QRectF(5, 31, 25, 20)).isNull());
}

// The exported PDF draws the code as vector paths: with no logo loaded it holds no picture at
// all, while the same card with a logo instead does.
TEST(QRCodeDrawing, PdfHoldsTheCodeAsPathsNotAsAPicture)
{
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    RegisterBatchTexts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto export_ = [&](bool qr, const QString &name) {
        auto document = MakeDocument();
        const int index = document->Kartenlayouts().IndexOfName(u"100"_qs);
        document->SelectLayout(*document->Kartenlayouts().Items(index));
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(QColor(0, 0, 200));
        const QString logoPath = dir.filePath(u"logo.bmp"_qs);
        logo.save(logoPath, "BMP");
        if (!qr)
            document->Logo().LoadFromFile(logoPath);
        document->SetQRCodeVorderseite(qr);
        const QString card = dir.filePath(name + u".ztr"_qs);
        EXPECT_TRUE(document->WriteToFile(card));
        const QString pdf = dir.filePath(name + u".pdf"_qs);
        EXPECT_EQ(RunCommandLine({u"--pdf"_qs, pdf, card}), BatchOk);
        QFile file(pdf);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    EXPECT_TRUE(export_(false, u"logo"_qs).contains("/Subtype /Image"));
    EXPECT_FALSE(export_(true, u"code"_qs).contains("/Subtype /Image"));
}

} // namespace

// --- the large code on the front of a one-sided card ----------------------------------------

struct LargeFrontRow
{
    const char *layout;
    bool fits;       // the sample card
    bool longerFits; // a card with a long web address and a company line
};

void PrintTo(const LargeFrontRow &row, std::ostream *os)
{
    *os << row.layout;
}

class QRCodeLargeFront : public ::testing::TestWithParam<LargeFrontRow>
{
};

// The front drawn with the large code: all ink on the card, none of the texts' ink in the
// code's square, and the code scans to the card's vCard.
void ExpectLargeFrontClean(const TDocument &document, const TKartenlayout &layout)
{
    EXPECT_GE(QRCodeSquareSize(document, layout, 0), 25.0f);
    const TQRCodePlace place = LargeFrontCode(document, layout);
    const auto code = CachedQRCode(DocumentVCard(document));
    ASSERT_TRUE(code);

    // The card drawn 10 mm into the sheet, so ink beyond its edges would show.
    constexpr float Offset = 10.0f;
    TSheet card(300), codeOnly(300);
    {
        auto canvas = PrinterCanvas(card, Offset, Offset);
        TBaseView view;
        view.DrawCardSideUpright(*canvas, document, 0, layout);
    }
    {
        auto canvas = PrinterCanvas(codeOnly, Offset, Offset);
        DrawQRCode(*canvas, *code, place.Left, place.Top, place.Size, FloatPoint(0, 0), 0.0f);
    }
    const QRectF ink = card.InkMM();
    ASSERT_FALSE(ink.isNull());
    const double px = 1.0 / card.PxPerMM();
    EXPECT_GE(ink.left(), Offset - px);
    EXPECT_GE(ink.top(), Offset - px);
    EXPECT_LE(ink.right(), Offset + layout.DesignWidth + px);
    EXPECT_LE(ink.bottom(), Offset + layout.DesignHeight + px);

    // No text ink in the code's square: there the card is the code alone.
    const QRect square = card.MMRect(
        QRectF(Offset + place.Left, Offset + place.Top, place.Size, place.Size));
    int stray = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (qGray(card.Image.pixel(x, y)) < 128 && qGray(codeOnly.Image.pixel(x, y)) >= 128)
                ++stray;
    EXPECT_EQ(stray, 0);

    const std::vector<QByteArray> found = Decode(card.Image.copy(square));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], DocumentVCard(document));
}

// Every built-in layout either gives the card a code of 25 mm with all its texts on the card
// and clear of the code, or says it cannot: the program's sample card, and a card with longer
// lines and a company.
TEST_P(QRCodeLargeFront, KeepsTheTextsWholeBesideACodeThatScans)
{
    const LargeFrontRow &row = GetParam();
    TDocument document;
    document.SetKartentyp(0);
    document.SetMitRueckseite(false);
    const int index = document.Kartenlayouts().IndexOfName(QString::fromLatin1(row.layout));
    ASSERT_GE(index, 0);
    document.SelectLayout(*document.Kartenlayouts().Items(index));
    const TKartenlayout &layout = document.Kartenlayout();
    document.SetQRCodeGrossVorderseite(true);
    ASSERT_EQ(LargeFrontFits(document, layout), row.fits);
    if (!row.fits) {
        // The front stays as the layout has it: no large code.
        EXPECT_LT(QRCodeSquareSize(document, layout, 0), QRCodeLargeFrontSize);
        return;
    }
    {
        SCOPED_TRACE("sample card");
        ExpectLargeFrontClean(document, layout);
    }
    document.SetTitel(u"Dr."_qs);
    document.SetName(u"Jane Miller"_qs);
    document.SetBeruf({u"Architect"_qs, u"Miller & Partners Ltd"_qs});
    document.SetAdresse({u"12 Harbour Street"_qs, u"Bristol BS1 4QA"_qs});
    document.SetTelefonFax({u"Phone +44 117 496 0123"_qs, u"jane.miller@example.com"_qs,
                            u"www.miller-partners.example.com"_qs});
    ASSERT_EQ(LargeFrontFits(document, layout), row.longerFits);
    if (!row.longerFits)
        return;
    SCOPED_TRACE("longer card");
    ExpectLargeFrontClean(document, layout);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, QRCodeLargeFront,
    ::testing::Values(LargeFrontRow{"100", true, true}, LargeFrontRow{"101", true, true},
                      LargeFrontRow{"102", true, true}, LargeFrontRow{"103", true, true},
                      LargeFrontRow{"104", true, true}, LargeFrontRow{"105", true, true},
                      LargeFrontRow{"110", true, false}, LargeFrontRow{"111", true, false},
                      LargeFrontRow{"112", true, false}, LargeFrontRow{"113", true, false},
                      LargeFrontRow{"114", true, true}, LargeFrontRow{"115", true, true},
                      LargeFrontRow{"120", true, true}, LargeFrontRow{"121", true, false},
                      LargeFrontRow{"122", true, true}),
    [](const auto &info) { return std::string(info.param.layout); });

// The large front is for one-sided flat cards: a two-sided card keeps its front as it is.
TEST(QRCodeLargeFrontRoom, TwoSidedCardsKeepTheirFront)
{
    TDocument document;
    document.SetKartentyp(0);
    document.SetQRCodeGrossVorderseite(true);
    EXPECT_TRUE(LargeFrontWanted(document));
    document.SetMitRueckseite(true);
    EXPECT_FALSE(LargeFrontWanted(document));
}

// A line that would have to shrink below the text floor beside the code: the front keeps its
// layout, with the code (if asked for) in the logo's box, and the text drawn at its own size.
TEST(QRCodeLargeFrontRoom, TextThatWouldFallBelowTheFloorKeepsTheLayout)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Text(QStringLiteral("Name"), 5, 8, 80, 16, 10));
    layout.Elements.Add(Picture(5, 31, 30, 51));
    document->SetQRCodeGrossVorderseite(true);
    document->SetQRCodeVorderseite(true);
    document->SetName(QStringLiteral("Short Name"));
    EXPECT_TRUE(LargeFrontFits(*document, layout));
    EXPECT_FLOAT_EQ(QRCodeSquareSize(*document, layout, 0), QRCodeLargeFrontSize);

    document->SetName(QStringLiteral("Prof. Dr. Maximiliane Wilhelmine von Hohenzollern-Sigmaringen"));
    EXPECT_FALSE(LargeFrontFits(*document, layout));
    EXPECT_FLOAT_EQ(QRCodeSquareSize(*document, layout, 0), 20.0f);
    TSheet sheet(300);
    {
        auto canvas = PrinterCanvas(sheet);
        TBaseView view;
        view.DrawCardSideUpright(*canvas, *document, 0, layout);
    }
    // The name runs across the card as the layout has it, and the code is in the box.
    const QRectF name = sheet.InkMM(QRectF(0, 6, 85, 12));
    ASSERT_FALSE(name.isNull());
    EXPECT_GT(name.right(), 60.0);
    EXPECT_FALSE(sheet.InkMM(QRectF(5, 31, 25, 20)).isNull());
    EXPECT_TRUE(sheet.InkMM(QRectF(55, 15, 25, 25)).isNull());
}

// With the MECARD chosen the printed code carries it: it scans to the MECARD text, which is
// shorter than the vCard and holds no fax number.
TEST(QRCodeMeCard, PrintedCodeScansToTheMeCard)
{
    auto document = MakeDocument();
    TKartenlayout &layout = ResetLayout(*document, 85, 55);
    layout.Elements.Add(Picture(5, 26, 30, 51));
    document->SetTelefonFax({u"Tel. 030 1234567 / Fax 030 1234568"_qs, u"anna@example.com"_qs});
    document->SetQRCodeVorderseite(true);
    const QByteArray vcard = DocumentVCard(*document);
    ASSERT_TRUE(vcard.contains("FAX"));
    document->SetQRCodeMeCard(true);
    const QByteArray text = DocumentQRCodeText(*document);
    ASSERT_TRUE(text.startsWith("MECARD:"));
    EXPECT_LT(text.size(), vcard.size());
    EXPECT_FALSE(text.contains("1234568"));
    EXPECT_TRUE(text.contains("1234567"));

    TSheet sheet(300);
    {
        auto canvas = PrinterCanvas(sheet);
        TBaseView view;
        view.DrawCardSideUpright(*canvas, *document, 0, layout);
    }
    const std::vector<QByteArray> found =
        Decode(sheet.Image.copy(sheet.MMRect(QRectF(0, 21, 40, 35))), TZBarMode::Text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], text);
}
