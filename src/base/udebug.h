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
// "DebugWin32". On start the client makes sure that key exists and, when its value "Pfad" names
// the viewer program, starts it. Finding the viewer's window is not possible on this platform,
// so the client never has one and the texts go to the logging category above.
class TDebug
{
public:
    // Starts a program detached from this one; true when it started.
    using TLauncher = std::function<bool(const QString &program)>;

    // The client of the run, on the user's store, starting the viewer with QProcess.
    TDebug();
    // A client on the given store and launcher (tests).
    TDebug(QSettings &store, TLauncher launcher);
    ~TDebug();

    TDebug(const TDebug &) = delete;
    TDebug &operator=(const TDebug &) = delete;

    static constexpr const char *ViewerTitle = "Ferrox DebugWin";
    static constexpr const char *ViewerKey = "Software\\Ferrox\\DebugWin32";

    void Write(const QString &Text) const;
    void WriteFmt(const QString &Format, const TFormatArgs &Args) const;

    // The viewer program named by "Pfad" (empty when none), and whether it was started.
    QString ViewerPath() const { return FViewerPath; }
    bool ViewerStarted() const { return FViewerStarted; }
    // The viewer's window; there is no way to find one here.
    bool HasViewerWindow() const { return false; }

private:
    void Create(QSettings &store, const TLauncher &launcher);

    QString FViewerPath;
    bool FViewerStarted = false;
};

// The one client of the run, created on first use. Call it before the settings store and
// the localiser are created, so that the viewer (if any) is up before them.
TDebug &Debug();
