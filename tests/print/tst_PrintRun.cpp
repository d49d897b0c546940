// The print run end to end: the wizard, driven offscreen, prints through a cups-pdf queue or
// into a PDF file; the PDFs are read back for pages, card positions, turning and pictures.

#include "CupsTestQueue.h"
#include "PdfProbe.h"
#include "ScriptedDialogs.h"
#include "WizardTestSupport.h"

#include "model/uDocument.h"
#include "model/uPeople.h"
#include "printing/uPrintPosition.h"
#include "printing/uPrinterSupport.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

namespace {

using Page = TMaster::TPage;

// Position checks hold to a tenth of a millimetre.
constexpr double Tolerance = 0.1;

// The standard sheet: two columns of 85 x 55 mm slots from (15, 10), 10 mm apart.
constexpr double CardWidth = 85.0, CardHeight = 55.0, MarginLeft = 15.0, MarginTop = 10.0,
                 GapX = 10.0;

// Unique words on the card's front and back, found again in the PDFs.
const QString FrontWord = QStringLiteral("Zettaroprobe");
const QString BackWord = QStringLiteral("Rueckprobe");

QPointF SlotOrigin(int row, int col, QPointF offset)
{
    return {MarginLeft + (CardWidth + GapX) * col + offset.x(),
            MarginTop + CardHeight * row + offset.y()};
}

// The words of one kind on a page by slot (row, column), each box relative to its slot's
// top-left corner (offsets included).
using TSlotBoxes = std::map<std::pair<int, int>, QRectF>;

TSlotBoxes SlotBoxes(const std::vector<PdfProbe::TWord> &words, const QString &text, QPointF offset)
{
    TSlotBoxes boxes;
    for (const PdfProbe::TWord &word : words) {
        if (word.Text != text)
            continue;
        const QPointF centre = word.Box.center() - offset;
        const int col = centre.x() < MarginLeft + CardWidth + GapX / 2 ? 0 : 1;
        const int row = int(std::floor((centre.y() - MarginTop) / CardHeight));
        boxes[{row, col}] = word.Box.translated(-SlotOrigin(row, col, offset));
    }
    return boxes;
}

::testing::AssertionResult BoxesNear(const QRectF &actual, const QRectF &expected)
{
    const double d = std::max({std::abs(actual.left() - expected.left()),
                               std::abs(actual.top() - expected.top()),
                               std::abs(actual.right() - expected.right()),
                               std::abs(actual.bottom() - expected.bottom())});
    if (d <= Tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "box (" << actual.left() << ", " << actual.top() << ")-(" << actual.right() << ", "
           << actual.bottom() << ") differs by " << d << " mm from (" << expected.left() << ", "
           << expected.top() << ")-(" << expected.right() << ", " << expected.bottom() << ")";
}

// Centre of the dark pixels along a line of the image within [from, to) (pixels), -1 if none.
double DarkCentre(const QImage &image, bool alongRow, int fixed, int from, int to)
{
    double sum = 0, weight = 0;
    for (int i = std::max(0, from); i < to; ++i) {
        const int x = alongRow ? i : fixed;
        const int y = alongRow ? fixed : i;
        if (x >= image.width() || y >= image.height())
            break;
        const double ink = 255 - qGray(image.pixel(x, y));
        if (ink > 64) {
            sum += (i + 0.5) * ink;
            weight += ink;
        }
    }
    return weight > 0 ? sum / weight : -1;
}

// The box of the logo's coloured pixels in the slot at slotOrigin (mm), relative to it, read
// from page 1 at 600 dpi; null when there is none.
QRectF LogoBox(const QString &pdf, QPointF slotOrigin)
{
    constexpr int dpi = 600;
    const auto toPx = [](double mm) { return int(std::floor(mm / 25.4 * dpi)); };
    const QRect region(toPx(slotOrigin.x() - 2), toPx(slotOrigin.y() - 2), toPx(CardWidth + 4),
                       toPx(CardHeight + 4));
    const QImage image = PdfProbe::RenderRegion(pdf, 1, dpi, region);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            // Half the picture's saturation: edge pixels count when at least half covered.
            if (hi - lo > 85) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    const auto toMm = [](int px) { return px * 25.4 / dpi; };
    return QRectF(QPointF(toMm(region.x() + left), toMm(region.y() + top)),
                  QPointF(toMm(region.x() + right + 1), toMm(region.y() + bottom + 1)))
        .translated(-slotOrigin);
}

// Folder for the rendered pages when ZETTARO_PRINT_ARTIFACTS names one.
QString ArtifactPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZETTARO_PRINT_ARTIFACTS");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// A 240 x 120 pixel logo: red with a blue bar, saved as BMP.
QString WriteLogo(const QString &folder)
{
    QImage logo(240, 120, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    QPainter painter(&logo);
    painter.fillRect(0, 40, 240, 40, QColor(20, 40, 200));
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("logo.bmp"));
    logo.save(path, "BMP");
    return path;
}

// What a message box of the run saw when it came up.
struct TBox
{
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    qint64 At = 0;
    bool ControlsEnabled = false;
    bool BusyCursor = false;
};

bool BusyCursorShown()
{
    return QApplication::overrideCursor() &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// A wizard whose message boxes are answered from a list, each optionally doing something
// first (turning a queue off while the user would be reading, say).
class PrintFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        FClock.start();
        FDialogs.OnMessageBox = [this](QMessageBox &box) {
            const std::size_t i = FBoxes.size();
            FBoxes.push_back({box.text(), box.icon(), FClock.elapsed(),
                              Find<QPushButton>("BtnWeiter")->isEnabled(), BusyCursorShown()});
            if (i < FActions.size() && FActions[i])
                FActions[i]();
            return i < FAnswers.size() ? FAnswers[i] : QMessageBox::Cancel;
        };
        FPreviousLoader = THelpWindow::SetPictureLoader([this](const QString &type, int id) {
            // The hint pictures only, not the advert.
            if (type == THelpWindow::PictureType())
                FPictureIds.push_back(id);
            QImage picture(20, 20, QImage::Format_RGB32);
            picture.fill(Qt::white);
            return picture;
        });
        MasterFixture::SetUp();
        // Job titles of its own let the test find its jobs and files among earlier ones.
        static int run = 0;
        FTitle =
            QStringLiteral("ZettaroTest%1x%2").arg(QCoreApplication::applicationPid()).arg(++run);
        qApp->setProperty("ApplicationTitle", FTitle);
    }

    void TearDown() override
    {
        MasterFixture::TearDown();
        THelpWindow::SetPictureLoader(FPreviousLoader);
    }

    // Chooses a printer the way the user does, in the print page's list.
    void ChoosePrinter(const QString &device)
    {
        const int index = Find<QComboBox>("cbDrucker")->findData(device);
        ASSERT_GE(index, 0) << device.toStdString();
        Find<QComboBox>("cbDrucker")->setCurrentIndex(index);
        Page<TPrintPage>().cbDruckerChange();
    }

    // A two-sided standard card with the portrait layout that has a logo on either side.
    void PreparePortraitCardWithLogo()
    {
        Find<QRadioButton>("rbBeidseitig")->click();
        Find<QLineEdit>("edName")->setText(FrontWord);
        Find<QPlainTextEdit>("meTextfeld1")->setPlainText(BackWord);
        const QString logo = WriteLogo(FDir.path());
        FMaster->Doc().Logo().LoadFromFile(logo);
        FMaster->Doc().LogoRueckseite().LoadFromFile(logo);
        const TKartenlayoutList &layouts = FMaster->Doc().Kartenlayouts();
        int index = -1;
        for (int i = 0; i < layouts.Count() && index < 0; ++i)
            if (layouts.Items(i)->IsPortrait() && layouts.Items(i)->Name.endsWith("114"))
                index = i;
        ASSERT_GE(index, 0) << "the portrait layout with logos is missing";
        SelectIndex(index);
        ASSERT_TRUE(FMaster->Doc().Kartenlayout().IsPortrait());
        FMaster->UpdateControls();
    }

    // Moves the print by the buttons: right 1.5 mm, up 1 mm.
    QPointF ShiftPrint()
    {
        for (int i = 0; i < 3; ++i)
            Find<QToolButton>("BtnDruckPosRight")->click();
        for (int i = 0; i < 2; ++i)
            Find<QToolButton>("BtnDruckPosUp")->click();
        return {1.5, -1.0};
    }

    int PageOfLastPicture() const { return FPictureIds.empty() ? -1 : FPictureIds.back(); }

    QElapsedTimer FClock;
    std::vector<TBox> FBoxes;
    std::vector<QMessageBox::StandardButton> FAnswers;
    std::vector<std::function<void()>> FActions;
    std::vector<int> FPictureIds;
    THelpWindow::TPictureLoader FPreviousLoader;
    TScriptedDialogs FDialogs;
    QTemporaryDir FDir;
    QString FTitle;
};

// Runs through the cups-pdf queue; skipped when no spooler can be had.
class SpoolerFixture : public PrintFixture
{
protected:
    static void SetUpTestSuite()
    {
        SkipReason = CupsTestQueue::Ensure();
        if (SkipReason.isEmpty() && !PdfProbe::ToolsAvailable())
            SkipReason = QStringLiteral("poppler's pdfinfo, pdftotext or pdftoppm is missing");
    }

