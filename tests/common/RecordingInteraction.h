#pragma once

#include "base/uUserInteraction.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

// An answerer for the core's suites, installed for its lifetime: it keeps every message and
// file question, answers files from FileAnswers (then with a cancel) and messages with
// MessageAnswer (or the escape button when that is not offered), and records what would have
// been opened, reporting OpenAnswer.
class TRecordingInteraction : public TUserInteraction
{
public:
    TRecordingInteraction() : FScope(this) {}

    QString AskFileName(const TFileQuestion &question, QObject *) override
    {
        Questions.push_back(question);
        return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
    }
    TMsgButton ShowMessage(const QString &text, TMsgDlgType type, TMsgButtons buttons,
                           QObject *) override
    {
        Messages.append(text);
        Types.push_back(type);
        return buttons.testFlag(MessageAnswer) ? MessageAnswer : EscapeButton(buttons);
    }
    bool OpenDocument(const QUrl &target) override
    {
        Opened.push_back(target);
        return OpenAnswer;
    }

    QStringList Messages;
    std::vector<TMsgDlgType> Types;
    std::vector<TFileQuestion> Questions;
    QStringList FileAnswers;
    TMsgButton MessageAnswer = TMsgButton::Ok;
    std::vector<QUrl> Opened;
    bool OpenAnswer = true;

private:
    TUserInteractionScope FScope;
};
