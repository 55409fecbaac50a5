// The title panel, the notice for the menu shell, and the sound switch.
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

// Puts up two panels and flips the speaker flag. TitleScreen runs modally: it freezes the game
// clocks, keeps the pixels it covers, polls keys and mouse until dismissed, then puts the picture
// back and thaws the clocks. ReturningToShell saves nothing and leaves its panel on screen with
// the cursor hidden. Both end with KeyCode at KeyNone, so no old answer reaches the caller.
uint8_t SoundOn = 1;

void TitleScreen() {
    ClockFreeze freeze = FreezeClocks();
    HideMouse();
    ScreenSave save;
    // Only over the playing screen do the commands look unavailable.
    if (Game.InGame)
        BlankCommandColumn(save, true);
    else
        SaveArea(save, CommandColumn.left, CommandColumn.top,
                 int16_t(CommandColumn.left + CommandColumn.width - 1),
                 int16_t(CommandColumn.top + CommandColumn.height - 1));
    // The inner SaveArea runs first and returns 1, the command column having taken index 0. The
    // XOR must come before the panel is drawn, while the screen still matches the saved pixels.
    ClearSavedArea(save, SaveArea(save, 69, 38, 250, 160));
    DrawTiledPanel(160, 99, 180, 120);
    SetBoxTextStyle();
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    // On CGA role 4 folds to value 2, light red, where white would fold to 3, yellow.
    graph::SetColor(ColorScheme[Ega() ? RoleWhite : RoleRed]);
    graph::OutTextXY(160, 50, "ZINEWERKS");
    graph::OutTextXY(160, 65, "PRESENTS");
    graph::OutTextXY(160, 80, "PYROCATACLYSM");
    graph::OutTextXY(160, 95, "Version 1.10");
    graph::OutTextXY(160, 105, "A Zinewerks Original");
    graph::OutTextXY(160, 115, "Game and Pictures by");
    graph::OutTextXY(160, 125, "The Zinewerks Crew");
    const ModalButton continueButton = {135, 137, 50, 13, texts::ContinueCaption, KeyEsc};
    if (MousePresent) {
        DrawButton(continueButton.left, continueButton.top, continueButton.width,
                   continueButton.height, ColorScheme[RoleLightGrey], continueButton.caption,
                   false);
    } else {
        graph::SetColor(ColorScheme[RoleBlack]);
        graph::OutTextXY(160, 145, "Press any key to continue...");
    }
    ResetJustification();
    ShowMouse();
    // A KeyEsc left over from earlier would end the loop on its first pass.
    KeyCode = KeyNone;
    // Any key, or any mouse button anywhere; a left press on Continue is
    // shown as a click first.
    for (;;) {
        // This only peeks; the key stays in the buffer until ReadKeyCode takes it after the loop.
        if (KeyPressed()) break;
        ReadMouse();
        if ((MouseButtons & 1) && MouseInRect(continueButton.left, continueButton.top,
                                              continueButton.width, continueButton.height)) {
            DrawButton(continueButton.left, continueButton.top, continueButton.width,
                       continueButton.height, ColorScheme[RoleLightGrey], continueButton.caption,
                       true);
            DrawButton(continueButton.left, continueButton.top, continueButton.width,
                       continueButton.height, ColorScheme[RoleLightGrey], continueButton.caption,
                       false);
            KeyCode = continueButton.code;
        }
        // Mask 3 covers the left and right buttons, so a press outside Continue also ends the
        // wait.
        if (KeyCode == KeyEsc || (MouseButtons & 3)) break;
    }
    // Consumes the dismissing key, which would otherwise be the next one read.
    if (KeyPressed()) ReadKeyCode();
    KeyCode = KeyNone;
    HideMouse();
    RestoreAreas(save);
    ThawClocks(freeze);
    ShowMouse();
}

void ReturningToShell() {
    HideMouse();
    // Same colours as BlankCommandColumn by default, but without saving, since nothing is restored
    // here.
    FillWithRole(11, 73, 68, 127, Ega() ? RoleLightGrey : RoleYellow);
    graph::SetColor(ColorScheme[RoleDarkGrey]);
    graph::Line(69, 73, 69, 127);
    DrawTiledPanel(159, 99, 140, 33);
    SetBoxTextStyle();
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    DrawHighlightedText(159, 99, "Returning to Shell...");
    ResetJustification();
    KeyCode = KeyNone;
}

void ToggleSound() {
    HideMouse();
    SoundOn = SoundOn ? 0 : 1;
    DrawSoundMark();
    // Only switching on is audible; the tone lasts until NoSound, hence the delay between them.
    if (SoundOn) pc::speaker::Sound(500);
    pc::clock::Delay(10);
    pc::speaker::NoSound();
    ShowMouse();
}

}  // namespace game
