/*
 * Describes sheets of cards: paper size, card size, a grid of columns and rows, margins and gaps,
 * all in millimetres held as floats. Sheets are checked, read from and written to key-value
 * sources (settings, INI stores, a file the user names), listed as built-ins followed by stored
 * ones, and found by name. ReadSheet parses each key through a lookup callback and ends with
 * SheetProblem, so any sheet it returns passes those checks, and WriteSheet writes the same keys
 * in a form ReadSheet reads back. Stored sheets live in the settings as a count plus numbered
 * sections. The last part fits a card layout designed for one size onto another by mapping figure
 * edges per axis and scaling font sizes.
 */
#include "uBogenlayout.h"

#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "localisation/ulocalize.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"
#include "settings/uHMRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QSizeF>

#include <algorithm>
#include <cmath>

void TBogenlayout::SetStandard()
{
    // 15 + 2 × 85 + 10 = 195 leaves a 15 mm right margin, and 10 + 5 × 55 = 285 a 12 mm bottom
    // margin.
    SheetWidth = 210;
    SheetHeight = 297;
    CardWidth = 85;
    CardHeight = 55;
    MarginLeft = 15;
    MarginTop = 10;
    GapX = 10;
    GapY = 0;
    Columns = 2;
    Rows = 5;
    Folded = false;
    Name = QStringLiteral("a4-10x85x55");
}

void TBogenlayout::SetFolded()
{
    SheetWidth = 210;
    SheetHeight = 297;
    // One slot holds a card folded in the middle (two 85 mm halves); 20 + 170 leaves 20 mm on the
    // right as well.
    CardWidth = 170;
    CardHeight = 55;
    MarginLeft = 20;
    MarginTop = 10;
    GapX = 0;
    GapY = 0;
    Columns = 1;
    Rows = 5;
    Folded = true;
    Name = QStringLiteral("a4-5x170x55");
}

QPointF TBogenlayout::SlotOrigin(int column, int row) const
{
    // Top-left corner of a slot: on the standard sheet column 1, row 2 lies at x = 15 + 95 = 110
    // and y = 10 + 2 × 55 = 120.
    const float x = MarginLeft + static_cast<float>(column) * (CardWidth + GapX);
    const float y = MarginTop + static_cast<float>(row) * (CardHeight + GapY);
    return {x, y};
}

float TBogenlayout::MarginRight() const
{
    // Only Columns - 1 gaps lie between cards; for the standard sheet this is 210 - 15 - 170 - 10
    // = 15.
    return SheetWidth - MarginLeft - float(Columns) * CardWidth - float(Columns - 1) * GapX;
}

float TBogenlayout::MarginBottom() const
{
    return SheetHeight - MarginTop - float(Rows) * CardHeight - float(Rows - 1) * GapY;
}

bool TBogenlayout::IsSymmetric() const
{
    // A thousandth of a millimetre: inch measures converted to millimetres in single precision
    // differ by less.
    return std::fabs(MarginRight() - MarginLeft) < 0.001f;
}

QPointF TBogenlayout::BackSlotOrigin(int column, int row) const
{
    const QPointF front = SlotOrigin(column, row);
    // Mirrors horizontally for printing the back: on the standard sheet the front column 0 at x 15
    // gives a back x of 210 - 15 - 85 = 110, so the columns swap sides.
    return {double(SheetWidth) - front.x() - double(CardWidth), front.y()};
}

