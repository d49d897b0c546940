// Renderer benchmarks: the screen update the wizard makes on a keystroke (the two-sided preview
// plus fifteen layout thumbnails), and the PDF export of a full print run.
//
// `bench_render --write-sample DIR` writes the sample card of the command-line benchmark
// (DIR/card.ztr with DIR/logo.jpg, a 400 x 200 JPEG) and exits.

#include "app/uBatch.h"
#include "drawing/uDefaultView.h"
#include "drawing/uQRCode.h"
#include "drawing/uScaler.h"
#include "images/DIBLib.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uVCard.h"
#include "settings/uHMRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

QImage SampleLogo()
{
    QImage logo(400, 200, QImage::Format_RGB32);
    QPainter p(&logo);
    QLinearGradient gradient(0, 0, 400, 200);
    gradient.setColorAt(0, QColor(20, 40, 120));
    gradient.setColorAt(1, QColor(240, 160, 40));
    p.fillRect(logo.rect(), gradient);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(100, 100), 70, 70);
    p.drawRect(220, 50, 160, 100);
    return logo;
}

// The sample card: layout 101 (landscape, with a logo), the logo next to the card.
bool WriteSample(const QString &dir, bool twoSided)
{
    QDir().mkpath(dir);
    const QString logo = QDir(dir).absoluteFilePath(QStringLiteral("logo.jpg"));
    if (!SampleLogo().save(logo, "JPEG", 90))
        return false;
    TDocument document;
    document.LoadDefault();
    document.SetKartentyp(0);
    document.SetMitRueckseite(twoSided);
    const int index = document.Kartenlayouts().IndexOfName(QStringLiteral("101"));
    if (index >= 0)
        document.SelectLayout(*document.Kartenlayouts().Items(index));
    document.Logo().LoadFromFile(logo);
    document.LogoRueckseite().LoadFromFile(logo);
    return document.WriteToFile(QDir(dir).absoluteFilePath(QStringLiteral("card.ztr")));
}

void StartModules()
{
    Settings();
    Localizer();
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    RegisterBatchTexts();
}

// A two-sided card with the sample data and a logo on both sides.
std::unique_ptr<TDocument> KeystrokeDocument()
{
    auto document = std::make_unique<TDocument>();
    document->LoadDefault();
    document->SetKartentyp(0);
    document->SetMitRueckseite(true);
    const QImage logo = SampleLogo();
    document->Logo().SetHandle(DIBLib::ImageToDIB(logo));
    document->LogoRueckseite().SetHandle(DIBLib::ImageToDIB(logo));
    const int index = document->Kartenlayouts().IndexOfName(QStringLiteral("101"));
    if (index >= 0)
        document->SelectLayout(*document->Kartenlayouts().Items(index));
    return document;
}

// One layout-chooser cell, drawn as the wizard draws it.
void DrawThumbnail(QImage &cell, TDocument &document, TMainView &view, const TKartenlayout &layout)
{
    cell.fill(Qt::white);
    const quint8 kind = document.Kartentyp();
    document.SetKartentyp(0);
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&cell));
        canvas.Reset(stScreen);
        const int s = std::min(cell.width(), cell.height());
        const int m = canvas.MMToDeviceSize(document.Bogenlayout().CardWidth);
        canvas.SetZoomFactor(float(s - 11) / float(m));
        const bool rotated = IsRotated(layout, document.Bogenlayout());
        const float cw = document.Bogenlayout().CardWidth;
        const float ch = document.Bogenlayout().CardHeight;
        const int w = canvas.MMToDeviceSize(rotated ? ch : cw);
        const int h = canvas.MMToDeviceSize(rotated ? cw : ch);
        canvas.SetScrollX(-((cell.width() - w) / 2));
        canvas.SetScrollY(-((cell.height() - h) / 2));
        view.DrawWithLayout(canvas, document, 0, layout);
    }
    document.SetKartentyp(kind);
}

