/*
 * Implements the wizard's questions to the user. A file question or a message first takes down any
 * splash, then finds the window to sit on from the object it was asked over. It then prepares the
 * toolkit dialog and runs it through a virtual exec point, whose answer becomes the return value.
 * Opening a document hands the address to the desktop's open operation through a third virtual
 * point, so a test can answer all three without a screen.
 */
#include "windows/uUserDialogs.h"

#include "windows/uMessageBox.h"
#include "windows/uStartbildInfoFenster.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>

QWidget *TUserDialogs::DialogParent(QObject *over)
{
    // Walks up the object tree from over itself to the first widget and takes that widget's
    // top-level window. When over is null or no widget lies on the way, the active window is the
    // parent, and that may be null too.
    for (QObject *o = over; o; o = o->parent())
        if (auto *widget = qobject_cast<QWidget *>(o))
            return widget->window();
    return QApplication::activeWindow();
}

void TUserDialogs::PrepareFileDialog(QFileDialog &dialog, const TFileQuestion &question)
{
    dialog.setWindowTitle(question.Title);
    dialog.setNameFilters(question.Filters);
    dialog.setOption(QFileDialog::HideNameFilterDetails, question.HideFilterDetails);
    dialog.setDefaultSuffix(question.DefaultSuffix);
    dialog.setSizeGripEnabled(true);
    if (question.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Cleared explicitly so the dialog asks before an existing file is replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // After the accept mode: in a save dialog the selected name is what stands in the name field.
    if (!question.Folder.isEmpty())
        dialog.setDirectory(question.Folder);
    if (!question.FileName.isEmpty())
        dialog.selectFile(question.FileName);
}

QString TUserDialogs::AskFileName(const TFileQuestion &question, QObject *over)
{
    // A question while the program starts (before the parent is chosen, which may be the
    // splash itself) must not wait unseen under the splash.
    CloseSplash();
    // The splash is closed before DialogParent runs, so a splash that is the active window cannot
    // become the dialog's parent and vanish under it.
    QFileDialog dialog(DialogParent(over));
    PrepareFileDialog(dialog, question);
    return ExecFileDialog(dialog);
}

TMsgButton TUserDialogs::ShowMessage(const QString &text, TMsgDlgType type, TMsgButtons buttons,
                                     QObject *over)
{
    CloseSplash();
    QMessageBox box(DialogParent(over));
    PrepareMessageBox(box, text, type, QMessageBox::StandardButtons(buttons.toInt()));
    return TMsgButton(ExecMessageBox(box));
}

bool TUserDialogs::OpenDocument(const QUrl &target)
{
    return OpenUrl(target);
}

QString TUserDialogs::ExecFileDialog(QFileDialog &dialog)
{
    // A cancelled dialog, or an accepted one with no selection, answers with an empty string,
    // which is the "no choice" value of AskFileName.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QMessageBox::StandardButton TUserDialogs::ExecMessageBox(QMessageBox &box)
{
    box.exec();
    // Maps the clicked button back to its standard value; a box closed without a standard button
    // gives NoButton.
    return box.standardButton(box.clickedButton());
}

bool TUserDialogs::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
