/*
 * Starts the program's modules in a fixed order and ends them again, for both front ends; a
 * failure of the localiser at the end becomes one line on standard error.
 */
#include "app/uStartup.h"

#include "base/ZettaroError.h"
#include "base/udebug.h"
#include "drawing/uDefaultView.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"

#include <QCoreApplication>

#include <cstdio>

void StartModules()
{
    // Named first: the settings started below live under these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("Velto"));
    QCoreApplication::setApplicationName(QStringLiteral("Zettaro"));
    Debug();
    Settings();
    Localizer();
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    RegisterPreviewTexts();
}

bool StopModules()
{
    try {
        FinalizeLocalizer();
    } catch (const EZettaroError &error) {
        std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
        return false;
    }
    return true;
}