bool IsRotated(const TKartenlayout &layout, const TBogenlayout &sheet)
{
    // A square design or a square slot never counts as rotated; a 55 × 85 design on an 85 × 55
    // slot does.
    const bool portraitDesign = layout.DesignWidth < layout.DesignHeight;
    const bool landscapeDesign = layout.DesignWidth > layout.DesignHeight;
    const bool portraitSlot = sheet.CardWidth < sheet.CardHeight;
    const bool landscapeSlot = sheet.CardWidth > sheet.CardHeight;
    return (portraitDesign && landscapeSlot) || (landscapeDesign && portraitSlot);
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr TDefaultText SheetTextList[] = {
    {"ID_SHEETVALUE", "Ungültiger Wert für %s im Kartenbogen: \"%s\""},
    {"ID_SHEETSIZE", "Papier und Karten des Kartenbogens müssen mindestens 20 mm groß sein."},
    {"ID_SHEETSLOTS", "Ein Kartenbogen hat 1 bis 20 Spalten und 1 bis 20 Zeilen."},
    {"ID_SHEETOVERLAP", "Die Karten des Kartenbogens überlappen sich."},
    {"ID_SHEETOUTSIDE", "Die Karten ragen über das Papier des Kartenbogens hinaus."},
    {"ID_SHEETUNKNOWN", "Unbekannter Kartenbogen: \"%s\""},
    {"ID_SHEETFILE", "Die Kartenbogendatei \"%s\" konnte nicht gelesen werden."},
    {"HelpStock", "Auf diesem Kartenbogen drucken (Name aus --list-stocks)."},
    {"HelpStockFile", "Auf dem Kartenbogen aus <Datei> drucken."},
    {"HelpListStocks", "Die eingebauten und gespeicherten Kartenbögen auflisten."},
    {"ListFolded", "Klappkarten"},
    {"PaperDiffers",
     "Der Kartenbogen \"%s\" hat das Papierformat %s, der Drucker ist auf %s eingestellt. "
     "Zettaro stellt für diesen Druck %s ein; bitte legen Sie passendes Papier ein."},
};
const TTextTable SheetTable{"Kartenbogen", SheetTextList};

// Applies to all four sides of paper and card; 2000 mm is the upper bound in SheetProblem.
constexpr float MinLength = 20.0f;
constexpr int MaxSlots = 20;
// Slots may touch: cut stock often has no gap at all, and inch measures stored in single
// precision land a little off either way.
constexpr float Tolerance = 0.01f;

// Argument order is paper, card, grid, top-left margins, then gaps; every sheet made here is
// unfolded.
TBogenlayout makeSheet(const char *name, float paperW, float paperH, float cardW, float cardH,
                       int columns, int rows, float left, float top, float gapX, float gapY)
{
    TBogenlayout s;
    s.Name = QString::fromLatin1(name);
    s.SheetWidth = paperW;
    s.SheetHeight = paperH;
    s.CardWidth = cardW;
    s.CardHeight = cardH;
    s.Columns = columns;
    s.Rows = rows;
    s.MarginLeft = left;
    s.MarginTop = top;
    s.GapX = gapX;
    s.GapY = gapY;
    s.Folded = false;
    return s;
}

constexpr float Inch = 25.4f;

QString lengthText(float mm)
{
    // The shortest text that reads back as the same single-precision value.
    for (int digits = 6; digits < 10; ++digits) {
        const QString text = QString::number(double(mm), 'g', digits);
        if (text.toFloat() == mm)
            return text;
    }
    return QString::number(double(mm), 'g', 9);
}

// These key names are what stored sheets and sheet files contain, so changing one leaves earlier
// data unreadable.
const QString KeyName = QStringLiteral("Name");
const QString KeyPaper = QStringLiteral("Papier");
const QString KeyCardW = QStringLiteral("Kartenbreite");
const QString KeyCardH = QStringLiteral("Kartenhoehe");
const QString KeyColumns = QStringLiteral("Spalten");
const QString KeyRows = QStringLiteral("Zeilen");
const QString KeyLeft = QStringLiteral("RandLinks");
const QString KeyTop = QStringLiteral("RandOben");
const QString KeyGapX = QStringLiteral("AbstandX");
const QString KeyGapY = QStringLiteral("AbstandY");
const QString KeyFolded = QStringLiteral("Klappkarte");

// Settings: the number of stored sheets, and one section per sheet below it.
const QString StoreSection = QStringLiteral("Kartenboegen");
const QString StoreCount = QStringLiteral("Anzahl");

QString storedSection(int index)
{
    // Numbers start at 1: index 0 gives the section "Kartenboegen\1".
    return StoreSection + u'\\' + QString::number(index + 1);
}

} // namespace

const TTextTable &SheetTexts()
{
    return SheetTable;
}

