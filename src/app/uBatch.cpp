#include "app/uBatch.h"

#include "ZettaroVersion.h"
#include "app/uStartup.h"
#include "base/ZettaroError.h"
#include "base/uFormat.h"
#include "base/uTargetFile.h"
#include "base/uUserInteraction.h"
#include "drawing/uCalibrationView.h"
#include "drawing/uDefaultView.h"
#include "drawing/uPrintGeometry.h"
#include "drawing/uScaler.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uBogenlayout.h"
#include "model/uDocument.h"
#include "model/uPeople.h"
#include "model/uVCard.h"
#include "printing/uPrintJob.h"
#include "settings/uHMRegistry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include <sys/stat.h>

namespace {

// The texts of the command line: identifier and German default, in the section "Batch" of the
// language texts.
constexpr TDefaultText TxtCannotReadCard{
    "CannotReadCard", "Die Visitenkartendatei \"%s\" konnte nicht gelesen werden."};
constexpr TDefaultText TxtNoFolder{"NoFolder", "Der Ordner \"%s\" existiert nicht."};
constexpr TDefaultText TxtBadNumber{"BadNumber", "Ungültiger Wert für %s: \"%s\""};
constexpr TDefaultText TxtOneMode{"OneMode", "Bitte genau eine der Optionen --pdf, --test-page, "
                                             "--calibration-page, --preview oder --vcard angeben."};
constexpr TDefaultText TxtNotWithMode{"NotWithMode", "Die Option %s gilt nicht für %s."};
constexpr TDefaultText TxtOneCard{"OneCard", "Bitte höchstens eine Visitenkartendatei angeben."};
constexpr TDefaultText TxtCannotWrite{"CannotWrite",
                                      "Die Datei \"%s\" konnte nicht geschrieben werden."};
constexpr TDefaultText TxtDescription{
    "Description", "Zettaro: Visitenkarten als PDF, Testseite oder Vorschaubild ausgeben."};
constexpr TDefaultText TxtHelpPdf{"HelpPdf",
                                  "Bögen wie beim Drucken als PDF in <Datei> schreiben."};
constexpr TDefaultText TxtHelpTestPage{"HelpTestPage",
                                       "Die Testseite als PDF in <Datei> schreiben."};
constexpr TDefaultText TxtHelpPreview{"HelpPreview",
                                      "Die Vorschau als PNG-Bild in <Datei> schreiben."};
constexpr TDefaultText TxtHelpVcard{"HelpVcard",
                                    "Die Kontaktdaten der Karte als vCard in <Datei> schreiben."};
constexpr TDefaultText TxtHelpSheets{"HelpSheets", "Anzahl Bögen, 1 bis 99 (Vorgabe 1)."};
constexpr TDefaultText TxtHelpOffset{
    "HelpOffset", "Druckposition in mm, waagrecht und senkrecht, je -20 bis 20 (Vorgabe 0,0)."};
constexpr TDefaultText TxtHelpWidth{"HelpWidth",
                                    "Breite des Vorschaubilds in Pixeln (Vorgabe 800)."};
constexpr TDefaultText TxtHelpBackOffset{
    "HelpBackOffset", "Druckposition der Rückseiten in mm, je -20 bis 20 (Vorgabe: wie --offset)."};
constexpr TDefaultText TxtHelpCalibration{
    "HelpCalibration", "Die Kalibrierseite mit den Messskalen als PDF in <Datei> schreiben."};
constexpr TDefaultText TxtHelpRegistration{
    "HelpRegistration",
    "Statt der Kalibrierseite den zweiseitigen Passerdruck (Vorder- und Rückseite) schreiben."};
constexpr TDefaultText TxtHelpScale{
    "HelpScale",
    "Maßstabskorrektur waagrecht und senkrecht, je 0.98 bis 1.02 mit Dezimalpunkt (Vorgabe 1,1)."};
constexpr TDefaultText TxtHelpCard{
    "HelpCard", "Visitenkartendatei (*.ztr); ohne sie die zuletzt bearbeitete Karte."};

constexpr TDefaultText TxtCannotWriteBecause{
    "CannotWriteBecause", "Die Datei \"%s\" konnte nicht geschrieben werden: %s"};
constexpr TDefaultText TxtRepeated{"Repeated", "Die Option %s ist mehrfach angegeben."};
constexpr TDefaultText TxtOutputIsCard{
    "OutputIsCard", "Die Ausgabedatei \"%s\" ist die Visitenkartendatei selbst."};
constexpr TDefaultText TxtQRCodeTooLong{
    "QRCodeTooLong",
    "Die Kontaktdaten sind zu lang für einen QR-Code: die Karte wird ohne Code ausgegeben."};

constexpr TDefaultText TxtHelpPeople{
    "HelpPeople", "Für jede Person der Liste (vCard oder CSV/TSV) ihre eigenen Karten drucken; "
                  "Fehler nennen Datei und Zeile."};
constexpr TDefaultText TxtHelpPerPerson{
    "HelpPerPerson", "Karten je Person, die Bögen der Reihe nach gefüllt (Vorgabe: ein ganzer "
                     "Bogen je Person)."};
constexpr TDefaultText TxtPeopleList{"PeopleList", "Personenliste \"%s\": %s"};
constexpr TDefaultText TxtTooManySheets{
    "TooManySheets", "Die %d Personen brauchen %d Bögen; ein Lauf druckt höchstens %d. Bitte "
                     "weniger Karten je Person angeben oder die Liste teilen."};
constexpr TDefaultText BatchTexts[] = {
    TxtCannotReadCard, TxtNoFolder,       TxtBadNumber,       TxtOneMode,          TxtNotWithMode,
    TxtOneCard,        TxtCannotWrite,    TxtDescription,     TxtHelpPdf,          TxtHelpTestPage,
    TxtHelpPreview,    TxtHelpSheets,     TxtHelpOffset,      TxtHelpWidth,        TxtHelpCard,
    TxtHelpVcard,      TxtHelpBackOffset, TxtHelpCalibration, TxtHelpRegistration,
    TxtHelpScale,
    TxtCannotWriteBecause, TxtRepeated,   TxtOutputIsCard,    TxtQRCodeTooLong,
    TxtHelpPeople,     TxtHelpPerPerson,  TxtPeopleList,      TxtTooManySheets,
};
const TTextTable BatchTable{"Batch", BatchTexts};

QString Text(const TDefaultText &text)
{
    return BatchTable.Text(text.Key);
}

QString Text(const TDefaultText &text, const TFormatArgs &args)
{
    return BatchTable.Format(text.Key, args);
}

constexpr int MinWidth = 16;
constexpr int MaxWidth = 8000;
constexpr int DefaultWidth = 800;
constexpr int PrinterDpi = 1200;
// Height of the side labels' band below the cards in a preview image, mm.
constexpr double LabelBandMM = 5.0;
const char *const BatchOptionNames[] = {
    "pdf",   "test-page",   "preview",          "vcard",       "sheets", "offset",
    "width", "back-offset", "calibration-page", "registration", "scale",
    "stock", "stock-file", "list-stocks", "people", "per-person"};

// Qt's own options, which the application object takes out of the command line before the
// program reads it (written with one dash or two); the first kind takes a value, after "=" or
// as the next argument.
const char *const QtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "icon",   "name",
    "visual",      "qmljsdebugger"};
