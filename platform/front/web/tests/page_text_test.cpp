// The text screen as page text: runs of one look in one span, code page 437
// as Unicode, markup characters escaped, the cursor's cell marked, and the
// monochrome adapter's looks.
#include "platform/front/web/page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using front::page::RowHtml;

namespace {
// Cells from text and one attribute per character ('a' + n for attribute
// n from a small palette below).
std::vector<uint8_t> Cells(const std::string& text, const std::string& looks,
                           const std::vector<uint8_t>& palette) {
    // `looks` must be at least as long as `text`, and each of its letters must fall inside the
    // palette: 'a' picks entry 0, 'b' entry 1. Neither is checked here.
    std::vector<uint8_t> cells;
    for (size_t i = 0; i < text.size(); ++i) {
        cells.push_back(uint8_t(text[i]));
        cells.push_back(palette[size_t(looks[i] - 'a')]);
    }
    return cells;
}
}  // namespace

TEST(PageText, RowsBecomeSpansOfOneLook) {
    struct Case {
        const char* name;
        // The code page case passes its length, 5, because its last cell is a zero byte, where a
        // plain literal would end. That cell is expected to come out as a space.
        std::string text, looks;
        std::vector<uint8_t> palette;
        bool mono;
        // Column counted from 0, or -1 for no cursor. Column 1 of "abc" splits one look into three
        // spans.
        int cursor;
        // Compared as a whole string, so the order of the classes counts as well: f, b, then k, u
        // and c where they apply.
        std::string want;
    } cases[] = {
        {"one run", "Help", "aaaa", {0x1F}, false, -1, "<span class=\"fF b1\">Help</span>"},
        {"two runs",
         "ab",
         "ab",
         {0x07, 0x70},
         false,
         -1,
         "<span class=\"f7 b0\">a</span><span class=\"f0 b7\">b</span>"},
        {"blink bit", "x", "a", {0x8E}, false, -1, "<span class=\"fE b0 k\">x</span>"},
        {"markup escaped",
         "<&>",
         "aaa",
         {0x07},
         false,
         -1,
         "<span class=\"f7 b0\">&lt;&amp;&gt;</span>"},
        {"code page 437",
         std::string("\xC9\xCD\xBB\xB0\x00", 5),
         "aaaaa",
         {0x07},
         false,
         -1,
         "<span class=\"f7 b0\">\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\xE2\x96\x91 </span>"},
        {"cursor cell",
         "abc",
         "aaa",
         {0x07},
         false,
         1,
         "<span class=\"f7 b0\">a</span><span class=\"f7 b0 c\">b</span><span class=\"f7 "
         "b0\">c</span>"},
        {"mono underline", "u", "a", {0x01}, true, -1, "<span class=\"f7 b0 u\">u</span>"},
        {"mono bright", "b", "a", {0x0F}, true, -1, "<span class=\"fF b0\">b</span>"},
        {"mono reverse", "r", "a", {0x70}, true, -1, "<span class=\"f0 b7\">r</span>"},
        {"mono hidden", "h", "a", {0x00}, true, -1, "<span class=\"f0 b0\">h</span>"},
        {"mono colour pair is normal",
         "n",
         "a",
         {0x1E},
         true,
         -1,
         "<span class=\"fF b0\">n</span>"},
    };
    // In colour, 0x8E splits into blink (0x80), background 0 and foreground E. In monochrome, 0x1E
    // loses its background but keeps the bright bit 0x08, hence fF b0.
    for (const Case& c : cases) {
        std::vector<uint8_t> cells = Cells(c.text, c.looks, c.palette);
        // The width is counted in cells, which is text.size(), half the number of bytes in
        // `cells`.
        EXPECT_EQ(RowHtml(cells.data(), int(c.text.size()), c.mono, c.cursor), c.want) << c.name;
    }
}
