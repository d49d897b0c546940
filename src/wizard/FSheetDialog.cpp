/*
 * Lets the user pick or describe the sheet of card stock to print on and hands it back as a
 * TBogenlayout. The combo box lists the built-in sheets, then the stored sheets, then a last entry
 * for the user's own sheet. Choosing a listed sheet fills the fields through FillFields; editing a
 * field runs FieldEdited, which re-reads all fields in Recalculate and switches the list to the
 * own entry once the fields no longer match. Recalculate keeps FTyped and FProblem, which drive
 * the drawing, the message line, the OK and Store buttons and Sheet(). FFilling marks filling by
 * code, so the edit signals that filling causes are ignored.
 */
#include "wizard/FSheetDialog.h"

#include "localisation/ulocalize.h"
#include "windows/uMessageBox.h"
#include "wizard/uSettingsWrites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Key and default text pairs. Text and Format look them up by key, and %s and %d are filled from
// the argument list in order.
constexpr TDefaultText SheetDialogTexts[] = {
    {"Caption", "Kartenbogen"},
    {"Choice", "&Kartenbogen:"},
    {"Own", "Eigener Kartenbogen"},
    {"Measures", "Was ein Lineal auf dem leeren Bogen zeigt"},
    {"Paper", "&Papier:"},
    {"PaperOther", "Andere Größe"},
    {"PaperWidth", "Papierbreite"},
    {"PaperHeight", "Papierhöhe"},
    {"CardWidth", "Karten&breite:"},
    {"CardHeight", "Karten&höhe:"},
    {"Columns", "&Spalten:"},
    {"Rows", "&Zeilen:"},
    {"MarginLeft", "Rand &links:"},
    {"MarginTop", "Rand &oben:"},
    {"GapX", "Abstand &waagrecht:"},
    {"GapY", "Abstand s&enkrecht:"},
    {"Folded", "Kl&appkarten (in der Mitte gefalzt)"},
    {"Lengths", "Längen in mm, mit Komma oder Punkt; Zoll mit „in“ (3,5 in)."},
    {"KeyPicture", "Welcher Abstand welcher ist: A Kartenbreite, B Kartenhöhe, C Rand links, "
                   "D Rand oben, E Abstand waagrecht, F Abstand senkrecht"},
    {"SheetPicture", "Der Kartenbogen, wie eingegeben"},
    {"NoLength", "%s ist keine Länge: „%s“. Geben Sie Millimeter ein (85 oder 85,5) oder Zoll "
                 "(3,5 in)."},
    {"Cards", "%d Karten je Bogen"},
    {"Name", "&Name:"},
    {"Store", "Spei&chern"},
    {"OK", "OK"},
    {"Cancel", "Abbrechen"},
    {"NameBuiltIn", "„%s“ ist der Name eines eingebauten Kartenbogens. Bitte wählen Sie einen "
                    "anderen Namen."},
    {"NameReplace", "Es gibt schon einen gespeicherten Kartenbogen „%s“. Soll er ersetzt werden?"},
    {"Summary", "%s, %d × %d Karten zu %s × %s mm"},
    {"SummaryFolded", "%s, %d × %d Klappkarten zu %s × %s mm"},
    {"PageSheet", "Kartenbogen: %s"},
};

// The section name under which RegisterTextTable and Texts() make these texts known.
const TTextTable SheetDialogTable{"TSheetDialog", SheetDialogTexts};

// Paper names taken as they are, untranslated, both in the paper list and in Summary.
const QString PaperA4 = QStringLiteral("A4");
const QString PaperLetter = QStringLiteral("US Letter");
// Positions in cbPapier, in the order BuildControls adds its three items. Only the last item's
// text comes from the table, in ApplyTexts.
enum TPaperChoice
{
    PaperIsA4,
    PaperIsLetter,
    PaperIsOther
};

// The list's entries: a built-in sheet by its index, a stored one by its name, or the user's
// own sheet.
const QString ListBuiltIn = QStringLiteral("builtin");
// Item data is a two-string list: kind and key. A built-in sheet's key is its index in
// BuiltInSheets() and a stored sheet's key is its name. The own entry carries an empty list, which
// ListedSheet rejects by its size.
const QString ListStored = QStringLiteral("stored");

// A length as the dialog shows it: the shortest text of the value, with the decimal mark of
// the program's language (either mark is read back).
QString ShownLength(float mm, QChar mark)
{
    // 'g' with 6 digits drops trailing zeros and float noise: 215.9f widened to double is
    // 215.89999…, which prints as "215.9", and 85.0 prints as "85".
    QString text = QString::number(double(mm), 'g', 6);
    text.replace(u'.', mark);
    return text;
}

