#include "platform/front/window/renderer.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace front {

namespace {

// A render node of the kernel's graphics layer that this user may open.
bool GraphicsChipThere() {
    for (int i = 128; i < 144; ++i) {
        std::string node = "/dev/dri/renderD" + std::to_string(i);
        int fd = open(node.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

// Whether the accelerated renderer just made draws on the processor all
// the same (a render node can be there without a chip's driver).
bool SoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kRendererName = 0x1F01;  // GL_RENDERER
    const char* name =
        getString ? reinterpret_cast<const char*>(getString(kRendererName)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                    std::strstr(name, "swrast"));
}

// The window's pixels can be drawn here when they are 0xRRGGBB words.
bool WindowPixelsFit(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface && surface->format->BytesPerPixel == 4 &&
           surface->format->format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

// A graphics chip draws the picture when there is one; else it is drawn
// here into the window's own pixels, only where the screen changed. A GL
// without a chip is a software rasteriser with a thread per core and tens
// of megabytes of code, doing the same work at a higher price.
// SDL_RENDER_DRIVER names a renderer of SDL's to use instead.
bool ChooseRenderer(SDL_Window* window, SDL_Renderer*& renderer, SDL_Texture*& texture,
                    std::string& error) {
    renderer = nullptr;
    texture = nullptr;
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (asked && *asked) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    } else if (GraphicsChipThere()) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer && SoftwareRasteriser(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer && WindowPixelsFit(window)) return true;
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = SDL_GetError();
        return false;
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                320, 200);
    if (!texture) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return true;
}

}  // namespace front