const char *const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

enum class TMode
{
    Pdf,
    TestPage,
    Calibration,
    Preview,
    VCard
};

struct TRequest
{
    TMode Mode = TMode::Pdf;
    QString Output;
    // Sheets and the print position; the back pages' own offsets when given.
    TPrintOptions Print;
    // The calibration page: the two-pass registration print instead of the reading scales.
    bool Registration = false;
    int Width = DefaultWidth;
    QString Card;
    // The stock chosen by --stock or --stock-file; else the card's own.
    std::optional<TBogenlayout> Stock;
    // A list of people: each person's cards (or vCard) with the card's design.
    QString People;
};

class TBatchError
{
public:
    explicit TBatchError(QString message, int status = BatchUsageError)
        : Message(std::move(message)), Status(status)
    {
    }
    QString Message;
    int Status;
};

std::optional<int> ParseInt(const QString &text, int min, int max)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<float> ParseOffset(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > double(PrintPosition::MaxOffset))
        return std::nullopt;
    return float(value);
}

// A scale correction as the calibration stores it: within its limits.
std::optional<float> ParseScale(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !(value >= double(PrintPosition::MinScale) - 1e-9 &&
                 value <= double(PrintPosition::MaxScale) + 1e-9))
        return std::nullopt;
    return PrintPosition::ClampScale(float(value));
}

