/*
 * Paints a small fixed bitmap straight into the caller's pixels, leaving those around the arrow as
 * they were.
 */
#include "platform/front/common/arrow.h"

namespace front {

void DrawArrow(uint32_t* rgb, int x, int y) {
    // The driver's arrow: 'X' outline in black, 'o' inside in white.
    static const char* const kArrow[] = {
        "X",        "XX",       "XoX",       "XooX",      "XoooX",
        "XooooX",   "XoooooX",  "XooooooX",  "XoooooXXX", "XooXooX",
        "XoX XooX", "XX  XooX", "X    XooX", "     XooX", "      XX",
    };
    for (int r = 0; r < int(sizeof kArrow / sizeof kArrow[0]); ++r)
        for (int c = 0; kArrow[r][c]; ++c) {
            int px = x + c, py = y + r;
            // The bounds are checked before the write: at x = 318 only columns 0 and 1 are drawn.
            if (px < 0 || px >= 320 || py < 0 || py >= 200 || kArrow[r][c] == ' ') continue;
            rgb[py * 320 + px] = kArrow[r][c] == 'X' ? 0x000000u : 0xFFFFFFu;
        }
}

}  // namespace front
