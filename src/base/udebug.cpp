/*
 * Builds the run's debug client. Create asks the finder for a running viewer; otherwise it reads
 * "Pfad" from the store, launches that program and asks again up to ViewerPolls times without
 * delay. Write and WriteFmt only send text to lcDebugWin, and Debug() creates the single client on
 * first use.
 */
#include "base/udebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <memory>

Q_LOGGING_CATEGORY(lcDebugWin, "zettaro.debugwin", QtWarningMsg)

namespace {

const QString PathValue = QStringLiteral("Pfad");

bool StartDetached(const QString &program)
{
    return QProcess::startDetached(program, {});
}

} // namespace

static TDebug::TFinder &viewerFinder()
{
    // Read only while a client is constructed, so installing a finder after the first Debug() call
    // does not reach that client.
    static TDebug::TFinder finder;
    return finder;
}

void SetViewerFinder(TDebug::TFinder finder)
{
    viewerFinder() = std::move(finder);
}

TDebug::TDebug()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ferrox"),
                    QStringLiteral("DebugWin32"));
    Create(store, StartDetached, viewerFinder());
}

TDebug::TDebug(QSettings &store, TLauncher launcher, TFinder finder)
{
    Create(store, launcher ? launcher : TLauncher(StartDetached), finder);
}

TDebug::~TDebug() = default;

void TDebug::Create(QSettings &store, const TLauncher &launcher, const TFinder &finder)
{
    // An empty finder counts as not found.
    const auto find = [&finder] { return finder && finder(); };
    FHasViewerWindow = find();
    if (FHasViewerWindow)
        return;
    // The debug viewer's settings are only read: a run leaves no empty store behind.
    const QVariant value = store.value(PathValue);
    // A value that is not text (a group of the same name, a list) counts as no path.
    FViewerPath = value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
    if (FViewerPath.isEmpty())
        return;
    FViewerStarted = launcher(FViewerPath);
    for (int poll = 0; FViewerStarted && !FHasViewerWindow && poll < ViewerPolls; ++poll)
        FHasViewerWindow = find();
}

void TDebug::Write(const QString &Text) const
{
    qCDebug(lcDebugWin).noquote() << Text;
}

void TDebug::WriteFmt(const QString &Format, const TFormatArgs &Args) const
{
    // Skips the formatting when debug output is off.
    if (!lcDebugWin().isDebugEnabled())
        return;
    Write(TextFormat::SafeFormat(Format, Args));
}

TDebug &Debug()
{
    static const std::unique_ptr<TDebug> client = std::make_unique<TDebug>();
    return *client;
}