    void SetUp() override
    {
        if (!SkipReason.isEmpty())
            GTEST_SKIP() << "CUPS test queue unavailable: " << SkipReason.toStdString();
        PrintFixture::SetUp();
        ChoosePrinter(CupsTestQueue::Name);
        ASSERT_EQ(PrinterSupport().GetDeviceName(), CupsTestQueue::Name);
    }

    void TearDown() override
    {
        PrintFixture::TearDown();
        if (!SkipReason.isEmpty())
            return;
        // Whatever a test did to the queue is undone for the next one.
        if (!CupsTestQueue::Exists())
            CupsTestQueue::Add();
        CupsTestQueue::Admin("cupsenable", {CupsTestQueue::Name});
        CupsTestQueue::Admin("cupsaccept", {CupsTestQueue::Name});
    }

    static inline QString SkipReason;
};

TEST_F(SpoolerFixture, TwoSidedPortraitRunAndTestPageLandInTheirSlots)
{
    PreparePortraitCardWithLogo();
    ShowPage(Page::PageDrucken);
    const int printPagePicture = PageOfLastPicture();
    const QPointF offset = ShiftPrint();
    Find<QSpinBox>("seAnzahl")->setValue(2);

    // The pause keeps the event loop running with the controls off.
    struct
    {
        bool Fired = false;
        bool ControlsEnabled = true;
        bool Busy = false;
        bool Printing = false;
    } pause;
    FAnswers = {QMessageBox::Ok, QMessageBox::Ok};
    FActions = {[this, &pause] {
        QTimer::singleShot(1500, FMaster.get(), [this, &pause] {
            pause = {true,
                     Find<QPushButton>("BtnWeiter")->isEnabled() ||
                         Find<QComboBox>("cbDrucker")->isEnabled(),
                     BusyCursorShown(), Page<TPrintPage>().IsPrinting()};
        });
    }};
    Find<QPushButton>("BtnWeiter")->click();

    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Text, QStringLiteral("Bitte legen Sie 2 Visitenkartenbogen in den "
                                             "Drucker ein"));
    EXPECT_TRUE(FBoxes[0].ControlsEnabled) << "the first question comes before the run";
    EXPECT_EQ(FBoxes[1].Text, FMaster->GetText(QStringLiteral("ID_DRUCK2")));
    EXPECT_FALSE(FBoxes[1].ControlsEnabled);
    EXPECT_TRUE(FBoxes[1].BusyCursor);
    EXPECT_GE(FBoxes[1].At - FBoxes[0].At, TPrintPage::BackPassPauseMs);
    EXPECT_TRUE(pause.Fired) << "the window's event loop stood still during the pause";
    EXPECT_FALSE(pause.ControlsEnabled);
    EXPECT_TRUE(pause.Busy);
    EXPECT_TRUE(pause.Printing);

