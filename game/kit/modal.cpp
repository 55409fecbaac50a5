// Reusable pieces of the modal-screen conventions.
#include "game/kit/modal.h"

#include <algorithm>

#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "platform/graph/graph.h"

namespace game {

// Supplies the steps a modal screen strings together: stop the clocks, save and cover part of the
// screen, wait for an answer, then undo it all. A ScreenSave collects the covered rectangles and
// RestoreAreas empties it. Answers travel through the shared KeyCode, while MouseButtons holds the
// latest mouse reading. The value from FreezeClocks must be kept until ThawClocks.
ClockFreeze FreezeClocks() {
    return {Now - GameClocks.LastFall, Now - GameClocks.LastNewFlame};
}

// Rebuilds both marks from a fresh Now, so the elapsed times are those at the freeze. Frozen at
// 5000 with LastFall 4800, 200 has elapsed; thawed at 9000, LastFall becomes 8800.
void ThawClocks(const ClockFreeze& freeze) {
    Now = CurrentHundredths();
    GameClocks.LastFall = Now - freeze.fallElapsed;
    GameClocks.LastNewFlame = Now - freeze.flameElapsed;
}

// Captures whatever is on screen, so hide the cursor first. The returned index holds until
// RestoreAreas, as areas are only appended.
size_t SaveArea(ScreenSave& save, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    SavedArea area;
    area.left = left;
    area.top = top;
    area.right = right;
    area.bottom = bottom;
    area.image.resize(graph::ImageSize(left, top, right, bottom));
    graph::GetImage(left, top, right, bottom, area.image.data());
    save.areas.push_back(std::move(area));
    return save.areas.size() - 1;
}

void RestoreAreas(ScreenSave& save) {
    // Newest first, because a later area may hold pixels drawn after an earlier save, such as the
    // line at x 69; the oldest picture must land last.
    for (auto it = save.areas.rbegin(); it != save.areas.rend(); ++it)
        graph::PutImage(it->left, it->top, it->image.data(), graph::CopyPut);
    save.areas.clear();
    save.areas.shrink_to_fit();
}

void ClearSavedArea(const ScreenSave& save, size_t index) {
    const SavedArea& area = save.areas.at(index);
    // Gives colour 0 only while the screen still shows exactly the saved pixels.
    graph::PutImage(area.left, area.top, area.image.data(), graph::XorPut);
}

void BlankCommandColumn(ScreenSave& save, bool greyInBoth) {
    SaveArea(save, CommandColumn.left, CommandColumn.top,
             int16_t(CommandColumn.left + CommandColumn.width - 1),
             int16_t(CommandColumn.top + CommandColumn.height - 1));
    // On CGA light grey folds to 2, light red, and yellow to 3.
    int role = (greyInBoth || DisplayKind == DisplayEga) ? RoleLightGrey : RoleYellow;
    FillWithRole(11, 73, 68, 127, role);
    graph::SetColor(ColorScheme[RoleDarkGrey]);
    graph::Line(69, 73, 69, 127);
}

void SetBoxTextStyle() {
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 4);
}

void DrawHighlightedText(int16_t x, int16_t y, const std::string& text) {
    graph::SetColor(ColorScheme[RoleDarkGrey]);
    graph::OutTextXY(x, y, text);
    if (DisplayKind == DisplayEga) {
        graph::SetColor(ColorScheme[RoleYellow]);
        graph::OutTextXY(int16_t(x - 1), int16_t(y - 1), text);
    }
}

void ResetJustification() {
    graph::SetTextJustify(graph::LeftText, graph::TopText);
}

// Returns with the cursor still hidden and the text centred; the caller shows the cursor and later
// calls ResetJustification.
void OpenBox(ScreenSave& save, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t cx,
             int16_t cy, int16_t width, int16_t height) {
    HideMouse();
    BlankCommandColumn(save);
    SaveArea(save, left, top, right, bottom);
    DrawTiledPanel(cx, cy, width, height);
    SetBoxTextStyle();
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
}

void CloseBox(ScreenSave& save) {
    HideMouse();
    RestoreAreas(save);
    ShowMouse();
}

void DrawModalButtons(const ModalButton* buttons, size_t count, int16_t face) {
    for (size_t i = 0; i < count; ++i) {
        const ModalButton& b = buttons[i];
        DrawButton(b.left, b.top, b.width, b.height, face, b.caption, false);
    }
}

void DrawButtonsOrPrompt(const ModalButton* buttons, size_t count, int16_t face,
                         const std::string& prompt, int16_t promptX, int16_t promptY) {
    if (MousePresent == 1) {
        DrawModalButtons(buttons, count, face);
        return;
    }
    // Only the justification is put back; the drawing colour stays at role 8.
    graph::TextSettings saved = graph::GetTextSettings();
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    graph::SetColor(ColorScheme[RoleDarkGrey]);
    graph::OutTextXY(promptX, promptY, prompt);
    graph::SetTextJustify(saved.horiz, saved.vert);
}

// False means "not cancelled", not "nothing happened": the caller must look at KeyCode, which
// stays KeyNone on an idle pass.
bool PollModalInput(const ModalButton* buttons, size_t count, int16_t face, bool upcase) {
    KeyCode = KeyNone;
    if (KeyPressed()) {
        ReadKeyCode();
        // 'y' (121) becomes 'Y' (89), so a list of accepted codes needs only capitals.
        if (upcase && KeyCode < 300) KeyCode = UpperKeyCode(KeyCode);
        return false;
    }
    // Also does this pass's mouse read, which the QuitItem and right-button tests below rely on.
    if (ClickedButton(buttons, count, face)) return false;
    if ((MouseButtons & 1) &&
        MouseInRect(QuitItem.left, QuitItem.top, QuitItem.width, QuitItem.height)) {
        FlashWhileHeld(QuitItem.left, QuitItem.top, QuitItem.width, QuitItem.height);
        KeyCode = KeyEsc;
        return false;
    }
    return (MouseButtons & 2) != 0;
}

bool ClickedButton(const ModalButton* buttons, size_t count, int16_t face) {
    ReadMouse();
    if (!(MouseButtons & 1)) return false;
    for (size_t i = 0; i < count; ++i) {
        const ModalButton& b = buttons[i];
        if (!MouseInRect(b.left, b.top, b.width, b.height)) continue;
        // The click counts even when the button is released elsewhere.
        DrawButton(b.left, b.top, b.width, b.height, face, b.caption, true);
        DrawButton(b.left, b.top, b.width, b.height, face, b.caption, false);
        KeyCode = b.code;
        return true;
    }
    return false;
}

// KeyNone must not be in `accepted`, or the first idle pass would end the wait. A click on
// QuitItem counts only if KeyEsc is listed, whereas cancelCode is returned whether listed or not.
int16_t WaitForChoice(const ModalButton* buttons, size_t count, int16_t face, bool upcase,
                      std::initializer_list<int16_t> accepted, int16_t cancelCode) {
    for (;;) {
        if (PollModalInput(buttons, count, face, upcase)) {
            KeyCode = cancelCode;
            break;
        }
        if (std::find(accepted.begin(), accepted.end(), KeyCode) != accepted.end()) break;
    }
    // Waits out the press so the next screen does not take it as its own; KeyCode is left alone.
    ReleaseMouseButtons();
    return KeyCode;
}

void ReleaseMouseButtons() {
    // Reads before testing, since MouseButtons may be out of date on entry.
    do {
        ReadMouse();
    } while (MouseButtons != 0);
}

}  // namespace game
