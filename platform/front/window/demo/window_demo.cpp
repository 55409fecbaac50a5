// A test card in the pixel-screen window, titled as the game's, that waits
// in a poll loop the way the game does: a key check through INT 16h and a
// mouse read through INT 33h each pass. It shows the last key code and the
// pointer; F2 sounds 150 Hz for 200 ms; Esc ends it. ZINE_ADAPTER=cga shows
// the CGA mode.
#include <cstdio>
#include <string>

#include "platform/front/window/pixel_window.h"
#include "platform/graph/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/speaker.h"

namespace {

void Card() {
    using namespace graph;
    // The highest colour number tells the modes apart: 15 means sixteen colours, and otherwise the
    // card keeps to colours 0 to 3.
    const bool ega = GetMaxColor() == 15;
    SetFillStyle(SolidFill, ega ? 13 : 1);
    Bar(0, 0, 319, 199);
    for (int c = 0; c <= GetMaxColor(); ++c) {
        SetFillStyle(SolidFill, int16_t(c));
        // Bars start 19 pixels apart, so the last of sixteen runs from 8 + 15 * 19 = 293 to 310
        // and stays inside the frame at 319.
        Bar(int16_t(8 + c * 19), 150, int16_t(8 + c * 19 + 17), 170);
    }
    SetColor(ega ? 0 : 0);
    SetTextStyle(Font::Small, HorizDir, 4);
    SetTextJustify(CenterText, TopText);
    OutTextXY(160, 8, "Top Ten Hosers");
    SetTextStyle(Font::Small, HorizDir, 5);
    OutTextXY(160, 22, "Enter GOD level (1-20)");
    SetTextStyle(Font::Small, HorizDir, 0);
    OutTextXY(160, 40, "F2 beeps, Esc leaves. Keys and the mouse show below.");
    SetTextJustify(LeftText, TopText);
    SetColor(ega ? 15 : 3);
    Rectangle(0, 0, 319, 199);
}

void Status(const std::string& line, int y) {
    using namespace graph;
    SetFillStyle(SolidFill, GetMaxColor() == 15 ? 7 : 3);
    // Painting the strip first wipes the old line, so a shorter text leaves no tail. It covers y
    // to y + 9; the two lines in use, at 70 and 84, do not touch.
    Bar(20, int16_t(y), 299, int16_t(y + 9));
    SetColor(0);
    SetTextStyle(Font::Small, HorizDir, 0);
    SetTextJustify(LeftText, TopText);
    OutTextXY(22, int16_t(y + 1), line);
}

}  // namespace

int main() {
    std::string error;
    auto window = front::MakePixelWindow("PYROCATACLYSM", error);
    if (!window) {
        std::fprintf(stderr, "window_demo: no window: %s\n", error.c_str());
        return 1;
    }
    pc::ResetMachine();
    // The platform gets a plain pointer while `window` keeps ownership, so the window has to
    // outlive its use as the front end.
    pc::SetFrontEnd(window.get());
    pc::mouse::InstallDriver();
    graph::ResetGraph();
    graph::Driver d =
        graph::DetectGraph() >= graph::Adapter::Ega ? graph::Driver::EGA : graph::Driver::CGA;
    // Font and driver are registered ahead of InitGraph, as BGI programs do when they don't load
    // them from disk.
    graph::RegisterFont(graph::Font::Small);
    graph::RegisterDriver(d);
    graph::InitGraph(d, 0, "");
    // Read once and kept in `r`, since in BGI reading the result also resets it.
    if (int16_t r = graph::GraphResult(); r != graph::Ok) {
        std::fprintf(stderr, "window_demo: %s\n", graph::GraphErrorMsg(r).c_str());
        return 1;
    }
    Card();
    Status("Last key: none", 70);
    pc::Regs r;
    r.ax = 1;  // show the cursor
    pc::Intr(0x33, r);
    int code = 0;
    // No pointer position or button state has these values, so the first pass finds a difference
    // and draws the mouse line.
    uint16_t lastX = 0xFFFF, lastY = 0xFFFF, lastB = 0xFFFF;
    try {
        for (;;) {
            pc::Regs k;
            // Function 01h only looks: it sets the zero flag (0x40) when no key waits and leaves a
            // waiting key in the buffer. Function 00h then takes it out. Calling 00h without that
            // check would block and stop the mouse line from updating.
            k.set_ah(0x01);
            pc::Intr(0x16, k);
            if (!(k.flags & 0x40)) {
                k.set_ah(0x00);
                pc::Intr(0x16, k);
                char line[64];
                std::snprintf(line, sizeof line, "Last key: %04Xh", k.ax);
                Status(line, 70);
                // Esc, scan code 01 with character 1B. The window also pushes this key at the
                // first request to close it, so that ends the loop here too.
                if (k.ax == 0x011B) break;
                if (k.ax == 0x3C00) {
                    pc::speaker::Sound(150);
                    pc::clock::Delay(200);
                    pc::speaker::NoSound();
                }
            }
            pc::Regs m;
            m.ax = 3;
            pc::Intr(0x33, m);
            // Drawn only on a change; otherwise each pass would repaint the strip and the window
            // would have a new picture to show all the time.
            if (m.cx != lastX || m.dx != lastY || m.bx != lastB) {
                lastX = m.cx;
                lastY = m.dx;
                lastB = m.bx;
                char line[64];
                std::snprintf(line, sizeof line, "Mouse: x %u  y %u  buttons %u", m.cx, m.dx, m.bx);
                pc::Regs h;
                h.ax = 2;
                // The arrow is hidden while the text under it changes. The driver counts hides and
                // shows, so each hide needs its matching show or the arrow stays away.
                pc::Intr(0x33, h);
                Status(line, 84);
                h.ax = 1;
                pc::Intr(0x33, h);
            }
        }
    } catch (const pc::ExitRequest& e) {
        // Thrown from inside a platform call, for instance at the second request to close the
        // window. Catching it here lets the clean-up below run on this way out as well.
        code = e.code;
    }
    graph::CloseGraph();
    // Must come before the return, which destroys `window` and would leave the platform with a
    // dangling pointer.
    pc::SetFrontEnd(nullptr);
    return code;
}