// Turns a field caption into a name for messages: "Karten&breite:" loses the mnemonic ampersand,
// the spaces and the colon and becomes "Kartenbreite".
QString PlainCaption(const QString &caption)
{
    QString text = caption;
    text.remove(u'&');
    text = text.trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

QLabel *NewCaption(QWidget *parent, const char *name, QWidget *buddy = nullptr)
{
    // The buddy makes the caption's mnemonic move focus to its field.
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit *NewLengthEdit(QWidget *parent, const char *name)
{
    // Twenty characters is enough for a millimetre value or an inch value with its unit.
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaxLength(20);
    // Room for "215,9" or "3,5 in".
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000,00 in")) + 12);
    return edit;
}

// A letter in a circle: how the picture of the distances and the fields name each other.
void DrawMark(QPainter &p, QPointF centre, QChar letter)
{
    // A radius of 7.5 gives a 15-pixel circle, with the letter centred in the square around it.
    const qreal r = 7.5;
    p.save();
    p.setPen(QPen(QColor(30, 60, 130), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r, r);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
               QString(letter));
    p.restore();
}

// A measuring arrow from a to b with heads at both ends.
void DrawArrow(QPainter &p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    // The head size comes from the arrow's length, so short arrows get smaller heads.
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    // Shorter than a pixel, the direction cannot be normalised, so only the line is drawn.
    if (len < 1)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    // Heads are at most 5 px long and at most 2/5 of the arrow. For a 10 px arrow, h is min(5, 4)
    // = 4.
    const qreal h = std::min<qreal>(5.0, len / 2.5);
    // Each head is a triangle whose point lies on its end of the line and whose base lies h
    // further along the line, inward, with a width of h.
    for (const auto &[tip, dir] : {std::pair{a, u}, std::pair{b, -u}}) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip + dir * h + n * h * 0.5);
        head.lineTo(tip + dir * h - n * h * 0.5);
        head.closeSubpath();
        p.fillPath(head, p.pen().color());
    }
}

// The picture that says which distance is which: the top left corner of a sheet with four
// card slots, the distances measured by arrows and named by the letters beside the fields.
class TSheetKeyPicture : public QWidget
{
public:
    explicit TSheetKeyPicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imgMasse"));
        // The fixed size matches the fixed coordinates used in paintEvent.
        setFixedSize(258, 196);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The paper runs 20 px past the widget's right and bottom edges, so only its top left
        // corner and left and top margins appear.
        const QRectF paper(8, 8, width() + 20, height() + 20);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(QPen(Qt::gray, 1));
        p.setBrush(Qt::white);
        p.drawRect(paper);
        // Margins, card size and gaps in pixels. The second column then spans 162 to 254 and the
        // second row ends at 176, inside the 258 × 196 widget.
        const qreal mx = 42, my = 34, cw = 92, ch = 58, gx = 20, gy = 18;
        const auto slot = [&](int c, int r) {
            return QRectF(paper.left() + mx + c * (cw + gx), paper.top() + my + r * (ch + gy), cw,
                          ch);
        };
        p.setBrush(QColor(226, 236, 250));
        p.setPen(QPen(QColor(90, 110, 150), 1, Qt::DashLine));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRect(slot(c, r));
        const QRectF first = slot(0, 0);
        const QRectF right = slot(1, 0);
        const QRectF below = slot(0, 1);
        p.setPen(QPen(QColor(30, 60, 130), 1.2));
        // A card width, B card height: inside the first slot.
        DrawArrow(p, {first.left(), first.top() + 14}, {first.right(), first.top() + 14});
        // The labels sit beside the arrows, not on them, so that no letter covers an arrow head.
        DrawMark(p, {first.center().x(), first.top() + 14}, u'A');
        DrawArrow(p, {first.left() + 16, first.top()}, {first.left() + 16, first.bottom()});
        DrawMark(p, {first.left() + 16, first.center().y() + 8}, u'B');
        // C left margin, D top margin: from the paper's edges.
        const qreal cy = first.center().y() + 10;
        DrawArrow(p, {paper.left(), cy}, {first.left(), cy});
        DrawMark(p, {paper.left() + mx / 2, cy - 11}, u'C');
        const qreal dx = first.center().x() + 14;
        DrawArrow(p, {dx, paper.top()}, {dx, first.top()});
        DrawMark(p, {dx + 12, paper.top() + my / 2}, u'D');
        // E the gap between two columns, F the gap between two rows.
        const qreal ey = first.bottom() - 14;
        DrawArrow(p, {first.right(), ey}, {right.left(), ey});
        DrawMark(p, {(first.right() + right.left()) / 2, ey - 12}, u'E');
        const qreal fx = first.right() - 18;
        DrawArrow(p, {fx, first.bottom()}, {fx, below.top()});
        DrawMark(p, {fx - 14, (first.bottom() + below.top()) / 2}, u'F');
    }
};

} // namespace

// The sheet as typed, true to its proportions: the paper, the card slots (a folded card's fold
// dashed), and in red the slots that overlap or leave the paper, or every slot while the sheet
// has another problem.
class TSheetDrawing : public QWidget
{
public:
    explicit TSheetDrawing(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imgBogen"));
        // Fixed size; paintEvent scales the sheet to fit inside it.
        setFixedSize(200, 268);
    }

