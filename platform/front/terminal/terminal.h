// The terminal front end: the virtual PC's 80x25 text screen in the user's
// terminal through ncurses (wide characters, code page 437 shown as
// Unicode, attributes as the 16 foreground and 8 background colours, or as
// a monochrome adapter shows them), terminal keys as BIOS key codes, the
// speaker as the terminal bell. Curses starts only when the program first
// waits or the screen must be shown, so a program that only writes to
// standard output never touches the terminal. The terminal is put back on
// every way out, signals included, and what the program left on the screen
// stays there, as it would on the PC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/front_end.h"

namespace front {

class TerminalFront : public pc::FrontEnd {
  public:
    TerminalFront();
    ~TerminalFront() override;

    void Poll() override;
    void Idle() override;
    void Present() override;
    void Tone(uint32_t hz) override;
    uint64_t Millis() override;
    void Sleep(uint32_t ms) override;
    bool StdoutIsConsole() override;
    void Suspend() override;
    void Resume() override;

    // Ends curses and leaves the rows above the cursor of the last screen in
    // the terminal. Called by the destructor and at exit.
    void Shutdown();

  private:
    bool Start();
    void Draw(bool force);
    void ReadKeys();
    void ReadEscapeSequence(std::string& seq);
    void LeaveScreen();

    bool started_ = false;
    bool failed_ = false;
    bool toneOn_ = false;
    std::vector<uint16_t> shown_;  // cells as last drawn
    int shownCursorRow_ = -1, shownCursorCol_ = -1;
    bool shownCursorHidden_ = false;
    uint32_t shownGeneration_ = ~0u;
    bool tooSmall_ = false;
    bool shutDown_ = false;
    bool pendingEsc_ = false;
    uint64_t lastCursesRead_ = 0;
    uint64_t lastActivity_ = 0;
    bool shownCursorHiddenRaw_ = false;
    bool shownMono_ = false;
    std::vector<uint8_t> lastBytes_;  // the video bytes as last compared
};

// Turns a curses key into a BIOS key code (scan code high, character low);
// 0 for keys the PC keyboard has no code for. Exposed for tests.
uint16_t BiosCodeOfCursesKey(int key);

// The SGR escape sequence that shows a cell's attribute, for the screen
// left behind in the terminal. Exposed for tests.
std::string AttributeSgr(uint8_t attr, bool mono);

}  // namespace front
