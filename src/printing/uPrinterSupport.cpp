/*
 * Keeps the one QPrinter of the application and sends documents through it to CUPS.
 * TPrinterSupport owns the printer and rebuilds it with createPrinter when switching to or from
 * PDF output or resetting its settings. It answers questions about the current queue (address,
 * copy limit, long-edge duplex, readiness) from a CupsDest looked up by the printer's name.
 * TPrintDocument opens a painter on that printer. For PDF output the painter writes straight to
 * the output file. For a queue, Qt writes into a temporary spool file, and End submits it with
 * cupsPrintFile2 and options rebuilt from the printer's settings, then deletes it.
 * PrinterSupport() creates the shared instance on first use.
 */
#include "uPrinterSupport.h"

#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "localisation/ulocalize.h"
#include "printing/uPrinterDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

#include <cups/cups.h>

namespace {

// The German texts of this unit; the localiser gives them in the chosen language.
constexpr TDefaultText PrinterTexts[] = {
    {"ID_KOPIENIMDRUCK", "Kopien können nicht während eines Druckauftrags gesetzt werden"},
    // The toolkit's own wording for a printer that has no usable settings.
    {"ID_KEINTREIBER", "Cannot load printer driver."},
    {"ID_DRUCKTAKTIV", "Es wird gerade gedruckt."},
    {"ID_DRUCKERFEHLT", "Der Drucker \"%s\" ist nicht mehr vorhanden."},
    {"ID_DRUCKERGESTOPPT", "Der Drucker \"%s\" ist angehalten und nimmt keine Druckaufträge an."},
    {"ID_DRUCKERABWEISEND", "Der Drucker \"%s\" nimmt zurzeit keine Druckaufträge an."},
    {"ID_DRUCKBEGINN", "Der Druckauftrag für \"%s\" konnte nicht begonnen werden."},
    {"ID_DRUCKSEITE", "Auf dem Drucker \"%s\" konnte keine neue Seite begonnen werden."},
    {"ID_DRUCKUEBERGABE",
     "Der Druckauftrag konnte nicht an den Drucker \"%s\" übergeben werden:\n%s"},
    {"ID_PDFSCHREIBEN", "Die Datei \"%s\" konnte nicht geschrieben werden."},
    {"ID_PDFSPEICHERN", "Ausdruck als PDF-Datei speichern"},
};
// RegisterDefaults registers this table; printerText fills the %s places with the given arguments
// in order.
const TTextTable PrinterTable{"Default", PrinterTexts};

QString printerText(const char *id, const TFormatArgs &args = {})
{
    return PrinterTable.Format(id, args);
}

// One CUPS destination, freed with the object.
class CupsDest
{
public:
    // An empty name gives a null destination without asking CUPS; callers test it with operator
    // bool, or rely on option returning an empty string.
    explicit CupsDest(const QString &name)
        : FDest(name.isEmpty()
                    ? nullptr
                    : cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr))
    {
    }
    // cupsGetNamedDest hands back a single destination, hence the count of 1.
    ~CupsDest()
    {
        if (FDest)
            cupsFreeDests(1, FDest);
    }
    CupsDest(const CupsDest &) = delete;
    CupsDest &operator=(const CupsDest &) = delete;

    cups_dest_t *get() const { return FDest; }
    explicit operator bool() const { return FDest != nullptr; }

    QString option(const char *name) const
    {
        if (!FDest)
            return {};
        // An option the destination lacks comes back from cupsGetOption as null, which gives an
        // empty QString.
        return QString::fromUtf8(cupsGetOption(name, FDest->num_options, FDest->options));
    }

private:
    cups_dest_t *FDest;
};

// A4 portrait is the paper of the first printer and the fallback in ResetDeviceMode when the
// layout holds no valid size.
constexpr auto ourPageSize = QPageSize::A4;
constexpr auto ourOrientation = QPageLayout::Portrait;

// A function-local static, so the instance is built only on request and freeInstance can reset it
// at shutdown.
std::unique_ptr<TPrinterSupport> &instanceSlot()
{
    static std::unique_ptr<TPrinterSupport> instance;
    return instance;
}

void freeInstance()
{
    instanceSlot().reset();
}

} // namespace

void TPrinterSupport::RegisterDefaults()
{
    RegisterTextTable(PrinterTable);
}

TPrinterSupport::TPrinterSupport()
    : FPrinter(createPrinter(DefaultPrinterName(), false, QPageSize(ourPageSize), ourOrientation))
{
}

