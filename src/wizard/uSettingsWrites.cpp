#include "wizard/uSettingsWrites.h"

#include "base/ZettaroError.h"
#include "settings/uHMRegistry.h"
#include "windows/uMessageBox.h"

QString TrySettingsWrites(const std::function<void()> &writes)
{
    // One write of the store's file for all of them: each value synced on its own costs a
    // flush to disk apiece.
    THMRegIniFile &store = Settings();
    store.BeginWrites();
    QString refused;
    try {
        writes();
    } catch (const EZettaroError &error) {
        refused = error.Message();
    } catch (...) {
        store.EndWrites();
        throw;
    }
    const QString written = store.EndWrites();
    return refused.isEmpty() ? written : refused;
}

bool WriteSettings(QWidget *parent, const std::function<void()> &writes)
{
    const QString refused = TrySettingsWrites(writes);
    if (refused.isEmpty())
        return true;
    MessageDlg(refused, TMsgDlgType::mtError, QMessageBox::Ok, parent);
    return false;
}
