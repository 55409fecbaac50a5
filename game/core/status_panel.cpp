// The playing screen: the backdrop with the sound mark, the four numeric
// fields of the right panel and the Pause control under the left panel.
#include <string>

#include "game/core/core.h"
#include "game/core/core_texts.h"
#include "game/kit/graphics_start.h"
#include "game/kit/modal.h"
#include "game/kit/widgets.h"
#include "platform/graph/graph.h"

namespace game {

namespace {
// A numeric field: the box refilled, the value centred on (x, y) in black
// with a bright copy one pixel up and right.
void ShowField(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x, int16_t y, int32_t value) {
    HideMouse();
    gfx::SetTextStyle(gfx::Font::Small, gfx::HorizDir, 0);
    gfx::SetTextJustify(gfx::CenterText, gfx::VCenterText);
    FillWithRole(x1, y1, x2, y2, Ega() ? RoleLightGrey : RoleYellow);
    std::string text = std::to_string(value);
    gfx::SetColor(ColorScheme[RoleBlack]);
    gfx::OutTextXY(x, y, text);
    gfx::SetColor(ColorScheme[Ega() ? RoleWhite : RoleRed]);
    gfx::OutTextXY(int16_t(x + 1), int16_t(y - 1), text);
    gfx::SetTextJustify(gfx::LeftText, gfx::TopText);
    ShowMouse();
}
}  // namespace

void ShowFlameCount() { ShowField(263, 54, 293, 64, 277, 60, Game.FlameCount); }
void ShowLevel() { ShowField(263, 78, 293, 88, 277, 84, Game.Level); }
void ShowScore() { ShowField(258, 102, 298, 112, 277, 108, Game.Score); }
void ShowTopScore() { ShowField(263, 126, 293, 136, 277, 132, Game.TopScore); }

void DrawSoundMark() {
    FillWithRole(65, 86, 68, 90, Ega() ? RoleLightGrey : RoleYellow);
    if (SoundOn) {
        gfx::SetColor(ColorScheme[RoleDarkGrey]);
        gfx::Line(66, 87, 66, 90);
        gfx::SetColor(ColorScheme[RoleLightRed]);
        gfx::Line(67, 86, 67, 89);
    } else {
        gfx::SetColor(ColorScheme[RoleDarkGrey]);
        gfx::Rectangle(65, 87, 67, 90);
        gfx::SetColor(ColorScheme[RoleLightRed]);
        gfx::Rectangle(66, 86, 68, 89);
    }
}

void DrawBackground() {
    HideMouse();
    gfx::PutImage(0, 0, BackgroundImage, gfx::CopyPut);
    DrawSoundMark();
    ShowMouse();
}

void DrawPauseControl() {
    HideMouse();
    DrawTiledPanel(40, 175, 60, 33);
    gfx::SetTextJustify(gfx::CenterText, gfx::VCenterText);
    gfx::SetTextStyle(gfx::Font::Small, gfx::HorizDir, 4);
    gfx::SetColor(ColorScheme[RoleDarkGrey]);
    if (MousePresent)
        DrawButton(21, 169, 40, 13, ColorScheme[RoleLightGrey], texts::PauseCaption, false);
    else
        DrawHighlightedText(40, 175, texts::PauseWord);
    gfx::SetTextJustify(gfx::LeftText, gfx::TopText);
    ShowMouse();
}

}  // namespace game
