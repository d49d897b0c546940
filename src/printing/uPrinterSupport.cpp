#include "uPrinterSupport.h"

#include "base/ZettaroError.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

#include <cups/cups.h>

namespace {

// User-visible texts of this unit, kept together until the localiser takes them over.
QString copiesDuringJobErrorText()
{
    return QStringLiteral("Kopien können nicht während eines Druckauftrags gesetzt werden");
}
// The toolkit's own wording for a printer that has no usable settings.
QString noDriverErrorText()
{
    return QStringLiteral("Cannot load printer driver.");
}
// The toolkit's own wording for changing the printer while it prints.
QString printingInProgressErrorText()
{
    return QStringLiteral("Printing in progress");
}

// One CUPS destination, freed with the object.
class CupsDest
{
public:
    explicit CupsDest(const QString &name)
        : FDest(name.isEmpty()
                    ? nullptr
                    : cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr))
    {
    }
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
        return QString::fromUtf8(cupsGetOption(name, FDest->num_options, FDest->options));
    }

private:
    cups_dest_t *FDest;
};

constexpr auto ourPageSize = QPageSize::A4;
constexpr auto ourOrientation = QPageLayout::Portrait;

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

void TPrinterSupport::requireIdle() const
{
    if (IsPrinting())
        throw EZettaroError(printingInProgressErrorText());
}

bool TPrinterSupport::SelectPrinter(const QString &name)
{
    requireIdle();
    if (name.isEmpty() || !InstalledPrinters().contains(name))
        return false;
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
    return FPrinter->printerName() == name;
}

void TPrinterSupport::SelectPdfPrinter(const QString &fileName)
{
    requireIdle();
    const QPageLayout layout = FPrinter->pageLayout();
    FPrinter = createPrinter(QString(), true, layout.pageSize(), layout.orientation());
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

void TPrinterSupport::SetCopies(qint16 count)
{
    if (IsPrinting())
        throw EZettaroError(copiesDuringJobErrorText());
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
    FPrinter = createPrinter(FPrinter->printerName(), pdf, pageSize, layout.orientation());
    if (pdf)
        FPrinter->setOutputFileName(fileName);
}

bool TPrinterSupport::EditProperties(QWidget *parent)
{
    if (!IsPdfPrinter()) {
        if (FPrinter->printerName().isEmpty() || !FPrinter->isValid())
            throw EZettaroError(noDriverErrorText());
        // A queue removed since it was chosen cannot show its settings.
        if (!InstalledPrinters().contains(FPrinter->printerName()))
            return false;
    }
    if (!FPropertiesDialog)
        return false;
    return FPropertiesDialog(parent, *FPrinter);
}

void TPrinterSupport::GetPrinterInfo(TPrinterInfo &info) const
{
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
    return {0, 0};
}

QPoint TPrinterSupport::PrintableOffset() const
{
    QPageLayout layout = FPrinter->pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.minimumMargins();
    const double pixelsPerPoint = FPrinter->resolution() / 72.0;
    return {qRound(margins.left() * pixelsPerPoint), qRound(margins.top() * pixelsPerPoint)};
}

void TPrinterSupport::SetPropertiesDialog(TPropertiesDialog dialog)
{
    FPropertiesDialog = std::move(dialog);
}

TPrinterSupport &PrinterSupport()
{
    auto &instance = instanceSlot();
    if (!instance) {
        instance = std::make_unique<TPrinterSupport>();
        // Printer objects must go before the application object that their engines rely on.
        qAddPostRoutine(freeInstance);
    }
    return *instance;
}
