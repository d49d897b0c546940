// Printing on other card stock, measured: the command line's PDF of each built-in sheet and of a
// sheet of odd measurements, rendered at 1200 dpi one card at a time. Every card's rule and
// logo must land where the sheet description and the placement of the layout on that card put
// them, on the front and, after the long-edge turn, on the back; the test page outlines the
// slots.

#include "CommandLineTestSupport.h"
#include "RenderTestSupport.h"

#include "app/uBatch.h"
#include "drawing/uDefaultView.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uBogenlayout.h"
#include "model/uDocument.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"

#include <QFile>
#include <QImage>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

using namespace RenderTest;

namespace {

constexpr double Dpi = 1200.0;
constexpr double PxPerMM = Dpi / 25.4;
constexpr double Tolerance = 0.05; // mm

// 3 x 4 square cards, 10 mm paper on the left and 14 mm on the right: the back pass must put
// each back behind its front, not in the front's slot.
const QByteArray OddSheetFile = "[Kartenbogen]\r\nName=odd\r\nPapier=A4\r\nKartenbreite=60\r\n"
                                "Kartenhoehe=60\r\nSpalten=3\r\nZeilen=4\r\nRandLinks=10\r\n"
                                "RandOben=20\r\nAbstandX=3\r\nAbstandY=5\r\n";

struct StockRow
{
    std::string name;
    const char *stock; // a sheet name, or nullptr for the odd sheet's file
};
void PrintTo(const StockRow &row, std::ostream *os)
{
    *os << row.name;
}

// The ink of a millimetre window of one page, rendered at 1200 dpi; page coordinates in mm.
QRectF Ink(Poppler::Page &page, QRectF mm)
{
    const int x = int(std::floor(mm.left() * PxPerMM));
    const int y = int(std::floor(mm.top() * PxPerMM));
    const int w = int(std::ceil(mm.right() * PxPerMM)) - x;
    const int h = int(std::ceil(mm.bottom() * PxPerMM)) - y;
    const QImage image = page.renderToImage(Dpi, Dpi, x, y, w, h)
                             .convertToFormat(QImage::Format_RGB32);
    const QRectF ink = InkMM(image, PxPerMM);
    if (ink.isNull())
        return ink;
    return ink.translated(x / PxPerMM, y / PxPerMM);
}

void ExpectEdges(const QRectF &ink, const QRectF &expected, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), expected.left(), Tolerance);
    EXPECT_NEAR(ink.top(), expected.top(), Tolerance);
    EXPECT_NEAR(ink.right(), expected.right(), Tolerance);
    EXPECT_NEAR(ink.bottom(), expected.bottom(), Tolerance);
}

template <class T> const T *First(const TFigureList &list)
{
    for (int i = 0; i < list.Count(); ++i)
        if (auto *figure = dynamic_cast<const T *>(list.Items(i)))
            return figure;
    return nullptr;
}

// Where a square logo lands in its picture box: as large as the box allows, at the left and
// at the bottom (the alignment of the boxes of layout 100).
QRectF SquareLogo(const TPictureFigure &box)
{
    const double side = std::min(box.Right - box.Left, box.Bottom - box.Top);
    return QRectF(box.Left, box.Bottom - side, side, side);
}

