// The calibration end to end on a simulated printer: for a table of printer errors holding
// every combination of signs, the scales printed on the calibration sheets are read the way a
// person reads them, the readings are turned into corrections, and the card sheets printed
// with those corrections land on their slots, fronts and backs.

#include "RenderTestSupport.h"
#include "SimulatedPrinter.h"
#include "TestSupport.h"

#include "drawing/uCalibrationView.h"
#include "drawing/uDefaultView.h"
#include "drawing/uPrintGeometry.h"
#include "model/uBogenlayout.h"
#include "model/uDocument.h"
#include "printing/uCalibration.h"
#include "printing/uPrintPosition.h"

#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

using namespace SimulatedPrinter;

namespace {

// Fine enough to place a 0.1-mm line to a hundredth of a millimetre.
constexpr double ScaleDpi = 2400.0;
constexpr double CardDpi = 600.0;

struct ErrorRow
{
    std::string Name;
    bool Folded = false;
    TPassError Front;
    // The back pass, in the coordinates of the turned sheet. A printer's scale comes from its
    // imaging and paper feed, the same in both passes; the shift is each pass's own.
    TPassError Back;
    // Card stock other than the default of the card kind: a built-in sheet's name, or "odd"
    // for 3 x 4 square cards with unequal side margins.
    std::string Stock;
};

void PrintTo(const ErrorRow &row, std::ostream *os)
{
    *os << row.Name;
}

// Every combination of the signs of the front shift (x, y), the back shift (x, y) and the
// scale (x, y); magnitudes vary from row to row, up to 3 mm and 0.5 %.
std::vector<ErrorRow> ErrorTable()
{
    const float shifts[] = {3.0f, 1.85f, 0.7f, 2.4f};
    const float scales[] = {0.005f, 0.0032f, 0.0045f};
    std::vector<ErrorRow> rows;
    for (int bits = 0; bits < 64; ++bits) {
        const auto sign = [bits](int bit) { return (bits >> bit) & 1 ? -1.0f : 1.0f; };
        const auto mark = [&](int bit, const char *axis) {
            return std::string(sign(bit) > 0 ? "p" : "m") + axis;
        };
        ErrorRow row;
        row.Folded = bits % 5 == 4;
        row.Front.ShiftX = sign(0) * shifts[bits % 4];
        row.Front.ShiftY = sign(1) * shifts[(bits + 1) % 4];
        row.Back.ShiftX = sign(2) * shifts[(bits + 2) % 4];
        row.Back.ShiftY = sign(3) * shifts[(bits + 3) % 4];
        row.Front.ScaleX = row.Back.ScaleX = 1.0f + sign(4) * scales[bits % 3];
        row.Front.ScaleY = row.Back.ScaleY = 1.0f + sign(5) * scales[(bits + 1) % 3];
        row.Name = "front_" + mark(0, "x") + mark(1, "y") + "_back_" + mark(2, "x") + mark(3, "y") +
                   "_scale_" + mark(4, "x") + mark(5, "y") + (row.Folded ? "_folded" : "_standard");
        rows.push_back(row);
    }
    return rows;
}

// The same printers on other stock: US Letter and a sheet whose slots are not left-right
// symmetric, so that the back pass fills other places of the page than the front.
std::vector<ErrorRow> StockTable()
{
    const std::vector<ErrorRow> all = ErrorTable();
    std::vector<ErrorRow> rows;
    for (const char *stock : {"letter-10x3.5x2in", "odd"})
        for (int bits : {0, 27, 45, 63}) {
            ErrorRow row = all[std::size_t(bits)];
            row.Folded = false;
            row.Stock = stock;
            row.Name = (row.Stock == "odd" ? std::string("odd") : std::string("letter")) + "_" +
                       row.Name.substr(0, row.Name.rfind('_'));
            rows.push_back(row);
        }
    return rows;
}

float Along(TReadAxis axis, QPointF p)
{
    return float(axis == TReadAxis::X ? p.x() : p.y());
}

QPointF Point(TFloatPoint p)
{
    return {p.X, p.Y};
}

QPointF TurnedOver(const TBogenlayout &sheet, QPointF p)
{
    return {sheet.SheetWidth - p.x(), p.y()};
}

QRectF TurnedOver(const TBogenlayout &sheet, QRectF r)
{
    return QRectF(TurnedOver(sheet, r.topRight()), TurnedOver(sheet, r.bottomLeft()));
}

class SimulatedPrinterTest : public ::testing::TestWithParam<ErrorRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        if (GetParam().Folded)
            Sheet.SetFolded();
        if (GetParam().Stock == "odd")
            Sheet = TestSupport::OddSheet(QStringLiteral("odd"));
        else if (!GetParam().Stock.empty())
            Sheet = *FindSheet(QString::fromStdString(GetParam().Stock));
    }

    std::unique_ptr<Poppler::Document> Write(const QString &name, const std::vector<TPage> &pages)
    {
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(WritePdf(path, Sheet, pages));
        auto pdf = LoadPdf(path);
        EXPECT_TRUE(pdf);
        return pdf;
    }

    // Prints the reading scales with the position, reads where the perforations cross them
    // and checks each reading against the printer's real misplacement there.
    TFrontReadings ReadFrontPosition(const TPrintPosition &position)
    {
        const ErrorRow &row = GetParam();
        auto pdf = Write(QStringLiteral("position.pdf"),
                         {{position.FrontPass(),
                           [this](TScaleCanvas &canvas) { DrawReadingScales(canvas, Sheet); }}});
        std::map<std::pair<TSheetCorner, TReadAxis>, float> readings;
        for (const TCalibrationScale &scale : Calibration::ReadingScales(Sheet)) {
            const QPointF zero = Point(PagePosition(position.FrontPass(), Sheet, scale.Zero));
            const std::vector<TLine> lines =
                LinesOfScale(*pdf, 0, ScaleDpi, zero, scale.Axis, scale.Inward, 4.3f, 5.3f);
            EXPECT_EQ(lines.size(), 41u) << "ticks every 0.25 mm from -5 to +5";
            const int z = LongestLine(lines);
            if (lines.size() != 41u || z != 20)
                return {};
            // The person looks for the tick nearest to the perforation on the card stock, which
            // lies where the zero was meant to be printed.
            const float perforation = Along(scale.Axis, Point(scale.Zero));
            int nearest = 0;
            float best = 1e9f;
            for (int k = 0; k < int(lines.size()); ++k) {
                const QPointF page = scale.Axis == TReadAxis::X ? QPointF(lines[k].Along, zero.y())
                                                                : QPointF(zero.x(), lines[k].Along);
                const float d =
                    std::fabs(Along(scale.Axis, OnPaper(row.Front, page)) - perforation);
                if (d < best) {
                    best = d;
                    nearest = k;
                }
            }
            const float ticks = float(nearest - z) * Calibration::ReadingStep;
            // Where the printer really put the zero: the reading must undo that, to within half
            // a step, read on a scale that the printer drew at its own scale.
            const float misplaced = Along(scale.Axis, OnPaper(row.Front, zero)) - perforation;
            const float scaleOfAxis =
                scale.Axis == TReadAxis::X ? row.Front.ScaleX : row.Front.ScaleY;
            const float drawnScale = std::fabs(misplaced * (1.0f - 1.0f / scaleOfAxis)) + 1e-3f;
            EXPECT_LE(std::fabs(ticks + misplaced), 0.125f + drawnScale)
                << "corner " << int(scale.Corner) << " axis " << int(scale.Axis);
            // The fine scale: the tick of any row that lies nearest the perforation.
            float reading = 0.0f;
            best = 1e9f;
            for (int r = 0; r < Calibration::FineRows; ++r) {
                const float from = Calibration::FineStart + float(r) * Calibration::FineRowHeight;
                const TFloatPoint base =
                    scale.Axis == TReadAxis::X
                        ? FloatPoint(scale.Zero.X, scale.Zero.Y + from * scale.Inward)
                        : FloatPoint(scale.Zero.X + from * scale.Inward, scale.Zero.Y);
                const QPointF rowZero = Point(PagePosition(position.FrontPass(), Sheet, base));
                const std::vector<TLine> fine = LinesOfScale(*pdf, 0, ScaleDpi, rowZero,
                                                             scale.Axis, scale.Inward, 1.0f, 5.15f);
                const std::vector<float> values = Calibration::FineTicks(r);
                EXPECT_EQ(fine.size(), values.size()) << "fine row " << r;
                if (fine.size() != values.size())
                    return {};
                for (std::size_t k = 0; k < fine.size(); ++k) {
                    const QPointF page = scale.Axis == TReadAxis::X
                                             ? QPointF(fine[k].Along, rowZero.y())
                                             : QPointF(rowZero.x(), fine[k].Along);
                    const float d =
                        std::fabs(Along(scale.Axis, OnPaper(row.Front, page)) - perforation);
                    if (d < best) {
                        best = d;
                        reading = values[k];
                    }
                }
            }
            // The page's ticks lie on the pixels of its resolution, up to half a pixel off.
            const float pixel = 0.5f * 25.4f / float(PdfDpi);
            EXPECT_LE(std::fabs(reading + misplaced),
                      0.5f * Calibration::FineStep + pixel + drawnScale)
                << "fine, corner " << int(scale.Corner) << " axis " << int(scale.Axis);
            readings[{scale.Corner, scale.Axis}] = reading;
        }
        TFrontReadings result;
        result.Corner = TSheetCorner::TopLeft;
        result.X = readings[{TSheetCorner::TopLeft, TReadAxis::X}];
        result.Y = readings[{TSheetCorner::TopLeft, TReadAxis::Y}];
        result.OppositeX = readings[{TSheetCorner::BottomRight, TReadAxis::X}];
        result.OppositeY = readings[{TSheetCorner::BottomRight, TReadAxis::Y}];
        return result;
    }

    // Prints the two-pass registration sheet with the position, finds the vernier line that
    // meets a main line on each of the eight scales, and checks the readings against the
    // back's real misregistration there.
    void ReadBackRegistration(const TPrintPosition &position, std::vector<TVernierReading> &xs,
                              std::vector<TVernierReading> &ys)
    {
        const ErrorRow &row = GetParam();
        auto pdf = Write(QStringLiteral("registration.pdf"),
                         {{position.FrontPass(),
                           [this](TScaleCanvas &canvas) { DrawRegistrationMain(canvas, Sheet); }},
                          {position.BackPass(), [this](TScaleCanvas &canvas) {
                               DrawRegistrationVernier(canvas, Sheet);
                           }}});
        for (const TCalibrationScale &scale : Calibration::RegistrationScales(Sheet)) {
            const bool alongX = scale.Axis == TReadAxis::X;
            const QPointF mainZero = Point(PagePosition(position.FrontPass(), Sheet, scale.Zero));
            const std::vector<TLine> main =
                LinesOfScale(*pdf, 0, ScaleDpi, mainZero, scale.Axis, -scale.Inward, 4.3f, 13.4f);
            const QPointF backZero = Point(
                PagePosition(position.BackPass(), Sheet, TurnOverLongEdge(Sheet, scale.Zero)));
            // On the turned sheet, lines across x leave their base the other way.
            const float backOutward = alongX ? scale.Inward : -scale.Inward;
            std::vector<TLine> vernier =
                LinesOfScale(*pdf, 1, ScaleDpi, backZero, scale.Axis, backOutward, 5.3f, 4.8f);
            ASSERT_EQ(main.size(), 27u);
            ASSERT_EQ(vernier.size(), 11u);
            // Both scales as they lie on paper, seen from the front.
            std::vector<float> m, v;
            for (const TLine &line : main) {
                const QPointF page =
                    alongX ? QPointF(line.Along, mainZero.y()) : QPointF(mainZero.x(), line.Along);
                m.push_back(Along(scale.Axis, OnPaper(row.Front, page)));
            }
            for (TLine &line : vernier) {
                const QPointF page =
                    alongX ? QPointF(line.Along, backZero.y()) : QPointF(backZero.x(), line.Along);
                line.Along = Along(scale.Axis, TurnedOver(Sheet, OnPaper(row.Back, page)));
            }
            std::sort(vernier.begin(), vernier.end(),
                      [](const TLine &a, const TLine &b) { return a.Along < b.Along; });
            const int mz = LongestLine(main);
            const int vz = LongestLine(vernier);
            ASSERT_EQ(mz, 13);
            ASSERT_EQ(vz, 5);
            TVernierReading reading;
            float best = 1e9f;
            for (int i = 0; i < int(vernier.size()); ++i)
                for (int j = 0; j < int(m.size()); ++j)
                    if (std::fabs(vernier[i].Along - m[j]) < best) {
                        best = std::fabs(vernier[i].Along - m[j]);
                        reading = {j - mz, i - vz};
                    }
            const std::optional<float> shift = Calibration::VernierShift(reading);
            ASSERT_TRUE(shift) << reading.MainLine << " " << reading.VernierLine;
            const float real = vernier[vz].Along - m[mz];
            EXPECT_NEAR(*shift, real, 0.1f)
                << "corner " << int(scale.Corner) << " axis " << int(scale.Axis);
            (alongX ? xs : ys).push_back(reading);
        }
    }

    // The card sheets printed with the position: every card's ink, front and back, where the
    // same sheets printed without any correction on a faultless printer put it.
    void ExpectCardsOnTheirSlots(const TPrintPosition &position)
    {
        const ErrorRow &row = GetParam();
        auto document = RenderTest::MakeDocument();
        document->SetKartentyp(GetParam().Folded ? 1 : 0);
        document->SetBogenlayout(Sheet);
        document->SetMitRueckseite(true);
        const auto sheets = [&](const QString &name, const TPrintPosition &p) {
            return Write(
                name,
                {{p.FrontPass(),
                  [&](TScaleCanvas &canvas) { TPrintView().DrawSheet(canvas, *document, 0); }},
                 {p.BackPass(),
                  [&](TScaleCanvas &canvas) { TPrintView().DrawSheet(canvas, *document, 1); }}});
        };
        auto printed = sheets(QStringLiteral("cards.pdf"), position);
        auto nominal = sheets(QStringLiteral("nominal.pdf"), TPrintPosition());
        const TBogenlayout &sheet = document->Bogenlayout();
        for (int page = 0; page < 2; ++page) {
            const TPassGeometry pass = page == 0 ? position.FrontPass() : position.BackPass();
            const TPassError &error = page == 0 ? row.Front : row.Back;
            for (int r = 0; r < sheet.Rows; ++r)
                for (int c = 0; c < sheet.Columns; ++c) {
                    // On the back page, the slot behind the front's (the same one on a sheet
                    // whose slots are left-right symmetric).
                    const QPointF o =
                        page == 0 ? sheet.SlotOrigin(c, r) : sheet.BackSlotOrigin(c, r);
                    const QRectF slot(o, QSizeF(sheet.CardWidth, sheet.CardHeight));
                    const QRectF drawn(
                        Point(PagePosition(pass, sheet, FloatPoint(slot.left(), slot.top()))),
                        Point(PagePosition(pass, sheet, FloatPoint(slot.right(), slot.bottom()))));
                    const TInk want = InkIn(*nominal, page, CardDpi, slot.adjusted(-2, -2, 2, 2));
                    const TInk got = InkIn(*printed, page, CardDpi, drawn.adjusted(-2, -2, 2, 2));
                    ASSERT_FALSE(want.Box.isEmpty());
                    ASSERT_FALSE(got.Box.isEmpty());
                    const QRectF onPaper = OnPaper(error, got.Box);
                    const auto where = [&] {
                        return testing::Message()
                               << (page == 0 ? "front" : "back") << " slot " << c << "," << r;
                    };
                    EXPECT_NEAR(onPaper.left(), want.Box.left(), 0.15) << where();
                    EXPECT_NEAR(onPaper.right(), want.Box.right(), 0.15) << where();
                    EXPECT_NEAR(onPaper.top(), want.Box.top(), 0.15) << where();
                    EXPECT_NEAR(onPaper.bottom(), want.Box.bottom(), 0.15) << where();
                }
        }
    }

    QTemporaryDir Dir;
    TBogenlayout Sheet;
};

