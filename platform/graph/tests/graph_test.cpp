// Pixels of the graphics library: modes and errors, primitives, text and
// stored images.
#include "platform/graph/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/screen.h"

using namespace graph;

namespace {

// Puts the machine and the library back to power-on, then enters mode 0 of d. SetAdapter has to
// follow ResetGraph, which drops any adapter chosen earlier. A failed ASSERT returns from this
// helper only; the calling test goes on.
void Start(Driver d, Adapter a = Adapter::Vga) {
    pc::ResetMachine();
    ResetGraph();
    SetAdapter(a);
    ASSERT_GE(RegisterFont(Font::Small), 0);
    ASSERT_GE(RegisterDriver(d), 0);
    InitGraph(d, 0, "");
    ASSERT_EQ(GraphResult(), Ok);
}

// Scans the whole framebuffer, so a test that wants the pixels of one call must clear the screen
// or use a colour not yet on it.
int CountColor(uint8_t c) {
    return int(std::count(Pixels(), Pixels() + kWidth * kHeight, c));
}

// The box around every pixel that is not colour 0; empty: left > right.
struct Box {
    // The start values lie beyond the opposite edges, so the first inked pixel replaces all four
    // through min and max.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};
Box Ink() {
    Box b;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (GetPixel(int16_t(x), int16_t(y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The printable ASCII characters, codes 32 to 126, with the blank first.
std::string Printable() {
    std::string s;
    for (int c = 32; c < 127; ++c) s += char(c);
    return s;
}

}  // namespace

// ---------------------------------------------------------------- modes

TEST(GraphModes, AdapterDecidesWhichModesWork) {
    struct Case {
        const char* name;
        Adapter adapter;
        Driver driver;
        int16_t result;
    } cases[] = {
        {"VGA shows EGA", Adapter::Vga, Driver::EGA, Ok},
        {"VGA shows CGA", Adapter::Vga, Driver::CGA, Ok},
        {"EGA shows EGA", Adapter::Ega, Driver::EGA, Ok},
        {"MCGA cannot show EGA", Adapter::Mcga, Driver::EGA, InvalidMode},
        {"CGA cannot show EGA", Adapter::Cga, Driver::EGA, InvalidMode},
        {"CGA shows CGA", Adapter::Cga, Driver::CGA, Ok},
        {"MDA shows nothing", Adapter::Mda, Driver::CGA, InvalidMode},
    };
    for (const Case& c : cases) {
        // Start is not used here, since it asserts success and some of these cases must fail.
        pc::ResetMachine();
        ResetGraph();
        SetAdapter(c.adapter);
        RegisterFont(Font::Small);
        // Registering the driver in each case rules out DriverNotRegistered, so a failure comes
        // from the adapter.
        RegisterDriver(c.driver);
        InitGraph(c.driver, 0, "");
        // This call must come first: it takes the code and clears it, which the last check of the
        // loop relies on.
        EXPECT_EQ(GraphResult(), c.result) << c.name;
        EXPECT_EQ(GraphicsOn(), c.result == Ok) << c.name;
        EXPECT_EQ(pc::screen().kind == pc::Screen::Pixels, c.result == Ok) << c.name;
        EXPECT_EQ(GraphResult(), Ok) << c.name << ": reading the result clears it";
    }
}

TEST(GraphModes, DetectionAndFailuresHaveCodesAndTexts) {
    pc::ResetMachine();
    ResetGraph();
    for (Adapter a : {Adapter::Cga, Adapter::Mcga, Adapter::Ega, Adapter::Vga}) {
        SetAdapter(a);
        EXPECT_EQ(DetectGraph(), a) << AdapterName(a);
        EXPECT_EQ(GraphResult(), Ok);
    }
    // A monochrome card is a valid setting, yet detection answers None for it and leaves a code
    // behind.
    SetAdapter(Adapter::Mda);
    EXPECT_EQ(DetectGraph(), Adapter::None);
    EXPECT_EQ(GraphResult(), NotDetected);

    SetAdapter(Adapter::Vga);
    InitGraph(Driver::EGA, 0, "");  // nothing registered
    EXPECT_EQ(GraphResult(), DriverNotRegistered);
    RegisterDriver(Driver::EGA);
    InitGraph(Driver::EGA, 1, "");  // only mode 0 exists
    EXPECT_EQ(GraphResult(), InvalidMode);
    // Both InitGraph calls above failed, so no mode is on and a drawing call has to be refused.
    Bar(0, 0, 5, 5);
    EXPECT_EQ(GraphResult(), NotInitialised);

    // Each flag stays set after the failure it causes. Only the sign of the returned values is
    // checked here, and the codes these calls record are left unread.
    faults().fontRegister = true;
    EXPECT_LT(RegisterFont(Font::Small), 0);
    faults().egaRegister = true;
    EXPECT_LT(RegisterDriver(Driver::EGA), 0);
    faults().cgaRegister = true;
    EXPECT_LT(RegisterDriver(Driver::CGA), 0);
    // Clears the three registration flags, leaving initGraph as the only staged failure for the
    // next call.
    faults() = {};
    faults().initGraph = true;
    InitGraph(Driver::EGA, 0, "");
    EXPECT_EQ(GraphResult(), OutOfMemory);

    std::vector<std::string> texts;
    for (int16_t code :
         {Ok, NotInitialised, NotDetected, DriverNotRegistered, InvalidDriver, OutOfMemory,
          InvalidMode, FontNotRegistered, InvalidFont, InvalidParameter})
        texts.push_back(GraphErrorMsg(code));
    for (const std::string& t : texts) EXPECT_FALSE(t.empty());
    // std::unique only finds neighbouring duplicates, so the texts are sorted first; getting end()
    // back means that no two are equal.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "each code has its own text";
    // A code outside the list still gets a text, and that text contains the number.
    EXPECT_NE(GraphErrorMsg(-99).find("-99"), std::string::npos);
}

TEST(GraphModes, TheAdapterComesFromTheSetting) {
    struct Case {
        const char* value;  // of ZINE_ADAPTER; null: unset
        Adapter adapter;
    };
    // The values mix upper and lower case, and both spellings have to be understood.
    for (Case c : {Case{nullptr, Adapter::Vga}, Case{"cga", Adapter::Cga},
                   Case{"EGA", Adapter::Ega}, Case{"mda", Adapter::Mda}}) {
        if (c.value) setenv("ZINE_ADAPTER", c.value, 1);
        // The variable is read again only after a reset, so this must follow setenv.
        ResetGraph();
        EXPECT_EQ(ConfiguredAdapter(), c.adapter) << (c.value ? c.value : "unset");
        // Removed in each round so that no value leaks into the next case or a later test.
        unsetenv("ZINE_ADAPTER");
    }
    // A choice made in code holds until the next reset.
    setenv("ZINE_ADAPTER", "cga", 1);
    ResetGraph();
    // The variable still says cga here, so reading Vga back proves that the explicit choice wins.
    SetAdapter(Adapter::Vga);
    EXPECT_EQ(ConfiguredAdapter(), Adapter::Vga);
    unsetenv("ZINE_ADAPTER");
    // Drops the chosen adapter as well, so that later tests start from the default.
    ResetGraph();
}

TEST(GraphModes, CgaAndEgaPalettesAndColourRange) {
    Start(Driver::CGA);
    EXPECT_EQ(GetMaxColor(), 3);
    EXPECT_EQ(BitsPerPixel(), 2);
    // Palette 0 in its bright form, in index order: black, green, red, yellow.
    const uint32_t cga[4] = {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PaletteRGB(int16_t(i)), cga[i]) << i;
    SetColor(7);  // folds into the mode's range
    EXPECT_EQ(GetColor(), 3);

    Start(Driver::EGA);
    EXPECT_EQ(GetMaxColor(), 15);
    EXPECT_EQ(BitsPerPixel(), 4);
    EXPECT_EQ(PaletteRGB(6), 0xAA5500u);  // brown, not dark yellow
    EXPECT_EQ(PaletteRGB(13), 0xFF55FFu);
    EXPECT_EQ(PaletteRGB(15), 0xFFFFFFu);
}

TEST(GraphModes, ScreenIsPublishedAndEveryChangeCounts) {
    Start(Driver::EGA);
    // A reference, so the later checks see the live generation and kind without fetching the
    // screen again.
    pc::Screen& s = pc::screen();
    ASSERT_EQ(s.kind, pc::Screen::Pixels);
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 200);
    SetFillStyle(SolidFill, 12);
    // Read after SetFillStyle, so that only Bar can account for the increase.
    uint32_t g = s.generation;
    Bar(10, 10, 12, 12);
    EXPECT_GT(s.generation, g);
    std::vector<uint32_t> rgb;
    // Renders through the published screen, as a front end would, so index 12 comes out as the
    // palette's light red.
    s.render(rgb);
    ASSERT_EQ(rgb.size(), 320u * 200u);
    EXPECT_EQ(rgb[10 * 320 + 10], 0xFF5555u);
    EXPECT_EQ(rgb[0], 0x000000u);
    // The plus turns each lambda into a plain function pointer; without it every lambda has its
    // own type and the braced list has no common one.
    for (auto draw :
         {+[] { Line(0, 0, 3, 3); }, +[] { Rectangle(0, 0, 3, 3); }, +[] { OutTextXY(0, 0, "A"); },
          +[] { ClearDevice(); }, +[] { PutPixel(1, 1, 2); }}) {
        g = s.generation;
        draw();
        EXPECT_GT(s.generation, g);
    }
    CloseGraph();
    EXPECT_EQ(s.kind, pc::Screen::None);
    EXPECT_FALSE(GraphicsOn());
}

// ---------------------------------------------------------------- primitives

TEST(GraphDrawing, LinesIncludeBothEndPoints) {
    struct Case {
        const char* name;
        int16_t x1, y1, x2, y2;
    } cases[] = {
        {"horizontal", 10, 20, 30, 20}, {"horizontal backwards", 30, 20, 10, 20},
        {"vertical", 5, 5, 5, 50},      {"diagonal", 0, 0, 40, 40},
        {"steep", 100, 10, 103, 60},    {"shallow backwards", 200, 90, 120, 80},
        {"one point", 7, 7, 7, 7},      {"screen corners", 0, 0, 319, 199},
    };
    Start(Driver::EGA);
    for (const Case& c : cases) {
        // CountColor and Ink look at the whole screen, so the previous line has to go first.
        ClearDevice();
        SetColor(14);
        Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(GetPixel(c.x1, c.y1), 14) << c.name;
        EXPECT_EQ(GetPixel(c.x2, c.y2), 14) << c.name;
        // The steep case spans 3 columns and 50 rows, giving max(3, 50) + 1 = 51 pixels; the
        // shallow one gives max(80, 10) + 1 = 81.
        int n = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        EXPECT_EQ(CountColor(14), n) << c.name << ": one pixel a step along the long axis";
        // The count alone would accept a line that strays; the box shows that it stays between its
        // end points.
        Box b = Ink();
        EXPECT_EQ(b.left, std::min(c.x1, c.x2)) << c.name;
        EXPECT_EQ(b.right, std::max(c.x1, c.x2)) << c.name;
        EXPECT_EQ(b.top, std::min(c.y1, c.y2)) << c.name;
        EXPECT_EQ(b.bottom, std::max(c.y1, c.y2)) << c.name;
    }
}

TEST(GraphDrawing, BarsAndRectanglesCoverTheirCornersExactly) {
    Start(Driver::EGA);
    SetFillStyle(SolidFill, 13);
    Bar(11, 73, 68, 127);
    Box b = Ink();
    EXPECT_EQ(b.left, 11);
    EXPECT_EQ(b.top, 73);
    EXPECT_EQ(b.right, 68);
    EXPECT_EQ(b.bottom, 127);
    // Both ends count: 68 - 11 + 1 = 58 columns and 127 - 73 + 1 = 55 rows.
    EXPECT_EQ(CountColor(13), 58 * 55);
    EXPECT_EQ(GetColor(), 15) << "a bar does not change the drawing colour";

    ClearDevice();
    Bar(50, 40, 45, 30);  // corners in any order
    // Columns 45 to 50 and rows 30 to 40, the same as with the corners sorted.
    EXPECT_EQ(CountColor(13), 6 * 11);
    ClearDevice();
    Bar(-20, -20, 5, 5);  // clipped, not wrapped
    // Columns and rows 0 to 5 remain, 6 x 6 pixels.
    EXPECT_EQ(CountColor(13), 36);
    Bar(315, 195, 400, 400);
    // No clear in between, so the 36 pixels stay and the 5 x 5 corner at 315 to 319 by 195 to 199
    // is added.
    EXPECT_EQ(CountColor(13), 36 + 25);

    ClearDevice();
    SetColor(8);
    Rectangle(263, 54, 293, 64);
    // Two full rows of 31 pixels, plus two sides of 11 rows less the corners already counted, 9
    // each: 80 in all.
    EXPECT_EQ(CountColor(8), 2 * 31 + 2 * 9);
    for (auto [x, y] : {std::pair{263, 54}, {293, 54}, {263, 64}, {293, 64}})
        EXPECT_EQ(GetPixel(int16_t(x), int16_t(y)), 8) << x << "," << y;
    EXPECT_EQ(GetPixel(270, 60), 0) << "an outline leaves the inside alone";

    SetFillStyle(EmptyFill, 13);
    // One pixel larger than the outline on every side, so all of it is covered; the style's colour
    // 13 must not show.
    Bar(262, 53, 294, 65);
    EXPECT_EQ(CountColor(8), 0) << "the empty fill paints colour 0";
    // The cast makes a value outside the enum, which has to be reported through GraphResult.
    SetFillStyle(FillPattern(7), 13);
    EXPECT_EQ(GraphResult(), InvalidParameter);
}

// ---------------------------------------------------------------- text

TEST(GraphText, FitsTheCellsAndLinesTheLayoutsAssume) {
    Start(Driver::EGA);
    SetColor(15);
    struct Case {
        int16_t size;
        int lineHeight;  // lines this far apart must not touch
        int maxCell;     // widest glyph cell in pixels, gap included
    } cases[] = {{0, 8, 7}, {4, 10, 7}, {5, 12, 9}};
    for (const Case& c : cases) {
        SetTextStyle(Font::Small, HorizDir, c.size);
        EXPECT_EQ(TextHeight("Hg"), c.lineHeight) << "size " << c.size;
        for (char ch : Printable()) {
            std::string one(1, ch);
            ClearDevice();
            // Drawn well away from the edges, so clipping cannot hide ink that leaves its cell.
            OutTextXY(100, 100, one);
            Box b = Ink();
            EXPECT_LE(TextWidth(one), c.maxCell) << "size " << c.size << " '" << ch << "'";
            if (ch == ' ') {
                EXPECT_GT(b.left, b.right) << "a blank has no ink";
                continue;
            }
            // An ASSERT, because the box of a glyph without ink holds only its start values and
            // the checks below would mean nothing.
            ASSERT_LE(b.left, b.right) << "size " << c.size << " '" << ch << "' has ink";
            EXPECT_GE(b.left, 100) << "size " << c.size << " '" << ch << "'";
            // The last column of a cell stays empty: in a cell 7 wide at x = 100, ink may reach
            // 105 but not 106, so the next glyph cannot touch it.
            EXPECT_LT(b.right, 100 + TextWidth(one) - 1)
                << "size " << c.size << " '" << ch << "' keeps a gap";
            EXPECT_GT(b.top, 100) << "size " << c.size << " '" << ch << "' keeps the top row blank";
            // With a line height of 8 the ink has rows 101 to 107; a line drawn 8 pixels lower
            // starts with its blank row at 108.
            EXPECT_LE(b.bottom, 100 + c.lineHeight - 1) << "size " << c.size << " '" << ch << "'";
        }
    }
}

TEST(GraphText, WidthsAddUpAndMatchTheInk) {
    Start(Driver::EGA);
    SetColor(15);
    for (int16_t size : {0, 4, 5}) {
        SetTextStyle(Font::Small, HorizDir, size);
        // Widths must add up exactly, so that text drawn in two pieces ends where the whole would.
        for (const std::string a : {"Top Ten ", "Enter GOD ", "~"})
            for (const std::string b : {"Hosers", "level (1-20)", "Continue"})
                EXPECT_EQ(TextWidth(a + b), TextWidth(a) + TextWidth(b)) << size << ": " << a << b;
        ClearDevice();
        OutTextXY(10, 50, "Top Ten Hosers");
        Box ink = Ink();
        // Text of width W at x = 10 ends at column 10 + W - 1, which is the gap, so the last ink
        // is at 10 + W - 2.
        EXPECT_EQ(ink.left, 10);
        // All but the last gap is ink (the gap grows by a rounding pixel at size 5).
        EXPECT_LE(ink.right, 10 + TextWidth("Top Ten Hosers") - 2) << "size " << size;
        EXPECT_GE(ink.right, 10 + TextWidth("Top Ten Hosers") - (size == 5 ? 3 : 2))
            << "size " << size;
    }
    // What the layouts need: captions inside their buttons, box lines inside their panels.
    SetTextStyle(Font::Small, HorizDir, 0);
    EXPECT_LE(TextWidth("Continue"), 50 - 4);
    EXPECT_LE(TextWidth("Cancel"), 40 - 4);
    SetTextStyle(Font::Small, HorizDir, 4);
    EXPECT_LE(TextWidth("Enter GOD level (1-20)"), 140 - 22);
    EXPECT_LE(TextWidth("CONGRATULATIONS!!!"), 130 - 22);
    EXPECT_LE(TextWidth("unable to save the high"), 170 - 22);
    SetTextStyle(Font::Small, HorizDir, 5);
    EXPECT_LE(TextWidth("20") + 1, 21);
}

TEST(GraphText, JustificationPlacesTheText) {
    Start(Driver::EGA);
    SetColor(15);
    SetTextStyle(Font::Small, HorizDir, 0);
    // Read after SetTextStyle, so this also shows that choosing a style leaves the justification
    // alone.
    TextSettings t = GetTextSettings();
    EXPECT_EQ(t.horiz, LeftText) << "the default is left and top";
    EXPECT_EQ(t.vert, TopText);
    const std::string text = "HELLO";  // capitals only: ink spans rows 0..5
    const int w = TextWidth(text);
    struct Case {
        const char* name;
        HorizJustify h;
        VertJustify v;
        int left, top;  // of the ink, for text at (160,100)
    } cases[] = {
        {"left top", LeftText, TopText, 160, 101},
        {"centre top", CenterText, TopText, 160 - w / 2, 101},
        {"right top", RightText, TopText, 160 - w, 101},
        {"left centre", LeftText, VCenterText, 160, 98},
        {"centre centre", CenterText, VCenterText, 160 - w / 2, 98},
        {"left bottom", LeftText, BottomText, 160, 95},
    };
    for (const Case& c : cases) {
        ClearDevice();
        SetTextJustify(c.h, c.v);
        OutTextXY(160, 100, text);
        Box b = Ink();
        EXPECT_EQ(b.left, c.left) << c.name;
        EXPECT_EQ(b.top, c.top) << c.name;
        EXPECT_EQ(b.bottom - b.top, 5) << c.name;
    }
    SetTextJustify(HorizJustify(5), TopText);
    EXPECT_EQ(GraphResult(), InvalidParameter);
    // A caption centred the way buttons centre it sits inside the button.
    ClearDevice();
    SetTextJustify(CenterText, VCenterText);
    // The point is (190, 156). Centred capitals start two rows above it, so they take rows 154 to
    // 159, inside the limits of 152 and 160 checked below.
    OutTextXY(165 + 25, 151 + 6 - 1, "Continue");
    Box b = Ink();
    EXPECT_GE(b.left, 166);
    EXPECT_LE(b.right, 213);
    EXPECT_GE(b.top, 152);
    EXPECT_LE(b.bottom, 151 + 13 - 4) << "clear of the hot-key underline row";
}

TEST(GraphText, StyleNeedsTheRegisteredFont) {
    pc::ResetMachine();
    // Set up by hand because Start would register the font, and its absence is the point of the
    // first check.
    ResetGraph();
    RegisterDriver(Driver::EGA);
    InitGraph(Driver::EGA, 0, "");
    SetTextStyle(Font::Small, HorizDir, 4);
    EXPECT_EQ(GraphResult(), FontNotRegistered);
    RegisterFont(Font::Small);
    // The font is registered by now, so the size, one past the limit of 10, is the only thing left
    // to refuse.
    SetTextStyle(Font::Small, HorizDir, 11);
    EXPECT_EQ(GraphResult(), InvalidParameter);
    SetTextStyle(Font::Small, HorizDir, 4);
    EXPECT_EQ(GraphResult(), Ok);
    EXPECT_EQ(GetTextSettings().size, 4);
}

// ---------------------------------------------------------------- stored images

TEST(GraphImages, SizeDependsOnTheMode) {
    Start(Driver::CGA);
    EXPECT_EQ(ImageSize(0, 0, 10, 10), 4u + 3u * 11u);  // 11 pixels at 2 bits: 3 bytes a row
    // 320 pixels at 2 bits fill 80 bytes exactly, so no row has padding.
    EXPECT_EQ(ImageSize(0, 0, 319, 199), 4u + 80u * 200u);
    Start(Driver::EGA);
    EXPECT_EQ(ImageSize(0, 0, 10, 10), 4u + 6u * 11u);  // 4 bits: 6 bytes a row
    // Swapped corners describe the same rectangle.
    EXPECT_EQ(ImageSize(10, 10, 0, 0), ImageSize(0, 0, 10, 10));
    EXPECT_EQ(ImageSize(0, 0, 319, 199), 4u + 160u * 200u);
}

TEST(GraphImages, GetAndPutRoundTripInBothModes) {
    for (Driver d : {Driver::CGA, Driver::EGA}) {
        Start(d);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                PutPixel(int16_t(x), int16_t(y), int16_t((x * 7 + y * 3) % 16));
        // Taken from the framebuffer, not from the formula, because values up to 15 do not fit the
        // four colours of CGA.
        std::vector<uint8_t> before(Pixels(), Pixels() + kWidth * kHeight);
        std::vector<uint8_t> img(ImageSize(13, 21, 35, 40));
        GetImage(13, 21, 35, 40, img.data());
        // The header holds size minus one: 35 - 13 + 1 = 23 columns and 40 - 21 + 1 = 20 rows.
        EXPECT_EQ(img[0] | img[1] << 8, 22);
        EXPECT_EQ(img[2] | img[3] << 8, 19);
        SetFillStyle(SolidFill, 0);
        // Wipes the area first; otherwise a PutImage that did nothing would pass the comparison.
        Bar(13, 21, 35, 40);
        PutImage(13, 21, img.data(), CopyPut);
        EXPECT_EQ(std::vector<uint8_t>(Pixels(), Pixels() + kWidth * kHeight), before) << int(d);

        // Put elsewhere: the same picture, moved.
        PutImage(200, 100, img.data(), CopyPut);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(GetPixel(int16_t(200 + x), int16_t(100 + y)),
                          before[size_t((21 + y) * kWidth + 13 + x)])
                    << int(d) << " at " << x << "," << y;
    }
}

TEST(GraphImages, XorPutTwiceRestoresAndOverItselfClears) {
    Start(Driver::EGA);
    SetFillStyle(SolidFill, 13);
    // A non-zero background makes XOR change existing colours, and it lets Ink find everything
    // outside the cleared area later on.
    Bar(0, 0, 319, 199);
    SetColor(8);
    SetTextStyle(Font::Small, HorizDir, 4);
    OutTextXY(80, 40, "Top Ten Hosers");
    std::vector<uint8_t> before(Pixels(), Pixels() + kWidth * kHeight);

    // A sprite drawn with XOR and drawn again leaves the screen as it was.
    std::vector<uint8_t> tile(11 * 11);
    // The values run on across rows, so all 16 colours occur and row 1 starts with 11.
    for (size_t i = 0; i < tile.size(); ++i) tile[i] = uint8_t(i % 16);
    std::vector<uint8_t> img = EncodeImage(11, 11, tile.data(), 4);
    PutImage(75, 35, img.data(), XorPut);
    // Guards the next check: if PutImage drew nothing, the screen would also compare equal after
    // the second put.
    EXPECT_NE(std::vector<uint8_t>(Pixels(), Pixels() + kWidth * kHeight), before);
    PutImage(75, 35, img.data(), XorPut);
    EXPECT_EQ(std::vector<uint8_t>(Pixels(), Pixels() + kWidth * kHeight), before);

    // Saving an area and XOR-ing it over itself empties it (colour 0).
    std::vector<uint8_t> saved(ImageSize(71, 23, 247, 175));
    GetImage(71, 23, 247, 175, saved.data());
    // Each pixel meets its own value, and v ^ v is 0 for any v.
    PutImage(71, 23, saved.data(), XorPut);
    Box b = Ink();
    EXPECT_TRUE(b.left == 0 && b.right == 319) << "outside the area stays";
    for (int y = 23; y <= 175; ++y)
        for (int x = 71; x <= 247; ++x)
            ASSERT_EQ(GetPixel(int16_t(x), int16_t(y)), 0) << x << "," << y;
    // PutImage only reads the buffer, so the same copy can still bring the area back.
    PutImage(71, 23, saved.data(), CopyPut);
    EXPECT_EQ(std::vector<uint8_t>(Pixels(), Pixels() + kWidth * kHeight), before);
}

TEST(GraphImages, PutIsClippedAtTheEdges) {
    Start(Driver::CGA);
    std::vector<uint8_t> tile(11 * 11, 3);
    std::vector<uint8_t> img = EncodeImage(11, 11, tile.data(), 2);
    ASSERT_EQ(img.size(), ImageSize(0, 0, 10, 10));
    PutImage(315, 195, img.data(), CopyPut);
    PutImage(-5, -5, img.data(), CopyPut);
    // At 315,195 the first 5 columns and rows are visible, 25 pixels. At -5,-5 columns and rows 5
    // to 10 land on 0 to 5, 36 pixels, which is why 5,5 is set and 6,6 is not.
    EXPECT_EQ(CountColor(3), 25 + 36);
    EXPECT_EQ(GetPixel(319, 199), 3);
    EXPECT_EQ(GetPixel(5, 5), 3);
    EXPECT_EQ(GetPixel(6, 6), 0);
}

TEST(GraphText, VerticalTextRunsUpwards) {
    Start(Driver::EGA);
    SetColor(15);
    SetTextStyle(Font::Small, VertDir, 0);
    // The width is measured along the text, so for vertical text it is the extent in rows.
    const int w = TextWidth("HELLO");
    OutTextXY(100, 100, "HELLO");
    Box b = Ink();
    // The blank row above the capitals turns into column 100, so their six rows become columns 101
    // to 106.
    EXPECT_EQ(b.left, 101) << "the tops of the letters face left";
    EXPECT_EQ(b.right, 106);
    EXPECT_EQ(b.bottom, 100) << "the first letter starts at the point";
    // The ink is w - 1 pixels long, as the final gap is empty; counted upwards from row 100 it
    // ends at 100 - (w - 2).
    EXPECT_EQ(b.top, 100 - (w - 2));
}
