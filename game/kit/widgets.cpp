// Drawing primitives of the widget kit: hit test, framed panel, bevelled
// button, flash of a clicked area.
#include "game/kit/widgets.h"

#include <vector>

#include "game/kit/graphics_start.h"
#include "platform/graph/graph.h"

namespace game {

namespace {

// FrameTiles, in the order of TileImages[7..14].
enum FrameTile { TopLeft = 7, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// A tile whose image is null is skipped, so a panel still draws its fills and its other tiles.
void PutTile(int tile, int x, int y) {
    if (TileImages[tile]) graph::PutImage(int16_t(x), int16_t(y), TileImages[tile], graph::CopyPut);
}

// The role is an index into ColorScheme, not a colour number. The drawing colour stays changed
// afterwards.
void LineRole(int role, int x1, int y1, int x2, int y2) {
    graph::SetColor(ColorScheme[role]);
    graph::Line(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
}

}  // namespace

void FillWithRole(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int role) {
    graph::SetFillStyle(graph::SolidFill, ColorScheme[role]);
    graph::Bar(x1, y1, x2, y2);
}

bool MouseInRect(int16_t left, int16_t top, int16_t width, int16_t height) {
    return MouseX >= left && MouseX <= left + width - 1 && MouseY >= top &&
           MouseY <= top + height - 1;
}

void DrawTiledPanel(int16_t cx, int16_t cy, int16_t width, int16_t height) {
    if (width < 22 || height < 22) return;
    // The centre may be off by half a pixel, since the halves are cut to integers. A 145 by 60
    // panel at (159, 129) gets left 87, top 99, right 232, bottom 159. The black fill then covers
    // (86,98)-(232,159), which is the area a caller has to save.
    int left = cx - width / 2, top = cy - height / 2;
    int right = left + width, bottom = top + height;
    FillWithRole(int16_t(left - 1), int16_t(top - 1), int16_t(right), int16_t(bottom), RoleBlack);
    FillWithRole(int16_t(left + 7), int16_t(top + 8), int16_t(right - 7), int16_t(bottom - 7),
                 RoleLightMagenta);
    // Side tiles go down before the corners, because the last one may reach into a corner's place.
    // With top 99 and bottom 159 they start at 110, 121, 132 and 143, while the bottom corners
    // start at 148 and must cover the overlap.
    for (int y = top + 11; y <= bottom - 11; y += 11) {
        PutTile(Left, left, y);
        PutTile(Right, right - 11, y);
    }
    for (int x = left; x <= right - 11; x += 11) {
        if (x == left) {
            PutTile(TopLeft, x, top);
            PutTile(BottomLeft, x, bottom - 11);
        } else {
            PutTile(Top, x, top);
            PutTile(Bottom, x, bottom - 11);
        }
    }
    // The last tile of a row or column may lie under these corners.
    PutTile(TopRight, right - 11, top);
    PutTile(BottomRight, right - 11, bottom - 11);
}

void DrawButton(int16_t left, int16_t top, int16_t width, int16_t height, int16_t face,
                const std::string& caption, bool pressed) {
    // "~" marks the first remaining character as the hot-key letter; a "~"
    // anywhere else has no meaning.
    std::string text = caption;
    bool hot = !text.empty() && text[0] == '~';
    if (hot) text.erase(0, 1);
    // A caption of "~" alone leaves no letter to underline, so it counts as having no hot key.
    hot = hot && !text.empty();

    int right = left + width - 1, bottom = top + height - 1;
    HideMouse();
    graph::SetFillStyle(graph::SolidFill, face);
    graph::Bar(left, top, int16_t(right), int16_t(bottom));

    // Pressing swaps the two edge colours, which makes the raised button look sunk.
    int light = pressed ? RoleDarkGrey : RoleWhite;
    int dark = pressed ? RoleWhite : RoleDarkGrey;
    LineRole(dark, left, top, left, bottom);      // left edge
    LineRole(dark, left, bottom, right, bottom);  // bottom edge
    LineRole(light, left, top, right, top);       // top edge
    LineRole(light, right, top, right, bottom);   // right edge

    // The caller's font and justification are put back after the caption; the drawing colour and
    // fill style are not.
    graph::TextSettings saved = graph::GetTextSettings();
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    int mx = left + width / 2, my = top + height / 2 - 1;
    int lineY = top + height - 3, lineX = 0, lineEnd = 0;
    if (hot) {
        int w = graph::TextWidth(text), w1 = graph::TextWidth(text.substr(0, 1));
        // The underline starts where the white copy of the centred text starts, at mx - 1 - w / 2.
        // With mx 113, a text 30 wide and a first letter 6 wide, it runs from 97 to 103.
        lineX = mx - w / 2 - 1;
        lineEnd = lineX + w1;
    }
    graph::SetColor(ColorScheme[RoleWhite]);
    graph::OutTextXY(int16_t(mx - 1), int16_t(my), text);
    if (hot) LineRole(RoleWhite, lineX, lineY, lineEnd, lineY);
    // The dark copy goes over the white one, one pixel to the right, and its underline shifts with
    // it.
    graph::SetColor(ColorScheme[RoleDarkGrey]);
    graph::OutTextXY(int16_t(mx), int16_t(my), text);
    if (hot) LineRole(RoleDarkGrey, lineX + 1, lineY, lineEnd + 1, lineY);
    graph::SetTextStyle(saved.font, saved.direction, saved.size);
    graph::SetTextJustify(saved.horiz, saved.vert);
    ShowMouse();

    if (pressed) {
        do {
            ReadMouse();
        } while (MouseButtons & 1);
    }
}

void FlashWhileHeld(int16_t left, int16_t top, int16_t width, int16_t height) {
    int16_t right = int16_t(left + width), bottom = int16_t(top + height);
    // The cursor must be off the screen here, or its image would be saved and later put back as
    // part of the picture.
    HideMouse();
    std::vector<uint8_t> saved(graph::ImageSize(left, top, right, bottom));
    graph::GetImage(left, top, right, bottom, saved.data());
    graph::SetFillStyle(graph::SolidFill, ColorScheme[RoleWhite]);
    graph::Bar(left, top, right, bottom);
    // XOR of the saved picture onto the solid white bar gives each pixel as white XOR its old
    // colour, hence the inverted look.
    graph::PutImage(left, top, saved.data(), graph::XorPut);
    ShowMouse();

    do {
        ReadMouse();
    } while (MouseButtons & 1);

    HideMouse();
    graph::PutImage(left, top, saved.data(), graph::CopyPut);
    ShowMouse();
}

}  // namespace game