const std::vector<TBogenlayout> &BuiltInSheets()
{
    // Built once on first call. The order counts: listings follow it, and FindSheet takes the
    // first name that matches.
    static const std::vector<TBogenlayout> sheets = [] {
        std::vector<TBogenlayout> list;
        list.push_back(DefaultSheet(false));
        list.push_back(DefaultSheet(true));
        list.push_back(makeSheet("a4-10x85x54", A4Width, A4Height, 85, 54, 2, 5, 15, 13.5f, 10, 0));
        list.push_back(makeSheet("letter-10x3.5x2in", LetterWidth, LetterHeight, 3.5f * Inch,
                                 2.0f * Inch, 2, 5, 0.75f * Inch, 0.5f * Inch, 0, 0));
        // The 90 x 55 mm cards centred on the sheet, touching: 15 mm left and right, 11 mm
        // above and below.
        list.push_back(makeSheet("a4-10x90x55", A4Width, A4Height, 90, 55, 2, 5, 15, 11, 0, 0));
        return list;
    }();
    return sheets;
}

TBogenlayout DefaultSheet(bool folded)
{
    TBogenlayout sheet;
    // The unfolded case is whatever default construction gives; only the folded case is set
    // explicitly.
    if (folded)
        sheet.SetFolded();
    return sheet;
}

bool IsDefaultSheet(const TBogenlayout &sheet)
{
    // All fields but Name take part, so a renamed copy of the default geometry still counts as the
    // default.
    TBogenlayout geometry = sheet;
    geometry.Name = DefaultSheet(sheet.Folded).Name;
    return geometry == DefaultSheet(sheet.Folded);
}

QString SheetProblem(const TBogenlayout &s)
{
    // Checks run in this order and the first failing one supplies the message; an empty result
    // means no problem. NaN and infinities fail the isfinite tests.
    const float lengths[] = {s.SheetWidth, s.SheetHeight, s.CardWidth, s.CardHeight};
    for (float v : lengths)
        if (!std::isfinite(v) || v < MinLength || v > 2000.0f)
            return SheetTable.Text("ID_SHEETSIZE");
    if (s.Columns < 1 || s.Columns > MaxSlots || s.Rows < 1 || s.Rows > MaxSlots)
        return SheetTable.Text("ID_SHEETSLOTS");
    const float others[] = {s.MarginLeft, s.MarginTop, s.GapX, s.GapY};
    for (float v : others)
        if (!std::isfinite(v))
            return SheetTable.Text("ID_SHEETOUTSIDE");
    // A negative gap is only an overlap when there is a second column or row for it to act on.
    if ((s.Columns > 1 && s.GapX < -Tolerance) || (s.Rows > 1 && s.GapY < -Tolerance))
        return SheetTable.Text("ID_SHEETOVERLAP");
    // Example: three 85 mm columns on 210 mm paper with a 15 mm left margin give a right margin of
    // -60, so the cards stick out.
    if (s.MarginLeft < -Tolerance || s.MarginTop < -Tolerance || s.MarginRight() < -Tolerance ||
        s.MarginBottom() < -Tolerance)
        return SheetTable.Text("ID_SHEETOUTSIDE");
    return QString();
}

