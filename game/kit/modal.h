// The conventions every modal screen of pyrocat follows, as pieces a screen
// puts together: clock freeze, save and restore of what it covers, the
// blanked command column, box text style, buttons or a key prompt, the
// polling loop and the final wait for the mouse buttons to come up.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"

namespace game {

// 1. Clock freeze. FreezeClocks on entry (uses the Now of the last pass),
// ThawClocks on exit (reads the clock afresh into Now and moves both marks),
// so time spent in the screen never counts for the game.
struct ClockFreeze {
    int32_t fallElapsed = 0;
    int32_t flameElapsed = 0;
};
ClockFreeze FreezeClocks();
void ThawClocks(const ClockFreeze& freeze);

// 2. Save and restore. Each SaveArea keeps one rectangle (corners
// included) in a heap buffer sized by the graphics library; RestoreAreas
// puts them back with copy in the reverse order and releases them.
struct SavedArea {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<uint8_t> image;
};
struct ScreenSave {
    std::vector<SavedArea> areas;
};
// Returns the index of the area within save.
size_t SaveArea(ScreenSave& save, int16_t left, int16_t top, int16_t right, int16_t bottom);
void RestoreAreas(ScreenSave& save);
// Puts a saved picture over itself with XOR, leaving its area in colour 0.
void ClearSavedArea(const ScreenSave& save, size_t index);

// 3. Command column: saves it into `save`, then fills (11,73)-(68,127) with
// role 7 on EGA or role 14 on CGA (role 7 on both when greyInBoth) and draws
// the line (69,73)-(69,127) in role 8.
void BlankCommandColumn(ScreenSave& save, bool greyInBoth = false);

// 4. Box texts: the small font at size 4, horizontal.
void SetBoxTextStyle();
// A highlighted text: role 8 at (x, y) and, on EGA only, role 14 at (x-1, y-1).
void DrawHighlightedText(int16_t x, int16_t y, const std::string& text);
// Justification back to left and top (the default between dialogs).
void ResetJustification();

// Steps 2 to 4 as most boxes take them: the cursor hidden, the command
// column blanked, (left, top)-(right, bottom) saved, the framed panel drawn
// centred on (cx, cy), box texts centred on both axes.
void OpenBox(ScreenSave& save, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t cx,
             int16_t cy, int16_t width, int16_t height);
// Puts back all that `save` holds with the cursor hidden, then shows it.
void CloseBox(ScreenSave& save);

// 5. Buttons or prompt. A button of a modal screen and the code it stands for.
struct ModalButton {
    int16_t left, top, width, height;
    const char* caption;  // may start with "~"
    int16_t code;
};
// Draws every button raised in `face`, in order.
void DrawModalButtons(const ModalButton* buttons, size_t count, int16_t face);
// With MousePresent 1 draws every button raised in `face`; otherwise writes
// `prompt` centred on (promptX, promptY) in role 8 with the current font.
void DrawButtonsOrPrompt(const ModalButton* buttons, size_t count, int16_t face,
                         const std::string& prompt, int16_t promptX, int16_t promptY);

// 6. Polling loop, one pass: KeyCode := 255; a waiting key is read (and
// upper-cased below 300 when upcase); otherwise the mouse is read and a left
// click on a button shows the click and stores its code, a left click on the
// QuitItem flashes it and stores 27. Returns true when the right button is
// down (the screen's cancel answer).
bool PollModalInput(const ModalButton* buttons, size_t count, int16_t face, bool upcase);
// The mouse half of a pass, for a screen whose hit areas are only its
// buttons: reads the mouse and, when the left button is down over one of
// them, shows the click and stores its code in KeyCode. True when it did.
bool ClickedButton(const ModalButton* buttons, size_t count, int16_t face);
// Loops PollModalInput until KeyCode is one of `accepted` or the right button
// is down (then KeyCode := cancelCode); then ReleaseMouseButtons. Returns KeyCode.
int16_t WaitForChoice(const ModalButton* buttons, size_t count, int16_t face, bool upcase,
                      std::initializer_list<int16_t> accepted, int16_t cancelCode);

// 7. Reads the mouse into the shared variables until MouseButtons is 0.
void ReleaseMouseButtons();

}  // namespace game
