// The card-type, own-data and back pages, and filling every control from the document.

#include "FMaster.h"

#include "FMasterPrivate.h"

#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "model/uDocument.h"
#include "uDrawGrid.h"
#include "windows/uFontCombo.h"
#include "windows/uMessageBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextBlock>
#include <QValidator>

namespace {

// Creates a titled group box on the parent at fixed coordinates; the object name is set from the
// Latin-1 name so the control can be found by that name.
QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &title, QRect bounds)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(bounds);
    return box;
}

// Creates a caption or text label at fixed coordinates; the parent takes ownership, so callers may
// drop the pointer, as the caption labels here do.
QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, QRect bounds)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(bounds);
    return label;
}

// Creates a multi-line edit for one text block of the card, with the wrapping, Tab and margin
// settings every memo of these pages shares.
QPlainTextEdit *NewMemo(QWidget *parent, const char *name, QRect bounds)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(bounds);
    // Lines wrap at the edit's width, and a word longer than a line still breaks, so no memo ever
    // scrolls sideways; MemoLineCount counts these wrapped lines.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves to the next control instead of typing a tab character, which keeps the keyboard
    // order of the page working.
    memo->setTabChangesFocus(true);
    memo->document()->setDocumentMargin(2);
    return memo;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, QRect bounds)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(bounds);
    return button;
}

// A memo's lines as the document keeps them: one per paragraph, without an empty line after a
// final line break.
QStringList MemoLines(const QPlainTextEdit *memo)
{
    // A line break typed with Shift is a line of its own on the card as well.
    QString text = memo->toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Writes only when the text differs, because setPlainText moves the cursor to the start and clears
// the undo history even when the text is the same.
void SetMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    // The inverse of MemoLines: the lines ["a","b"] become "a\nb".
    const QString text = lines.join(QLatin1Char('\n'));
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

// Same reason as SetMemoLines: setText puts the cursor at the end even when the text is unchanged.
void SetEditText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Keeps a one-line edit to one line: a line break pasted or typed into it becomes a blank, as a
// card holds the field on one line.
class TSingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // The cursor position is not needed: the input is rewritten in place and always accepted, so
    // typing or pasting is never refused, only flattened to one line.
    State validate(QString &input, int &) const override
    {
        input = TDocument::SingleLine(input);
        return Acceptable;
    }
};

QLineEdit *NewSingleLineEdit(QWidget *parent, const char *name, QRect bounds)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(bounds);
    // The validator is parented to the edit and is deleted with it.
    edit->setValidator(new TSingleLineValidator(edit));
    return edit;
}

// Column of the captions and of the edits inside the data groups.
constexpr int CaptionLeft = 8;
// 8 + 106 leaves a 3-pixel gap before the edits at 117; 117 + 210 = 327 ends 10 pixels inside a
// group 337 wide.
constexpr int CaptionWidth = 106;
constexpr int EditLeft = 117;
constexpr int EditWidth = 210;
// A group spans 16 to 353 on its panel; the groups of a page are stacked with 8 pixels between
// them.
constexpr int GroupLeft = 16;
constexpr int GroupWidth = 337;

} // namespace

