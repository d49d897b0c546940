/*
 * Works out, for one card side, what the QR-code option shows and says, and keeps its controls in
 * step with the document. QRCodeOptionState derives a state from the document: whether there is a
 * picture box, the module size, what leaving out items would gain and whether a MECARD would help.
 * QRCodeNoteText turns that state into one chain of localised sentences. TQRCodeOption::Show puts
 * both on the check boxes, the content button and the note, and skips the work when nothing
 * visible has changed. ChooseQRCodeContent is the modal content choice, whose result the caller
 * writes back.
 */
#include "wizard/uQRCodeOption.h"

#include "drawing/uDefaultView.h"
#include "drawing/uQRCode.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uVCard.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The option's notes, keyed for the localiser with German defaults; each %.2f takes a module size
// in mm.
constexpr TDefaultText QRCodeTexts[] = {
    {"ID_QRCODEKEINBILDFELD",
     "Das gewählte Layout hat auf dieser Seite kein Bildfeld für den Code."},
    {"ID_QRCODEZUDICHT", "Der Code ist zu dicht zum Scannen (%.2f mm je Punkt): lassen Sie Zeilen "
                         "weg oder wählen Sie ein Layout mit größerem Bildfeld."},
    {"ID_QRCODEZULANG", "Die Kontaktdaten sind zu lang für einen QR-Code: lassen Sie Zeilen weg."},
};
const TTextTable QRCodeTable{"Default", QRCodeTexts};

constexpr TDefaultText QRCodeContentTexts[] = {
    {"ID_QRCODEINHALT", "&Inhalt…"},
    {"ID_QRCODEGROSS", "QR-&Code groß auf der Rückseite"},
    {"ID_QRCODEINHALTTITEL", "Inhalt des QR-Codes"},
    {"ID_QRCODEINHALTHINWEIS", "Was der Code von Ihren Daten trägt. Jede Angabe, die Sie "
                               "weglassen, macht seine Punkte größer und leichter zu scannen."},
    {"ID_QRCODEEMPFEHLUNG", "Punkte von %.2f mm: empfohlen sind mindestens 0,3 mm."},
    {"ID_QRCODEUNLESBAR", "Zu dicht: mit %.2f mm je Punkt wird der Code oft nicht zu scannen "
                          "sein (empfohlen sind mindestens 0,3 mm)."},
    {"ID_QRCODEOHNE", "ohne %s: %.2f mm"},
    {"ID_QRCODEGROSSTIPP", "Groß auf der Rückseite gedruckt („QR-Code groß auf der Rückseite“) "
                           "wird er gut lesbar."},
    {"ID_QRCODENAME", "Name"},
    {"ID_QRCODEFIRMA", "Firma"},
    {"ID_QRCODEBERUF", "Beruf"},
    {"ID_QRCODEADRESSE", "Adresse"},
    {"ID_QRCODEGROSSVORNE", "QR-&Code groß vorne"},
    {"ID_QRCODEMECARD", "Als MECARD (kürzer; ein Fax kann er nicht tragen)"},
    {"ID_QRCODEMECARDANGEBOT", "Als MECARD („Inhalt…“): %.2f mm."},
    {"ID_QRCODEMECARDOHNEFAX", "Der MECARD trägt kein Fax: die Faxnummer bleibt im Code weg."},
    {"ID_QRCODEGROSSVORNEKEINPLATZ",
     "Dieses Layout hat auf der Vorderseite keinen Platz für einen großen Code, ohne Text zu "
     "verlieren: der Code bleibt im Bildfeld."},
};
// The content choice and the large-code captions have their own table, so RegisterDefaults
// registers two tables.
const TTextTable QRCodeContentTable{"QRCode", QRCodeContentTexts};

// How an item is named in the note and in the content choice: the fixed items by their kind,
// a contact line by its own text.
QString ItemCaption(const TVCardItem &item)
{
    // Only these four fixed keys get a kind caption; any other key is a contact line and is named
    // by its text, so ChooseQRCodeContent appends ": text" only to the fixed ones.
    if (item.Key == u"Name")
        return QRCodeContentTable.Text("ID_QRCODENAME");
    if (item.Key == u"Firma")
        return QRCodeContentTable.Text("ID_QRCODEFIRMA");
    if (item.Key == u"Beruf")
        return QRCodeContentTable.Text("ID_QRCODEBERUF");
    if (item.Key == u"Adresse")
        return QRCodeContentTable.Text("ID_QRCODEADRESSE");
    return item.Text;
}

