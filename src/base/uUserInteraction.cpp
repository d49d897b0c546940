#include "base/uUserInteraction.h"

#include <QFileInfo>

#include <cstdio>

namespace {

TUserInteraction *&installed()
{
    static TUserInteraction *current = nullptr;
    return current;
}

} // namespace

TUserInteraction &UserInteraction()
{
    // Without an answerer: messages on standard error, no file chosen, nothing opened.
    static TMessageOnlyInteraction fallback([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    TUserInteraction *current = installed();
    return current ? *current : fallback;
}

TMsgButton TMessageOnlyInteraction::ShowMessage(const QString &text, TMsgDlgType,
                                                TMsgButtons buttons, QObject *)
{
    FHandler(text);
    return EscapeButton(buttons);
}

TUserInteraction *InstallUserInteraction(TUserInteraction *interaction)
{
    TUserInteraction *previous = installed();
    installed() = interaction;
    return previous;
}

TMsgButton EscapeButton(TMsgButtons buttons)
{
    for (const TMsgButton b : {TMsgButton::Cancel, TMsgButton::No, TMsgButton::Ok})
        if (buttons.testFlag(b))
            return b;
    for (unsigned bit = 1; bit != 0; bit <<= 1)
        if (buttons.testFlag(TMsgButton(bit)))
            return TMsgButton(bit);
    return TMsgButton::None;
}

void ShowError(const QString &message)
{
    UserInteraction().ShowMessage(message, TMsgDlgType::mtError, TMsgButton::Ok, nullptr);
}

QUrl DocumentUrl(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    // A scheme of one letter would be a Windows drive; here any scheme of two or more letters
    // (https, mailto, file) names an address, everything else a local file.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool TryOpenDocument(const QString &target)
{
    if (target.isEmpty())
        return false;
    return UserInteraction().OpenDocument(DocumentUrl(target));
}

void OpenDocument(const QString &target)
{
    TryOpenDocument(target);
}
