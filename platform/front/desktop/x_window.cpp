/*
 * Runs one X window from connection to teardown. Connect comes first, then OpenOwn or OpenForeign,
 * which check the pixel layout, make the drawing context and try for a shared image; Send draws,
 * Next and Wait deliver input, and Close releases everything. Xlib pointers are kept as void* and
 * cast back where they are used. File-wide flags carry two things that arrive outside normal
 * calls: a termination signal, seen by Next and Wait, and an X error, seen by WithoutError.
 */
#include "platform/front/desktop/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace front {

namespace {

Display* D(void* p) {
    return static_cast<Display*>(p);
}

// --- termination signals ------------------------------------------------------
// A signal only sets a flag and writes a byte to a pipe, so a wait on the
// display wakes for it.

volatile std::sig_atomic_t quitAsked = 0;
int quitPipe[2] = {-1, -1};

// Runs in signal context, so it is kept to a flag and write(), which is allowed there. errno is
// put back because the signal may land between a failing call and the interrupted code's look at
// errno.
void AskQuit(int) {
    quitAsked = 1;
    if (quitPipe[1] >= 0) {
        int saved = errno;
        [[maybe_unused]] ssize_t n = write(quitPipe[1], "q", 1);
        errno = saved;
    }
}

void CatchTermination() {
    // The pipe is made once, however often this is called. O_NONBLOCK keeps the handler from
    // hanging on a full pipe and lets the draining loop in Wait end; O_CLOEXEC keeps the pipe out
    // of programs started by exec. Without a pipe the flag alone still reports the signal.
    if (quitPipe[0] < 0 && pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        quitPipe[0] = quitPipe[1] = -1;
    struct sigaction sa = {};
    sa.sa_handler = AskQuit;
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}

// --- X errors -----------------------------------------------------------------
// Calls that may fail on a display we do not control (another process's
// window, shared memory over a remote connection) are made with the error
// caught instead of ending the program.

bool xFailed = false;
// Replaces Xlib's default handler, which would end the process; the return value is ignored by
// Xlib.
int NoteError(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

template <typename F>
bool WithoutError(Display* d, F call) {
    // Errors arrive asynchronously, so the first sync lets those of earlier requests go to the old
    // handler. The second one waits until the server has dealt with call's requests while
    // NoteError is still installed; without it a failure could arrive after the old handler is
    // back.
    XSync(d, False);
    xFailed = false;
    XErrorHandler old = XSetErrorHandler(NoteError);
    call();
    XSync(d, False);
    XSetErrorHandler(old);
    return !xFailed;
}

// The screen's pixels are 0xRRGGBB in 32 bits, as the desktop's are (a
// direct-colour window's colour map is taken to be the identity, as the
// programs that make one leave it).
bool SameLayout(Display* d, Visual* v, int depth) {
    // The masks settle where each colour sits in a pixel, not how wide a pixel is stored: a depth
    // of 24 can be packed in 3 bytes or padded to 4. So the server's pixmap formats are searched
    // for this depth, and only 32 bits per pixel passes.
    if ((v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != 0xFF0000 ||
        v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
        return false;
    int n = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &n);
    bool ok = false;
    for (int i = 0; i < n; ++i)
        if (formats[i].depth == depth) ok = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return ok;
}

}  // namespace

bool XWindow::Connect(std::string& error) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        const char* name = std::getenv("DISPLAY");
        error = std::string("cannot start the display: cannot open display \"") +
                (name ? name : "") + "\"";
        return false;
    }
    // Handlers go in only once there is a display, so a failed connection leaves the signals as
    // they were.
    CatchTermination();
    return true;
}

void XWindow::ScreenSize(int& width, int& height) const {
    Display* d = D(display_);
    width = DisplayWidth(d, DefaultScreen(d));
    height = DisplayHeight(d, DefaultScreen(d));
}

bool XWindow::OpenOwn(const char* title, Placing placing, int width, int height,
                      std::string& error) {
    const bool fullScreen = placing == FullScreen;
    Display* d = D(display_);
    int screen = DefaultScreen(d);
    visual_ = DefaultVisual(d, screen);
    depth_ = DefaultDepth(d, screen);
    if (!SameLayout(d, static_cast<Visual*>(visual_), depth_)) {
        error = "cannot open a window: the display is not in 24-bit colour";
        return false;
    }
    int sw = 0, sh = 0;
    ScreenSize(sw, sh);
    // Centred by halving what is left over: 640 x 480 on a 1920 x 1080 screen gives x = 640, y =
    // 300. Placed starts from the same position, but the hints below do not claim it.
    int x = fullScreen ? 0 : (sw - width) / 2, y = fullScreen ? 0 : (sh - height) / 2;
    XSetWindowAttributes a = {};
    a.background_pixel = BlackPixel(d, screen);
    // StructureNotifyMask must be selected before the window is mapped, since the loop below waits
    // for MapNotify and would otherwise never end.
    a.event_mask = KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   FocusChangeMask | ExposureMask | StructureNotifyMask;
    Window w =
        XCreateWindow(d, RootWindow(d, screen), x, y, unsigned(width), unsigned(height), 0, depth_,
                      InputOutput, static_cast<Visual*>(visual_), CWBackPixel | CWEventMask, &a);
    window_ = w;
    width_ = width;
    height_ = height;

    // Its name, class and size for the window manager.
    XStoreName(d, w, title);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), int(std::string(title).size()));
    std::string name(title);
    XClassHint cls = {name.data(), name.data()};
    XSetClassHint(d, w, &cls);
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum sizes ask the window manager for a fixed size, which suits an
    // image made once for width x height. PPosition is left out for Placed, so the manager picks
    // the position itself.
    hints->flags = placing == Placed ? PMinSize | PMaxSize : PPosition | PMinSize | PMaxSize;
    hints->x = x;
    hints->y = y;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
    Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // With this protocol set, the close button sends a ClientMessage, which Next turns into Quit,
    // instead of the manager cutting the connection.
    XSetWMProtocols(d, w, &del, 1);
    deleteAtom_ = del;
    // Set before mapping, because a window manager reads the initial state when the window is
    // mapped; afterwards a change has to be requested by message. Format 32 properties are passed
    // as arrays of long, which is the size of an Atom.
    if (fullScreen) {
        Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&full), 1);
    }

    // Shown, then given the keyboard: the saver's input is its own.
    XMapRaised(d, w);
    XEvent e;
    // Setting the focus on a window that is not yet viewable is an X error, hence the wait for
    // MapNotify. Only structure events are taken from the queue here; an Expose stays there for
    // Next.
    do XWindowEvent(d, w, StructureNotifyMask, &e);
    while (e.type != MapNotify);
    // The window can become unviewable again before the request arrives, so a refusal is tolerated
    // and the window opens all the same.
    WithoutError(d, [&] { XSetInputFocus(d, w, RevertToParent, CurrentTime); });

    gc_ = XCreateGC(d, w, 0, nullptr);
    // The result is not needed: when no shared image can be made, shared_ stays null and Send
    // passes pixels over the connection.
    MakeImage(width, height);
    return true;
}

