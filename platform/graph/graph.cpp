// Modes, drivers, errors and the drawing primitives of the graphics library.
#include "platform/graph/graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graph/internal.h"
#include "platform/pc/screen.h"
#include "platform/pc/settings.h"

namespace graph {
namespace detail {

// The library's one state, built at first use. ResetGraph assigns over it in place, so references
// taken earlier stay valid.
GraphState& state() {
    static GraphState s;
    return s;
}

// The gate for drawing calls: with graphics off it records NotInitialised for GraphResult, and the
// caller returns without touching a pixel.
bool Drawing() {
    if (!state().on) {
        Fail(NotInitialised);
        return false;
    }
    return true;
}

void Changed() {
    pc::ScreenChanged();
}

// Colours wrap rather than fail: 5 becomes 1 on CGA (5 & 3) and stays 5 on EGA, while -1 becomes
// the highest colour on both.
uint8_t ModeColor(int16_t c) {
    return uint8_t(c & (state().driver == Driver::CGA ? 3 : 15));
}

// Neither checks that graphics are on nor reports a change. Callers do Drawing before and Changed
// after, so a shape of many lines reports once.
void RawLine(int x1, int y1, int x2, int y2, uint8_t c) {
    // Bresenham, both end points included.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    // dy is kept negative so that one error term serves both axes. From (0,0) to (3,1): dx = 3, dy
    // = -1, err = 2, and the points are (0,0), (1,0), (2,1), (3,1).
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        // Both tests use the error from before this step; reading err again after the x step would
        // change when y moves.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

}  // namespace detail

using namespace detail;

namespace {

// CGA mode 0, palette 0 in its bright form.
constexpr uint32_t kCgaPalette[4] = {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55};
// The standard sixteen colours.
constexpr uint32_t kEgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The setting is read when the adapter is first asked for and then kept; after SetAdapter it is
// not read at all, until ResetGraph clears the flag.
void EnsureAdapter() {
    GraphState& s = state();
    if (s.adapterSet) return;
    s.adapterSet = true;
    s.adapter = pc::settings::DisplayAdapter();
}

// Whether the configured adapter can show mode 0 of the driver.
bool AdapterCanShow(Driver d) {
    // Relies on the order of Adapter's values: a higher one is taken to show what the lower ones
    // can.
    Adapter a = ConfiguredAdapter();
    if (d == Driver::CGA) return a >= Adapter::Cga;
    return a >= Adapter::Ega;
}

void Publish() {
    pc::Screen& scr = pc::screen();
    scr.kind = pc::Screen::Pixels;
    scr.width = kWidth;
    scr.height = kHeight;
    scr.render = [](std::vector<uint32_t>& rgb) { RenderRGB(rgb); };
    pc::ScreenChanged();
}

}  // namespace

void SetAdapter(Adapter a) {
    state().adapter = a;
    state().adapterSet = true;
}

Adapter ConfiguredAdapter() {
    EnsureAdapter();
    return state().adapter;
}

Adapter DetectGraph() {
    Adapter a = ConfiguredAdapter();
    if (a < Adapter::Cga) {
        Fail(NotDetected);
        return Adapter::None;
    }
    return a;
}

// Reading clears the error, so a second call gives Ok; keep the value if it is needed twice.
int16_t GraphResult() {
    int16_t r = state().result;
    state().result = Ok;
    return r;
}

std::string GraphErrorMsg(int16_t code) {
    switch (code) {
        case Ok:
            return "no error";
        case NotInitialised:
            return "graphics mode is not on";
        case NotDetected:
            return "no graphics adapter found";
        case DriverNotRegistered:
            return "display driver not registered";
        case InvalidDriver:
            return "display driver unknown or damaged";
        case OutOfMemory:
            return "not enough memory for the display driver";
        case InvalidMode:
            return "the adapter cannot show this graphics mode";
        case FontNotRegistered:
            return "font not registered";
        case InvalidFont:
            return "font unknown or damaged";
        case InvalidParameter:
            return "graphics parameter out of range";
    }
    return "graphics error " + std::to_string(code);
}

// On success the driver's own number comes back, on failure an error code that is also kept for
// GraphResult.
int16_t RegisterDriver(Driver d) {
    GraphState& s = state();
    if (d == Driver::CGA) {
        if (s.faults.cgaRegister) return Fail(InvalidDriver), InvalidDriver;
        s.cgaRegistered = true;
        return int16_t(d);
    }
    if (d == Driver::EGA) {
        if (s.faults.egaRegister) return Fail(InvalidDriver), InvalidDriver;
        s.egaRegistered = true;
        return int16_t(d);
    }
    Fail(InvalidDriver);
    return InvalidDriver;
}

int16_t RegisterFont(Font f) {
    GraphState& s = state();
    if (f != Font::Small || s.faults.fontRegister) {
        Fail(InvalidFont);
        return InvalidFont;
    }
    s.fontRegistered = true;
    return int16_t(f);
}

void InitGraph(Driver driver, int16_t mode, const std::string& /*driverDir*/) {
    GraphState& s = state();
    // Every check comes before the first change, so a refused call leaves the current mode and
    // picture as they were.
    if (driver != Driver::CGA && driver != Driver::EGA) return Fail(InvalidDriver);
    if (!(driver == Driver::CGA ? s.cgaRegistered : s.egaRegistered))
        return Fail(DriverNotRegistered);
    if (s.faults.initGraph) return Fail(OutOfMemory);
    if (mode != 0 || !AdapterCanShow(driver)) return Fail(InvalidMode);
    s.on = true;
    // Set ahead of the colours below, since GetMaxColor answers 3 or 15 by driver.
    s.driver = driver;
    if (driver == Driver::CGA)
        std::copy(std::begin(kCgaPalette), std::end(kCgaPalette), s.palette.begin());
    else
        std::copy(std::begin(kEgaPalette), std::end(kEgaPalette), s.palette.begin());
    s.pixels.fill(0);
    s.color = GetMaxColor();
    s.fill = SolidFill;
    s.fillColor = GetMaxColor();
    s.text = {};
    Publish();
}

void CloseGraph() {
    GraphState& s = state();
    if (!s.on) return;
    s.on = false;
    pc::Screen& scr = pc::screen();
    // Only a pixel screen is taken down; if another kind has since been put up, it is left alone.
    if (scr.kind == pc::Screen::Pixels) {
        scr.kind = pc::Screen::None;
        scr.render = nullptr;
        pc::ScreenChanged();
    }
}

bool GraphicsOn() {
    return state().on;
}
Driver CurrentDriver() {
    return state().driver;
}
Faults& faults() {
    return state().faults;
}

void ResetGraph() {
    bool wasOn = state().on;
    // Closing first takes the render callback off the PC's screen. The fresh state then forgets
    // registrations, faults and the adapter, which is looked up again on next use.
    if (wasOn) CloseGraph();
    state() = GraphState{};
}

int16_t GetMaxX() {
    return kWidth - 1;
}
int16_t GetMaxY() {
    return kHeight - 1;
}
int16_t GetMaxColor() {
    return state().driver == Driver::CGA ? 3 : 15;
}
int BitsPerPixel() {
    return state().driver == Driver::CGA ? 2 : 4;
}

void ClearDevice() {
    if (!Drawing()) return;
    state().pixels.fill(0);
    Changed();
}

const uint8_t* Pixels() {
    return state().pixels.data();
}

uint8_t GetPixel(int16_t x, int16_t y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
    return state().pixels[size_t(y) * kWidth + size_t(x)];
}

void PutPixel(int16_t x, int16_t y, int16_t color) {
    if (!Drawing()) return;
    Plot(x, y, ModeColor(color));
    Changed();
}

uint32_t PaletteRGB(int16_t index) {
    return state().palette[size_t(index & 15)];
}

void SetPalette(int16_t index, uint32_t rgb) {
    if (!Drawing()) return;
    // Unlike PaletteRGB, which wraps its index, this refuses a wrong one: 4 is an error on CGA,
    // where the highest is 3.
    if (index < 0 || index > GetMaxColor()) return Fail(InvalidParameter);
    state().palette[size_t(index)] = rgb & 0xFFFFFF;
    Changed();
}

void RenderRGB(std::vector<uint32_t>& rgb) {
    const GraphState& s = state();
    rgb.resize(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = s.palette[s.pixels[i] & 15];
}

void SetColor(int16_t color) {
    state().color = int16_t(ModeColor(color));
}
int16_t GetColor() {
    return state().color;
}

void SetFillStyle(FillPattern pattern, int16_t color) {
    if (pattern != EmptyFill && pattern != SolidFill) return Fail(InvalidParameter);
    state().fill = pattern;
    state().fillColor = int16_t(ModeColor(color));
}

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!Drawing()) return;
    GraphState& s = state();
    // Corners may come in any order and are clipped to the screen: x from 10 to -5 fills columns 0
    // to 10. A bar wholly off the left, say -9 to -3, gives l = 0 and r = -3, and the l <= r test
    // below keeps that negative width away from memset.
    int l = std::max<int>(std::min(x1, x2), 0), r = std::min<int>(std::max(x1, x2), kWidth - 1);
    int t = std::max<int>(std::min(y1, y2), 0), b = std::min<int>(std::max(y1, y2), kHeight - 1);
    // EmptyFill paints colour 0; it does not leave the old pixels showing.
    uint8_t c = s.fill == SolidFill ? uint8_t(s.fillColor) : 0;
    for (int y = t; y <= b; ++y)
        if (l <= r)
            std::memset(&s.pixels[size_t(y) * kWidth + size_t(l)], c, size_t(r) - size_t(l) + 1);
    Changed();
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!Drawing()) return;
    uint8_t c = uint8_t(state().color);
    RawLine(x1, y1, x2, y1, c);
    RawLine(x2, y1, x2, y2, c);
    RawLine(x2, y2, x1, y2, c);
    RawLine(x1, y2, x1, y1, c);
    Changed();
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!Drawing()) return;
    RawLine(x1, y1, x2, y2, uint8_t(state().color));
    Changed();
}

void SetTextStyle(Font font, Direction dir, int16_t size) {
    // All checks precede the first write, so a refused style leaves the old one in force.
    if (font != Font::Small) return Fail(InvalidFont);
    if (!state().fontRegistered) return Fail(FontNotRegistered);
    if (size < 0 || size > 10 || (dir != HorizDir && dir != VertDir)) return Fail(InvalidParameter);
    TextSettings& t = state().text;
    t.font = font;
    t.direction = dir;
    t.size = size;
}

void SetTextJustify(HorizJustify h, VertJustify v) {
    // The range tests depend on the enum order, left to right and bottom to top.
    if (h < LeftText || h > RightText || v < BottomText || v > TopText)
        return Fail(InvalidParameter);
    state().text.horiz = h;
    state().text.vert = v;
}

TextSettings GetTextSettings() {
    return state().text;
}

}  // namespace graph
