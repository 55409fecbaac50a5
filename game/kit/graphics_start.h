// Graphics start-up of pyrocat: which display kind is used, the colour
// roles every drawing routine passes to the graphics library, and the image
// slots filled from the sprite set of that kind.
#pragma once

#include <cstdint>

namespace game {

// DisplayKind values.
enum : uint8_t {
    DisplayCga = 0,     // 320x200, 4 colours (palette 0, bright)
    DisplayEga = 1,     // 320x200, 16 colours
    DisplayDetect = 2,  // not decided yet: detect the adapter
};

// The display kind: 2 at start, 0 after "/C", 1 after "/E"; 0 or 1 once
// StartGraphics has returned.
extern uint8_t DisplayKind;
// True when the 16-colour kind is in use.
inline bool Ega() {
    return DisplayKind == DisplayEga;
}

// Set by "/TOVU": the menu shell started the program. Kept here because
// StartGraphics reads it; the command line sets it.
extern uint8_t FromShell;

// Colour roles 0..15, named after the standard colour of the same number.
// EGA: every role holds its own number; CGA: the roles fold onto 0..3.
extern int16_t ColorScheme[16];

// Role names, for readability at the call sites: ColorScheme[RoleLightGrey].
enum : uint8_t {
    RoleBlack = 0,
    RoleBlue = 1,
    RoleGreen = 2,
    RoleCyan = 3,
    RoleRed = 4,
    RoleMagenta = 5,
    RoleBrown = 6,
    RoleLightGrey = 7,
    RoleDarkGrey = 8,
    RoleLightBlue = 9,
    RoleLightGreen = 10,
    RoleLightCyan = 11,
    RoleLightRed = 12,
    RoleLightMagenta = 13,
    RoleYellow = 14,
    RoleWhite = 15,
};

// A stored image in the graphics library's form (what saving a rectangle
// produces and putting an image accepts). The sprite data is linked in.
using ImageData = const uint8_t*;

// Image slots, filled by SelectSpriteSet (index 0 unused):
//   TileImages[1..3]  drops of colours 1..3      (sprite images 1..3)
//   TileImages[4..6]  splashes of colours 1..3   (sprite images 4..6)
//   TileImages[7..14] panel frame tiles: top-left, top, top-right, right,
//                     bottom-right, bottom, bottom-left, left (images 13..20)
//   FlameImages[k][1], FlameImages[k][2]: flame of colour k, looks 1 and 2
//                     (images 6+k and 9+k)
//   BackgroundImage   the 320x200 playing-screen picture (image 21)
extern ImageData TileImages[15];
extern ImageData FlameImages[4][3];
extern ImageData BackgroundImage;

// Number of images per sprite set, and the tile size of images 1..20.
constexpr int kSpriteCount = 21;
constexpr int kTileSize = 11;

// Image `number` (1..21) of the set of a display kind (1: EGA, else CGA).
ImageData SpriteImage(uint8_t displayKind, int number);

// Registers the font and the driver, settles displayKind to 0 or 1 (the
// menu shell's choice when FromShell and the shell is there, else the
// switches, else detection), fills ColorScheme and enters the 320x200 mode.
// May clear MousePresent when the shell says the mouse is off. On failure
// it writes one line to standard output and ends the program with exit
// code 1 (throws pc::ExitRequest{1}).
void StartGraphics(uint8_t& displayKind);

// Fills the 16 roles for EGA (true) or CGA (false).
void SetColorScheme(bool ega);

// Fills the image slots from the set of the current DisplayKind.
void SelectSpriteSet();

}  // namespace game
