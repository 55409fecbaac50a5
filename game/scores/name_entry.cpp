// The name entry dialog at the end of a game whose score made the table.
#include "game/kit/keyboard.h"
#include "game/scores/high_scores.h"
#include "game/scores/scores_ui.h"

namespace game {

using namespace scores_ui;

namespace {
// The codes equal those of the keyboard, so a click and a key end the dialog by the same path.
const ModalButton NameButtons[] = {
    {115, 135, 40, 13, "OK", KeyEnter},
    {165, 135, 40, 13, "Cancel", KeyEsc},
};

// Cells count from 1 and are 7 pixels apart: cell 1 starts at 107, cell 15 at 107 + 98 = 205.
int16_t CellX(int c) {
    return int16_t(107 + 7 * (c - 1));
}

// The white copy, one pixel to the right, goes first so that the black letter lies over it. The
// name must have at least c characters.
void DrawCellChar(const std::string& name, int c) {
    const std::string ch(1, name[c - 1]);
    TextRole(int16_t(CellX(c) + 1), 120, RoleWhite, ch);
    TextRole(CellX(c), 120, RoleBlack, ch);
}

// Sets the left-top justification that DrawCellChar relies on, also for later DrawCursorCell
// calls.
void DrawField(const std::string& name) {
    FillWithRole(106, 120, 211, 130, RoleLightCyan);
    Justify(graph::LeftText, graph::TopText);
    for (int c = 1; c <= HighScoreNameLength; ++c) DrawCellChar(name, c);
}

void DrawCursorCell(const std::string& name, int c, bool shown) {
    int role = shown ? (Ega() ? RoleYellow : RoleRed) : RoleLightCyan;
    FillWithRole(int16_t(CellX(c) - 1), 120, int16_t(CellX(c) + 6), 130, role);
    DrawCellChar(name, c);
}

// Takes the character of cell c out: the cells after it move one left and
// the last becomes a blank.
void RemoveCell(std::string& name, int c) {
    // Erasing and appending together keep the name at 15 characters, which the cell drawing needs.
    name.erase(size_t(c - 1), 1);
    name += ' ';
}
}  // namespace

void EnterName(std::string& name) {
    // The cursor must be off the screen before the area is saved, or it would be restored as part
    // of the picture.
    HideMouse();
    ScreenSave save;
    BlankCommandColumn(save);
    // Covers the taller panel with its one-pixel margin: 159 - 72 - 1 = 86 on the left, 129 - 30 -
    // 1 = 98 at the top.
    SaveArea(save, 86, 98, 232, 159);
    name = std::string(HighScoreNameLength, ' ');
    if (MousePresent == 1)
        DrawTiledPanel(159, 129, 145, 60);
    else
        DrawTiledPanel(159, 121, 145, 45);
    SmallFont(0);
    Justify(graph::CenterText, graph::TopText);
    const std::string title = "Enter Name", open = ">", close = "<";
    TextRole(159, 107, RoleDarkGrey, title);
    TextRole(100, 120, RoleDarkGrey, open);
    TextRole(219, 120, RoleDarkGrey, close);
    if (MousePresent == 1)
        DrawModalButtons(NameButtons, std::size(NameButtons), ColorScheme[RoleLightGrey]);
    // The dark grey texts become shadows here, under yellow copies one pixel up and left.
    if (Ega()) {
        Justify(graph::CenterText, graph::TopText);
        TextRole(158, 106, RoleYellow, title);
        TextRole(99, 119, RoleYellow, open);
        TextRole(218, 119, RoleYellow, close);
    }
    DrawField(name);

    int c = 1;
    // A leftover Enter or Esc would end the loop before it began.
    KeyCode = KeyNone;
    while (KeyCode != KeyEnter && KeyCode != KeyEsc) {
        DrawCursorCell(name, c, true);
        ShowMouse();
        KeyCode = KeyNone;
        for (;;) {
            // ClickedButton reads the mouse and shows a click on OK or Cancel.
            if (!ClickedButton(NameButtons, std::size(NameButtons), ColorScheme[RoleLightGrey]) &&
                (MouseButtons & 1) &&
                MouseInRect(QuitItem.left, QuitItem.top, QuitItem.width, QuitItem.height)) {
                FlashWhileHeld(QuitItem.left, QuitItem.top, QuitItem.width, QuitItem.height);
                KeyCode = KeyEsc;
            }
            if (KeyPressed() || (MouseButtons & 2) || KeyCode == KeyEnter || KeyCode == KeyEsc)
                break;
        }
        if (MouseButtons & 2) KeyCode = KeyEsc;
        WaitMouseRelease();
        // A waiting key replaces the code set by a click.
        if (KeyPressed()) ReadKeyCode();
        HideMouse();
        DrawCursorCell(name, c, false);

        int16_t k = KeyCode;
        if (k >= 32 && k <= 126) {
            name[size_t(c - 1)] = char(k);
            // In the last cell the cursor stays, so further typing overwrites character 15.
            if (c < HighScoreNameLength) c++;
        } else if (k == KeyBackspace) {
            // The character under the cursor goes (not the one before it),
            // then the cursor steps left.
            if (c > 1) {
                // With "ABC" and the cursor on C, the C goes and the cursor moves to B.
                RemoveCell(name, c);
                c--;
            }
        } else if (k == KeyDel) {
            RemoveCell(name, c);
        } else if (k == KeyLeft) {
            if (c > 1) c--;
        } else if (k == KeyRight) {
            if (c < HighScoreNameLength) c++;
        } else if (k == KeyHome) {
            c = 1;
        } else if (k == KeyEnd) {
            c = HighScoreNameLength;
        }
        DrawField(name);
    }
    // Typed characters are limited to 32..126, so no entered name can equal this one.
    if (KeyCode == KeyEsc) name = CancelledName;
    HideMouse();
    RestoreAreas(save);
    ResetJustification();
    ShowMouse();
}

}  // namespace game
