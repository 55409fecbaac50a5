/*
 * Feeds SDL controller events into keys_, which receives button changes and left stick positions
 * stamped with the caller's time. Open has to run first; device events then add handles to open_
 * and remove them, and whatever is left there is closed by Close. A single keys_ and a single
 * stick position serve every open pad, so several pads act as one.
 */
#include "platform/front/window/pads.h"

#include <SDL.h>

#include "platform/front/window/quiet_stderr.h"

namespace front {

namespace {

// SDL's buttons of a game controller as the pad's.
pad::Button ButtonOf(uint8_t sdl) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A:
            return pad::kA;
        case SDL_CONTROLLER_BUTTON_B:
            return pad::kB;
        case SDL_CONTROLLER_BUTTON_X:
            return pad::kX;
        case SDL_CONTROLLER_BUTTON_Y:
            return pad::kY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return pad::kBack;
        case SDL_CONTROLLER_BUTTON_START:
            return pad::kStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return pad::kLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return pad::kRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return pad::kDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return pad::kDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return pad::kDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return pad::kDpadRight;
        default:
            // Buttons without a case above, such as the stick clicks, give kButtons, which Handle
            // passes on to Press unfiltered.
            return pad::kButtons;
    }
}

}  // namespace

void WindowPads::Open() {
    QuietStderr quiet;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowPads::Close() {
    // The handles belong to SDL, so this has to run before SDL_Quit.
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
    open_.clear();
    keys_.Release();
}

bool WindowPads::Handle(const SDL_Event& e, uint64_t now) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is the device's index here, its instance id elsewhere.
            if (SDL_IsGameController(e.cdevice.which))
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    open_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < open_.size(); ++i)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open_[i])) ==
                    e.cdevice.which) {
                    SDL_GameControllerClose(open_[i]);
                    // Erasing shifts the later entries down, so the loop stops here.
                    open_.erase(open_.begin() + long(i));
                    break;
                }
            // What the pad held is let go of with it.
            keys_.Release();
            // Axis events bring one axis each; a leftover value would be paired with the next
            // event of the other axis.
            stickX_ = stickY_ = 0;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            keys_.Press(ButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, now);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The other axis keeps its last value: X 20000, then Y -5000, calls SetStick with
            // (20000, 0), then (20000, -5000).
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = e.caxis.value;
            keys_.SetStick(stickX_, stickY_, now);
            return true;
        default:
            return false;
    }
}

}  // namespace front
