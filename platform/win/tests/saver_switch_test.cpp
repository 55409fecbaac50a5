/*
 * Checks how the saver's command line is turned into a start mode, an owner flag and an optional
 * window number. One table pairs each text with all four fields of the result, so a row also
 * proves that fields it does not set stay false or zero. Text that is not a complete, valid switch
 * falls back to configuring without an owner.
 */
#include "platform/win/saver_switch.h"

#include <gtest/gtest.h>

namespace {

using win::ParseSaverSwitch;
using win::StartMode;

TEST(SaverCommandLine, Switches) {
    struct Case {
        const char* text;
        StartMode mode;
        // Set for the /c forms and not for the fallback, although both configure.
        bool owned;
        // Tells a number that was given from none: "/c:" and "/c:x" still count as /c, but without
        // a window.
        bool hasWindow;
        // The full 64 bits are allowed. 18446744073709551615 is the largest number taken; one more
        // does not wrap to 0 but makes the whole /p switch invalid, as does a missing number.
        uint64_t window;
    } cases[] = {
        {"/s", StartMode::Run, false, false, 0},
        {"/S", StartMode::Run, false, false, 0},
        {"-s", StartMode::Run, false, false, 0},
        {"s", StartMode::Run, false, false, 0},
        {"  /s  ", StartMode::Run, false, false, 0},
        {"/s extra words", StartMode::Run, false, false, 0},
        {"/c", StartMode::Configure, true, false, 0},
        {"-C", StartMode::Configure, true, false, 0},
        {"c", StartMode::Configure, true, false, 0},
        {"/c:1234", StartMode::Configure, true, true, 1234},
        {"/c 1234", StartMode::Configure, true, true, 1234},
        {"/c:", StartMode::Configure, true, false, 0},
        {"/c:x", StartMode::Configure, true, false, 0},
        {"/p 5678", StartMode::Preview, false, true, 5678},
        {"/P:5678", StartMode::Preview, false, true, 5678},
        {"/p 18446744073709551615", StartMode::Preview, false, true, UINT64_MAX},
        // Anything else configures without an owner.
        {"/p", StartMode::Configure, false, false, 0},
        {"/p 18446744073709551616", StartMode::Configure, false, false, 0},
        {"", StartMode::Configure, false, false, 0},
        {"   ", StartMode::Configure, false, false, 0},
        {"/", StartMode::Configure, false, false, 0},
        {"/x", StartMode::Configure, false, false, 0},
        {"/save", StartMode::Configure, false, false, 0},
        {"/s:1", StartMode::Configure, false, false, 0},
        {"//s", StartMode::Configure, false, false, 0},
        {"/a 1234", StartMode::Configure, false, false, 0},
    };
    for (const Case& c : cases) {
        win::SaverSwitch sw = ParseSaverSwitch(c.text);
        EXPECT_EQ(sw.mode, c.mode) << '"' << c.text << '"';
        EXPECT_EQ(sw.owned, c.owned) << '"' << c.text << '"';
        EXPECT_EQ(sw.hasWindow, c.hasWindow) << '"' << c.text << '"';
        EXPECT_EQ(sw.window, c.window) << '"' << c.text << '"';
    }
    // A null pointer is accepted and acts like an empty command line.
    EXPECT_EQ(ParseSaverSwitch(nullptr).mode, StartMode::Configure);
}

}  // namespace
