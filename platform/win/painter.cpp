// The layer's drawing kit: the text face, the dialog font's measures and
// the Painter's pixels, lines, text and icons on the desktop.
#include "platform/win/painter.h"

#include <algorithm>

#include "platform/win/host.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "platform/win/z_order.h"

namespace win {

namespace {

// Stands in while no face is set, so text can be measured and laid out but leaves no glyph pixels.
// Its 6 by 13 cell matches the base units that DluX and DluY use.
struct FallbackFace : TextFace {
    int Height() override { return 13; }
    int Width(const std::string& text, bool) override { return int(text.size()) * 6; }
    void Draw(const std::string&, bool, int, int, const std::function<void(int, int)>&) override {}
};
TextFace* g_face = nullptr;

}  // namespace

// Only the pointer is kept, so the face must outlive its use here; null brings the fallback back.
void SetTextFace(TextFace* face) {
    g_face = face;
}
TextFace& textFace() {
    static FallbackFace fallback;
    return g_face ? *g_face : fallback;
}

// The dialog font's base units: 6 pixels across and 13 down per character.
int DluX(int x) {
    // Multiplying first keeps the fraction until the division, which then drops it: 5 units give
    // 30 / 4 = 7 pixels.
    return x * 6 / 4;
}
int DluY(int y) {
    return y * 13 / 8;
}

void Painter::Pixel(int x, int y, uint32_t rgb) const {
    Desktop& d = desktop();
    // Right and bottom are exclusive. The desktop bounds are tested as well because the clip may
    // reach past the screen, and the index below would then leave the pixel buffer.
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    if (x < 0 || y < 0 || x >= d.width || y >= d.height) return;
    if (w && !Uncovered(*w, x, y)) {
        // A covered pixel is handed on with its colour rather than written to the desktop, where
        // it would overwrite the window above.
        DrawBeneath(*w, x, y, rgb);
        return;
    }
    d.pixels[size_t(y) * size_t(d.width) + size_t(x)] = rgb;
    d.Touch(x, y, x + 1, y + 1);
}

void Painter::Fill(int l, int t, int r, int b, uint32_t rgb) const {
    // With no window above this one, whole rows at once (a saver clears the
    // full screen for every new group of curves).
    if (!w || NothingAbove(*w)) {
        Desktop& d = desktop();
        // These rows bypass Pixel, so the clip and the desktop edges must both be applied here.
        // The slower loop below needs only the clip, since Pixel checks the rest.
        l = std::max({l, int(clip.left), 0});
        t = std::max({t, int(clip.top), 0});
        r = std::min({r, int(clip.right), d.width});
        b = std::min({b, int(clip.bottom), d.height});
        // An empty or inverted range must stop here, or std::fill would get an end before its
        // start.
        if (l >= r || t >= b) return;
        for (int y = t; y < b; ++y) {
            auto row = d.pixels.begin() + ptrdiff_t(size_t(y) * size_t(d.width));
            std::fill(row + l, row + r, rgb);
        }
        d.Touch(l, t, r, b);
        return;
    }
    for (int y = std::max<int>(t, clip.top); y < std::min<int>(b, clip.bottom); ++y)
        for (int x = std::max<int>(l, clip.left); x < std::min<int>(r, clip.right); ++x)
            Pixel(x, y, rgb);
}

void Painter::HLine(int x0, int x1, int y, uint32_t rgb) const {
    for (int x = x0; x < x1; ++x) Pixel(x, y, rgb);
}
void Painter::VLine(int x, int y0, int y1, uint32_t rgb) const {
    for (int y = y0; y < y1; ++y) Pixel(x, y, rgb);
}

void Painter::Frame(int l, int t, int r, int b, uint32_t rgb) const {
    HLine(l, r, t, rgb);
    HLine(l, r, b - 1, rgb);
    VLine(l, t, b, rgb);
    VLine(r - 1, t, b, rgb);
}

// Every second pixel, counted from the left and top edges: a width of 5 from 0 marks 0, 2 and 4.
void Painter::Dotted(int l, int t, int r, int b) const {
    for (int x = l; x < r; x += 2) {
        Pixel(x, t, kBlack);
        Pixel(x, b - 1, kBlack);
    }
    for (int y = t; y < b; y += 2) {
        Pixel(l, y, kBlack);
        Pixel(r - 1, y, kBlack);
    }
}

// "&OK" becomes "OK" and "A&&B" becomes "A&B"; a lone '&' at the very end stays.
std::string StripMnemonic(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            // Steps over both halves of "&&", so the second is not taken as a mark: "A && &B"
            // gives 'b'.
            ++i;
            continue;
        }
        char c = text[i + 1];
        return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return 0;
}

int TextWidth(const std::string& text, bool bold) {
    return textFace().Width(StripMnemonic(text), bold);
}

void Painter::Text(const std::string& text, int x, int y, uint32_t rgb, bool bold) const {
    std::string plain;
    int underlineAt = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // Only the first marked letter is underlined. The position counts in the stripped
            // text, which is what gets measured below.
            if (text[i] != '&' && underlineAt < 0) underlineAt = int(plain.size());
        }
        plain += text[i];
    }
    TextFace& f = textFace();
    f.Draw(plain, bold, x, y, [&](int px, int py) { Pixel(px, py, rgb); });
    if (underlineAt >= 0) {
        // The widths of the text before and through the letter bound its underline: for "E&xit" at
        // 6 pixels a character, from x + 6 to x + 12.
        int x0 = x + f.Width(plain.substr(0, size_t(underlineAt)), bold);
        int x1 = x + f.Width(plain.substr(0, size_t(underlineAt) + 1), bold);
        HLine(x0, x1, y + f.Height() - 2, rgb);
    }
}

void Painter::DrawIcon(const Icon& icon, int x, int y) const {
    for (int j = 0; j < icon.height; ++j)
        for (int i = 0; i < icon.width; ++i) {
            size_t k = size_t(j) * size_t(icon.width) + size_t(i);
            if (icon.opaque[k]) Pixel(x + i, y + j, icon.pixels[k]);
        }
}

uint32_t ColorToRgb(COLORREF c) {
    // COLORREF keeps red in its lowest byte while the desktop's pixels keep it in the highest of
    // three, so 0x0000FF becomes 0xFF0000.
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace win