    // Keeps a copy of the sheet to draw and whether it has a problem. An empty sheet leaves the
    // widget blank.
    void Show(const std::optional<TBogenlayout> &sheet, bool problem)
    {
        FSheet = sheet;
        FProblem = problem;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Nothing is drawn while a field cannot be read as a length.
        if (!FSheet)
            return;
        const TBogenlayout &s = *FSheet;
        const QRectF room = QRectF(rect()).adjusted(4, 4, -4, -4);
        // One scale for both axes keeps proportions. With a 210 × 297 mm sheet in the 192 × 260
        // room, the scale is min(0.914, 0.875) = 0.875, so height decides.
        const qreal scale =
            std::min(room.width() / double(s.SheetWidth), room.height() / double(s.SheetHeight));
        const QRectF paper(room.left(), room.top(), double(s.SheetWidth) * scale,
                           double(s.SheetHeight) * scale);
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(paper);
        // Slots that leave the paper are still drawn, as far as the widget reaches.
        p.setClipRect(rect());
        const double tolerance = 0.01;
        // A negative gap makes neighbouring cards overlap, but only when there is more than one
        // column or row. Every slot is marked then.
        const bool overlap =
            (s.Columns > 1 && s.GapX < -tolerance) || (s.Rows > 1 && s.GapY < -tolerance);
        const QRectF sheetRect(0, 0, double(s.SheetWidth), double(s.SheetHeight));
        // A hundredth of a millimetre of slack keeps rounding from marking a slot that ends
        // exactly at the paper's edge.
        const QRectF inside = sheetRect.adjusted(-tolerance, -tolerance, tolerance, tolerance);
        const bool whole = FProblem && !overlap && AllInside();
        // The count of slots drawn is capped at 40 per direction.
        const int columns = std::clamp(s.Columns, 0, 40);
        const int rows = std::clamp(s.Rows, 0, 40);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The origin is used as the slot's top left corner in millimetres and mapped to
                // pixels with the paper's offset and the scale.
                const QPointF o = s.SlotOrigin(c, r);
                const QRectF mm(o.x(), o.y(), double(s.CardWidth), double(s.CardHeight));
                // A slot is red only while there is a problem. Then overlap and a problem that no
                // slot shows on its own mark every slot; otherwise only slots reaching past the
                // paper are marked.
                const bool bad = FProblem && (overlap || whole || !inside.contains(mm));
                const QRectF slot(paper.left() + mm.left() * scale, paper.top() + mm.top() * scale,
                                  mm.width() * scale, mm.height() * scale);
                p.setPen(QPen(bad ? QColor(200, 0, 0) : QColor(60, 90, 150), 1));
                p.setBrush(bad ? QColor(255, 0, 0, 70) : QColor(210, 225, 248, 200));
                p.drawRect(slot);
                // The fold line runs down the middle of each slot, so a folded card opens
                // sideways.
                if (s.Folded) {
                    p.setPen(QPen(bad ? QColor(200, 0, 0) : QColor(60, 90, 150), 1, Qt::DashLine));
                    p.drawLine(QPointF(slot.center().x(), slot.top()),
                               QPointF(slot.center().x(), slot.bottom()));
                }
            }
    }

private:
    // Whether every slot lies on the paper: then a problem is one that no slot shows on its own
    // (a size too small), and every slot shows it.
    bool AllInside() const
    {
        // Uses the same 0.01 mm slack as paintEvent, but the counts are not capped here.
        const TBogenlayout &s = *FSheet;
        const QRectF inside(-0.01, -0.01, double(s.SheetWidth) + 0.02,
                            double(s.SheetHeight) + 0.02);
        for (int r = 0; r < s.Rows; ++r)
            for (int c = 0; c < s.Columns; ++c) {
                const QPointF o = s.SlotOrigin(c, r);
                if (!inside.contains(
                        QRectF(o.x(), o.y(), double(s.CardWidth), double(s.CardHeight))))
                    return false;
            }
        return true;
    }

    std::optional<TBogenlayout> FSheet;
    bool FProblem = false;
};

const TTextTable &TSheetDialog::Texts()
{
    return SheetDialogTable;
}

// The decimal mark is the one of the program's current language. The clamp keeps an index outside
// the language table from reading past it.
QString TSheetDialog::Summary(const TBogenlayout &sheet)
{
    const QChar mark =
        QLocale(
            QLocale::codeToLanguage(QString::fromLatin1(
                Languages[std::clamp(Localizer().LanguageIndex(), 0, LanguageCount - 1)].IsoCode)))
            .decimalPoint()
            .at(0);
    QString paper;
    // The paper is named only when both sizes equal the constants exactly; any other size is
    // written out, for example "200 × 280 mm".
    if (sheet.SheetWidth == A4Width && sheet.SheetHeight == A4Height)
        paper = PaperA4;
    else if (sheet.SheetWidth == LetterWidth && sheet.SheetHeight == LetterHeight)
        paper = PaperLetter;
    else
        paper = ShownLength(sheet.SheetWidth, mark) + QStringLiteral(" × ") +
                ShownLength(sheet.SheetHeight, mark) + QStringLiteral(" mm");
    // The folded text differs only in its wording. The arguments fill paper, columns, rows, card
    // width and card height in that order.
    return SheetDialogTable.Format(sheet.Folded ? "SummaryFolded" : "Summary",
                                   {paper, qlonglong(sheet.Columns), qlonglong(sheet.Rows),
                                    ShownLength(sheet.CardWidth, mark),
                                    ShownLength(sheet.CardHeight, mark)});
}

