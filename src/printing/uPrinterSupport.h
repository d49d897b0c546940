#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

// A printer's description as the print page shows it. The caller creates it with all strings
// empty; GetPrinterInfo fills it, or leaves it alone when the printer cannot be queried.
struct TPrinterInfo
{
    QString ServerName;
    QString PrinterName;
    QString ShareName;
    QString PortName;
    QString DriverName;
    QString Comment;
    QString Location;
    QString SepFile;
    QString PrintProcessor;
    QString Datatype;
    QString Parameters;
};

// What the wizard needs of the current printer beyond QPrinter itself: description, copy count,
// settings reset, properties dialog and the key for the per-printer print offsets. It holds the
// program's one current printer (a QPrinter on a CUPS queue, or the PDF file pseudo-printer) in
// the place of a toolkit-wide printer object; the print run draws on Printer().
//
// Every printer it hands out is set to A4 portrait in full-page mode, so device coordinates count
// from the paper's edge and the renderers need no shift of their own (DeviceShift() is zero).
class TPrinterSupport
{
public:
    TPrinterSupport();
    ~TPrinterSupport();
    TPrinterSupport(const TPrinterSupport &) = delete;
    TPrinterSupport &operator=(const TPrinterSupport &) = delete;

    // The current printer. The reference stays valid until SelectPrinter, SelectPdfPrinter or
    // ResetDeviceMode replace it; a print run holds it only while it prints.
    QPrinter &Printer();

    // The installed CUPS queues, in the spooler's order; the current one by GetDeviceName.
    static QStringList InstalledPrinters();
    static QString DefaultPrinterName();
    // Device name of the pseudo-printer that writes a PDF file. It holds a space, which no CUPS
    // queue name may, so it never stands for a real queue.
    static QString PdfDeviceName();

    // Makes the named queue the current printer, keeping the current settings where the new
    // printer takes them (follow it with ResetDeviceMode for the driver's defaults). False when
    // no such queue is installed; the current printer then stays.
    bool SelectPrinter(const QString &name);
    // Makes the PDF pseudo-printer current; fileName may be chosen later on Printer().
    void SelectPdfPrinter(const QString &fileName = QString());
    bool IsPdfPrinter() const;
    // Whether a print job is open (a painter is active on the printer).
    bool IsPrinting() const;

    QString GetDeviceName() const;
    // The queue's device URI ("cups-pdf:/", "ipp://…"); for the PDF pseudo-printer its file.
    QString GetPortName() const;
    QString GetPrinterKey() const;
    // The upper bound of the copies the queue accepts, −1 when it cannot tell (or for PDF).
    int GetMaxCopies() const;
    // Whether the queue prints two-sided with the sheet turned on its long edge (it reports
    // "two-sided-long-edge" among its "sides"); never for the PDF pseudo-printer.
    bool SupportsLongEdgeDuplex() const;
    void SetCopies(qint16 count);
    void ResetDeviceMode();
    // Shows the printer's properties dialog (uPrinterDialogs) over parent and applies it on
    // confirmation; whether the user confirmed. A queue removed since it was chosen shows none.
    bool EditProperties(QWidget *parent);
    void GetPrinterInfo(TPrinterInfo &info) const;

    // Puts the paper of the card stock into the current printer (full page, orientation
    // kept). Returns the queue's own default paper where that is another size, else an invalid
    // size (always for the PDF pseudo-printer).
    QPageSize UseSheetPaper(const QPageSize &paper);

    // Device resolution of the current printer in dots per inch (both axes are equal in Qt).
    int Resolution() const;
    // Distance from the paper's edge to the painter's origin, in device pixels: zero in
    // full-page mode, in which every printer is handed out, else the page margins.
    QPoint DeviceShift() const;
    // Distance from the paper's edge to the printable area, in device pixels.
    QPoint PrintableOffset() const;

    // The file for the PDF pseudo-printer's next document, asked through the installed user
    // interaction over parent; empty when the user cancels.
    QString AskPdfFileName(QWidget *parent) const;

    // Registers the German texts of this unit with the localiser.
    static void RegisterDefaults();

    // Throws a clear error when the current queue is gone, stopped or refuses jobs.
    void RequireReadyPrinter() const;

    // Removes every pair of consecutive backslashes, scanning from the left.
    static QString PrinterKeyOf(const QString &deviceName);

private:
    // A fresh printer on the named queue (or PDF when name is empty) with our page set-up.
    static std::unique_ptr<QPrinter> createPrinter(const QString &name, bool pdf,
                                                   const QPageSize &pageSize,
                                                   QPageLayout::Orientation orientation);
    // Refuses to replace or re-point the printer while a job is open on it.
    void requireIdle() const;

    std::unique_ptr<QPrinter> FPrinter;
};

// One document (print job) on the current printer, begun by the constructor. For a CUPS queue
// the pages are spooled into a file of our own and handed to the spooler by End(), so that a
// queue that vanished, stopped or refuses the job is reported instead of dropped silently as
// Qt's own submission would. Destroyed without End() (after an error) it ends the painter and
// throws the spooled pages away: nothing half-done reaches the printer.
class TPrintDocument
{
public:
    // title names the job in the spooler. Throws EZettaroError when the printer cannot take it.
    TPrintDocument(TPrinterSupport &support, const QString &title);
    ~TPrintDocument();
    TPrintDocument(const TPrintDocument &) = delete;
    TPrintDocument &operator=(const TPrintDocument &) = delete;

    QPainter &Painter() { return FPainter; }
    void NewPage();
    // Ends the document and submits it; throws EZettaroError when that fails.
    void End();
    // The spooler's id of the submitted job (0 for the PDF pseudo-printer or before End).
    int JobId() const { return FJobId; }

private:
    void Discard();

    TPrinterSupport &FSupport;
    QPainter FPainter;
    QString FTitle;
    QString FSpoolFile;
    bool FOpen = false;
    int FJobId = 0;
};

// The single printer support, created on first use and freed when the application ends.
TPrinterSupport &PrinterSupport();
