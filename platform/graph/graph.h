// The 320x200 raster graphics library of the game: adapter detection, the
// linked-in CGA and EGA/VGA drivers, the small stroked font, solid fills,
// lines, rectangles, justified text and stored images.
//
// The library keeps one indexed framebuffer (320x200, one byte a pixel) and
// the palette of the mode, and publishes both through pc::screen() while a
// graphics mode is on. Every drawing operation bumps the screen generation.
//
// Errors work as in the PC library it stands in for: an operation that fails
// records a code that GraphResult() hands back (and clears); GraphErrorMsg()
// gives the library's text for a code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/adapter.h"

namespace graph {

// ---------------------------------------------------------------- adapters
// The adapter classes of the virtual PC, ordered: everything below EGA can
// only do the CGA mode.
using Adapter = pc::Adapter;

// The adapter the virtual PC has: ZINE_ADAPTER (default VGA), read by
// ResetGraph and at first use, unless SetAdapter chose one.
void SetAdapter(Adapter a);
Adapter ConfiguredAdapter();

// Detects the display adapter. A monochrome card or none at all answers
// Adapter::None and records NotDetected.
Adapter DetectGraph();

// ---------------------------------------------------------------- results
enum Result : int16_t {
    Ok = 0,
    NotInitialised = -1,       // a drawing call before InitGraph
    NotDetected = -2,          // no graphics adapter
    DriverNotRegistered = -3,  // InitGraph with a driver nobody registered
    InvalidDriver = -4,        // unknown driver, or its registration failed
    OutOfMemory = -5,          // no room for the driver's buffers
    InvalidMode = -6,          // the adapter cannot show the mode asked for
    FontNotRegistered = -7,
    InvalidFont = -8,       // unknown font, or its registration failed
    InvalidParameter = -9,  // out-of-range argument (size, style, colour)
};

// The code of the last failure, and back to Ok.
int16_t GraphResult();
// The library's text for a code, e.g. "no graphics adapter found".
std::string GraphErrorMsg(int16_t code);

// ---------------------------------------------------------------- drivers, fonts
enum class Driver : int16_t {
    CGA = 1,  // mode 0: 320x200, 4 colours, palette 0 bright
    EGA = 2,  // the EGA/VGA driver; mode 0: 320x200, 16 colours
};
enum class Font : int16_t {
    Small = 1,  // the small stroked font, the only one linked in
};

// Registers a driver or font that is linked into the program. Returns a
// value >= 0 on success, a negative Result (also recorded) on failure.
int16_t RegisterDriver(Driver d);
int16_t RegisterFont(Font f);

// Enters mode `mode` of `driver`. Only mode 0 exists. `driverDir` names
// where a driver file would be looked up; the linked-in drivers ignore it.
// Failure records a Result (DriverNotRegistered, InvalidMode ...) and leaves
// the screen as it was.
void InitGraph(Driver driver, int16_t mode, const std::string& driverDir);
// Leaves graphics mode; the screen is no longer published.
void CloseGraph();
bool GraphicsOn();
Driver CurrentDriver();

// Tests stage failures here: each flag makes the next matching call fail
// (and stays set until cleared or ResetGraph).
struct Faults {
    bool fontRegister = false;
    bool cgaRegister = false;
    bool egaRegister = false;
    bool initGraph = false;  // InitGraph fails with OutOfMemory
};
Faults& faults();

// Everything back to power-on: no mode, nothing registered, no faults, the
// adapter from ZINE_ADAPTER (default VGA), default styles.
void ResetGraph();

// ---------------------------------------------------------------- screen
constexpr int kWidth = 320;
constexpr int kHeight = 200;
int16_t GetMaxX();      // 319
int16_t GetMaxY();      // 199
int16_t GetMaxColor();  // 3 (CGA) or 15 (EGA)

// Fills the screen with colour 0 and puts the current position at 0,0.
void ClearDevice();

// The framebuffer: kWidth x kHeight colour indices, row by row.
const uint8_t* Pixels();
uint8_t GetPixel(int16_t x, int16_t y);  // 0 outside the screen
void PutPixel(int16_t x, int16_t y, int16_t color);

// The palette: colour index -> 0xRRGGBB. Modes start with their default
// palette; SetPalette changes one entry (the game never does).
uint32_t PaletteRGB(int16_t index);
void SetPalette(int16_t index, uint32_t rgb);
// The screen as 0xRRGGBB pixels (what a front end shows).
void RenderRGB(std::vector<uint32_t>& rgb);

// ---------------------------------------------------------------- drawing
void SetColor(int16_t color);
int16_t GetColor();

enum FillPattern : int16_t {
    EmptyFill = 0,  // fills with the background colour 0
    SolidFill = 1,
};
void SetFillStyle(FillPattern pattern, int16_t color);

// All coordinates are inclusive at both ends and clipped to the screen.
// Bar: filled rectangle in the fill colour, no outline.
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Rectangle: outline in the drawing colour.
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Line: in the drawing colour, both end points drawn.
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// ---------------------------------------------------------------- text
enum Direction : int16_t { HorizDir = 0, VertDir = 1 };
enum HorizJustify : int16_t { LeftText = 0, CenterText = 1, RightText = 2 };
enum VertJustify : int16_t { BottomText = 0, VCenterText = 1, TopText = 2 };

// Font, direction and size. Sizes 0..10; the small font is drawn for lines
// 8 pixels apart in 7-pixel cells at size 0, 10 pixels apart at size 4,
// and larger from there.
void SetTextStyle(Font font, Direction dir, int16_t size);
// Default after InitGraph: LeftText, TopText. Vertically, TopText puts the
// top of the line at y (one blank row, then the capitals), VCenterText the
// middle of the capitals, BottomText the base line.
void SetTextJustify(HorizJustify h, VertJustify v);
// Writes text at x,y, placed by the justification, in the drawing colour.
void OutTextXY(int16_t x, int16_t y, const std::string& text);
// Width and height in pixels of the text in the current style.
int16_t TextWidth(const std::string& text);
int16_t TextHeight(const std::string& text);

struct TextSettings {
    Font font = Font::Small;
    Direction direction = HorizDir;
    int16_t size = 0;
    HorizJustify horiz = LeftText;
    VertJustify vert = TopText;
};
TextSettings GetTextSettings();

// ---------------------------------------------------------------- stored images
// A stored image: a 4-byte header (width - 1 and height - 1 as little-endian
// words) followed by the rows, top first, packed at the bits per pixel of
// the mode (CGA 2: four pixels a byte; EGA 4: two pixels a byte), the left
// pixel in the high bits, each row starting on a whole byte.
enum PutOp : int16_t { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

// Bytes needed to store the rectangle (inclusive corners) in the current
// mode. The caller allocates and owns the buffer.
uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Saves the rectangle into buf (ImageSize bytes). Off-screen pixels read 0.
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buf);
// Puts a stored image with its top-left corner at x,y; clipped to the screen.
void PutImage(int16_t x, int16_t y, const void* buf, PutOp op);

// Builds a stored image from colour indices (width x height, row by row) at
// the given bits per pixel (2 for CGA, 4 for EGA); for art built into the
// program. BitsPerPixel() is the current mode's.
std::vector<uint8_t> EncodeImage(int width, int height, const uint8_t* indices, int bitsPerPixel);
int BitsPerPixel();

}  // namespace graph