TPrinterSupport::~TPrinterSupport() = default;

QPrinter &TPrinterSupport::Printer()
{
    return *FPrinter;
}

QStringList TPrinterSupport::InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TPrinterSupport::DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

QString TPrinterSupport::PdfDeviceName()
{
    return QStringLiteral("PDF file");
}

// Full-page mode makes painter coordinates start at the paper's edge instead of the printable
// area. For PDF output the name is not used.
std::unique_ptr<QPrinter> TPrinterSupport::createPrinter(const QString &name, bool pdf,
                                                         const QPageSize &pageSize,
                                                         QPageLayout::Orientation orientation)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf)
        printer->setOutputFormat(QPrinter::PdfFormat);
    else if (!name.isEmpty())
        printer->setPrinterName(name);
    printer->setFullPage(true);
    printer->setPageSize(pageSize);
    printer->setPageOrientation(orientation);
    return printer;
}

// Returns the queue's default paper only when it is valid and differs from the sheet's paper, so
// the caller can warn about a mismatch. Example: an A4 sheet on a queue defaulting to Letter
// returns Letter. An invalid size means no mismatch, and is always returned for PDF output.
QPageSize TPrinterSupport::UseSheetPaper(const QPageSize &paper)
{
    requireIdle();
    if (!FPrinter->pageLayout().pageSize().isEquivalentTo(paper))
        FPrinter->setPageSize(paper);
    if (IsPdfPrinter())
        return QPageSize();
    const QPageSize queuePaper = QPrinterInfo(*FPrinter).defaultPageSize();
    if (!queuePaper.isValid() || queuePaper.isEquivalentTo(paper))
        return QPageSize();
    return queuePaper;
}

void TPrinterSupport::requireIdle() const
{
    if (IsPrinting())
        throw EZettaroError(printerText("ID_DRUCKTAKTIV"));
}

bool TPrinterSupport::SelectPrinter(const QString &name)
{
    requireIdle();
    if (name.isEmpty() || !InstalledPrinters().contains(name))
        return false;
    // The native printer starts fresh, so only the layout and copy count are carried over from the
    // PDF printer.
    if (IsPdfPrinter()) {
        // Leaving the PDF pseudo-printer: start from a native printer, keeping the page set-up
        // and the copy count the way a change between queues would.
        const QPageLayout layout = FPrinter->pageLayout();
        const int copies = FPrinter->copyCount();
        FPrinter = createPrinter(name, false, layout.pageSize(), layout.orientation());
        FPrinter->setCopyCount(copies);
        return true;
    }
    FPrinter->setPrinterName(name);
    // True only if the printer now reports the name that was asked for.
    return FPrinter->printerName() == name;
}

void TPrinterSupport::SelectPdfPrinter(const QString &fileName)
{
    requireIdle();
    const QPageLayout layout = FPrinter->pageLayout();
    // Only the page layout is carried into the new PDF printer; the copy count and other settings
    // start at their defaults.
    FPrinter = createPrinter(QString(), true, layout.pageSize(), layout.orientation());
    // An empty name would turn the printer back into a native one.
    if (!fileName.isEmpty())
        FPrinter->setOutputFileName(fileName);
}

bool TPrinterSupport::IsPdfPrinter() const
{
    return FPrinter->outputFormat() == QPrinter::PdfFormat;
}

bool TPrinterSupport::IsPrinting() const
{
    return FPrinter->printerState() == QPrinter::Active;
}

QString TPrinterSupport::GetDeviceName() const
{
    if (IsPdfPrinter())
        return PdfDeviceName();
    return FPrinter->printerName();
}

QString TPrinterSupport::GetPortName() const
{
    if (IsPdfPrinter())
        return FPrinter->outputFileName();
    const CupsDest dest(FPrinter->printerName());
    const QString deviceUri = dest.option("device-uri");
    // Queues shared by another server carry no device of their own; their address stands in.
    return deviceUri.isEmpty() ? dest.option("printer-uri-supported") : deviceUri;
}

// Each pair of adjacent backslashes is dropped entirely: both characters are skipped, because i
// moves past the second one and then the loop steps on. Example: "\\server\queue" gives
// "server\queue"; a lone backslash stays.
QString TPrinterSupport::PrinterKeyOf(const QString &deviceName)
{
    QString key;
    key.reserve(deviceName.size());
    for (qsizetype i = 0; i < deviceName.size(); ++i) {
        if (deviceName[i] == u'\\' && i + 1 < deviceName.size() && deviceName[i + 1] == u'\\') {
            ++i;
            continue;
        }
        key.append(deviceName[i]);
    }
    return key;
}

