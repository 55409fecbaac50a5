// A pad's buttons as BIOS keys: which key each gives, held directions
// repeating as a held key does, the stick and the d-pad as one.
#include "platform/front/common/gamepad.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"

using namespace front::pad;

namespace {
// Empties the BIOS keyboard buffer, so each call returns just the keys added since the one before.
std::vector<uint16_t> Keys() {
    std::vector<uint16_t> out;
    while (pc::bios::KeyWaiting()) out.push_back(pc::bios::TakeKey());
    return out;
}
}  // namespace

// Each button is checked twice: its place in the browser's layout, and the key one short press
// gives.
TEST(Gamepad, ButtonsGiveTheGamesKeys) {
    using namespace pc::keys;
    struct Case {
        Button button;
        int standardIndex;  // in the browser's layout
        uint16_t key;
    };
    // The A button and the d-pad's up both give the up key, so the mapping from button to key is
    // not one to one.
    const Case cases[] = {
        {kA, 0, kUp},
        {kB, 1, kHome},
        {kX, 2, kSpace},
        {kY, 3, CharCode('y')},
        {kLeftShoulder, 4, FunctionKey(4)},
        {kRightShoulder, 5, kEnter},
        {kBack, 8, kEsc},
        {kStart, 9, kTab},
        {kDpadUp, 12, kUp},
        {kDpadDown, 13, kDown},
        {kDpadLeft, 14, kLeft},
        {kDpadRight, 15, kRight},
    };
    for (const Case& c : cases) {
        // Starts every row from a fresh machine, so no key or state carries over from the row
        // before.
        pc::ResetMachine();
        EXPECT_EQ(ButtonOfStandardIndex(c.standardIndex), c.button) << NameOf(c.button);
        PadKeys pad;
        pad.Press(c.button, true, 0);
        pad.Press(c.button, false, 10);
        // Comparing the whole list also proves that letting go adds no second key.
        EXPECT_EQ(Keys(), std::vector<uint16_t>{c.key}) << NameOf(c.button);
    }
    // kButtons stands for "no button". The list covers gaps inside the layout as well as indices
    // outside it, including a negative one.
    for (int unmapped : {6, 7, 10, 11, 16, 17, -1})
        EXPECT_EQ(ButtonOfStandardIndex(unmapped), kButtons);
}

// One pad lives through all the steps, so their order and rising times matter: each step depends
// on what earlier ones left held.
TEST(Gamepad, HeldDirectionsRepeatLikeAHeldKey) {
    struct Step {
        const char* what;
        uint64_t ms;
        int action;   // 0 tick, 1 d-pad left down, 2 d-pad left up, 3 stick left, 4 stick back,
                      // 5 A down, 6 A up
        size_t keys;  // keys given by this step
    };
    // A direction gives a key at once, another after kRepeatDelayMs, then one every
    // kRepeatEveryMs. The late tick comes nine periods after the second repeat yet gives one key,
    // and the next repeat is counted from that tick: 10 periods, then 11. The stick and the d-pad
    // pointing left count as one held direction, which ends only when both are back.
    const Step steps[] = {
        {"press", 0, 1, 1},
        {"before the delay", kRepeatDelayMs - 1, 0, 0},
        {"the first repeat", kRepeatDelayMs, 0, 1},
        {"not yet again", kRepeatDelayMs + kRepeatEveryMs - 1, 0, 0},
        {"the second", kRepeatDelayMs + kRepeatEveryMs, 0, 1},
        {"late: one repeat, not a burst", kRepeatDelayMs + 10 * kRepeatEveryMs, 0, 1},
        {"the stick the same way adds nothing", kRepeatDelayMs + 10 * kRepeatEveryMs + 1, 3, 0},
        {"the d-pad let go, the stick still holds", kRepeatDelayMs + 10 * kRepeatEveryMs + 2, 2, 0},
        {"so it still repeats", kRepeatDelayMs + 11 * kRepeatEveryMs, 0, 1},
        {"stick back", kRepeatDelayMs + 11 * kRepeatEveryMs + 1, 4, 0},
        {"nothing held", 5000, 0, 0},
        {"a face button", 6000, 5, 1},
        {"does not repeat", 9000, 0, 0},
    };
    pc::ResetMachine();
    PadKeys pad;
    for (const Step& s : steps) {
        switch (s.action) {
            case 1:
                pad.Press(kDpadLeft, true, s.ms);
                break;
            case 2:
                pad.Press(kDpadLeft, false, s.ms);
                break;
            case 3:
                // Far enough left to be outside the dead zone.
                pad.SetStick(-30000, 0, s.ms);
                break;
            case 4:
                pad.SetStick(0, 0, s.ms);
                break;
            case 5:
                pad.Press(kA, true, s.ms);
                break;
            default:
                break;
        }
        // Runs after the action at the same time, so a step's count takes in keys from both the
        // press and the repeat timer.
        pad.Tick(s.ms);
        std::vector<uint16_t> got = Keys();
        EXPECT_EQ(got.size(), s.keys) << s.what;
    }
    // The steps let go of both left inputs but never of A, so Held covers buttons that do not
    // repeat too.
    EXPECT_TRUE(pad.Held()) << "A is still down";
    pad.Release();
    EXPECT_FALSE(pad.Held());
    // A stick inside its dead zone points nowhere; beyond it, both ways at once.
    EXPECT_EQ(StickDirections(8000, -8000), 0u);
    // The result is a bit mask indexed by button number, and positive y means down.
    EXPECT_EQ(StickDirections(30000, 30000), (1u << kDpadRight) | (1u << kDpadDown));
}
