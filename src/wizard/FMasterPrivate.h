#pragma once

// Shared by the implementation files of TMaster only.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

namespace MasterDesign {
// Width of the left panel of every page.
inline constexpr int PanelWidth = 370;
// The page height the panels' positions were designed for; controls anchored to the bottom
// keep their distance to the bottom edge from this height.
inline constexpr int DesignPageHeight = 597;
inline const QColor CardTypePanelColor(209, 223, 243);
} // namespace MasterDesign

using MasterDesign::DesignPageHeight;
using MasterDesign::PanelWidth;

inline void SetBackgroundColor(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The advert picture of the program's resources; false when it is not there or unreadable.
