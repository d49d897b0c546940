/*
 * Writes a user's file by replacing it in one step or, for a FIFO or the program's standard
 * output, directly. Open classifies the link-resolved target with kindOf and then does one of
 * three things: it refuses protected or irregular files, it opens the stream's descriptor, or it
 * removes stale temporaries and creates a new temporary beside the target. Writes go through
 * TDescriptorDevice, which buffers them and keeps the system's error. Commit flushes, syncs and
 * renames the temporary over the target, and Cancel, which the destructor also runs, closes the
 * device and deletes the temporary.
 */
#include "uTargetFile.h"

#include "uFormat.h"
#include "uUnitTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr TDefaultText TxtNotRegular{"ID_NOTREGULARFILE",
                                     "\"%s\" ist keine gewöhnliche Datei und wird nicht ersetzt."};
constexpr TDefaultText TxtWriteProtected{"ID_WRITEPROTECTED",
                                         "Die Datei \"%s\" ist schreibgeschützt."};
// Texts() hands out both refusal messages so the localiser can register their keys.
constexpr TDefaultText AllTexts[] = {TxtNotRegular, TxtWriteProtected};

// The 62 characters of a temporary suffix; AlphabetSize excludes the terminating null, and a
// suffix is RandomLength random characters followed by two check characters, SuffixLength in all.
constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int AlphabetSize = 62;
constexpr int RandomLength = 4;
constexpr int SuffixLength = 6;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The two check characters of a temporary name: FNV-1a of the target's file name and the four
// random characters.
QString checkCharacters(const QString &fileName, QStringView random)
{
    // FNV-1a offset basis and prime; the check is the hash's two lowest base-62 digits: a hash of
    // 125 gives 125 % 62 = 1, 'b', then 125 / 62 % 62 = 2, 'c'.
    quint32 hash = 2166136261u;
    for (const char byte : (fileName + u'.' + random.toString()).toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    QString check;
    check += QChar(Alphabet[hash % AlphabetSize]);
    check += QChar(Alphabet[(hash / AlphabetSize) % AlphabetSize]);
    return check;
}

bool isOwnTemporaryName(const QString &fileName, const QString &candidate)
{
    // Only "<fileName>.<six characters>" can match: for "card.ini" the candidate must be 15
    // characters long and start with "card.ini.".
    if (candidate.size() != fileName.size() + 1 + SuffixLength || !candidate.startsWith(fileName) ||
        candidate[fileName.size()] != u'.')
        return false;
    const QStringView suffix = QStringView(candidate).sliced(fileName.size() + 1);
    for (const QChar c : suffix) {
        if (c.unicode() > 127 || !std::strchr(Alphabet, char(c.unicode())))
            return false;
    }
    // A name someone chose by chance passes this check only about once in 3844 (62 × 62).
    return checkCharacters(fileName, suffix.first(RandomLength)) == suffix.sliced(RandomLength);
}

// The file a link points to, through every level; the path itself when it is no link (or a
// dangling one, which the write then replaces).
QString resolveLinks(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

bool isStandardOutput(const struct stat &status)
{
    struct stat out;
    // Same device and inode means the target is the file standard output is open on, as after a
    // shell redirection to it.
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == status.st_dev &&
           out.st_ino == status.st_ino;
}

enum class TKind
{
    Missing,
    Replaceable,
    Protected,
    Stream,
    StandardOutput,
    Refused
};

TKind kindOf(const QString &path, TTargetFile::TStreams streams)
{
    struct stat status;
    const QByteArray native = QFile::encodeName(path);
    // stat follows links; any failure, not only a missing file, counts as Missing and leads to a
    // replacing write.
    if (::stat(native.constData(), &status) != 0)
        return TKind::Missing;
    // Replaced, the file a shell redirected the output to would lose what is written.
    if (streams == TTargetFile::TStreams::Allowed && isStandardOutput(status))
        return TKind::StandardOutput;
    if (S_ISREG(status.st_mode)) {
        // A file without any write permission was protected on purpose; root, who could write
        // it anyway, is not to replace it either.
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return TKind::Protected;
        return TKind::Replaceable;
    }
    if (streams == TTargetFile::TStreams::Allowed && S_ISFIFO(status.st_mode))
        return TKind::Stream;
    return TKind::Refused;
}

} // namespace

// Writes to a file descriptor through a buffer of its own and keeps the system's reason of a
// failed write (a file running full part-way through a write is reported with its reason,
// "File too large" or "No space left on device", not as an unknown error).
class TTargetFile::TDescriptorDevice : public QIODevice
{
public:
    ~TDescriptorDevice() override { close(); }

    bool OpenDescriptor(int fd, bool owned)
    {
        FFd = fd;
        FOwned = owned;
        FBuffer.clear();
        return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int Handle() const { return FFd; }
    bool Failed() const { return FFailed; }

    // Loops over partial writes and retries on EINTR; a zero-byte write counts as EIO so the loop
    // cannot spin. After a failure the rest is dropped and every later call returns false.
    bool Flush()
    {
        qsizetype done = 0;
        while (!FFailed && done < FBuffer.size()) {
            const ssize_t n = ::write(FFd, FBuffer.constData() + done, size_t(FBuffer.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                fail(errno);
            else if (n == 0)
                fail(EIO);
        }
        FBuffer.clear();
        return !FFailed;
    }

    // Does not flush: buffered bytes are dropped, which is how Cancel discards them; a descriptor
    // not owned, such as standard output, stays open.
    void close() override
    {
        if (FOwned && FFd >= 0)
            ::close(FFd);
        FFd = -1;
        FOwned = false;
        FBuffer.clear();
        if (isOpen())
            QIODevice::close();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Bytes gather until 256 KiB, then go out in one Flush; once failed, every write returns -1.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (FFailed)
            return -1;
        FBuffer.append(data, length);
        if (FBuffer.size() >= BufferBytes && !Flush())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype BufferBytes = 256 * 1024;

    void fail(int error)
    {
        FFailed = true;
        setErrorString(systemError(error));
    }

    int FFd = -1;
    bool FOwned = false;
    bool FFailed = false;
    QByteArray FBuffer;
};

QIODevice &TTargetFile::Device()
{
    return *FFile;
}

const QIODevice &TTargetFile::Device() const
{
    return *FFile;
}

QString TTargetFile::WriteFailure() const
{
    return FFile->Failed() ? FFile->errorString() : QString();
}

std::span<const TDefaultText> TTargetFile::Texts()
{
    return AllTexts;
}

QString TargetRefusal(const QString &target, TTargetFile::TStreams streams)
{
    const QString shown = QDir::toNativeSeparators(target);
    // Resolves links as the constructor does, so the message matches Open's refusal; every other
    // kind gives an empty text.
    switch (kindOf(resolveLinks(target), streams)) {
    case TKind::Protected:
        return TextFormat::SafeFormat(UnitTexts::Text(TxtWriteProtected), {shown});
    case TKind::Refused:
        return TextFormat::SafeFormat(UnitTexts::Text(TxtNotRegular), {shown});
    default:
        return QString();
    }
}

TTargetFile::TTargetFile(const QString &target, TStreams streams)
    : FTarget(target), FFinal(resolveLinks(target)), FStreams(streams),
      FFile(std::make_unique<TDescriptorDevice>())
{
}

TTargetFile::~TTargetFile()
{
    Cancel();
}

QString TTargetFile::TemporaryName(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    QString random;
    for (int i = 0; i < RandomLength; ++i)
        random += QChar(Alphabet[QRandomGenerator::global()->bounded(AlphabetSize)]);
    // Only the file name enters the check, so "/tmp/card.ini" gets something like
    // "/tmp/card.ini.aB3x" plus two check characters.
    return path + u'.' + random + checkCharacters(fileName, random);
}

void TTargetFile::RemoveStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isOwnTemporaryName(fileName, name))
            continue;
        // A link is not followed; only regular files of the effective user are deleted, and a
        // folder that cannot be opened is skipped without error.
        struct stat status;
        if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool TTargetFile::fail(const QString &error)
{
    FError = error;
    return false;
}

bool TTargetFile::Open()
{
    // A write still open is dropped first, along with its temporary file.
    Cancel();
    FError.clear();
    const TKind kind = kindOf(FFinal, FStreams);
    switch (kind) {
    case TKind::Protected:
    case TKind::Refused:
        return fail(TargetRefusal(FTarget, FStreams));
    case TKind::Stream:
    case TKind::StandardOutput: {
        FDirect = true;
        if (kind == TKind::StandardOutput) {
            // Through the descriptor the output was given as: an appending redirection appends.
            FFile->OpenDescriptor(STDOUT_FILENO, false);
        } else {
            // Opened without O_CREAT or O_TRUNC: the FIFO stays as it is and is written to as
            // opened.
            const int fd = ::open(QFile::encodeName(FFinal).constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return fail(systemError(errno));
            FFile->OpenDescriptor(fd, true);
        }
        FOpen = true;
        return true;
    }
    case TKind::Missing:
    case TKind::Replaceable:
        break;
    }
    FDirect = false;
    RemoveStaleTemporaries(FFinal);

    // The new file gets the permissions of the one it replaces, or those of a new file.
    struct stat status;
    const QByteArray finalName = QFile::encodeName(FFinal);
    const bool exists = ::stat(finalName.constData(), &status) == 0;
    int fd = -1;
    // O_EXCL refuses an existing name with EEXIST, which alone leads to a new name, at most 100
    // times; any other error ends the loop at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        FTemporary = TemporaryName(FFinal);
        fd = ::open(QFile::encodeName(FTemporary).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        FTemporary.clear();
        return fail(systemError(error));
    }
    // The mask keeps permission, setuid, setgid and sticky bits; a failing fchmod is ignored, and
    // a new file keeps 0666 less the umask.
    if (exists)
        (void)::fchmod(fd, status.st_mode & 07777);
    FFile->OpenDescriptor(fd, true);
    FOpen = true;
    return true;
}

bool TTargetFile::Commit()
{
    if (!FOpen)
        return fail(FError.isEmpty() ? systemError(EBADF) : FError);
    if (!FFile->Flush()) {
        const QString error = FFile->errorString();
        Cancel();
        return fail(error);
    }
    // A stream needs no sync or rename; bytes already flushed have reached it.
    if (FDirect) {
        FFile->close();
        FOpen = false;
        return true;
    }
    // The data is on disk before the rename makes it the target's.
    if (::fdatasync(FFile->Handle()) != 0) {
        const int error = errno;
        Cancel();
        return fail(systemError(error));
    }
    FFile->close();
    FOpen = false;
    // rename replaces FFinal in one step; on failure the temporary is removed and the target is
    // untouched.
    if (::rename(QFile::encodeName(FTemporary).constData(),
                 QFile::encodeName(FFinal).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(FTemporary).constData());
        FTemporary.clear();
        return fail(systemError(error));
    }
    FTemporary.clear();
    return true;
}

void TTargetFile::Cancel()
{
    FFile->close();
    FOpen = false;
    // With FTemporary cleared by Commit or an earlier Cancel, a repeat call removes nothing.
    if (!FTemporary.isEmpty()) {
        ::unlink(QFile::encodeName(FTemporary).constData());
        FTemporary.clear();
    }
}
