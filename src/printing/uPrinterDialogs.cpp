#include "uPrinterDialogs.h"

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
