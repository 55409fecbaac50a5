// For tools/bench-compare.sh: starts a program on $DISPLAY and says how long
// it took until a new top-level window of at least 100x100 pixels showed
// something other than black, in seconds. Then the program is stopped.
//   first_frame TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
// Prints "timeout" when nothing showed in time. Built by the script:
//   c++ -O2 first_frame.cpp -o first_frame -lX11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

namespace {

std::set<Window> TopLevels(Display* d) {
    std::set<Window> out;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) out.insert(children[i]);
        XFree(children);
    }
    return out;
}

// Whether a shown window of a useful size has a pixel that is not black; a
// window manager's frame counts with what it holds.
bool ShowsSomething(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 100 ||
        a.height < 100)
        return false;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img) return false;
    bool lit = false;
    for (int y = 0; y < a.height && !lit; y += 2)
        for (int x = 0; x < a.width && !lit; x += 2) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return lit;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;  // a window may go away while it is looked at
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_frame: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const double limit = std::atof(argv[1]);
    const std::set<Window> before = TopLevels(d);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // What the program says is not the figure.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double seconds = -1;
    for (;;) {
        double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (now > limit) break;
        bool shown = false;
        for (Window w : TopLevels(d))
            if (!before.count(w) && ShowsSomething(d, w)) shown = true;
        if (shown) {
            seconds = now;
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            child = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (child > 0) {
        kill(child, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 20 && !ended; ++i) {
            ended = waitpid(child, nullptr, WNOHANG) == child;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    XCloseDisplay(d);
    if (seconds < 0) {
        std::printf("timeout\n");
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return 0;
}
