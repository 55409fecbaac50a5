// The widget kit of pyrocat: the mouse layer over INT 33h and the drawing
// primitives every screen is built from (framed panel, bevelled
// button with a hot-key letter, hit test, flash of a clicked area).
#pragma once

#include <cstdint>
#include <string>

namespace game {

// ---------------------------------------------------------------- mouse
extern uint16_t MouseButtons;  // bit 0 left, bit 1 right, from the last read
extern int16_t MouseX;         // 0..319
extern int16_t MouseY;         // 0..199
extern uint8_t MousePresent;   // 1: a driver was found and the mouse may be used
extern uint8_t MouseShown;     // 1 while the driver's cursor is visible
extern uint8_t HalveMouseX;    // always 1: the driver reports x in 0..639

// False when vector 33h is zero or points at an IRET; never calls the driver.
bool DetectMouseDriver();
// Program start: MousePresent := DetectMouseDriver, HalveMouseX := 1, MouseShown := 0.
void StartMouse();
// Driver function 3 into the given variables (unchanged without a mouse).
void GetMouseState(uint16_t& buttons, int16_t& x, int16_t& y);
// GetMouseState into MouseButtons, MouseX, MouseY.
void ReadMouse();
void SetMousePos(int16_t x, int16_t y);
// Show and hide do not nest: one ShowMouse undoes any number of HideMouse.
void ShowMouse();
void HideMouse();
// Reads the state into its own variables until no button is down.
void WaitMouseRelease();

// ---------------------------------------------------------------- widgets
// Solid fill of (x1,y1)-(x2,y2), corners included, with a ColorScheme role.
void FillWithRole(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int role);

// True when MouseX lies in left..left+width-1 and MouseY in top..top+height-1.
// Tests the shared variables as last read; it does not read the mouse.
bool MouseInRect(int16_t left, int16_t top, int16_t width, int16_t height);

// A framed panel (fire hose round a role-13 body) centred on (cx, cy).
// Draws nothing when width or height is below 22. Does not touch the cursor.
void DrawTiledPanel(int16_t cx, int16_t cy, int16_t width, int16_t height);

// A bevelled button. A caption starting with "~" marks its first remaining
// character as the hot-key letter (underlined). When pressed, returns only
// after the left button has been released.
void DrawButton(int16_t left, int16_t top, int16_t width, int16_t height, int16_t face,
                const std::string& caption, bool pressed);

// Shows (left, top)-(left+width, top+height) inverted while the left button
// is held, then puts it back.
void FlashWhileHeld(int16_t left, int16_t top, int16_t width, int16_t height);

// Screen regions that dialogs share with the playing screen.
struct Rect {
    int16_t left, top, width, height;
};
// The left panel's rows of function-key commands: (11,73)-(69,127).
constexpr Rect CommandColumn = {11, 73, 59, 55};
// The left panel's bottom item (Esc, leave).
constexpr Rect QuitItem = {11, 131, 59, 13};

}  // namespace game
