/*
 * Reads and writes a printer's TPrintPosition in its section of the settings store. Load reads
 * each value through ReadValue, which treats a value that is not a finite float as missing. It
 * then gives a missing front offset 0, leaves a missing back offset unset and gives a missing
 * scale 1, clamping offsets to plus or minus MaxOffset and scales to MinScale..MaxScale. Save
 * writes the front offsets every time, writes or deletes the back offsets to match whether they
 * are set, and writes a scale only when it is not 1 or already stored. The overloads without a
 * store work on Settings().
 */
#include "printing/uPrintPosition.h"

#include "settings/uHMRegistry.h"

#include <cmath>

namespace {

const QString KeyFrontX = QStringLiteral("FOffsetX");
const QString KeyFrontY = QStringLiteral("FOffsetY");
const QString KeyBackX = QStringLiteral("BOffsetX");
const QString KeyBackY = QStringLiteral("BOffsetY");
const QString KeyScaleX = QStringLiteral("FScaleX");
const QString KeyScaleY = QStringLiteral("FScaleY");
// Stored to what they mean on paper: offsets to 0.01 mm, scales to a millionth.
constexpr int OffsetDecimals = 2;
constexpr int ScaleDecimals = 6;

std::optional<float> ReadValue(const THMRegIniFile &store, const QString &section,
                               const QString &name)
{
    if (!store.ValueExists(section, name))
        return std::nullopt;
    // NaN as the fallback means that, if ReadFloat returns its default, the finiteness check below
    // turns it into a missing value.
    const double value = store.ReadFloat(section, name, std::nan(""));
    // A value that does not read as a finite number (or does not fit a float) is as good as
    // missing: printing with it would put nothing where it belongs.
    if (!std::isfinite(value) || !std::isfinite(float(value)))
        return std::nullopt;
    return float(value);
}

// Removing an unset back offset matters: a stale stored entry would otherwise be read back by Load
// instead of falling back to the front offset.
void WriteOptional(THMRegIniFile &store, const QString &section, const QString &name,
                   std::optional<float> value)
{
    if (value)
        store.WriteFloat(section, name, *value, OffsetDecimals);
    else if (store.ValueExists(section, name))
        store.DeleteValue(section, name);
}

void WriteScale(THMRegIniFile &store, const QString &section, const QString &name, float value)
{
    // A scale that is back at 1 is still written when an entry exists; skipping it would leave the
    // old correction in the store to be read again.
    if (value != 1.0f || store.ValueExists(section, name))
        store.WriteFloat(section, name, value, ScaleDecimals);
}

} // namespace

namespace PrintPosition {

float ClampOffset(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    // Example: 25 gives 20, -30 gives -20, and NaN gives 0.
    return value < -MaxOffset ? -MaxOffset : (value > MaxOffset ? MaxOffset : value);
}

float ClampScale(float value)
{
    if (!std::isfinite(value))
        return 1.0f;
    // Example: 1.05 gives 1.02, 0.9 gives 0.98, and infinity gives 1.
    return value < MinScale ? MinScale : (value > MaxScale ? MaxScale : value);
}

QString SettingsSection(const QString &printerKey)
{
    return QStringLiteral("Druckposition\\") + printerKey;
}

TPrintPosition Load(THMRegIniFile &store, const QString &printerKey)
{
    const QString section = SettingsSection(printerKey);
    TPrintPosition position;
    // Only a value that is present is clamped; an absent back offset stays nullopt so BackPass
    // falls back to the front offset.
    const auto offset = [&](const QString &name) -> std::optional<float> {
        if (const std::optional<float> value = ReadValue(store, section, name))
            return ClampOffset(*value);
        return std::nullopt;
    };
    position.FrontX = offset(KeyFrontX).value_or(0.0f);
    position.FrontY = offset(KeyFrontY).value_or(0.0f);
    position.BackX = offset(KeyBackX);
    position.BackY = offset(KeyBackY);
    // The default of 1 is applied before clamping, so a missing scale and one read as 1 end the
    // same.
    position.ScaleX = ClampScale(ReadValue(store, section, KeyScaleX).value_or(1.0f));
    position.ScaleY = ClampScale(ReadValue(store, section, KeyScaleY).value_or(1.0f));
    return position;
}

TPrintPosition Load(const QString &printerKey)
{
    return Load(Settings(), printerKey);
}

void Save(THMRegIniFile &store, const QString &printerKey, const TPrintPosition &position)
{
    const QString section = SettingsSection(printerKey);
    // Front offsets are written even when they are 0, so the section always carries them after a
    // save.
    store.WriteFloat(section, KeyFrontX, position.FrontX, OffsetDecimals);
    store.WriteFloat(section, KeyFrontY, position.FrontY, OffsetDecimals);
    WriteOptional(store, section, KeyBackX, position.BackX);
    WriteOptional(store, section, KeyBackY, position.BackY);
    WriteScale(store, section, KeyScaleX, position.ScaleX);
    WriteScale(store, section, KeyScaleY, position.ScaleY);
}

void Save(const QString &printerKey, const TPrintPosition &position)
{
    Save(Settings(), printerKey, position);
}

} // namespace PrintPosition
