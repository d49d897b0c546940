#pragma once

// The option "QR code with my contact" of one card side, as the data pages show it: a check
// box in the side's logo group (the code takes the logo's place), under it a button choosing
// which of the card's data the code carries (on the back beside a second check box for the
// large code on the back), and a note below that says why the option is unavailable or how
// well the code will scan, and what leaving out an item would gain.

#include <QFont>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class TDocument;

// The smallest module on paper that phone cameras read reliably from a card held in the hand.
inline constexpr float QRCodeMinModuleSize = 0.3f;
// Below this, simulated and real phone cameras miss a good part of the codes.
inline constexpr float QRCodeUnreadableModuleSize = 0.25f;

// What is said beside the option.
enum class TQRCodeNote
{
    None,
    // The layout has no picture box on this side: nowhere to put a code.
    NoPictureBox,
    // The modules come out smaller than QRCodeMinModuleSize.
    TooDense,
    // The modules come out smaller than QRCodeUnreadableModuleSize: often no scan at all.
    Unreadable,
    // The contact does not fit into a QR code at all: nothing would be printed.
    TooLong,
};

struct TQRCodeOptionState
{
    // The layout has a picture box on the side.
    bool Enabled = false;
    // The document's option for the side.
    bool Checked = false;
    TQRCodeNote Note = TQRCodeNote::None;
    // Module size on paper in mm in the side's smallest picture box; 0 without a code.
    float ModuleSize = 0.0f;
    // For a dense code: the items whose leaving out makes the modules larger, with the module
    // size then (largest first, at most three).
    QList<QPair<QString, float>> Gains;
    // A dense code on a two-sided card that could go large on the back.
    bool LargeTip = false;
    // The large code on the front is asked for, but the layout cannot give it room without
    // losing text: the code stays in the logo's box, if at all.
    bool LargeNoRoom = false;
    // For a code under QRCodeUnreadableModuleSize: the module size the contact would get as a
    // MECARD (0 when that is no larger or cannot carry the chosen items), and whether a fax
    // would be left out of it. With the MECARD chosen, MeCardFax says the fax is left out.
    float MeCardModuleSize = 0.0f;
    bool MeCardFax = false;
};

// The option of side (0 front, else back) for the document's card kind and layout. Density and
// length are only judged while the option is on: an option that is off prints nothing.
TQRCodeOptionState QRCodeOptionState(const TDocument &document, std::uint8_t side);
// The localised note for the state; empty when there is nothing to say.
QString QRCodeNoteText(const TQRCodeOptionState &state);

// What the content choice gives: the keys to leave out and whether the code is a MECARD.
struct TQRCodeContent
{
    QStringList Ohne;
    bool MeCard = false;
};
// Asks which items of the document's contact the code carries, with the items now left out
// unticked, and whether it goes as a MECARD; nothing when the user cancels.
std::optional<TQRCodeContent> ChooseQRCodeContent(QWidget *parent, const TDocument &document);

class TQRCodeOption : public QObject
{
    Q_OBJECT

public:
    // The check box on checkBounds inside group, the note below it; the names are the
    // components' names, under which the localiser finds their texts.
    TQRCodeOption(QWidget *group, const char *checkName, const char *noteName,
                  const QRect &checkBounds, std::uint8_t side);

    QCheckBox *Check() const { return FCheck; }
    QPushButton *Content() const { return FContent; }
    // The large code on this side.
    QCheckBox *Large() const { return FLarge; }
    // The lower edge of the option's second row, or of the note while one is shown, in the
    // group.
    int Bottom() const;

    // Shows the document's option with what to say about it; writes nothing to the document.
    void Show(const TDocument &document);

    // Registers the notes with the localiser.
    static void RegisterDefaults();

signals:
    // The user switched the option (not when Show sets it).
    void Toggled(bool on);
    // The user switched the large code on this side.
    void LargeToggled(bool on);
    // The user asked to choose the code's content.
    void ContentClicked();

private:
    // What Show last put on the controls: the card announces every change, and most changes
    // (a keystroke) leave the option and its note as they are.
    struct TShown
    {
        bool Checked = false;
        bool Enabled = false;
        bool Large = false;
        bool LargeEnabled = false;
        QString Note;
        QString Captions;
        QFont Font;
        int Width = -1;
        bool operator==(const TShown &) const = default;
    };

    QCheckBox *FCheck;
    QPushButton *FContent;
    QCheckBox *FLarge;
    QLabel *FNote;
    std::uint8_t FSide;
    TShown FShown;
};
