/*
 * Tests TPrinterSupport against a real CUPS queue that CupsTestQueue sets up once per test suite;
 * when that setup reports a reason, every test of the fixture and of its parameterized children is
 * skipped. Each fixture test gets a fresh TPrinterSupport selected onto the queue and reset, so
 * settings never carry over between tests. Queue facts are checked against an IPP request made
 * apart from the code under test. Modal dialogs are answered by a zero-delay timer. Table-driven
 * tests cover the reset, the device shift, the copies plan and the printer key; the copies, key
 * and accessor tests need no queue.
 */
#include "printing/uPrintJob.h"
#include "printing/uPrinterSupport.h"

#include "base/ZettaroError.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "CupsTestQueue.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString &TestQueue = CupsTestQueue::Name;

// What the spooler itself says about copies, asked over IPP apart from the code under test.
int copiesUpperBoundFromIpp(const QString &queue)
{
    // Returns -2 when no connection to the spooler opens, -1 when the answer holds no
    // copies-supported range, and otherwise the range's upper end; the caller tells the first case
    // from the second by asserting at least -1.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http)
        return -2;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.toUtf8().constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "copies-supported");
    ipp_t *response = cupsDoRequest(http, request, "/");
    int upper = -1;
    // copies-supported is a range such as 1-9999; ippGetRange returns the lower end and writes the
    // upper end, so upper becomes 9999 in that case, while a missing or non-range attribute leaves
    // -1.
    if (ipp_attribute_t *attr = ippFindAttribute(response, "copies-supported", IPP_TAG_RANGE))
        ippGetRange(attr, 0, &upper);
    ippDelete(response);
    httpClose(http);
    return upper;
}

// Closes the next modal dialog with the given result once the event loop runs it; shown, when
// given, learns whether there was one.
void answerNextDialog(QDialog::DialogCode code, bool *shown = nullptr)
{
    // A zero-delay timer fires when an event loop next runs, and a modal dialog's exec() runs its
    // own loop, so the lambda reaches the dialog while the call that opened it is still blocked;
    // with no dialog it fires at the next processEvents and finds no modal widget.
    QTimer::singleShot(0, [code, shown] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (shown)
            *shown = dialog != nullptr;
        if (dialog)
            dialog->done(code);
    });
}

class PrinterSupportCups : public ::testing::Test
{
protected:
    // Ensure returns an empty string when the queue is ready, and otherwise the reason every test
    // in the suite is skipped.
    static void SetUpTestSuite() { SkipReason = CupsTestQueue::Ensure(); }

    void SetUp() override
    {
        if (!SkipReason.isEmpty())
            GTEST_SKIP() << SkipReason.toStdString();
        // A new object per test, selected onto the test queue and reset, so copies, paper or a PDF
        // target set by one test never reach the next.
        Support = std::make_unique<TPrinterSupport>();
        ASSERT_TRUE(Support->SelectPrinter(TestQueue));
        Support->ResetDeviceMode();
    }

    static inline QString SkipReason;
    std::unique_ptr<TPrinterSupport> Support;
};

TEST_F(PrinterSupportCups, DescribesTheQueue)
{
    EXPECT_TRUE(TPrinterSupport::InstalledPrinters().contains(TestQueue));
    EXPECT_EQ(Support->GetDeviceName(), TestQueue);
    EXPECT_EQ(Support->GetPortName(), "cups-pdf:/");
    EXPECT_EQ(Support->GetPrinterKey(), TestQueue);

    TPrinterInfo info;
    Support->GetPrinterInfo(info);
    EXPECT_EQ(info.PrinterName, TestQueue);
    EXPECT_EQ(info.Location, "Testraum 1");
    EXPECT_EQ(info.Comment, "Zettaro Testdrucker");
    EXPECT_EQ(info.PortName, "cups-pdf:/");
    EXPECT_TRUE(info.DriverName.contains("CUPS-PDF", Qt::CaseInsensitive))
        << info.DriverName.toStdString();
    // A local queue has no server of its own.
    EXPECT_TRUE(info.ServerName.isEmpty());
}