// Builds the card-type page: two independent choices, card kind and one- or two-sided print, plus
// the advert place.
void TMaster::CreateCardTypePage()
{
    tsVisitenkartentyp =
        AddPage("tsVisitenkartentyp", QStringLiteral("Visitenkartentyp"), &Panel1, "Panel1");
    SetBackgroundColor(Panel1, MasterDesign::CardTypePanelColor);

    // The radio buttons are auto-exclusive per parent, so each group box holds its own pair and
    // the two choices don't affect each other's buttons.
    GroupBox3 = NewGroup(Panel1, "GroupBox3", QStringLiteral("Kartentyp"),
                         QRect(GroupLeft, 12, GroupWidth, 77));
    rbStandardkarte = new QRadioButton(QStringLiteral("Standardkarte"), GroupBox3);
    rbStandardkarte->setObjectName(QStringLiteral("rbStandardkarte"));
    rbStandardkarte->setGeometry(16, 24, 300, 19);
    // Standard card and one-sided are the checked defaults until UpdateControls shows the card's
    // own values.
    rbStandardkarte->setChecked(true);
    rbKlappvisitenkarte = new QRadioButton(QStringLiteral("Klappvisitenkarte"), GroupBox3);
    rbKlappvisitenkarte->setObjectName(QStringLiteral("rbKlappvisitenkarte"));
    rbKlappvisitenkarte->setGeometry(16, 48, 300, 19);

    // 97 = 12 + 77 + 8: the second group sits 8 pixels below the first.
    GroupBox5 = NewGroup(Panel1, "GroupBox5", QStringLiteral("Drucklayout"),
                         QRect(GroupLeft, 97, GroupWidth, 77));
    rbEinseitig = new QRadioButton(QStringLiteral("Einseitig"), GroupBox5);
    rbEinseitig->setObjectName(QStringLiteral("rbEinseitig"));
    rbEinseitig->setGeometry(16, 24, 300, 19);
    rbEinseitig->setChecked(true);
    rbBeidseitig = new QRadioButton(QStringLiteral("Beidseitig"), GroupBox5);
    rbBeidseitig->setObjectName(QStringLiteral("rbBeidseitig"));
    rbBeidseitig->setGeometry(16, 48, 300, 19);

    // Clicks only: UpdateControls checks the buttons without running the handlers.
    connect(rbStandardkarte, &QRadioButton::clicked, this, &TMaster::rbStandardkarteClick);
    connect(rbKlappvisitenkarte, &QRadioButton::clicked, this, &TMaster::rbKlappvisitenkarteClick);
    connect(rbEinseitig, &QRadioButton::clicked, this, &TMaster::rbEinseitigClick);
    connect(rbBeidseitig, &QRadioButton::clicked, this, &TMaster::rbBeidseitigClick);

    imgWerbungKartentyp = AddAdvert(Panel1, "imgWerbungKartentyp");
}

// Builds the own-data page: the front's personal data, the extra text and the front logo, each
// group directly below the previous one.
void TMaster::CreateOwnDataPage()
{
    tsEigeneDaten =
        AddPage("tsEigeneDaten", QStringLiteral("Eigene Daten"), &panEigeneDaten, "panEigeneDaten");

    gbPersDaten =
        NewGroup(panEigeneDaten, "gbPersDaten", QStringLiteral("Persönliche Daten - Vorderseite"),
                 QRect(GroupLeft, 12, GroupWidth, 259));
    NewLabel(gbPersDaten, "Label10", QStringLiteral("Titel:"),
             QRect(CaptionLeft, 23, CaptionWidth, 17));
    edTitel = NewSingleLineEdit(gbPersDaten, "edTitel", QRect(EditLeft, 20, EditWidth, 22));
    NewLabel(gbPersDaten, "laName", QStringLiteral("Name:"),
             QRect(CaptionLeft, 49, CaptionWidth, 17));
    edName = NewSingleLineEdit(gbPersDaten, "edName", QRect(EditLeft, 46, EditWidth, 22));
    NewLabel(gbPersDaten, "laBeruf", QStringLiteral("Berufsbezeichnung:"),
             QRect(CaptionLeft, 75, CaptionWidth, 17));
    // Job title, address and phone block are memos because the card keeps them as lists of lines;
    // title and name stay single-line.
    meBeruf = NewMemo(gbPersDaten, "meBeruf", QRect(EditLeft, 72, EditWidth, 46));
    NewLabel(gbPersDaten, "laAdresse", QStringLiteral("Adresse:"),
             QRect(CaptionLeft, 125, CaptionWidth, 17));
    meAdresse = NewMemo(gbPersDaten, "meAdresse", QRect(EditLeft, 122, EditWidth, 58));
    NewLabel(gbPersDaten, "laTele", QStringLiteral("Telefon/Fax/E-Mail:"),
             QRect(CaptionLeft, 187, CaptionWidth, 17));
    meTele = NewMemo(gbPersDaten, "meTele", QRect(EditLeft, 184, EditWidth, 66));

    // 279 = 12 + 259 + 8. On this page the extra text is the card's inner folding text (see
    // textchange).
    gbExtraText = NewGroup(panEigeneDaten, "gbExtraText", QStringLiteral("ExtraText"),
                           QRect(GroupLeft, 279, GroupWidth, 88));
    NewLabel(gbExtraText, "Label7", QStringLiteral("Text:"),
             QRect(CaptionLeft, 23, CaptionWidth, 17));
    meExtraText = NewMemo(gbExtraText, "meExtraText", QRect(EditLeft, 20, EditWidth, 60));

    // 375 = 279 + 88 + 8.
    gbFirmendaten = NewGroup(panEigeneDaten, "gbFirmendaten", QStringLiteral("Logo"),
                             QRect(GroupLeft, 375, GroupWidth, 89));
    NewLabel(gbFirmendaten, "Label9", QStringLiteral("Firmenlogo:"),
             QRect(CaptionLeft, 24, CaptionWidth, 17));
    // Stays empty here; ShowLogoLabel fills it with the logo's file name or the "none" text.
    lblLogo = NewLabel(gbFirmendaten, "lblLogo", QString(), QRect(EditLeft, 24, EditWidth, 17));
    BtnFirmenlogo = NewButton(gbFirmendaten, "BtnFirmenlogo", QStringLiteral("Einfügen"),
                              QRect(EditLeft, 50, 90, 25));
    // 98 = the first button's 90 pixels plus an 8-pixel gap.
    BtnEntfernen = NewButton(gbFirmendaten, "BtnEntfernen", QStringLiteral("Entfernen"),
                             QRect(EditLeft + 98, 50, 90, 25));
    connect(BtnFirmenlogo, &QPushButton::clicked, this, &TMaster::BtnFirmenlogoClick);
    connect(BtnEntfernen, &QPushButton::clicked, this, &TMaster::BtnEntfernenClick);

    imgWerbung = AddAdvert(panEigeneDaten, "imgWerbung");
}

