#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The program's one way to show a message box: the toolkit's message dialog with a type and
// standard buttons, its caption and button texts taken from the loaded language.
enum class TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

// Shows the box modally and returns the button that closed it.
QMessageBox::StandardButton MessageDlg(const QString &text, TMsgDlgType type,
                                       QMessageBox::StandardButtons buttons,
                                       QWidget *parent = nullptr);
// A plain box with an OK button and the application's name as caption.
void ShowMessage(const QString &text, QWidget *parent = nullptr);

// Sets up a box as MessageDlg shows it (exposed for tests).
void PrepareMessageBox(QMessageBox &box, const QString &text, TMsgDlgType type,
                       QMessageBox::StandardButtons buttons);

// Instead of showing boxes, hand each prepared box to a handler that answers it (tests and
// scripted runs); an empty handler shows boxes again.
using TMessageBoxHandler = std::function<QMessageBox::StandardButton(QMessageBox &box)>;
void SetMessageBoxHandler(TMessageBoxHandler handler);
