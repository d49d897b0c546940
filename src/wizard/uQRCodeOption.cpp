#include "wizard/uQRCodeOption.h"

#include "drawing/uDefaultView.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace {

constexpr TDefaultText QRCodeTexts[] = {
    {"ID_QRCODEKEINBILDFELD",
     "Das gewählte Layout hat auf dieser Seite kein Bildfeld für den Code."},
    {"ID_QRCODEZUDICHT", "Der Code ist zu dicht zum Scannen (%.2f mm je Punkt): lassen Sie Zeilen "
                         "weg oder wählen Sie ein Layout mit größerem Bildfeld."},
    {"ID_QRCODEZULANG", "Die Kontaktdaten sind zu lang für einen QR-Code: lassen Sie Zeilen weg."},
};
const TTextTable QRCodeTable{"Default", QRCodeTexts};

// The note stands under the check box's text.
constexpr int NoteIndent = 18;
constexpr int NoteGap = 2;

} // namespace

TQRCodeOptionState QRCodeOptionState(const TDocument &document, std::uint8_t side)
{
    TQRCodeOptionState state;
    state.Checked = document.QRCodeOnSide(side);
    state.Enabled = HasQRCodeBox(document, document.Kartenlayout(), side);
    if (!state.Enabled) {
        state.Note = TQRCodeNote::NoPictureBox;
        return state;
    }
    if (!state.Checked)
        return state;
    state.ModuleSize = QRCodeModuleSize(document, document.Kartenlayout(), side);
    if (state.ModuleSize <= 0.0f)
        state.Note = TQRCodeNote::TooLong;
    else if (state.ModuleSize < QRCodeMinModuleSize)
        state.Note = TQRCodeNote::TooDense;
    return state;
}

QString QRCodeNoteText(const TQRCodeOptionState &state)
{
    switch (state.Note) {
    case TQRCodeNote::None:
        return QString();
    case TQRCodeNote::NoPictureBox:
        return QRCodeTable.Text("ID_QRCODEKEINBILDFELD");
    case TQRCodeNote::TooDense: {
        // Rounded down to the shown hundredths: a module just under the limit must not read
        // as the limit itself ("0.30 mm" would contradict "too dense").
        const double shown = std::floor(double(state.ModuleSize) * 100.0 + 1e-4) / 100.0;
        return QRCodeTable.Format("ID_QRCODEZUDICHT", {TFormatArg(shown)});
    }
    case TQRCodeNote::TooLong:
        return QRCodeTable.Text("ID_QRCODEZULANG");
    }
    return QString();
}

void TQRCodeOption::RegisterDefaults()
{
    RegisterTextTable(QRCodeTable);
}

int TQRCodeOption::Bottom() const
{
    const QWidget *last =
        FNote->isVisibleTo(FNote->parentWidget()) ? static_cast<QWidget *>(FNote) : FCheck;
    return last->geometry().bottom() + 1;
}

TQRCodeOption::TQRCodeOption(QWidget *group, const char *checkName, const char *noteName,
                             const QRect &checkBounds, std::uint8_t side)
    : QObject(group),
      FCheck(new QCheckBox(QStringLiteral("&QR-Code mit meinen Kontaktdaten"), group)),
      FNote(new QLabel(group)), FSide(side)
{
    FCheck->setObjectName(QString::fromLatin1(checkName));
    FCheck->setGeometry(checkBounds);
    FNote->setObjectName(QString::fromLatin1(noteName));
    FNote->setGeometry(checkBounds.left() + NoteIndent, checkBounds.bottom() + 1 + NoteGap,
                       checkBounds.width() - NoteIndent, 0);
    FNote->setWordWrap(true);
    FNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FNote->hide();
    // Only the user's click is an edit; Show's setChecked is not.
    connect(FCheck, &QCheckBox::clicked, this, &TQRCodeOption::Toggled);
}

void TQRCodeOption::Show(const TDocument &document)
{
    const TQRCodeOptionState state = QRCodeOptionState(document, FSide);
    const QString note = QRCodeNoteText(state);
    const TShown shown{state.Checked, state.Enabled, note, FNote->font(), FNote->width()};
    if (shown == FShown)
        return;
    FShown = shown;
    FCheck->setChecked(state.Checked);
    FCheck->setEnabled(state.Enabled);
    // The hint of a disabled box also shows where the pointer rests on it.
    FCheck->setToolTip(state.Enabled ? QString() : note);
    FNote->setText(note);
    // A warning stands out from the plain hint of a disabled option.
    const bool warning = state.Note == TQRCodeNote::TooDense || state.Note == TQRCodeNote::TooLong;
    QPalette palette = FNote->parentWidget()->palette();
    if (warning)
        palette.setColor(QPalette::WindowText, QColor(0xa0, 0x00, 0x00));
    else
        palette.setColor(QPalette::WindowText,
                         palette.color(QPalette::Disabled, QPalette::WindowText));
    FNote->setPalette(palette);
    // The note takes the lines its text wraps into in the current language and font.
    FNote->resize(FNote->width(), note.isEmpty() ? 0 : FNote->heightForWidth(FNote->width()));
    FNote->setVisible(!note.isEmpty());
}
