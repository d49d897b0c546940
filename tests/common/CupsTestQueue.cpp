/*
 * Prepares CUPS print queues for tests and watches the jobs sent to them. Ensure makes sure a
 * spooler answers (starting cupsd when running as root), that the cups-pdf driver is installed and
 * that the test queue exists, enabled and accepting; EnsureDuplex does the same for a duplex
 * queue. JobsTitled and WaitForJobs poll the spooler for jobs by title, with their copies and
 * sides read over IPP, and WaitForOutput and WaitForOutputNamed poll the PDF folder in the home
 * directory for the file a finished job wrote. TPrivateSpooler runs a separate cupsd that listens
 * only on a socket in a temporary folder and points the client library's default server at it
 * while it lives, so queue and job calls made meanwhile go to it. Functions that can fail return
 * an empty string on success and otherwise a reason meant for skipping the test.
 */
#include "CupsTestQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cups/cups.h>

#include <unistd.h>

#include <algorithm>
#include <functional>

namespace CupsTestQueue {
namespace {

// AddPdfQueue passes this driver file to lpadmin, and Ensure reports the driver as missing when
// the file is absent.
const QString Ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// Only checks that a connection opens within 2000 ms; no request is sent. The default argument is
// evaluated at each call, so it follows whatever server cupsSetServer last chose.
bool spoolerAnswers(const char *server = cupsServer())
{
    http_t *http = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                2000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

// Searches only these folders, so administration tools are found even when they are not on the
// PATH; returns an empty string when the program is in none of them.
QString findProgram(const QString &program)
{
    return QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin"});
}

// The copies and sides a job was submitted with, asked over IPP.
void readJobAttributes(TJob &job)
{
    // A Get-Job-Attributes request for one job, asking for copies and sides only.
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", job.Id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    const char *const wanted[] = {"copies", "sides"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // Copies falls back to 1 when the reply has no integer copies attribute; Sides keeps its
    // previous value when none comes back.
    job.Copies = 1;
    if (ipp_attribute_t *attr = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        job.Copies = ippGetInteger(attr, 0);
    if (ipp_attribute_t *attr = ippFindAttribute(response, "sides", IPP_TAG_KEYWORD))
        job.Sides = QString::fromUtf8(ippGetString(attr, 0, nullptr));
    ippDelete(response);
}

} // namespace

// Runs the program with a 30 s limit; true only when it was found, exited normally and returned
// code 0.
bool Admin(const QString &program, const QStringList &arguments)
{
    const QString path = findProgram(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    process.start(path, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool Exists()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Name.toUtf8().constData(), nullptr);
    if (!dest)
        return false;
    cupsFreeDests(1, dest);
    return true;
}

// -E enables the queue and accepts jobs, -v sets the cups-pdf device, -P the driver file, -L and
// -D the location and description.
bool AddPdfQueue(const QString &name, const QString &location, const QString &description)
{
    return Admin("lpadmin", {"-p", name, "-E", "-v", "cups-pdf:/", "-P", Ppd, "-L", location, "-D",
                             description});
}

bool Add()
{
    return AddPdfQueue(Name, Location, Description);
}

// Adds the duplex queue only if it is missing, with the generic sample driver and Option1 set; the
// results of enabling and accepting are ignored.
QString EnsureDuplex()
{
    cups_dest_t *dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, DuplexName.toUtf8().constData(), nullptr);
    if (dest) {
        cupsFreeDests(1, dest);
    } else if (!Admin("lpadmin", {"-p", DuplexName, "-E", "-v", "cups-pdf:/", "-m",
                                  "drv:///sample.drv/generic.ppd", "-o", "Option1=True", "-L",
                                  "Testraum 2", "-D", "Zettaro Duplex-Testdrucker"})) {
        return QStringLiteral("the queue %1 could not be added").arg(DuplexName);
    }
    Admin("cupsenable", {DuplexName});
    Admin("cupsaccept", {DuplexName});
    return {};
}

QString Ensure()
{
    if (!spoolerAnswers()) {
        // Only root can start a spooler, so any other user gets a reason back.
        if (geteuid() != 0)
            return QStringLiteral("no CUPS spooler answers and starting one needs root");
        if (!Admin("cupsd", {}))
            return QStringLiteral("no CUPS spooler answers and cupsd could not be started");
        // Polls every 100 ms for up to 10 s until the started cupsd answers.
        QElapsedTimer waited;
        waited.start();
        while (!spoolerAnswers()) {
            if (waited.elapsed() > 10000)
                return QStringLiteral("cupsd was started but does not answer");
            QThread::msleep(100);
        }
    }
    if (!QFileInfo::exists(Ppd))
        return QStringLiteral("the cups-pdf driver is not installed");
    // An existing queue is kept as it is; it is added only when missing.
    if (!Exists() && !Add())
        return QStringLiteral("the queue %1 could not be added").arg(Name);
    // A previous run may have left it stopped or rejecting.
    Admin("cupsenable", {Name});
    Admin("cupsaccept", {Name});
    return {};
}

// Asks for every job of the queue, finished or not, by any user; keeps exact title matches, costs
// one extra IPP request per match, and returns them in ascending id.
std::vector<TJob> JobsTitled(const QString &title, const QString &queue)
{
    std::vector<TJob> result;
    cups_job_t *jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf8(jobs[i].title) != title)
            continue;
        TJob job;
        job.Id = jobs[i].id;
        job.Title = title;
        job.Completed = jobs[i].state == IPP_JSTATE_COMPLETED;
        readJobAttributes(job);
        result.push_back(job);
    }
    cupsFreeJobs(count, jobs);
    std::sort(result.begin(), result.end(),
              [](const TJob &a, const TJob &b) { return a.Id < b.Id; });
    return result;
}

// Polls every 200 ms; succeeds only once at least count jobs carry the title and every one of them
// is completed, so with count 2 and three jobs of which one is still pending it keeps waiting.
bool WaitForJobs(const QString &title, int count, int timeoutMs, const QString &queue)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        const std::vector<TJob> jobs = JobsTitled(title, queue);
        if (int(jobs.size()) >= count &&
            std::all_of(jobs.begin(), jobs.end(), [](const TJob &j) { return j.Completed; }))
            return true;
        QThread::msleep(200);
    }
    return false;
}

