/*
 * Builds the data page's controls and keeps them in step with the document. Group boxes, captions,
 * one-line edits, memos, logo groups and the QR code option are each made by a helper that places
 * them on a shared caption and edit column. Captions are collected per group so that TextsApplied
 * can fit each group's column after a language change. Memos are limited in their number of lines
 * through the page's event filter. Logo changes go through the TDIB and are announced with
 * LogoChanged, and free helpers convert memo text to lines, set texts only when they differ and
 * shorten file paths to fit a label.
 */
#include "wizard/pages/uDataPage.h"

#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "images/uDIB.h"
#include "model/uDocument.h"
#include "windows/uMessageBox.h"
#include "wizard/uCaptionFit.h"
#include "wizard/uFileChoice.h"
#include "wizard/uQRCodeOption.h"
#include "wizard/uWizardControls.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QValidator>

#include <algorithm>

using WizardDesign::GroupLeft;
using WizardDesign::GroupWidth;

namespace {
// Column of the captions and of the edits inside the data groups.
constexpr int CaptionLeft = 8;
constexpr int CaptionWidth = 106;
// The caption column ends at 8 + 106 = 114, so the edits start 3 pixels to its right.
constexpr int EditLeft = 117;
constexpr int EditWidth = 210;
// A caption stands a little lower than the top of its edit, on the line of the edit's text.
constexpr int CaptionDrop = 3;
// Below the last control of the logo group.
constexpr int LogoGroupMargin = 10;
} // namespace

// Keeps a one-line edit to one line: a line break pasted or typed into it becomes a blank, as a
// card holds the field on one line.
class TSingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // Every input is accepted once SingleLine has rewritten it in place, so a paste is changed
    // rather than refused; the cursor position is not touched.
    State validate(QString &input, int &) const override
    {
        input = TDocument::SingleLine(input);
        return Acceptable;
    }
};

QGroupBox *TDataPage::AddGroup(const char *name, const QString &title, int top, int height)
{
    return NewGroup(Panel(), name, title, QRect(GroupLeft, top, GroupWidth, height));
}

// Captions are kept in FCaptions per group, in the order each group got its first caption, so each
// group's captions can be fitted as a column of their own.
QLabel *TDataPage::AddCaption(QWidget *group, const char *name, const QString &text, int top)
{
    QLabel *label = NewLabel(group, name, text, QRect(CaptionLeft, top, CaptionWidth, 17));
    const auto column = std::find_if(FCaptions.begin(), FCaptions.end(),
                                     [group](const auto &entry) { return entry.first == group; });
    if (column == FCaptions.end())
        FCaptions.append(std::pair<QWidget *, QList<QLabel *>>(group, {label}));
    else
        column->second.append(label);
    return label;
}

void TDataPage::TextsApplied()
{
    // Each group's captions go to FitCaptionColumn separately, all against the edits' left edge.
    for (const auto &[group, captions] : FCaptions)
        CaptionFit::FitCaptionColumn(captions, EditLeft);
    // Another language may show or hide the page's advert.
    if (HasDoc())
        Arrange();
}

QLineEdit *TDataPage::AddEdit(QWidget *group, const char *captionName, const QString &caption,
                              const char *name, int top)
{
    // The caption sits CaptionDrop pixels lower than the edit so that both texts share one line.
    QLabel *label = AddCaption(group, captionName, caption, top + CaptionDrop);
    auto *edit = new QLineEdit(group);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(EditLeft, top, EditWidth, 22);
    // The validator is a child of the edit and is deleted with it.
    edit->setValidator(new TSingleLineValidator(edit));
    // The caption names the edit for screen readers (and follows the language).
    label->setBuddy(edit);
    // textChanged also fires when the program sets the text; SetEditText avoids that when nothing
    // changes.
    connect(edit, &QLineEdit::textChanged, this, &TDataPage::TextEdited);
    return edit;
}

QPlainTextEdit *TDataPage::AddMemo(QWidget *group, const char *captionName, const QString &caption,
                                   const char *name, int top, int height, int maxLines)
{
    QLabel *label = AddCaption(group, captionName, caption, top + CaptionDrop);
    QPlainTextEdit *memo = NewMemo(group, name, QRect(EditLeft, top, EditWidth, height));
    label->setBuddy(memo);
    // The limit is looked up by eventFilter on every key press in this memo.
    FMemoLimits.insert(memo, maxLines);
    memo->installEventFilter(this);
    connect(memo, &QPlainTextEdit::textChanged, this, &TDataPage::TextEdited);
    return memo;
}