TEST_P(SimulatedPrinterTest, ReadingsCorrectFrontAndBackOntoTheSlots)
{
    // A printer nothing was stored for.
    TPrintPosition position;

    const TFrontReadings front = ReadFrontPosition(position);
    ASSERT_FALSE(HasFailure());
    const TFrontCalibration fitted = Calibration::CalibrateFront(position, Sheet, front);
    ASSERT_EQ(fitted.Status, TCalibrationStatus::Ok);
    // Every row's scale error is beyond 0.1 %: the correction is offered and taken.
    ASSERT_TRUE(fitted.ScaledPosition);
    position = *fitted.ScaledPosition;

    std::vector<TVernierReading> xs, ys;
    ReadBackRegistration(position, xs, ys);
    ASSERT_FALSE(HasFailure());
    const TBackCalibration back = Calibration::CalibrateBack(position, xs, ys);
    ASSERT_EQ(back.Status, TCalibrationStatus::Ok);
    position = back.Position;

    ExpectCardsOnTheirSlots(position);
}

// The signs at the ends of every reading scale stand clear of its end numbers ("5" and "+"
// touching read as one mark): along the scale, paper shows between the two.
TEST(ReadingScaleLabels, EndSignsStandClearOfTheEndNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TBogenlayout sheet;
    const QString path = dir.filePath(QStringLiteral("scales.pdf"));
    ASSERT_TRUE(WritePdf(path, sheet,
                         {{TPassGeometry{}, [&](TScaleCanvas &c) { DrawReadingScales(c, sheet); }}}));
    auto pdf = LoadPdf(path);
    ASSERT_TRUE(pdf);
    std::unique_ptr<Poppler::Page> page = pdf->page(0);
    ASSERT_TRUE(page);
    constexpr double dpi = 1200.0;
    const double ppm = dpi / 25.4;
    for (const TCalibrationScale &s : Calibration::ReadingScales(sheet)) {
        for (const float end : {1.0f, -1.0f}) {
            // From beyond the last tick's number to beyond the sign, in the numbers' band.
            const double a0 = 4.55, a1 = 7.5, c0 = 2.6, c1 = 6.0;
            const bool x = s.Axis == TReadAxis::X;
            const double along0 = (x ? s.Zero.X : s.Zero.Y) + end * a0;
            const double along1 = (x ? s.Zero.X : s.Zero.Y) + end * a1;
            const double across0 = (x ? s.Zero.Y : s.Zero.X) + s.Inward * c0;
            const double across1 = (x ? s.Zero.Y : s.Zero.X) + s.Inward * c1;
            const QRectF along(QPointF(std::min(along0, along1), std::min(across0, across1)),
                               QPointF(std::max(along0, along1), std::max(across0, across1)));
            const QRectF mm = x ? along : QRectF(along.top(), along.left(), along.height(),
                                                 along.width());
            const QImage image =
                page->renderToImage(dpi, dpi, int(mm.left() * ppm), int(mm.top() * ppm),
                                    int(mm.width() * ppm), int(mm.height() * ppm));
            ASSERT_FALSE(image.isNull());
            // Which pixel columns along the scale hold ink, and the runs they form.
            const int length = x ? image.width() : image.height();
            const int depth = x ? image.height() : image.width();
            std::vector<std::pair<int, int>> runs;
            for (int i = 0; i < length; ++i) {
                bool ink = false;
                for (int j = 0; j < depth && !ink; ++j)
                    ink = qGray(x ? image.pixel(i, j) : image.pixel(j, i)) < 128;
                if (!ink)
                    continue;
                if (!runs.empty() && runs.back().second == i - 1)
                    runs.back().second = i;
                else
                    runs.push_back({i, i});
            }
            const auto where = [&] {
                return testing::Message() << "corner " << int(s.Corner) << " axis " << int(s.Axis)
                                          << (end > 0 ? " plus" : " minus") << " end";
            };
            ASSERT_EQ(runs.size(), 2u) << where() << ": the number and the sign, apart";
            EXPECT_GE((runs[1].first - runs[0].second - 1) / ppm, 0.25) << where();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PrinterErrors, SimulatedPrinterTest, ::testing::ValuesIn(ErrorTable()),
                         [](const auto &info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(Stock, SimulatedPrinterTest, ::testing::ValuesIn(StockTable()),
                         [](const auto &info) { return info.param.Name; });

} // namespace
