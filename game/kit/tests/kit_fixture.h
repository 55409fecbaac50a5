// Shared set-up of the kit tests: a fresh machine and graphics library, a
// front end whose clock and mouse the test controls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "platform/graph/graph.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "shell/shell_link.h"

namespace kittest {

// A front end on a virtual clock. onPoll runs on every poll (a test uses it
// to release a mouse button or to look at the screen while a button is held).
struct TestFront : pc::FrontEnd {
    uint64_t ms = 0;
    uint32_t startOfDayMs = 12 * 3600 * 1000;
    int polls = 0;
    std::function<void(TestFront&)> onPoll;
    void Poll() override {
        ++polls;
        if (polls > 100000) throw std::runtime_error("the program polls forever");
        if (onPoll) onPoll(*this);
    }
    void Idle() override { ms += 1; }
    uint64_t Millis() override { return ms; }
    uint32_t TimeOfDayMs() override { return uint32_t(startOfDayMs + ms); }
    void Today(int& y, int& m, int& d, int& wd) override { y = 1993, m = 12, d = 20, wd = 1; }
    void Sleep(uint32_t n) override { ms += n; }
};

// Releases the mouse buttons after `n` polls.
inline std::function<void(TestFront&)> ReleaseAfter(int n) {
    return [n](TestFront& f) {
        if (f.polls >= n) pc::mouse::state().buttons = 0;
    };
}

class KitTest : public ::testing::Test {
  protected:
    TestFront front;
    void SetUp() override {
        pc::ResetMachine();
        pc::SetFrontEnd(&front);
        graph::ResetGraph();
        shell::ShellForget();
        game::FromShell = 0;
        game::MousePresent = 0;
        game::MouseShown = 0;
        game::MouseButtons = 0;
        game::MouseX = game::MouseY = 0;
        game::KeyCode = game::KeyNone;
        game::Now = 0;
        game::GameClocks = {};
    }
    void TearDown() override { pc::SetFrontEnd(nullptr); }

    // Graphics on in the given kind, sprite slots filled.
    void StartKind(uint8_t kind) {
        game::DisplayKind = kind;
        game::StartGraphics(game::DisplayKind);
        game::SelectSpriteSet();
    }
    // The mouse driver installed and the kit's mouse layer started.
    void WithMouse(int x, int y, uint16_t buttons) {
        pc::mouse::InstallDriver();
        pc::mouse::state().x = x * 2;
        pc::mouse::state().y = y;
        pc::mouse::state().buttons = buttons;
        game::StartMouse();
    }
    static std::vector<uint8_t> Frame() {
        return std::vector<uint8_t>(graph::Pixels(), graph::Pixels() + 320 * 200);
    }
    static uint8_t Px(int x, int y) { return graph::GetPixel(int16_t(x), int16_t(y)); }
    static uint8_t Role(int r) { return uint8_t(game::ColorScheme[r]); }
};

// The pixel (x, y) of a stored image (header: width-1, height-1 words).
inline uint8_t ImagePixel(const uint8_t* image, int bits, int x, int y) {
    int width = (image[0] | image[1] << 8) + 1;
    int perByte = 8 / bits;
    int rowBytes = (width + perByte - 1) / perByte;
    uint8_t b = image[4 + y * rowBytes + x / perByte];
    int shift = 8 - bits * (x % perByte + 1);
    return uint8_t((b >> shift) & ((1 << bits) - 1));
}

}  // namespace kittest
