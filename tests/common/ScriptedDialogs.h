#pragma once

#include "windows/uUserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include <functional>

// The wizard's own dialogs, installed for the lifetime of the object, with the points where a
// dialog would wait for the user answered by the test: each handler receives the dialog as the
// program prepared it. An empty handler shows the dialog for real (a test answers it with a
// timer); opening a document without a handler opens nothing and reports success.
class TScriptedDialogs : public TUserDialogs
{
public:
    TScriptedDialogs() : FPrevious(InstallUserInteraction(this)) {}
    ~TScriptedDialogs() override { InstallUserInteraction(FPrevious); }
    TScriptedDialogs(const TScriptedDialogs &) = delete;
    TScriptedDialogs &operator=(const TScriptedDialogs &) = delete;

    std::function<QMessageBox::StandardButton(QMessageBox &box)> OnMessageBox;
    std::function<QString(QFileDialog &dialog)> OnFileDialog;
    std::function<bool(const QUrl &url)> OnOpen;

protected:
    QString ExecFileDialog(QFileDialog &dialog) override
    {
        return OnFileDialog ? OnFileDialog(dialog) : TUserDialogs::ExecFileDialog(dialog);
    }
    QMessageBox::StandardButton ExecMessageBox(QMessageBox &box) override
    {
        return OnMessageBox ? OnMessageBox(box) : TUserDialogs::ExecMessageBox(box);
    }
    bool OpenUrl(const QUrl &url) override { return OnOpen ? OnOpen(url) : true; }

private:
    TUserInteraction *FPrevious;
};
