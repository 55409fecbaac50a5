// Writes PNG sheets of the graphics library for looking at: the small font
// at sizes 0, 4 and 5 with the texts the game uses, the printable ASCII
// set, and the primitives in both modes. Usage: graph_shots OUTDIR [ZOOM]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/front/common/png.h"
#include "platform/graph/graph.h"

namespace {

// Captures whatever the library's screen holds now, so the sheet must be drawn before the call.
// Only files actually written are listed on stdout; failures go to stderr.
bool Shot(const std::string& path, int zoom) {
    std::vector<uint32_t> rgb;
    graph::RenderRGB(rgb);
    if (!front::WritePng(path, graph::kWidth, graph::kHeight, rgb, zoom)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Begins with a reset because main calls it twice, for EGA and then for CGA, and registers font
// and driver again each time ahead of InitGraph.
void Start(graph::Driver d) {
    graph::ResetGraph();
    graph::RegisterFont(graph::Font::Small);
    graph::RegisterDriver(d);
    graph::InitGraph(d, 0, "");
}

// A raised button the way the game's widget kit draws one.
void Button(int l, int t, int w, int h, const std::string& caption) {
    int r = l + w - 1, b = t + h - 1;
    graph::SetFillStyle(graph::SolidFill, 7);
    graph::Bar(int16_t(l), int16_t(t), int16_t(r), int16_t(b));
    graph::SetColor(8);
    graph::Line(int16_t(l), int16_t(t), int16_t(l), int16_t(b));
    graph::Line(int16_t(l), int16_t(b), int16_t(r), int16_t(b));
    // Drawn after the dark edges, so the top-left and bottom-right corner pixels, which both
    // colours touch, end up light.
    graph::SetColor(15);
    graph::Line(int16_t(l), int16_t(t), int16_t(r), int16_t(t));
    graph::Line(int16_t(r), int16_t(t), int16_t(r), int16_t(b));
    std::string text = caption;
    // A leading ~ asks for the first letter to be underlined. It is removed before the text is
    // measured, so it adds no width.
    bool hot = !text.empty() && text[0] == '~';
    if (hot) text.erase(0, 1);
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    graph::SetTextJustify(graph::CenterText, graph::VCenterText);
    int mx = l + w / 2, my = t + h / 2 - 1;
    int tw = graph::TextWidth(text), w1 = graph::TextWidth(text.substr(0, 1));
    // The white pass is centred on mx - 1, so ux is its left edge: mx = 29 and tw = 40 give 8. The
    // dark pass then lands one pixel further right, leaving white showing on the left of the
    // strokes.
    int ux = mx - tw / 2 - 1, uy = t + h - 3;
    graph::SetColor(15);
    graph::OutTextXY(int16_t(mx - 1), int16_t(my), text);
    if (hot) graph::Line(int16_t(ux), int16_t(uy), int16_t(ux + w1), int16_t(uy));
    graph::SetColor(8);
    graph::OutTextXY(int16_t(mx), int16_t(my), text);
    if (hot) graph::Line(int16_t(ux + 1), int16_t(uy), int16_t(ux + w1 + 1), int16_t(uy));
    // Goes back to the alignment FontSheet draws with; text size 0 and colour 8 stay set.
    graph::SetTextJustify(graph::LeftText, graph::TopText);
}

// Both ends are included: 32 to 79 gives 48 characters and 80 to 126 gives 47, the printable set
// in two rows.
std::string Ascii(int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += char(c);
    return s;
}

// Repaints the 320x200 area first, so one sheet can follow another without a new Start. Going
// down, size 0 begins at y = 2, size 4 at 52, size 5 at 114 and the buttons at 142, ending on row
// 154.
void FontSheet(int bg, int fg) {
    graph::SetFillStyle(graph::SolidFill, int16_t(bg));
    graph::Bar(0, 0, 319, 199);
    graph::SetColor(int16_t(fg));
    graph::SetTextJustify(graph::LeftText, graph::TopText);
    int y = 2;
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
    for (const char* t : {"Top Ten Hosers   Enter GOD level (1-20)", "~Continue  0123456789",
                          "The quick brown fox jumps over the lazy dog.",
                          "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!"}) {
        graph::OutTextXY(4, int16_t(y), t);
        y += 8;
    }
    graph::OutTextXY(4, int16_t(y), Ascii(32, 79));
    y += 8;
    graph::OutTextXY(4, int16_t(y), Ascii(80, 126));
    y += 10;
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 4);
    for (const char* t : {"Top Ten Hosers   Enter GOD level (1-20)", "~Continue  0123456789",
                          "The quick brown fox jumps over the lazy dog.",
                          "I'm sorry, but I'm unable to save the high"}) {
        graph::OutTextXY(4, int16_t(y), t);
        y += 10;
    }
    graph::OutTextXY(4, int16_t(y), Ascii(32, 79));
    y += 10;
    graph::OutTextXY(4, int16_t(y), Ascii(80, 126));
    y += 12;
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 5);
    graph::OutTextXY(4, int16_t(y), "Enter GOD level (1-20)  0123456789");
    y += 12;
    graph::OutTextXY(4, int16_t(y), "~Continue  Top Ten Hosers");
    y += 16;
    Button(4, y, 50, 13, "~Continue");
    Button(60, y, 50, 13, "~Reset");
    Button(116, y, 35, 13, "PgUp");
    Button(156, y, 35, 13, "~Print");
    Button(196, y, 40, 13, "Cancel");
    Button(240, y, 30, 13, "~Yes");
    Button(276, y, 30, 13, "~No");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: graph_shots OUTDIR [ZOOM]\n");
        return 2;
    }
    std::string dir = argv[1];
    int zoom = argc > 2 ? std::atoi(argv[2]) : 4;
    bool ok = true;
    Start(graph::Driver::EGA);
    FontSheet(13, 0);
    // &= still calls Shot after an earlier failure, so the remaining sheets are attempted and one
    // failure is enough for exit code 1.
    ok &= Shot(dir + "/font-ega.png", zoom);
    FontSheet(0, 15);
    ok &= Shot(dir + "/font-ega-white.png", zoom);
    Start(graph::Driver::CGA);
    FontSheet(0, 3);
    ok &= Shot(dir + "/font-cga.png", zoom);
    return ok ? 0 : 1;
}
