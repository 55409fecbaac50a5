// PlayGame: the idle menu, games, levels and the poll loop of a level with
// its fall timer and new-flame timer.

#include "game/core/core.h"
#include "game/core/core_texts.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "game/scores/text_viewer.h"
#include "platform/pc/machine.h"

namespace game {

namespace {
constexpr int32_t kDay = 8640000;  // hundredths in a day
// In hundredths, so more than 20 seconds must pass.
constexpr int32_t kNewFlameDelay = 2000;

// The mouse targets of the left panel, in the order they are tested.
struct Target {
    Rect area;
    int16_t code;
};
// A click yields the same code as the matching key, so both go through the same switches in
// IdleMenu and DispatchCommand.
constexpr Target kPanelTargets[] = {
    {{11, 71, 59, 11}, KeyF1},  {{11, 83, 59, 11}, KeyF2},  {{11, 95, 59, 11}, KeyF4},
    {{11, 107, 59, 11}, KeyF6}, {{11, 119, 59, 11}, KeyF9}, {QuitItem, KeyEsc},
};
// PauseBox draws its Resume button with these same four numbers, so the two must be changed
// together.
constexpr Rect kPauseButton = {21, 169, 40, 13};

// A left click: the first target hit, with its feedback, gives KeyCode;
// then, hit or not, the buttons must come up.
void ReadClick(bool inLevel) {
    for (const Target& t : kPanelTargets) {
        if (MouseInRect(t.area.left, t.area.top, t.area.width, t.area.height)) {
            FlashWhileHeld(t.area.left, t.area.top, t.area.width, t.area.height);
            KeyCode = t.code;
            break;
        }
    }
    // ReadCommand clears KeyCode before the call, so KeyNone here means that no panel target was
    // hit. The idle menu has no pause.
    if (KeyCode == KeyNone && inLevel &&
        MouseInRect(kPauseButton.left, kPauseButton.top, kPauseButton.width, kPauseButton.height)) {
        const int16_t face = ColorScheme[RoleLightGrey];
        DrawButton(kPauseButton.left, kPauseButton.top, kPauseButton.width, kPauseButton.height,
                   face, texts::PauseCaption, true);
        DrawButton(kPauseButton.left, kPauseButton.top, kPauseButton.width, kPauseButton.height,
                   face, texts::PauseCaption, false);
        KeyCode = KeyTab;
    }
    // Without this wait a button still held would be read as a new click on the next pass.
    WaitMouseRelease();
}

// KeyCode from a waiting key or a left click; 255 when there was neither.
void ReadCommand(bool inLevel) {
    // Cleared first, so a pass without input cannot repeat the last command.
    KeyCode = KeyNone;
    // A waiting key goes before the mouse, whose buttons are not read in that pass.
    if (KeyPressed()) {
        ReadKeyCode();
        // DispatchCommand knows its letters as capitals only; the idle menu takes no letters.
        if (inLevel) KeyCode = UpperKeyCode(KeyCode);
        return;
    }
    ReadMouse();
    if (MouseButtons & 1) ReadClick(inLevel);
}
}  // namespace

// With mark 8639990 and now 5 the plain difference is -8639985; adding a day gives 15. A mark
// slightly ahead of now stays a small negative number, also across midnight.
int32_t ElapsedSince(int32_t now, int32_t mark) {
    int32_t d = now - mark;
    if (d < -kDay / 2) d += kDay;
    if (d > kDay / 2) d -= kDay;
    return d;
}

void DispatchCommand() {
    switch (KeyCode) {
        case KeyEsc:
            QuitBox();
            break;
        case KeyHome:
        case 'A':
            RotateCounterClockwise();
            break;
        case KeyUp:
        case KeyPgUp:
        case 'F':
            RotateClockwise();
            break;
        case KeyLeft:
        case 'S':
            MoveLeft();
            break;
        case KeyRight:
        case 'D':
            MoveRight();
            break;
        case KeyDown:
        case 'C':
            MoveDown();
            break;
        case KeySpace:
            HardDrop();
            break;
        case KeyTab:
        case 'P':
            PauseBox();
            break;
        case KeyF1:
            ShowHelpText();
            break;
        case KeyF2:
            ToggleSound();
            break;
        case KeyF4:
            RestartBox(true);
            break;
        case KeyF6:
            ShowTopTen();
            break;
        case KeyF9:
            ShowAboutText();
            break;
        case KeyF10:
            GodLevelBox();
            break;
        default:
            break;
    }
    // Keys that piled up while the command or its box ran are dropped.
    FlushKeyboard();
}

void PollPass() {
    ReadCommand(true);
    if (KeyCode != KeyNone) DispatchCommand();
    // Read after the command, which may have held a box open or spawned a piece and so set
    // LastFall anew.
    Now = CurrentHundredths();
    // Fall timer: the piece falls every 50 - Level hundredths; the first
    // fall after a spawn waits longer than 50 - 2 x Level (10 above 20).
    const int32_t level = Game.Level;
    const int32_t since = ElapsedSince(Now, GameClocks.LastFall);
    if ((level <= 20 && since > 50 - 2 * level) || (level > 20 && since > 10)) {
        FallStep();
        // The mark moves on by a fixed step, not to Now, so a late pass does not slow the rhythm.
        // At level 5 a fall comes after more than 40, the mark advances 45, and the next comes
        // after more than 85. When FallStep has just spawned a piece, this step is added to the
        // fresh mark as well.
        GameClocks.LastFall += 50 - level;
    }
    // No flame is added once the last one is out, nor when all 84 records are in use.
    if (ElapsedSince(Now, GameClocks.LastNewFlame) > kNewFlameDelay && Game.FlameCount > 0 &&
        Game.FlameCount < MaxFlames)
        NewFlame();
}

// Only F4 or a confirmed Quit leaves the menu; after choosing a level with F10 the player still
// has to press F4.
void IdleMenu() {
    ClearShaft();
    bool play = false;
    do {
        ReadCommand(false);
        switch (KeyCode) {
            case KeyEsc:
                QuitBox();
                break;
            case KeyF1:
                ShowHelpText();
                break;
            case KeyF2:
                ToggleSound();
                break;
            case KeyF4:
                play = true;
                break;
            case KeyF6:
                ShowTopTen();
                break;
            case KeyF9:
                ShowAboutText();
                break;
            case KeyF10:
                GodLevelBox();
                break;
            default:
                break;
        }
        KeyCode = KeyNone;
    } while (!play && !Game.QuitRequested);
}

void PlayGame() {
    ShowMouse();
    Game.GodLevelChosen = 0;
    ResetBoard();
    SoundOn = 1;
    Game.InGame = 1;
    Game.QuitRequested = 0;
    while (!Game.QuitRequested) {
        DrawBackground();
        IdleMenu();
        if (Game.QuitRequested) break;
        NewGame();
        while (!Game.GameOver) {
            LevelSetup();
            // Only RoundOver ends this loop, so whatever sets GameOver during a level must set
            // RoundOver too.
            do PollPass();
            while (!Game.RoundOver);
            if (!Game.RestartRequested && !Game.QuitRequested) RoundEndBox();
        }
        // A restart goes back through the idle menu and a quit ends the outer loop; neither enters
        // a score.
        if (Game.RestartRequested || Game.QuitRequested) continue;
        // The last table entry is the one to beat; an equal score does not get in.
        if (Game.Score > HighScoreTable[HighScoreCount - 1].Score) {
            std::string name;
            EnterName(name);
            if (name != CancelledName) InsertHighScore(name, Game.Score);
            ShowTopTen();
        }
        // GameOver is set here, so No makes RestartBox request the quit, while Yes changes no flag
        // and leads back to the menu.
        RestartBox(false);
    }
    HideMouse();
}

}  // namespace game