// Whether both paths name one file (through links or other spellings).
bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The part of the command line that needs no document: modes, numbers and the output folder.
TRequest ReadRequest(const QCommandLineParser &parser)
{
    // An option given twice is a mistake to point out, not one to resolve by taking the last:
    // "--pdf a.pdf --pdf card.ztr" would write where the user did not look.
    for (const QString &name : parser.optionNames()) {
        if (parser.optionNames().count(name) > 1)
            throw TBatchError(Text(TxtRepeated, {QStringLiteral("--") + name}));
    }
    TRequest request;
    int modes = 0;
    QString modeName;
    const std::pair<const char *, TMode> modeOptions[] = {
        {"pdf", TMode::Pdf},         {"test-page", TMode::TestPage},
        {"calibration-page", TMode::Calibration}, {"preview", TMode::Preview},
        {"vcard", TMode::VCard},
    };
    for (const auto &[option, mode] : modeOptions) {
        const QString name = QString::fromLatin1(option);
        if (!parser.isSet(name))
            continue;
        ++modes;
        request.Mode = mode;
        request.Output = parser.value(name);
        modeName = QStringLiteral("--") + name;
    }
    if (modes != 1)
        throw TBatchError(Text(TxtOneMode));

    auto refuse = [&](const char *option) {
        throw TBatchError(
            Text(TxtNotWithMode, {QStringLiteral("--") + QLatin1String(option), modeName}));
    };
    if (parser.isSet(QStringLiteral("sheets"))) {
        if (request.Mode != TMode::Pdf)
            refuse("sheets");
        const QString value = parser.value(QStringLiteral("sheets"));
        const std::optional<int> sheets =
            ParseInt(value, TPrintJob::MinSheets, TPrintJob::MaxSheets);
        if (!sheets)
            throw TBatchError(Text(TxtBadNumber, {QStringLiteral("--sheets"), value}));
        request.Print.Sheets = *sheets;
    }
    const auto numberPair = [&](const char *option,
                          std::optional<float> (*parse)(const QString &)) {
        const QString value = parser.value(QLatin1String(option));
        const QStringList parts = value.split(u',');
        std::optional<float> x, y;
        if (parts.size() == 2) {
            x = parse(parts[0]);
            y = parse(parts[1]);
        }
        if (!x || !y)
            throw TBatchError(
                Text(TxtBadNumber, {QStringLiteral("--") + QLatin1String(option), value}));
        return std::pair{*x, *y};
    };
    TPrintPosition &position = request.Print.Position;
    if (parser.isSet(QStringLiteral("offset"))) {
        if (request.Mode == TMode::Preview || request.Mode == TMode::VCard)
            refuse("offset");
        std::tie(position.FrontX, position.FrontY) = numberPair("offset", ParseOffset);
    }
    if (parser.isSet(QStringLiteral("back-offset"))) {
        if (request.Mode != TMode::Pdf && request.Mode != TMode::Calibration)
            refuse("back-offset");
        std::tie(position.BackX, position.BackY) = numberPair("back-offset", ParseOffset);
    }
    if (parser.isSet(QStringLiteral("scale"))) {
        if (request.Mode == TMode::Preview || request.Mode == TMode::VCard)
            refuse("scale");
        std::tie(position.ScaleX, position.ScaleY) = numberPair("scale", ParseScale);
    }
    if (parser.isSet(QStringLiteral("registration"))) {
        if (request.Mode != TMode::Calibration)
            refuse("registration");
        request.Registration = true;
    }
    if (parser.isSet(QStringLiteral("width"))) {
        if (request.Mode != TMode::Preview)
            refuse("width");
        const QString value = parser.value(QStringLiteral("width"));
        const std::optional<int> width = ParseInt(value, MinWidth, MaxWidth);
        if (!width)
            throw TBatchError(Text(TxtBadNumber, {QStringLiteral("--width"), value}));
        request.Width = *width;
    }

    const bool stockFile = parser.isSet(QStringLiteral("stock-file"));
    if (parser.isSet(QStringLiteral("stock"))) {
        if (request.Mode == TMode::VCard)
            refuse("stock");
        if (stockFile)
            throw TBatchError(Text(TxtNotWithMode, {QStringLiteral("--stock-file"),
                                                    QStringLiteral("--stock")}));
        const QString name = parser.value(QStringLiteral("stock"));
        request.Stock = FindSheet(name);
        if (!request.Stock)
            throw TBatchError(SheetTexts().Format("ID_SHEETUNKNOWN", {name}));
    }
    if (stockFile) {
        if (request.Mode == TMode::VCard)
            refuse("stock-file");
        QString problem;
        request.Stock = ReadSheetFile(parser.value(QStringLiteral("stock-file")), &problem);
        if (!request.Stock)
            throw TBatchError(problem);
    }

    if (parser.isSet(QStringLiteral("people"))) {
        if (request.Mode != TMode::Pdf && request.Mode != TMode::VCard)
            refuse("people");
        // The list gives the number of sheets.
        if (parser.isSet(QStringLiteral("sheets")))
            throw TBatchError(Text(TxtNotWithMode, {QStringLiteral("--sheets"),
                                                    QStringLiteral("--people")}));
        request.People = parser.value(QStringLiteral("people"));
    }
    if (parser.isSet(QStringLiteral("per-person"))) {
        if (request.Mode != TMode::Pdf)
            refuse("per-person");
        const QString value = parser.value(QStringLiteral("per-person"));
        const std::optional<int> cards = ParseInt(value, 1, MaxPeople);
        if (!cards)
            throw TBatchError(Text(TxtBadNumber, {QStringLiteral("--per-person"), value}));
        request.Print.CardsPerPerson = *cards;
    }

    const QStringList cards = parser.positionalArguments();
    if (cards.size() > 1)
        throw TBatchError(Text(TxtOneCard));
    if (!cards.isEmpty())
        request.Card = cards.first();

    const QFileInfo output(request.Output);
    if (request.Output.isEmpty() || output.isDir())
        throw TBatchError(Text(TxtCannotWrite, {request.Output}));
    if (!output.absoluteDir().exists())
        throw TBatchError(Text(TxtNoFolder, {QDir::toNativeSeparators(output.absolutePath())}));
    // A device is never replaced by a file; a FIFO or the standard output is written as it is.
    if (const QString refusal = TargetRefusal(request.Output, TTargetFile::TStreams::Allowed);
        !refusal.isEmpty())
        throw TBatchError(refusal);
    if (!request.Card.isEmpty() && sameFile(request.Output, request.Card))
        throw TBatchError(
            Text(TxtOutputIsCard, {QDir::toNativeSeparators(request.Output)}));
    return request;
}

