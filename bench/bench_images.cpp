#include "images/uDIB.h"
#include "images/uDIBFilter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

// A photo-like 4000 x 3000 picture (gradients with noise), the size of a camera picture
// used as a logo, so that the JPEG carries realistic amounts of data.
QImage PhotoLikePicture()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(24));
            line[x] = qRgb((x / 16 + noise) & 255, (y / 12 + noise) & 255, ((x + y) / 28) & 255);
        }
    }
    return image;
}

const QString &JpegFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("logo.jpg"));
        QImageWriter writer(file, "jpg");
        writer.setQuality(90);
        writer.write(PhotoLikePicture());
        return file;
    }();
    return path;
}

TLookupTable WatermarkTable()
{
    TLookupTable table;
    const float weight = 0.15f;
    for (int i = 0; i < 256; ++i)
        table[i] = ClampToByte(float(i * double(weight) + (1 - double(weight)) * 255));
    return table;
}

} // namespace

// Importing a 4000 x 3000 JPEG logo into a bitmap.
static void BM_ImportJpeg4000x3000(benchmark::State &state)
{
    const QString &path = JpegFile();
    for (auto _ : state) {
        TDIB logo;
        logo.LoadFromFile(path);
        benchmark::DoNotOptimize(logo.Handle());
    }
}
BENCHMARK(BM_ImportJpeg4000x3000)->Unit(benchmark::kMillisecond);

// Rebuilding the faded copy of that logo: copy, make 24-bit, pass through the table.
static void BM_RebuildWatermark4000x3000(benchmark::State &state)
{
    TDIB logo;
    logo.LoadFromFile(JpegFile());
    const TLookupTable table = WatermarkTable();
    TDIB faded;
    for (auto _ : state) {
        faded.Assign(logo);
        faded.MakeTrueColor();
        ApplyLookupTable(faded, table);
        benchmark::DoNotOptimize(faded.Handle());
    }
}
BENCHMARK(BM_RebuildWatermark4000x3000)->Unit(benchmark::kMillisecond);

// The table pass alone over the copy.
static void BM_ApplyLookupTable4000x3000(benchmark::State &state)
{
    TDIB logo;
    logo.LoadFromFile(JpegFile());
    const TLookupTable table = WatermarkTable();
    for (auto _ : state) {
        ApplyLookupTable(logo, table);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ApplyLookupTable4000x3000)->Unit(benchmark::kMillisecond);

// Drawing the logo into a screen thumbnail (stretched directly) and into a 600 dpi printer box
// of 25 x 16 mm (reduced first).
static void BM_DrawLogo(benchmark::State &state)
{
    const bool printer = state.range(0) != 0;
    TDIB logo;
    logo.LoadFromFile(JpegFile());
    const QSize box = printer ? QSize(591, 378) : QSize(95, 61);
    QImage device(box, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&device);
        logo.DrawOnDevice(painter, 0, 0, box.width(), box.height(), printer);
    }
}
BENCHMARK(BM_DrawLogo)->Arg(0)->Arg(1)->ArgName("printer")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarksInGuiApp(argc, argv);
}
