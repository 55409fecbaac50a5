// The PC speaker through the host's sound device (SDL audio, loaded when the
// first tone plays), when it has one: a square wave at the speaker's pitch.
// The terminal front end falls back to the terminal bell when no device
// opens or the library is not there.
#pragma once

#include <cstdint>

namespace front {

// Loads the sound library and opens the device on first use; false when
// there is none.
bool SpeakerAudioAvailable();
// Sets the pitch; 0 is silence.
void SpeakerAudioTone(uint32_t hz);
void SpeakerAudioClose();

}  // namespace front
