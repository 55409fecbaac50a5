// The window's speaker: the square wave on SDL's sound device, opened when
// first needed and paused while the speaker is quiet.
#pragma once

#include <cstdint>

#include "platform/front/common/square_wave.h"

namespace front {

class WindowSpeaker {
  public:
    // Opens the sound device, once: looking for one can take a while, so the
    // window asks once its first picture is up, or at the first tone if that
    // comes sooner. Without a device the speaker is silent.
    void Open();
    bool Tried() const { return tried_; }
    // The speaker at `hz` (0 off) at time `now` (ms).
    void Tone(uint32_t hz, uint64_t now);
    // No callbacks while the speaker has been quiet for a while.
    void Settle(uint64_t now);
    // Before SDL goes.
    void Close();

  private:
    bool tried_ = false;
    uint32_t device_ = 0;
    SquareSpeaker wave_;
    bool paused_ = true;
    uint64_t silentSince_ = 0;
};

}  // namespace front
