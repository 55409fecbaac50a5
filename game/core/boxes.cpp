// The boxes that steer a game: the start of a level, its end, Restart and
// Try again, the GOD level, Quit and the pause. Each is drawn over the
// playing screen, waits for the player, and puts back what it covered.
#include <string>

#include "game/core/core.h"
#include "game/core/core_texts.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/modal.h"
#include "game/kit/widgets.h"
#include "platform/graph/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace game {

namespace {
int16_t Face() {
    return ColorScheme[RoleLightGrey];
}

void BoxTexts() {
    SetBoxTextStyle();
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
}

// Waits for any key, a click on one of the buttons or the QuitItem, or the
// right button; a waiting key is used up. Then the buttons must come up.
void WaitForAnything(const ModalButton* buttons, size_t count) {
    for (;;) {
        bool right = PollModalInput(buttons, count, Face(), false);
        if (right || KeyCode != KeyNone) break;
    }
    ReleaseMouseButtons();
    if (KeyPressed()) ReadKeyCode();
}

bool IsYes(int16_t code) {
    return code == 'Y' || code == 'y';
}
bool IsNo(int16_t code) {
    return code == 'N' || code == 'n';
}

// The Yes and No buttons of a question box with their top at `top`: drawn
// with a mouse; then the wait for N, n, Y, y, Esc or the right button (255).
int16_t AskYesNo(int16_t top) {
    const ModalButton buttons[] = {{124, top, 30, 13, texts::YesCaption, 'Y'},
                                   {164, top, 30, 13, texts::NoCaption, 'N'}};
    const size_t count = MousePresent ? 2 : 0;
    HideMouse();
    if (count) DrawModalButtons(buttons, count, Face());
    ShowMouse();
    return WaitForChoice(buttons, count, Face(), false, {'N', 'n', 'Y', 'y', KeyEsc}, KeyNone);
}

// The Pause control's word without a mouse: on the panel body, highlighted.
void DrawPauseWord(const char* word) {
    FillWithRole(21, 169, 59, 181, RoleLightMagenta);
    BoxTexts();
    DrawHighlightedText(40, 175, word);
    ResetJustification();
}
}  // namespace

void StartLevelBox() {
    ScreenSave save;
    OpenBox(save, 68, 77, 249, 121, 159, 99, 150, 43);
    DrawHighlightedText(159, 91, "Put the flames out!");
    const ModalButton continueButton[] = {{134, 100, 50, 13, texts::ContinueCaption, KeyEnter}};
    if (MousePresent)
        DrawModalButtons(continueButton, 1, Face());
    else
        DrawHighlightedText(159, 104, "Press any key to begin.");
    ResetJustification();
    ShowMouse();
    WaitForAnything(continueButton, MousePresent ? 1 : 0);
    HideMouse();
    RestoreAreas(save);
    SetMousePos(20, 70);
    ShowMouse();
}

void RoundEndBox() {
    ClockFreeze freeze = FreezeClocks();
    ScreenSave save;
    OpenBox(save, 88, 77, 229, 131, 159, MousePresent ? 104 : 99, 130, MousePresent ? 53 : 33);
    if (Game.GameOver) {
        DrawHighlightedText(159, 94, texts::Toasted);
        DrawHighlightedText(159, 104, "Game Over!");
    } else {
        DrawHighlightedText(159, 94, "CONGRATULATIONS!!!");
        DrawHighlightedText(159, 104, "All Flames Are Out!");
    }
    const ModalButton continueButton[] = {{134, 111, 50, 13, texts::ContinueCaption, KeyEnter}};
    if (MousePresent) DrawModalButtons(continueButton, 1, Face());
    ResetJustification();
    ShowMouse();
    WaitForAnything(continueButton, MousePresent ? 1 : 0);
    KeyCode = KeyNone;
    CloseBox(save);
    ThawClocks(freeze);
}

