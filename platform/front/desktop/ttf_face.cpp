#include "platform/front/desktop/ttf_face.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/pc/host_library.h"
#include "platform/pc/program_name.h"
#include "platform/pc/settings.h"

namespace front {

namespace {

// 8 * 96 / 72 = 10.67, rounded up to 11.
constexpr int kPixelSize = 11;  // 8 points on a 96-dpi screen

const char* const kRegular[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};
const char* const kBold[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
};

// The font library is loaded when the first text is measured or drawn: a
// saver that only draws its curves never maps it, nor the font, shaping
// and image libraries it brings along.
struct FontLibrary {
    void* handle = nullptr;
    // decltype takes just the type from the header, so the program needs no link to the font
    // library; the pointers stay null until LoadFontLibrary fills them.
    decltype(&TTF_WasInit) wasInit = nullptr;
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
    decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
    decltype(&TTF_SizeText) sizeText = nullptr;
    decltype(&TTF_RenderText_Solid) renderTextSolid = nullptr;
    decltype(&TTF_FontHeight) fontHeight = nullptr;
    // From SDL, which the font library brings along.
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_FreeSurface) freeSurface = nullptr;
};

// All or nothing: one missing function makes the whole load fail.
bool LoadFontLibrary(FontLibrary& ttf) {
    ttf.handle = pc::hostlib::Open("libSDL2_ttf-2.0.so.0");
    if (!ttf.handle) return false;
    void* h = ttf.handle;
    if (pc::hostlib::Find(h, ttf.wasInit, "TTF_WasInit") &&
        pc::hostlib::Find(h, ttf.init, "TTF_Init") &&
        pc::hostlib::Find(h, ttf.openFont, "TTF_OpenFont") &&
        pc::hostlib::Find(h, ttf.setFontStyle, "TTF_SetFontStyle") &&
        pc::hostlib::Find(h, ttf.setFontHinting, "TTF_SetFontHinting") &&
        pc::hostlib::Find(h, ttf.sizeText, "TTF_SizeText") &&
        pc::hostlib::Find(h, ttf.renderTextSolid, "TTF_RenderText_Solid") &&
        pc::hostlib::Find(h, ttf.fontHeight, "TTF_FontHeight") &&
        pc::hostlib::Find(h, ttf.getError, "SDL_GetError") &&
        pc::hostlib::Find(h, ttf.freeSurface, "SDL_FreeSurface"))
        return true;
    dlclose(h);
    // The functions already found lie in the library just closed, so their pointers must not
    // survive it.
    ttf = {};
    return false;
}

// The first of the paths that can be read.
const char* FirstReadable(const char* const* paths, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (FILE* f = std::fopen(paths[i], "rb")) {
            std::fclose(f);
            return paths[i];
        }
    return nullptr;
}

class TtfFace : public win::TextFace {
  public:
    TtfFace(std::string regular, std::string bold)
        : regularPath_(std::move(regular)), boldPath_(std::move(bold)) {}
    // Fixed, so a layout can ask for it without loading the font; Rendered centres the real font
    // height on it.
    int Height() override { return 13; }
    int Width(const std::string& text, bool bold) override {
        // Without a font a text is taken as 6 pixels a byte, so "OK" is 12 wide. An empty text is
        // 0 wide and does not load the library.
        if (text.empty() || !Open()) return int(text.size()) * 6;
        int w = 0, h = 0;
        ttf_.sizeText(bold ? bold_ : regular_, text.c_str(), &w, &h);
        return w;
    }
    void Draw(const std::string& text, bool bold, int x, int y,
              const std::function<void(int, int)>& plot) override {
        if (text.empty() || !Open()) return;
        // The reference points into cache_, whose entries do not move when others are added.
        const std::vector<std::pair<int, int>>& dots = Rendered(text, bold);
        for (const auto& [dx, dy] : dots) plot(x + dx, y + dy);
    }

  private:
    // Loads the library and opens the faces the first time; false (said
    // once on standard error) when that cannot be done.
    bool Open() {
        if (tried_) return regular_ != nullptr;
        tried_ = true;
        std::string error;
        if (!LoadFontLibrary(ttf_)) {
            error = "cannot load the font library (libSDL2_ttf)";
        } else if (!ttf_.wasInit() && ttf_.init() != 0) {
            error = std::string("cannot start the font library: ") + ttf_.getError();
        } else {
            regular_ = ttf_.openFont(regularPath_.c_str(), kPixelSize);
            bold_ = boldPath_.empty() ? nullptr : ttf_.openFont(boldPath_.c_str(), kPixelSize);
            if (bold_ && boldPath_ == regularPath_) ttf_.setFontStyle(bold_, TTF_STYLE_BOLD);
            if (!bold_) bold_ = regular_;
            if (!regular_) error = "cannot open the font " + regularPath_;
        }
        if (!regular_) {
            pc::Complain(error);
            return false;
        }
        for (TTF_Font* f : {regular_, bold_}) ttf_.setFontHinting(f, TTF_HINTING_MONO);
        return true;
    }

    // The set pixels of a text, rendered once and kept.
    const std::vector<std::pair<int, int>>& Rendered(const std::string& text, bool bold) {
        // Bold is part of the key since the same text has other dots in it. Entries are never
        // dropped, and a text that failed to render is kept as an empty list.
        auto key = std::make_pair(text, bold);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        std::vector<std::pair<int, int>> dots;
        SDL_Color black = {0, 0, 0, 255};
        if (SDL_Surface* s = ttf_.renderTextSolid(bold ? bold_ : regular_, text.c_str(), black)) {
            // A surface of its own making, in plain memory: no locking.
            int top = (ttf_.fontHeight(regular_) - Height()) / 2;
            // A solid rendering has one byte a pixel, 0 for the background. Rows move up by top:
            // with a font height of 15, top is (15 - 13) / 2 = 1 and surface row 1 lands on y 0.
            for (int j = 0; j < s->h; ++j) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + j * s->pitch;
                for (int i = 0; i < s->w; ++i)
                    if (row[i]) dots.emplace_back(i, j - top);
            }
            ttf_.freeSurface(s);
        }
        return cache_[key] = std::move(dots);
    }

    std::string regularPath_, boldPath_;
    bool tried_ = false;
    FontLibrary ttf_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    std::map<std::pair<std::string, bool>, std::vector<std::pair<int, int>>> cache_;
};

}  // namespace

bool InstallDialogFace(std::string& error) {
    // Made once and never deleted, as the layer goes on using it; later calls just install it
    // again.
    static TtfFace* face = nullptr;
    if (face) {
        win::SetTextFace(face);
        return true;
    }
    // Only whether the font is there is looked at now; it is opened with
    // the first text.
    std::string regular, bold;
    // A font named in the settings is the only one tried: if it cannot be read, the call fails
    // without falling back to the lists above.
    if (std::string f = pc::settings::DialogFontPath(); !f.empty()) {
        if (FILE* file = std::fopen(f.c_str(), "rb")) {
            std::fclose(file);
            regular = bold = f;
        }
    } else {
        const char* r = FirstReadable(kRegular, sizeof kRegular / sizeof kRegular[0]);
        const char* b = FirstReadable(kBold, sizeof kBold / sizeof kBold[0]);
        // Either may be null, which a std::string must not be given. A missing bold file is no
        // failure; Open copes with an empty path.
        if (r) regular = r;
        if (b) bold = b;
    }
    if (regular.empty()) {
        error = "cannot open Liberation Sans (install fonts-liberation, or set ZINE_FONT)";
        return false;
    }
    face = new TtfFace(regular, bold);
    win::SetTextFace(face);
    return true;
}

}  // namespace front