// The items of the document's contact, in the current language's name order.
QList<TVCardItem> DocumentItems(const TDocument &document)
{
    // The same items in the same order as the content choice's boxes, so box i always belongs to
    // items[i].
    return VCardItems(VCardDataOf(document), NameOrderOfLanguage(Localizer().LanguageIndex()));
}

// What leaving out each item still carried would make of the module size in a square of size
// mm; the items that gain, largest module first, at most three.
QList<QPair<QString, float>> ContentGains(const TDocument &document, float size, float now)
{
    // For each item still carried, the vCard is encoded again with just that item added to Ohne,
    // and the module size in the same square is measured; for example, if Width() plus twice
    // QRQuietZone comes to 50 modules, a 20 mm square gives 0.4 mm.
    const int language = Localizer().LanguageIndex();
    const TNameOrder order = NameOrderOfLanguage(language);
    const QString region = RegionOfLanguage(language);
    const TVCardData data = VCardDataOf(document);
    QList<QPair<QString, float>> gains;
    for (const TVCardItem &item : VCardItems(data, order)) {
        // An item already left out cannot gain anything by being left out again.
        if (data.Ohne.contains(item.Key))
            continue;
        TVCardData without = data;
        without.Ohne << item.Key;
        const std::shared_ptr<const TQRCode> code =
            TQRCode::Encode(BuildVCard(without, order, region));
        // If the code still cannot be encoded without this item, the item yields no entry.
        if (!code)
            continue;
        const float module = size / float(code->Width() + 2 * QRQuietZone);
        // The 0.1 % margin keeps an item whose removal leaves the code just as wide from counting
        // as a gain when the two sizes differ only by rounding.
        if (module > now * 1.001f)
            gains.append({ItemCaption(item), module});
    }
    // The stable sort keeps equal gains in the items' name order before the list is cut to the
    // three largest.
    std::stable_sort(gains.begin(), gains.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (gains.size() > 3)
        gains.resize(3);
    return gains;
}

// The note stands under the check box's text.
constexpr int NoteIndent = 18;
constexpr int NoteGap = 2;

} // namespace

// large is the back's large flag on the back; on the front it holds only when a large front code
// is asked for and the layout gives it room, and either way it counts as the option being on.
TQRCodeOptionState QRCodeOptionState(const TDocument &document, std::uint8_t side)
{
    TQRCodeOptionState state;
    const bool frontWanted = side == 0 && LargeFrontWanted(document);
    const bool frontFits = frontWanted && LargeFrontFits(document, document.Kartenlayout());
    const bool large = (side != 0 && document.QRCodeGross()) || frontFits;
    state.Checked = document.QRCodeOnSide(side) || large;
    state.Enabled = HasQRCodeBox(document, document.Kartenlayout(), side);
    state.LargeNoRoom = frontWanted && !frontFits;
    // A side without a picture box returns with no module size even when the option is on;
    // LargeNoRoom is already set, so the note can still name it.
    if (!state.Enabled) {
        state.Note = TQRCodeNote::NoPictureBox;
        return state;
    }
    // An option that is off gets no measurement and no note.
    if (!state.Checked)
        return state;
    state.ModuleSize = QRCodeModuleSize(document, document.Kartenlayout(), side);
    // A size of 0 or less means no code could be built. Otherwise the stricter limit is tested
    // first: 0.2 mm is Unreadable, 0.27 mm is TooDense, and 0.3 mm or more leaves Note at None.
    if (state.ModuleSize <= 0.0f)
        state.Note = TQRCodeNote::TooLong;
    else if (state.ModuleSize < QRCodeUnreadableModuleSize)
        state.Note = TQRCodeNote::Unreadable;
    else if (state.ModuleSize < QRCodeMinModuleSize)
        state.Note = TQRCodeNote::TooDense;
    const bool dense = state.Note == TQRCodeNote::Unreadable || state.Note == TQRCodeNote::TooDense;
    // The tip to go large on the back is given only on a two-sided card whose code is not already
    // large.
    state.LargeTip = dense && document.MitRueckseite() && !large;
    const float square = QRCodeSquareSize(document, document.Kartenlayout(), side);
    // Gains are not computed for a MECARD code, because ContentGains measures vCard encodings.
    if (dense && !document.QRCodeMeCard())
        state.Gains = ContentGains(document, square, state.ModuleSize);
    const TMeCard mecard = MeCardOfVCard(DocumentVCard(document));
    // With the MECARD chosen, only its fax flag is passed on, and only when the MECARD text is not
    // empty.
    if (document.QRCodeMeCard()) {
        state.MeCardFax = !mecard.Text.isEmpty() && mecard.FaxLeftOut;
    } else if (state.Note == TQRCodeNote::Unreadable && !mecard.Text.isEmpty()) {
        if (const std::shared_ptr<const TQRCode> code = TQRCode::Encode(mecard.Text)) {
            const float module = square / float(code->Width() + 2 * QRQuietZone);
            if (module > state.ModuleSize * 1.001f) {
                state.MeCardModuleSize = module;
                state.MeCardFax = mecard.FaxLeftOut;
            }
        }
    }
    return state;
}