namespace {
// A window id as the X tools and the screen saver write it.
std::string WindowName(uint64_t id) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(id));
    return hex;
}
}  // namespace

bool XWindow::OpenForeign(uint64_t id, int& width, int& height, std::string& error) {
    Display* d = D(display_);
    Window w = id ? Window(id) : DefaultRootWindow(d);
    XWindowAttributes at = {};
    // The id comes from outside and may name no window, or one that has just gone. The error is
    // caught, and at is used only after success.
    bool known = WithoutError(d, [&] { XGetWindowAttributes(d, w, &at); });
    if (!known) {
        error = "cannot draw into window " + WindowName(id) + ": no such window";
        return false;
    }
    visual_ = at.visual;
    depth_ = at.depth;
    if (!SameLayout(d, at.visual, depth_)) {
        error = "cannot draw into window " + WindowName(id) + ": it is not in 24-bit colour";
        return false;
    }
    // Only what anyone may watch: that it needs drawing or changed size.
    WithoutError(d, [&] { XSelectInput(d, w, ExposureMask | StructureNotifyMask); });
    window_ = w;
    // From here on ShowCursor does nothing, Next ignores close messages and Close leaves the
    // window standing.
    foreign_ = true;
    width_ = width = at.width;
    height_ = height = at.height;
    gc_ = XCreateGC(d, w, 0, nullptr);
    MakeImage(width, height);
    return true;
}

