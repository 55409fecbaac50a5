// The INT 33h mouse driver over the state the front end keeps up to date.
#include "platform/pc/mouse.h"

#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/screen.h"

namespace pc {

namespace mouse {
namespace {
State theState;

void Int33(Regs& r) {
    State& s = theState;
    switch (r.ax) {
        case 0x0000:  // reset and status
            s.shown = -1;
            s.minX = 0;
            s.maxX = 639;
            s.minY = 0;
            s.maxY = 199;
            r.ax = 0xFFFF;
            r.bx = 2;
            ScreenChanged();
            break;
        case 0x0001:  // show cursor
            if (s.shown < 0) s.shown++;
            ScreenChanged();
            break;
        case 0x0002:  // hide cursor
            s.shown--;
            ScreenChanged();
            break;
        case 0x0003: {  // position and buttons
            // A read that finds the buttons as they were counts as an idle
            // poll, so a loop waiting for a release does not spin.
            static uint16_t lastButtons = 0;
            front().Poll();
            if (s.buttons == lastButtons) front().Idle();
            lastButtons = s.buttons;
            s.reads++;
            r.bx = s.buttons;
            r.cx = uint16_t(s.x);
            r.dx = uint16_t(s.y);
            break;
        }
        case 0x0004:  // set position
            s.x = int16_t(r.cx);
            s.y = int16_t(r.dx);
            ScreenChanged();
            break;
        case 0x0007:  // horizontal range
            s.minX = int16_t(r.cx);
            s.maxX = int16_t(r.dx);
            break;
        case 0x0008:  // vertical range
            s.minY = int16_t(r.cx);
            s.maxY = int16_t(r.dx);
            break;
        default:
            break;
    }
}
}  // namespace

State& state() {
    return theState;
}

void InstallDriver() {
    theState = State{};
    theState.installed = true;
    // A driver's entry begins with code, not an IRET, so a program that
    // checks the byte behind vector 33h finds the driver there.
    FarPtr entry = InstallVector(0x33, Int33);
    PokeB(entry.seg, entry.off, 0xE9);
}
}  // namespace mouse

}  // namespace pc
