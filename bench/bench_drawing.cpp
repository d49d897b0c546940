#include "drawing/uScaleCanvasHelp.h"
#include "drawing/uScaler.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const QStringList kAddress{QStringLiteral("Dr. Jürgen Wolf"),
                           QStringLiteral("Geschäftsführer"),
                           QStringLiteral("Hauptstraße 10"),
                           QStringLiteral("12345 Köln"),
                           QStringLiteral("Tel. 0221 / 47110, Fax 0221 / 47111"),
                           QStringLiteral("jw@wolf-beispiel.de")};

QImage CardImage(double dpi)
{
    QImage image(int(std::ceil(85 * dpi / 25.4)), int(std::ceil(55 * dpi / 25.4)),
                 QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

TLogicalFont AddressFont()
{
    TLogicalFont font(96);
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(9);
    return font;
}

// The six-line address block of a card, laid out right-aligned in its box.
void DrawAddress(benchmark::State &state, double dpi, bool printer)
{
    QImage image = CardImage(dpi);
    TScaleCanvas canvas(&image);
    if (printer) {
        canvas.SetPrinterMetrics(TPrinterMetrics{dpi, dpi, 0, 0});
        canvas.Reset(stPrinter);
    } else {
        canvas.Reset(stScreen);
    }
    canvas.SetFont(AddressFont());
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    for (auto _ : state)
        helper.DrawTextLines(canvas, kAddress, 5, 20, 80, 50, 2, 0, TFloatPoint{}, 0);
}

void BM_DrawTextLines_Screen96(benchmark::State &state)
{
    DrawAddress(state, 96, false);
}
BENCHMARK(BM_DrawTextLines_Screen96);

void BM_DrawTextLines_Printer1200(benchmark::State &state)
{
    DrawAddress(state, 1200, true);
}
BENCHMARK(BM_DrawTextLines_Printer1200)->Unit(benchmark::kMicrosecond);

// The print path: a PDF page at 1200 dpi, where glyphs go out as text, not pixels.
void BM_DrawTextLines_Pdf1200(benchmark::State &state)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    TScaleCanvas canvas(static_cast<QPaintDevice *>(&pdf));
    canvas.Reset(stPrinter);
    canvas.SetFont(AddressFont());
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    int onPage = 0;
    for (auto _ : state) {
        helper.DrawTextLines(canvas, kAddress, 5, 20, 80, 50, 2, 0, TFloatPoint{}, 0);
        if (++onPage == 500) {
            state.PauseTiming();
            pdf.newPage();
            buffer.seek(0);
            onPage = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DrawTextLines_Pdf1200);

// Measuring alone: what a renderer pays to shrink a font to its box.
void BM_MeasureLines(benchmark::State &state)
{
    QImage image = CardImage(96);
    TScaleCanvas canvas(&image);
    canvas.Reset(stScreen);
    canvas.SetFont(AddressFont());
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    for (auto _ : state)
        benchmark::DoNotOptimize(helper.MeasureLines(canvas, kAddress));
}
BENCHMARK(BM_MeasureLines);

} // namespace

// Fonts need a GUI application; the offscreen platform needs no display. Run with
// ZETTARO_NO_GLYPH_CACHE=1 to see bitmap text at printer resolution without Qt's glyph cache.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("ZETTARO_NO_GLYPH_CACHE"))
        EnableLargeGlyphCache();
    return RunBenchmarksInGuiApp(argc, argv);
}
