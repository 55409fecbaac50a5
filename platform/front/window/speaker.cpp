/*
 * Passes pitch changes to the wave whose samples SDL's audio callback fetches, and opens the
 * device at the first audible tone if that has not been tried yet. Settle must be given the same
 * clock as Tone: it pauses the device after a long enough silence, and the next tone resumes it.
 */
#include "platform/front/window/speaker.h"

#include <SDL.h>

#include <algorithm>

#include "platform/front/window/quiet_stderr.h"

namespace front {

namespace {
constexpr uint64_t kSilenceBeforePause = 2000;
}

void WindowSpeaker::Open() {
    tried_ = true;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound, nothing else changes
    SDL_AudioSpec want{}, have{};
    want.freq = SquareSpeaker::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SquareSpeaker::Fill;
    want.userdata = &wave_;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_) wave_.SetRate(uint32_t(have.freq));
}

void WindowSpeaker::Tone(uint32_t hz, uint64_t now) {
    wave_.SetPitch(hz);
    if (hz && !tried_) Open();
    if (!device_) return;
    if (hz) {
        silentSince_ = 0;
        if (paused_) {
            SDL_PauseAudioDevice(device_, 0);
            paused_ = false;
        }
    } else {
        // 0 means that no silence is being timed, so a tone ending at time 0 is stamped 1.
        silentSince_ = std::max<uint64_t>(now, 1);
    }
}

void WindowSpeaker::Settle(uint64_t now) {
    if (device_ && !paused_ && silentSince_ && now - silentSince_ > kSilenceBeforePause) {
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
    }
}

void WindowSpeaker::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace front
