/*
 * Turns one row of character and attribute pairs into HTML. Each attribute is decoded into a look,
 * the look becomes a class string, and a new span opens only where that string differs from the
 * one before. Nothing is kept between calls, so a row's HTML depends on the arguments alone.
 */
#include "platform/front/web/page_text.h"

#include "platform/front/common/cp437.h"

namespace front::page {

CellLook LookOf(uint8_t attr, bool mono) {
    CellLook l;
    l.blink = attr & 0x80;
    if (!mono) {
        l.fg = attr & 0x0F;
        l.bg = (attr >> 4) & 0x07;
        return l;
    }
    // The mask 0x77 leaves out blink and bright, so 0x08 is hidden as well and 0x78 is still
    // reverse video.
    if ((attr & 0x77) == 0x00) {  // nothing shows
        l.fg = 0;
    } else if ((attr & 0x77) == 0x70) {  // reverse video
        l.fg = 0;
        l.bg = 7;
    } else {
        l.fg = (attr & 0x08) ? 15 : 7;
        l.underline = (attr & 0x07) == 0x01;
    }
    return l;
}

namespace {

std::string ClassOf(const CellLook& l, bool cursor) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "f";
    s += kHex[l.fg & 15];
    s += " b";
    s += kHex[l.bg & 7];
    if (l.blink) s += " k";
    if (l.underline) s += " u";
    if (cursor) s += " c";
    return s;
}

void AppendCell(std::string& out, uint8_t ch) {
    switch (ch) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        default:
            out += Utf8(Cp437ToUnicode(ch));
    }
}

}  // namespace

std::string RowHtml(const uint8_t* cells, int cols, bool mono, int cursorCol) {
    std::string out, open;
    for (int c = 0; c < cols; ++c) {
        std::string cls = ClassOf(LookOf(cells[2 * c + 1], mono), c == cursorCol);
        // The cursor is part of the class string, so its cell always gets a span of its own.
        // `open` is empty only before the first cell.
        if (cls != open) {
            if (!open.empty()) out += "</span>";
            out += "<span class=\"" + cls + "\">";
            open = cls;
        }
        AppendCell(out, cells[2 * c]);
    }
    if (!open.empty()) out += "</span>";
    return out;
}

}  // namespace front::page