TEST_F(PrinterSupportCups, MaxCopiesIsTheSpoolersUpperBound)
{
    const int fromIpp = copiesUpperBoundFromIpp(TestQueue);
    // -2 means no connection and stops the test; -1, meaning the answer had no range, remains a
    // valid expectation for GetMaxCopies.
    ASSERT_GE(fromIpp, -1) << "the spooler did not answer the IPP request";
    EXPECT_EQ(Support->GetMaxCopies(), fromIpp);
    // cups-pdf takes copies, so the print run may hand them to the spooler.
    EXPECT_GT(Support->GetMaxCopies(), 1);
}

TEST_F(PrinterSupportCups, NewPrinterIsA4PortraitFromThePaperEdge)
{
    const QPrinter &printer = Support->Printer();
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(printer.fullPage());
    // With fullPage the painter's origin is the paper's corner, so there is no shift.
    EXPECT_EQ(Support->DeviceShift(), QPoint(0, 0));
    EXPECT_GT(Support->Resolution(), 96);
    const QPoint printable = Support->PrintableOffset();
    EXPECT_GE(printable.x(), 0);
    EXPECT_GE(printable.y(), 0);
}

TEST_F(PrinterSupportCups, SetCopiesSetsAndRestoresTheCount)
{
    Support->SetCopies(5);
    EXPECT_EQ(Support->Printer().copyCount(), 5);
    Support->SetCopies(1);
    EXPECT_EQ(Support->Printer().copyCount(), 1);
    // Zero or negative counts are no copy counts: the printer keeps what it had.
    Support->SetCopies(3);
    Support->SetCopies(0);
    Support->SetCopies(-4);
    EXPECT_EQ(Support->Printer().copyCount(), 3);
}

TEST_F(PrinterSupportCups, OpenJobRefusesSettingChanges)
{
    Support->SetCopies(2);
    // The job goes to a file of its own instead of the spooler; it is open all the same.
    QTemporaryDir folder;
    // A file target makes painter.begin start a job without spooling; the assert checks that a
    // file target alone does not make this the PDF pseudo-printer.
    Support->Printer().setOutputFileName(folder.filePath("job.prn"));
    ASSERT_FALSE(Support->IsPdfPrinter());
    QPainter painter;
    ASSERT_TRUE(painter.begin(&Support->Printer()));
    // IsPrinting follows the painter on the printer: true between begin and end, as checked again
    // after painter.end().
    ASSERT_TRUE(Support->IsPrinting());

    // try/catch rather than EXPECT_THROW, so the exception's exact message can be compared as
    // well.
    try {
        Support->SetCopies(4);
        ADD_FAILURE() << "SetCopies went through during a job";
    } catch (const EZettaroError &e) {
        EXPECT_EQ(e.Message(), "Kopien können nicht während eines Druckauftrags gesetzt werden");
    }
    EXPECT_EQ(Support->Printer().copyCount(), 2);
    // Replacing the printer under an active painter would leave it drawing on freed memory.
    QPrinter *before = &Support->Printer();
    EXPECT_THROW(Support->ResetDeviceMode(), EZettaroError);
    EXPECT_THROW(Support->SelectPrinter(TestQueue), EZettaroError);
    EXPECT_THROW(Support->SelectPdfPrinter(), EZettaroError);
    EXPECT_EQ(&Support->Printer(), before);

    // Once the painter ends, settings are accepted again.
    painter.end();
    EXPECT_FALSE(Support->IsPrinting());
    Support->SetCopies(1);
    EXPECT_EQ(Support->Printer().copyCount(), 1);
}

struct ResetRow
{
    const char *name;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
};

// GoogleTest calls this to print a parameter in its messages, so a row shows as its name instead
// of raw bytes.
void PrintTo(const ResetRow &row, std::ostream *os)
{
    *os << row.name;
}

// Inherits the queue fixture's SetUp, including its skip when the queue is missing.
class ResetDeviceModeTest : public PrinterSupportCups,
                            public ::testing::WithParamInterface<ResetRow>
{
};

