// The small stroked font: its glyphs and text drawing.
#include "platform/graph/graph.h"
#include "platform/graph/internal.h"

namespace gfx {

void OutTextXY(int16_t, int16_t, const std::string&) {}
int16_t TextWidth(const std::string& text) { return int16_t(text.size() * 7); }
int16_t TextHeight(const std::string&) { return 8; }

}  // namespace gfx