QImage ScreenBitmap(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    const int dpm = int(std::lround(ScreenLogicalDpiX() / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

// What a keystroke changes (one field of the card, a new text each time: every variant
// differs from the one before), then the preview and every thumbnail drawn again.
void TypeAndRedraw(benchmark::State &state, TDocument &document, int variants)
{
    TMainView view;
    QImage cell = ScreenBitmap(145, 145);
    int typed = 0;
    for (auto _ : state) {
        document.SetName(QStringLiteral("Heinz Mustermann %1").arg(typed++ % variants));
        const QImage preview = RenderPreviewImage(document, view, 800);
        benchmark::DoNotOptimize(preview.constBits());
        const TKartenlayoutList &layouts = document.Kartenlayouts();
        for (int i = 0; i < layouts.Count(); ++i)
            DrawThumbnail(cell, document, view, *layouts.Items(i));
        benchmark::DoNotOptimize(cell.constBits());
    }
    state.counters["thumbnails"] = document.Kartenlayouts().Count();
}

void BM_KeystrokeScreenUpdate(benchmark::State &state)
{
    auto document = KeystrokeDocument();
    TypeAndRedraw(state, *document, 10);
}
BENCHMARK(BM_KeystrokeScreenUpdate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PreviewOnly(benchmark::State &state)
{
    auto document = KeystrokeDocument();
    TMainView view;
    for (auto _ : state) {
        const QImage preview = RenderPreviewImage(*document, view, 800);
        benchmark::DoNotOptimize(preview.constBits());
    }
}
BENCHMARK(BM_PreviewOnly)->Unit(benchmark::kMillisecond);

// The keystroke with the QR code on both sides (Arg 1) and without it (Arg 0): every
// keystroke changes the contact, so the code is encoded once and drawn in the preview and in
// every thumbnail with a picture box.
void BM_KeystrokeScreenUpdateQRCode(benchmark::State &state)
{
    auto document = KeystrokeDocument();
    document->SetMitRueckseite(true);
    document->SetQRCodeVorderseite(state.range(0) != 0);
    document->SetQRCodeRueckseite(state.range(0) != 0);
    // More variants than the code store holds: every keystroke encodes anew.
    TypeAndRedraw(state, *document, 1000000);
}
BENCHMARK(BM_KeystrokeScreenUpdateQRCode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The parts of that: the vCard text, its encoding, and drawing the code into an 800-pixel
// preview-sized bitmap.
void BM_VCardText(benchmark::State &state)
{
    auto document = KeystrokeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentVCard(*document));
}
BENCHMARK(BM_VCardText)->Unit(benchmark::kMicrosecond);

void BM_QRCodeEncode(benchmark::State &state)
{
    auto document = KeystrokeDocument();
    const QByteArray text = DocumentVCard(*document);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQRCode::Encode(text));
}
BENCHMARK(BM_QRCodeEncode)->Unit(benchmark::kMicrosecond);

void BM_QRCodeDraw(benchmark::State &state)
{
    auto document = KeystrokeDocument();
    const auto code = TQRCode::Encode(DocumentVCard(*document));
    QImage image = ScreenBitmap(800, 600);
    TScaleCanvas canvas(static_cast<QPaintDevice *>(&image));
    canvas.Reset(stScreen);
    canvas.SetZoomFactor(2.5f);
    for (auto _ : state)
        DrawQRCode(canvas, *code, 5, 31, 20, FloatPoint(0, 0), 0.0f);
}
BENCHMARK(BM_QRCodeDraw)->Unit(benchmark::kMicrosecond);

// The command line's PDF export of 99 sheets, in process (without program start).
void BM_PdfExport99Sheets(benchmark::State &state)
{
    QTemporaryDir dir;
    WriteSample(dir.path(), state.range(0) != 0);
    const QString card = dir.filePath(QStringLiteral("card.ztr"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    QString sink;
    QTextStream text(&sink);
    for (auto _ : state) {
        const int status = RunBatch({QStringLiteral("zettaro"), QStringLiteral("--pdf"), out,
                                     QStringLiteral("--sheets"), QStringLiteral("99"), card},
                                    text, text);
        if (status != 0)
            state.SkipWithError("export failed");
    }
    state.counters["pdf_bytes"] = double(QFileInfo(out).size());
}
BENCHMARK(BM_PdfExport99Sheets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    const bool writeSample = argc >= 3 && std::strcmp(argv[1], "--write-sample") == 0;
    // Settings of a run of its own: the stored card is the sample card.
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velto"));
    QGuiApplication::setApplicationName(QStringLiteral("Zettaro"));
    StartModules();
    if (writeSample) {
        const bool twoSided = argc >= 4 && std::strcmp(argv[3], "--two-sided") == 0;
        return WriteSample(QString::fromLocal8Bit(argv[2]), twoSided) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
