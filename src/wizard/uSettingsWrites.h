#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs writes to the settings store. A store that refuses one (a folder that is not writable,
// a full disk) is reported in one error box over parent and the rest of writes is skipped; the
// program goes on. False when a write was refused.
bool WriteSettings(QWidget *parent, const std::function<void()> &writes);
// The message of the first write the store refused, or an empty string; nothing is shown.
QString TrySettingsWrites(const std::function<void()> &writes);
