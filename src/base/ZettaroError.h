#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program. Operations raise it with a message meant for the user;
// the event loop's common handler shows it in an error box and the program goes on.
class EZettaroError : public std::runtime_error
{
public:
    explicit EZettaroError(const QString &message)
        : std::runtime_error(message.toStdString()), FMessage(message)
    {
    }

    const QString &Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};