QGroupBox *TDataPage::AddExtraTextGroup(const char *name, const char *captionName,
                                        const char *memoName, int top, QPlainTextEdit **memo)
{
    QGroupBox *group = AddGroup(name, QStringLiteral("ExtraText"), top, 88);
    *memo = AddMemo(group, captionName, QStringLiteral("Te&xt:"), memoName, 20, 60, 7);
    return group;
}

TDataPage::TLogoGroup TDataPage::AddLogoGroup(const TLogoNames &names, int top)
{
    TLogoGroup logo;
    // The height 89 holds only until AddQRCodeOption resizes the group to the option.
    logo.Group = AddGroup(names.Group, QStringLiteral("Logo"), top, 89);
    AddCaption(logo.Group, names.Caption, QString::fromUtf8(names.CaptionText), 24);
    logo.FileName =
        NewLabel(logo.Group, names.FileName, QString(), QRect(EditLeft, 24, EditWidth, 17));
    logo.Insert = NewButton(logo.Group, names.Insert, QStringLiteral("Einfü&gen"),
                            QRect(EditLeft, 50, 90, 25));
    logo.Remove = NewButton(logo.Group, names.Remove, QStringLiteral("Ent&fernen"),
                            QRect(EditLeft + 98, 50, 90, 25));
    return logo;
}

TQRCodeOption *TDataPage::AddQRCodeOption(const TLogoGroup &logo, const char *checkName,
                                          const char *noteName, std::uint8_t side)
{
    // Across the group under the buttons: the option's caption is longer than an edit is wide.
    const QRect bounds(CaptionLeft, logo.Insert->geometry().bottom() + 1 + 7,
                       GroupWidth - 2 * CaptionLeft, 19);
    FQRCodeGroup = logo.Group;
    FQRCode = new TQRCodeOption(logo.Group, checkName, noteName, bounds, side);
    // The group ends LogoGroupMargin below the option, whatever height the option takes.
    FQRCodeGroup->resize(FQRCodeGroup->width(), FQRCode->Bottom() + LogoGroupMargin);
    // Side 0 is the front; any other value sets the back's flags.
    connect(FQRCode, &TQRCodeOption::Toggled, this, [this, side](bool on) {
        if (!HasDoc())
            return;
        if (side == 0)
            Doc().SetQRCodeVorderseite(on);
        else
            Doc().SetQRCodeRueckseite(on);
    });
    connect(FQRCode, &TQRCodeOption::LargeToggled, this, [this, side](bool on) {
        if (!HasDoc())
            return;
        if (side == 0)
            Doc().SetQRCodeGrossVorderseite(on);
        else
            Doc().SetQRCodeGross(on);
    });
    connect(FQRCode, &TQRCodeOption::ContentClicked, this, [this]() {
        if (!HasDoc())
            return;
        // Without a chosen content the document keeps its settings.
        if (const std::optional<TQRCodeContent> content = ChooseQRCodeContent(this, Doc())) {
            Doc().SetQRCodeOhne(content->Ohne);
            Doc().SetQRCodeMeCard(content->MeCard);
        }
    });
    return FQRCode;
}

// The option's height can change with the document, so the group is resized and the page
// rearranged only when the height really differs.
void TDataPage::ShowQRCodeOption()
{
    if (!FQRCode || !HasDoc())
        return;
    FQRCode->Show(Doc());
    const int height = FQRCode->Bottom() + LogoGroupMargin;
    if (FQRCodeGroup->height() != height) {
        FQRCodeGroup->resize(FQRCodeGroup->width(), height);
        Arrange();
    }
}

// Counts the lines as shown, wrapped ones included: each block is laid out first, and a block
// without lines still counts as one. Two paragraphs, one wrapped over three lines, give 4.
int TDataPage::MemoLineCount(QPlainTextEdit *memo)
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(memo->document()->documentLayout());
    int count = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        if (layout)
            layout->ensureBlockLayout(block);
        const int lines = block.layout() ? block.layout()->lineCount() : 0;
        count += std::max(1, lines);
    }
    return count;
}

bool TDataPage::LimitMemoLines(QPlainTextEdit *memo, int key, int maxLines)
{
    // Only Return and Enter are checked; all other keys pass.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // With maxLines 7, Enter is refused with a beep once 7 lines are shown.
    if (MemoLineCount(memo) < maxLines)
        return false;
    QApplication::beep();
    return true;
}