class StockPrint : public CommandLineTest, public ::testing::WithParamInterface<StockRow>
{
protected:
    // The stock option of the row, and the sheet its description gives.
    QStringList StockArguments(TBogenlayout &sheet)
    {
        if (GetParam().stock) {
            sheet = *FindSheet(QString::fromLatin1(GetParam().stock));
            return {QStringLiteral("--stock"), QString::fromLatin1(GetParam().stock)};
        }
        const QString path = Path(QStringLiteral("odd.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(OddSheetFile);
        file.close();
        sheet = *ReadSheetFile(path);
        return {QStringLiteral("--stock-file"), path};
    }
};

TEST_P(StockPrint, RulesAndLogosLandWhereTheSheetPutsThem)
{
    // Layout 100, two-sided, a square black logo on both sides.
    auto document = MakeDocument();
    document->SetMitRueckseite(true);
    document->SelectLayout(
        *document->Kartenlayouts().Items(document->Kartenlayouts().IndexOfName(u"100"_qs)));
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const QString logoPath = Path(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(logo.save(logoPath, "BMP"));
    document->Logo().LoadFromFile(logoPath);
    document->LogoRueckseite().LoadFromFile(logoPath);
    const QString card = Path(QStringLiteral("card.ztr"));
    ASSERT_TRUE(document->WriteToFile(card));

    TBogenlayout sheet;
    const QStringList stock = StockArguments(sheet);
    const QString out = Path(QStringLiteral("out.pdf"));
    QString err;
    ASSERT_EQ(RunCommandLine(QStringList{QStringLiteral("--pdf"), out} + stock + QStringList{card},
                             nullptr, &err),
              BatchOk)
        << err.toStdString();
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(out);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    const QSizeF points = pdf->page(0)->pageSizeF();
    EXPECT_NEAR(points.width(), sheet.SheetWidth / 25.4 * 72.0, 0.5);
    EXPECT_NEAR(points.height(), sheet.SheetHeight / 25.4 * 72.0, 0.5);

    // The layout as it is placed on this card.
    document->SetBogenlayout(sheet);
    TKartenlayout fitted;
    const TKartenlayout &layout = LayoutOnCard(*document, document->Kartenlayout(), fitted);
    const TLineFigure *rule = First<TLineFigure>(layout.Elements);
    const TPictureFigure *frontBox = First<TPictureFigure>(layout.Elements);
    const TPictureFigure *backBox = First<TPictureFigure>(layout.BackElements);
    ASSERT_TRUE(rule && frontBox && backBox);
    const double half = rule->Width / 2.0;
    std::unique_ptr<Poppler::Page> front = pdf->page(0);
    std::unique_ptr<Poppler::Page> back = pdf->page(1);

    for (int r = 0; r < sheet.Rows; ++r) {
        for (int c = 0; c < sheet.Columns; ++c) {
            const std::string slot = "column " + std::to_string(c) + " row " + std::to_string(r);
            // The slot as the description puts it, on the front; behind it on the back page,
            // which is the sheet turned over on its long edge.
            const double x = sheet.MarginLeft + c * (sheet.CardWidth + sheet.GapX);
            const double y = sheet.MarginTop + r * (sheet.CardHeight + sheet.GapY);
            const double backX = sheet.SheetWidth - x - sheet.CardWidth;

            const QRectF logoFront = SquareLogo(*frontBox).translated(x, y);
            ExpectEdges(Ink(*front, logoFront.adjusted(-0.8, -0.8, 0.8, 0.8)), logoFront,
                        "front logo, " + slot);
            const QRectF logoBack = SquareLogo(*backBox).translated(backX, y);
            ExpectEdges(Ink(*back, logoBack.adjusted(-0.8, -0.8, 0.8, 0.8)), logoBack,
                        "back logo, " + slot);

            // The rule's two ends, each in a window clear of the text beside it.
            const QRectF leftEnd(x + rule->Left - 0.8, y + rule->Top - 0.6, 1.0, 1.2);
            const QRectF leftInk = Ink(*front, leftEnd);
            ASSERT_FALSE(leftInk.isNull()) << slot;
            // The pen's square caps reach half its width past the ends.
            EXPECT_NEAR(leftInk.left(), x + rule->Left - half, Tolerance) << slot;
            EXPECT_NEAR(leftInk.top(), y + rule->Top - half, Tolerance) << slot;
            EXPECT_NEAR(leftInk.bottom(), y + rule->Top + half, Tolerance) << slot;
            const QRectF rightEnd(x + rule->Right - 0.2, y + rule->Top - 0.6, 1.0, 1.2);
            const QRectF rightInk = Ink(*front, rightEnd);
            ASSERT_FALSE(rightInk.isNull()) << slot;
            EXPECT_NEAR(rightInk.right(), x + rule->Right + half, Tolerance) << slot;
        }
    }
}

TEST_P(StockPrint, TestPageOutlinesTheSlots)
{
    auto document = MakeDocument();
    const QString card = Path(QStringLiteral("card.ztr"));
    ASSERT_TRUE(document->WriteToFile(card));
    TBogenlayout sheet;
    const QStringList stock = StockArguments(sheet);
    const QString out = Path(QStringLiteral("test.pdf"));
    ASSERT_EQ(RunCommandLine(QStringList{QStringLiteral("--test-page"), out} + stock +
                             QStringList{card}),
              BatchOk);
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(out);
    ASSERT_TRUE(pdf);
    std::unique_ptr<Poppler::Page> page = pdf->page(0);
    // A hairline one device pixel wide on each edge of the slot.
    const double pixel = 25.4 / Dpi;
    for (int r = 0; r < sheet.Rows; ++r) {
        for (int c = 0; c < sheet.Columns; ++c) {
            SCOPED_TRACE("column " + std::to_string(c) + " row " + std::to_string(r));
            const double x = sheet.MarginLeft + c * (sheet.CardWidth + sheet.GapX);
            const double y = sheet.MarginTop + r * (sheet.CardHeight + sheet.GapY);
            const double w = sheet.CardWidth, h = sheet.CardHeight;
            // Short windows across each edge, away from the corners and the card's text.
            const QRectF left = Ink(*page, QRectF(x - 0.4, y + h * 0.9, 0.8, 0.5));
            const QRectF top = Ink(*page, QRectF(x + w * 0.9, y - 0.4, 0.5, 0.8));
            const QRectF right = Ink(*page, QRectF(x + w - 0.4, y + h * 0.9, 0.8, 0.5));
            const QRectF bottom = Ink(*page, QRectF(x + w * 0.9, y + h - 0.4, 0.5, 0.8));
            ASSERT_FALSE(left.isNull() || top.isNull() || right.isNull() || bottom.isNull());
            EXPECT_NEAR(left.center().x(), x, Tolerance);
            EXPECT_NEAR(top.center().y(), y, Tolerance);
            EXPECT_NEAR(right.center().x(), x + w, Tolerance + pixel);
            EXPECT_NEAR(bottom.center().y(), y + h, Tolerance + pixel);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, StockPrint,
                         ::testing::Values(StockRow{"A4_85x55", "a4-10x85x55"},
                                           StockRow{"A4_85x54", "a4-10x85x54"},
                                           StockRow{"Letter_3_5x2in", "letter-10x3.5x2in"},
                                           StockRow{"A4_90x55", "a4-10x90x55"},
                                           StockRow{"Odd_3x4_60x60", nullptr}),
                         [](const auto &info) { return info.param.name; });

class StockOptions : public CommandLineTest
{
};

TEST_F(StockOptions, ListAndRefusals)
{
    QString out, err;
    ASSERT_EQ(RunCommandLine({QStringLiteral("--list-stocks")}, &out, &err), BatchOk);
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"a4-10x85x55\tA4\t2 x 5\t85 x 55 mm"_qs));
    EXPECT_TRUE(lines[3].startsWith(u"letter-10x3.5x2in\tLetter\t2 x 5\t88.9 x 50.8 mm"_qs));

    const QString bad = Path(QStringLiteral("bad.txt"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Kartenbreite=100\r\nKartenhoehe=50\r\nSpalten=3\r\nZeilen=5\r\n"
                "RandLinks=0\r\nRandOben=0\r\n");
    }
    const QString pdf = Path(QStringLiteral("out.pdf"));
    struct Row
    {
        QStringList arguments;
        QString message;
    };
    const Row rows[] = {
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--stock"), QStringLiteral("a5-8x50x50")},
         SheetTexts().Format("ID_SHEETUNKNOWN", {QStringLiteral("a5-8x50x50")})},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--stock-file"), bad},
         SheetTexts().Text("ID_SHEETOUTSIDE")},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--stock-file"), Path(u"none"_qs)},
         SheetTexts().Format("ID_SHEETFILE", {Path(u"none"_qs)})},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--stock"), QStringLiteral("a4-10x85x54"),
          QStringLiteral("--stock-file"), bad},
         QString()},
        {{QStringLiteral("--vcard"), Path(u"x.vcf"_qs), QStringLiteral("--stock"),
          QStringLiteral("a4-10x85x54")},
         QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        err.clear();
        EXPECT_EQ(RunCommandLine(row.arguments, nullptr, &err), BatchUsageError);
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        if (!row.message.isEmpty())
            EXPECT_TRUE(err.contains(row.message)) << err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The preview shows the card of the chosen stock: the Letter card is wider and lower.
TEST_F(StockOptions, PreviewFollowsTheCardSize)
{
    const QString a4 = Path(QStringLiteral("a4.png"));
    const QString letter = Path(QStringLiteral("letter.png"));
    ASSERT_EQ(RunCommandLine({QStringLiteral("--preview"), a4}), BatchOk);
    ASSERT_EQ(RunCommandLine({QStringLiteral("--preview"), letter, QStringLiteral("--stock"),
                              QStringLiteral("letter-10x3.5x2in")}),
              BatchOk);
    const QImage a = QImage(a4), b = QImage(letter);
    ASSERT_FALSE(a.isNull() || b.isNull());
    EXPECT_EQ(a.width(), b.width());
    // Same width: the fitted height follows the card's aspect, 55/85 against 2/3.5.
    EXPECT_NEAR(double(b.height() - 30) / (a.height() - 30), (50.8 / 88.9) / (55.0 / 85.0), 0.02);
}

} // namespace
