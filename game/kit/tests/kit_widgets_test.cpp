// The widget kit on pixels, and the keyboard and mouse layers.
#include "game/kit/keyboard.h"
#include "game/kit/tests/kit_fixture.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"

namespace {

using kittest::KitTest;
using namespace game;

// The fixture's rectangle starts at (80,170) and is 35 by 13, so the last column inside is 80 + 35
// - 1 = 114 and the last row 170 + 13 - 1 = 182. The cases sit on these limits and one pixel
// beyond them.
TEST_F(KitTest, MouseInRectIncludesBothEdges) {
    struct Case {
        int16_t x, y;
        bool in;
    };
    const Case cases[] = {{80, 170, true},  {114, 182, true},  {115, 182, false},
                          {79, 170, false}, {114, 183, false}, {100, 169, false}};
    for (const Case& c : cases) {
        // MouseInRect tests the shared variables as they stand, so the position is set by hand and
        // no driver is needed.
        MouseX = c.x;
        MouseY = c.y;
        EXPECT_EQ(MouseInRect(80, 170, 35, 13), c.in) << c.x << "," << c.y;
    }
}

TEST_F(KitTest, ReadKeyCodeGivesCharactersAndExtendedCodes) {
    struct Case {
        const char* key;
        int16_t code;
    };
    // Extended keys come out as 300 plus their BIOS scan code, clear of the character codes: F1
    // has scan code 59 and gives 359.
    const Case cases[] = {{"a", 'a'},    {"Enter", 13}, {"Esc", 27},   {"Backspace", 8},
                          {"Tab", 9},    {"F1", 359},   {"F5", 363},   {"F10", 368},
                          {"PgDn", 381}, {"Del", 383},  {"Left", 375}, {"Home", 371}};
    for (const Case& c : cases) {
        pc::bios::PushKey(pc::keys::NamedCode(c.key));
        ASSERT_TRUE(KeyPressed()) << c.key;
        ReadKeyCode();
        EXPECT_EQ(KeyCode, c.code) << c.key;
        // One ReadKeyCode must use up the whole key, or the next case would read what is left of
        // this one.
        EXPECT_FALSE(KeyPressed()) << c.key;
    }
    EXPECT_EQ(UpperKeyCode('p'), 'P');
    // '{' is the code just after 'z', so it checks the upper end of the letter range.
    EXPECT_EQ(UpperKeyCode('{'), '{');
    // The low byte of 375 is 119, the code of 'w'. An extended code must be left alone and not
    // judged by its low byte.
    EXPECT_EQ(UpperKeyCode(375), 375);
}

TEST_F(KitTest, MouseDetectionAndLayer) {
    EXPECT_FALSE(DetectMouseDriver()) << "vector 33h zero";
    pc::InstallVector(0x33, [](pc::Regs&) {});  // a stub that is only an IRET
    EXPECT_FALSE(DetectMouseDriver()) << "vector at an IRET";

    // Without a driver nothing reaches INT 33h and the variables stay.
    StartMouse();
    EXPECT_EQ(MousePresent, 0);
    MouseButtons = 0;
    ReadMouse();
    EXPECT_EQ(MouseButtons, 0);

    WithMouse(300, 150, 1);
    EXPECT_EQ(MousePresent, 1);
    ReadMouse();
    EXPECT_EQ(MouseX, 300);  // the driver's 600 halved
    EXPECT_EQ(MouseY, 150);
    EXPECT_EQ(MouseButtons, 1);
    // The way out doubles what the way in halves: x 10 is 20 for the driver, while y passes
    // unchanged.
    SetMousePos(10, 20);
    EXPECT_EQ(pc::mouse::state().x, 20);
    EXPECT_EQ(pc::mouse::state().y, 20);

    // Show and hide do not nest.
    ShowMouse();
    ShowMouse();
    HideMouse();
    EXPECT_EQ(MouseShown, 0);
    EXPECT_LT(pc::mouse::state().shown, 0) << "the driver's cursor is hidden";
    // An INT 33h driver counts hides and shows, and its cursor is visible only at 0. After two
    // hides a single ShowMouse must still bring that count back to 0.
    HideMouse();
    HideMouse();
    ShowMouse();
    EXPECT_EQ(MouseShown, 1);
    EXPECT_EQ(pc::mouse::state().shown, 0);

    // The hook lets the button go five polls from now; without it WaitMouseRelease would never
    // return.
    front.onPoll = kittest::ReleaseAfter(front.polls + 5);
    WaitMouseRelease();
    EXPECT_EQ(pc::mouse::state().buttons, 0);
}

TEST_F(KitTest, TiledPanelGeometry) {
    for (uint8_t kind : {DisplayEga, DisplayCga}) {
        // The fixture is set up again by hand so that the second display kind does not inherit
        // state from the first.
        SetUp();
        StartKind(kind);
        graph::SetFillStyle(graph::SolidFill, ColorScheme[RoleLightGrey]);
        graph::Bar(0, 0, 319, 199);
        auto grey = Frame();

        // Each call has only one side below 22, so the two limits are checked separately.
        DrawTiledPanel(160, 100, 21, 40);
        DrawTiledPanel(160, 100, 40, 21);
        EXPECT_EQ(Frame(), grey) << int(kind) << ": below 22 nothing is drawn";

        // 22x22: the four corners only; the body lies wholly under them.
        DrawTiledPanel(100, 100, 22, 22);
        // 100 - 22 / 2 = 89. A side of 22 is exactly two 11-pixel corner tiles.
        int left = 89, top = 89;
        const struct {
            int image, x, y;
        } corners[] = {
            {13, left, top}, {15, left + 11, top}, {19, left, top + 11}, {17, left + 11, top + 11}};
        // Bits per pixel of the sprite data: 16 colours on EGA, 4 on CGA.
        int bits = kind == DisplayEga ? 4 : 2;
        for (auto& c : corners)
            for (int y = 0; y < 11; ++y)
                for (int x = 0; x < 11; ++x)
                    ASSERT_EQ(Px(c.x + x, c.y + y),
                              kittest::ImagePixel(SpriteImage(kind, c.image), bits, x, y))
                        << int(kind) << " corner " << c.image << " at " << x << "," << y;
        // A one-pixel black margin surrounds the panel, at 88 and 111. As left equals top, one
        // index can walk all four sides, corner pixels included.
        for (int i = left - 1; i <= left + 22; ++i) {
            EXPECT_EQ(Px(i, top - 1), Role(RoleBlack)) << "top margin " << i;
            EXPECT_EQ(Px(i, top + 22), Role(RoleBlack)) << "bottom margin " << i;
            EXPECT_EQ(Px(left - 1, i), Role(RoleBlack)) << "left margin " << i;
            EXPECT_EQ(Px(left + 22, i), Role(RoleBlack)) << "right margin " << i;
        }
        EXPECT_EQ(Px(left - 2, top), Role(RoleLightGrey)) << "nothing outside the margin";
        EXPECT_EQ(Px(left + 23, top), Role(RoleLightGrey));

        // A larger panel: edge tiles every 11 pixels, the last one under the
        // corner, and the body in role 13.
        DrawTiledPanel(200, 60, 40, 50);  // left 180, top 35, right 220, bottom 85
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                // The first top edge tile begins right after the corner, at 180 + 11 = 191.
                ASSERT_EQ(Px(191 + x, 35 + y),
                          kittest::ImagePixel(SpriteImage(kind, 14), bits, x, y));
                // The next edge tile would span 202..212, but the corner starts at 220 - 11 = 209.
                // Finding the corner's pixels there proves that it lies on top of the tile.
                ASSERT_EQ(Px(209 + x, 35 + y),
                          kittest::ImagePixel(SpriteImage(kind, 15), bits, x, y));
                ASSERT_EQ(Px(180 + x, 46 + y),
                          kittest::ImagePixel(SpriteImage(kind, 20), bits, x, y));
                ASSERT_EQ(Px(209 + x, 74 + y),
                          kittest::ImagePixel(SpriteImage(kind, 17), bits, x, y));
            }
        // The body is what the 11-pixel frame leaves free: 191..208 across and 46..73 down.
        for (int y = 46; y <= 73; ++y)
            for (int x = 191; x <= 208; ++x)
                ASSERT_EQ(Px(x, y), Role(RoleLightMagenta)) << x << "," << y;
    }
}

