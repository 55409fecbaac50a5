// The screen's memory and what changed on it, as the front ends take it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/host.h"

namespace {

std::string Describe(const std::vector<RECT>& rects) {
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

// Changes come back rounded out to tiles of 16 pixels, then cut to the screen. The run
// {10,20,70,21} grows to (0,16,80,32); at the corner of the 650 by 360 screen, 645 to 650 starts
// at 640 and ends at 650, not 656. A box over two rows of tiles gives one rectangle per row, and
// two points in the same tile give that tile once.
TEST(DesktopChanges, OnlyTouchedTilesAreHandedOnOneRunAtATime) {
    struct Case {
        const char* name;
        std::vector<RECT> touched;
        const char* changes;
    };
    const Case cases[] = {
        {"scattered points",
         {{1, 1, 2, 2}, {40, 1, 41, 2}, {41, 2, 42, 3}, {600, 350, 601, 351}},
         "(0,0,16,16)(32,0,48,16)(592,336,608,352)"},
        {"a run along a row of tiles", {{10, 20, 70, 21}}, "(0,16,80,32)"},
        {"a box over two rows", {{15, 15, 17, 17}}, "(0,0,32,16)(0,16,32,32)"},
        {"the edge of a screen that is no whole number of tiles",
         {{645, 355, 650, 356}},
         "(640,352,650,360)"},
        {"off the screen", {{-40, -40, -1, -1}, {650, 0, 700, 10}}, ""},
        {"clipped to the screen", {{-5, -5, 3, 3}}, "(0,0,16,16)"},
    };
    for (const Case& c : cases) {
        win::StartDesktop(650, 360);
        std::vector<RECT> rects;
        // A new desktop counts as changed all over; unless that is taken first, it would hide what
        // the case touches.
        win::TakeChanges(rects);  // the whole new screen
        for (const RECT& r : c.touched) win::desktop().Touch(r.left, r.top, r.right, r.bottom);
        win::TakeChanges(rects);
        EXPECT_EQ(Describe(rects), c.changes) << c.name;
        win::TakeChanges(rects);
        EXPECT_TRUE(rects.empty()) << c.name << ": taken twice";
    }
}

TEST(DesktopMemory, TheScreenMovesToAFrontEndsMemoryAndBackWithItsPixels) {
    win::StartDesktop(64, 32);
    win::Desktop& d = win::desktop();
    d.pixels[5] = 0x123456;
    std::vector<uint32_t> window(64 * 32, 0);
    std::vector<uint32_t> small(32 * 32, 0);
    // The refusal must leave the screen where it was, since the move after it still expects the
    // pixel set above.
    EXPECT_FALSE(win::MoveScreenTo(small.data(), 32, 32)) << "another size";
    ASSERT_TRUE(win::MoveScreenTo(window.data(), 64, 32));
    EXPECT_EQ(window[5], 0x123456u);
    EXPECT_EQ(d.pixels.data(), window.data());
    d.pixels[6] = 0xABCDEF;
    EXPECT_EQ(window[6], 0xABCDEFu) << "drawing lands in the front end's memory";
    win::KeepScreenInOwnMemory();
    // Wiping the front end's buffer shows that the pixels were copied back: a screen still sharing
    // it would now read zero.
    window.assign(window.size(), 0);
    EXPECT_NE(d.pixels.data(), window.data());
    EXPECT_EQ(d.pixels[5], 0x123456u);
    EXPECT_EQ(d.pixels[6], 0xABCDEFu);
}

}  // namespace
