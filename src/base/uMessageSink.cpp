/*
 * Keeps one process-wide handler in a function-local static. ShowError calls it when one is set,
 * otherwise it prints the message to standard error in the local 8-bit encoding.
 */
#include "uMessageSink.h"

#include <cstdio>

namespace MessageSink
{

static Handler &errorHandler()
{
    static Handler handler;
    return handler;
}

void ShowError(const QString &message)
{
    if (const Handler &h = errorHandler())
        h(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

Handler SetErrorHandler(Handler handler)
{
    Handler old = std::move(errorHandler());
    errorHandler() = std::move(handler);
    return old;
}

} // namespace MessageSink