// Builds the back page, then connects the text controls of both data pages, so it must run after
// CreateOwnDataPage has created edTitel, meBeruf and the other front controls.
void TMaster::CreateBackPage()
{
    tsRueckseite =
        AddPage("tsRueckseite", QStringLiteral("Rückseite"), &panRueckseite, "panRueckseite");

    gbRueckseite =
        NewGroup(panRueckseite, "gbRueckseite", QStringLiteral("Persönliche Daten - Rückseite"),
                 QRect(GroupLeft, 12, GroupWidth, 133));
    NewLabel(gbRueckseite, "laTextfeld1", QStringLiteral("Textfeld 1:"),
             QRect(CaptionLeft, 23, CaptionWidth, 17));
    meTextfeld1 = NewMemo(gbRueckseite, "meTextfeld1", QRect(EditLeft, 20, EditWidth, 52));
    NewLabel(gbRueckseite, "laTextfeld2", QStringLiteral("Textfeld 2:"),
             QRect(CaptionLeft, 79, CaptionWidth, 17));
    meTextfeld2 = NewMemo(gbRueckseite, "meTextfeld2", QRect(EditLeft, 76, EditWidth, 52));

    // On this page the extra text is the card's outer folding text (see textchange).
    gbExtraTextRueckseite =
        NewGroup(panRueckseite, "gbExtraTextRueckseite", QStringLiteral("ExtraText"),
                 QRect(GroupLeft, 153, GroupWidth, 88));
    NewLabel(gbExtraTextRueckseite, "Label4", QStringLiteral("Text:"),
             QRect(CaptionLeft, 23, CaptionWidth, 17));
    meExtraTextRueckseite =
        NewMemo(gbExtraTextRueckseite, "meExtraTextRueckseite", QRect(EditLeft, 20, EditWidth, 60));

    gbLogoRueckseite = NewGroup(panRueckseite, "gbLogoRueckseite", QStringLiteral("Logo"),
                                QRect(GroupLeft, 249, GroupWidth, 89));
    NewLabel(gbLogoRueckseite, "Label2", QStringLiteral("Logo:"),
             QRect(CaptionLeft, 24, CaptionWidth, 17));
    lblLogoRueckseite = NewLabel(gbLogoRueckseite, "lblLogoRueckseite", QString(),
                                 QRect(EditLeft, 24, EditWidth, 17));
    BtnLogoEinfuegenRueckseite = NewButton(gbLogoRueckseite, "BtnLogoEinfuegenRueckseite",
                                           QStringLiteral("Einfügen"), QRect(EditLeft, 50, 90, 25));
    BtnLogoEntfernenRueckseite =
        NewButton(gbLogoRueckseite, "BtnLogoEntfernenRueckseite", QStringLiteral("Entfernen"),
                  QRect(EditLeft + 98, 50, 90, 25));
    connect(BtnLogoEinfuegenRueckseite, &QPushButton::clicked, this,
            &TMaster::BtnLogoEinfuegenRueckseiteClick);
    connect(BtnLogoEntfernenRueckseite, &QPushButton::clicked, this,
            &TMaster::BtnLogoEntfernenRueckseiteClick);

    imgWerbungRueckseite = AddAdvert(panRueckseite, "imgWerbungRueckseite");

    // Every edit reports to the one textchange, which rewrites all fields from all controls.
    for (QLineEdit *edit : {edTitel, edName})
        connect(edit, &QLineEdit::textChanged, this, &TMaster::textchange);
    for (QPlainTextEdit *memo : {meBeruf, meAdresse, meTele, meExtraText, meTextfeld1, meTextfeld2,
                                 meExtraTextRueckseite}) {
        connect(memo, &QPlainTextEdit::textChanged, this, &TMaster::textchange);
        // The window's eventFilter then sees the memos' key presses, where the line limits apply.
        memo->installEventFilter(this);
    }
}

