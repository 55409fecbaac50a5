// Small drawing and input helpers shared by the score dialogs, the text
// viewer and the printing box. Colours are ColorScheme roles unless a name
// says otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "game/kit/graphics_start.h"
#include "game/kit/modal.h"
#include "game/kit/widgets.h"
#include "platform/graph/graph.h"

namespace game::scores_ui {

// Solid fill of (x1,y1)-(x2,y2), corners included, with a colour number.
void FillColor(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color);
// Text at (x, y) in a colour number, with the current style and justification.
void TextColor(int16_t x, int16_t y, int16_t color, const std::string& text);
inline void TextRole(int16_t x, int16_t y, int role, const std::string& text) {
    TextColor(x, y, ColorScheme[role], text);
}
void Justify(graph::HorizJustify h, graph::VertJustify v);
void SmallFont(int16_t size);

// Whether the game's sound is on (off when the core has not said).
bool GameSoundOn();
// A tone of hz for ms milliseconds on the speaker.
void Tone(uint32_t hz, uint32_t ms);

}  // namespace game::scores_ui
