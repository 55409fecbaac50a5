// The window's gamepads: SDL's game controllers (its own database names the
// buttons of the common pads), opened as they are plugged in and closed as
// they go, their buttons and left stick given to the program as keys
// (front::pad).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/front/common/gamepad.h"

union SDL_Event;
struct _SDL_GameController;

namespace front {

class WindowPads {
  public:
    // SDL's controller support; the pads already plugged in then arrive as
    // "added" events. Without it (no joystick layer) there are no pads.
    void Open();
    void Close();
    // Takes a controller event at time `now`; false for any other event.
    bool Handle(const SDL_Event& e, uint64_t now);
    // Repeats of held directions.
    void Tick(uint64_t now) { keys_.Tick(now); }
    bool Held() const { return keys_.Held(); }

  private:
    std::vector<_SDL_GameController*> open_;
    pad::PadKeys keys_;
    int stickX_ = 0, stickY_ = 0;
};

}  // namespace front