    // Everything back, single copies again, the assistant's after-print picture then advert.
    EXPECT_TRUE(Find<QPushButton>("BtnWeiter")->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuDateiNeu")->isEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(PrinterSupport().Printer().copyCount(), 1);
    EXPECT_EQ(PageOfLastPicture(), printPagePicture + 1);
    EXPECT_EQ(FMaster->HelpWindow().CurrentPage(), THelpWindow::AdvertPage);

    // Two jobs, each handed to the spooler with two copies (cups-pdf writes them out).
    ASSERT_TRUE(CupsTestQueue::WaitForJobs(FTitle, 2)) << "the jobs did not complete";
    const std::vector<CupsTestQueue::TJob> jobs = CupsTestQueue::JobsTitled(FTitle);
    ASSERT_EQ(jobs.size(), 2u);
    const QString front = CupsTestQueue::WaitForOutput(jobs[0].Id);
    const QString back = CupsTestQueue::WaitForOutput(jobs[1].Id);
    ASSERT_FALSE(front.isEmpty());
    ASSERT_FALSE(back.isEmpty());
    for (const auto &[job, pdf] : {std::pair{jobs[0], front}, std::pair{jobs[1], back}}) {
        EXPECT_EQ(job.Copies, 2) << "job " << job.Id;
        EXPECT_EQ(PdfProbe::PageCount(pdf), 2) << pdf.toStdString();
        EXPECT_GE(PdfProbe::ImageCount(pdf), 1) << "no logo in " << pdf.toStdString();
        const QSizeF paper = PdfProbe::PageSize(pdf);
        EXPECT_NEAR(paper.width(), 210.0, 0.5);
        EXPECT_NEAR(paper.height(), 297.0, 0.5);
    }
    for (const auto &[pdf, name] : {std::pair{front, "front.png"}, std::pair{back, "back.png"}}) {
        const QImage page = PdfProbe::Render(pdf, 1, 50, ArtifactPath(QString::fromLatin1(name)));
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(CountPixelsNot(page, Qt::white), 1000) << name;
    }

    // Every card in its slot, moved by the offsets. The logo's design box is 5..50 x 4..24 mm;
    // the 2:1 picture fits it right-aligned as 40 x 20 mm, i.e. 10..50 x 4..24. Turned -90
    // degrees about the slot's bottom-left corner, (x, y) lands at (y, 55 - x) in the slot.
    const QRectF frontLogo(QPointF(4, 5), QPointF(24, 45));
    // The back keeps clear of the card's edges: its box becomes 7..48 x 8..24 mm, the picture
    // 32 x 16 mm at 16..48 x 8..24; turned +90 degrees about the slot's top-right corner,
    // (x, y) lands at (85 - y, x): the design's top along the slot's right edge.
    const QRectF backLogo(QPointF(61, 16), QPointF(77, 48));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 2; ++col) {
            SCOPED_TRACE(testing::Message() << "logo in slot " << row << ", " << col);
            const QPointF slot = SlotOrigin(row, col, offset);
            EXPECT_TRUE(BoxesNear(LogoBox(front, slot), frontLogo));
            EXPECT_TRUE(BoxesNear(LogoBox(back, slot), backLogo));
        }
    }

    // The test page: every slot's outline at the slot plus the offsets, the card in the first.
    FBoxes.clear();
    FAnswers = {QMessageBox::Ok};
    FActions.clear();
    Find<QPushButton>("BtnTestseiteDrucken")->click();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, FMaster->GetText(QStringLiteral("ID_TESTDRUCK1")));
    EXPECT_FALSE(QApplication::overrideCursor());
    ASSERT_TRUE(CupsTestQueue::WaitForJobs(FTitle, 3));
    const std::vector<CupsTestQueue::TJob> all = CupsTestQueue::JobsTitled(FTitle);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].Copies, 1);
    const QString testPage = CupsTestQueue::WaitForOutput(all[2].Id);
    ASSERT_FALSE(testPage.isEmpty());
    EXPECT_EQ(PdfProbe::PageCount(testPage), 1);
    // The card of the first slot where the front pass put it, and only there.
    EXPECT_TRUE(BoxesNear(LogoBox(testPage, SlotOrigin(0, 0, offset)), frontLogo));
    EXPECT_TRUE(LogoBox(testPage, SlotOrigin(4, 1, offset)).isNull());

    constexpr int dpi = 600;
    const QImage outlines = PdfProbe::Render(testPage, 1, dpi, {});
    PdfProbe::Render(testPage, 1, 50, ArtifactPath(QStringLiteral("testpage.png")));
    ASSERT_FALSE(outlines.isNull());
    const auto px = [](double mm) { return mm / 25.4 * dpi; };
    const auto mm = [](double pixels) { return pixels * 25.4 / dpi; };
    const int window = int(px(1.0));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 2; ++col) {
            SCOPED_TRACE(testing::Message() << "outline " << row << ", " << col);
            const QPointF slot = SlotOrigin(row, col, offset);
            // The left edge on a line across the slot's lower quarter, the top edge on a line
            // down the slot's right quarter: clear of the card drawn in the first slot.
            const int y = int(px(slot.y() + CardHeight * 0.75));
            const int x = int(px(slot.x() + CardWidth * 0.75));
            const double left = DarkCentre(outlines, true, y, int(px(slot.x())) - window,
                                           int(px(slot.x())) + window);
            const double top = DarkCentre(outlines, false, x, int(px(slot.y())) - window,
                                          int(px(slot.y())) + window);
            ASSERT_GE(left, 0);
            ASSERT_GE(top, 0);
            EXPECT_NEAR(mm(left), slot.x(), Tolerance);
            EXPECT_NEAR(mm(top), slot.y(), Tolerance);
        }
    }
}