namespace {

// Rounded down to the shown hundredths: a module just under a limit must not read as the limit
// itself ("0.30 mm" would contradict "too dense").
double ShownModuleSize(float size)
{
    // The 1e-4 nudge keeps float noise from losing a hundredth: 0.29f is 28.99999… after scaling
    // and would floor to 0.28, but with the nudge it shows 0.29. A value such as 0.2999 still
    // shows as 0.29.
    return std::floor(double(size) * 100.0 + 1e-4) / 100.0;
}

} // namespace

// No picture box and a code that is too long each end the note with a single sentence. Otherwise
// the density note, the gains, the large tip, the MECARD offer, the fax remark and the no-room
// remark are appended in that order, each after a space.
QString QRCodeNoteText(const TQRCodeOptionState &state)
{
    QString text;
    const QString noRoom = state.LargeNoRoom
                               ? QRCodeContentTable.Text("ID_QRCODEGROSSVORNEKEINPLATZ")
                               : QString();
    switch (state.Note) {
    case TQRCodeNote::None:
        break;
    case TQRCodeNote::NoPictureBox:
        // When the large front code was asked for without room, that message takes the place of
        // the no-picture-box one.
        return noRoom.isEmpty() ? QRCodeTable.Text("ID_QRCODEKEINBILDFELD") : noRoom;
    case TQRCodeNote::TooLong:
        return QRCodeTable.Text("ID_QRCODEZULANG");
    case TQRCodeNote::TooDense:
        text = QRCodeContentTable.Format("ID_QRCODEEMPFEHLUNG",
                                         {TFormatArg(ShownModuleSize(state.ModuleSize))});
        break;
    case TQRCodeNote::Unreadable:
        text = QRCodeContentTable.Format("ID_QRCODEUNLESBAR",
                                         {TFormatArg(ShownModuleSize(state.ModuleSize))});
        break;
    }
    QStringList gains;
    for (const auto &[item, size] : state.Gains)
        gains << QRCodeContentTable.Format("ID_QRCODEOHNE",
                                           {TFormatArg(item), TFormatArg(ShownModuleSize(size))});
    if (!gains.isEmpty())
        text += u' ' + gains.join(QStringLiteral("; ")) + u'.';
    if (state.LargeTip)
        text += u' ' + QRCodeContentTable.Text("ID_QRCODEGROSSTIPP");
    if (state.MeCardModuleSize > 0.0f)
        text += u' ' + QRCodeContentTable.Format("ID_QRCODEMECARDANGEBOT",
                                                 {TFormatArg(ShownModuleSize(state.MeCardModuleSize))});
    if (state.MeCardFax)
        text += u' ' + QRCodeContentTable.Text("ID_QRCODEMECARDOHNEFAX");
    if (!noRoom.isEmpty())
        text += u' ' + noRoom;
    // Trimming drops the leading space that is left when Note is None but later parts were added.
    return text.trimmed();
}

