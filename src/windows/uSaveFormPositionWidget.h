#pragma once

#include <QString>

class QWidget;

// A window's placement is stored in a settings section as "WindowState" (0 normal,
// 1 minimised, 2 maximised) and, unless maximised, "Left", "Top", "Width", "Height" in pixels.
void SaveFormPosition(QWidget *form, const QString &section);
void RestoreFormPosition(QWidget *form, const QString &section);