// What the queue does while the run is under way, and when.
struct FailureRow
{
    const char *name;
    const char *program; // run with the queue's name as its last argument
    bool deleteQueue;
    int atBox; // 0 the first question, 1 the question before the back pass
};

void PrintTo(const FailureRow &row, std::ostream *os)
{
    *os << row.name;
}

class QueueFailure : public SpoolerFixture, public ::testing::WithParamInterface<FailureRow>
{
};

// The run ends with one error box that names the printer; the window is usable again.
TEST_P(QueueFailure, EndsTheRunWithOneErrorBox)
{
    const FailureRow &row = GetParam();
    Find<QRadioButton>("rbBeidseitig")->click();
    Find<QLineEdit>("edName")->setText(FrontWord);
    ShowPage(Page::PageDrucken);
    Find<QSpinBox>("seAnzahl")->setValue(2);
    const int printPagePicture = PageOfLastPicture();
    FAnswers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    FActions.resize(3);
    FActions[std::size_t(row.atBox)] = [&row] {
        if (row.deleteQueue)
            ASSERT_TRUE(CupsTestQueue::Admin("lpadmin", {"-x", CupsTestQueue::Name}));
        else
            ASSERT_TRUE(
                CupsTestQueue::Admin(QString::fromLatin1(row.program), {CupsTestQueue::Name}));
    };
    Find<QPushButton>("BtnWeiter")->click();

    ASSERT_EQ(FBoxes.size(), std::size_t(row.atBox + 2));
    const TBox &error = FBoxes.back();
    EXPECT_EQ(error.Icon, QMessageBox::Critical);
    EXPECT_TRUE(error.Text.contains(CupsTestQueue::Name)) << error.Text.toStdString();
    // Shown once the window is back in order.
    EXPECT_TRUE(error.ControlsEnabled);
    EXPECT_FALSE(error.BusyCursor);
    for (std::size_t i = 0; i + 1 < FBoxes.size(); ++i)
        EXPECT_NE(FBoxes[i].Icon, QMessageBox::Critical) << "more than one error box";
    EXPECT_FALSE(Page<TPrintPage>().IsPrinting());
    EXPECT_TRUE(Find<QPushButton>("BtnWeiter")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BtnTestseiteDrucken")->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuDateiBeenden")->isEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
    // A failed run shows no after-print picture.
    EXPECT_EQ(PageOfLastPicture(), printPagePicture);
    EXPECT_FALSE(PrinterSupport().IsPrinting());
    // The driver's copies of the failed run do not carry over into the next one.
    EXPECT_EQ(PrinterSupport().Printer().copyCount(), 1);

    if (row.atBox == 1 && !row.deleteQueue) {
        // The front pass went through before the queue failed.
        EXPECT_EQ(CupsTestQueue::JobsTitled(FTitle).size(), 1u);
    }
    // Once the queue is back, the next run goes through.
    CupsTestQueue::Admin("cupsenable", {CupsTestQueue::Name});
    CupsTestQueue::Admin("cupsaccept", {CupsTestQueue::Name});
    if (!CupsTestQueue::Exists()) {
        ASSERT_TRUE(CupsTestQueue::Add());
        Page<TPrintPage>().FillPrinterList();
        ChoosePrinter(CupsTestQueue::Name);
    }
    Find<QRadioButton>("rbEinseitig")->click();
    ShowPage(Page::PageDrucken);
    FBoxes.clear();
    FActions.clear();
    FAnswers = {QMessageBox::Ok};
    const std::size_t before = CupsTestQueue::JobsTitled(FTitle).size();
    Find<QPushButton>("BtnWeiter")->click();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_TRUE(CupsTestQueue::WaitForJobs(FTitle, int(before) + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Spooler, QueueFailure,
    ::testing::Values(FailureRow{"DisabledAtFirstQuestion", "cupsdisable", false, 0},
                      FailureRow{"DisabledBeforeBackPass", "cupsdisable", false, 1},
                      FailureRow{"RejectingBeforeBackPass", "cupsreject", false, 1},
                      FailureRow{"DeletedAtFirstQuestion", nullptr, true, 0},
                      FailureRow{"DeletedBeforeBackPass", nullptr, true, 1}),
    [](const ::testing::TestParamInfo<FailureRow> &info) { return info.param.name; });

TEST_F(SpoolerFixture, OffsetsAreKeptPerPrinter)
{
    ShowPage(Page::PageDrucken);
    const int pdfIndex = Find<QComboBox>("cbDrucker")->count() - 1;
    EXPECT_EQ(Find<QComboBox>("cbDrucker")->itemData(pdfIndex).toString(),
              TPrinterSupport::PdfDeviceName());
    EXPECT_EQ(Find<QComboBox>("cbDrucker")->itemText(pdfIndex), QStringLiteral("PDF-Datei"));
    EXPECT_FALSE(Find<QLabel>("lblKeinDrucker")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblOrt")->text(), CupsTestQueue::Location);
    EXPECT_EQ(Find<QLabel>("lblKommentar")->text(), CupsTestQueue::Description);

    ShiftPrint();
    ChoosePrinter(TPrinterSupport::PdfDeviceName());
    EXPECT_TRUE(PrinterSupport().IsPdfPrinter());
    EXPECT_EQ(Page<TPrintPage>().OffsetX(), 0.0f);
    EXPECT_EQ(Page<TPrintPage>().OffsetY(), 0.0f);
    EXPECT_EQ(Find<QLabel>("lblPosX")->text(), QStringLiteral("keine waagrechte Verschiebung"));
    EXPECT_TRUE(Find<QLabel>("lblOrt")->text().isEmpty());
    Find<QToolButton>("BtnDruckPosLeft")->click();
    Find<QToolButton>("BtnDruckPosDown")->click();

    ChoosePrinter(CupsTestQueue::Name);
    EXPECT_EQ(Page<TPrintPage>().OffsetX(), 1.5f);
    EXPECT_EQ(Page<TPrintPage>().OffsetY(), -1.0f);
    ChoosePrinter(TPrinterSupport::PdfDeviceName());
    EXPECT_EQ(Page<TPrintPage>().OffsetX(), -0.5f);
    EXPECT_EQ(Page<TPrintPage>().OffsetY(), 0.5f);

    const QString queueKey = QStringLiteral("Druckposition\\") + CupsTestQueue::Name;
    const QString pdfKey = QStringLiteral("Druckposition\\PDF file");
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(queueKey, QStringLiteral("FOffsetX"), 9), 1.5);
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(queueKey, QStringLiteral("FOffsetY"), 9), -1.0);
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(pdfKey, QStringLiteral("FOffsetX"), 9), -0.5);
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(pdfKey, QStringLiteral("FOffsetY"), 9), 0.5);

    // Buttons without a caption still tell what they do.
    EXPECT_EQ(Find<QToolButton>("BtnDruckPosUp")->accessibleName(),
              QStringLiteral("Ausdruck nach oben verschieben"));
    EXPECT_EQ(Find<QToolButton>("BtnDruckPosCenter")->accessibleName(),
              QStringLiteral("Verschiebung auf 0 setzen"));
}

