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

// The copies a job was submitted with, asked over IPP.
int jobCopies(int id)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "copies");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    int copies = 1;
    if (ipp_attribute_t *attr = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        copies = ippGetInteger(attr, 0);
    ippDelete(response);
    return copies;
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

std::vector<TJob> JobsTitled(const QString &title)
{
    std::vector<TJob> result;
    cups_job_t *jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf8(jobs[i].title) != title)
            continue;
        TJob job;
        job.Id = jobs[i].id;
        job.Title = title;
        job.Completed = jobs[i].state == IPP_JSTATE_COMPLETED;
        job.Copies = jobCopies(job.Id);
        result.push_back(job);
    }
    cupsFreeJobs(count, jobs);
    std::sort(result.begin(), result.end(),
              [](const TJob &a, const TJob &b) { return a.Id < b.Id; });
    return result;
}

bool WaitForJobs(const QString &title, int count, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        const std::vector<TJob> jobs = JobsTitled(title);
        if (int(jobs.size()) >= count &&
            std::all_of(jobs.begin(), jobs.end(), [](const TJob &j) { return j.Completed; }))
            return true;
        QThread::msleep(200);
    }
    return false;
}

QString WaitForOutput(int jobId, int timeoutMs)
{
    const QDir folder(QDir::homePath() + QStringLiteral("/PDF"));
    const QString suffix = QStringLiteral("-job_%1.pdf").arg(jobId);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files))
            if (file.fileName().endsWith(suffix) && file.size() > 0)
                return file.absoluteFilePath();
        QThread::msleep(200);
    }
    return {};
}
} // namespace CupsTestQueue