// Only the memos that carry a line limit count; any other object, or a plain-text edit without a
// limit, gives nullptr.
QPlainTextEdit *TMaster::MemoOf(QObject *watched) const
{
    auto *memo = qobject_cast<QPlainTextEdit *>(watched);
    return memo && MemoLimit(memo) > 0 ? memo : nullptr;
}

// The most lines a memo may hold, counted as shown and wrapped; 0 marks a memo that is not
// limited.
int TMaster::MemoLimit(QPlainTextEdit *memo) const
{
    if (memo == meBeruf)
        return 3;
    if (memo == meAdresse)
        return 6;
    if (memo == meTele)
        return 10;
    if (memo == meExtraText || memo == meExtraTextRueckseite)
        return 7;
    if (memo == meTextfeld1 || memo == meTextfeld2)
        return 5;
    return 0;
}

// Counts display lines, not paragraphs: a paragraph that wraps over two lines counts 2, so the
// limit matches what fits in the memo's width.
int TMaster::MemoLineCount(QPlainTextEdit *memo)
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(memo->document()->documentLayout());
    int count = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        // Forces the block to be laid out first, otherwise lineCount of a block not yet laid out
        // would not reflect its wrapping.
        if (layout)
            layout->ensureBlockLayout(block);
        const int lines = block.layout() ? block.layout()->lineCount() : 0;
        // An empty paragraph has no laid-out line but still takes a row, so it counts 1.
        count += std::max(1, lines);
    }
    return count;
}

// Only Return and Enter are limited; typing that wraps to a new line is not checked here.
bool TMaster::LimitMemoLines(QPlainTextEdit *memo, int key, int maxLines)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The new line would make one too many: with meBeruf's limit 3 and 3 lines shown, a fourth is
    // refused; with 2 lines, Enter passes (false).
    if (MemoLineCount(memo) < maxLines)
        return false;
    // true, after the beep, means the line break must not be inserted.
    QApplication::beep();
    return true;
}

// Copies every data control into the card whenever any of them changes, then redraws the previews.
void TMaster::textchange()
{
    // While UpdateControls fills the controls, each memo it sets fires textChanged with the others
    // still holding old text; writing then would put stale values into the card. FDoc is also
    // checked, so a change before the card exists is ignored.
    if (FUpdating || !FDoc)
        return;
    FDoc->SetTitel(edTitel->text());
    FDoc->SetName(edName->text());
    FDoc->SetBeruf(MemoLines(meBeruf));
    FDoc->SetAdresse(MemoLines(meAdresse));
    FDoc->SetTelefonFax(MemoLines(meTele));
    FDoc->SetBackText1(MemoLines(meTextfeld1));
    FDoc->SetBackText2(MemoLines(meTextfeld2));
    // The own-data page's extra text is the inner folding text, the back page's the outer one.
    FDoc->SetKlappTextInnen(MemoLines(meExtraText));
    FDoc->SetKlappTextAussen(MemoLines(meExtraTextRueckseite));
    RefreshViews();
}

// Asks for a picture file and loads it into the front or back logo of the card; back selects the
// back logo.
void TMaster::LoadLogo(bool back)
{
    TFileQuestion question;
    question.Title = GetText(QStringLiteral("ID_LOGOLADEN"));
    question.Filters = {QStringLiteral("*.bmp, *.jpg, *.tif (*.bmp *.jpg *.tif)"),
                        GetText(QStringLiteral("ID_AlleDateien")) + QStringLiteral(" (*)")};
    question.DefaultSuffix = QStringLiteral("bmp");
    const QString fileName = UserInteraction().AskFileName(question, this);
    // An empty name means the dialog was cancelled; the card stays as it was.
    if (fileName.isEmpty())
        return;
    TDIB &logo = back ? FDoc->LogoRueckseite() : FDoc->Logo();
    try {
        logo.LoadFromFile(fileName);
    } catch (const EZettaroError &error) {
        // The logo object turns the error into its own message text; the controls and views are
        // not refreshed on this path.
        MessageDlg(logo.FailureText(error.Message()), TMsgDlgType::mtError, QMessageBox::Ok, this);
        return;
    }
    // UpdateControls shows the new file name in the logo label and enables its remove button.
    UpdateControls();
    RefreshViews();
}

