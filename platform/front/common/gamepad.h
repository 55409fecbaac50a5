// A gamepad as the PC's keyboard: each button of a standard pad gives the
// BIOS key the same command has on the keyboard, so the programs read it as
// they read keys. The window (SDL's game controllers) and the web page (the
// browser's gamepads) both feed their pads through it.
#pragma once

#include <cstdint>

namespace front::pad {

// The buttons of a standard pad, by place: A is the bottom face button, B
// the right one, X the left one, Y the top one.
enum Button : uint8_t {
    kA,
    kB,
    kX,
    kY,
    kBack,  // "Select" on some pads
    kStart,
    kLeftShoulder,
    kRightShoulder,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kButtons
};

// The BIOS key a button gives; 0 for none.
uint16_t KeyOf(Button b);
// Whether a held button gives its key again and again, as a held key does.
bool Repeats(Button b);
// The name of a button, for the key table.
const char* NameOf(Button b);

// The button at `index` of the browser's standard gamepad layout; kButtons
// for the ones that give no key (the triggers, the stick clicks, the
// middle button).
Button ButtonOfStandardIndex(int index);

// The directions a stick held at x, y (-32768..32767, y down) points in, as
// bits 1 << kDpadUp ... 1 << kDpadRight; nothing within its dead zone.
uint32_t StickDirections(int x, int y);

// A held key repeats after this long, then this often, as the PC's
// keyboard repeats by default.
constexpr uint64_t kRepeatDelayMs = 500;
constexpr uint64_t kRepeatEveryMs = 91;

// The pads' buttons as keys: a press gives the button's key, a held
// direction repeats it. A direction held on the d-pad and on the stick at
// once is one press.
class PadKeys {
  public:
    // A button of a pad pressed or let go at time `ms`.
    void Press(Button b, bool down, uint64_t ms);
    // The left stick at x, y (as StickDirections takes it) at time `ms`.
    void SetStick(int x, int y, uint64_t ms);
    // All buttons at once: bit 1 << b for each Button b held.
    void SetButtons(uint32_t held, uint64_t ms);
    // Gives the repeats that are due at `ms`.
    void Tick(uint64_t ms);
    // Lets go of everything (a pad unplugged).
    void Release();
    // Whether anything is held (so repeats are coming).
    bool Held() const { return (buttons_ | stick_) != 0; }

  private:
    void Update(uint32_t buttons, uint32_t stick, uint64_t ms);
    uint32_t buttons_ = 0, stick_ = 0;
    uint64_t nextRepeat_[kButtons] = {};
};

}  // namespace front::pad
