#pragma once

// The command line: exports without a window, on the same renderers as the wizard.
//
//   zettaro --pdf OUT.pdf [--sheets N] [--offset X,Y] [--back-offset X,Y] [--scale SX,SY]
//           [CARD.ztr]
//       what a print run sends to the printer, as a PDF at 1200 dpi on A4: N sheets (1 to 99,
//       default 1) of the front pass, then for a two-sided card N sheets of the back pass;
//       X, Y are the print-position offsets in mm (default 0,0), each within -20 ... +20; the
//       back pass takes --back-offset (default: the front's); SX, SY the scale correction of
//       both passes (default 1,1), each within 0.98 ... 1.02.
//   zettaro --test-page OUT.pdf [--offset X,Y] [--scale SX,SY] [CARD.ztr]
//       the test page.
//   zettaro --calibration-page OUT.pdf [--registration] [--offset X,Y] [--back-offset X,Y]
//           [--scale SX,SY]
//       the reading scales across the perforations, or with --registration the two pages of
//       the back registration print (main scales, then the vernier behind them).
//   zettaro --preview OUT.png [--width PX] [CARD.ztr]
//       what the wizard's preview shows, PX pixels wide (default 800).
//   --stock NAME, --stock-file FILE (with --pdf, --test-page, --calibration-page, --preview)
//       print on a built-in or stored sheet, or on the sheet a description file gives, instead
//       of the card's own; the PDF's page takes the sheet's paper size.
//   zettaro --list-stocks
//       the built-in and stored sheets, one a line.
//   zettaro --vcard OUT.vcf [CARD.ztr]
//       the card's own contact as a vCard 3.0, the text its QR code carries.
//
// Without CARD.ztr the card stored by the last run is used (the sample card on a first start).
// A card that cannot be read, a missing output folder, a bad number, an option given twice, an
// output that is the card file itself or that exists and is not a regular file (a folder, a
// device): one line on standard error, exit status 2, no output file. Messages the wizard
// would show while reading the card (a missing logo, a contact too long for its QR code) go to
// standard error and the export goes on. Output is written to a temporary file beside the
// target and moved into place when complete; a FIFO or the program's standard output is
// written directly. A write that fails names the system's reason (exit status 3).

#include <QImage>
#include <QString>
#include <QStringList>

class QTextStream;
class TDocument;
class TMainView;

// Exit statuses of a batch run.
inline constexpr int BatchOk = 0;
inline constexpr int BatchUsageError = 2;
// Writing failed after the arguments were accepted (disk full, device error).
inline constexpr int BatchWriteError = 3;

// True when the arguments ask for a batch run (an export, --help or --version) or hold an
// option the program does not know, which the batch run reports (with the usage, exit status
// 2). A card file, the wizard's own switches (such as "/RESWRITE") and Qt's own options start
// the wizard.
bool IsBatchCommandLine(int argc, char **argv);
bool IsBatchCommandLine(const QStringList &arguments);

// The whole batch program: forces the offscreen platform, creates the application object, runs
// the module start-up of the program and RunBatch. Returns the exit status.
int BatchMain(int argc, char **argv);

// Registers the command line's message texts with the localiser.
void RegisterBatchTexts();

// One batch command on an existing application whose modules have started. arguments as
// QCoreApplication::arguments() (program name first). Normal output (help, version) goes to
// out, messages to err.
int RunBatch(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The preview as the wizard shows it for the document: the card fitted into a control of the
// given width with 15 pixels to spare, on the preview's background colour, at the screen's
// resolution; the height follows from the card. Front, and for two-sided cards the back with
// labels and guides.
QImage RenderPreviewImage(const TDocument &document, TMainView &view, int width);