// Automatic two-sided printing: offered for two-sided cards where the queue reports a duplex
// unit that turns on the long edge, off until ticked, and not carried to another printer.
class DuplexSpooler : public SpoolerFixture
{
protected:
    static void SetUpTestSuite()
    {
        SpoolerFixture::SetUpTestSuite();
        if (SkipReason.isEmpty())
            DuplexSkipReason = CupsTestQueue::EnsureDuplex();
    }

    void SetUp() override
    {
        SpoolerFixture::SetUp();
        if (IsSkipped())
            return;
        if (!DuplexSkipReason.isEmpty())
            GTEST_SKIP() << "duplex test queue unavailable: " << DuplexSkipReason.toStdString();
        Page<TPrintPage>().FillPrinterList();
    }

    static inline QString DuplexSkipReason;
};

TEST_F(DuplexSpooler, TheBoxIsOfferedWhereTheQueueTurnsTheSheets)
{
    auto *box = Find<QCheckBox>("cbBeidseitigAutomatisch");
    Find<QRadioButton>("rbBeidseitig")->click();
    ShowPage(Page::PageDrucken);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isEnabled()) << "the plain cups-pdf queue has no duplex unit";

    ChoosePrinter(CupsTestQueue::DuplexName);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked()) << "card stock often does not go through a duplex unit";
    box->setChecked(true);
    ChoosePrinter(CupsTestQueue::Name);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    ChoosePrinter(CupsTestQueue::DuplexName);
    EXPECT_FALSE(box->isChecked()) << "the choice is the run's, not the printer's";

    ShowPage(Page::PageKartentyp);
    Find<QRadioButton>("rbEinseitig")->click();
    ShowPage(Page::PageDrucken);
    EXPECT_FALSE(box->isVisible());
}

