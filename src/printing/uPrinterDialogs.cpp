#include "uPrinterDialogs.h"

#include "printing/uPrinterSupport.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrinter>

bool ShowPrinterPropertiesDialog(QWidget *parent, QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog may bring margins back; printing counts from the paper's edge all the same.
    printer.setFullPage(true);
    return true;
}

QString ShowPdfFileDialog(QWidget *parent, const QString &title)
{
    QFileDialog dialog(parent, title, QString(), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void InstallPrinterDialogs(TPrinterSupport &support)
{
    support.SetPropertiesDialog(&ShowPrinterPropertiesDialog);
    support.SetPdfFileDialog(&ShowPdfFileDialog);
}
