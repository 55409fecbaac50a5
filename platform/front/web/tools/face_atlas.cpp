// face_atlas: rasterises the dialog face (Liberation Sans, 11 pixels, no
// smoothing, as the window draws its dialogs) into the face file the web
// edition ships (atlas_face.h describes it).
//
//   face_atlas OUT.face [REGULAR.ttf BOLD.ttf]
//
// Every glyph is rendered alone. The kerning of each pair of printable
// characters comes from the shaper the font library lays lines out with,
// in 1/64 pixel: the library adds it up along the line and puts each glyph
// at the whole pixel below its pen. Every pair is checked against the
// library's own rendering of it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPixelSize = 11;  // 8 points on a 96-dpi screen, as the window
constexpr int kLineHeight = 13;
constexpr int kFirst = 32, kLast = 255;

using Dots = std::set<std::pair<int, int>>;

Dots Render(TTF_Font* f, const std::string& text) {
    Dots d;
    SDL_Color black = {0, 0, 0, 255};
    SDL_Surface* s = TTF_RenderText_Solid(f, text.c_str(), black);
    if (!s) return d;
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; ++j) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + j * s->pitch;
        for (int i = 0; i < s->w; ++i)
            if (row[i]) d.insert({i, j});
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return d;
}

struct Glyph {
    int advance = 0, left = 0, right = 0;
    Dots dots;  // x from the pen
};

struct Style {
    std::vector<Glyph> glyphs = std::vector<Glyph>(kLast + 1);
    std::map<std::pair<int, int>, int> kerning;  // 1/64 pixel

    // The pair drawn as the face file would draw it.
    Dots Pair(int a, int b) const {
        int k = 0;
        if (auto it = kerning.find({a, b}); it != kerning.end()) k = (it->second) >> 6;  // floor
        const Glyph &ga = glyphs[size_t(a)], &gb = glyphs[size_t(b)];
        int lo = std::min({0, ga.left, ga.advance + k + gb.left});
        Dots out;
        for (auto [x, y] : ga.dots) out.insert({x - lo, y});
        for (auto [x, y] : gb.dots) out.insert({x + ga.advance + k - lo, y});
        return out;
    }
};

// The shaper's advance of each glyph of `text`, in 1/64 pixel.
std::vector<int> Advances(hb_font_t* font, const std::string& text) {
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf8(b, text.c_str(), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(b);
    hb_shape(font, b, nullptr, 0);
    unsigned n = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &n);
    std::vector<int> out;
    for (unsigned i = 0; i < n; ++i) out.push_back(int(pos[i].x_advance));
    hb_buffer_destroy(b);
    return out;
}

Style Measure(TTF_Font* f, const std::string& path) {
    Style s;
    for (int c = kFirst; c <= kLast; ++c) {
        Glyph& g = s.glyphs[size_t(c)];
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics(f, Uint16(c), &minx, &maxx, &miny, &maxy, &advance);
        g.advance = advance;
        g.left = minx;
        g.right = maxx;
        // A glyph that reaches left of the pen starts the line's picture there.
        int shift = std::min(0, minx);
        for (auto [x, y] : Render(f, std::string(1, char(c)))) g.dots.insert({x + shift, y});
    }
    // The shaper over the same face at the same size and hinting.
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &face) != 0) return s;
    FT_Set_Char_Size(face, 0, kPixelSize * 64, 0, 0);
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    int unmatched = 0;
    for (int a = kFirst; a < 127; ++a)
        for (int b = kFirst; b < 127; ++b) {
            std::string pair{char(a), char(b)};
            std::vector<int> both = Advances(font, pair), alone = Advances(font, pair.substr(0, 1));
            if (both.size() == 2 && alone.size() == 1 && both[0] != alone[0])
                s.kerning[{a, b}] = both[0] - alone[0];
            if (s.Pair(a, b) != Render(f, pair)) ++unmatched;
        }
    hb_font_destroy(font);
    FT_Done_FreeType(lib);
    if (unmatched)
        std::fprintf(stderr, "face_atlas: %d pairs come out unlike the font library\n", unmatched);
    return s;
}

void Put(std::string& out, int v) {
    out += char(uint8_t(v));
}
void Put16(std::string& out, int v) {
    Put(out, v & 0xFF);
    Put(out, (v >> 8) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: face_atlas OUT.face [REGULAR.ttf BOLD.ttf]\n");
        return 2;
    }
    std::string regularPath =
        argc == 4 ? argv[2] : "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    std::string boldPath =
        argc == 4 ? argv[3] : "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "face_atlas: cannot start the font library: %s\n", TTF_GetError());
        return 1;
    }
    std::string out = "ZFACE2";
    TTF_Font* regular = TTF_OpenFont(regularPath.c_str(), kPixelSize);
    if (!regular) {
        std::fprintf(stderr, "face_atlas: cannot open %s (install fonts-liberation)\n",
                     regularPath.c_str());
        return 1;
    }
    Put(out, kLineHeight);
    Put(out, (TTF_FontHeight(regular) - kLineHeight) / 2);
    TTF_CloseFont(regular);
    for (const std::string& path : {regularPath, boldPath}) {
        TTF_Font* f = TTF_OpenFont(path.c_str(), kPixelSize);
        if (!f) {
            std::fprintf(stderr, "face_atlas: cannot open %s (install fonts-liberation)\n",
                         path.c_str());
            return 1;
        }
        TTF_SetFontHinting(f, TTF_HINTING_MONO);
        Style s = Measure(f, path);
        for (int c = kFirst; c <= kLast; ++c) {
            const Glyph& g = s.glyphs[size_t(c)];
            Put(out, g.advance);
            Put(out, g.left);
            Put(out, g.right);
            Put16(out, int(g.dots.size()));
            for (auto [x, y] : g.dots) {
                Put(out, x);
                Put(out, y);
            }
        }
        Put16(out, int(s.kerning.size()));
        for (auto [pair, k] : s.kerning) {
            Put(out, pair.first);
            Put(out, pair.second);
            Put16(out, k & 0xFFFF);
        }
        TTF_CloseFont(f);
    }
    TTF_Quit();
    std::ofstream file(argv[1], std::ios::binary);
    file << out;
    if (!file.good()) {
        std::fprintf(stderr, "face_atlas: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
