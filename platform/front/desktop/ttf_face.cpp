#include "platform/front/desktop/ttf_face.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/pc/settings.h"

namespace front {

namespace {

constexpr int kPixelSize = 11;  // 8 points on a 96-dpi screen

const char* const kRegular[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};
const char* const kBold[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
};

TTF_Font* OpenFirst(const char* const* paths, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (TTF_Font* f = TTF_OpenFont(paths[i], kPixelSize)) return f;
    return nullptr;
}

class TtfFace : public win::TextFace {
  public:
    TtfFace(TTF_Font* regular, TTF_Font* bold) : regular_(regular), bold_(bold ? bold : regular) {
        for (TTF_Font* f : {regular_, bold_}) TTF_SetFontHinting(f, TTF_HINTING_MONO);
    }
    int Height() override { return 13; }
    int Width(const std::string& text, bool bold) override {
        if (text.empty()) return 0;
        int w = 0, h = 0;
        TTF_SizeText(bold ? bold_ : regular_, text.c_str(), &w, &h);
        return w;
    }
    void Draw(const std::string& text, bool bold, int x, int y,
              const std::function<void(int, int)>& plot) override {
        if (text.empty()) return;
        const std::vector<std::pair<int, int>>& dots = Rendered(text, bold);
        for (const auto& [dx, dy] : dots) plot(x + dx, y + dy);
    }

  private:
    // The set pixels of a text, rendered once and kept.
    const std::vector<std::pair<int, int>>& Rendered(const std::string& text, bool bold) {
        auto key = std::make_pair(text, bold);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        std::vector<std::pair<int, int>> dots;
        SDL_Color black = {0, 0, 0, 255};
        if (SDL_Surface* s = TTF_RenderText_Solid(bold ? bold_ : regular_, text.c_str(), black)) {
            SDL_LockSurface(s);
            int top = (TTF_FontHeight(regular_) - Height()) / 2;
            for (int j = 0; j < s->h; ++j) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + j * s->pitch;
                for (int i = 0; i < s->w; ++i)
                    if (row[i]) dots.emplace_back(i, j - top);
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
        return cache_[key] = std::move(dots);
    }

    TTF_Font* regular_;
    TTF_Font* bold_;
    std::map<std::pair<std::string, bool>, std::vector<std::pair<int, int>>> cache_;
};

}  // namespace

bool InstallDialogFace(std::string& error) {
    static TtfFace* face = nullptr;
    if (face) {
        win::SetTextFace(face);
        return true;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    if (std::string f = pc::settings::DialogFontPath(); !f.empty()) {
        regular = TTF_OpenFont(f.c_str(), kPixelSize);
        bold = TTF_OpenFont(f.c_str(), kPixelSize);
        if (bold) TTF_SetFontStyle(bold, TTF_STYLE_BOLD);
    } else {
        regular = OpenFirst(kRegular, sizeof kRegular / sizeof kRegular[0]);
        bold = OpenFirst(kBold, sizeof kBold / sizeof kBold[0]);
    }
    if (!regular) {
        error = "cannot open Liberation Sans (install fonts-liberation, or set ZINE_FONT)";
        return false;
    }
    face = new TtfFace(regular, bold);
    win::SetTextFace(face);
    return true;
}

}  // namespace front