// The export's file: written beside the target under a name of its own and put in its place,
// replacing the target in one step, only when complete. Not committed (an error on the way)
// it is removed and the target stays as it was. A FIFO or the standard output is written
// directly.
class TExportFile
{
public:
    explicit TExportFile(const QString &target)
        : FTarget(QFileInfo(target).absoluteFilePath()),
          FFile(FTarget, TTargetFile::TStreams::Allowed)
    {
        if (!FFile.Open())
            throw Failure(FFile.ErrorString());
    }
    QIODevice &File() { return FFile.Device(); }
    void Commit()
    {
        if (!FFile.Commit())
            throw Failure(FFile.ErrorString());
    }
    // The write failed; the reason as the system gives it, else the device's own.
    TBatchError Failure(QString reason = QString()) const
    {
        if (reason.isEmpty())
            reason = FFile.WriteFailure();
        const QString shown = QDir::toNativeSeparators(FTarget);
        return TBatchError(reason.isEmpty() ? Text(TxtCannotWrite, {shown})
                                            : Text(TxtCannotWriteBecause, {shown, reason}),
                           BatchWriteError);
    }

private:
    QString FTarget;
    TTargetFile FFile;
};

void WritePdf(const TRequest &request, const TDocument &document)
{
    TExportFile output(request.Output);
    {
        // The PDF engine of a PDF printer, writing into the export's file: the sheet's paper at
        // 1200 dpi, the page from the paper's edge.
        QPdfWriter printer(&output.File());
        printer.setResolution(PrinterDpi);
        printer.setPageLayout(QPageLayout(SheetPageSize(document.Bogenlayout()), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        printer.setTitle(QStringLiteral("Zettaro"));
        printer.setCreator(QStringLiteral("Zettaro " ZETTARO_VERSION_STRING));

        bool ok = true;
        {
            TScaleCanvas canvas(static_cast<QPaintDevice *>(&printer));
            if (!canvas.DeviceCanvas() || !canvas.DeviceCanvas()->isActive())
                throw output.Failure();
            const TBogenlayout &sheet = document.Bogenlayout();
            const TPrintPosition &position = request.Print.Position;
            TPrintJob job(document, request.Print);
            if (request.Mode == TMode::TestPage) {
                job.DrawTestPage(canvas);
            } else if (request.Mode == TMode::Calibration && !request.Registration) {
                ResetForPass(canvas, position.FrontPass(), sheet);
                DrawReadingScales(canvas, sheet);
            } else if (request.Mode == TMode::Calibration) {
                ResetForPass(canvas, position.FrontPass(), sheet);
                DrawRegistrationMain(canvas, sheet);
                ok = printer.newPage();
                ResetForPass(canvas, position.BackPass(), sheet);
                if (ok)
                    DrawRegistrationVernier(canvas, sheet);
            } else {
                // The passes one after another in one file, as the printer receives them.
                const auto newPage = [&printer] { return printer.newPage(); };
                for (const TPrintPass &pass : job.Passes()) {
                    ok = (&pass == &job.Passes().front() || newPage()) &&
                         job.DrawPass(canvas, pass, newPage);
                    if (!ok)
                        break;
                }
            }
        }
        if (!ok)
            throw output.Failure();
    }
    output.Commit();
}

// The same text as the wizard's vCard export, written in one step.
void WriteVCard(const TRequest &request, const TDocument &document)
{
    if (!document.People().isEmpty()) {
        // One vCard per person, one after another in one file, as address books export them.
        TExportFile output(request.Output);
        for (const TPerson &person : document.People()) {
            const TDocument::TShowPerson shown(document, person);
            const QByteArray text = DocumentVCard(document);
            if (output.File().write(text) != text.size())
                throw output.Failure();
        }
        output.Commit();
        return;
    }
    const QString target = QFileInfo(request.Output).absoluteFilePath();
    QString reason;
    if (!WriteVCardFile(document, target, &reason))
        throw TBatchError(Text(TxtCannotWriteBecause, {QDir::toNativeSeparators(target), reason}),
                          BatchWriteError);
}

void WritePreview(const TRequest &request, const TDocument &document)
{
    TExportFile output(request.Output);
    TMainView view;
    const QImage image = RenderPreviewImage(document, view, request.Width);
    if (image.isNull() || !image.save(&output.File(), "PNG"))
        throw output.Failure();
    output.Commit();
}

// The command line's side of the user interaction while it lives: the core's messages (a
// missing logo) go to the handler, no file is ever chosen and nothing is opened.
class TBatchInteraction : public TMessageOnlyInteraction
{
public:
    explicit TBatchInteraction(THandler handler)
        : TMessageOnlyInteraction(std::move(handler)), FScope(this)
    {
    }

private:
    TUserInteractionScope FScope;
};

// A side asks for a QR code of the contact, has a place for it, and the contact does not fit
// the largest code: the wizard says so under the option, the export goes on without the code.
bool QRCodeLeftOut(const TDocument &document)
{
    for (std::uint8_t side = 0; side < (document.MitRueckseite() ? 2 : 1); ++side) {
        if (document.QRCodeOnSide(side) &&
            HasQRCodeBox(document, document.Kartenlayout(), side) &&
            QRCodeModuleSize(document, document.Kartenlayout(), side) <= 0.0f)
            return true;
    }
    return false;
}

// One line per sheet: name, paper, columns x rows, card size in mm, the built-in ones first.
void ListStocks(QTextStream &out)
{
    const auto mm = [](float v) { return QString::number(double(v), 'g', 6); };
    const auto list = [&](const std::vector<TBogenlayout> &sheets) {
        for (const TBogenlayout &s : sheets) {
            QString paper;
            if (SheetPageSize(s).id() == QPageSize::A4)
                paper = QStringLiteral("A4");
            else if (SheetPageSize(s).id() == QPageSize::Letter)
                paper = QStringLiteral("Letter");
            else
                paper = mm(s.SheetWidth) + QStringLiteral(" x ") + mm(s.SheetHeight) +
                        QStringLiteral(" mm");
            out << s.Name << '\t' << paper << '\t' << s.Columns << " x " << s.Rows << '\t'
                << mm(s.CardWidth) << " x " << mm(s.CardHeight) << " mm";
            if (s.Folded)
                out << '\t' << SheetTexts().Text("ListFolded");
            out << '\n';
        }
    };
    list(BuiltInSheets());
    list(StoredSheets());
    out.flush();
}

QString ProgramName(const QStringList &arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("zettaro") : name;
}

} // namespace

void RegisterBatchTexts()
{
    RegisterTextTable(BatchTable);
}

bool IsBatchCommandLine(const QStringList &arguments)
{
    const auto named = [](QStringView name, const auto &names) {
        return std::any_of(std::begin(names), std::end(names),
                           [name](const char *known) { return name == QLatin1String(known); });
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help") ||
            arg == QLatin1String("-?") || arg == QLatin1String("-v") ||
            arg == QLatin1String("--version"))
            return true;
        // After "--" come only file names; a lone "-" is one too.
        if (arg == QLatin1String("--"))
            return false;
        if (!arg.startsWith(u'-') || arg.size() == 1)
            continue;
        const QStringView option =
            QStringView(arg).mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const QStringView name = option.split(u'=').front();
        if (named(name, BatchOptionNames))
            return true;
        if (named(name, QtOptionsWithValue)) {
            if (!option.contains(u'='))
                ++i;
            continue;
        }
        if (named(name, QtFlags))
            continue;
        // An option nobody here knows: the command line reports it, rather than the wizard
        // starting in its place (and waiting for a user a script does not have).
        return true;
    }
    return false;
}