QString TPrinterSupport::GetPrinterKey() const
{
    return PrinterKeyOf(GetDeviceName());
}

// The result becomes TPrintJob's maxCopies; -1 (PDF output, a queue CUPS cannot find, or no copies
// attribute) makes every sheet a page of its own. A range gives the upper end of its last range,
// and an integer gives that value.
int TPrinterSupport::GetMaxCopies() const
{
    if (IsPdfPrinter())
        return -1;
    const CupsDest dest(FPrinter->printerName());
    if (!dest)
        return -1;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get());
    if (!info)
        return -1;
    int upper = -1;
    ipp_attribute_t *copies = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info, "copies");
    if (copies && ippGetValueTag(copies) == IPP_TAG_RANGE && ippGetCount(copies) > 0)
        ippGetRange(copies, ippGetCount(copies) - 1, &upper);
    else if (copies && ippGetValueTag(copies) == IPP_TAG_INTEGER && ippGetCount(copies) > 0)
        upper = ippGetInteger(copies, 0);
    cupsFreeDestInfo(info);
    return upper;
}

bool TPrinterSupport::SupportsLongEdgeDuplex() const
{
    if (IsPdfPrinter())
        return false;
    const CupsDest dest(FPrinter->printerName());
    if (!dest)
        return false;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get());
    if (!info)
        return false;
    // For a queue with a PPD, CUPS answers from its Duplex option and the installed duplexer.
    const bool supported = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info, CUPS_SIDES,
                                                  CUPS_SIDES_TWO_SIDED_PORTRAIT) != 0;
    cupsFreeDestInfo(info);
    return supported;
}

void TPrinterSupport::SetCopies(qint16 count)
{
    // Changing copies mid-document throws; a count below 1 is ignored silently.
    if (IsPrinting())
        throw EZettaroError(printerText("ID_KOPIENIMDRUCK"));
    // A count below one is no copy count; the printer keeps the one it has.
    if (count < 1)
        return;
    FPrinter->setCopyCount(count);
}

void TPrinterSupport::ResetDeviceMode()
{
    requireIdle();
    // A new printer object is what the driver's defaults are in Qt: everything a previous
    // printer or its properties dialog left behind (copies, duplex, colour, CUPS options) goes,
    // while the paper and its orientation stay.
    const QPageLayout layout = FPrinter->pageLayout();
    const QPageSize pageSize =
        layout.pageSize().isValid() ? layout.pageSize() : QPageSize(ourPageSize);
    const bool pdf = IsPdfPrinter();
    const QString fileName = FPrinter->outputFileName();
    // The PDF file name is set again afterwards because a freshly made printer carries none.
    FPrinter = createPrinter(FPrinter->printerName(), pdf, pageSize, layout.orientation());
    if (pdf && !fileName.isEmpty())
        FPrinter->setOutputFileName(fileName);
}

bool TPrinterSupport::EditProperties(QWidget *parent)
{
    // For PDF output the dialog opens without checking a queue. A native printer with no name or
    // an invalid state throws; a removed queue gives false.
    if (!IsPdfPrinter()) {
        if (FPrinter->printerName().isEmpty() || !FPrinter->isValid())
            throw EZettaroError(printerText("ID_KEINTREIBER"));
        // A queue removed since it was chosen cannot show its settings.
        if (!InstalledPrinters().contains(FPrinter->printerName()))
            return false;
    }
    return ShowPrinterPropertiesDialog(parent, *FPrinter);
}

void TPrinterSupport::GetPrinterInfo(TPrinterInfo &info) const
{
    // For PDF output or a queue CUPS cannot find, info is left as the caller passed it. ServerName
    // is set only for a queue without a device URI.
    if (IsPdfPrinter())
        return;
    const CupsDest dest(FPrinter->printerName());
    if (!dest)
        return;
    const QString deviceUri = dest.option("device-uri");
    // A queue without a device of its own lives on another server; its address names it.
    if (deviceUri.isEmpty()) {
        const QString printerUri = dest.option("printer-uri-supported");
        info.ServerName = QUrl(printerUri).host();
    }
    info.PrinterName = QString::fromUtf8(dest.get()->name);
    info.ShareName = dest.option("printer-is-shared") == u"true" ? info.PrinterName : QString();
    info.PortName = deviceUri.isEmpty() ? dest.option("printer-uri-supported") : deviceUri;
    info.DriverName = dest.option("printer-make-and-model");
    info.Comment = dest.option("printer-info");
    info.Location = dest.option("printer-location");
    info.SepFile = dest.option("job-sheets");
    // These three fields are always cleared.
    info.PrintProcessor.clear();
    info.Datatype.clear();
    info.Parameters.clear();
}

