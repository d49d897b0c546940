// The road of a keystroke: from the key event in a text field of the wizard to the end of the
// repaint of the preview and of every visible layout thumbnail.

#include "images/uDIB.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/uLocalizerForm.h"
#include "windows/uMMWindow.h"
#include "wizard/FMaster.h"
#include "wizard/pages/FLayoutPage.h"
#include "wizard/uDrawGrid.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Counts the paint events of the preview and the layout grid, to show that each keystroke
// was drawn.
class PaintCounter : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

// A control of the window by its objectName.
template <class T>
T *Control(const TMaster &master, const char *name)
{
    return master.findChild<T *>(QString::fromLatin1(name));
}

// The screen of the given device pixel ratio (main() gives the offscreen platform screens of
// ratios 1, 1.5 and 2); the primary one when there is none.
QScreen *ScreenWithRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (std::abs(screen->devicePixelRatio() - ratio) < 1e-9)
            return screen;
    return QGuiApplication::primaryScreen();
}

std::unique_ptr<TMaster> OpenWizard(int page, bool twoSided, QSize size = QSize(925, 725),
                                    bool qrCodes = false, qreal ratio = 1.0)
{
    Settings().Store().clear();
    Settings().WriteBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"), true);
    auto master = std::make_unique<TMaster>();
    QScreen *screen = ScreenWithRatio(ratio);
    master->setScreen(screen);
    master->move(screen->geometry().topLeft() + QPoint(20, 20));
    master->resize(size);
    master->show();
    for (int i = 0; i < 100 && !master->windowHandle()->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (twoSided)
        Control<QRadioButton>(*master, "rbBeidseitig")->click();
    // The contact's QR code in place of both logos: the preview and every thumbnail with a
    // picture box draw it, and each keystroke changes its data.
    master->Doc().SetQRCodeVorderseite(qrCodes);
    master->Doc().SetQRCodeRueckseite(qrCodes);
    Control<QTabWidget>(*master, "pcMain")->setCurrentIndex(page);
    QApplication::processEvents();
    return master;
}

// One keystroke: a letter, or Backspace every other time so the name keeps its length. The
// posted repaints run inside processEvents, so the time ends with the last pixel drawn.
void TypeAndRepaint(benchmark::State &state, int page, bool twoSided, QSize size = QSize(925, 725),
                    bool qrCodes = false, qreal ratio = 1.0)
{
    auto master = OpenWizard(page, twoSided, size, qrCodes, ratio);
    TMMWindow *preview = Control<TMMWindow>(*master, "MMWin");
    if (std::abs(preview->Ratio() - ratio) > 1e-9) {
        state.SkipWithError("the window is not on a screen of that ratio");
        return;
    }
    QLineEdit *edit = Control<QLineEdit>(*master, "edName");
    TDrawGrid *grid = Control<TDrawGrid>(*master, "dgLayouts");
    PaintCounter paints;
    preview->viewport()->installEventFilter(&paints);
    grid->viewport()->installEventFilter(&paints);
    bool add = true;
    for (auto _ : state) {
        const int key = add ? Qt::Key_A : Qt::Key_Backspace;
        const QString text = add ? QStringLiteral("a") : QStringLiteral("\b");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
        add = !add;
        QApplication::processEvents();
    }
    state.counters["paints"] =
        benchmark::Counter(double(paints.Count), benchmark::Counter::kAvgIterations);
    state.counters["thumbnails"] = double(grid->isVisible() ? grid->VisibleRowCount() * 2 : 0);
}

void BM_KeystrokeLayoutPageTwoSided(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageLayout, true);
}
BENCHMARK(BM_KeystrokeLayoutPageTwoSided)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A tall window: four rows of thumbnails in view.
void BM_KeystrokeLayoutPageTwoSidedTall(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageLayout, true, QSize(1100, 900));
}
BENCHMARK(BM_KeystrokeLayoutPageTwoSidedTall)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_KeystrokeOwnDataPageTwoSided(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageEigeneDaten, true);
}
BENCHMARK(BM_KeystrokeOwnDataPageTwoSided)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same roads with the QR code on both sides.
void BM_KeystrokeOwnDataPageTwoSidedQRCode(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageEigeneDaten, true, QSize(925, 725), true);
}
BENCHMARK(BM_KeystrokeOwnDataPageTwoSidedQRCode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_KeystrokeLayoutPageTwoSidedQRCode(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageLayout, true, QSize(925, 725), true);
}
BENCHMARK(BM_KeystrokeLayoutPageTwoSidedQRCode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The own-data page on screens of device pixel ratio 1, 1.5 and 2 (the argument is the ratio
// in hundredths): the preview draws the card at the screen's device pixels, so the work grows
// with the square of the ratio.
void BM_KeystrokeOwnDataPageTwoSidedAtRatio(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageEigeneDaten, true, QSize(925, 725), false,
                   qreal(state.range(0)) / 100);
}
BENCHMARK(BM_KeystrokeOwnDataPageTwoSidedAtRatio)
    ->ArgName("ratio_x100")
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_KeystrokeLayoutPageTwoSidedAtRatio(benchmark::State &state)
{
    TypeAndRepaint(state, TMaster::PageLayout, true, QSize(925, 725), false,
                   qreal(state.range(0)) / 100);
}
BENCHMARK(BM_KeystrokeLayoutPageTwoSidedAtRatio)
    ->ArgName("ratio_x100")
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One thumbnail as the grid draws it; at ratio 2 the same cell has four times the pixels.
void BM_LayoutThumbnail(benchmark::State &state)
{
    auto master = OpenWizard(TMaster::PageLayout, false);
    TLayoutPage &page = *master->findChild<TLayoutPage *>();
    const qreal ratio = qreal(state.range(0)) / 100;
    const QSize size(int(156 * ratio), int(229 * ratio));
    for (auto _ : state)
        benchmark::DoNotOptimize(page.RenderLayoutCell(0, 1, size, false, false, ratio));
}
BENCHMARK(BM_LayoutThumbnail)->ArgName("ratio_x100")->Arg(100)->Arg(200)->Unit(
    benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir configHome;
    // Three offscreen screens side by side, of device pixel ratios 1 (the primary), 1.5 and 2.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        QFile screens(configHome.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly)) {
            screens.write(R"({"screens": [
                {"name": "ratio100", "x": 0, "y": 0, "width": 1366, "height": 768, "dpr": 1},
                {"name": "ratio150", "x": 1366, "y": 0, "width": 2049, "height": 1152, "dpr": 1.5},
                {"name": "ratio200", "x": 3415, "y": 0, "width": 2732, "height": 1536, "dpr": 2}]})");
            screens.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    QApplication::setApplicationName(QStringLiteral("Zettaro"));
    EnsureLocalizerUi();
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