// One job with fronts and backs interleaved and "sides=two-sided-long-edge": no pause, no
// question before the backs.
TEST_F(DuplexSpooler, ARunSendsOneInterleavedJob)
{
    Find<QRadioButton>("rbBeidseitig")->click();
    ShowPage(Page::PageDrucken);
    ChoosePrinter(CupsTestQueue::DuplexName);
    Find<QCheckBox>("cbBeidseitigAutomatisch")->setChecked(true);
    Find<QSpinBox>("seAnzahl")->setValue(2);
    FAnswers = {QMessageBox::Ok};
    const QPrinter::DuplexMode duplexBefore = PrinterSupport().Printer().duplex();
    Find<QPushButton>("BtnWeiter")->click();

    ASSERT_EQ(FBoxes.size(), 1u) << "no question before the backs";
    EXPECT_EQ(FBoxes[0].Text, QStringLiteral("Bitte legen Sie 2 Visitenkartenbogen in den "
                                             "Drucker ein"));
    EXPECT_TRUE(Find<QPushButton>("BtnWeiter")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("cbBeidseitigAutomatisch")->isEnabled()) << "back after the run";
    EXPECT_TRUE(Find<QCheckBox>("cbBeidseitigAutomatisch")->isChecked());
    ASSERT_TRUE(CupsTestQueue::WaitForJobs(FTitle, 1, 60000, CupsTestQueue::DuplexName));
    const std::vector<CupsTestQueue::TJob> jobs =
        CupsTestQueue::JobsTitled(FTitle, CupsTestQueue::DuplexName);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Sides, QStringLiteral("two-sided-long-edge"));
    const QString output = CupsTestQueue::WaitForOutputNamed(FTitle);
    ASSERT_FALSE(output.isEmpty());
    EXPECT_EQ(PdfProbe::PageCount(output), 4) << "two sheets, front and back each";
    EXPECT_EQ(PrinterSupport().Printer().duplex(), duplexBefore)
        << "the printer's own duplex setting is left as it was";
}

// "Kalibrieren…" on the print page: the dialog's prints go to the chosen printer with the
// questions of a test page and of a two-sided run, and what the user saves is the printer's
// position from then on.
TEST_F(PrintFixture, CalibrationPrintsAndStoresThroughThePage)
{
    QStringList files;
    FDialogs.OnFileDialog = [this, &files](QFileDialog &) {
        files << FDir.filePath(QStringLiteral("calibration%1.pdf").arg(files.size()));
        return files.back();
    };
    ChoosePrinter(TPrinterSupport::PdfDeviceName());
    Find<QRadioButton>("rbBeidseitig")->click();
    ShowPage(Page::PageDrucken);
    FAnswers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    bool driven = false;
    QTimer::singleShot(0, FMaster.get(), [&driven] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        const auto find = [dialog](const char *name) {
            return FindControl<QWidget>(*dialog, name);
        };
        static_cast<QPushButton *>(find("BtnSkalenDrucken"))->click();
        static_cast<QDoubleSpinBox *>(find("seFrontX"))->setValue(1.0);
        static_cast<QPushButton *>(find("BtnKalibWeiter"))->click();
        static_cast<QPushButton *>(find("BtnPasserDrucken"))->click();
        static_cast<QDoubleSpinBox *>(find("seHauptY"))->setValue(-1.0);
        static_cast<QPushButton *>(find("BtnKalibWeiter"))->click();
        static_cast<QPushButton *>(find("BtnKalibSpeichern"))->click();
        driven = true;
    });
    Find<QPushButton>("BtnKalibrieren")->click();
    ASSERT_TRUE(driven);

    ASSERT_EQ(FBoxes.size(), 3u);
    EXPECT_EQ(FBoxes[0].Text, FMaster->GetText(QStringLiteral("ID_TESTDRUCK1")));
    EXPECT_EQ(FBoxes[1].Text, QStringLiteral("Bitte legen Sie 1 Visitenkartenbogen in den "
                                             "Drucker ein"));
    EXPECT_EQ(FBoxes[2].Text, FMaster->GetText(QStringLiteral("ID_DRUCK2")));
    EXPECT_GE(FBoxes[2].At - FBoxes[1].At, TPrintPage::BackPassPauseMs);
    ASSERT_EQ(files.size(), 3) << "scales, then the registration's front and back";
    for (const QString &file : files)
        EXPECT_EQ(PdfProbe::PageCount(file), 1) << file.toStdString();
    // The scales' numbers are text on the page: the reading scales run from -5 to 5.
    bool five = false;
    for (const PdfProbe::TWord &word : PdfProbe::Words(files[0], 1))
        five = five || word.Text == QStringLiteral("5");
    EXPECT_TRUE(five);

    const TPrintPosition &position = Page<TPrintPage>().Position();
    EXPECT_FLOAT_EQ(position.FrontX, 1.0f);
    ASSERT_TRUE(position.BackY.has_value());
    EXPECT_FLOAT_EQ(*position.BackY, 1.0f) << "a back 1 mm high moves down by as much";
    EXPECT_EQ(PrintPosition::Load(PrinterSupport().GetPrinterKey()), position);
    EXPECT_EQ(Find<QLabel>("lblPosX")->text(),
              FMaster->FormatText(QStringLiteral("ID_DRUCKPOS3"), {1.0}));
}