int TPrinterSupport::Resolution() const
{
    return FPrinter->resolution();
}

QPoint TPrinterSupport::DeviceShift() const
{
    // Where the printable area's top-left corner lies on the page, in device pixels at the
    // printer's resolution.
    return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).topLeft();
}

QPoint TPrinterSupport::PrintableOffset() const
{
    // Example: at 600 dpi a left margin of 12 pt gives 12 × 600 / 72 = 100 pixels.
    QPageLayout layout = FPrinter->pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.minimumMargins();
    const double pixelsPerPoint = FPrinter->resolution() / 72.0;
    return {qRound(margins.left() * pixelsPerPoint), qRound(margins.top() * pixelsPerPoint)};
}

QString TPrinterSupport::AskPdfFileName(QWidget *parent) const
{
    TFileQuestion question;
    question.Save = true;
    question.Title = printerText("ID_PDFSPEICHERN");
    question.Filters = {QStringLiteral("PDF (*.pdf)")};
    question.DefaultSuffix = QStringLiteral("pdf");
    return UserInteraction().AskFileName(question, parent);
}

void TPrinterSupport::RequireReadyPrinter() const
{
    // PDF output is always ready; for a queue each failed check throws an EZettaroError naming the
    // printer.
    if (IsPdfPrinter())
        return;
    const QString name = FPrinter->printerName();
    const CupsDest dest(name);
    if (!dest)
        throw EZettaroError(printerText("ID_DRUCKERFEHLT", {name}));
    // A stopped queue (cupsdisable) would keep the job without printing it, and nobody would
    // tell the user; a rejecting one (cupsreject) refuses it outright.
    if (dest.option("printer-state").toInt() == IPP_PSTATE_STOPPED)
        throw EZettaroError(printerText("ID_DRUCKERGESTOPPT", {name}));
    if (dest.option("printer-is-accepting-jobs") == u"false")
        throw EZettaroError(printerText("ID_DRUCKERABWEISEND", {name}));
}

namespace {

// The CUPS options Qt would hand the spooler for this printer: paper, copies, sides and what
// the properties dialog set.
class CupsOptions
{
public:
    // Copies and Collate are added only for more than one copy. DuplexAuto adds no sides, leaving
    // the queue's default. The dialog's pairs come last, and cupsAddOption replaces a name already
    // present, so they win over the earlier values.
    explicit CupsOptions(QPrinter &printer)
    {
        add("media", printer.pageLayout().pageSize().key());
        if (printer.copyCount() > 1) {
            add("copies", QString::number(printer.copyCount()));
            if (printer.collateCopies())
                add("Collate", QStringLiteral("True"));
        }
        switch (printer.duplex()) {
        case QPrinter::DuplexLongSide:
            add("sides", QStringLiteral("two-sided-long-edge"));
            break;
        case QPrinter::DuplexShortSide:
            add("sides", QStringLiteral("two-sided-short-edge"));
            break;
        case QPrinter::DuplexAuto:
            break;
        case QPrinter::DuplexNone:
            add("sides", QStringLiteral("one-sided"));
            break;
        }
        // Qt's CUPS support keeps the dialog's options as name/value pairs in this property.
        const QStringList pairs =
            printer.printEngine()->property(QPrintEngine::PPK_CustomBase).toStringList();
        // A trailing name without a value is skipped.
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            add(pairs[i].toUtf8().constData(), pairs[i + 1]);
    }
    // With nothing added, the count is 0 and the pointer is null, matching an empty option list.
    ~CupsOptions() { cupsFreeOptions(FCount, FOptions); }
    CupsOptions(const CupsOptions &) = delete;
    CupsOptions &operator=(const CupsOptions &) = delete;