bool IsBatchCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return IsBatchCommandLine(arguments);
}

QImage RenderPreviewImage(const TDocument &document, TMainView &view, int width)
{
    const TFloatPoint world = PreviewWorldSize(document);
    const double ppmX = ScreenLogicalDpiX() / 25.4;
    const double ppmY = ScreenLogicalDpiY() / 25.4;
    // The preview control fits its template with 15 pixels to spare on each side; here the
    // control is as high as the fitted card needs.
    const float zoom = std::clamp(float((width - 30) / (double(world.X) * ppmX)), 0.1f, 3.0f);
    const int worldHeight = int(std::lround(double(world.Y) * ppmY * zoom));
    // The side labels hang below the cards; on the image they get room of their own.
    const int labels = document.MitRueckseite() ? int(std::lround(LabelBandMM * ppmY * zoom)) : 0;
    const int height = worldHeight + 30 + labels;

    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(ScreenLogicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(ScreenLogicalDpiY() / 0.0254)));
    image.fill(PreviewBackground);
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&image));
        canvas.Reset(stScreen);
        canvas.SetZoomFactor(zoom);
        // The world fits: the template is centred in the control.
        canvas.SetScrollX((canvas.MMToDeviceSize(world.X) - width) / 2);
        canvas.SetScrollY((canvas.MMToDeviceSize(world.Y) - (height - labels)) / 2);
        PaintCardPreview(canvas, document, view, nullptr, width);
    }
    return image;
}

