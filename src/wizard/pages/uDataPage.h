#pragma once

#include "wizard/pages/uWizardPage.h"

#include <QHash>
#include <QList>
#include <QRect>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QFontMetrics;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDIB;
class TQRCodeOption;

// The pages that take what goes on the card (own data, back): text fields whose every change is
// written into the card, memos that refuse Enter when they show their number of lines, a group
// for the extra text of folded cards and a logo group.
class TDataPage : public TWizardPage
{
    Q_OBJECT

public:
    using TWizardPage::TWizardPage;

    // Writes the page's texts into the card.
    virtual void StoreTexts(TDocument &document) const = 0;
    // Captions that a larger system font makes wider get the room they need.
    void TextsApplied() override;
    // Shows and stacks the groups (and the advert) that the card's kind and the language call
    // for; also while the page is in front, as the kind or the language may change then.
    virtual void Arrange() = 0;

    // The lines the memo shows, wrapped lines included.
    static int MemoLineCount(QPlainTextEdit *memo);
    // True when the key must be swallowed: Enter in a memo that already shows maxLines lines.
    static bool LimitMemoLines(QPlainTextEdit *memo, int key, int maxLines);
    // Puts the visible boxes one below the other, 8 pixels apart, from the first box on; a
    // hidden box keeps its place and takes none.
    static void StackGroupBoxes(QWidget *first, std::initializer_list<QWidget *> others);

    // Shows the card's QR code option of the page's side with what to say about it; the logo
    // group grows by the note's lines. Runs on every change of the card.
    void ShowQRCodeOption();

signals:
    // A text control changed (also while the window fills them).
    void TextEdited();
    // A logo was inserted or removed.
    void LogoChanged();

protected:
    struct TLogoGroup
    {
        QGroupBox *Group = nullptr;
        QLabel *FileName = nullptr;
        QPushButton *Insert = nullptr;
        QPushButton *Remove = nullptr;
    };

    // The names of a logo group's components and its caption, in the order they stand.
    struct TLogoNames
    {
        const char *Group;
        const char *Caption;
        const char *CaptionText;
        const char *FileName;
        const char *Insert;
        const char *Remove;
    };

    // A group box of the panel's column.
    QGroupBox *AddGroup(const char *name, const QString &title, int top, int height);
    QLineEdit *AddEdit(QWidget *group, const char *captionName, const QString &caption,
                       const char *name, int top);
    // A memo with its caption on the left; Enter is refused once it shows maxLines lines.
    QPlainTextEdit *AddMemo(QWidget *group, const char *captionName, const QString &caption,
                            const char *name, int top, int height, int maxLines);
    // The extra-text group of folded cards at top, with one memo of 7 lines.
    QGroupBox *AddExtraTextGroup(const char *name, const char *captionName, const char *memoName,
                                 int top, QPlainTextEdit **memo);
    TLogoGroup AddLogoGroup(const TLogoNames &names, int top);
    // The QR code option of side (0 front, else back) under the logo group's buttons: the code
    // takes the logo's place. Switching it sets the card's option.
    TQRCodeOption *AddQRCodeOption(const TLogoGroup &logo, const char *checkName,
                                   const char *noteName, std::uint8_t side);
    TQRCodeOption *QRCodeOption() const { return FQRCode; }

    // The logo's file name shortened to its label, or "<ohne>" and a disabled remove button.
    void ShowLogo(const TLogoGroup &group, const TDIB &logo) const;
    // Asks for a picture file and loads it into the logo; an unreadable file is reported.
    void InsertLogo(TDIB &logo);
    void RemoveLogo(TDIB &logo);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *AddCaption(QWidget *group, const char *name, const QString &text, int top);

    QHash<const QObject *, int> FMemoLimits;
    QGroupBox *FQRCodeGroup = nullptr;
    TQRCodeOption *FQRCode = nullptr;
    // The caption column of each group, in the order the groups were made.
    QList<std::pair<QWidget *, QList<QLabel *>>> FCaptions;
};

// The lines of a memo as the card keeps them: one per paragraph, without an empty line after a
// final line break.
QStringList MemoLines(const QPlainTextEdit *memo);
// Shows the lines in the memo; a memo that already shows them is left alone.
void SetMemoLines(QPlainTextEdit *memo, const QStringList &lines);
void SetEditText(QLineEdit *edit, const QString &text);

// Shortens a path with an ellipsis in its middle until it fits width pixels in the font
// metrics, keeping the file name at its end as far as possible.
QString EllipsizePath(const QString &path, const QFontMetrics &metrics, int width);
