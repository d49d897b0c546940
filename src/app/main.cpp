#include "app/uBatch.h"
#include "base/ZettaroError.h"
#include "base/uFpu.h"
#include "base/udebug.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/uLocalizerForm.h"
#include "windows/uStartbildInfoFenster.h"
#include "windows/uUserDialogs.h"
#include "wizard/FMaster.h"
#include "wizard/uCardFileCommands.h"
#include "wizard/uQRCodeOption.h"

#include <QApplication>
#include <QIcon>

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
    // The desktop matches windows to zettaro.desktop by this name; the icon theme's icon
    // wins over the one built in, so that a packager's icon shows everywhere alike.
    QGuiApplication::setDesktopFileName(QStringLiteral("zettaro"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("zettaro"), QIcon(QStringLiteral(":/icons/zettaro.svg"))));

    // The modules in their start order: the debug client, settings (writes "InstallDir"), the
    // localiser (reads "/RESWRITE"), then the units that register their German texts.
    Debug();
    Settings();
    Localizer();
    EnsureLocalizerUi();
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    CardFileCommands::RegisterDefaults();
    TQRCodeOption::RegisterDefaults();
    // The core and the wizard reach the user through the dialogs from here on.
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

    try {
        FinalizeLocalizer();
    } catch (const EZettaroError &error) {
        std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
        result = result ? result : 1;
    }
    return result;
}
