#pragma once

// Shared by the implementation files of TMaster only.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>

class TFontComboBox;
class TMaster;

namespace MasterDesign {
// Width of the left panel of every page.
inline constexpr int PanelWidth = 370;
// The page height the panels' positions were designed for; controls anchored to the bottom
// keep their distance to the bottom edge from this height.
inline constexpr int DesignPageHeight = 597;
inline const QColor PreviewColor(187, 227, 194);
inline const QColor CardTypePanelColor(209, 223, 243);
} // namespace MasterDesign

using MasterDesign::DesignPageHeight;
using MasterDesign::PanelWidth;
using MasterDesign::PreviewColor;

inline void SetBackgroundColor(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Runs writes to the settings store. A store that refuses one (a folder that is not writable,
// a full disk) is reported in one error box over parent and the rest of writes is skipped; the
// program goes on. False when a write was refused.
bool WriteSettings(QWidget *parent, const std::function<void()> &writes);
// The message of the first write the store refused, or an empty string; nothing is shown.
QString TrySettingsWrites(const std::function<void()> &writes);

// The document's font in the picker: the family of that name, or the one the system draws in
// its place when it is not installed under its own name (Arial on most Linux desktops, or a
// font that was removed); "Arial" stands for an empty name.
void ShowDocumentFont(TFontComboBox &picker, const QString &fontName);

// What the own-data and back pages show for the card kind and the language: the extra-text
// groups, the groups below them, and the own-data page's advert.
void ArrangeDataPages(TMaster &master);
