#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A CUPS spooler with a cups-pdf queue for the tests: jobs land as PDF files in ~/PDF.
namespace CupsTestQueue {
inline const QString Name = QStringLiteral("ZettaroTestPDF");
inline const QString Location = QStringLiteral("Testraum 1");
inline const QString Description = QStringLiteral("Zettaro Testdrucker");

// Starts a spooler when none answers and adds the queue when it is missing. Returns why the
// spooler tests must be skipped, or an empty string when the queue is ready.
QString Ensure();
bool Exists();
// Adds the queue (again) with location and description.
bool Add();
// Adds another cups-pdf queue, for tests that need a second printer.
bool AddPdfQueue(const QString &name, const QString &location, const QString &description);
// A second queue on the same backend that reports two-sided printing ("sides" with
// "two-sided-long-edge"): CUPS' generic PostScript driver with its duplexer installed.
inline const QString DuplexName = QStringLiteral("ZettaroTestDuplex");
// Adds the duplex queue when it is missing (the spooler must answer: Ensure first). Returns why
// the duplex tests must be skipped, or an empty string when it is ready.
QString EnsureDuplex();
// Runs a CUPS administration program (lpadmin, cupsenable, ...); true on exit code 0.
bool Admin(const QString &program, const QStringList &arguments);

struct TJob
{
    int Id = 0;
    QString Title;
    bool Completed = false;
    int Copies = 0;
    // The job's "sides" attribute as the spooler holds it (empty when it has none).
    QString Sides;
};
// The queue's jobs with this title, oldest first, completed ones included.
std::vector<TJob> JobsTitled(const QString &title, const QString &queue = Name);
// Waits until count jobs of this title have completed; false after timeoutMs.
bool WaitForJobs(const QString &title, int count, int timeoutMs = 60000,
                 const QString &queue = Name);
// The PDF that cups-pdf wrote for a job ("...-job_<id>.pdf" in ~/PDF); waits for it.
QString WaitForOutput(int jobId, int timeoutMs = 30000);
// The PDF that cups-pdf wrote for a job on a queue whose driver names it by the job's title
// (the duplex queue): the first file in ~/PDF whose name starts with prefix (letters and
// digits only, as cups-pdf keeps them); waits for it.
QString WaitForOutputNamed(const QString &prefix, int timeoutMs = 30000);

// A scheduler of the test's own with no queues, listening on a socket in a private folder (its
// configuration, spool and logs there too). While it exists, the CUPS requests of the thread
// that made it (the toolkit's printer list included) go to it; then to the usual server again.
class TPrivateSpooler
{
public:
    TPrivateSpooler();
    ~TPrivateSpooler();
    TPrivateSpooler(const TPrivateSpooler &) = delete;
    TPrivateSpooler &operator=(const TPrivateSpooler &) = delete;

    // Why the scheduler could not be had; empty when it answers.
    QString SkipReason() const { return FSkipReason; }

private:
    struct TState;
    TState *FState;
    QString FSkipReason;
};
} // namespace CupsTestQueue
