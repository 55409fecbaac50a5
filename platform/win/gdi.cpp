// Device contexts, pixels, brushes and the display's capabilities.
#include <algorithm>
#include <cstdlib>

#include "platform/pc/settings.h"
#include "platform/win/desktop.h"
#include "platform/win/host.h"
#include "platform/win/painter.h"
#include "platform/win/window.h"

namespace win {

namespace {

// A window's device context is its handle with the low bit set.
Window* WindowOfDc(HDC dc) {
    uintptr_t v = reinterpret_cast<uintptr_t>(dc);
    // Window handles must be even for this to work: handle 0x1000 gives the context 0x1001. Null
    // or a plain handle has the bit clear and is refused.
    if (!(v & 1)) return nullptr;
    return Find(reinterpret_cast<HWND>(v & ~uintptr_t(1)));
}

struct Brush {
    uint32_t rgb;
    bool hollow;
};
// The order is that of the stock brush indices, as GetStockObject indexes straight into it; the
// hollow brush comes last and its colour is not used.
Brush kStock[] = {{kWhite, false},   {kLtGray, false}, {kGray, false},
                  {0x404040, false}, {kBlack, false},  {0, true}};

// A painter for a device context: its window's client area.
bool DcPainter(HDC dc, Painter& p, RECT& client) {
    Window* w = WindowOfDc(dc);
    if (!w) return false;
    client = ClientOnScreen(*w);
    p.w = w;
    p.clip = client;
    return true;
}

}  // namespace

}  // namespace win

using namespace win;

HDC WINAPI GetDC(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return reinterpret_cast<HDC>(w->handle | 1);
}

// GetDC allocates nothing, so there is nothing to free here.
int WINAPI ReleaseDC(HWND hwnd, HDC dc) {
    return Find(hwnd) && WindowOfDc(dc) ? 1 : 0;
}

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
    // The pixels are read directly, so the screen's bounds count too: for a window hanging over
    // the edge, the index would otherwise hit another row or leave the buffer.
    if (sx < c.left || sx >= c.right || sy < c.top || sy >= c.bottom || sx < 0 || sy < 0 ||
        sx >= d.width || sy >= d.height)
        return COLORREF(-1);
    // Rows are packed: x 5, y 2 on a 640-wide screen is pixel 1285.
    uint32_t v = d.pixels[size_t(sy) * size_t(d.width) + size_t(sx)];
    // COLORREF keeps red in the low byte, so 0x112233 on the screen is returned as 0x332211.
    return RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Painter p;
    RECT c;
    if (!rect || !brush || !DcPainter(dc, p, c)) return 0;
    // A brush handle is a pointer to an entry of kStock, so it must come from GetStockObject.
    const Brush* b = reinterpret_cast<const Brush*>(brush);
    // A hollow brush succeeds without drawing.
    if (b->hollow) return 1;
    p.Fill(c.left + rect->left, c.top + rect->top, c.left + rect->right, c.top + rect->bottom,
           b->rgb);
    ScreenTouched();
    return 1;
}

BOOL WINAPI GdiFlush() {
    // Drawing goes straight to the screen's pixels, so no batch waits to be flushed.
    return TRUE;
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
