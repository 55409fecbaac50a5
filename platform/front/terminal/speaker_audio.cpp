#include "platform/front/terminal/speaker_audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/front/common/square_wave.h"
#include "platform/pc/host_library.h"

namespace front {

namespace {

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
SquareSpeaker speaker;

void Open() {
    if (!LoadLibrary()) return;
    if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = SquareSpeaker::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SquareSpeaker::Fill;
    want.userdata = &speaker;
    device = sdl.openAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device) {
        speaker.SetRate(uint32_t(have.freq));
    } else {
        sdl.quitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace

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
    speaker.SetPitch(hz);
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
