/*
 * Thin wrappers that set the drawing state a primitive depends on and then draw, so the fill
 * style, colour, justification and font they set stay in force after the call returns.
 */
#include "game/scores/scores_ui.h"

#include "game/scores/high_scores.h"
#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace game::scores_ui {

void FillColor(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) {
    graph::SetFillStyle(graph::SolidFill, color);
    graph::Bar(x1, y1, x2, y2);
}

void TextColor(int16_t x, int16_t y, int16_t color, const std::string& text) {
    graph::SetColor(color);
    graph::OutTextXY(x, y, text);
}

void Justify(graph::HorizJustify h, graph::VertJustify v) {
    graph::SetTextJustify(h, v);
}

void SmallFont(int16_t size) {
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, size);
}

bool GameSoundOn() {
    // The hook is tested before it is called, so an unset one counts as sound off.
    return CoreLink.SoundOn && CoreLink.SoundOn();
}

void Tone(uint32_t hz, uint32_t ms) {
    pc::speaker::Sound(hz);
    pc::clock::Delay(ms);
    pc::speaker::NoSound();
}

}  // namespace game::scores_ui
