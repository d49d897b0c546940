#pragma once

// The wizard builds its controls in code, at their design positions. These make a named control
// in one line; the name is the objectName under which the localiser puts the control's texts.

#include <QColor>
#include <QRect>
#include <QString>

class QAction;
class QGroupBox;
class QKeySequence;
class QLabel;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace WizardDesign {
// Width of the left panel of every page.
inline constexpr int PanelWidth = 370;
// The page height the panels' positions were designed for; controls anchored to the bottom
// keep their distance to the bottom edge from this height.
inline constexpr int DesignPageHeight = 597;
// Left edge and width of the group boxes on the panels.
inline constexpr int GroupLeft = 16;
inline constexpr int GroupWidth = 337;
inline const QColor CardTypePanelColor(209, 223, 243);
} // namespace WizardDesign

QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &title, QRect bounds);
QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, QRect bounds);
QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, QRect bounds);
// A memo that wraps its lines at the control's width and leaves Tab to the focus chain.
QPlainTextEdit *NewMemo(QWidget *parent, const char *name, QRect bounds);
QAction *NewAction(QObject *parent, const char *name, const QString &text,
                   const QKeySequence &shortcut);
QAction *NewAction(QObject *parent, const char *name, const QString &text);

// Fills the widget's background with the colour.
void SetBackgroundColor(QWidget *widget, const QColor &color);
