/*
 * Small helpers that set a colour, fill, font or justification in the graph library and draw with
 * it, plus speaker sound. The settings stay in force for later drawing.
 */
#include "game/scores_ui.h"

#include "game/high_scores.h"
#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace pyrocat::scores_ui {

void FillColour(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    graph::SetFillStyle(graph::SolidFill, colour);
    graph::Bar(x1, y1, x2, y2);
}

void TextColour(int16_t x, int16_t y, int16_t colour, const std::string& text) {
    graph::SetColor(colour);
    graph::OutTextXY(x, y, text);
}

void Justify(graph::HorizJustify h, graph::VertJustify v) {
    graph::SetTextJustify(h, v);
}

void SmallFont(int16_t size) {
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, size);
}

bool GameSoundOn() {
    // Without a SoundOn link the sound counts as off.
    return CoreLink.SoundOn && CoreLink.SoundOn();
}

// Returns only after the delay, with the speaker silent again.
void Tone(uint32_t hz, uint32_t ms) {
    pc::speaker::Sound(hz);
    pc::clock::Delay(ms);
    pc::speaker::NoSound();
}

}  // namespace pyrocat::scores_ui