std::optional<TQRCodeContent> ChooseQRCodeContent(QWidget *parent, const TDocument &document)
{
    // The dialog lives on the stack, and every widget made here is its child, so all of them go
    // with it on return.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("QRCodeInhalt"));
    dialog.setWindowTitle(QRCodeContentTable.Text("ID_QRCODEINHALTTITEL"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *hint = new QLabel(QRCodeContentTable.Text("ID_QRCODEINHALTHINWEIS"), &dialog);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    const QList<TVCardItem> items = DocumentItems(document);
    QList<QCheckBox *> boxes;
    for (const TVCardItem &item : items) {
        // The fixed items show what the card says for them, too.
        QString caption = ItemCaption(item);
        if (caption != item.Text)
            caption += QStringLiteral(": ") + item.Text;
        auto *box = new QCheckBox(caption, &dialog);
        box->setObjectName(QStringLiteral("chInhalt") + item.Key);
        // A box starts ticked unless its key is already among the document's left-out keys.
        box->setChecked(!document.QRCodeOhne().contains(item.Key));
        layout->addWidget(box);
        boxes << box;
    }
    auto *mecard = new QCheckBox(QRCodeContentTable.Text("ID_QRCODEMECARD"), &dialog);
    mecard->setObjectName(QStringLiteral("chInhaltMECARD"));
    mecard->setChecked(document.QRCodeMeCard());
    layout->addWidget(mecard);
    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancelling returns nothing, so the caller leaves the document unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Keys of items the card no longer has stay as they are: the choice of a line survives
    // while it is empty for a moment.
    QStringList ohne = document.QRCodeOhne();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Each shown key is first removed and then added again only when its box is unticked, so
        // no key appears twice.
        ohne.removeAll(items[i].Key);
        if (!boxes[i]->isChecked())
            ohne << items[i].Key;
    }
    return TQRCodeContent{ohne, mecard->isChecked()};
}

// Hands both text tables to the localiser.
void TQRCodeOption::RegisterDefaults()
{
    RegisterTextTable(QRCodeTable);
    RegisterTextTable(QRCodeContentTable);
}

int TQRCodeOption::Bottom() const
{
    // Visibility is judged against the group rather than the screen, so the answer holds while the
    // page is hidden; the +1 turns the last pixel row into the edge below it.
    const QWidget *last = FNote->isVisibleTo(FNote->parentWidget()) ? static_cast<QWidget *>(FNote)
                                                                    : FContent;
    return last->geometry().bottom() + 1;
}

namespace {
constexpr int ContentWidth = 92;
constexpr int RowGap = 4;
} // namespace

// The content button sits at the right end of the second row, two pixels above it and four pixels
// taller than the check box. The large-code box fills the rest of that row, with a gap of four
// pixels. The note starts below the button, indented, with zero height until Show sizes it.
TQRCodeOption::TQRCodeOption(QWidget *group, const char *checkName, const char *noteName,
                             const QRect &checkBounds, std::uint8_t side)
    : QObject(group),
      FCheck(new QCheckBox(QStringLiteral("&QR-Code mit meinen Kontaktdaten"), group)),
      FContent(new QPushButton(group)), FNote(new QLabel(group)), FSide(side)
{
    FCheck->setObjectName(QString::fromLatin1(checkName));
    FCheck->setGeometry(checkBounds);
    // The second row: the content button at its right end, on the back the large code's
    // check box before it.
    const int row = checkBounds.bottom() + 1 + RowGap;
    FContent->setObjectName(QString::fromLatin1(checkName) + QStringLiteral("Inhalt"));
    FContent->setGeometry(checkBounds.right() + 1 - ContentWidth, row - 2, ContentWidth,
                          checkBounds.height() + 4);
    // The large-code box is made for both sides; Show hides it where it does not apply.
    FLarge = new QCheckBox(group);
    FLarge->setObjectName(QString::fromLatin1(checkName) + QStringLiteral("Gross"));
    FLarge->setGeometry(checkBounds.left(), row, checkBounds.width() - ContentWidth - 4,
                        checkBounds.height());
    // Like the main box, it reports only clicks, so Show's setChecked sends no signal.
    connect(FLarge, &QCheckBox::clicked, this, &TQRCodeOption::LargeToggled);
    FNote->setObjectName(QString::fromLatin1(noteName));
    FNote->setGeometry(checkBounds.left() + NoteIndent, FContent->geometry().bottom() + 1 + NoteGap,
                       checkBounds.width() - NoteIndent, 0);
    FNote->setWordWrap(true);
    FNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FNote->hide();
    // Only the user's click is an edit; Show's setChecked is not.
    connect(FCheck, &QCheckBox::clicked, this, &TQRCodeOption::Toggled);
    connect(FContent, &QPushButton::clicked, this, &TQRCodeOption::ContentClicked);
}

void TQRCodeOption::Show(const TDocument &document)
{
    // The note text is built on every call, because the comparison below needs it.
    const TQRCodeOptionState state = QRCodeOptionState(document, FSide);
    const QString note = QRCodeNoteText(state);
    // Each side reads its own flag: the back reads QRCodeGross, and the front reads
    // QRCodeGrossVorderseite.
    const bool large = FSide != 0 ? document.QRCodeGross() : document.QRCodeGrossVorderseite();
    // The front's large code is for one-sided flat cards; the back's for two-sided ones.
    const bool largeEnabled =
        FSide != 0 || (!document.MitRueckseite() && document.Kartentyp() == 0);
    // A front large code that has no room is not in force, so the main box stays usable.
    const bool largeInForce = large && (FSide != 0 || !state.LargeNoRoom);
    // The captions of the controls made here come from this unit's texts.
    const QString largeCaption =
        QRCodeContentTable.Text(FSide != 0 ? "ID_QRCODEGROSS" : "ID_QRCODEGROSSVORNE");
    const QString captions = QRCodeContentTable.Text("ID_QRCODEINHALT") + u'\n' + largeCaption;
    // The note's font and width are compared as well because its wrapped height depends on them,
    // and the captions because a change of language alters them.
    const TShown shown{document.QRCodeOnSide(FSide), state.Enabled, large, largeEnabled, note,
                       captions, FNote->font(), FNote->width()};
    if (shown == FShown)
        return;
    FShown = shown;
    FContent->setText(QRCodeContentTable.Text("ID_QRCODEINHALT"));
    // The content choice is offered only while the option is on and the side has a picture box.
    FContent->setEnabled(state.Checked && state.Enabled);
    FLarge->setText(largeCaption);
    FLarge->setChecked(large);
    // Where it does not apply (a two-sided or folded card's front) it is not offered at all.
    FLarge->setVisible(largeEnabled);
    FCheck->setChecked(document.QRCodeOnSide(FSide));
    // The large code takes the place of the code in the logo's box.
    FCheck->setEnabled(state.Enabled && !largeInForce);
    // The hint of a disabled box also shows where the pointer rests on it.
    FCheck->setToolTip(state.Enabled ? QString() : note);
    FNote->setText(note);
    // A warning stands out from the plain hint of a disabled option.
    const bool warning = state.Note == TQRCodeNote::TooDense ||
                         state.Note == TQRCodeNote::Unreadable ||
                         state.Note == TQRCodeNote::TooLong;
    // The palette and the font are taken afresh from the group, so a former warning's colour or
    // bold type is not carried over.
    QPalette palette = FNote->parentWidget()->palette();
    if (warning)
        palette.setColor(QPalette::WindowText, QColor(0xa0, 0x00, 0x00));
    else
        palette.setColor(QPalette::WindowText,
                         palette.color(QPalette::Disabled, QPalette::WindowText));
    FNote->setPalette(palette);
    QFont font = FNote->parentWidget()->font();
    font.setBold(state.Note == TQRCodeNote::Unreadable);
    FNote->setFont(font);
    // The note takes the lines its text wraps into in the current language and font.
    FNote->resize(FNote->width(), note.isEmpty() ? 0 : FNote->heightForWidth(FNote->width()));
    FNote->setVisible(!note.isEmpty());
}
