#include "wizard/uSettingsWrites.h"

#include "base/ZettaroError.h"
#include "windows/uMessageBox.h"

QString TrySettingsWrites(const std::function<void()> &writes)
{
    try {
        writes();
    } catch (const EZettaroError &error) {
        return error.Message();
    }
    return QString();
}

bool WriteSettings(QWidget *parent, const std::function<void()> &writes)
{
    const QString refused = TrySettingsWrites(writes);
    if (refused.isEmpty())
        return true;
    MessageDlg(refused, TMsgDlgType::mtError, QMessageBox::Ok, parent);
    return false;
}
