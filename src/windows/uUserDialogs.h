#pragma once

#include "base/uUserInteraction.h"

#include <QMessageBox>

class QFileDialog;
class QWidget;

// The wizard's answerer: the toolkit's file dialog and message box, with captions and button
// texts in the loaded language, and the desktop's open operation. main() installs one for the
// program's life. The exec points are virtual so that a test can answer the prepared dialogs
// itself.
class TUserDialogs : public TUserInteraction
{
public:
    QString AskFileName(const TFileQuestion &question, QObject *over) override;
    TMsgButton ShowMessage(const QString &text, TMsgDlgType type, TMsgButtons buttons,
                           QObject *over) override;
    bool OpenDocument(const QUrl &target) override;

    // Sets up a file dialog as AskFileName shows it.
    static void PrepareFileDialog(QFileDialog &dialog, const TFileQuestion &question);
    // The window a dialog for over is shown on: over's window, else the active one.
    static QWidget *DialogParent(QObject *over);

protected:
    // Shows the prepared dialog; the chosen file or an empty string.
    virtual QString ExecFileDialog(QFileDialog &dialog);
    // Shows the prepared box; the button that closed it.
    virtual QMessageBox::StandardButton ExecMessageBox(QMessageBox &box);
    // The desktop's open operation.
    virtual bool OpenUrl(const QUrl &url);
};