std::optional<TBogenlayout> TSheetDialog::Choose(const TBogenlayout &current, QWidget *parent)
{
    // Opens the dialog modally; Cancel or closing the window gives no sheet.
    TSheetDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Sheet();
}

TSheetDialog::TSheetDialog(const TBogenlayout &current, QWidget *parent)
    : QDialog(parent), FInitial(current)
{
    setObjectName(QStringLiteral("SheetDialog"));
    // The wizard's font, as on its pages.
    setAttribute(Qt::WA_WindowPropagation);
    // The table is registered before ApplyTexts reads texts from it.
    RegisterTextTable(SheetDialogTable);
    BuildControls();
    ApplyTexts();

    // The list shows the current sheet where it is listed; otherwise it is the user's own.
    FillSheetList(QString());
    // The last entry, the user's own sheet, is the fallback. The loop skips it, because it has no
    // listed sheet.
    int index = cbBogenwahl->count() - 1;
    for (int i = 0; i + 1 < cbBogenwahl->count(); ++i) {
        const std::optional<TBogenlayout> listed = ListedSheet(i);
        if (listed && *listed == current) {
            index = i;
            break;
        }
    }
    {
        // Without the blocker SheetChosen would run before the fields exist in a filled state, and
        // would refill them and the name field.
        const QSignalBlocker block(cbBogenwahl);
        cbBogenwahl->setCurrentIndex(index);
    }
    FillFields(current);
    // A built-in sheet's name, compared without case, and the own entry's text are not offered as
    // names to store under.
    const bool builtIn =
        std::any_of(BuiltInSheets().begin(), BuiltInSheets().end(), [&](const TBogenlayout &s) {
            return s.Name.compare(current.Name, Qt::CaseInsensitive) == 0;
        });
    if (!builtIn && current.Name != SheetDialogTable.Text("Own"))
        edBogenName->setText(current.Name);
    // First reading of the fields, so the drawing, message and buttons show the starting sheet.
    Recalculate();
}

void TSheetDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A wrapped paragraph needs the height of its lines at the width the layout gave it, which
    // the layout knows only now; a descent more keeps the last line whole on any screen.
    layout()->activate();
    // The descent is added on top of the height that heightForWidth gives for the label's width.
    lblLaengen->setMinimumHeight(lblLaengen->heightForWidth(lblLaengen->width()) +
                                 lblLaengen->fontMetrics().descent());
}

