#pragma once

class QPrinter;
class QWidget;

// Qt's page set-up dialog stands in for the driver's properties dialog: on CUPS it offers the
// queue's paper, orientation and page options. Changes reach the printer only on OK.
bool ShowPrinterPropertiesDialog(QWidget *parent, QPrinter &printer);