    int count() const { return FCount; }
    cups_option_t *options() const { return FOptions; }

private:
    void add(const char *name, const QString &value)
    {
        FCount = cupsAddOption(name, value.toUtf8().constData(), FCount, &FOptions);
    }

    int FCount = 0;
    cups_option_t *FOptions = nullptr;
};

} // namespace

// Checks run in order: idle, then PDF output opened directly, then queue readiness, then the spool
// file, then the painter. A painter that fails to begin has its spool file removed by Discard
// before the throw.
TPrintDocument::TPrintDocument(TPrinterSupport &support, const QString &title)
    : FSupport(support), FTitle(title)
{
    QPrinter &printer = FSupport.Printer();
    if (FSupport.IsPrinting())
        throw EZettaroError(printerText("ID_DRUCKTAKTIV"));
    printer.setDocName(title);
    if (FSupport.IsPdfPrinter()) {
        if (!FPainter.begin(&printer))
            throw EZettaroError(printerText("ID_PDFSCHREIBEN", {printer.outputFileName()}));
        FOpen = true;
        return;
    }
    FSupport.RequireReadyPrinter();
    {
        // A name of our own for the spooled pages; Qt writes them there instead of submitting.
        QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/zettaro-job-XXXXXX.prn"));
        spool.setAutoRemove(false);
        if (!spool.open())
            throw EZettaroError(printerText("ID_DRUCKBEGINN", {FSupport.GetDeviceName()}));
        FSpoolFile = spool.fileName();
    }
    printer.setOutputFileName(FSpoolFile);
    if (!FPainter.begin(&printer)) {
        Discard();
        throw EZettaroError(printerText("ID_DRUCKBEGINN", {FSupport.GetDeviceName()}));
    }
    FOpen = true;
}

TPrintDocument::~TPrintDocument()
{
    Discard();
}

// Can be run again: the painter is then inactive and FSpoolFile empty, so nothing more happens.
// Clearing the output file name takes the printer off the spool file before the file is removed.
void TPrintDocument::Discard()
{
    if (FPainter.isActive())
        FPainter.end();
    FOpen = false;
    if (!FSpoolFile.isEmpty()) {
        FSupport.Printer().setOutputFileName(QString());
        QFile::remove(FSpoolFile);
        FSpoolFile.clear();
    }
}

void TPrintDocument::NewPage()
{
    // A null device (painter not active) throws as a failed page does.
    auto *printer = static_cast<QPrinter *>(FPainter.device());
    if (!printer || !printer->newPage())
        throw EZettaroError(printerText("ID_DRUCKSEITE", {FSupport.GetDeviceName()}));
}

void TPrintDocument::End()
{
    // A second call, or one after a failed start, returns without doing anything.
    if (!FOpen)
        return;
    FOpen = false;
    QPrinter &printer = FSupport.Printer();
    // The painter is ended before submission so the spool file is complete. A failure discards the
    // spool file.
    const bool written = FPainter.end();
    if (FSupport.IsPdfPrinter()) {
        if (!written)
            throw EZettaroError(printerText("ID_PDFSCHREIBEN", {printer.outputFileName()}));
        return;
    }
    const QString name = printer.printerName();
    if (!written) {
        Discard();
        throw EZettaroError(printerText("ID_DRUCKBEGINN", {name}));
    }
    const QString spool = FSpoolFile;
    // The queue may have gone or stopped while the pages were drawn or the user was asked.
    try {
        FSupport.RequireReadyPrinter();
    } catch (...) {
        Discard();
        throw;
    }
    // Options are taken from the printer as it stands now, including copies and duplex set during
    // the document.
    const CupsOptions options(printer);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.toUtf8().constData(),
                                   QFile::encodeName(spool).constData(),
                                   FTitle.toUtf8().constData(), options.count(), options.options());
    // The error text is read right after the submission, while it still describes it.
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    Discard();
    if (job <= 0)
        throw EZettaroError(printerText("ID_DRUCKUEBERGABE", {name, reason}));
    // FJobId is set only for an accepted job; PDF output returns earlier without setting it.
    FJobId = job;
}

TPrinterSupport &PrinterSupport()
{
    auto &instance = instanceSlot();
    // qAddPostRoutine runs freeInstance when the QCoreApplication is destroyed, before the
    // application object itself goes.
    if (!instance) {
        instance = std::make_unique<TPrinterSupport>();
        // Printer objects must go before the application object that their engines rely on.
        qAddPostRoutine(freeInstance);
    }
    return *instance;
}