QPageSize SheetPageSize(const TBogenlayout &sheet)
{
    // Exact comparison, which holds for sheets read as "A4" or "Letter" since those receive the
    // constants themselves.
    if (sheet.SheetWidth == A4Width && sheet.SheetHeight == A4Height)
        return QPageSize(QPageSize::A4);
    if (sheet.SheetWidth == LetterWidth && sheet.SheetHeight == LetterHeight)
        return QPageSize(QPageSize::Letter);
    // ExactMatch keeps Qt from replacing the custom size with a nearby standard one.
    return QPageSize(QSizeF(double(sheet.SheetWidth), double(sheet.SheetHeight)),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

std::optional<float> ParseSheetLength(const QString &text)
{
    QString t = text.trimmed().toLower();
    float unit = 1.0f;
    if (t.endsWith(QLatin1String("mm"))) {
        t.chop(2);
    } else if (t.endsWith(QLatin1String("in"))) {
        t.chop(2);
        unit = Inch;
    } else if (t.endsWith(u'"')) {
        t.chop(1);
        unit = Inch;
    }
    t = t.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e5)
        return std::nullopt;
    return float(value * double(unit));
}

std::optional<TBogenlayout> ReadSheet(const TSheetValue &value, QString *problem)
{
    const auto fail = [problem](const QString &key, const QString &text) {
        if (problem)
            *problem = SheetTable.Format("ID_SHEETVALUE", {key, text});
        return std::nullopt;
    };
    TBogenlayout sheet;
    // The name is optional and may stay empty.
    sheet.Name = value(KeyName).value_or(QString()).trimmed();

    const QString paper = value(KeyPaper).value_or(QStringLiteral("A4")).trimmed();
    if (paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0) {
        sheet.SheetWidth = A4Width;
        sheet.SheetHeight = A4Height;
    } else if (paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0 ||
               paper.compare(QLatin1String("US Letter"), Qt::CaseInsensitive) == 0) {
        sheet.SheetWidth = LetterWidth;
        sheet.SheetHeight = LetterHeight;
    } else {
        // "W x H" in any units, e.g. "8.5in x 11in" splits into "8.5in " and " 11in", each parsed
        // separately. A text without exactly one x is rejected.
        const QStringList parts = paper.toLower().split(u'x');
        std::optional<float> w, h;
        if (parts.size() == 2) {
            w = ParseSheetLength(parts[0]);
            h = ParseSheetLength(parts[1]);
        }
        if (!w || !h)
            return fail(KeyPaper, paper);
        sheet.SheetWidth = *w;
        sheet.SheetHeight = *h;
    }

    // Keys are matched by address, which the gap test below relies on.
    const std::pair<const QString *, float *> lengths[] = {
        {&KeyCardW, &sheet.CardWidth}, {&KeyCardH, &sheet.CardHeight},
        {&KeyLeft, &sheet.MarginLeft}, {&KeyTop, &sheet.MarginTop},
        {&KeyGapX, &sheet.GapX},       {&KeyGapY, &sheet.GapY},
    };
    for (const auto &[key, field] : lengths) {
        const std::optional<QString> text = value(*key);
        // Gaps may be left out (cards that touch); every other length must be given.
        if (!text && (key == &KeyGapX || key == &KeyGapY)) {
            *field = 0;
            continue;
        }
        const std::optional<float> mm = text ? ParseSheetLength(*text) : std::nullopt;
        if (!mm)
            return fail(*key, text.value_or(QString()));
        *field = *mm;
    }
    const std::pair<const QString *, qint32 *> counts[] = {{&KeyColumns, &sheet.Columns},
                                                           {&KeyRows, &sheet.Rows}};
    for (const auto &[key, field] : counts) {
        const QString text = value(*key).value_or(QString());
        bool ok = false;
        // Only a base-10 integer is accepted here; the range 1..20 is left to SheetProblem.
        const int n = text.trimmed().toInt(&ok, 10);
        if (!ok)
            return fail(*key, text);
        *field = n;
    }
    // A missing entry means unfolded; any value other than exactly "0" or "1" is rejected.
    const QString folded = value(KeyFolded).value_or(QStringLiteral("0")).trimmed();
    if (folded != QLatin1String("0") && folded != QLatin1String("1"))
        return fail(KeyFolded, folded);
    sheet.Folded = folded == QLatin1String("1");

    const QString why = SheetProblem(sheet);
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return std::nullopt;
    }
    return sheet;
}

