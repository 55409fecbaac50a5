#include "game/scores_ui.h"

#include "game/high_scores.h"
#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace pyrocat::scores_ui {

void FillColour(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    gfx::SetFillStyle(gfx::SolidFill, colour);
    gfx::Bar(x1, y1, x2, y2);
}

void TextColour(int16_t x, int16_t y, int16_t colour, const std::string& text) {
    gfx::SetColor(colour);
    gfx::OutTextXY(x, y, text);
}

void Justify(gfx::HorizJustify h, gfx::VertJustify v) {
    gfx::SetTextJustify(h, v);
}

void SmallFont(int16_t size) {
    gfx::SetTextStyle(gfx::Font::Small, gfx::HorizDir, size);
}

bool GameSoundOn() {
    return CoreLink.SoundOn && CoreLink.SoundOn();
}

void Tone(uint32_t hz, uint32_t ms) {
    pc::speaker::Sound(hz);
    pc::clock::Delay(ms);
    pc::speaker::NoSound();
}

}  // namespace pyrocat::scores_ui
