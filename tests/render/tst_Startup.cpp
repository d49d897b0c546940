#include "app/uStartup.h"

#include "base/udebug.h"
#include "localisation/ulocalize.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The start both front ends share. The command line once started without the debug client;
// and a unit whose texts are not registered at the start is missing from the text file that
// write mode collects for translators.
TEST(Startup, StartsTheDebugClientAndRegistersTheCoresTexts)
{
    // The client reads the viewer's path from its store (and writes nothing there).
    const QString viewer = u"/nonexistent/zettaro-debug-viewer"_qs;
    QString storeFile;
    {
        QSettings debugStore(QSettings::IniFormat, QSettings::UserScope, u"Ferrox"_qs,
                             u"DebugWin32"_qs);
        debugStore.setValue(u"Pfad"_qs, viewer);
        storeFile = debugStore.fileName();
    }
    ResetLocalizer({u"zettaro"_qs});
    StartModules();
    EXPECT_EQ(Debug().ViewerPath(), viewer);
    QFile::remove(storeFile);

    const std::pair<const char *, const char *> texts[] = {
        {"Default", "IDS_CANNOTREADPICT"}, // the logo import
        {"Default", "ID_NOLOGOFILE"},      // the card document
        {"Adresse", "Name"},               // the sample card
        {"Vorschau", "Vorderseite"},       // the preview's side labels
    };
    for (const auto &[section, key] : texts)
        EXPECT_TRUE(Localizer().DefaultStore().ValueExists(QString::fromUtf8(section),
                                                           QString::fromUtf8(key)))
            << section << "/" << key;
    EXPECT_TRUE(StopModules());
}

} // namespace
