#include "base/ZettaroError.h"
#include "images/uDIB.h"
#include "localisation/uLocalizerForm.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "printing/uPrinterDialogs.h"
#include "printing/uPrinterSupport.h"
#include "settings/uHMRegistry.h"
#include "windows/uDocumentDialogs.h"
#include "windows/uStartbildInfoFenster.h"
#include "windows/udebug.h"
#include "wizard/FMaster.h"
#include "wizard/uBatch.h"
#include "wizard/uFpu.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before anything computes: drawing and printing expect this precision and rounding.
    SetFpuControlWord();

    // Exports from the command line run without a window, before any widget exists.
    if (IsBatchCommandLine(argc, argv))
        return BatchMain(argc, argv);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    QApplication::setApplicationName(QStringLiteral("Zettaro"));

    // The modules in their start order: the debug client, settings (writes "InstallDir"), the
    // localiser (reads "/RESWRITE"), then the units that register their German texts.
    Debug();
    Settings();
    Localizer();
    EnsureLocalizerUi();
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    InstallDocumentDialogs();
    InstallPrinterDialogs(PrinterSupport());

    int result = 0;
    {
        ShowSplash();
        TMaster window;
        window.show();
        HideSplash(&window);
        result = app.exec();
    }

    try {
        FinalizeLocalizer();
    } catch (const EZettaroError &error) {
        std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
        result = result ? result : 1;
    }
    return result;
}
