// The rules: loose drops settle, groups of five or more go out with their
// flames, and a new flame is lit every twenty seconds.
#include <cmath>

#include "game/core/core.h"
#include "game/core/core_draw.h"
#include "game/kit/clocks.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace game {

namespace {
// One mark per board square for the search of one group.
bool VisitMarks[BoardColumns][BoardRows] = {};

bool& Marked(int x, int y) {
    return VisitMarks[x - BoardLeft][y - BoardTop];
}

// Squares a group may hold: the shaft and the chimney rows above it.
bool InGroupArea(int x, int y) {
    return x >= 0 && x <= 8 && y >= -2 && y <= 13;
}

void ClearGroup(int color, int n, int f) {
    HideMouse();
    // Marked squares in a fixed order: by column, then by row.
    for (int x = 0; x <= 8; ++x)
        for (int y = -2; y <= 13; ++y) {
            if (!Marked(x, y)) continue;
            PutTile(SquareX(x), SquareY(y), 3 + color, false);
            if (BoardAt(x, y).Content == CellFlame) {
                Game.FlameCount = int16_t(Game.FlameCount - 1);
                for (int i = 1; i <= MaxFlames; ++i) {
                    FlameRecord& r = Game.Flames[i];
                    if (r.Active && r.X == x && r.Y == y) {
                        r.Active = 0;
                        break;
                    }
                }
                ShowFlameCount();
                if (Game.FlameCount <= 0) {
                    Game.RoundOver = 1;
                    Game.Level = uint8_t(Game.Level + 1);
                }
            }
        }
    // The group that puts out the last flame already scores with the next
    // level's number.
    if (f > 0) Game.Score += int32_t(5) * int32_t(Game.Level) * int32_t(n) * int32_t(f);
    ShowScore();
    if (Game.Score > Game.TopScore) {
        Game.TopScore = Game.Score;
        ShowTopScore();
    }
    // The splash: a low rumble while the splashes stay on screen (253 ms).
    for (int k = 1; k <= 22; ++k) {
        if (SoundOn) pc::speaker::Sound(uint32_t(std::lround(10.0 * std::sin(25.0 * k)) + 100));
        pc::clock::Delay(uint32_t(k));
        pc::speaker::NoSound();
    }
    pc::speaker::NoSound();
    HideMouse();
    for (int x = 0; x <= 8; ++x)
        for (int y = -2; y <= 13; ++y) {
            if (!Marked(x, y)) continue;
            PutTile(SquareX(x), SquareY(y), 3 + color, true);
            BoardAt(x, y) = Cell{CellEmpty, 0};
        }
    ShowMouse();
}
}  // namespace

void SettleDrops(bool& moved) {
    for (;;) {
        bool movedThisPass = false;
        for (int y = 13; y >= -1; --y)
            for (int x = 0; x <= 8; ++x) {
                Cell& below = BoardAt(x, y);
                Cell& above = BoardAt(x, y - 1);
                if (below.Content == CellEmpty && above.Content == CellDrop) {
                    HideMouse();
                    PutTile(SquareX(x), SquareY(y - 1), above.Colour, true);
                    below = above;
                    above = Cell{CellEmpty, 0};
                    PutTile(SquareX(x), SquareY(y), below.Colour, false);
                    ShowMouse();
                    movedThisPass = true;
                }
            }
        pc::clock::Delay(150);
        if (!movedThisPass) break;
        moved = true;
    }
}

void CheckGroups(bool& found) {
    found = false;
    for (int y = 13; y >= -1; --y)
        for (int x = 0; x <= 8; ++x)
            if (BoardAt(x, y).Content == CellDrop) {
                bool g = false;
                FindGroup(x, y, g);
                if (g) found = true;
            }
}

void FindGroup(int column, int row, bool& found) {
    found = false;
    for (auto& col : VisitMarks)
        for (bool& m : col) m = false;
    const uint8_t c = BoardAt(column, row).Colour;
    int squares = 1, flames = 0;
    Marked(column, row) = true;
    // Depth first with an explicit stack; neighbours up, down, left, right.
    struct Square {
        int8_t x, y;
    };
    Square stack[BoardColumns * BoardRows];
    int top = 0;
    stack[top++] = {int8_t(column), int8_t(row)};
    static const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    while (top > 0) {
        Square s = stack[--top];
        for (int d = 0; d < 4; ++d) {
            int x = s.x + dx[d], y = s.y + dy[d];
            if (!InGroupArea(x, y) || Marked(x, y) || BoardAt(x, y).Colour != c) continue;
            Marked(x, y) = true;
            ++squares;
            if (BoardAt(x, y).Content == CellFlame) ++flames;
            stack[top++] = {int8_t(x), int8_t(y)};
        }
    }
    if (squares >= MinGroup) {
        ClearGroup(c, squares, flames);
        found = true;
    }
}

bool InPieceBox(int column, int row) {
    return Game.PieceX <= column && column <= Game.PieceX + 1 && Game.PieceY <= row &&
           row <= Game.PieceY + 1;
}

void NewFlame() {
    // Records left Active by an earlier game can fill the table although
    // fewer flames burn: then no flame is lit.
    int i = 1;
    while (i <= MaxFlames && Game.Flames[i].Active) ++i;
    // Squares a new flame may take: rows 3..13, empty, outside the piece box.
    int free = 0;
    for (int x = 0; x <= 8; ++x)
        for (int y = 3; y <= 13; ++y)
            if (BoardAt(x, y).Content == CellEmpty && !InPieceBox(x, y)) ++free;
    if (i > MaxFlames || free == 0) {
        // Nothing to light: the timer starts again.
        GameClocks.LastNewFlame = CurrentHundredths();
        return;
    }
    FlameRecord& f = Game.Flames[i];
    f.Active = 1;
    f.Look = int16_t(1 + Random(2));
    do {
        f.X = int16_t(Random(9));
        f.Y = int16_t(3 + Random(11));
    } while (BoardAt(f.X, f.Y).Content != CellEmpty || InPieceBox(f.X, f.Y));
    Game.FlameCount = int16_t(Game.FlameCount + 1);
    ShowFlameCount();
    f.Colour = int16_t(1 + Random(3));
    BoardAt(f.X, f.Y) = Cell{CellFlame, uint8_t(f.Colour)};
    DrawFlame(SquareX(f.X), SquareY(f.Y), f.Look, f.Colour);
    GameClocks.LastNewFlame = CurrentHundredths();
}

}  // namespace game
