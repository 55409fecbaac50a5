/*
 * Draws panels and prompts and reads keys for the help screens. Colours are sums of a foreground
 * and a background role from the shared ColorRoles, so SetColorRoles must run after MonoMode is
 * settled and before anything is drawn. The prompts save the whole screen, draw a panel, wait in
 * WaitKeyIn until an accepted key arrives, leave that key in LastPromptKey and restore the screen.
 */
#include "helpfront/screen_kit.h"

#include "helpfront/direct_video.h"
#include "helpfront/help_main.h"
#include "platform/pc/clock.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/speaker.h"

namespace helpfront {

ColorRoleSet ColorRoles = {};
PromptKey LastPromptKey = {};

namespace {

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

CharSet Chars(const std::string& cs) {
    CharSet set;
    for (char c : cs) set.set(uint8_t(c));
    return set;
}

}  // namespace

void SetColorRoles() {
    if (Settings.MonoMode) {
        // Values follow the member order, five backgrounds and then eight foregrounds. Yellow on
        // blue, 14 + 16 in colour, becomes 15 + 0 here, bright white on black.
        ColorRoles = {0, 0, 0, 112, 112, 0, 0, 7, 0, 15, 15, 15, 15};
    } else {
        ColorRoles = ColorRoleSet{};
    }
}

// The shadow goes first because the panel then covers most of it. A shadow of 2 lies one row down
// and two columns right, as character cells are taller than wide. Height and width must be at
// least 2, or the inner sizes wrap around.
void DrawPanel(uint8_t row, uint8_t col, uint8_t height, uint8_t width, uint8_t shadow) {
    const ColorRoleSet& c = ColorRoles;
    VidFillAttr(uint8_t(row + (shadow + 1) / 2), uint8_t(col + shadow), height, width,
                uint8_t(c.FgDarkGrey + c.BgBase));
    VidFill(row, col, height, 1, uint8_t(c.FgWhite + c.BgBase), 0xDB);
    VidFill(row, uint8_t(col + width - 1), height, 1, uint8_t(c.FgDarkGrey + c.BgBase), 0xDB);
    VidFill(row, uint8_t(col + 1), 1, uint8_t(width - 2), uint8_t(c.FgWhite + c.BgGrey), 0xDF);
    VidFill(uint8_t(row + height - 1), uint8_t(col + 1), 1, uint8_t(width - 2),
            uint8_t(c.FgDarkGrey + c.BgGrey), 0xDC);
    VidFill(uint8_t(row + 1), uint8_t(col + 1), uint8_t(height - 2), uint8_t(width - 2),
            uint8_t(c.FgDarkGrey + c.BgGrey), ' ');
}

void GetKey(uint8_t& ch, uint16_t& scan) {
    pc::Regs r;
    r.set_ah(0x00);  // wait for a key
    pc::Intr(0x16, r);
    ch = r.al();
    scan = r.ah();
    // Gives Enter one scan code whichever key sent it. Shift+Tab arrives with Tab's scan code 15
    // but no character, and 201 tells them apart.
    if (ch == 13)
        scan = 28;
    else if (ch == 0xE0)
        ch = 0;
    else if (scan == 15 && ch == 0)
        scan = 201;
}

void FlushKeys() {
    pc::bios::FlushKeys();
}

void Beep() {
    if (Settings.SilentMode) return;
    pc::speaker::Sound(200);
    pc::clock::Delay(200);
    pc::speaker::NoSound();
}

// Letters are upper-cased for the test only, so the caller gets the key as typed and the set needs
// capitals. The range check on scan keeps bitset::test from throwing.
void WaitKeyIn(uint8_t& ch, uint16_t& scan, const CharSet& chars, const CharSet& scans) {
    for (;;) {
        GetKey(ch, scan);
        uint8_t up = (ch >= 'a' && ch <= 'z') ? uint8_t(ch - 32) : ch;
        if (chars.test(up) || (scan < 256 && scans.test(scan))) return;
        Beep();
    }
}

void ShowMessage(const std::string& text) {
    std::string t = Cut(text, 80);
    uint8_t len = uint8_t(t.size());
    SavedBlock saved;
    VidSave(1, 1, 25, 80, saved);
    DrawPanel(8, 7, 5, uint8_t(len + 4), 2);
    VidWrite(9, 9, uint8_t(ColorRoles.FgBlack + ColorRoles.BgGrey), t);
    VidWriteCentered(11, 7, uint8_t(len + 10), uint8_t(ColorRoles.FgRed + ColorRoles.BgGrey),
                     "Press SPACE BAR.");
    CharSet chars;
    // Any key that yields a character closes the box, not just the space bar; F1 does too, by its
    // scan code. Other keys without a character beep.
    chars.set();
    chars.reset(0);
    CharSet scans;
    scans.set(59);
    WaitKeyIn(LastPromptKey.Char, LastPromptKey.Scan, chars, scans);
    VidRestore(1, 1, saved);
}

// Esc, N and F1 all count as no.
bool AskYesNo(const std::string& first, const std::string& second) {
    std::string a = Cut(first, 80), b = Cut(second, 80);
    SavedBlock saved;
    VidSave(1, 1, 25, 80, saved);
    uint8_t w = uint8_t(a.size() > b.size() ? a.size() : b.size());
    DrawPanel(8, 7, 6, uint8_t(w + 4), 2);
    uint8_t text = uint8_t(ColorRoles.FgBlack + ColorRoles.BgGrey);
    VidWriteCentered(9, 7, uint8_t(w + 10), text, a);
    VidWriteCentered(10, 7, uint8_t(w + 10), text, b);
    VidWriteCentered(12, 7, uint8_t(w + 10), uint8_t(ColorRoles.FgRed + ColorRoles.BgGrey),
                     "Press Y or N.");
    CharSet scans;
    scans.set(59);
    // The characters are matched upper-cased, so "n" and "y" come with "N" and "Y".
    WaitKeyIn(LastPromptKey.Char, LastPromptKey.Scan, Chars("\x1BNYny"), scans);
    uint8_t up = (LastPromptKey.Char >= 'a' && LastPromptKey.Char <= 'z')
                     ? uint8_t(LastPromptKey.Char - 32)
                     : LastPromptKey.Char;
    VidRestore(1, 1, saved);
    return up == 'Y';
}

// Neither saves the screen nor waits, so the panel stays until the caller draws over it.
void ShowStatus(const std::string& text) {
    std::string t = Cut(text, 80);
    DrawPanel(15, 19, 3, uint8_t(t.size() + 4), 2);
    VidWrite(16, 20, uint8_t(ColorRoles.FgBlack + ColorRoles.BgGrey), t);
}

// The odd cell goes to the right: 7 characters in width 10 get 1 fill before and 2 after. Longer
// text is cut to the width.
std::string CenterText(const std::string& source, char fill, int width) {
    if (width <= 0) return "";
    int len = int(source.size());
    int front = len < width ? (width - len) / 2 : 0;
    std::string out(size_t(front), fill);
    out += source.substr(0, size_t(width - front));
    out.resize(size_t(width), fill);
    return out;
}

std::string UpperText(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

std::string FillText(char c, int n) {
    return n > 0 ? std::string(size_t(n), c) : std::string();
}

}  // namespace helpfront
