// The modal-screen pieces: clock freeze, save and restore, the blanked
// command column, highlighted texts, and the polling loop.
#include "game/kit/modal.h"
#include "game/kit/tests/kit_fixture.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"

namespace {

using kittest::KitTest;
using namespace game;

// Thawing must move the game's time stamps forward by the time spent in the box, so that the
// intervals since the last fall and the last new flame come out unchanged.
TEST_F(KitTest, ClockFreezeHidesTimeSpentInTheScreen) {
    Now = CurrentHundredths();
    // The stamps lie 0.30 and 15 seconds in the past. The 65000 ms below are 6500 hundredths, so
    // Now and both stamps must all advance by 6500 for the differences to stay 30 and 1500.
    GameClocks.LastFall = Now - 30;
    GameClocks.LastNewFlame = Now - 1500;
    ClockFreeze f = FreezeClocks();
    front.ms += 65000;  // a minute and five seconds in the box
    ThawClocks(f);
    EXPECT_EQ(Now, CurrentHundredths());
    EXPECT_EQ(Now - GameClocks.LastFall, 30);
    EXPECT_EQ(Now - GameClocks.LastNewFlame, 1500);
    EXPECT_EQ(ClockHundredths(1, 2, 3, 4), 360000 + 12000 + 300 + 4);
    // The last hundredth of the day, 8640000 - 1, is far beyond 16 bits, so the sum has to be done
    // in a wider type.
    EXPECT_EQ(ClockHundredths(23, 59, 59, 99), 8639999);
}

// Saves two overlapping areas, spoils them, and expects one RestoreAreas call to put everything
// back and empty the list.
TEST_F(KitTest, SavedAreasComeBackInReverseOrder) {
    StartKind(DisplayEga);
    graph::PutImage(0, 0, BackgroundImage, graph::CopyPut);
    auto before = Frame();
    ScreenSave save;
    SaveArea(save, 4, 29, 315, 190);
    // SaveArea returns the index of the new entry, which ClearSavedArea uses to find the rectangle
    // to blacken.
    size_t inner = SaveArea(save, 100, 80, 220, 120);
    ClearSavedArea(save, inner);
    for (int y = 80; y <= 120; ++y)
        for (int x = 100; x <= 220; ++x) ASSERT_EQ(Px(x, y), 0) << "cleared at " << x << "," << y;
    EXPECT_EQ(Px(99, 100), before[100 * 320 + 99]) << "only the area is cleared";
    // With its margin this panel covers exactly the first saved area, so it overwrites the cleared
    // box and everything around it.
    DrawTiledPanel(160, 110, 310, 160);
    RestoreAreas(save);
    EXPECT_EQ(Frame(), before);
    EXPECT_TRUE(save.areas.empty());
}

// The column is filled in the panel colour of the kind, light grey on EGA and yellow on CGA,
// unless greyInBoth asks for the light grey role on CGA too.
TEST_F(KitTest, CommandColumnBlanking) {
    struct Case {
        uint8_t kind;
        bool greyInBoth;
        int role;
    };
    const Case cases[] = {{DisplayEga, false, RoleLightGrey},
                          {DisplayCga, false, RoleYellow},
                          {DisplayCga, true, RoleLightGrey}};
    for (const Case& c : cases) {
        SetUp();
        StartKind(c.kind);
        graph::PutImage(0, 0, BackgroundImage, graph::CopyPut);
        auto before = Frame();
        ScreenSave save;
        BlankCommandColumn(save, c.greyInBoth);
        // The blanked block is x 11 to 68 and y 73 to 127, with a dark grey line at x 69. Rows 72
        // and 128, just outside, are checked below and must be untouched.
        for (int y = 73; y <= 127; ++y) {
            for (int x = 11; x <= 68; ++x)
                ASSERT_EQ(Px(x, y), Role(c.role)) << int(c.kind) << " " << x << "," << y;
            ASSERT_EQ(Px(69, y), Role(RoleDarkGrey)) << int(c.kind) << " line at " << y;
        }
        EXPECT_EQ(Px(11, 72), before[72 * 320 + 11]);
        EXPECT_EQ(Px(11, 128), before[128 * 320 + 11]);
        RestoreAreas(save);
        EXPECT_EQ(Frame(), before) << int(c.kind);
    }
}

TEST_F(KitTest, HighlightedTextHasItsSecondCopyOnEgaOnly) {
    for (uint8_t kind : {DisplayEga, DisplayCga}) {
        SetUp();
        StartKind(kind);
        // The ground is filled in light magenta, so the text's yellow and dark grey pixels can be
        // told apart from it.
        graph::SetFillStyle(graph::SolidFill, ColorScheme[RoleLightMagenta]);
        graph::Bar(0, 0, 319, 199);
        SetBoxTextStyle();
        EXPECT_EQ(graph::GetTextSettings().size, 4);
        graph::SetTextJustify(graph::CenterText, graph::TopText);
        DrawHighlightedText(160, 50, "Put the flames out");
        ResetJustification();
        EXPECT_EQ(graph::GetTextSettings().horiz, graph::LeftText);
        EXPECT_EQ(graph::GetTextSettings().vert, graph::TopText);
        int yellow = 0, dark = 0;
        for (int y = 40; y < 70; ++y)
            for (int x = 60; x < 260; ++x) {
                // Comparisons add 0 or 1 to the counts. Yellow is counted for EGA alone; on CGA
                // only the dark copy is checked.
                yellow += Px(x, y) == Role(RoleYellow) && kind == DisplayEga;
                dark += Px(x, y) == Role(RoleDarkGrey);
            }
        EXPECT_GT(dark, 20) << int(kind);
        if (kind == DisplayEga) {
            EXPECT_GT(yellow, 20);
        }
    }
}

// Runs WaitForChoice through its ways of ending: an accepted key, a click on a button, a click on
// the quit item, which gives 27, and the right button, which gives the last argument.
TEST_F(KitTest, PollingLoopKeysButtonsQuitItemAndRightButton) {
    StartKind(DisplayEga);
    const ModalButton buttons[] = {{80, 170, 35, 13, "~Yes", 'Y'}, {205, 170, 35, 13, "~No", 'N'}};
    int16_t face = ColorScheme[RoleLightGrey];

    // Keys: lower case comes up as a capital when the screen asks for it.
    pc::bios::PushKey(pc::keys::NamedCode("x"));
    // The x queued first is not among the accepted codes, so it must be dropped and the loop must
    // go on to y, which comes back as Y.
    pc::bios::PushKey(pc::keys::NamedCode("y"));
    EXPECT_EQ(WaitForChoice(buttons, 2, face, true, {'Y', 'N'}, 'N'), 'Y');

    struct Case {
        const char* name;
        int x, y;
        uint16_t button;
        int16_t want;
    };
    // The No button starts at (205,170) and is 35 by 13, so (239,182) is its last pixel. The quit
    // item covers (11,131) to (70,144), which takes in (30,137).
    const Case cases[] = {
        {"Yes button", 90, 175, 1, 'Y'},
        {"No button, far corner", 239, 182, 1, 'N'},
        {"quit item", 30, 137, 1, 27},
        {"right button anywhere", 160, 100, 2, 'N'},
    };
    for (const Case& c : cases) {
        WithMouse(c.x, c.y, c.button);
        // Release after a while, somewhere else: a click still counts.
        front.onPoll = [&](kittest::TestFront& f) {
            // The poll count runs on from row to row, so release comes at the next multiple of 50
            // and not after a fixed wait. Moving x to 0 puts the pointer outside both buttons and
            // the quit item.
            if (f.polls % 50 == 0) {
                pc::mouse::state().buttons = 0;
                pc::mouse::state().x = 0;
            }
        };
        EXPECT_EQ(WaitForChoice(buttons, 2, face, true, {'Y', 'N', 27}, 'N'), c.want) << c.name;
        EXPECT_EQ(MouseButtons, 0) << c.name << ": the closing press is used up";
        // The hook is removed before the next row presses its button.
        front.onPoll = nullptr;
    }
}

// The same call draws the text prompt or the buttons depending on MousePresent alone, so the test
// flips that flag between two calls.
TEST_F(KitTest, WithoutMouseThePromptReplacesTheButtons) {
    StartKind(DisplayEga);
    const ModalButton buttons[] = {{80, 170, 35, 13, "~Yes", 'Y'}};
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 4);
    MousePresent = 0;
    DrawButtonsOrPrompt(buttons, 1, ColorScheme[RoleLightGrey], "Y or N", 160, 176);
    EXPECT_NE(Px(80, 170), 15) << "no bevel without a mouse";
    int ink = 0;
    // Looks for dark grey text in a box around (160,176), the point given for the prompt.
    for (int y = 168; y < 186; ++y)
        for (int x = 130; x < 190; ++x) ink += Px(x, y) == 8;
    EXPECT_GT(ink, 10);
    MousePresent = 1;
    DrawButtonsOrPrompt(buttons, 1, ColorScheme[RoleLightGrey], "Y or N", 160, 176);
    EXPECT_EQ(Px(80, 170), 15) << "raised bevel, light top-left";
}

}  // namespace
