#pragma once

#include "model/uDocument.h"

#include <QFileDialog>

// The card file dialogs of the wizard over QFileDialog, and error boxes for what goes wrong
// while a card is read or written.
class TDocumentFileDialogsQt : public TDocumentFileDialogs
{
public:
    QString GetOpenFileName(const QString &title, const QString &allFilesText) override;
    QString GetSaveFileName(const QString &title, const QString &allFilesText) override;
    void ShowWriteError(const QString &path, const QString &reason) override;

    // Sets up the dialog as the wizard shows it (exposed so tests can check and drive it).
    static void PrepareDialog(QFileDialog &dialog, bool save, const QString &title,
                              const QString &allFilesText);
    // Refuses a chosen file that exists but cannot be written; true when the path is usable.
    static bool IsWritableChoice(const QString &path);
};

// Installs the dialogs for every document and routes the core's error messages to error
// boxes. The objects live until the end of the program.
void InstallDocumentDialogs();