void TMaster::BtnFirmenlogoClick()
{
    LoadLogo(false);
}

void TMaster::BtnLogoEinfuegenRueckseiteClick()
{
    LoadLogo(true);
}

void TMaster::BtnEntfernenClick()
{
    FDoc->Logo().Clear();
    UpdateControls();
    RefreshViews();
}

void TMaster::BtnLogoEntfernenRueckseiteClick()
{
    FDoc->LogoRueckseite().Clear();
    UpdateControls();
    RefreshViews();
}

// The template list depends on the card kind (0 standard, 1 folding), so it is reloaded and the
// layout in the grid's current cell is applied to the card.
void TMaster::rbStandardkarteClick()
{
    FDoc->SetKartentyp(0);
    ReloadLayoutList();
    ApplySelectedLayout();
}

void TMaster::rbKlappvisitenkarteClick()
{
    FDoc->SetKartentyp(1);
    ReloadLayoutList();
    ApplySelectedLayout();
}

// Whether the card has a back changes the templates only for a folding card, but the list is
// reloaded in every case.
void TMaster::rbEinseitigClick()
{
    SetTwoSided(false);
    ReloadLayoutList();
    ApplySelectedLayout();
}

void TMaster::rbBeidseitigClick()
{
    SetTwoSided(true);
    ReloadLayoutList();
    ApplySelectedLayout();
}

// Keeps the card's two-sided flag, the back page's tab and the back-only centring box in step.
void TMaster::SetTwoSided(bool twoSided)
{
    FDoc->SetMitRueckseite(twoSided);
    pcMain->setTabVisible(PageRueckseite, twoSided);
    // Qt's Ctrl+Tab skips disabled tabs but not hidden ones.
    pcMain->setTabEnabled(PageRueckseite, twoSided);
    cbTextZentrierenRueckseite->setVisible(twoSided);
}

// Reloads the templates for the current kind and keeps the grid's current cell on one of them.
void TMaster::ReloadLayoutList()
{
    const int before = FDoc->Kartenlayouts().Count();
    // The cell is read before the reload, numbered row by row: with 3 columns, column 1 of row 2
    // is template 7.
    const int index = dgLayouts->Col() + dgLayouts->Row() * dgLayouts->ColCount();
    // Two-sided folding cards have a template list of their own; every other combination loads the
    // other list.
    FDoc->LoadTemplates(FDoc->Kartentyp() == 1 && FDoc->MitRueckseite());
    const int count = FDoc->Kartenlayouts().Count();
    if (count != before)
        SizeLayoutGrid();
    // The grid's current cell must stay on a template when the list shrinks; the last one is
    // the nearest to where it was.
    if (count > 0 && index > count - 1) {
        // Example: with 3 columns and index 7, a list of 5 sets row 4 / 3 = 1 and column 4 % 3 =
        // 1, the last template. With an empty list the cell is left alone.
        dgLayouts->SetRow((count - 1) / dgLayouts->ColCount());
        dgLayouts->SetCol((count - 1) % dgLayouts->ColCount());
    }
}

// An empty file name means no logo: the label shows the "none" text in angle brackets and the
// remove button is disabled.
void TMaster::ShowLogoLabel(QLabel *label, QPushButton *removeButton, const QString &fileName)
{
    if (fileName.isEmpty()) {
        label->setText(QStringLiteral("<") + GetText(QStringLiteral("ID_OHNE")) +
                       QStringLiteral(">"));
        label->setToolTip(QString());
        removeButton->setEnabled(false);
    } else {
        // A long path is shortened to the label's width, the full path stays in the tooltip.
        label->setText(EllipsizePath(QDir::toNativeSeparators(fileName), label->fontMetrics(),
                                     label->width() - 1));
        label->setToolTip(fileName);
        removeButton->setEnabled(true);
    }
}

