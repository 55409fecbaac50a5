// The web page's front end: the programs compiled to WebAssembly and run in
// a browser tab. The pixel screen goes to a canvas, the text screen into the
// page as real text, keys and the pointer come from the page, the speaker
// plays through Web Audio. Waiting for input gives the tab back to the
// browser (the program's stack is put aside while it sleeps), so an idle
// program costs next to nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/front/common/gamepad.h"
#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_keys.h"
#include "platform/pc/front_end.h"
#include "platform/pc/screen.h"

namespace front {

class PageFront : public pc::FrontEnd {
  public:
    // `console`: standard output is the page's console (lens, the help
    // programs); a graphics program's is not.
    explicit PageFront(bool console);

    void Poll() override;
    void Idle() override;
    void Present() override;
    void Tone(uint32_t hz) override;
    uint64_t Millis() override;
    void Sleep(uint32_t ms) override;
    bool StdoutIsConsole() override { return console_; }

  protected:
    // Hands the tab to the browser for about `ms` milliseconds, showing what
    // changed first and taking the input that came meanwhile; `untilInput`
    // ends the wait early when input comes.
    void Yield(uint32_t ms, bool untilInput = false);
    // Nothing came in and nothing changed on the screen for a while.
    bool Quiet();
    void TakeEvents();
    // Whether event `e` must wait until the driver has been read since the
    // last pointer change; PointerChanged marks one (a button's or a move's).
    bool HoldForDriver(const PageEvent& e);
    void PointerChanged(bool button);
    virtual void Show();
    virtual void OnKey(const page::KeyPress& k, bool down);
    virtual void OnPointer(int x, int y);
    virtual void OnButton(int button, bool down);
    virtual void OnFocus(bool /*gained*/) {}
    // The page's gamepads: `pressed` has bit i for button i of the standard
    // layout held on any pad, x and y the left stick (-32767..32767).
    void OnGamepad(uint32_t pressed, int x, int y);

    bool console_;
    double start_;
    uint64_t lastYield_ = 0;
    uint64_t lastInput_ = 0;
    uint64_t lastChange_ = 0;  // the screen last changed
    uint64_t lastKeep_ = 0;
    int closeRequests_ = 0;
    bool dirty_ = true;
    pad::PadKeys pads_;

  private:
    PageEvent heldEvent_{};
    bool held_ = false;  // heldEvent_ is taken from the page but not yet handed on
    bool pointerUnread_ = false, buttonUnread_ = false;
    uint32_t readsAtChange_ = 0;
    uint64_t changedAt_ = 0;

    void ShowPixels();
    void ShowText();

    uint32_t shownGeneration_ = ~0u;
    bool shownCursor_ = false;
    int shownX_ = -1, shownY_ = -1;
    int pointerHidden_ = -1;
    std::vector<uint32_t> rgb_;
    std::vector<uint32_t> shownRgb_;  // the picture as the page has it
    int shownWidth_ = 0;
    std::vector<uint8_t> rgba_;
    // The text screen as last shown.
    std::vector<uint8_t> cells_;
    int shownRows_ = 0, shownCols_ = 0, shownCursorRow_ = -1, shownCursorCol_ = -1;
    bool shownMono_ = false;
    pc::Screen::Kind shownKind_ = pc::Screen::None;
};

}  // namespace front
