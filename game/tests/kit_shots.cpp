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

#include "game/graphics_start.h"
#include "game/modal.h"
#include "game/widgets.h"
#include "platform/front/common/png.h"
#include "platform/graph/graph.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/machine.h"

namespace {

int zoom = 4;
std::string outDir;

// Called once for each display kind, so that nothing drawn or set for the first carries over into
// the second.
void Start(uint8_t kind) {
    pc::ResetMachine();
    graph::ResetGraph();
    pyrocat::MousePresent = 0;
    pyrocat::FromShell = 0;
    pyrocat::DisplayKind = kind;
    pyrocat::StartGraphics(pyrocat::DisplayKind);
    pyrocat::SelectSpriteSet();
}

// Writes the screen as it stands to NAME.png in the output folder, enlarged by zoom. The path goes
// to the standard output; a failed write is reported on the error output and the run goes on.
void Shot(const std::string& name) {
    std::vector<uint32_t> rgb;
    graph::RenderRGB(rgb);
    std::string path = outDir + "/" + name + ".png";
    if (!front::WritePng(path, graph::kWidth, graph::kHeight, rgb, zoom)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    else std::printf("%s\n", path.c_str());
}

// Takes a colour role rather than a colour and looks it up in ColorScheme. Both corners belong to
// the filled area.
void Fill(int role, int x1, int y1, int x2, int y2) {
    graph::SetFillStyle(graph::SolidFill, pyrocat::ColorScheme[role]);
    graph::Bar(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
}

void SpriteSheet() {
    Fill(pyrocat::RoleDarkGrey, 0, 0, 319, 199);
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    for (int n = 1; n <= 20; ++n) {
        // Six sprites to a row: number 8 has column 1 and row 1 and so stands at x 62, y 58.
        // Number 20 comes in the fourth row at y 150, which still leaves room for its block of
        // copies above the bottom edge.
        int col = (n - 1) % 6, row = (n - 1) / 6;
        int x = 12 + col * 50, y = 12 + row * 46;
        // The black square starts two pixels outside the sprite, so its edge can be told from the
        // grey sheet.
        Fill(pyrocat::RoleBlack, x - 2, y - 2, x + 12, y + 12);
        graph::PutImage(int16_t(x), int16_t(y), pyrocat::SpriteImage(pyrocat::DisplayKind, n), graph::CopyPut);
        // The tile again in a 3x3 block of itself, to show how it joins.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                graph::PutImage(int16_t(x + 16 + i * 11 - 16), int16_t(y + 16 + j * 11), pyrocat::SpriteImage(pyrocat::DisplayKind, n),
                              graph::CopyPut);
        graph::SetColor(pyrocat::ColorScheme[pyrocat::RoleWhite]);
        graph::OutTextXY(int16_t(x + 16), int16_t(y + 2), std::to_string(n));
    }
}

std::vector<std::string> hotCaptions;  // texts starting with "~" also become buttons

void PanelWithButtons() {
    graph::PutImage(0, 0, pyrocat::BackgroundImage, graph::CopyPut);
    // BlankCommandColumn needs a save to work with. It is not restored here, because the blanked
    // column is part of the picture.
    pyrocat::ScreenSave save;
    pyrocat::BlankCommandColumn(save);
    pyrocat::DrawTiledPanel(160, 100, 200, 110);
    pyrocat::SetBoxTextStyle();
    graph::SetTextJustify(graph::CenterText, graph::TopText);
    pyrocat::DrawHighlightedText(160, 60, "Panel");
    pyrocat::ResetJustification();
    pyrocat::MousePresent = 1;  // draw buttons, not the key prompt
    pyrocat::DrawButton(80, 110, 45, 13, pyrocat::ColorScheme[pyrocat::RoleLightGrey], "~Yes", false);
    pyrocat::DrawButton(138, 110, 45, 13, pyrocat::ColorScheme[pyrocat::RoleLightGrey], "~No", true);
    pyrocat::DrawButton(196, 110, 45, 13, pyrocat::ColorScheme[pyrocat::RoleLightRed], "Exit", false);
    // The captions from the command line go below the fixed buttons, 16 pixels apart for a height
    // of 13, which leaves gaps of three. Nothing limits their number.
    int16_t y = 128;
    for (const std::string& caption : hotCaptions) {
        pyrocat::DrawButton(120, y, 80, 13, pyrocat::ColorScheme[pyrocat::RoleLightGrey], caption, false);
        y = int16_t(y + 16);
    }
    // MousePresent is raised only around the buttons and is 0 again at the end, as Start had set
    // it.
    pyrocat::MousePresent = 0;
    pyrocat::DrawTiledPanel(40, 175, 60, 33);
    pyrocat::MousePresent = 1;
    pyrocat::DrawButton(21, 169, 40, 13, pyrocat::ColorScheme[pyrocat::RoleLightGrey], "~Pause", false);
    pyrocat::MousePresent = 0;
    pyrocat::DrawTiledPanel(280, 30, 22, 22);
}

// Draws all the texts once for each font size, with a line step to match and four more pixels
// between sizes. Two texts stand at y 4 and 12 in size 0, 24 and 34 in size 4, and 48 and 61 in
// size 5.
void FontSheet(const std::vector<std::string>& texts) {
    Fill(pyrocat::RoleLightMagenta, 0, 0, 319, 199);
    int y = 4;
    for (int size : {0, 4, 5}) {
        graph::SetTextStyle(graph::Font::Small, graph::HorizDir, int16_t(size));
        for (const std::string& t : texts) {
            graph::SetColor(pyrocat::ColorScheme[pyrocat::RoleBlack]);
            graph::OutTextXY(4, int16_t(y), t);
            y += size == 0 ? 8 : size == 4 ? 10 : 13;
        }
        y += 4;
    }
    // The text style is shared state of the graph library, so size 0 is put back after the larger
    // ones.
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kit_shots OUTDIR ZOOM [TEXT...]\n");
        return 2;
    }
    outDir = argv[1];
    zoom = std::atoi(argv[2]);
    // The check on argc above keeps this range valid; with exactly two arguments it is empty.
    std::vector<std::string> texts(argv + 3, argv + argc);
    for (const std::string& t : texts)
        if (!t.empty() && t[0] == '~') hotCaptions.push_back(t);
    // Game code can ask to end the program by throwing ExitRequest; here that becomes the exit
    // code of the tool.
    try {
        // Each kind gives four pictures with its name in front, such as ega-backdrop.png. Every
        // drawing step begins by covering the whole screen, so one picture leaves no traces in the
        // next.
        for (uint8_t kind : {pyrocat::DisplayEga, pyrocat::DisplayCga}) {
            std::string k = kind == pyrocat::DisplayEga ? "ega" : "cga";
            Start(kind);
            graph::PutImage(0, 0, pyrocat::BackgroundImage, graph::CopyPut);
            Shot(k + "-backdrop");
            SpriteSheet();
            Shot(k + "-sprites");
            PanelWithButtons();
            Shot(k + "-panel-buttons");
            FontSheet(texts);
            Shot(k + "-font");
        }
    } catch (const pc::ExitRequest& e) {
        return e.code;
    }
    return 0;
}
