// The X display under the desktop window: one window of our own (or one of
// another process to draw into), its pixels, its input and the wait for
// both. Apart from the rest of the desktop window since the X headers
// define names of their own (None, Bool, Status) that other headers use.
#pragma once

#include <cstdint>
#include <string>

namespace front {

// What came from the display, in the display's own terms.
struct XInput {
    enum Kind { Nothing, Quit, Key, Motion, Button, FocusGained, FocusLost, Exposed };
    Kind kind = Nothing;
    uint32_t keysym = 0;  // Key: the key's symbol without Shift
    bool shift = false, alt = false;
    int x = 0, y = 0;  // Motion, Button: the pointer in window pixels
    int button = 0;    // Button: 1 left, 2 middle, 3 right
    bool down = false;
};

struct XRect {
    int x, y, w, h;
};

class XWindow {
  public:
    // Connects to the display ($DISPLAY); false with the reason when there
    // is none.
    bool Connect(std::string& error);
    // The size of the display's screen.
    void ScreenSize(int& width, int& height) const;
    // How a window of our own is laid on the screen: covering it, in its
    // middle, or wherever the window manager puts an ordinary window.
    enum Placing { FullScreen, Centred, Placed };
    // Opens a window of our own titled `title`, `width` x `height` (the
    // screen's size for FullScreen).
    bool OpenOwn(const char* title, Placing placing, int width, int height, std::string& error);
    // Takes the window `id` of another process (0: the root window); width
    // and height get its size. It is drawn on and nothing more: its input,
    // size, cursor and life stay its owner's.
    bool OpenForeign(uint64_t id, int& width, int& height, std::string& error);
    // Memory of width x height 0xRRGGBB pixels, rows packed, that the
    // display reads straight from (shared with the X server); nullptr when
    // the pixels have to be sent over the connection instead.
    uint32_t* SharedPixels() const { return shared_; }
    // Sends these rectangles of `pixels` (width x height, rows packed) to
    // the window; the rectangles lie within both.
    void Send(const uint32_t* pixels, int width, int height, const XRect* rects, int count);
    // The next input already at hand; kind Nothing when there is none.
    XInput Next();
    // Sleeps until the display has something or `ms` have passed; a
    // termination signal (SIGTERM, SIGINT, SIGHUP) wakes it and comes out
    // of Next() as Quit.
    void Wait(uint32_t ms);
    void ShowCursor(bool shown);
    // Where the pointer is, in window pixels.
    void Pointer(int& x, int& y);
    void Close();

  private:
    bool MakeImage(int width, int height);

    void* display_ = nullptr;  // Display*
    uint64_t window_ = 0;
    void* gc_ = nullptr;      // GC
    void* visual_ = nullptr;  // Visual*
    int depth_ = 0;
    void* image_ = nullptr;  // XImage* over the shared pixels
    void* shm_ = nullptr;    // XShmSegmentInfo*
    uint32_t* shared_ = nullptr;
    int width_ = 0, height_ = 0;
    bool foreign_ = false;
    bool cursorShown_ = true;
    uint64_t blankCursor_ = 0;
    uint64_t deleteAtom_ = 0;
};

}  // namespace front