// Pixels shared with the X server when it offers that (it does on the
// machine it runs on), so a change is shown without being sent.
bool XWindow::MakeImage(int width, int height) {
    Display* d = D(display_);
    if (!XShmQueryExtension(d)) return false;
    auto* info = new XShmSegmentInfo{};
    XImage* image = XShmCreateImage(d, static_cast<Visual*>(visual_), unsigned(depth_), ZPixmap,
                                    nullptr, info, unsigned(width), unsigned(height));
    // SharedPixels promises packed rows of 32-bit pixels, so an image with padding at the row ends
    // is turned down. At width 640 each row must be exactly 2560 bytes.
    if (!image || image->bytes_per_line != width * 4 || image->bits_per_pixel != 32) {
        if (image) XDestroyImage(image);
        delete info;
        return false;
    }
    // A private segment of whole rows, open to this user only: 640 x 480 takes 2560 * 480 =
    // 1228800 bytes.
    info->shmid =
        shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    void* at = info->shmid >= 0 ? shmat(info->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    bool attached = false;
    if (at != reinterpret_cast<void*>(-1)) {
        info->shmaddr = image->data = static_cast<char*>(at);
        info->readOnly = False;
        // The extension can be offered and the attach still fail, as on a remote display where the
        // server cannot reach this memory. The sync in WithoutError also means the server has
        // attached or refused before the segment is marked for removal.
        attached = WithoutError(d, [&] { XShmAttach(d, info); });
    }
    // Marked for removal now: it goes when both sides let go of it.
    if (info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (at != reinterpret_cast<void*>(-1)) shmdt(at);
        // The memory is already detached, so the image must not keep a pointer to it when it is
        // destroyed.
        image->data = nullptr;
        XDestroyImage(image);
        delete info;
        return false;
    }
    image_ = image;
    shm_ = info;
    shared_ = reinterpret_cast<uint32_t*>(at);
    return true;
}

void XWindow::Send(const uint32_t* pixels, int width, int height, const XRect* rects, int count) {
    Display* d = D(display_);
    GC gc = static_cast<GC>(gc_);
    // The pointer itself picks the path: only the buffer handed out by SharedPixels can go through
    // shared memory, and any other buffer is sent by value.
    if (shared_ && pixels == shared_) {
        for (int i = 0; i < count; ++i) {
            const XRect& r = rects[i];
            XShmPutImage(d, Window(window_), gc, static_cast<XImage*>(image_), r.x, r.y, r.x, r.y,
                         unsigned(r.w), unsigned(r.h), False);
        }
    } else {
        // Over the caller's pixels, for as long as it takes to send them.
        XImage* image = XCreateImage(d, static_cast<Visual*>(visual_), unsigned(depth_), ZPixmap, 0,
                                     reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)),
                                     unsigned(width), unsigned(height), 32, width * 4);
        if (!image) return;
        for (int i = 0; i < count; ++i) {
            const XRect& r = rects[i];
            XPutImage(d, Window(window_), gc, image, r.x, r.y, r.x, r.y, unsigned(r.w),
                      unsigned(r.h));
        }
        // XDestroyImage would free the data too, and these pixels belong to the caller.
        image->data = nullptr;
        XDestroyImage(image);
    }
    // Nothing here waits for a reply, so the requests could otherwise sit in Xlib's buffer and the
    // picture would not appear.
    XFlush(d);
}

// The key of an X key symbol: ASCII symbols are the characters
// themselves.
uint32_t KeyName(KeySym sym) {
    // Next looks symbols up without Shift, so the A key comes through as 'a' whether or not Shift
    // is held.
    if (sym >= 0x20 && sym < 0x7F) return uint32_t(sym);
    // The function key symbols are consecutive, so F3 becomes kXKeyF1 + 2.
    if (sym >= XK_F1 && sym <= XK_F12) return kXKeyF1 + uint32_t(sym - XK_F1);
    struct Map {
        KeySym sym;
        XKeyName key;
    };
    static const Map kMap[] = {
        {XK_Return, kXKeyReturn},
        {XK_KP_Enter, kXKeyReturn},
        {XK_Escape, kXKeyEscape},
        {XK_Tab, kXKeyTab},
        {XK_BackSpace, kXKeyBackspace},
        {XK_Up, kXKeyUp},
        {XK_Down, kXKeyDown},
        {XK_Left, kXKeyLeft},
        {XK_Right, kXKeyRight},
        {XK_Home, kXKeyHome},
        {XK_End, kXKeyEnd},
        {XK_Prior, kXKeyPageUp},
        {XK_Next, kXKeyPageDown},
        {XK_Delete, kXKeyDelete},
        {XK_Insert, kXKeyInsert},
        {XK_Shift_L, kXKeyShift},
        {XK_Shift_R, kXKeyShift},
        {XK_Control_L, kXKeyControl},
        {XK_Control_R, kXKeyControl},
        {XK_Alt_L, kXKeyAlt},
        {XK_Alt_R, kXKeyAlt},
        {XK_Meta_L, kXKeyAlt},
        {XK_Meta_R, kXKeyAlt},
    };
    for (const Map& m : kMap)
        if (m.sym == sym) return m.key;
    return kXKeyOther;
}

