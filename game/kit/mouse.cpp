// The mouse layer over the DOS mouse driver (INT 33h). Nothing reaches the
// driver unless MousePresent is 1.
#include "game/kit/widgets.h"
#include "platform/pc/machine.h"

namespace game {

uint16_t MouseButtons = 0;
int16_t MouseX = 0;
int16_t MouseY = 0;
uint8_t MousePresent = 0;
// Follows the cursor state so that ShowMouse and HideMouse reach the driver only on a change. The
// driver counts hides, so two in a row would need two shows.
uint8_t MouseShown = 0;
uint8_t HalveMouseX = 1;

namespace {
void CallDriver(pc::Regs& r) {
    pc::Intr(0x33, r);
}
}  // namespace

// A null vector, or one pointing at a bare IRET, means that no driver is installed.
bool DetectMouseDriver() {
    pc::FarPtr v = pc::GetVector(0x33);
    if (v.IsNull()) return false;
    return pc::PeekB(v.seg, v.off) != pc::kIret;
}

void StartMouse() {
    MousePresent = DetectMouseDriver() ? 1 : 0;
    HalveMouseX = 1;
    MouseShown = 0;
}

// Without a mouse the arguments keep their old values, so callers must set them beforehand.
void GetMouseState(uint16_t& buttons, int16_t& x, int16_t& y) {
    if (MousePresent != 1) return;
    pc::Regs r;
    r.ax = 0x0003;  // get position and buttons
    CallDriver(r);
    buttons = r.bx;
    // The driver counts 640 columns across a 320-pixel screen, so 638 becomes 319; SetMousePos
    // doubles x to match.
    x = int16_t(HalveMouseX == 1 ? int16_t(r.cx) / 2 : int16_t(r.cx));
    y = int16_t(r.dx);
}

void ReadMouse() {
    GetMouseState(MouseButtons, MouseX, MouseY);
}

void SetMousePos(int16_t x, int16_t y) {
    if (MousePresent != 1) return;
    pc::Regs r;
    r.ax = 0x0004;  // set position
    r.cx = uint16_t(HalveMouseX == 1 ? x * 2 : x);
    r.dx = uint16_t(y);
    CallDriver(r);
}

void ShowMouse() {
    if (MousePresent != 1 || MouseShown) return;
    pc::Regs r;
    r.ax = 0x0001;  // show cursor
    CallDriver(r);
    MouseShown = 1;
}

void HideMouse() {
    if (MousePresent != 1 || !MouseShown) return;
    pc::Regs r;
    r.ax = 0x0002;  // hide cursor
    CallDriver(r);
    MouseShown = 0;
}

// Uses local variables, so MouseButtons keeps its value; with buttons starting at 0 the loop ends
// after one pass when no mouse is present.
void WaitMouseRelease() {
    uint16_t buttons = 0;
    int16_t x = 0, y = 0;
    do {
        GetMouseState(buttons, x, y);
    } while (buttons != 0);
}

}  // namespace game
