#pragma once

#include "uUnitTexts.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <span>

// A file the program writes for the user (a card, an export): the new content goes to a
// temporary file beside the target, named "<target>.XXXXXX", and takes the target's place in
// one step only when complete; until then the target is untouched. A target reached through a
// symbolic link is written where the link points.
//
// What exists at the target decides how it is written:
//  - nothing, or a regular file with a write permission: replaced as above (a file without
//    any write permission was protected on purpose and is refused, root's writes included);
//  - a FIFO, or the program's own standard output: written to directly, where streams are
//    allowed, since a stream cannot be replaced;
//  - anything else (a folder, a device, a socket): refused.
//
// Temporary files of this naming that a killed earlier write left beside the target are
// removed when the next write opens. Only files the program named are touched: the last two
// of the six characters check the first four against the target's name.
class TTargetFile
{
public:
    enum class TStreams
    {
        Refused,
        Allowed
    };

    explicit TTargetFile(const QString &target, TStreams streams = TStreams::Refused);
    ~TTargetFile();
    TTargetFile(const TTargetFile &) = delete;
    TTargetFile &operator=(const TTargetFile &) = delete;

    // False with ErrorString() when the target cannot be written.
    bool Open();
    QIODevice &Device();
    const QIODevice &Device() const;
    // Whether the target is written directly (a stream), not replaced.
    bool Direct() const { return FDirect; }
    // The content reaches the disk and the target's place; false with ErrorString() (the
    // temporary file is then removed and the target stays as it was).
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();
    // Why a write to Device() failed, in the system's words; empty while none did.
    QString WriteFailure() const;
    // Why the last step failed, in the system's words.
    const QString &ErrorString() const { return FError; }
    // The path that is replaced: the target, or the file its link points to.
    const QString &FinalPath() const { return FFinal; }

    // The refusals' messages, for the localiser to register.
    static std::span<const TDefaultText> Texts();

    // A new name of the temporary kind beside path (not created).
    static QString TemporaryName(const QString &path);
    // Removes the temporary files of this naming beside path that belong to the user.
    static void RemoveStaleTemporaries(const QString &path);

private:
    bool fail(const QString &error);

    class TDescriptorDevice;

    QString FTarget, FFinal, FTemporary;
    TStreams FStreams;
    std::unique_ptr<TDescriptorDevice> FFile;
    bool FDirect = false;
    bool FOpen = false;
    QString FError;
};

// The target's reason to be refused for writing, in the user's terms; empty when it can be
// written as TTargetFile writes it.
QString TargetRefusal(const QString &target, TTargetFile::TStreams streams);
