#pragma once

#include <QString>

#include <functional>

// Where the core sends a message that the user must see while an operation goes on (a missing
// logo while a card loads). The wizard shows it in an error box; the command line prints it to
// standard error, which is also what happens when nobody installed a handler.
namespace MessageSink
{
using Handler = std::function<void(const QString &message)>;

void ShowError(const QString &message);
// Installs a handler and returns the one it replaces.
Handler SetErrorHandler(Handler handler);
} // namespace MessageSink
