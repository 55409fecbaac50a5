#include "platform/front/common/gamepad.h"

#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"

namespace front::pad {

namespace {

struct Row {
    const char* name;
    uint16_t key;
    bool repeats;
};
// The game's commands on the pad; the help viewers page with the d-pad and
// the shoulders.
const Row kRows[kButtons] = {
    {"A", pc::keys::kUp, false},                        // turn clockwise
    {"B", pc::keys::kHome, false},                      // turn counter-clockwise
    {"X", pc::keys::kSpace, false},                     // drop
    {"Y", 0x1579, false},                               // 'y': Yes in the boxes
    {"Back", pc::keys::kEsc, false},                    // quit (No in a box)
    {"Start", pc::keys::kTab, false},                   // pause and resume
    {"LeftShoulder", pc::keys::FunctionKey(4), false},  // play, or give up the game
    {"RightShoulder", pc::keys::kEnter, false},         // Enter
    {"DpadUp", pc::keys::kUp, true},
    {"DpadDown", pc::keys::kDown, true},
    {"DpadLeft", pc::keys::kLeft, true},
    {"DpadRight", pc::keys::kRight, true},
};

// Half-way out, so a stick at rest or brushed in passing gives nothing.
constexpr int kDeadZone = 16384;

}  // namespace

uint16_t KeyOf(Button b) {
    return b < kButtons ? kRows[b].key : 0;
}

bool Repeats(Button b) {
    return b < kButtons && kRows[b].repeats;
}

const char* NameOf(Button b) {
    return b < kButtons ? kRows[b].name : "";
}

Button ButtonOfStandardIndex(int index) {
    // 0 A, 1 B, 2 X, 3 Y, 4 and 5 the shoulders, 6 and 7 the triggers,
    // 8 back, 9 start, 10 and 11 the stick clicks, 12..15 the d-pad, 16 the
    // middle button.
    static const Button kByIndex[] = {
        kA,       kB,        kX,        kY,         kLeftShoulder, kRightShoulder,
        kButtons, kButtons,  kBack,     kStart,     kButtons,      kButtons,
        kDpadUp,  kDpadDown, kDpadLeft, kDpadRight, kButtons};
    if (index < 0 || index >= int(sizeof kByIndex / sizeof kByIndex[0])) return kButtons;
    return kByIndex[index];
}

uint32_t StickDirections(int x, int y) {
    uint32_t held = 0;
    if (x <= -kDeadZone) held |= 1u << kDpadLeft;
    if (x >= kDeadZone) held |= 1u << kDpadRight;
    if (y <= -kDeadZone) held |= 1u << kDpadUp;
    if (y >= kDeadZone) held |= 1u << kDpadDown;
    return held;
}

void PadKeys::Press(Button b, bool down, uint64_t ms) {
    if (b >= kButtons) return;
    const uint32_t bit = 1u << b;
    Update(down ? (buttons_ | bit) : (buttons_ & ~bit), stick_, ms);
}

void PadKeys::SetStick(int x, int y, uint64_t ms) {
    Update(buttons_, StickDirections(x, y), ms);
}

void PadKeys::SetButtons(uint32_t held, uint64_t ms) {
    Update(held & ((1u << kButtons) - 1), stick_, ms);
}

void PadKeys::Update(uint32_t buttons, uint32_t stick, uint64_t ms) {
    const uint32_t before = buttons_ | stick_, now = buttons | stick;
    buttons_ = buttons;
    stick_ = stick;
    for (int b = 0; b < kButtons; ++b) {
        const uint32_t bit = 1u << b;
        if (!(now & bit) || (before & bit)) continue;
        if (uint16_t key = KeyOf(Button(b))) pc::bios::PushKey(key);
        nextRepeat_[b] = ms + kRepeatDelayMs;
    }
}

void PadKeys::Tick(uint64_t ms) {
    const uint32_t held = buttons_ | stick_;
    for (int b = 0; b < kButtons; ++b) {
        if (!(held & (1u << b)) || !Repeats(Button(b))) continue;
        // A repeat that came late (a long wait in the program) is one key,
        // not a burst of them.
        if (ms < nextRepeat_[b]) continue;
        pc::bios::PushKey(KeyOf(Button(b)));
        nextRepeat_[b] = ms + kRepeatEveryMs;
    }
}

void PadKeys::Release() {
    buttons_ = stick_ = 0;
}

}  // namespace front::pad
