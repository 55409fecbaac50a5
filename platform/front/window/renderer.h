// How the window's picture is drawn: by a graphics chip through one of
// SDL's renderers when there is one, else on the processor into the
// window's own pixels.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace front {

// Chooses for `window`: a renderer and its 320x200 streaming texture, or
// both null when the picture is drawn into the window's pixels. False, with
// SDL's reason in `error`, when neither way works.
bool ChooseRenderer(SDL_Window* window, SDL_Renderer*& renderer, SDL_Texture*& texture,
                    std::string& error);

}  // namespace front
