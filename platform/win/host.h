// What the Windows layer needs of its host and offers its front ends: the
// screen, input, the text face, the resource bundle and a few settings.
// Only the layer and the front ends include this; programs see windows.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/windows.h"

namespace win {

// ---------------------------------------------------------------- screen
// The whole screen as 0xRRGGBB pixels; windows draw straight into it.
struct Desktop {
    int width = 640, height = 480;
    std::vector<uint32_t> pixels;
    bool cursorShown = true;
    // What changed since a front end last took it (empty: left >= right).
    RECT dirty = {0, 0, 0, 0};
    // How long the layer has nothing to do: until its next timer, in ms.
    uint32_t idleMs = 1;
    void Touch(int l, int t, int r, int b) {
        if (dirty.left >= dirty.right) {
            dirty = RECT{l, t, r, b};
            return;
        }
        if (l < dirty.left) dirty.left = l;
        if (t < dirty.top) dirty.top = t;
        if (r > dirty.right) dirty.right = r;
        if (b > dirty.bottom) dirty.bottom = b;
    }
};
Desktop& desktop();
// Sets the screen size (ZINE_SCREEN=WxH, else the front end's choice) and
// paints the empty desktop. Publishes the screen through pc::screen().
void StartDesktop(int width, int height);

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
