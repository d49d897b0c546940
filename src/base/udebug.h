#pragma once

#include "base/uFormat.h"

#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <memory>

class QSettings;

// Diagnostic texts of the program. Off by default (only warnings pass), so the user never sees
// them; QT_LOGGING_RULES="zettaro.debugwin.debug=true" makes them visible for a developer.
Q_DECLARE_LOGGING_CATEGORY(lcDebugWin)

// Client of the external "Ferrox DebugWin" viewer. Its settings live outside the product key,
// under "Software\Ferrox\DebugWin32": here the INI store of organisation "Ferrox", application
// "DebugWin32". On start the client looks for the viewer; when it is not running and the value
// "Pfad" names the viewer program, the client starts it and looks for it again, up to
// ViewerPolls times in immediate succession. The texts themselves go to the logging category
// above, which is off by default.
class TDebug
{
public:
    // Starts a program detached from this one; true when it started.
    using TLauncher = std::function<bool(const QString &program)>;
    // Whether the viewer is running.
    using TFinder = std::function<bool()>;

    // The client of the run, on the user's store, starting the viewer with QProcess.
    TDebug();
    // A client on the given store, launcher and finder (tests); an empty finder finds nothing.
    TDebug(QSettings &store, TLauncher launcher, TFinder finder = {});
    ~TDebug();

    TDebug(const TDebug &) = delete;
    TDebug &operator=(const TDebug &) = delete;

    static constexpr const char *ViewerTitle = "Ferrox DebugWin";
    static constexpr const char *ViewerKey = "Software\\Ferrox\\DebugWin32";
    static constexpr int ViewerPolls = 10000;

    void Write(const QString &Text) const;
    void WriteFmt(const QString &Format, const TFormatArgs &Args) const;

    // The viewer program named by "Pfad" (empty when none), and whether it was started.
    QString ViewerPath() const { return FViewerPath; }
    bool ViewerStarted() const { return FViewerStarted; }
    // Whether the viewer was found, at start or after starting it.
    bool HasViewerWindow() const { return FHasViewerWindow; }

private:
    void Create(QSettings &store, const TLauncher &launcher, const TFinder &finder);

    QString FViewerPath;
    bool FViewerStarted = false;
    bool FHasViewerWindow = false;
};

// How the client of the run looks for its viewer. Finding another program's window needs the
// window system, which this layer does not know: the window layer installs its lookup
// (FindViewerWindow) before the client is made; without one the viewer is never found.
void SetViewerFinder(TDebug::TFinder finder);

// The one client of the run, created on first use. Call it before the settings store and
// the localiser are created, so that the viewer (if any) is up before them.
TDebug &Debug();
