#include "CupsTestQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <unistd.h>

#include <algorithm>
#include <functional>

namespace CupsTestQueue {
namespace {

const QString Ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool spoolerAnswers()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                2000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

QString findProgram(const QString &program)
{
    return QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin"});
}

// The copies and sides a job was submitted with, asked over IPP.
void readJobAttributes(TJob &job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", job.Id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    const char *const wanted[] = {"copies", "sides"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    job.Copies = 1;
    if (ipp_attribute_t *attr = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        job.Copies = ippGetInteger(attr, 0);
    if (ipp_attribute_t *attr = ippFindAttribute(response, "sides", IPP_TAG_KEYWORD))
        job.Sides = QString::fromUtf8(ippGetString(attr, 0, nullptr));
    ippDelete(response);
}

} // namespace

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

bool AddPdfQueue(const QString &name, const QString &location, const QString &description)
{
    return Admin("lpadmin", {"-p", name, "-E", "-v", "cups-pdf:/", "-P", Ppd, "-L", location, "-D",
                             description});
}

bool Add()
{
    return AddPdfQueue(Name, Location, Description);
}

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
        if (geteuid() != 0)
            return QStringLiteral("no CUPS spooler answers and starting one needs root");
        if (!Admin("cupsd", {}))
            return QStringLiteral("no CUPS spooler answers and cupsd could not be started");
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
    if (!Exists() && !Add())
        return QStringLiteral("the queue %1 could not be added").arg(Name);
    // A previous run may have left it stopped or rejecting.
    Admin("cupsenable", {Name});
    Admin("cupsaccept", {Name});
    return {};
}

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
    const QString suffix = QStringLiteral("-job_%1.pdf").arg(jobId);
    return waitForFile([&](const QString &name) { return name.endsWith(suffix); }, timeoutMs);
}

QString WaitForOutputNamed(const QString &prefix, int timeoutMs)
{
    return waitForFile([&](const QString &name) { return name.startsWith(prefix); }, timeoutMs);
}
} // namespace CupsTestQueue
