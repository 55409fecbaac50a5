#include "platform/front/desktop/root_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace front {

uint64_t DisplayRootWindow() {
    // SDL names the display only through a window of its own: a hidden one.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    uint64_t root = 0;
    if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11)
        root = uint64_t(DefaultRootWindow(info.info.x11.display));
    SDL_DestroyWindow(probe);
    return root;
}

}  // namespace front
