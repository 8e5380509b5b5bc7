// Measures from outside how long a real window could not answer: sends the window
// manager's ping (_NET_WM_PING) to a window every 2 ms for a number of seconds, as a
// window manager would, and prints the longest wait for an answer, in ms: the longest
// time the program's event loop did not run. Used by bench/real_window_freeze.sh.
//
// Usage: x_ping WINDOW-ID SECONDS     (DISPLAY names the X server)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_ping WINDOW-ID SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_ping: no display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::atof(argv[2]);
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer goes to the root window, to whoever watches its structure.
    XSelectInput(display, root, StructureNotifyMask);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::map<long, Clock::time_point> sent; // by serial
    std::vector<double> waits;
    long serial = 1;
    auto next = start;
    for (;;) {
        const auto now = Clock::now();
        if (now - start > std::chrono::duration<double>(seconds)) break;
        if (now >= next) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(ping);
            e.xclient.data.l[1] = serial; // the timestamp field: our serial comes back
            e.xclient.data.l[2] = static_cast<long>(window);
            XSendEvent(display, window, False, NoEventMask, &e);
            XFlush(display);
            sent[serial++] = now;
            next = now + std::chrono::milliseconds(2);
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 1);
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type != ClientMessage || e.xclient.message_type != protocols ||
                static_cast<Atom>(e.xclient.data.l[0]) != ping)
                continue;
            const auto it = sent.find(e.xclient.data.l[1]);
            if (it == sent.end()) continue;
            waits.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - it->second).count());
            sent.erase(it);
        }
    }
    // Pings never answered waited at least until the end.
    for (const auto& [s, when] : sent)
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - when).count());
    std::sort(waits.begin(), waits.end());
    const double longest = waits.empty() ? 0 : waits.back();
    const double median = waits.empty() ? 0 : waits[waits.size() / 2];
    const auto late = std::count_if(waits.begin(), waits.end(), [](double w) { return w >= 100; });
    std::printf("%.1f %.1f %zu %ld\n", longest, median, waits.size(), static_cast<long>(late));
    XCloseDisplay(display);
    return 0;
}