XInput XWindow::Next() {
    XInput in;
    // Looked at before the queue, so a flood of events cannot hold back a termination. The flag is
    // never cleared, and every later call answers Quit as well.
    if (quitAsked) {
        in.kind = XInput::Quit;
        return in;
    }
    Display* d = D(display_);
    // XPending does not block. A break below leaves only the switch, so an event of no interest
    // leads on to the next one, and Nothing is returned only once the queue is empty.
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.xany.window != Window(window_)) continue;
        switch (e.type) {
            case KeyPress:
                in.kind = XInput::Key;
                in.key = KeyName(XLookupKeysym(&e.xkey, 0));
                // The state is that from just before the event, so pressing Shift itself is
                // reported with shift false.
                in.shift = e.xkey.state & ShiftMask;
                in.alt = e.xkey.state & Mod1Mask;
                return in;
            case MotionNotify:
                in.kind = XInput::Motion;
                in.x = e.xmotion.x;
                in.y = e.xmotion.y;
                return in;
            case ButtonPress:
            case ButtonRelease:
                if (e.xbutton.button < 1 || e.xbutton.button > 3) break;  // wheels
                in.kind = XInput::Button;
                in.x = e.xbutton.x;
                in.y = e.xbutton.y;
                in.button = int(e.xbutton.button);
                in.down = e.type == ButtonPress;
                return in;
            case FocusIn:
            case FocusOut:
                // Keyboard grabs come and go, and the focus moving within
                // the window is not the window losing it.
                if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
                    e.xfocus.detail == NotifyInferior || e.xfocus.detail == NotifyPointer)
                    break;
                in.kind = e.type == FocusIn ? XInput::FocusGained : XInput::FocusLost;
                return in;
            case Expose:
                // Exposures come in series, with count telling how many follow; only the last is
                // reported, so one uncovering asks for one redraw.
                if (e.xexpose.count != 0) break;
                in.kind = XInput::Exposed;
                return in;
            case ConfigureNotify:
            case MapNotify:
                in.kind = XInput::Exposed;
                return in;
            case ClientMessage:
                if (!foreign_ && e.xclient.format == 32 &&
                    uint64_t(e.xclient.data.l[0]) == deleteAtom_) {
                    in.kind = XInput::Quit;
                    return in;
                }
                break;
            default:
                break;
        }
    }
    return in;
}

void XWindow::Wait(uint32_t ms) {
    Display* d = D(display_);
    XFlush(d);
    // Events Xlib has already read no longer show on the socket, so poll would sleep on top of
    // them. A signal arriving after this check has left a byte in the pipe, and poll returns at
    // once.
    if (quitAsked || XEventsQueued(d, QueuedAlready)) return;
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {quitPipe[0], POLLIN, 0}};
    poll(fds, quitPipe[0] >= 0 ? 2 : 1, int(ms));
    // Empties the pipe so that later waits can sleep again; the request itself lives on in
    // quitAsked.
    char drain[16];
    if (quitPipe[0] >= 0)
        while (read(quitPipe[0], drain, sizeof drain) > 0) {
        }
}

void XWindow::ShowCursor(bool shown) {
    if (foreign_ || shown == cursorShown_) return;
    Display* d = D(display_);
    cursorShown_ = shown;
    if (shown) {
        XUndefineCursor(d, Window(window_));
    } else {
        // X has no call to hide a pointer, so a 1 x 1 cursor with an empty mask stands in for it.
        // It is made on first use and kept until Close; the pixmap can go as soon as the cursor
        // exists.
        if (!blankCursor_) {
            static const char kNoBits[1] = {0};
            Pixmap none = XCreateBitmapFromData(d, Window(window_), kNoBits, 1, 1);
            XColor black = {};
            blankCursor_ = XCreatePixmapCursor(d, none, none, &black, &black, 0, 0);
            XFreePixmap(d, none);
        }
        XDefineCursor(d, Window(window_), Cursor(blankCursor_));
    }
    XFlush(d);
}

void XWindow::Pointer(int& x, int& y) {
    Display* d = D(display_);
    Window root = 0, child = 0;
    int rx = 0, ry = 0;
    unsigned int mask = 0;
    // Asks the server and waits for its answer, so the position is current rather than that of the
    // last motion event.
    XQueryPointer(d, Window(window_), &root, &child, &rx, &ry, &x, &y, &mask);
}

void XWindow::Close() {
    Display* d = D(display_);
    // Makes a second Close, or one after a failed Connect, harmless.
    if (!d) return;
    if (image_) {
        auto* info = static_cast<XShmSegmentInfo*>(shm_);
        // The server is told to let go, and has done so by the sync, before the memory is detached
        // on this side.
        XShmDetach(d, info);
        XSync(d, False);
        auto* image = static_cast<XImage*>(image_);
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(info->shmaddr);
        delete info;
        image_ = shm_ = nullptr;
        shared_ = nullptr;
    }
    if (gc_) XFreeGC(d, static_cast<GC>(gc_));
    gc_ = nullptr;
    if (blankCursor_) XFreeCursor(d, Cursor(blankCursor_));
    blankCursor_ = 0;
    if (window_ && !foreign_) XDestroyWindow(d, Window(window_));
    window_ = 0;
    // Last, since each release above needs the connection.
    XCloseDisplay(d);
    display_ = nullptr;
}

}  // namespace front
