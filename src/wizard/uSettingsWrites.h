#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs writes to the settings store, which reach its file together at the end. A store that
// refuses them (a folder that is not writable, a full disk) is reported in one error box over
// parent; the program goes on. False when the writes were refused.
bool WriteSettings(QWidget *parent, const std::function<void()> &writes);
// The message of the first write the store refused, or an empty string; nothing is shown.
QString TrySettingsWrites(const std::function<void()> &writes);