// The reset drops what the previous printer or the dialog left behind and keeps the paper.
TEST_P(ResetDeviceModeTest, KeepsPaperAndOrientationOnly)
{
    // Paper and orientation come from the row, and four other settings are changed too; only the
    // first two must survive the reset.
    QPrinter &printer = Support->Printer();
    printer.setPageSize(QPageSize(GetParam().paper));
    printer.setPageOrientation(GetParam().orientation);
    printer.setCopyCount(7);
    printer.setColorMode(QPrinter::GrayScale);
    printer.setPageOrder(QPrinter::LastPageFirst);

    Support->ResetDeviceMode();

    const QPrinter &reset = Support->Printer();
    EXPECT_EQ(reset.printerName(), TestQueue);
    EXPECT_EQ(reset.pageLayout().pageSize().id(), GetParam().paper);
    EXPECT_EQ(reset.pageLayout().orientation(), GetParam().orientation);
    EXPECT_TRUE(reset.fullPage());
    EXPECT_EQ(reset.copyCount(), 1);
    EXPECT_EQ(reset.colorMode(), QPrinter::Color);
    EXPECT_EQ(reset.pageOrder(), QPrinter::FirstPageFirst);
}

// The lambda names each instance after its row, for example
// Cases/ResetDeviceModeTest.KeepsPaperAndOrientationOnly/A5Portrait.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetDeviceModeTest,
    ::testing::Values(ResetRow{"A4Portrait", QPageSize::A4, QPageLayout::Portrait},
                      ResetRow{"A4Landscape", QPageSize::A4, QPageLayout::Landscape},
                      ResetRow{"A5Portrait", QPageSize::A5, QPageLayout::Portrait}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrinterSupportCups, UnknownQueueIsNotSelected)
{
    // A failed selection, whether the name is unknown or empty, keeps the queue chosen before.
    EXPECT_FALSE(Support->SelectPrinter(QStringLiteral("ZettaroNoSuchQueue")));
    EXPECT_FALSE(Support->SelectPrinter(QString()));
    EXPECT_EQ(Support->GetDeviceName(), TestQueue);
}

// A queue removed after it was chosen can no longer be asked: the record stays as it was and
// the dialog is not offered.
TEST_F(PrinterSupportCups, RemovedQueueAnswersNothing)
{
    // The process id makes the queue name unique, so concurrent runs do not remove each other's
    // queue.
    const QString gone = QStringLiteral("ZettaroGone%1").arg(getpid());
    ASSERT_TRUE(CupsTestQueue::AddPdfQueue(gone, "weg", "weg"));
    const bool selected = Support->SelectPrinter(gone);
    // The queue is removed before the selection result is asserted, so a failed selection still
    // leaves no extra queue behind.
    ASSERT_TRUE(CupsTestQueue::Admin("lpadmin", {"-x", gone}));
    ASSERT_TRUE(selected);

    TPrinterInfo info;
    // A value set beforehand shows whether GetPrinterInfo overwrites the record; the other fields
    // start empty.
    info.Location = "vorher";
    Support->GetPrinterInfo(info);
    EXPECT_EQ(info.Location, "vorher");
    EXPECT_TRUE(info.PrinterName.isEmpty());
    EXPECT_TRUE(info.Comment.isEmpty());
    // Same answer as a queue that reports no copies range.
    EXPECT_EQ(Support->GetMaxCopies(), -1);
    EXPECT_TRUE(Support->GetPortName().isEmpty());

    bool dialogShown = false;
    answerNextDialog(QDialog::Accepted, &dialogShown);
    EXPECT_FALSE(Support->EditProperties(nullptr));
    // Without a dialog the answer comes only now, with nothing to answer.
    QApplication::processEvents();
    EXPECT_FALSE(dialogShown);
}

