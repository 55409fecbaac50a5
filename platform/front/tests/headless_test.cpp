/*
 * Plays short scripts through the headless front end and checks what the emulated keyboard, clock,
 * mouse and screen report. Fixture resets the machine, loads the script and installs the front end
 * before a test makes its calls. A wait that outlasts the script throws RanOut, so it ends instead
 * of hanging.
 */
#include "platform/front/headless/headless.h"

#include <gtest/gtest.h>

#include "platform/pc/clock.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/screen.h"

using namespace front;

namespace {
struct RanOut {};

struct Fixture {
    HeadlessFront f;
    explicit Fixture(const std::string& script) {
        pc::ResetMachine();
        std::string err;
        EXPECT_TRUE(f.LoadText(script, err)) << err;
        f.onRanOut = [] { throw RanOut{}; };
        pc::SetFrontEnd(&f);
    }
    // The front end dies with the fixture, so the machine must let go of it first.
    ~Fixture() { pc::SetFrontEnd(nullptr); }
};
}  // namespace

TEST(Headless, KeysArriveOneAtATimeAfterTheirWait) {
    Fixture fx("wait 50\nkey a b\n");
    uint64_t t0 = pc::clock::Millis();
    // The high byte is the scan code, the low byte the character: 0x61 is 'a'.
    EXPECT_EQ(pc::bios::TakeKey(), 0x1E61);
    EXPECT_GE(pc::clock::Millis() - t0, 50u);
    // The second key is held back until the first one was taken.
    EXPECT_EQ(pc::bios::TakeKey(), 0x3062);
    EXPECT_THROW(pc::bios::TakeKey(), RanOut);
}

TEST(Headless, VirtualClockStartsAtTheConfiguredTimeAndRollsOver) {
    // Set before the Fixture, since the start time is read while it is built.
    setenv("ZINE_TIME", "23:59:59", 1);
    setenv("ZINE_DATE", "1993-12-31", 1);
    Fixture fx("wait 5000\n");
    unsetenv("ZINE_TIME");
    unsetenv("ZINE_DATE");
    EXPECT_EQ(pc::clock::ClockHundredths(), 8639900u);
    pc::clock::Delay(2000);
    int y, m, d, wd;
    pc::clock::Date(y, m, d, wd);
    EXPECT_EQ(y, 1994);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(wd, 6);
    // 23:59:59 plus two seconds is 00:00:01, or 100 hundredths.
    EXPECT_EQ(pc::clock::ClockHundredths(), 100u);
}

TEST(Headless, ClickIsHeldUntilTheProgramSawIt) {
    Fixture fx("click 100 50\nwait 10\n");
    pc::mouse::InstallDriver();
    pc::screen().kind = pc::Screen::Pixels;
    pc::screen().width = 320;
    pc::Regs r;
    r.ax = 3;
    pc::Intr(0x33, r);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 200);  // 320-pixel screens report x doubled
    EXPECT_EQ(r.dx, 50);
    // The first read saw the press, which lets the release through to this one.
    r.ax = 3;
    pc::Intr(0x33, r);
    EXPECT_EQ(r.bx, 0);
}

TEST(Headless, TextShotKeepsRowsAndDropsTrailingBlanks) {
    Fixture fx("");
    pc::screen().kind = pc::Screen::Text;
    for (int i = 0; i < 80 * 25; ++i) pc::PokeW(0xB800, uint16_t(i * 2), 0x0720);
    pc::PokeB(0xB800, 0, 'H');
    pc::PokeB(0xB800, 2, 0xCD);  // a double line
    std::string shot = HeadlessFront::TextShot();
    EXPECT_EQ(shot.substr(0, 5), "H\xE2\x95\x90\n");
    // Blank rows still give a newline each.
    EXPECT_EQ(std::count(shot.begin(), shot.end(), '\n'), 25);
}
