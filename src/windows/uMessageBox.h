#pragma once

#include "base/uUserInteraction.h"

#include <QMessageBox>
#include <QString>

class QWidget;

// The message boxes of the windows: the toolkit's message dialog with a type and standard
// buttons, its caption and button texts taken from the loaded language. They are shown through
// the installed user interaction (the wizard's dialogs, or a test's script).

// Shows the box modally over parent and returns the button that closed it.
QMessageBox::StandardButton MessageDlg(const QString &text, TMsgDlgType type,
                                       QMessageBox::StandardButtons buttons,
                                       QWidget *parent = nullptr);
// A plain box with an OK button and the application's name as caption.
void ShowMessage(const QString &text, QWidget *parent = nullptr);

// Sets up a box as MessageDlg shows it.
void PrepareMessageBox(QMessageBox &box, const QString &text, TMsgDlgType type,
                       QMessageBox::StandardButtons buttons);
