#include "app/uBatch.h"
#include "app/uStartup.h"
#include "base/uFpu.h"
#include "base/udebug.h"
#include "printing/uPrinterSupport.h"
#include "windows/uDebugViewer.h"
#include "windows/uLocalizerForm.h"
#include "windows/uStartbildInfoFenster.h"
#include "windows/uUserDialogs.h"
#include "wizard/FMaster.h"
#include "wizard/uCardFileCommands.h"
#include "wizard/uQRCodeOption.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Before anything computes: drawing and printing expect this precision and rounding.
    SetFpuControlWord();

    // Exports from the command line run without a window, before any widget exists.
    if (IsBatchCommandLine(argc, argv))
        return BatchMain(argc, argv);

    QApplication app(argc, argv);
    // The debug client finds its viewer's window through the window system's connection.
    SetViewerFinder(FindViewerWindow);
    StartModules();
    // The desktop matches windows to zettaro.desktop by this name; the icon theme's icon
    // wins over the one built in, so that a packager's icon shows everywhere alike.
    QGuiApplication::setDesktopFileName(QStringLiteral("zettaro"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("zettaro"), QIcon(QStringLiteral(":/icons/zettaro.svg"))));

    // The wizard's own texts and windows, and its dialogs through which the core and the
    // wizard reach the user from here on.
    TPrinterSupport::RegisterDefaults();
    CardFileCommands::RegisterDefaults();
    TQRCodeOption::RegisterDefaults();
    EnsureLocalizerUi();
    TUserDialogs dialogs;
    const TUserInteractionScope interaction(&dialogs);

    int result = 0;
    {
        ShowSplash();
        TMaster window;
        window.show();
        HideSplash(&window);
        // "zettaro CARD.ztr": the card replaces the one of the last run, as Open would.
        if (const QString card = CommandLineCardFile(QApplication::arguments()); !card.isEmpty())
            OpenCardFile(window, card);
        result = app.exec();
    }
    if (!StopModules() && result == 0)
        result = 1;
    return result;
}
