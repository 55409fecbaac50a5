// Draws the kit's pictures into PNG files for looking at: both backdrops,
// every sprite of both sets, a panel with buttons in both kinds, and lines
// of text in the small font at the sizes the game uses.
//
//   kit_shots OUTDIR ZOOM [TEXT...]   (the texts go on the font sheet; those
//                                      starting with "~" also as buttons)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/kit/graphics_start.h"
#include "game/kit/modal.h"
#include "game/kit/widgets.h"
#include "platform/front/common/png.h"
#include "platform/graph/graph.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/machine.h"

namespace {

int zoom = 4;
std::string outDir;

// Each display kind gets a fresh machine. FromShell is cleared so that the kind passed in decides,
// and the sprite slots are filled last because they depend on the settled DisplayKind. If
// StartGraphics raises an exit request, main turns it into the exit code.
void Start(uint8_t kind) {
    pc::ResetMachine();
    graph::ResetGraph();
    game::MousePresent = 0;
    game::FromShell = 0;
    game::DisplayKind = kind;
    game::StartGraphics(game::DisplayKind);
    game::SelectSpriteSet();
}

// Writes the screen as it stands, so a sheet must be completely drawn before this call. A failed
// write is reported and the run goes on to the next picture.
void Shot(const std::string& name) {
    std::vector<uint32_t> rgb;
    graph::RenderRGB(rgb);
    std::string path = outDir + "/" + name + ".png";
    if (!front::WritePng(path, graph::kWidth, graph::kHeight, rgb, zoom))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    else
        std::printf("%s\n", path.c_str());
}

// Colours go through ColorScheme by role, so the same drawing code serves both kinds. The corners
// are inclusive.
void Fill(int role, int x1, int y1, int x2, int y2) {
    graph::SetFillStyle(graph::SolidFill, game::ColorScheme[role]);
    graph::Bar(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
}

void SpriteSheet() {
    Fill(game::RoleDarkGrey, 0, 0, 319, 199);
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    // Stops at 20 because image 21 is the full-screen backdrop.
    for (int n = 1; n <= 20; ++n) {
        // Six images to a row, in cells 50 by 46 pixels: image 8 has column 1 and row 1, so it is
        // drawn at (62,58).
        int col = (n - 1) % 6, row = (n - 1) / 6;
        int x = 12 + col * 50, y = 12 + row * 46;
        // A black plate with two pixels to spare on each side of the 11-pixel tile.
        Fill(game::RoleBlack, x - 2, y - 2, x + 12, y + 12);
        graph::PutImage(int16_t(x), int16_t(y), game::SpriteImage(game::DisplayKind, n),
                        graph::CopyPut);
        // The tile again in a 3x3 block of itself, to show how it joins.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                graph::PutImage(int16_t(x + 16 + i * 11 - 16), int16_t(y + 16 + j * 11),
                                game::SpriteImage(game::DisplayKind, n), graph::CopyPut);
        graph::SetColor(game::ColorScheme[game::RoleWhite]);
        graph::OutTextXY(int16_t(x + 16), int16_t(y + 2), std::to_string(n));
    }
}

std::vector<std::string> hotCaptions;  // texts starting with "~" also become buttons

// Starts by putting up the whole backdrop, so nothing of the sprite sheet remains.
void PanelWithButtons() {
    graph::PutImage(0, 0, game::BackgroundImage, graph::CopyPut);
    game::ScreenSave save;
    // The saved column is not put back: it should stay blank in the picture, and the next sheet
    // paints over the full screen.
    game::BlankCommandColumn(save);
    game::DrawTiledPanel(160, 100, 200, 110);
    game::SetBoxTextStyle();
    graph::SetTextJustify(graph::CenterText, graph::TopText);
    game::DrawHighlightedText(160, 60, "Panel");
    game::ResetJustification();
    game::MousePresent = 1;  // draw buttons, not the key prompt
    game::DrawButton(80, 110, 45, 13, game::ColorScheme[game::RoleLightGrey], "~Yes", false);
    // Drawn pressed, next to a raised button, so both bevels can be compared.
    game::DrawButton(138, 110, 45, 13, game::ColorScheme[game::RoleLightGrey], "~No", true);
    game::DrawButton(196, 110, 45, 13, game::ColorScheme[game::RoleLightRed], "Exit", false);
    int16_t y = 128;
    for (const std::string& caption : hotCaptions) {
        game::DrawButton(120, y, 80, 13, game::ColorScheme[game::RoleLightGrey], caption, false);
        // Buttons are 13 pixels high, so a step of 16 leaves three rows between them.
        y = int16_t(y + 16);
    }
    game::MousePresent = 0;
    game::DrawTiledPanel(40, 175, 60, 33);
    game::MousePresent = 1;
    game::DrawButton(21, 169, 40, 13, game::ColorScheme[game::RoleLightGrey], "~Pause", false);
    game::MousePresent = 0;
    // 22x22 is the smallest panel that is drawn; it consists of the four corner tiles alone.
    game::DrawTiledPanel(280, 30, 22, 22);
}

// Repeats the whole list of texts at each of the sizes 0, 4 and 5, one below the other on a single
// screen.
void FontSheet(const std::vector<std::string>& texts) {
    Fill(game::RoleLightMagenta, 0, 0, 319, 199);
    int y = 4;
    for (int size : {0, 4, 5}) {
        graph::SetTextStyle(graph::Font::Small, graph::HorizDir, int16_t(size));
        for (const std::string& t : texts) {
            graph::SetColor(game::ColorScheme[game::RoleBlack]);
            graph::OutTextXY(4, int16_t(y), t);
            // The line step grows with the size. With two texts, size 0 uses y 4 and 12, and after
            // the gap of 4 size 4 begins at y 24.
            y += size == 0 ? 8 : size == 4 ? 10 : 13;
        }
        y += 4;
    }
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The first two arguments are required; with exactly those two, the list of texts below is
    // simply empty.
    if (argc < 3) {
        std::fprintf(stderr, "usage: kit_shots OUTDIR ZOOM [TEXT...]\n");
        return 2;
    }
    outDir = argv[1];
    zoom = std::atoi(argv[2]);
    std::vector<std::string> texts(argv + 3, argv + argc);
    // Captions are collected before any drawing because PanelWithButtons reads them for both
    // kinds. The empty check protects the look at the first character.
    for (const std::string& t : texts)
        if (!t.empty() && t[0] == '~') hotCaptions.push_back(t);
    try {
        for (uint8_t kind : {game::DisplayEga, game::DisplayCga}) {
            std::string k = kind == game::DisplayEga ? "ega" : "cga";
            Start(kind);
            graph::PutImage(0, 0, game::BackgroundImage, graph::CopyPut);
            Shot(k + "-backdrop");
            // Each sheet repaints the full screen, so the pictures do not depend on one another,
            // only on Start having run for this kind.
            SpriteSheet();
            Shot(k + "-sprites");
            PanelWithButtons();
            Shot(k + "-panel-buttons");
            FontSheet(texts);
            Shot(k + "-font");
        }
    } catch (const pc::ExitRequest& e) {
        // StartGraphics ends a failed start-up with this exception; passing its code on lets a
        // caller see the failure.
        return e.code;
    }
    return 0;
}
