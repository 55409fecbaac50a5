// What the Windows layer needs of its host and offers its front ends: the
// screen, input, the text face, the resource bundle and a few settings.
// Only the layer and the front ends include this; programs see windows.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/windows.h"

namespace win {

// ---------------------------------------------------------------- screen
// The whole screen as 0xRRGGBB pixels, rows packed; windows draw straight
// into it. They are the layer's own, or memory a front end offered (its
// window's pixels, so showing them copies nothing).
struct Desktop {
    int width = 640, height = 480;
    std::span<uint32_t> pixels;
    std::vector<uint32_t> ownPixels;
    bool cursorShown = true;
    // What changed since a front end last took it: the box around it (empty:
    // left >= right) and the tiles of kTile x kTile pixels touched in it, so
    // that points scattered over the screen are shown without the space
    // between them.
    static constexpr int kTile = 16;
    RECT dirty = {0, 0, 0, 0};
    int tilesAcross = 0;
    std::vector<uint8_t> touchedTiles;
    // How long the layer has nothing to do: until its next timer, in ms.
    uint32_t idleMs = 1;
    void Touch(int l, int t, int r, int b) {
        l = std::max(l, 0), t = std::max(t, 0);
        r = std::min(r, width), b = std::min(b, height);
        if (l >= r || t >= b) return;
        if (dirty.left >= dirty.right) {
            dirty = RECT{l, t, r, b};
        } else {
            dirty.left = std::min<int>(l, dirty.left);
            dirty.top = std::min<int>(t, dirty.top);
            dirty.right = std::max<int>(r, dirty.right);
            dirty.bottom = std::max<int>(b, dirty.bottom);
        }
        if (touchedTiles.empty()) return;  // no screen started yet
        for (int ty = t / kTile; ty <= (b - 1) / kTile; ++ty)
            for (int tx = l / kTile; tx <= (r - 1) / kTile; ++tx)
                touchedTiles[size_t(ty) * size_t(tilesAcross) + size_t(tx)] = 1;
    }
};
Desktop& desktop();
// Sets the screen size (ZINE_SCREEN=WxH, else the front end's choice) and
// paints the empty desktop in the layer's own memory. Publishes the screen
// through pc::screen().
void StartDesktop(int width, int height);
// A front end that shows the screen from memory of its own (its window's
// pixels: width x height of 0xRRGGBB, rows packed) can have the screen kept
// there, so showing it copies nothing; false when the size is not the
// screen's. The pixels move with it.
bool MoveScreenTo(uint32_t* pixels, int width, int height);
// Before that memory goes away: the screen back in the layer's own memory.
void KeepScreenInOwnMemory();
// Hands the changed parts of the screen to a front end and forgets them:
// rectangles of whole touched tiles, one per run of them along a row of
// tiles, clipped to the screen.
void TakeChanges(std::vector<RECT>& out);

// ---------------------------------------------------------------- input
// The front ends report input here; the layer turns it into messages for
// the window under the pointer or with the focus.

// A key went down: its virtual key, the character it types (0 for none),
// and whether Alt and Shift were held.
void ReportKey(int vk, char ch, bool alt, bool shift);
// The pointer moved to screen pixel x, y.
void ReportPointerMove(int x, int y);
// Mouse button 0 left, 1 right, 2 middle went down or up.
void ReportButton(int which, bool down);
// The application lost (false) or gained (true) the activation.
void ReportActivation(bool active);
// Shut, the reports above are dropped: a screen saver run as a display mode
// of the desktop's screen saver gets no input, as that saver owns the
// keyboard and the pointer and ends it itself.
void ShutInput(bool shut);
// Reads what the virtual PC's keyboard buffer and mouse driver hold (the
// headless front end fills them from the automation script) and reports it.
void PollPcDevices();
// Turns a BIOS key code into ReportKey(); false for codes it does not know.
bool KeyFromBios(uint16_t code);

// ---------------------------------------------------------------- text
// The face dialogs draw their text in. A front end installs one (Liberation
// Sans); without it text is measured at 6 pixels a character and not drawn.
struct TextFace {
    virtual ~TextFace() = default;
    virtual int Height() = 0;  // of a line
    virtual int Width(const std::string& text, bool bold) = 0;
    // Calls plot(x, y) for every pixel of the text drawn with its top-left
    // corner at x, y.
    virtual void Draw(const std::string& text, bool bold, int x, int y,
                      const std::function<void(int, int)>& plot) = 0;
};
void SetTextFace(TextFace* face);
TextFace& textFace();

// ---------------------------------------------------------------- resources
// A program's resources: its .rc text and the files it names, embedded at
// build time. ParseResources reads them; false with a message on a fault.
struct ResourceFile {
    const char* name;
    const unsigned char* data;
    size_t size;
};
bool LoadResourceBundle(const ResourceFile* files, size_t count, const char* rcName,
                        std::string& error);
// The program's bundle, defined by the generated resource source.
extern const ResourceFile kProgramResources[];
extern const size_t kProgramResourceCount;
extern const char* const kProgramResourceScript;

// ---------------------------------------------------------------- settings
// The Windows directory: ZINE_WINDIR, else $XDG_CONFIG_HOME/zinewerks/windows
// (or ~/.config/zinewerks/windows). Created when missing.
std::string WindowsDirectory();
// The system timer's resolution in ms: ZINE_TIMER_MS, default 55.
uint32_t TimerResolution();

// ---------------------------------------------------------------- run
// Runs WinMain with argv joined into a command line, after loading the
// program's resources and starting a desktop of the given size (ZINE_SCREEN
// overrides it). The exit code; 1 with a message when the resources are bad.
int RunProgram(int argc, char** argv, int width, int height,
               int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int));
// The program's bundle loaded once (tests call it before using resources).
bool LoadProgramResources(std::string& error);
// The outer size in pixels (frame and caption included) and the caption of
// the dialog made from that template; false when the bundle has no such
// template.
bool DialogShape(LPCSTR templateName, int& width, int& height, std::string& caption);
// The screen saver's settings run (anything but "/s" on the command line
// argv makes): true, with the size and caption of its settings dialog, so a
// front end can show that dialog as a window of its own. False for the
// saver's run, or when the resources are bad.
bool SaverSettingsShape(int argc, char** argv, int& width, int& height, std::string& caption);
// Destroys every window and timer and forgets the message queue, so a test
// can start afresh (the resources stay).
void ResetWindows();

// ---------------------------------------------------------------- tests
namespace testing {
// The next SetTimer calls fail (return 0) while this is on.
void FailTimers(bool fail);
// The open dialog made from the template with that id (or name), or null.
HWND FindDialog(LPCSTR templateName);
// How many timers are running.
int TimerCount();
}  // namespace testing

}  // namespace win
