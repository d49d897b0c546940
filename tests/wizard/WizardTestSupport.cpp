/*
 * Builds a fresh main window for each wizard test over cleared settings, registering the localiser
 * interface and the default images and documents once per process. Helpers turn grid cells into
 * template indices and back, count a widget's paint events, and scan images for pixels that differ
 * from a background colour.
 */
#include "WizardTestSupport.h"

#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/uLocalizerForm.h"
#include "wizard/uDrawGrid.h"

#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTest>

void MasterFixture::SetUp()
{
    // A function-local static runs the lambda only on the first SetUp of the process, so
    // registration is never repeated between tests.
    static const bool registered = [] {
        EnsureLocalizerUi();
        TDIB::RegisterDefaults();
        TDocument::RegisterDefaults();
        return true;
    }();
    (void)registered;
    // The window starts in German whatever the machine's locale, as on a first start in a
    // country without a language of its own; tests that want another language choose it.
    Localizer().SetUserLocaleProvider([] { return QLocale::c(); });
    Settings().Store().clear();
    // The sync writes the cleared store out before the window reads it.
    Settings().Store().sync();
    // No assistant over the window unless a test asks for it.
    Settings().WriteBool(QStringLiteral("Assistent"), QStringLiteral("DontShowAgain"), true);
    Recreate();
}

void MasterFixture::TearDown()
{
    FMaster.reset();
    QApplication::processEvents();
}

void MasterFixture::Recreate()
{
    // The old window is destroyed before the new one is built, so the two never exist at once.
    FMaster.reset();
    FMaster = std::make_unique<TMaster>();
    FMaster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FMaster.get()));
    QApplication::processEvents();
}

int MasterFixture::CurrentIndex() const
{
    // With 2 columns, row 1 and column 1 give index 1 + 1 * 2 = 3.
    return Grid()->Col() + Grid()->Row() * Grid()->ColCount();
}

void MasterFixture::SelectIndex(int index)
{
    // Divides by a fixed 2 rather than ColCount: index 3 goes to row 1, column 1.
    Grid()->SetRow(index / 2);
    Grid()->SetCol(index % 2);
    Page<TLayoutPage>().ApplySelectedLayout();
}

void MasterFixture::ShowPage(int page)
{
    Tabs()->setCurrentIndex(page);
    QApplication::processEvents();
}

PaintCounter::PaintCounter(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++Count;
    // Returning false lets the widget still receive and handle its paint event.
    return false;
}

int CountPixelsNot(const QImage &image, QColor colour)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // Alpha is forced opaque on both sides, so only the RGB channels are compared.
    const QRgb c = colour.rgb() | 0xFF000000u;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += (row[x] | 0xFF000000u) != c;
    }
    return n;
}

QRect InkBounds(const QImage &image, QColor colour)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb c = colour.rgb() | 0xFF000000u;
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] | 0xFF000000u) != c)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}
