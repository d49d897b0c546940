/*
 * Runs the wizard's card open and save dialogs and shows its error boxes, each over the window
 * active at that moment. runDialog sets up a fresh QFileDialog through PrepareDialog and asks
 * again as long as a save choice fails IsWritableChoice. InstallDocumentDialogs gives TDocument
 * one static instance and sends MessageSink errors to error boxes.
 */
#include "uDocumentDialogs.h"

#include "base/uMessageSink.h"
#include "localisation/uMessageBox.h"
#include "localisation/ulocalize.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace
{

QWidget *dialogParent()
{
    // Can be null, and then the dialog has no parent.
    return QApplication::activeWindow();
}

QString runDialog(bool save, const QString &title, const QString &allFilesText)
{
    for (;;) {
        QFileDialog dialog(dialogParent());
        TDocumentFileDialogsQt::PrepareDialog(dialog, save, title, allFilesText);
        // Cancel, or no file chosen, gives an empty string.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString path = dialog.selectedFiles().constFirst();
        // Open dialogs already demand an existing file, so only save choices are checked.
        if (!save || TDocumentFileDialogsQt::IsWritableChoice(path))
            return path;
        // A write-protected file cannot be chosen for saving: say so and ask again.
        MessageDlg(FormatDefaultText(QStringLiteral("ID_CANNOTWRITEFILE"),
                                     {TFormatArg(path), TFormatArg(QString())}),
                   TMsgDlgType::mtError, QMessageBox::Ok, dialogParent());
    }
}

} // namespace

void TDocumentFileDialogsQt::PrepareDialog(QFileDialog &dialog, bool save, const QString &title,
                                           const QString &allFilesText)
{
    dialog.setWindowTitle(title);
    // The first entry reads "*.ztr", the second the localised "all files".
    dialog.setNameFilters({QStringLiteral("*.ztr (*.ztr)"), allFilesText + QStringLiteral(" (*)")});
    // Hides the "(*.ztr)" part, so the entries read as plain names.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setDefaultSuffix(QStringLiteral("ztr"));
    dialog.setSizeGripEnabled(true);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog asks before it replaces an existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
}

bool TDocumentFileDialogsQt::IsWritableChoice(const QString &path)
{
    const QFileInfo info(path);
    // A name not yet taken passes.
    if (!info.exists())
        return true;
    // A file without any write permission was protected on purpose; root, who could write it
    // anyway, is not to overwrite it either.
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A file with mode r--r--r-- is refused even for root, for whom isWritable is true. A
    // directory fails isFile.
    return info.isFile() && info.isWritable() && info.permissions().testAnyFlags(anyWrite);
}

QString TDocumentFileDialogsQt::GetOpenFileName(const QString &title, const QString &allFilesText)
{
    return runDialog(false, title, allFilesText);
}

QString TDocumentFileDialogsQt::GetSaveFileName(const QString &title, const QString &allFilesText)
{
    return runDialog(true, title, allFilesText);
}

void TDocumentFileDialogsQt::ShowWriteError(const QString &path, const QString &reason)
{
    MessageDlg(FormatDefaultText(QStringLiteral("ID_CANNOTWRITEFILE"),
                                 {TFormatArg(path), TFormatArg(reason)}),
               TMsgDlgType::mtError, QMessageBox::Ok, dialogParent());
}

void InstallDocumentDialogs()
{
    // Static, so the pointer handed to TDocument stays valid until the program ends.
    static TDocumentFileDialogsQt dialogs;
    TDocument::SetFileDialogs(&dialogs);
    MessageSink::SetErrorHandler([](const QString &message) {
        MessageDlg(message, TMsgDlgType::mtError, QMessageBox::Ok, dialogParent());
    });
}