// Fills every control from the card, re-derives what depends on kind and sides, selects the card's
// layout and sets the window title.
void TMaster::UpdateControls()
{
    FUpdating = true;
    // The guard clears the flag on every way out of this method, an exception included.
    const auto done = qScopeGuard([this] { FUpdating = false; });

    // setChecked does not emit clicked, so the radio handlers don't run and the card is not
    // rewritten.
    rbBeidseitig->setChecked(FDoc->MitRueckseite());
    rbEinseitig->setChecked(!FDoc->MitRueckseite());
    rbStandardkarte->setChecked(FDoc->Kartentyp() == 0);
    rbKlappvisitenkarte->setChecked(FDoc->Kartentyp() == 1);

    FDoc->SetKartentyp(FDoc->Kartentyp());
    // Shows or hides the back page for the loaded card; the template list follows kind and sides.
    SetTwoSided(FDoc->MitRueckseite());
    ReloadLayoutList();

    SetEditText(edTitel, FDoc->Titel());
    SetEditText(edName, FDoc->Name());
    SetMemoLines(meBeruf, FDoc->Beruf());
    SetMemoLines(meAdresse, FDoc->Adresse());
    SetMemoLines(meTele, FDoc->TelefonFax());

    ShowLogoLabel(lblLogo, BtnEntfernen, FDoc->Logo().FileName());

    SetMemoLines(meExtraText, FDoc->KlappTextInnen());
    SetMemoLines(meTextfeld1, FDoc->BackText1());
    SetMemoLines(meTextfeld2, FDoc->BackText2());

    ShowLogoLabel(lblLogoRueckseite, BtnLogoEntfernenRueckseite, FDoc->LogoRueckseite().FileName());

    SetMemoLines(meExtraTextRueckseite, FDoc->KlappTextAussen());

    // A layout name that is not among the templates gives -1, and the grid keeps the cell
    // ReloadLayoutList left.
    const int index = FDoc->Kartenlayouts().IndexOfName(FDoc->Kartenlayout().Name);
    if (index >= 0) {
        // Row and column from the list position, the inverse of ReloadLayoutList's numbering: 7
        // with 3 columns is row 2, column 1.
        dgLayouts->SetRow(index / dgLayouts->ColCount());
        dgLayouts->SetCol(index % dgLayouts->ColCount());
        ApplySelectedLayout();
    }

    QString caption = GetText(QStringLiteral("ID_PROGRAMMNAME"));
    // Only the file name follows the program name, e.g. a card at C:/a/Karte.ztr gives "… -
    // Karte.ztr"; an unsaved card shows the program name alone.
    if (!FDoc->FileName().isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(FDoc->FileName()).fileName();
    setWindowTitle(caption);

    ShowDocumentFont(*cbFont, FDoc->Fontname);
    chLinien->setChecked(FDoc->LinienAnzeigen);
    cbTextZentrierenRueckseite->setChecked(FDoc->TextZentrierenRueckseite);
    // A card of another kind, or another language, changes what the data pages show even
    // while one of them is the page in front.
    ArrangeDataPages(*this);
}

// A card without a font shows Arial.
void ShowDocumentFont(TFontComboBox &picker, const QString &fontName)
{
    const QString name = fontName.isEmpty() ? QStringLiteral("Arial") : fontName;
    picker.SelectFontName(name);
    // When the name is not in the picker's list, the family the font system substitutes for it is
    // tried instead.
    if (picker.SelectedFontName().isEmpty())
        picker.SelectFontName(QFontInfo(QFont(name)).family());
}

// Fits a path into width pixels by cutting the folder part first, so the file name stays readable
// as long as possible.
QString EllipsizePath(const QString &path, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QString ellipsis = QStringLiteral("...");
    // Callers pass native separators, so the last slash or backslash, whichever comes later, marks
    // where the file name starts.
    qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype backslash = path.lastIndexOf(QLatin1Char('\\'));
    cut = std::max(cut, backslash);
    // Without a separator the whole path is the tail and only the elision at the end can shorten
    // it.
    const QString head = cut >= 0 ? path.left(cut) : QString();
    const QString tail = cut >= 0 ? path.mid(cut) : path;
    // Drop characters from the end of the folder part, nearest the file name first.
    for (qsizetype keep = head.size(); keep >= 0; --keep) {
        // Example: head "C:\Users\x", tail "\logo.bmp": tried are "C:\Users\x...\logo.bmp",
        // "C:\Users\...\logo.bmp" and on down to "...\logo.bmp".
        const QString candidate = head.left(keep) + ellipsis + tail;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Not even the file name fits: it loses its end.
    return metrics.elidedText(ellipsis + tail, Qt::ElideRight, width);
}