// The back pass prints with the back's own offsets once they are set, and with the front's
// before: moving the back moves every word of the back pages by exactly as much, and the
// fronts not at all.
TEST_F(PrintFixture, TheBackPassTakesTheBacksOwnOffsets)
{
    QStringList files;
    FDialogs.OnFileDialog = [this, &files](QFileDialog &) {
        files << FDir.filePath(QStringLiteral("run%1.pdf").arg(files.size()));
        return files.back();
    };
    ChoosePrinter(TPrinterSupport::PdfDeviceName());
    Find<QRadioButton>("rbBeidseitig")->click();
    Find<QLineEdit>("edName")->setText(FrontWord);
    Find<QPlainTextEdit>("meTextfeld1")->setPlainText(BackWord);
    ShowPage(Page::PageDrucken);
    ShiftPrint();
    FAnswers = {QMessageBox::Ok};
    Find<QPushButton>("BtnWeiter")->click();
    ASSERT_EQ(files.size(), 1);

    Find<QPushButton>("BtnDruckpositionAnpassen")->click();
    Find<QRadioButton>("rbDruckPosRueckseite")->click();
    for (int i = 0; i < 2; ++i)
        Find<QToolButton>("BtnDruckPosLeft")->click();
    Find<QToolButton>("BtnDruckPosDown")->click();
    FBoxes.clear();
    Find<QPushButton>("BtnWeiter")->click();
    ASSERT_EQ(files.size(), 2);

    // Each run's file: the front's sheet, then the back's.
    const auto boxes = [](const QString &pdf, int page, const QString &word) {
        std::vector<QRectF> found;
        for (const PdfProbe::TWord &w : PdfProbe::Words(pdf, page))
            if (w.Text == word)
                found.push_back(w.Box);
        return found;
    };
    const std::vector<QRectF> frontBefore = boxes(files[0], 1, FrontWord);
    const std::vector<QRectF> frontAfter = boxes(files[1], 1, FrontWord);
    const std::vector<QRectF> backBefore = boxes(files[0], 2, BackWord);
    const std::vector<QRectF> backAfter = boxes(files[1], 2, BackWord);
    ASSERT_EQ(frontBefore.size(), 10u);
    ASSERT_EQ(frontAfter.size(), 10u);
    ASSERT_EQ(backBefore.size(), 10u);
    ASSERT_EQ(backAfter.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(BoxesNear(frontAfter[i], frontBefore[i])) << "front " << i;
        EXPECT_TRUE(BoxesNear(backAfter[i], backBefore[i].translated(-1.0, 0.5))) << "back " << i;
    }
}

// Without any queue the list holds the PDF entry alone and the page says so: against a
// scheduler of the test's own that has none, whatever queues the machine has.
TEST_F(PrintFixture, WithoutPrintersOnlyThePdfEntryRemains)
{
    const CupsTestQueue::TPrivateSpooler spooler;
    if (!spooler.SkipReason().isEmpty())
        GTEST_SKIP() << "no scheduler without queues: " << spooler.SkipReason().toStdString();
    ASSERT_EQ(TPrinterSupport::InstalledPrinters(), QStringList{});
    Recreate();
    ShowPage(Page::PageDrucken);
    EXPECT_TRUE(PrinterSupport().IsPdfPrinter());
    ASSERT_EQ(Find<QComboBox>("cbDrucker")->count(), 1);
    EXPECT_EQ(Find<QComboBox>("cbDrucker")->itemData(0).toString(),
              TPrinterSupport::PdfDeviceName());
    EXPECT_EQ(Find<QComboBox>("cbDrucker")->currentIndex(), 0);
    EXPECT_TRUE(Find<QLabel>("lblKeinDrucker")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblKeinDrucker")->text(),
              QStringLiteral("Es ist kein Drucker installiert."));
    EXPECT_FALSE(Find<QLabel>("lblOrt")->isVisible());
}

// The PDF file pseudo-printer: no driver copies, so every sheet is a page of the file. A
// two-sided run asks for one file and writes the backs after the fronts, as the command line's
// export does, without a question about turning the stack.
struct PdfRow
{
    const char *name;
    int sheets;
    bool twoSided;
    bool chooseFile;
};

void PrintTo(const PdfRow &row, std::ostream *os)
{
    *os << row.name;
}

