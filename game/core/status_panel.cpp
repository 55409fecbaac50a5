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
void ShowField(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x, int16_t y,
               int32_t value) {
    HideMouse();
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    FillWithRole(x1, y1, x2, y2, Ega() ? RoleLightGrey : RoleYellow);
    std::string text = std::to_string(value);
    graph::SetColor(ColorScheme[RoleBlack]);
    graph::OutTextXY(x, y, text);
    graph::SetColor(ColorScheme[Ega() ? RoleWhite : RoleRed]);
    graph::OutTextXY(int16_t(x + 1), int16_t(y - 1), text);
    graph::SetTextJustify(graph::LeftText, graph::TopText);
    ShowMouse();
}
}  // namespace

void ShowFlameCount() {
    ShowField(263, 54, 293, 64, 277, 60, Game.FlameCount);
}
void ShowLevel() {
    ShowField(263, 78, 293, 88, 277, 84, Game.Level);
}
void ShowScore() {
    ShowField(258, 102, 298, 112, 277, 108, Game.Score);
}
void ShowTopScore() {
    ShowField(263, 126, 293, 136, 277, 132, Game.TopScore);
}

void DrawSoundMark() {
    FillWithRole(65, 86, 68, 90, Ega() ? RoleLightGrey : RoleYellow);
    if (SoundOn) {
        graph::SetColor(ColorScheme[RoleDarkGrey]);
        graph::Line(66, 87, 66, 90);
        graph::SetColor(ColorScheme[RoleLightRed]);
        graph::Line(67, 86, 67, 89);
    } else {
        graph::SetColor(ColorScheme[RoleDarkGrey]);
        graph::Rectangle(65, 87, 67, 90);
        graph::SetColor(ColorScheme[RoleLightRed]);
        graph::Rectangle(66, 86, 68, 89);
    }
}

void DrawBackground() {
    HideMouse();
    graph::PutImage(0, 0, BackgroundImage, graph::CopyPut);
    DrawSoundMark();
    ShowMouse();
}

void DrawPauseControl() {
    HideMouse();
    DrawTiledPanel(40, 175, 60, 33);
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 4);
    graph::SetColor(ColorScheme[RoleDarkGrey]);
    if (MousePresent)
        DrawButton(21, 169, 40, 13, ColorScheme[RoleLightGrey], texts::PauseCaption, false);
    else
        DrawHighlightedText(40, 175, texts::PauseWord);
    graph::SetTextJustify(graph::LeftText, graph::TopText);
    ShowMouse();
}

}  // namespace game
