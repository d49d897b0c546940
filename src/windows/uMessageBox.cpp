/*
 * Builds and shows the toolkit's message boxes. PrepareMessageBox sets a box's icon, caption,
 * plain text and standard buttons, then gives each button on the box the loaded language's
 * standard text where one exists. MessageDlg hands the text, type and buttons to the installed
 * user interaction and casts its answer back to a toolkit button. ShowMessage is MessageDlg with
 * the custom type and only an OK button.
 */
#include "uMessageBox.h"

#include "localisation/ulocalize.h"

#include <QAbstractButton>
#include <QGuiApplication>

// The interaction passes buttons on as they are: its values are the toolkit's.
static_assert(unsigned(TMsgButton::Ok) == QMessageBox::Ok &&
              unsigned(TMsgButton::Yes) == QMessageBox::Yes &&
              unsigned(TMsgButton::YesToAll) == QMessageBox::YesToAll &&
              unsigned(TMsgButton::No) == QMessageBox::No &&
              unsigned(TMsgButton::NoToAll) == QMessageBox::NoToAll &&
              unsigned(TMsgButton::Abort) == QMessageBox::Abort &&
              unsigned(TMsgButton::Retry) == QMessageBox::Retry &&
              unsigned(TMsgButton::Ignore) == QMessageBox::Ignore &&
              unsigned(TMsgButton::Cancel) == QMessageBox::Cancel &&
              unsigned(TMsgButton::Help) == QMessageBox::Help);

namespace {

// Pairs a toolkit button with the language key of its text; ButtonTexts lists each of the ten
// buttons once.
struct TButtonText
{
    QMessageBox::StandardButton Button;
    const char *Key;
};

const TButtonText ButtonTexts[] = {
    {QMessageBox::Yes, "IDS_mbYes"},         {QMessageBox::No, "IDS_mbNo"},
    {QMessageBox::Ok, "IDS_mbOK"},           {QMessageBox::Cancel, "IDS_mbCancel"},
    {QMessageBox::Help, "IDS_mbHelp"},       {QMessageBox::Abort, "IDS_mbAbort"},
    {QMessageBox::Retry, "IDS_mbRetry"},     {QMessageBox::Ignore, "IDS_mbIgnore"},
    {QMessageBox::NoToAll, "IDS_mbNoToAll"}, {QMessageBox::YesToAll, "IDS_mbYesToAll"},
};

// The caption before any language is loaded, and the standard text that replaces it.
QString caption(TMsgDlgType type)
{
    // Every type but mtCustom sets both a key and the toolkit's translated fallback; mtCustom
    // returns the application's display name without any language lookup.
    const char *key = nullptr;
    QString builtIn;
    switch (type) {
    case TMsgDlgType::mtWarning:
        key = "IDS_mtWarning";
        builtIn = QMessageBox::tr("Warning");
        break;
    case TMsgDlgType::mtError:
        key = "IDS_mtError";
        builtIn = QMessageBox::tr("Error");
        break;
    case TMsgDlgType::mtInformation:
        key = "IDS_mtInformation";
        builtIn = QMessageBox::tr("Information");
        break;
    case TMsgDlgType::mtConfirmation:
        key = "IDS_mtConfimation";
        builtIn = QMessageBox::tr("Confirm");
        break;
    case TMsgDlgType::mtCustom:
        return QGuiApplication::applicationDisplayName();
    }
    // The loaded language's text wins; when it has none for the key, the toolkit's translation
    // stands in.
    return Localizer().StandardText(QLatin1String(key)).value_or(builtIn);
}

QMessageBox::Icon icon(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        break;
    }
    // mtCustom, and any value outside the listed types, shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

void PrepareMessageBox(QMessageBox &box, const QString &text, TMsgDlgType type,
                       QMessageBox::StandardButtons buttons)
{
    box.setIcon(icon(type));
    box.setWindowTitle(caption(type));
    box.setText(text);
    // Plain text, so a message containing markup characters is shown as written rather than
    // interpreted.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(buttons);
    // Only the buttons in the set just given exist on the box; the others give null and are
    // skipped. A present button keeps the toolkit's text when the language has no entry for it.
    for (const TButtonText &b : ButtonTexts) {
        QAbstractButton *button = box.button(b.Button);
        if (!button)
            continue;
        if (const std::optional<QString> text = Localizer().StandardText(QLatin1String(b.Key)))
            button->setText(*text);
    }
}

QMessageBox::StandardButton MessageDlg(const QString &text, TMsgDlgType type,
                                       QMessageBox::StandardButtons buttons, QWidget *parent)
{
    // The flags pass through their integer value. This only works because the static assertion
    // above keeps both enumerations equal, value for value.
    return QMessageBox::StandardButton(
        UserInteraction().ShowMessage(text, type, TMsgButtons::fromInt(buttons.toInt()), parent));
}

void ShowMessage(const QString &text, QWidget *parent)
{
    MessageDlg(text, TMsgDlgType::mtCustom, QMessageBox::Ok, parent);
}
