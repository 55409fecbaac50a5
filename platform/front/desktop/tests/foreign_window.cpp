// A window of another process for the display-mode check of the saver:
// opens a 320x240 window, fills it grey, writes its X window id on standard
// output and keeps it until it is killed, filling it grey again whenever it
// gets SIGUSR1 (so a check can see that the window still works).
#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t refill = 0;
void AskRefill(int) {
    refill = 1;
}

void Fill(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x80, 0x80, 0x80));
    SDL_UpdateWindowSurface(window);
}
}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "foreign_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("foreign", 10, 10, 320, 240, 0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "foreign_window: no X window: %s\n", SDL_GetError());
        return 2;
    }
    std::signal(SIGUSR1, AskRefill);
    Fill(window);
    std::printf("0x%lx\n", static_cast<unsigned long>(info.info.x11.window));
    std::fflush(stdout);
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        if (refill) {
            refill = 0;
            Fill(window);
        }
        SDL_Delay(20);
    }
}