TEST_F(PrinterSupportCups, CancelledPropertiesLeaveTheSettings)
{
    Support->SetCopies(3);
    // The layout and count are recorded before the dialog so they can be compared after a
    // rejection.
    const QPageLayout before = Support->Printer().pageLayout();

    answerNextDialog(QDialog::Rejected);
    EXPECT_FALSE(Support->EditProperties(nullptr));
    EXPECT_TRUE(Support->Printer().pageLayout().isEquivalentTo(before));
    EXPECT_EQ(Support->Printer().pageLayout().orientation(), before.orientation());
    EXPECT_EQ(Support->Printer().copyCount(), 3);

    // Accepting returns true and must keep the A4 full-page setup from SetUp.
    answerNextDialog(QDialog::Accepted);
    EXPECT_TRUE(Support->EditProperties(nullptr));
    EXPECT_EQ(Support->Printer().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_TRUE(Support->Printer().fullPage());
}

TEST_F(PrinterSupportCups, PdfPseudoPrinterKeepsThePaperAndAnswersNothing)
{
    // Landscape is set on the queue's printer before the switch; it must survive the move to the
    // PDF pseudo-printer and back.
    Support->Printer().setPageOrientation(QPageLayout::Landscape);
    Support->SelectPdfPrinter(QStringLiteral("/tmp/karten.pdf"));
    EXPECT_TRUE(Support->IsPdfPrinter());
    EXPECT_EQ(Support->GetDeviceName(), TPrinterSupport::PdfDeviceName());
    // The pseudo-printer's name is not one of the installed queues.
    EXPECT_FALSE(TPrinterSupport::InstalledPrinters().contains(TPrinterSupport::PdfDeviceName()));
    EXPECT_EQ(Support->GetPortName(), "/tmp/karten.pdf");
    // No spooler stands behind it, so there is no copies range and the answer is -1.
    EXPECT_EQ(Support->GetMaxCopies(), -1);
    EXPECT_EQ(Support->Printer().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(Support->Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(Support->Printer().fullPage());

    TPrinterInfo info;
    Support->GetPrinterInfo(info);
    EXPECT_TRUE(info.PrinterName.isEmpty());

    // A reset on the pseudo-printer keeps PDF mode and the same output path.
    Support->ResetDeviceMode();
    EXPECT_TRUE(Support->IsPdfPrinter());
    EXPECT_EQ(Support->GetPortName(), "/tmp/karten.pdf");

    // Selecting a real queue leaves PDF mode and brings back the queue's port, still with the
    // landscape set earlier.
    ASSERT_TRUE(Support->SelectPrinter(TestQueue));
    EXPECT_FALSE(Support->IsPdfPrinter());
    EXPECT_EQ(Support->GetPortName(), "cups-pdf:/");
    EXPECT_EQ(Support->Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

// Where the painter's origin lies on the paper, for the renderers that count millimetres from
// the paper's edge.
struct ShiftRow
{
    const char *name;
    bool fullPage;
    QMarginsF margins; // mm
};

void PrintTo(const ShiftRow &row, std::ostream *os)
{
    *os << row.name;
}

class DeviceShiftTest : public PrinterSupportCups, public ::testing::WithParamInterface<ShiftRow>
{
};

TEST_P(DeviceShiftTest, IsThePaintersOriginOnThePaper)
{
    const ShiftRow &row = GetParam();
    QPrinter &printer = Support->Printer();
    printer.setFullPage(row.fullPage);
    // setPageMargins returns false when the margins do not fit the page, and the test stops there.
    ASSERT_TRUE(printer.setPageMargins(row.margins, QPageLayout::Millimeter));
    // The printer keeps its margins in whole points.
    const QMargins points = printer.pageLayout().marginsPoints();
    ASSERT_NEAR(points.left(), row.margins.left() * 72 / 25.4, 0.5);
    ASSERT_NEAR(points.top(), row.margins.top() * 72 / 25.4, 0.5);
    // Dots per inch over 72 points per inch gives dots per point. At 300 dpi, for example, a 10 mm
    // left margin is 28.35 points, kept as 28, and 28 * 300 / 72 = 116.7, which rounds to 117; a
    // 20 mm top margin is 56.69, kept as 57 points, giving 237.5, which rounds to 238.
    const double dotsPerPoint = Support->Resolution() / 72.0;
    const QPoint expected = row.fullPage ? QPoint(0, 0)
                                         : QPoint(qRound(points.left() * dotsPerPoint),
                                                  qRound(points.top() * dotsPerPoint));
    EXPECT_EQ(Support->DeviceShift(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DeviceShiftTest,
    ::testing::Values(ShiftRow{"FullPageFromTheEdge", true, QMarginsF(10, 20, 10, 20)},
                      ShiftRow{"MarginsMoveTheOrigin", false, QMarginsF(10, 20, 10, 20)},
                      ShiftRow{"OtherMargins", false, QMarginsF(25, 7, 5, 5)}),
    [](const auto &info) { return std::string(info.param.name); });

// n sheets go to the driver as one page with n copies only when n is below the driver's limit;
// at the limit, over it, or when the driver cannot tell, every sheet is a page.
struct CopiesRow
{
    const char *name;
    int maxCopies;
    TCopiesPlan plan;
};

void PrintTo(const CopiesRow &row, std::ostream *os)
{
    *os << row.name;
}

class CopiesRule : public ::testing::TestWithParam<CopiesRow>
{
};

TEST_P(CopiesRule, ThreeSheets)
{
    // Three sheets: with maxCopies -1, 1 or 3 the plan is Copies 0 and Pages 3; with 4 or 999 it
    // is Copies 3 and Pages 1, because 3 is below the limit only there.
    const TCopiesPlan plan = PlanCopies(3, GetParam().maxCopies);
    EXPECT_EQ(plan.Copies, GetParam().plan.Copies);
    EXPECT_EQ(plan.Pages, GetParam().plan.Pages);
}

INSTANTIATE_TEST_SUITE_P(Maxima, CopiesRule,
                         ::testing::Values(CopiesRow{"DriverCannotTell", -1, {0, 3}},
                                           CopiesRow{"DriverTakesOneCopy", 1, {0, 3}},
                                           CopiesRow{"DriverTakesExactlyThree", 3, {0, 3}},
                                           CopiesRow{"DriverTakesFour", 4, {3, 1}},
                                           CopiesRow{"DriverTakesMany", 999, {3, 1}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PrinterSupportAccessor, IsOneObject)
{
    // Two calls return the same address, so every caller shares one object.
    EXPECT_EQ(&PrinterSupport(), &PrinterSupport());
}

struct KeyRow
{
    const char *name;
    QString deviceName;
    QString key;
};

void PrintTo(const KeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class PrinterKeyTest : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(PrinterKeyTest, RemovesPairsOfBackslashes)
{
    // The C++ literals double each backslash: "\\\\srv\\Drucker" is \\srv\Drucker, whose leading
    // pair goes while the single one stays, giving srv\Drucker; three leave one and four leave
    // none.
    EXPECT_EQ(TPrinterSupport::PrinterKeyOf(GetParam().deviceName), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterKeyTest,
    ::testing::Values(KeyRow{"PlainName", u"ZettaroTestPDF"_qs, u"ZettaroTestPDF"_qs},
                      KeyRow{"NetworkPrinter", u"\\\\srv\\Drucker"_qs, u"srv\\Drucker"_qs},
                      KeyRow{"SingleStays", u"a\\b"_qs, u"a\\b"_qs},
                      KeyRow{"ThreeLeaveOne", u"a\\\\\\b"_qs, u"a\\b"_qs},
                      KeyRow{"FourLeaveNone", u"a\\\\\\\\b"_qs, u"ab"_qs},
                      KeyRow{"TrailingSingle", u"Drucker\\"_qs, u"Drucker\\"_qs},
                      KeyRow{"Empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The stock's paper goes into the printer; the queue's own paper is named where it differs
// (the test queue's is A4), never for the PDF pseudo-printer.
TEST_F(PrinterSupportCups, SheetPaperIsSetAndADifferentQueuePaperReported)
{
    // Letter differs from the queue's A4, so A4 comes back as the queue paper; asking for A4
    // returns an invalid size because nothing differs, and in both cases the printer takes the
    // paper asked for.
    const QPageSize letter(QPageSize::Letter);
    const QPageSize queuePaper = Support->UseSheetPaper(letter);
    EXPECT_EQ(Support->Printer().pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_TRUE(Support->Printer().fullPage());
    ASSERT_TRUE(queuePaper.isValid());
    EXPECT_EQ(queuePaper.id(), QPageSize::A4);
    EXPECT_FALSE(Support->UseSheetPaper(QPageSize(QPageSize::A4)).isValid());
    EXPECT_EQ(Support->Printer().pageLayout().pageSize().id(), QPageSize::A4);
    // With no argument given, the pseudo-printer reports no queue paper but still takes Letter.
    Support->SelectPdfPrinter();
    EXPECT_FALSE(Support->UseSheetPaper(letter).isValid());
    EXPECT_EQ(Support->Printer().pageLayout().pageSize().id(), QPageSize::Letter);
}

} // namespace
