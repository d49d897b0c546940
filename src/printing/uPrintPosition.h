#pragma once

// Where a printer puts the print, remembered per printer in the settings store under
// "Druckposition\<printer key>":
//   FOffsetX, FOffsetY   the front pass's offsets, mm (missing: 0)
//   BOffsetX, BOffsetY   the back pass's own offsets, mm, in the back page's coordinates
//                        (missing: the front's, so older settings print as they always did)
//   FScaleX, FScaleY     a per-axis scale correction for both passes (missing: 1)
// What is read from the store is brought within the limits below, as the buttons and the
// calibration keep what they set: a hand-edited or damaged value must not print beside the sheet.

#include "drawing/uPrintGeometry.h"

#include <QString>

#include <optional>

class THMRegIniFile;

struct TPrintPosition
{
    float FrontX = 0.0f;
    float FrontY = 0.0f;
    std::optional<float> BackX;
    std::optional<float> BackY;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;

    float BackOffsetX() const { return BackX.value_or(FrontX); }
    float BackOffsetY() const { return BackY.value_or(FrontY); }
    TPassGeometry FrontPass() const { return {FrontX, FrontY, ScaleX, ScaleY}; }
    TPassGeometry BackPass() const { return {BackOffsetX(), BackOffsetY(), ScaleX, ScaleY}; }

    friend bool operator==(const TPrintPosition &, const TPrintPosition &) = default;
};

namespace PrintPosition {
// What the offset buttons may reach.
constexpr float MaxOffset = 20.0f;
// A correction beyond 2 % is no drift of the paper path but a driver that scales the page
// ("fit to printable area"), which is mended in the driver's settings, not here.
constexpr float MinScale = 0.98f;
constexpr float MaxScale = 1.02f;

// Non-finite values give 0.
float ClampOffset(float value);
// Non-finite values give 1.
float ClampScale(float value);

// "Druckposition\" + printer key.
QString SettingsSection(const QString &printerKey);

// Reads the printer's position. Values that are no finite number count as missing; stored
// offsets are brought within +-MaxOffset and a stored scale within MinScale..MaxScale.
TPrintPosition Load(THMRegIniFile &store, const QString &printerKey);
TPrintPosition Load(const QString &printerKey);
// Writes the front offsets always, the back offsets while they are set (and removes them when
// they are not), and the scale while it differs from 1 or was stored before.
void Save(THMRegIniFile &store, const QString &printerKey, const TPrintPosition &position);
void Save(const QString &printerKey, const TPrintPosition &position);
} // namespace PrintPosition
