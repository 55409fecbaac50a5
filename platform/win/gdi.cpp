// Device contexts, pixels, brushes and the small drawing kit the layer
// paints its dialogs with.
#include <algorithm>
#include <cstdlib>

#include "platform/pc/settings.h"
#include "platform/win/internal.h"

namespace win {

namespace {

// A window's device context is its handle with the low bit set.
Window* WindowOfDc(HDC dc) {
    uintptr_t v = reinterpret_cast<uintptr_t>(dc);
    if (!(v & 1)) return nullptr;
    return Find(reinterpret_cast<HWND>(v & ~uintptr_t(1)));
}

struct Brush {
    uint32_t rgb;
    bool hollow;
};
Brush kStock[] = {{kWhite, false}, {kLtGray, false}, {kGray, false}, {0x404040, false}, {kBlack, false},
                  {0, true}};

struct FallbackFace : TextFace {
    int Height() override { return 13; }
    int Width(const std::string& text, bool) override { return int(text.size()) * 6; }
    void Draw(const std::string&, bool, int, int, const std::function<void(int, int)>&) override {}
};
TextFace* g_face = nullptr;

}  // namespace

void SetTextFace(TextFace* face) { g_face = face; }
TextFace& textFace() {
    static FallbackFace fallback;
    return g_face ? *g_face : fallback;
}

// The dialog font's base units: 6 pixels across and 13 down per character.
int DluX(int x) { return x * 6 / 4; }
int DluY(int y) { return y * 13 / 8; }

void Painter::Pixel(int x, int y, uint32_t rgb) const {
    Desktop& d = desktop();
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    if (x < 0 || y < 0 || x >= d.width || y >= d.height) return;
    if (w && !Uncovered(*w, x, y)) return;
    d.pixels[size_t(y) * size_t(d.width) + size_t(x)] = rgb;
    d.Touch(x, y, x + 1, y + 1);
}

void Painter::Fill(int l, int t, int r, int b, uint32_t rgb) const {
    for (int y = std::max<int>(t, clip.top); y < std::min<int>(b, clip.bottom); ++y)
        for (int x = std::max<int>(l, clip.left); x < std::min<int>(r, clip.right); ++x) Pixel(x, y, rgb);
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
            ++i;
            continue;
        }
        char c = text[i + 1];
        return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return 0;
}

int TextWidth(const std::string& text, bool bold) { return textFace().Width(StripMnemonic(text), bold); }

void Painter::Text(const std::string& text, int x, int y, uint32_t rgb, bool bold) const {
    std::string plain;
    int underlineAt = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && underlineAt < 0) underlineAt = int(plain.size());
        }
        plain += text[i];
    }
    TextFace& f = textFace();
    f.Draw(plain, bold, x, y, [&](int px, int py) { Pixel(px, py, rgb); });
    if (underlineAt >= 0) {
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

}  // namespace win

using namespace win;

HDC WINAPI GetDC(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return reinterpret_cast<HDC>(w->handle | 1);
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc) { return Find(hwnd) && WindowOfDc(dc) ? 1 : 0; }

namespace {
bool DcPainter(HDC dc, Painter& p, RECT& client) {
    Window* w = WindowOfDc(dc);
    if (!w) return false;
    client = ClientOnScreen(*w);
    p.w = w;
    p.clip = client;
    return true;
}
}  // namespace

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
    Painter p;
    RECT c;
    if (!DcPainter(dc, p, c)) return COLORREF(-1);
    int sx = c.left + x, sy = c.top + y;
    if (sx < c.left || sx >= c.right || sy < c.top || sy >= c.bottom) return COLORREF(-1);
    p.Pixel(sx, sy, ColorToRgb(color));
    ScreenTouched();
    return color;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    Painter p;
    RECT c;
    if (!DcPainter(dc, p, c)) return COLORREF(-1);
    int sx = c.left + x, sy = c.top + y;
    Desktop& d = desktop();
    if (sx < c.left || sx >= c.right || sy < c.top || sy >= c.bottom || sx < 0 || sy < 0 || sx >= d.width ||
        sy >= d.height)
        return COLORREF(-1);
    uint32_t v = d.pixels[size_t(sy) * size_t(d.width) + size_t(sx)];
    return RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Painter p;
    RECT c;
    if (!rect || !brush || !DcPainter(dc, p, c)) return 0;
    const Brush* b = reinterpret_cast<const Brush*>(brush);
    if (b->hollow) return 1;
    p.Fill(c.left + rect->left, c.top + rect->top, c.left + rect->right, c.top + rect->bottom, b->rgb);
    ScreenTouched();
    return 1;
}

HGDIOBJ WINAPI GetStockObject(int index) {
    if (index < 0 || index > NULL_BRUSH) return nullptr;
    return &kStock[index];
}

int WINAPI GetDeviceCaps(HDC, int index) {
    switch (index) {
        case NUMCOLORS: {
            // A true-colour display (-1: more than a colour table holds)
            // unless ZINE_NUMCOLORS names a palette size.
            return pc::settings::NumColors();
        }
        case HORZRES:
            return desktop().width;
        case VERTRES:
            return desktop().height;
        default:
            return 0;
    }
}