// The first box stays where it is. Each visible box follows below the last visible one with a gap
// of 8, and hidden boxes are skipped. isVisibleTo works before the window is shown. With the first
// box at 10 and 88 high, the next box goes to 106.
void TDataPage::StackGroupBoxes(QWidget *first, std::initializer_list<QWidget *> others)
{
    int y = first->y();
    if (first->isVisibleTo(first->parentWidget()))
        y += first->height() + 8;
    for (QWidget *box : others) {
        if (!box->isVisibleTo(box->parentWidget()))
            continue;
        box->move(box->x(), y);
        y = box->y() + box->height() + 8;
    }
}

bool TDataPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (const auto limit = FMemoLimits.constFind(watched); limit != FMemoLimits.constEnd()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Returning true swallows the key, so the memo never receives it.
            if (LimitMemoLines(static_cast<QPlainTextEdit *>(watched), key->key(), *limit))
                return true;
        }
    }
    return TWizardPage::eventFilter(watched, event);
}

// Without a file name, the label shows the translated "none" text in angle brackets and Remove is
// disabled. Otherwise the native path is shortened to the label's width and the full path is given
// in the tooltip.
void TDataPage::ShowLogo(const TLogoGroup &group, const TDIB &logo) const
{
    const QString &fileName = logo.FileName();
    if (fileName.isEmpty()) {
        group.FileName->setText(QStringLiteral("<") + GetText(QStringLiteral("ID_OHNE")) +
                                QStringLiteral(">"));
        group.FileName->setToolTip(QString());
        group.Remove->setEnabled(false);
    } else {
        group.FileName->setText(EllipsizePath(QDir::toNativeSeparators(fileName),
                                              group.FileName->fontMetrics(),
                                              group.FileName->width() - 1));
        group.FileName->setToolTip(fileName);
        group.Remove->setEnabled(true);
    }
}

void TDataPage::InsertLogo(TDIB &logo)
{
    // The side's own logo is proposed, in its folder, so that a similar one is found nearby.
    const QString fileName = FileChoice::Ask(
        TFileKind::Logo,
        FileChoice::Question(TFileKind::Logo, false, GetText(QStringLiteral("ID_LOGOLADEN")),
                             logo.FileName(), QFileInfo(logo.FileName()).fileName()),
        DialogParent());
    // An empty name means the dialog was cancelled: the logo and the signal are left alone.
    if (fileName.isEmpty())
        return;
    try {
        logo.LoadFromFile(fileName);
    } catch (const EZettaroError &error) {
        MessageDlg(logo.FailureText(error.Message()), TMsgDlgType::mtError, QMessageBox::Ok,
                   DialogParent());
        return;
    }
    emit LogoChanged();
}

void TDataPage::RemoveLogo(TDIB &logo)
{
    logo.Clear();
    emit LogoChanged();
}

// Empty text gives no lines, and one trailing empty line is dropped: "a\nb\n" gives a and b, and
// "\n" gives one empty line.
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

void SetMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    // The text is set only when it differs, so no textChanged fires and the cursor stays in place.
    const QString text = lines.join(QLatin1Char('\n'));
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

void SetEditText(QLineEdit *edit, const QString &text)
{
    // The same guard applies to one-line edits.
    if (edit->text() != text)
        edit->setText(text);
}

// The path is cut at its last slash or backslash, and the tail keeps that separator. For
// "C:\Logos\firm\a.png" the candidates go "C:\Logos\firm...\a.png", "C:\Logos\fir...\a.png" and so
// on down to "...\a.png". The first candidate that fits is returned.
QString EllipsizePath(const QString &path, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QString ellipsis = QStringLiteral("...");
    qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype backslash = path.lastIndexOf(QLatin1Char('\\'));
    cut = std::max(cut, backslash);
    const QString head = cut >= 0 ? path.left(cut) : QString();
    const QString tail = cut >= 0 ? path.mid(cut) : path;
    // Drop characters from the end of the folder part, nearest the file name first.
    for (qsizetype keep = head.size(); keep >= 0; --keep) {
        const QString candidate = head.left(keep) + ellipsis + tail;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Not even the file name fits: it loses its end.
    return metrics.elidedText(ellipsis + tail, Qt::ElideRight, width);
}