void RestartBox(bool askRestart) {
    ClockFreeze freeze = FreezeClocks();
    ScreenSave save;
    OpenBox(save, 78, 77, 239, 143, 159, MousePresent ? 107 : 99, 130, MousePresent ? 53 : 43);
    DrawHighlightedText(159, 94, askRestart ? "Can't take the heat?" : texts::Toasted);
    const char* question = askRestart ? (MousePresent ? "Restart?" : "Restart (Y/N)?")
                                      : (MousePresent ? "Try again?" : "Try again (Y/N)?");
    DrawHighlightedText(159, 104, question);
    ResetJustification();
    ShowMouse();
    // Esc, the QuitItem and the right button count as No.
    int16_t answer = AskYesNo(113);
    if (answer == KeyEsc || answer == KeyNone) answer = 'N';
    CloseBox(save);
    if (IsNo(answer) && Game.GameOver == 1) Game.QuitRequested = 1;
    if (IsYes(answer) && Game.GameOver == 0) {
        Game.RoundOver = 1;
        Game.GameOver = 1;
        Game.RestartRequested = 1;
    }
    ThawClocks(freeze);
}

void GodLevelBox() {
    ClockFreeze freeze = FreezeClocks();
    HideMouse();
    ScreenSave save;
    SaveArea(save, 78, 77, 239, 121);
    DrawTiledPanel(159, 99, 140, 43);
    BoxTexts();
    DrawHighlightedText(159, 94, "Enter GOD level (1-20)");
    ShowMouse();
    std::string entry;
    for (;;) {
        ReadKeyCode();
        const int16_t k = KeyCode;
        if (k == KeyEnter || k == KeyEsc) break;
        if (k >= '0' && k <= '9') {
            entry += char(k);
            // Only the last two digits typed are kept.
            if (entry.size() == 3) entry.erase(0, 1);
        } else if (k == KeyBackspace) {
            if (!entry.empty()) entry.pop_back();
        } else {
            continue;
        }
        HideMouse();
        graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 5);
        FillWithRole(150, 100, 170, 114, RoleLightMagenta);
        graph::SetColor(ColorScheme[RoleBlack]);
        graph::OutTextXY(159, 107, entry);
        graph::SetColor(ColorScheme[RoleWhite]);
        graph::OutTextXY(158, 106, entry);
        ShowMouse();
    }
    const bool cancelled = KeyCode == KeyEsc;
    SetBoxTextStyle();
    ResetJustification();
    CloseBox(save);
    if (!cancelled) {
        const int level = entry.empty() ? 0 : std::stoi(entry);
        if (level >= 1 && level <= 20) {
            Game.RoundOver = 1;
            Game.GameOver = 1;
            Game.RestartRequested = 1;
            Game.GodLevelChosen = 1;
            Game.Level = uint8_t(level);
        } else if (SoundOn) {
            pc::speaker::Sound(150);
            pc::clock::Delay(200);
            pc::speaker::NoSound();
        }
    }
    ThawClocks(freeze);
}

void QuitBox() {
    KeyCode = KeyNone;
    ClockFreeze freeze = FreezeClocks();
    ScreenSave save;
    OpenBox(save, 88, 77, 229, 121, 159, 99, 130, MousePresent ? 43 : 33);
    if (MousePresent)
        DrawHighlightedText(159, 89, "Quit?");
    else
        DrawHighlightedText(159, 99, "Quit (Y/N)?");
    ResetJustification();
    ShowMouse();
    const int16_t answer = AskYesNo(99);
    CloseBox(save);
    if (IsYes(answer)) {
        Game.RoundOver = 1;
        Game.GameOver = 1;
        Game.QuitRequested = 1;
    }
    ThawClocks(freeze);
}

void PauseBox() {
    KeyCode = KeyNone;
    ClockFreeze freeze = FreezeClocks();
    HideMouse();
    ScreenSave save;
    BlankCommandColumn(save);
    const ModalButton resume[] = {{21, 169, 40, 13, "~Resume", KeyEsc}};
    if (MousePresent)
        DrawModalButtons(resume, 1, Face());
    else
        DrawPauseWord("Resume");
    ShowMouse();
    if (SoundOn) {
        for (int i = 1; i <= 15; ++i) {
            pc::speaker::Sound(uint32_t(940 - 40 * i));
            pc::clock::Delay(uint32_t(i));
        }
        pc::speaker::NoSound();
    }
    WaitForChoice(resume, MousePresent ? 1 : 0, Face(), true, {KeyEsc, KeyTab, 'R'}, KeyEsc);
    HideMouse();
    if (MousePresent)
        DrawButton(21, 169, 40, 13, Face(), texts::PauseCaption, false);
    else
        DrawPauseWord(texts::PauseWord);
    RestoreAreas(save);
    ShowMouse();
    ThawClocks(freeze);
}

}  // namespace game