int RunBatch(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString program = ProgramName(arguments);
    const TBatchInteraction messages([&err, &program](const QString &message) {
        err << program << ": " << message << '\n';
        err.flush();
    });

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QString file = QStringLiteral("FILE");
    parser.addOption({QStringLiteral("pdf"), Text(TxtHelpPdf), file});
    parser.addOption({QStringLiteral("test-page"), Text(TxtHelpTestPage), file});
    parser.addOption({QStringLiteral("preview"), Text(TxtHelpPreview), file});
    parser.addOption({QStringLiteral("vcard"), Text(TxtHelpVcard), file});
    parser.addOption({QStringLiteral("sheets"), Text(TxtHelpSheets), QStringLiteral("N")});
    parser.addOption({QStringLiteral("offset"), Text(TxtHelpOffset), QStringLiteral("X,Y")});
    parser.addOption({QStringLiteral("width"), Text(TxtHelpWidth), QStringLiteral("PX")});
    parser.addOption(
        {QStringLiteral("back-offset"), Text(TxtHelpBackOffset), QStringLiteral("X,Y")});
    parser.addOption({QStringLiteral("calibration-page"), Text(TxtHelpCalibration), file});
    parser.addOption({QStringLiteral("registration"), Text(TxtHelpRegistration)});
    parser.addOption({QStringLiteral("scale"), Text(TxtHelpScale), QStringLiteral("SX,SY")});
    parser.addOption(
        {QStringLiteral("stock"), SheetTexts().Text("HelpStock"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("stock-file"), SheetTexts().Text("HelpStockFile"), file});
    parser.addOption({QStringLiteral("list-stocks"), SheetTexts().Text("HelpListStocks")});
    parser.addOption({QStringLiteral("people"), Text(TxtHelpPeople), file});
    parser.addOption({QStringLiteral("per-person"), Text(TxtHelpPerPerson), QStringLiteral("N")});
    parser.addPositionalArgument(QStringLiteral("CARD.ztr"), Text(TxtHelpCard),
                                 QStringLiteral("[CARD.ztr]"));
    parser.setApplicationDescription(Text(TxtDescription));
    const bool parsed = parser.parse(arguments);
    // The help option also brings "--help-all", which the parser knows by that name.
    const bool helpAsked =
        parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")));

    // The stored card is loaded before the user's language, as the wizard does, so a first
    // start shows the same sample card. Its messages are held back and, if there were any, the
    // card is read again once the language is chosen, to report them in that language.
    TDocument document;
    const bool useStored =
        parsed && parser.positionalArguments().isEmpty() && !helpAsked && !parser.isSet(version);
    bool storedHadMessages = false;
    if (useStored) {
        const TBatchInteraction hold(
            [&storedHadMessages](const QString &) { storedHadMessages = true; });
        document.LoadDefault();
    }
    Localizer().SelectStartLanguage();

    if (!parsed) {
        // What was wrong, then how it is used.
        err << program << ": " << parser.errorText() << '\n' << parser.helpText();
        err.flush();
        return BatchUsageError;
    }
    if (helpAsked) {
        out << parser.helpText();
        out.flush();
        return BatchOk;
    }
    if (parser.isSet(version)) {
        out << program << ' ' << ZETTARO_VERSION_STRING << '\n';
        out.flush();
        return BatchOk;
    }

    if (parser.isSet(QStringLiteral("list-stocks"))) {
        ListStocks(out);
        return BatchOk;
    }

    try {
        const TRequest request = ReadRequest(parser);
        if (!request.Card.isEmpty()) {
            if (!QFileInfo(request.Card).isFile() || !document.ReadFromFile(request.Card))
                throw TBatchError(
                    Text(TxtCannotReadCard, {QDir::toNativeSeparators(request.Card)}));
        } else if (storedHadMessages) {
            document.LoadDefault();
        }
        // The sheet geometry follows the card kind, as when the wizard shows a loaded card.
        document.SetKartentyp(document.Kartentyp());
        if (request.Mode != TMode::VCard && request.Mode != TMode::Calibration &&
            QRCodeLeftOut(document)) {
            err << program << ": " << Text(TxtQRCodeTooLong) << '\n';
            err.flush();
        }
        if (request.Stock)
            document.SetBogenlayout(*request.Stock);
        if (!request.People.isEmpty()) {
            const TPeopleRead list =
                ReadPeopleFile(request.People, Localizer().LanguageIndex());
            if (!list.Error.isEmpty())
                throw TBatchError(
                    Text(TxtPeopleList, {QDir::toNativeSeparators(request.People), list.Error}));
            document.SetPeople(list.People);
        }
        // A card file may hold its team itself.
        const qsizetype people = document.People().size();
        if (request.Print.CardsPerPerson > 0 && people == 0)
            throw TBatchError(Text(TxtNotWithMode, {QStringLiteral("--per-person"),
                                                    QStringLiteral("--pdf")}));
        const int sheets = SheetsForPeople(int(people), request.Print.CardsPerPerson,
                                           document.Bogenlayout().SlotCount());
        if (request.Mode == TMode::Pdf && sheets > TPrintJob::MaxSheets)
            throw TBatchError(Text(TxtTooManySheets, {qlonglong(people), qlonglong(sheets),
                                                      qlonglong(TPrintJob::MaxSheets)}));
        if (request.Mode == TMode::Preview)
            WritePreview(request, document);
        else if (request.Mode == TMode::VCard)
            WriteVCard(request, document);
        else
            WritePdf(request, document);
    } catch (const TBatchError &error) {
        err << program << ": " << error.Message << '\n';
        err.flush();
        return error.Status;
    } catch (const EZettaroError &error) {
        err << program << ": " << error.Message() << '\n';
        err.flush();
        return BatchWriteError;
    }
    return BatchOk;
}

namespace {

QtMessageHandler GQtHandler = nullptr;

// The toolkit's own notes (a missing runtime folder, font fallbacks) would add lines to the
// one-line messages of the command line; only its errors get through.
void BatchQtMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        GQtHandler(type, context, message);
}

} // namespace

int BatchMain(int argc, char **argv)
{
#ifdef __GLIBC__
    // The PDF engine takes and frees buffers of a few hundred kilobytes for every page it
    // compresses. Left to mmap, each one costs fresh zeroed pages and a TLB flush, a third of
    // a 99-sheet export; from the heap they are reused.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
    GQtHandler = qInstallMessageHandler(BatchQtMessages);
    // No window opens and no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(QStringLiteral(ZETTARO_VERSION_STRING));
    StartModules();
    RegisterBatchTexts();

    int result = BatchOk;
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        result = RunBatch(QCoreApplication::arguments(), out, err);
    }
    if (!StopModules() && result == BatchOk)
        result = BatchWriteError;
    return result;
}
