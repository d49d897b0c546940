#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

// The one way in which the program reaches its user: a file to choose, a message to show (with
// the buttons that answer it) and a document or address to open. The core asks through it and
// never knows who answers: the wizard installs its dialogs, the command line writes to its error
// stream, tests install a script. Without an installed answerer messages go to standard error,
// file questions count as cancelled and nothing is opened.

// What a message is, which decides its caption and icon.
enum class TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

// The buttons of a message; the values are the toolkit's own, so a window layer passes them
// through as they are.
enum class TMsgButton : unsigned
{
    None = 0x00000000,
    Ok = 0x00000400,
    Yes = 0x00004000,
    YesToAll = 0x00008000,
    No = 0x00010000,
    NoToAll = 0x00020000,
    Abort = 0x00040000,
    Retry = 0x00080000,
    Ignore = 0x00100000,
    Cancel = 0x00400000,
    Help = 0x01000000,
};
Q_DECLARE_FLAGS(TMsgButtons, TMsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgButtons)

// A question for a file.
struct TFileQuestion
{
    // A file to write (it may exist), or an existing one to read.
    bool Save = false;
    QString Title;
    // Name filters as "Text (*.ext *.other)"; the first one is chosen.
    QStringList Filters;
    // Added to a typed name that has no suffix.
    QString DefaultSuffix;
    // Show the filters' texts without their patterns.
    bool HideFilterDetails = false;
    // The folder the question starts in; empty leaves it to the answerer.
    QString Folder;
    // The name proposed in that folder (a file to read is selected, one to write is typed in).
    QString FileName;
};

class TUserInteraction
{
public:
    virtual ~TUserInteraction() = default;

    // The chosen file, or an empty string when the user cancelled. over, when given, is the
    // object the question comes from: a window layer shows its dialog over that object's window.
    virtual QString AskFileName(const TFileQuestion &question, QObject *over) = 0;
    // Shows text and returns the button that closed the message (one of buttons).
    virtual TMsgButton ShowMessage(const QString &text, TMsgDlgType type, TMsgButtons buttons,
                                   QObject *over) = 0;
    // Hands a document or address to the desktop's program for it; false when that failed.
    virtual bool OpenDocument(const QUrl &target) = 0;
};

// An answerer with no user to ask: every message goes to a handler, no file is ever chosen and
// nothing is opened. The fallback is one that writes to standard error; the command line hands
// its messages to its own error stream.
class TMessageOnlyInteraction : public TUserInteraction
{
public:
    using THandler = std::function<void(const QString &message)>;

    explicit TMessageOnlyInteraction(THandler handler) : FHandler(std::move(handler)) {}

    QString AskFileName(const TFileQuestion &, QObject *) override { return QString(); }
    TMsgButton ShowMessage(const QString &text, TMsgDlgType, TMsgButtons buttons,
                           QObject *) override;
    bool OpenDocument(const QUrl &) override { return false; }

private:
    THandler FHandler;
};

// The installed answerer, or the fallback on standard error.
TUserInteraction &UserInteraction();
// Installs interaction (nullptr: the fallback) and returns the one it replaces. The caller
// keeps ownership and uninstalls it before it goes.
TUserInteraction *InstallUserInteraction(TUserInteraction *interaction);

// Installs an answerer for its own lifetime and puts the previous one back after.
class TUserInteractionScope
{
public:
    explicit TUserInteractionScope(TUserInteraction *interaction)
        : FPrevious(InstallUserInteraction(interaction))
    {
    }
    ~TUserInteractionScope() { InstallUserInteraction(FPrevious); }
    TUserInteractionScope(const TUserInteractionScope &) = delete;
    TUserInteractionScope &operator=(const TUserInteractionScope &) = delete;

private:
    TUserInteraction *FPrevious;
};

// The button that stands for "no" in a set: Cancel, else No, else Ok, else the first one. What
// a message is answered with where nobody can answer it.
TMsgButton EscapeButton(TMsgButtons buttons);

// An error message with an OK button, over no particular window.
void ShowError(const QString &message);

// The address OpenDocument hands over: web addresses (any scheme of two or more letters) as
// they are, anything else as a local file made absolute.
QUrl DocumentUrl(const QString &target);
// Opens a web address or file with the desktop's program for it; false for an empty target or
// when the desktop refused.
bool TryOpenDocument(const QString &target);
// TryOpenDocument without an answer: a failure is not reported.
void OpenDocument(const QString &target);