class PdfPrinterRun : public PrintFixture, public ::testing::WithParamInterface<PdfRow>
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        FDialogs.OnFileDialog = [this](QFileDialog &dialog) {
            FDialogTitles << dialog.windowTitle();
            if (!GetParam().chooseFile)
                return QString();
            return FDir.filePath(QStringLiteral("sheet%1.pdf").arg(FDialogTitles.size()));
        };
        ChoosePrinter(TPrinterSupport::PdfDeviceName());
    }

    QStringList FDialogTitles;
};

TEST_P(PdfPrinterRun, WritesEverySheetAsAPage)
{
    const PdfRow &row = GetParam();
    (row.twoSided ? Find<QRadioButton>("rbBeidseitig") : Find<QRadioButton>("rbEinseitig"))
        ->click();
    Find<QLineEdit>("edName")->setText(FrontWord);
    if (row.twoSided)
        Find<QPlainTextEdit>("meTextfeld1")->setPlainText(BackWord);
    ShowPage(Page::PageDrucken);
    Find<QSpinBox>("seAnzahl")->setValue(row.sheets);
    FAnswers = {QMessageBox::Ok, QMessageBox::Ok};
    Find<QPushButton>("BtnWeiter")->click();

    // The question about the sheets only, and one file dialog for the run.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, FMaster->FormatText(QStringLiteral("ID_DRUCK1"), {qlonglong(row.sheets)}));
    ASSERT_EQ(FDialogTitles.size(), 1);
    EXPECT_EQ(FDialogTitles.front(), QStringLiteral("Ausdruck als PDF-Datei speichern"));
    EXPECT_TRUE(Find<QPushButton>("BtnWeiter")->isEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(PrinterSupport().Printer().copyCount(), 1);
    const QStringList written = QDir(FDir.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(written.size(), row.chooseFile ? 1 : 0);
    if (!PdfProbe::ToolsAvailable())
        GTEST_SKIP() << "poppler's tools are missing: pages not counted";
    if (written.isEmpty())
        return;
    const QString pdf = FDir.filePath(written.front());
    ASSERT_EQ(PdfProbe::PageCount(pdf), row.twoSided ? 2 * row.sheets : row.sheets);
    // The fronts first, every card of every sheet carrying the name; then the backs.
    for (int page = 1; page <= PdfProbe::PageCount(pdf); ++page) {
        const bool back = page > row.sheets;
        const std::vector<PdfProbe::TWord> words = PdfProbe::Words(pdf, page);
        EXPECT_EQ(SlotBoxes(words, FrontWord, {}).size(), back ? 0u : 10u) << "page " << page;
        if (row.twoSided)
            EXPECT_EQ(SlotBoxes(words, BackWord, {}).size(), back ? 10u : 0u) << "page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PdfFile, PdfPrinterRun,
    ::testing::Values(PdfRow{"ThreeSheetsAreThreePages", 3, false, true},
                      PdfRow{"TwoSidedWritesOneFileBacksAfterFronts", 2, true, true},
                      PdfRow{"CancelledFileDialogPrintsNothing", 2, true, false}),
    [](const ::testing::TestParamInfo<PdfRow> &info) { return info.param.name; });

// A team's run from the print page: seven people with three cards each on ten-slot sheets
// take three sheets, the page asks for them, and the job fills them in order, every person's
// cards in the slots after the one before.
TEST_F(PrintFixture, ATeamRunPrintsTheCardsEachPersonGets)
{
    ChoosePrinter(TPrinterSupport::PdfDeviceName());
    const QString pdf = FDir.filePath(QStringLiteral("team.pdf"));
    FDialogs.OnFileDialog = [&pdf](QFileDialog &) { return pdf; };
    Find<QRadioButton>("rbEinseitig")->click();
    TPeople people;
    for (int i = 1; i <= 7; ++i)
        people << TPerson{{}, QStringLiteral("Teamprobe%1").arg(i), {}, {}, {}, {}};
    FMaster->Doc().SetPeople(people);
    FMaster->UpdateControls();
    ShowPage(Page::PageDrucken);
    Find<QComboBox>("cbKartenJePerson")->setCurrentIndex(2);
    Find<QSpinBox>("seKartenJePerson")->setValue(3);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("3 Bögen für 7 Personen"));
    FAnswers = {QMessageBox::Ok};
    Find<QPushButton>("BtnWeiter")->click();

    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, FMaster->FormatText(QStringLiteral("ID_DRUCK1"), {qlonglong(3)}));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    if (!PdfProbe::ToolsAvailable())
        GTEST_SKIP() << "poppler's tools are missing: pages not read";
    ASSERT_EQ(PdfProbe::PageCount(pdf), 3);
    // Card k of the run (from 0) is person k / 3's, in slot k % 10 of sheet k / 10.
    for (int page = 1; page <= 3; ++page) {
        std::map<QString, int> cards;
        for (const PdfProbe::TWord &word : PdfProbe::Words(pdf, page))
            if (word.Text.startsWith(QStringLiteral("Teamprobe")))
                ++cards[word.Text];
        std::map<QString, int> expected;
        for (int card = (page - 1) * 10; card < std::min(21, page * 10); ++card)
            ++expected[QStringLiteral("Teamprobe%1").arg(card / 3 + 1)];
        EXPECT_EQ(cards, expected) << "page " << page;
    }
}

} // namespace