TEST_F(KitTest, ButtonBevelCaptionAndHotLetter) {
    StartKind(DisplayEga);
    const int16_t L = 100, T = 50, Wd = 50, Ht = 13;
    const int R = L + Wd - 1, B = T + Ht - 1;
    struct Case {
        const char* caption;
        bool pressed;
        bool underline;
    };
    const Case cases[] = {{"~Print", false, true},
                          {"~Print", true, true},
                          {"Exit", false, false},
                          {"E~xit", false, false}};
    for (const Case& c : cases) {
        // The screen is cleared to 0 so that a pixel drawn past the right edge shows up.
        graph::SetFillStyle(graph::SolidFill, 0);
        graph::Bar(0, 0, 319, 199);
        DrawButton(L, T, Wd, Ht, ColorScheme[RoleLightGrey], c.caption, c.pressed);
        // The left and bottom edges share one colour, the top and right edges the other; pressing
        // the button swaps the two.
        uint8_t light = c.pressed ? 8 : 15, dark = c.pressed ? 15 : 8;
        EXPECT_EQ(Px(L, T + 5), dark) << c.caption << " left edge";
        EXPECT_EQ(Px(L + 20, B), dark) << c.caption << " bottom edge";
        EXPECT_EQ(Px(L + 20, T), light) << c.caption << " top edge";
        EXPECT_EQ(Px(R, T + 5), light) << c.caption << " right edge";
        EXPECT_EQ(Px(L + 2, T + 2), 7) << c.caption << " face";
        EXPECT_EQ(Px(R + 1, T + 5), 0) << c.caption << " nothing outside";
        int ink15 = 0, ink8 = 0;
        // The scan leaves out the bevel and stops at row 59, just above the underline in row 60,
        // so only caption pixels are counted.
        for (int y = T + 1; y < B - 2; ++y)
            for (int x = L + 1; x < R; ++x) {
                ink15 += Px(x, y) == 15;
                ink8 += Px(x, y) == 8;
            }
        EXPECT_GT(ink8, 10) << c.caption << " caption in role 8";
        EXPECT_GT(ink15, 5) << c.caption << " caption shadow in role 15";

        int y = T + Ht - 3;
        graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
        // The marker is not drawn, so the centring must be measured on the text without it.
        std::string text = c.caption[0] == '~' ? c.caption + 1 : c.caption;
        int w = graph::TextWidth(text), w1 = graph::TextWidth(text.substr(0, 1));
        // The light pass lies one pixel left of the dark one. With a text width of 20 and a first
        // letter of 4, x0 is 100 + 25 - 10 - 1 = 114.
        int x0 = L + Wd / 2 - w / 2 - 1;
        if (c.underline) {
            // The dark pass covers the light line except for its first pixel. In the same example
            // 114 stays 15, 115..119 are 8 and 120 is face again.
            EXPECT_EQ(Px(x0, y), 15) << c.caption << " underline, light pass";
            for (int x = x0 + 1; x <= x0 + w1 + 1; ++x)
                EXPECT_EQ(Px(x, y), 8) << c.caption << " underline at " << x;
            EXPECT_EQ(Px(x0 + w1 + 2, y), 7) << c.caption << " underline ends";
        } else {
            for (int x = L + 1; x < R; ++x)
                EXPECT_EQ(Px(x, y), 7) << c.caption << " no underline at " << x;
        }
    }
    // "E~xit" shows the tilde as it is: only a leading "~" marks a letter.
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    EXPECT_GT(graph::TextWidth("E~xit"), graph::TextWidth("Exit"));
}

