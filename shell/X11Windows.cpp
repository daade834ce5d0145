/*
 * Centres another process's top-level window on an X11 desktop by asking the window manager over
 * xcb. A timer polls the manager's client list for a window whose _NET_WM_PID is the process id.
 * Once one is found, its geometry and frame extents are read and the current desktop's work area
 * is taken from the root window. A _NET_MOVERESIZE_WINDOW message is then sent to the root. The
 * timer deletes itself after a find or a timeout, and done learns the outcome.
 */
#include "shell/X11Windows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kPollMs = 100;

// xcb replies are allocated with malloc and must be released with free.
template <class T> using XReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *x11Connection()
{
    // Null without a QGuiApplication, or when the platform is not X11.
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // only_if_exists is 1, so an atom the server does not know gives XCB_ATOM_NONE instead of
    // being created.
    XReply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit items (windows, cardinals); empty when the window has none.
QList<quint32> property32(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                          xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return {};
    XReply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr),
        &std::free);
    if (!r || r->format != 32)
        return {};
    const auto *items = static_cast<const quint32 *>(xcb_get_property_value(r.get()));
    // The value length is counted in bytes, so dividing by 4 gives the number of 32-bit items.
    return QList<quint32>(items, items + xcb_get_property_value_length(r.get()) / 4);
}

struct Desktop
{
    xcb_connection_t *c;
    xcb_window_t root;
    QRect screen;

    xcb_window_t windowOf(qint64 pid) const
    {
        const xcb_atom_t wmPid = atom(c, "_NET_WM_PID");
        for (quint32 w : property32(c, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
            const QList<quint32> p = property32(c, w, wmPid, XCB_ATOM_CARDINAL);
            // The first client whose single _NET_WM_PID value equals pid is used; windows without
            // the property are skipped.
            if (p.size() == 1 && p[0] == quint64(pid))
                return w;
        }
        return XCB_WINDOW_NONE;
    }

    // The work area of the current desktop: the screen less the panels.
    QRect workArea() const
    {
        const QList<quint32> area =
            property32(c, root, atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
        const QList<quint32> current =
            property32(c, root, atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
        // _NET_WORKAREA holds four cardinals (x, y, width, height) for each desktop, so desktop 1
        // uses items 4 to 7. A missing or short list gives the whole screen.
        const qsizetype i = current.isEmpty() ? 0 : qsizetype(current[0]) * 4;
        if (area.size() < i + 4)
            return screen;
        return QRect(int(area[i]), int(area[i + 1]), int(area[i + 2]), int(area[i + 3]));
    }

    // Moves the window so that it and its frame sit in the middle of the work area. The
    // window manager is asked (a program may not simply move another one's window).
    bool centre(xcb_window_t w) const
    {
        XReply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
        if (!g)
            return false;
        QList<quint32> frame =
            property32(c, w, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL); // l r t b
        if (frame.size() != 4)
            frame = {0, 0, 0, 0};
        // Outer size: a client 800 wide with border 0 and frame 4 and 4 gives 808; in a 1920-wide
        // area starting at x 0, left = round(1112 / 2) = 556.
        const int width = g->width + 2 * g->border_width + int(frame[0] + frame[1]);
        const int height = g->height + 2 * g->border_width + int(frame[2] + frame[3]);
        const QRect area = workArea();
        const int left = area.left() + qRound((area.width() - width) / 2.0);
        const int top = area.top() + qRound((area.height() - height) / 2.0);

        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = atom(c, "_NET_MOVERESIZE_WINDOW");
        if (ev.type == XCB_ATOM_NONE)
            return false;
        // North-west gravity: the position is the frame's top left. Bits 8 and 9: x and y
        // given; source 2: a tool acting for the user.
        ev.data.data32[0] = XCB_GRAVITY_NORTH_WEST | (1u << 8) | (1u << 9) | (2u << 12);
        ev.data.data32[1] = quint32(left);
        ev.data.data32[2] = quint32(top);
        // Sent to the root with the substructure masks so the window manager receives it; true
        // means only that the message was sent.
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
        xcb_flush(c);
        return true;
    }
};

} // namespace

void CentreWindowOfProcess(qint64 pid, std::function<void(bool moved)> done, int timeoutMs)
{
    auto finish = [done](bool moved) {
        if (done)
            done(moved);
    };
    xcb_connection_t *c = x11Connection();
    const xcb_screen_t *s = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    if (!s || pid <= 0)
        return finish(false);
    const Desktop desktop{c, s->root, QRect(0, 0, s->width_in_pixels, s->height_in_pixels)};

    auto *timer = new QTimer(qGuiApp);
    timer->setInterval(kPollMs);
    // Shared so that every copy of the lambda reads the one clock started here.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The first check comes after 100 ms. While no window is found and time remains, the poll
    // returns; otherwise the timer stops, is freed later, and the result is reported once.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const xcb_window_t w = desktop.windowOf(pid);
        if (w == XCB_WINDOW_NONE && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        finish(w != XCB_WINDOW_NONE && desktop.centre(w));
    });
    timer->start();
}