namespace {
// Polls every 200 ms and returns the first non-empty matching file, or an empty string after the
// timeout; an empty file is passed over.
QString waitForFile(const std::function<bool(const QString &)> &matches, int timeoutMs)
{
    const QDir folder(QDir::homePath() + QStringLiteral("/PDF"));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files))
            if (matches(file.fileName()) && file.size() > 0)
                return file.absoluteFilePath();
        QThread::msleep(200);
    }
    return {};
}
} // namespace

QString WaitForOutput(int jobId, int timeoutMs)
{
    // Job 42 matches names ending in "-job_42.pdf".
    const QString suffix = QStringLiteral("-job_%1.pdf").arg(jobId);
    return waitForFile([&](const QString &name) { return name.endsWith(suffix); }, timeoutMs);
}

QString WaitForOutputNamed(const QString &prefix, int timeoutMs)
{
    return waitForFile([&](const QString &name) { return name.startsWith(prefix); }, timeoutMs);
}
} // namespace CupsTestQueue

namespace CupsTestQueue {

// The folder gets a unique name under the temporary path; ServerSet records whether the client's
// default server was changed, so the destructor resets it only then.
struct TPrivateSpooler::TState
{
    QTemporaryDir Folder{QDir::tempPath() + QStringLiteral("/zettaro-cups.XXXXXX")};
    QProcess Scheduler;
    QString Socket;
    bool ServerSet = false;
};

namespace {
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte of the text was written.
    return file.write(text.toUtf8()) == text.toUtf8().size();
}
} // namespace

// Each early return leaves FSkipReason set, no scheduler redirected and the client's server
// unchanged. The configuration is written before cupsd starts because cupsd reads it when it
// starts.
TPrivateSpooler::TPrivateSpooler() : FState(new TState)
{
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        FSkipReason = QStringLiteral("cupsd is not installed");
        return;
    }
    if (!FState->Folder.isValid()) {
        FSkipReason = QStringLiteral("no folder for a private scheduler");
        return;
    }
    const QString dir = FState->Folder.path();
    for (const char *sub : {"spool", "cache", "state", "tmp", "log"})
        QDir(dir).mkdir(QString::fromLatin1(sub));
    FState->Socket = dir + QStringLiteral("/sock");
    // Only the socket: no network port, no browsing, nothing shared with the system's scheduler
    // (its printcap, state and spool folders stay untouched).
    const bool written =
        writeText(dir + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1\nBrowsing No\nDefaultAuthType None\nLogLevel warn\n"
                                 "WebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                 "</Location>\n")
                      .arg(FState->Socket)) &&
        writeText(dir + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                 "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                 "Printcap %1/printcap\nSandboxing Relaxed\n")
                      .arg(dir));
    if (!written) {
        FSkipReason = QStringLiteral("the private scheduler's configuration could not be written");
        return;
    }
    FState->Scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so this QProcess owns it and can stop it; -c and -s name
    // the two files written above.
    FState->Scheduler.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                                    dir + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                                    dir + QStringLiteral("/cups-files.conf")});
    if (!FState->Scheduler.waitForStarted(5000)) {
        FSkipReason = QStringLiteral("cupsd could not be started");
        return;
    }
    const QByteArray socket = FState->Socket.toUtf8();
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 10 s; if cupsd exits or time runs out, the reason carries its
    // merged output and the last 400 bytes of its error log.
    while (!spoolerAnswers(socket.constData())) {
        if (FState->Scheduler.state() == QProcess::NotRunning || waited.elapsed() > 10000) {
            QFile log(dir + QStringLiteral("/log/error_log"));
            log.open(QIODevice::ReadOnly);
            FSkipReason = QStringLiteral("a private cupsd does not answer: %1 %2")
                              .arg(QString::fromLocal8Bit(FState->Scheduler.readAll()),
                                   QString::fromLocal8Bit(log.readAll().right(400)));
            return;
        }
        QThread::msleep(50);
    }
    // Only once the socket answers is the client's default server switched to it.
    cupsSetServer(socket.constData());
    FState->ServerSet = true;
}

// Resets the default server before stopping cupsd, which gets 5 s to end before it is killed;
// deleting the state then removes the temporary folder.
TPrivateSpooler::~TPrivateSpooler()
{
    if (FState->ServerSet)
        cupsSetServer(nullptr);
    if (FState->Scheduler.state() != QProcess::NotRunning) {
        FState->Scheduler.terminate();
        if (!FState->Scheduler.waitForFinished(5000)) {
            FState->Scheduler.kill();
            FState->Scheduler.waitForFinished(5000);
        }
    }
    delete FState;
}

} // namespace CupsTestQueue