void WriteSheet(const TBogenlayout &sheet, const TSheetPut &put)
{
    put(KeyName, sheet.Name);
    QString paper;
    // Exact matches are written as names, so ReadSheet maps them back to the same constants; any
    // other size is written as "W x H", the form its split parses.
    if (sheet.SheetWidth == A4Width && sheet.SheetHeight == A4Height)
        paper = QStringLiteral("A4");
    else if (sheet.SheetWidth == LetterWidth && sheet.SheetHeight == LetterHeight)
        paper = QStringLiteral("Letter");
    else
        paper = lengthText(sheet.SheetWidth) + QStringLiteral(" x ") + lengthText(sheet.SheetHeight);
    put(KeyPaper, paper);
    put(KeyCardW, lengthText(sheet.CardWidth));
    put(KeyCardH, lengthText(sheet.CardHeight));
    put(KeyColumns, QString::number(sheet.Columns));
    put(KeyRows, QString::number(sheet.Rows));
    put(KeyLeft, lengthText(sheet.MarginLeft));
    put(KeyTop, lengthText(sheet.MarginTop));
    put(KeyGapX, lengthText(sheet.GapX));
    put(KeyGapY, lengthText(sheet.GapY));
    put(KeyFolded, sheet.Folded ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<TBogenlayout> ReadSheet(const TMyMemIniFile &ini, const QString &section,
                                      QString *problem)
{
    return ReadSheet(
        [&](const QString &key) -> std::optional<QString> {
            if (!ini.ValueExists(section, key))
                return std::nullopt;
            return ini.ReadString(section, key, QString());
        },
        problem);
}

void WriteSheet(const TBogenlayout &sheet, TMyMemIniFile &ini, const QString &section)
{
    WriteSheet(sheet, [&](const QString &key, const QString &value) {
        ini.WriteString(section, key, value);
    });
}

std::optional<TBogenlayout> ReadSheetFile(const QString &path, QString *problem)
{
    const auto unreadable = [&] {
        if (problem)
            *problem = SheetTable.Format("ID_SHEETFILE", {path});
        return std::nullopt;
    };
    const QFileInfo info(path);
    // A description is a few hundred bytes.
    if (!info.isFile() || info.size() > 64 * 1024)
        return unreadable();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    QByteArray bytes = file.readAll();
    TMyMemIniFile ini(QString(), TIniSyntax::Trimmed);
    try {
        ini.LoadFromBytes(bytes);
        // Keys without a section header (8-bit text) are read as the sheet's section.
        if (!ini.SectionExists(SheetSection) && !bytes.startsWith("\xff\xfe") &&
            !bytes.startsWith("\xfe\xff"))
            ini.LoadFromBytes("[" + SheetSection.toLatin1() + "]\r\n" + bytes);
    } catch (const EZettaroError &) {
        return unreadable();
    }
    return ReadSheet(ini, SheetSection, problem);
}

std::vector<TBogenlayout> StoredSheets()
{
    THMRegIniFile &s = Settings();
    std::vector<TBogenlayout> sheets;
    // The clamp bounds the loop when the stored count is damaged.
    const int count = std::clamp(s.ReadInteger(StoreSection, StoreCount, 0), 0, 1000);
    for (int i = 0; i < count; ++i) {
        const QString section = storedSection(i);
        const std::optional<TBogenlayout> sheet =
            ReadSheet([&](const QString &key) -> std::optional<QString> {
                if (!s.ValueExists(section, key))
                    return std::nullopt;
                return s.ReadString(section, key, QString());
            });
        // A stored sheet edited by hand into something unprintable is left out.
        if (sheet && !sheet->Name.isEmpty())
            sheets.push_back(*sheet);
    }
    return sheets;
}

void StoreSheet(const TBogenlayout &sheet)
{
    // Works on the filtered list: a same-named sheet (ignoring case) is replaced, otherwise the
    // sheet is appended. All sections are then written again from 1, so dropped sheets are
    // overwritten, and sections beyond the new count stay in the settings without being read.
    std::vector<TBogenlayout> sheets = StoredSheets();
    const auto same = std::find_if(sheets.begin(), sheets.end(), [&](const TBogenlayout &s) {
        return s.Name.compare(sheet.Name, Qt::CaseInsensitive) == 0;
    });
    if (same != sheets.end())
        *same = sheet;
    else
        sheets.push_back(sheet);
    THMRegIniFile &s = Settings();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const QString section = storedSection(int(i));
        WriteSheet(sheets[i], [&](const QString &key, const QString &value) {
            s.WriteString(section, key, value);
        });
    }
    s.WriteInteger(StoreSection, StoreCount, int(sheets.size()));
}

std::optional<TBogenlayout> FindSheet(const QString &name)
{
    const QString wanted = name.trimmed();
    // Built-ins are searched first, so a stored sheet that shares a built-in's name is never found
    // by it.
    for (const TBogenlayout &sheet : BuiltInSheets())
        if (sheet.Name.compare(wanted, Qt::CaseInsensitive) == 0)
            return sheet;
    for (const TBogenlayout &sheet : StoredSheets())
        if (sheet.Name.compare(wanted, Qt::CaseInsensitive) == 0)
            return sheet;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

QPointF DesignSizeOnSheet(const TKartenlayout &layout, const TBogenlayout &sheet)
{
    // A folded card's design covers half the slot width: the default folded slot of 170 × 55 gives
    // 85 × 55, or 55 × 85 when rotated.
    const float along = sheet.Folded ? sheet.CardWidth / 2.0f : sheet.CardWidth;
    if (IsRotated(layout, sheet))
        return {double(sheet.CardHeight), double(along)};
    return {double(along), double(sheet.CardHeight)};
}

namespace {

// One axis of the placement: distances up to the margin from either edge are kept, the inner
// part is scaled.
struct TAxisFit
{
    // From is the design length, To the target length, and Margin the band at each end that is not
    // scaled.
    float From, To, Margin;
    // Example: From 85, To 90, Margin 8 gives 74 / 69 ≈ 1.072.
    float Factor() const { return (To - 2 * Margin) / (From - 2 * Margin); }
    // With the numbers above, 5 stays 5, 80 (inside the far band) keeps its distance from the end
    // and becomes 90 - 5 = 85, and 40 becomes 8 + 32 × 1.072 ≈ 42.3.
    float Map(float v) const
    {
        if (v <= Margin)
            return v;
        if (v >= From - Margin)
            return To - (From - v);
        return Margin + (v - Margin) * Factor();
    }
};

void fitList(const TFigureList &source, TFigureList &target, const TAxisFit &x, const TAxisFit &y,
             float typeFactor)
{
    // The target is emptied first. Figures are cloned, so the source stays unchanged, and each
    // edge is mapped on its own, so a figure reaching into a margin band changes width differently
    // from one inside it.
    target.Clear();
    for (int i = 0; i < source.Count(); ++i) {
        std::unique_ptr<TFigure> figure = source.Items(i)->Clone();
        figure->Left = x.Map(figure->Left);
        figure->Right = x.Map(figure->Right);
        figure->Top = y.Map(figure->Top);
        figure->Bottom = y.Map(figure->Bottom);
        if (auto *text = dynamic_cast<TTextFigure *>(figure.get())) {
            // A whole-point size no larger than the scaled one; a hundredth of a point of
            // slack keeps a factor of exactly 1 from losing a point to rounding.
            const float scaled = float(text->Font.Size) * typeFactor;
            // Size 10 at factor 0.95 gives floor(9.51) = 9, and at factor 1 floor(10.01) = 10;
            // nothing goes below 1 point.
            text->Font.Size = std::max(1, int(std::floor(scaled + 0.01f)));
        }
        target.Add(std::move(figure));
    }
}

} // namespace

void FitLayoutToCard(const TKartenlayout &layout, float width, float height,
                     TKartenlayout &target)
{
    // The wider margin at the ends of the longer side, as the back's inner area has it.
    const bool landscape = layout.DesignWidth > layout.DesignHeight;
    const TAxisFit x{layout.DesignWidth, width, landscape ? 8.0f : 7.0f};
    const TAxisFit y{layout.DesignHeight, height, landscape ? 7.0f : 8.0f};
    // The smaller factor keeps text within the tighter axis.
    const float typeFactor = std::min(x.Factor(), y.Factor());
    target.Name = layout.Name;
    // Only Name and the design size are set on target, apart from the four figure lists.
    target.DesignWidth = width;
    target.DesignHeight = height;
    fitList(layout.Elements, target.Elements, x, y, typeFactor);
    fitList(layout.BackElements, target.BackElements, x, y, typeFactor);
    fitList(layout.KlappElements, target.KlappElements, x, y, typeFactor);
    fitList(layout.BackKlappElements, target.BackKlappElements, x, y, typeFactor);
}
