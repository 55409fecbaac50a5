/*
 * Sounds a speaker tone as a square wave through SDL's audio, which is loaded at run time.
 * SpeakerAudioAvailable has to come first, since it alone opens the device; SpeakerAudioTone does
 * nothing without one. The tone reaches SDL's audio thread through the atomic pitch, and Callback
 * turns it into samples there.
 */
#include "platform/front/terminal/speaker_audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "platform/pc/host_library.h"

namespace front {

namespace {

constexpr int kRate = 48000;
constexpr int16_t kAmplitude = 6000;

// The sound library is loaded only when the first tone plays: a terminal
// program that never sounds never maps it, nor the window-system and
// sound-server libraries it brings along.
struct AudioLibrary {
    void* handle = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
};
AudioLibrary sdl;

bool LoadLibrary() {
    void* h = sdl.handle = pc::hostlib::Open("libSDL2-2.0.so.0");
    if (!h) return false;
    if (pc::hostlib::Find(h, sdl.initSubSystem, "SDL_InitSubSystem") &&
        pc::hostlib::Find(h, sdl.quitSubSystem, "SDL_QuitSubSystem") &&
        pc::hostlib::Find(h, sdl.openAudioDevice, "SDL_OpenAudioDevice") &&
        pc::hostlib::Find(h, sdl.pauseAudioDevice, "SDL_PauseAudioDevice") &&
        pc::hostlib::Find(h, sdl.closeAudioDevice, "SDL_CloseAudioDevice"))
        return true;
    // It is all or nothing: if one function is missing, the others are dropped too, so no pointer
    // into the closed library remains.
    dlclose(sdl.handle);
    sdl = {};
    return false;
}

bool tried = false;
SDL_AudioDeviceID device = 0;
uint32_t rate = kRate;
std::atomic<uint32_t> pitch{0};
uint32_t phase = 0;  // the audio thread's

void Callback(void*, Uint8* stream, int len) {
    SquareSamples(reinterpret_cast<int16_t*>(stream), len / 2, pitch.load(), rate, phase);
}

void Open() {
    if (!LoadLibrary()) return;
    if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Callback;
    // Only the rate may differ from what was asked, so Callback can count on 16-bit mono samples
    // and needs just the real rate from `have`.
    device = sdl.openAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device) {
        rate = uint32_t(have.freq);
    } else {
        // Balances the init above, because SpeakerAudioClose skips it when there is no device.
        sdl.quitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace

void SquareSamples(int16_t* out, int samples, uint32_t hz, uint32_t sampleRate, uint32_t& ph) {
    if (hz == 0 || sampleRate == 0) {
        for (int i = 0; i < samples; ++i) out[i] = 0;
        return;
    }
    // The phase is a 32-bit fraction of one wave that wraps by itself, and its top bit picks the
    // half. 12000 Hz at 48000 gives a step of 2^30: two samples up, two down. Since `ph` outlives
    // the call, the wave runs on unbroken from buffer to buffer.
    uint32_t step = uint32_t((uint64_t(hz) << 32) / sampleRate);
    for (int i = 0; i < samples; ++i) {
        out[i] = (ph & 0x80000000u) ? int16_t(-kAmplitude) : kAmplitude;
        ph += step;
    }
}

bool SpeakerAudioAvailable() {
    if (!tried) {
        tried = true;
        // The sound libraries complain on standard error when there is no
        // device; that would land in the middle of the terminal's screen.
        int saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirected only if the original was saved, as it could not be put back otherwise.
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
        Open();
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    return device != 0;
}

void SpeakerAudioTone(uint32_t hz) {
    if (!device) return;
    // The pitch is set before the device starts, so the first buffer does not play the old tone.
    pitch = hz;
    sdl.pauseAudioDevice(device, hz == 0);
}

void SpeakerAudioClose() {
    if (device) {
        sdl.closeAudioDevice(device);
        sdl.quitSubSystem(SDL_INIT_AUDIO);
    }
    // Makes later tones and a second close do nothing; `tried` stays set, so the device is not
    // opened again.
    device = 0;
}

}  // namespace front