void TSheetDialog::BuildControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *choiceRow = new QHBoxLayout;
    cbBogenwahl = new QComboBox(this);
    cbBogenwahl->setObjectName(QStringLiteral("cbBogenwahl"));
    // Names the user gave may be long: the list does not widen the dialog for them.
    cbBogenwahl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With AdjustToMinimumContentsLengthWithIcon the combo box asks for about 40 characters,
    // whatever its entries hold.
    cbBogenwahl->setMinimumContentsLength(40);
    lblBogenwahl = NewCaption(this, "lblBogenwahl", cbBogenwahl);
    choiceRow->addWidget(lblBogenwahl);
    choiceRow->addWidget(cbBogenwahl, 1);
    layout->addLayout(choiceRow);

    auto *body = new QHBoxLayout;
    layout->addLayout(body);

    gbMasse = new QGroupBox(this);
    gbMasse->setObjectName(QStringLiteral("gbMasse"));
    auto *grid = new QGridLayout(gbMasse);
    body->addWidget(gbMasse, 0, Qt::AlignTop);

    cbPapier = new QComboBox(gbMasse);
    cbPapier->setObjectName(QStringLiteral("cbPapier"));
    cbPapier->addItems({PaperA4, PaperLetter, QString()});
    lblPapier = NewCaption(gbMasse, "lblPapier", cbPapier);
    edPapierBreite = NewLengthEdit(gbMasse, "edPapierBreite");
    edPapierHoehe = NewLengthEdit(gbMasse, "edPapierHoehe");
    edKartenbreite = NewLengthEdit(gbMasse, "edKartenbreite");
    edKartenhoehe = NewLengthEdit(gbMasse, "edKartenhoehe");
    edRandLinks = NewLengthEdit(gbMasse, "edRandLinks");
    edRandOben = NewLengthEdit(gbMasse, "edRandOben");
    edAbstandX = NewLengthEdit(gbMasse, "edAbstandX");
    edAbstandY = NewLengthEdit(gbMasse, "edAbstandY");
    // Builds the column and row spin boxes alike.
    const auto count = [this](const char *name) {
        auto *spin = new QSpinBox(gbMasse);
        spin->setObjectName(QString::fromLatin1(name));
        // As many as a sheet may have (SheetProblem refuses more).
        spin->setRange(1, 20);
        return spin;
    };
    seSpalten = count("seSpalten");
    seZeilen = count("seZeilen");
    lblKartenbreite = NewCaption(gbMasse, "lblKartenbreite", edKartenbreite);
    lblKartenhoehe = NewCaption(gbMasse, "lblKartenhoehe", edKartenhoehe);
    lblSpalten = NewCaption(gbMasse, "lblSpalten", seSpalten);
    lblZeilen = NewCaption(gbMasse, "lblZeilen", seZeilen);
    lblRandLinks = NewCaption(gbMasse, "lblRandLinks", edRandLinks);
    lblRandOben = NewCaption(gbMasse, "lblRandOben", edRandOben);
    lblAbstandX = NewCaption(gbMasse, "lblAbstandX", edAbstandX);
    lblAbstandY = NewCaption(gbMasse, "lblAbstandY", edAbstandY);
    cbKlappkarten = new QCheckBox(gbMasse);
    cbKlappkarten->setObjectName(QStringLiteral("cbKlappkarten"));
    lblLaengen = NewCaption(gbMasse, "lblLaengen");
    lblLaengen->setWordWrap(true);

    // Builds the circled letters' counterparts beside the fields, in the picture's colour, so the
    // fields and the key picture can be matched.
    const auto mark = [this](QChar letter) {
        auto *label = new QLabel(QString(letter), gbMasse);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setStyleSheet(QStringLiteral("color: rgb(30, 60, 130)"));
        return label;
    };
    const auto unit = [this] { return new QLabel(QStringLiteral("mm"), gbMasse); };

    // Grid columns: 0 letter, 1 caption, 2 field, 3 unit. Column 3 stretches, so the fields stay
    // at their fixed widths.
    int row = 0;
    grid->addWidget(lblPapier, row, 1);
    grid->addWidget(cbPapier, row, 2, 1, 2);
    ++row;
    auto *paperSize = new QHBoxLayout;
    paperSize->addWidget(edPapierBreite);
    paperSize->addWidget(new QLabel(QStringLiteral("×"), gbMasse));
    paperSize->addWidget(edPapierHoehe);
    paperSize->addWidget(unit());
    paperSize->addStretch(1);
    grid->addLayout(paperSize, row, 2, 1, 2);
    ++row;
    const struct
    {
        QChar Letter;
        QLabel *Caption;
        QWidget *Field;
        bool Length;
    } rows[] = {
        {u'A', lblKartenbreite, edKartenbreite, true}, {u'B', lblKartenhoehe, edKartenhoehe, true},
        {QChar(), lblSpalten, seSpalten, false},       {QChar(), lblZeilen, seZeilen, false},
        {u'C', lblRandLinks, edRandLinks, true},       {u'D', lblRandOben, edRandOben, true},
        {u'E', lblAbstandX, edAbstandX, true},         {u'F', lblAbstandY, edAbstandY, true},
    };
    for (const auto &r : rows) {
        if (!r.Letter.isNull())
            grid->addWidget(mark(r.Letter), row, 0);
        grid->addWidget(r.Caption, row, 1);
        grid->addWidget(r.Field, row, 2);
        if (r.Length)
            grid->addWidget(unit(), row, 3);
        ++row;
    }
    grid->addWidget(cbKlappkarten, row++, 0, 1, 4);
    grid->addWidget(lblLaengen, row++, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    imgMasse = new TSheetKeyPicture(this);
    body->addWidget(imgMasse, 0, Qt::AlignTop);
    imgBogen = new TSheetDrawing(this);
    body->addWidget(imgBogen, 0, Qt::AlignTop);

    lblBogenProblem = NewCaption(this, "lblBogenProblem");
    lblBogenProblem->setWordWrap(true);
    lblBogenProblem->setMinimumHeight(2 * lblBogenProblem->fontMetrics().lineSpacing());
    lblBogenProblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lblBogenProblem);

    auto *foot = new QHBoxLayout;
    edBogenName = new QLineEdit(this);
    edBogenName->setObjectName(QStringLiteral("edBogenName"));
    edBogenName->setMaxLength(60);
    lblBogenName = NewCaption(this, "lblBogenName", edBogenName);
    BtnBogenSpeichern = new QPushButton(this);
    BtnBogenSpeichern->setObjectName(QStringLiteral("BtnBogenSpeichern"));
    // With Store and Cancel not auto-default, Enter in a field goes to OK.
    BtnBogenSpeichern->setAutoDefault(false);
    BtnBogenOK = new QPushButton(this);
    BtnBogenOK->setObjectName(QStringLiteral("BtnBogenOK"));
    BtnBogenOK->setDefault(true);
    BtnBogenAbbrechen = new QPushButton(this);
    BtnBogenAbbrechen->setObjectName(QStringLiteral("BtnBogenAbbrechen"));
    BtnBogenAbbrechen->setAutoDefault(false);
    foot->addWidget(lblBogenName);
    foot->addWidget(edBogenName, 1);
    foot->addWidget(BtnBogenSpeichern);
    foot->addSpacing(24);
    foot->addWidget(BtnBogenOK);
    foot->addWidget(BtnBogenAbbrechen);
    layout->addLayout(foot);

    // Every change of a measure goes through FieldEdited, which FFilling silences while code fills
    // the fields.
    connect(cbBogenwahl, &QComboBox::currentIndexChanged, this, &TSheetDialog::SheetChosen);
    connect(cbPapier, &QComboBox::currentIndexChanged, this, &TSheetDialog::PaperChosen);
    for (QLineEdit *edit : {edPapierBreite, edPapierHoehe, edKartenbreite, edKartenhoehe,
                            edRandLinks, edRandOben, edAbstandX, edAbstandY})
        connect(edit, &QLineEdit::textChanged, this, &TSheetDialog::FieldEdited);
    for (QSpinBox *spin : {seSpalten, seZeilen})
        connect(spin, &QSpinBox::valueChanged, this, &TSheetDialog::FieldEdited);
    connect(cbKlappkarten, &QCheckBox::toggled, this, &TSheetDialog::FieldEdited);
    // The name only matters for the Store button's enabled state, so it needs no FieldEdited.
    connect(edBogenName, &QLineEdit::textChanged, this, &TSheetDialog::Recalculate);
    connect(BtnBogenSpeichern, &QPushButton::clicked, this, &TSheetDialog::StoreClicked);
    // Accepts only when Sheet() yields a sheet, that is when the fields read and SheetProblem
    // finds nothing.
    connect(BtnBogenOK, &QPushButton::clicked, this, [this] {
        if (Sheet())
            accept();
    });
    connect(BtnBogenAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TSheetDialog::ApplyTexts()
{
    const TTextTable &t = SheetDialogTable;
    setWindowTitle(t.Text("Caption"));
    lblBogenwahl->setText(t.Text("Choice"));
    gbMasse->setTitle(t.Text("Measures"));
    lblPapier->setText(t.Text("Paper"));
    // The other two paper entries keep their fixed names.
    cbPapier->setItemText(PaperIsOther, t.Text("PaperOther"));
    // The paper size fields have no caption of their own, so screen readers get these names.
    edPapierBreite->setAccessibleName(t.Text("PaperWidth"));
    edPapierHoehe->setAccessibleName(t.Text("PaperHeight"));
    lblKartenbreite->setText(t.Text("CardWidth"));
    lblKartenhoehe->setText(t.Text("CardHeight"));
    lblSpalten->setText(t.Text("Columns"));
    lblZeilen->setText(t.Text("Rows"));
    lblRandLinks->setText(t.Text("MarginLeft"));
    lblRandOben->setText(t.Text("MarginTop"));
    lblAbstandX->setText(t.Text("GapX"));
    lblAbstandY->setText(t.Text("GapY"));
    cbKlappkarten->setText(t.Text("Folded"));
    lblLaengen->setText(t.Text("Lengths"));
    imgMasse->setAccessibleName(t.Text("KeyPicture"));
    imgMasse->setToolTip(t.Text("KeyPicture"));
    imgBogen->setAccessibleName(t.Text("SheetPicture"));
    lblBogenName->setText(t.Text("Name"));
    BtnBogenSpeichern->setText(t.Text("Store"));
    BtnBogenOK->setText(t.Text("OK"));
    BtnBogenAbbrechen->setText(t.Text("Cancel"));
}

void TSheetDialog::FillSheetList(const QString &select)
{
    // Rebuilding the list must not fire SheetChosen, which would refill the fields.
    const QSignalBlocker block(cbBogenwahl);
    cbBogenwahl->clear();
    const std::vector<TBogenlayout> &builtIn = BuiltInSheets();
    for (std::size_t i = 0; i < builtIn.size(); ++i)
        cbBogenwahl->addItem(builtIn[i].Name + QStringLiteral(" – ") + Summary(builtIn[i]),
                             QStringList{ListBuiltIn, QString::number(i)});
    for (const TBogenlayout &s : StoredSheets()) {
        cbBogenwahl->addItem(s.Name + QStringLiteral(" – ") + Summary(s),
                             QStringList{ListStored, s.Name});
        // The stored entry whose name equals select, ignoring case, becomes current. Otherwise the
        // current entry is whatever the combo box sets while filling.
        if (!select.isEmpty() && s.Name.compare(select, Qt::CaseInsensitive) == 0)
            cbBogenwahl->setCurrentIndex(cbBogenwahl->count() - 1);
    }
    // Always added last; the constructor and FieldEdited find it as count() - 1.
    cbBogenwahl->addItem(SheetDialogTable.Text("Own"), QStringList());
}

std::optional<TBogenlayout> TSheetDialog::ListedSheet(int index) const
{
    // A negative index means the current entry.
    const QStringList data =
        cbBogenwahl->itemData(index < 0 ? cbBogenwahl->currentIndex() : index).toStringList();
    if (data.size() != 2)
        return std::nullopt;
    if (data[0] == ListBuiltIn) {
        // A built-in entry is looked up by its index, and an index past the list gives nothing.
        const std::size_t i = data[1].toULongLong();
        if (i < BuiltInSheets().size())
            return BuiltInSheets()[i];
        return std::nullopt;
    }
    // A stored entry is found again by its exact name among the settings' sheets.
    for (const TBogenlayout &s : StoredSheets())
        if (s.Name == data[1])
            return s;
    return std::nullopt;
}

void TSheetDialog::SheetChosen()
{
    const std::optional<TBogenlayout> sheet = ListedSheet();
    // The own entry keeps what is typed in the fields and only re-reads it.
    if (!sheet) {
        Recalculate();
        return;
    }
    FillFields(*sheet);
    const QStringList data = cbBogenwahl->currentData().toStringList();
    {
        // The blocker spares a Recalculate per text change; one follows below.
        const QSignalBlocker block(edBogenName);
        // Only a stored sheet's name goes into the name field; a built-in sheet leaves it empty.
        edBogenName->setText(data.value(0) == ListStored ? sheet->Name : QString());
    }
    Recalculate();
}

QString TSheetDialog::LengthText(float mm) const
{
    // Same mark as Summary, so fields and list show lengths alike.
    return ShownLength(
        mm,
        QLocale(
            QLocale::codeToLanguage(QString::fromLatin1(
                Languages[std::clamp(Localizer().LanguageIndex(), 0, LanguageCount - 1)].IsoCode)))
            .decimalPoint()
            .at(0));
}

void TSheetDialog::FillFields(const TBogenlayout &sheet)
{
    // Each setText and setValue below would run FieldEdited, and so switch the list to the own
    // entry while the fields were half filled. The scope guard clears the flag on every way out.
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    // Known paper sizes select their entry. Selecting it runs PaperChosen through the signal,
    // which writes the same sizes.
    if (sheet.SheetWidth == A4Width && sheet.SheetHeight == A4Height)
        cbPapier->setCurrentIndex(PaperIsA4);
    else if (sheet.SheetWidth == LetterWidth && sheet.SheetHeight == LetterHeight)
        cbPapier->setCurrentIndex(PaperIsLetter);
    else
        cbPapier->setCurrentIndex(PaperIsOther);
    edPapierBreite->setText(LengthText(sheet.SheetWidth));
    edPapierHoehe->setText(LengthText(sheet.SheetHeight));
    // Called directly because the signal does not fire when the paper entry was already selected.
    // This sets the fields' enabled state.
    PaperChosen();
    edKartenbreite->setText(LengthText(sheet.CardWidth));
    edKartenhoehe->setText(LengthText(sheet.CardHeight));
    seSpalten->setValue(sheet.Columns);
    seZeilen->setValue(sheet.Rows);
    edRandLinks->setText(LengthText(sheet.MarginLeft));
    edRandOben->setText(LengthText(sheet.MarginTop));
    edAbstandX->setText(LengthText(sheet.GapX));
    edAbstandY->setText(LengthText(sheet.GapY));
    cbKlappkarten->setChecked(sheet.Folded);
}

void TSheetDialog::PaperChosen()
{
    const int choice = cbPapier->currentIndex();
    // Only "other size" lets the user type the paper size; A4 and Letter write their fixed sizes
    // into the disabled fields.
    const bool other = choice == PaperIsOther;
    edPapierBreite->setEnabled(other);
    edPapierHoehe->setEnabled(other);
    if (!other) {
        // The previous flag is restored, so a call from within FillFields stays silent.
        const bool wasFilling = FFilling;
        FFilling = true;
        edPapierBreite->setText(LengthText(choice == PaperIsA4 ? A4Width : LetterWidth));
        edPapierHoehe->setText(LengthText(choice == PaperIsA4 ? A4Height : LetterHeight));
        FFilling = wasFilling;
    }
    if (!FFilling)
        FieldEdited();
}

void TSheetDialog::FieldEdited()
{
    // Ignores signals caused by FillFields and PaperChosen.
    if (FFilling)
        return;
    Recalculate();
    // Fields that describe another sheet than the listed one describe the user's own.
    const std::optional<TBogenlayout> listed = ListedSheet();
    if (listed) {
        // The listed name is copied in first, so the names cannot differ in the comparison. An
        // unreadable field counts as a difference.
        TBogenlayout typed = FTyped.value_or(TBogenlayout());
        typed.Name = listed->Name;
        if (!FTyped || !(typed == *listed)) {
            // The blocker keeps SheetChosen from reloading the listed sheet over the user's edit.
            // For example, changing a built-in sheet's card width from 85 to 86 moves the list to
            // the own entry and keeps 86.
            const QSignalBlocker block(cbBogenwahl);
            cbBogenwahl->setCurrentIndex(cbBogenwahl->count() - 1);
            // Runs again after the list has moved to the own entry.
            Recalculate();
        }
    }
}

void TSheetDialog::Recalculate()
{
    const TTextTable &t = SheetDialogTable;
    // Both are rebuilt from scratch on every call.
    FProblem.clear();
    FTyped.reset();
    TBogenlayout sheet;
    // Each length field is read into its member of the local sheet.
    const struct
    {
        QLineEdit *Edit;
        QLabel *Caption;
        float *Value;
    } lengths[] = {
        {edPapierBreite, lblPapier, &sheet.SheetWidth},
        {edPapierHoehe, lblPapier, &sheet.SheetHeight},
        {edKartenbreite, lblKartenbreite, &sheet.CardWidth},
        {edKartenhoehe, lblKartenhoehe, &sheet.CardHeight},
        {edRandLinks, lblRandLinks, &sheet.MarginLeft},
        {edRandOben, lblRandOben, &sheet.MarginTop},
        {edAbstandX, lblAbstandX, &sheet.GapX},
        {edAbstandY, lblAbstandY, &sheet.GapY},
    };
    bool readable = true;
    for (const auto &l : lengths) {
        // The reader of the sheet descriptions: millimetres with either decimal mark, or inches.
        const std::optional<float> mm = ParseSheetLength(l.Edit->text());
        // A field that holds no length is tinted; the others keep the style's colours.
        QPalette palette;
        if (!mm)
            palette.setColor(QPalette::Base, QColor(255, 220, 220));
        l.Edit->setPalette(palette);
        if (!mm) {
            // Only the first unreadable field is named in the message, but every unreadable one is
            // tinted.
            if (readable) {
                QString caption = PlainCaption(l.Caption->text());
                // Both paper fields share the paper caption, so they are named by their own texts.
                if (l.Edit == edPapierBreite)
                    caption = t.Text("PaperWidth");
                else if (l.Edit == edPapierHoehe)
                    caption = t.Text("PaperHeight");
                FProblem = t.Format("NoLength", {caption, l.Edit->text()});
            }
            readable = false;
            continue;
        }
        *l.Value = *mm;
    }
    sheet.Columns = seSpalten->value();
    sheet.Rows = seZeilen->value();
    sheet.Folded = cbKlappkarten->isChecked();
    // The sheet is checked only when every length read; otherwise FTyped stays empty and the
    // drawing is blank.
    if (readable) {
        FTyped = sheet;
        FProblem = SheetProblem(sheet);
    }
    imgBogen->Show(FTyped, !FProblem.isEmpty());

    QPalette palette;
    if (!FProblem.isEmpty())
        palette.setColor(QPalette::WindowText, QColor(190, 0, 0));
    lblBogenProblem->setPalette(palette);
    lblBogenProblem->setText(
        FProblem.isEmpty() ? t.Format("Cards", {qlonglong(sheet.Columns * sheet.Rows)}) : FProblem);
    BtnBogenOK->setEnabled(FProblem.isEmpty());
    // Storing also needs a name that is not blank.
    BtnBogenSpeichern->setEnabled(FProblem.isEmpty() && !edBogenName->text().trimmed().isEmpty());
}

std::optional<TBogenlayout> TSheetDialog::Sheet() const
{
    // Nothing while a field is unreadable or SheetProblem objects.
    if (!FTyped || !FProblem.isEmpty())
        return std::nullopt;
    TBogenlayout sheet = *FTyped;
    const std::optional<TBogenlayout> listed = ListedSheet();
    const QString name = edBogenName->text().trimmed();
    // The name comes from the listed sheet, else the typed name, else the own entry's text.
    if (listed)
        sheet.Name = listed->Name;
    else if (!name.isEmpty())
        sheet.Name = name;
    else
        sheet.Name = SheetDialogTable.Text("Own");
    return sheet;
}

void TSheetDialog::StoreClicked()
{
    std::optional<TBogenlayout> sheet = Sheet();
    const QString name = edBogenName->text().trimmed();
    // Only a sheet that can be taken is stored, and only under a name that is not blank.
    if (!sheet || name.isEmpty())
        return;
    const TTextTable &t = SheetDialogTable;
    // Built-in names, compared without case, are refused outright.
    for (const TBogenlayout &s : BuiltInSheets())
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0) {
            MessageDlg(t.Format("NameBuiltIn", {name}), TMsgDlgType::mtWarning, QMessageBox::Ok,
                       this);
            return;
        }
    for (const TBogenlayout &s : StoredSheets())
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0) {
            // An existing stored name, compared without case, is replaced only after the user
            // confirms.
            if (MessageDlg(t.Format("NameReplace", {s.Name}), TMsgDlgType::mtConfirmation,
                           QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
                return;
            break;
        }
    // The typed name wins, even over a listed sheet's name.
    sheet->Name = name;
    // When writing the settings fails, the list is left as it was.
    if (!WriteSettings(this, [&sheet] { StoreSheet(*sheet); }))
        return;
    // The rebuilt list selects the sheet just stored, with signals blocked, so the fields stay as
    // typed.
    FillSheetList(name);
    // Re-reads the fields so the buttons and message match the rebuilt list.
    Recalculate();
}
