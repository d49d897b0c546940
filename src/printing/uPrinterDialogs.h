#pragma once

#include <QString>

class QPrinter;
class QWidget;
class TPrinterSupport;

// Qt's page set-up dialog stands in for the driver's properties dialog: on CUPS it offers the
// queue's paper, orientation and page options. Changes reach the printer only on OK.
bool ShowPrinterPropertiesDialog(QWidget *parent, QPrinter &printer);

// The save dialog of the PDF pseudo-printer: a file name ending in ".pdf", empty on cancel.
QString ShowPdfFileDialog(QWidget *parent, const QString &title);

// Lets support.EditProperties show ShowPrinterPropertiesDialog and the PDF pseudo-printer ask
// with ShowPdfFileDialog.
void InstallPrinterDialogs(TPrinterSupport &support);
