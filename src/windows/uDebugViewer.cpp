#include "windows/uDebugViewer.h"

#include "base/udebug.h"

#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QSysInfo>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// xcb's replies are malloc'ed; they are freed with free().
template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> TReply<T> Reply(T *reply)
{
    return TReply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = Reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The windows a user would call the top-level windows of the screen: the window manager's
// client list, or without a window manager the root window's children.
std::vector<xcb_window_t> TopLevelWindows(xcb_connection_t *connection, xcb_window_t root,
                                          xcb_atom_t clientList)
{
    std::vector<xcb_window_t> windows;
    if (clientList != XCB_ATOM_NONE) {
        const auto reply = Reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 65536), nullptr));
        if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
            const auto *ids =
                static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
            windows.assign(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
        }
        if (!windows.empty())
            return windows;
    }
    const auto tree =
        Reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    return windows;
}

QByteArray PropertyText(xcb_connection_t *connection, xcb_get_property_cookie_t cookie)
{
    const auto reply = Reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

struct TAtoms
{
    xcb_connection_t *Connection = nullptr;
    xcb_atom_t ClientList = XCB_ATOM_NONE, NetName = XCB_ATOM_NONE, Utf8 = XCB_ATOM_NONE;
};

// Asked of the server once per connection: after starting the viewer the client looks for it
// thousands of times.
const TAtoms &AtomsOf(xcb_connection_t *connection)
{
    static TAtoms atoms;
    if (atoms.Connection != connection)
        atoms = {connection, Atom(connection, "_NET_CLIENT_LIST"), Atom(connection, "_NET_WM_NAME"),
                 Atom(connection, "UTF8_STRING")};
    return atoms;
}

bool FindX11Window(xcb_connection_t *connection, const QByteArray &title)
{
    const TAtoms &atoms = AtomsOf(connection);
    const xcb_atom_t clientList = atoms.ClientList;
    const xcb_atom_t netName = atoms.NetName;
    const xcb_atom_t utf8 = atoms.Utf8;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem; xcb_screen_next(&screen)) {
        const std::vector<xcb_window_t> windows =
            TopLevelWindows(connection, screen.data->root, clientList);
        // All names asked at once, then read: one round trip for the whole screen.
        std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
        cookies.reserve(windows.size());
        for (xcb_window_t window : windows)
            cookies.emplace_back(
                xcb_get_property(connection, 0, window, netName, utf8, 0, 1024),
                xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024));
        bool found = false;
        for (const auto &[ewmh, icccm] : cookies) {
            // Every reply is read, also after a match, so that none is left behind.
            const QByteArray name = PropertyText(connection, ewmh);
            const QByteArray legacy = PropertyText(connection, icccm);
            found = found || name == title || (name.isEmpty() && legacy == title);
        }
        if (found)
            return true;
    }
    return false;
}

// Read, not taken: looking must not make the lock look held to another program looking at the
// same moment.
bool ViewerHoldsLock()
{
    qint64 pid = 0;
    QString host, application;
    const QLockFile lock(ViewerLockPath());
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    // A lock left behind by a viewer that ended names a process that is gone.
    return host == QSysInfo::machineHostName() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString ViewerLockPath()
{
    // The user's runtime folder; without one, a name of the user's own in the temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/ferrox-debugwin.lock");
    return QDir::tempPath() + QStringLiteral("/ferrox-debugwin-%1.lock").arg(::getuid());
}

bool FindViewerWindow()
{
    if (auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t *connection = x11->connection())
            return FindX11Window(connection, QByteArray(TDebug::ViewerTitle));
    }
    return ViewerHoldsLock();
}
