// The 80x25 text screen as page text: one line of HTML a row, code page 437
// as Unicode and each run of cells with one look in a span whose classes
// name it. The page's style sheet gives the classes their colours:
//   f0..fF  foreground, the 16 PC colours     b0..b7  background
//   k       blinking (attribute bit 7)        u       underlined (monochrome)
//   c       the cell under the text cursor
// A monochrome adapter shows an attribute as nothing, normal, bright,
// underlined or reverse video, as the terminal front end does.
#pragma once

#include <cstdint>
#include <string>

namespace front::page {

struct CellLook {
    int fg = 7, bg = 0;
    bool blink = false, underline = false;
};
CellLook LookOf(uint8_t attr, bool mono);

// One row of `cols` cells (character, attribute byte pairs) as HTML;
// `cursorCol` marks the cursor's cell, -1 for none.
std::string RowHtml(const uint8_t* cells, int cols, bool mono, int cursorCol);

}  // namespace front::page