TEST_F(KitTest, PressedButtonWaitsForRelease) {
    StartKind(DisplayEga);
    // The pointer is on the button with the left button held, as after a real click.
    WithMouse(120, 55, 1);
    front.onPoll = kittest::ReleaseAfter(front.polls + 20);
    DrawButton(100, 50, 50, 13, ColorScheme[RoleLightGrey], "~Yes", true);
    EXPECT_EQ(MouseButtons & 1, 0);
    // One read has to find the button down and a later one has to find it up.
    EXPECT_GE(pc::mouse::state().reads, 2u);
    EXPECT_EQ(MouseShown, 1) << "the cursor is shown again";
}

TEST_F(KitTest, FlashInvertsWhileHeldAndRestores) {
    for (uint8_t kind : {DisplayEga, DisplayCga}) {
        SetUp();
        StartKind(kind);
        // A varied picture makes a wrong inversion or a faulty restore visible, which a plain fill
        // could hide.
        graph::PutImage(0, 0, BackgroundImage, graph::CopyPut);
        auto before = Frame();
        WithMouse(20, 135, 1);
        int checked = 0;
        uint8_t white = Role(RoleWhite);
        int start = front.polls;
        // FlashWhileHeld does not return while the button is down, so the inverted picture can
        // only be examined from this hook, which runs inside its wait.
        front.onPoll = [&](kittest::TestFront& f) {
            if (f.polls == start + 10) {
                // While held: (11,131)-(70,144) shows inverted, nothing else.
                for (int y = 125; y < 150; ++y)
                    for (int x = 5; x < 80; ++x) {
                        // Both far edges belong to the flash: 11 + 59 = 70 and 131 + 13 = 144.
                        // That is one column and one row more than MouseInRect accepts for the
                        // same numbers.
                        bool inside = x >= 11 && x <= 70 && y >= 131 && y <= 144;
                        uint8_t want =
                            inside ? uint8_t(before[y * 320 + x] ^ white) : before[y * 320 + x];
                        ASSERT_EQ(Px(x, y), want) << int(kind) << " at " << x << "," << y;
                        ++checked;
                    }
            }
            // The release comes ten polls after the check, so the area is still inverted when it
            // is examined.
            if (f.polls >= start + 20) pc::mouse::state().buttons = 0;
        };
        FlashWhileHeld(QuitItem.left, QuitItem.top, QuitItem.width, QuitItem.height);
        // Guards against a hook that never reached its check, which would let the test pass
        // without comparing a pixel.
        EXPECT_GT(checked, 0);
        EXPECT_EQ(Frame(), before) << int(kind) << ": the area is put back";
    }
}

}  // namespace
