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
#include "LargeLogos.h"
#include "base/ZettaroError.h"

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

// Logos that are large where it costs, loaded as a card loads them: kept no larger than the
// largest logo box at 1200 dpi needs. 0: a 40-megapixel deflate TIFF of a few hundred
// kilobytes, 1: a 6000 x 6600 G4 TIFF, 2: a 40-megapixel JPEG, 3: a progressive JPEG whose last
// scan is repeated 400 times (refused for its work).
static void BM_LoadLargeLogo(benchmark::State &state)
{
    static QTemporaryDir dir;
    const int kind = int(state.range(0));
    const QString path = dir.filePath(QStringLiteral("large%1").arg(kind));
    if (!QFile::exists(path)) {
        const bool written = kind == 0   ? LargeLogos::BombTiff(path, 7800, 5200)
                             : kind == 1 ? LargeLogos::G4Tiff(path, 6000, 6600)
                             : kind == 2 ? LargeLogos::Jpeg(path, 7800, 5200)
                                         : LargeLogos::Jpeg(path, 4000, 3000, true, 400);
        if (!written) {
            state.SkipWithError("the picture could not be written");
            return;
        }
    }
    const DIBLib::TLogoBounds bounds({QSize(1182, 945), QSize(2126, 945)});
    for (auto _ : state) {
        TDIB logo;
        logo.SetBounds(bounds);
        try {
            logo.LoadFromFile(path);
        } catch (const EZettaroError &) {
        }
    }
}
BENCHMARK(BM_LoadLargeLogo)->DenseRange(0, 3)->ArgName("kind")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarksInGuiApp(argc, argv);
}
