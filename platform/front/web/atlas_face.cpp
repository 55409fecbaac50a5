/*
 * Loads a prerendered dialog font from a byte file and draws text with it. Parse fills the glyph
 * and kerning tables through Reader; Width and Draw both go through Layout, so measured and drawn
 * lines agree. InstallAtlasFace loads the face and hands it to the Windows layer.
 */
#include "platform/front/web/atlas_face.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace front {

namespace {

constexpr int kFirst = 32;

// A read past the end gives 0 and clears ok for good, so a caller can read several fields and
// check once. It refers to the bytes without copying them, so they must outlive it.
struct Reader {
    const std::string& b;
    size_t at = 0;
    bool ok = true;
    int U8() {
        if (at >= b.size()) {
            ok = false;
            return 0;
        }
        return uint8_t(b[at++]);
    }
    int I8() { return int8_t(uint8_t(U8())); }
    int U16() {
        // Read on its own line because the operands of | have no fixed order, and the low byte
        // comes first.
        int lo = U8();
        return lo | U8() << 8;
    }
};

}  // namespace

// Fills the members as it reads, so a face that returned false may be partly overwritten and
// should not be used.
bool AtlasFace::Parse(const std::string& bytes, std::string& error) {
    if (bytes.compare(0, 6, "ZFACE2") != 0) {
        error = "the dialog face file is not a face file";
        return false;
    }
    Reader r{bytes, 6};
    height_ = r.U8();
    top_ = r.U8();
    for (Style& s : styles_) {
        for (Glyph& g : s.glyphs) {
            g.advance = r.I8();
            g.left = r.I8();
            g.right = r.I8();
            int n = r.U16();
            if (!r.ok || n > 4096) break;
            g.dots.clear();
            for (int i = 0; i < n && r.ok; ++i) {
                // x is taken before y is read in the call, which keeps the file's order.
                int x = r.I8();
                g.dots.emplace_back(int8_t(x), int8_t(r.I8()));
            }
        }
        s.kerning.clear();
        int pairs = r.U16();
        for (int i = 0; i < pairs && r.ok; ++i) {
            int a = r.U8(), b = r.U8();
            // Goes through 16 bits to regain the sign: 0xFFC0 becomes -64, one pixel back.
            s.kerning[{uint8_t(a), uint8_t(b)}] = int16_t(uint16_t(r.U16()));
        }
    }
    // Leftover bytes are refused as well as missing ones.
    if (!r.ok || r.at != bytes.size() || height_ <= 0) {
        error = "the dialog face file is cut short or damaged";
        return false;
    }
    return true;
}

const AtlasFace::Glyph* AtlasFace::GlyphOf(const Style& s, uint8_t c) const {
    if (c < kFirst) return nullptr;
    return &s.glyphs[c - kFirst];
}

void AtlasFace::Layout(const std::string& text, const Style& s, std::vector<int>& pens, int& left,
                       int& width) const {
    // As the font library lays out a line: the pen moves by each advance
    // and the pair kerning; the line spans every glyph's ink and advance.
    int pen64 = 0, lo = 0, hi = 0;
    pens.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t c = uint8_t(text[i]);
        if (i > 0) {
            auto k = s.kerning.find({uint8_t(text[i - 1]), c});
            if (k != s.kerning.end()) pen64 += k->second;
        }
        int pen = pen64 >> 6;  // the whole pixel at or left of the pen
        // Pushed even for characters without a glyph, so pens[i] always belongs to text[i].
        pens.push_back(pen);
        if (const Glyph* g = GlyphOf(s, c)) {
            lo = std::min(lo, pen + g->left);
            // Ink may pass the advance: at pen 10 with advance 7 and right 8, the line reaches 18
            // but the next pen is 17.
            hi = std::max(hi, pen + std::max(g->advance, g->right));
            pen64 += g->advance * 64;
        }
    }
    left = lo;
    width = hi - lo;
}

int AtlasFace::Width(const std::string& text, bool bold) {
    if (text.empty()) return 0;
    std::vector<int> pens;
    int left = 0, width = 0;
    Layout(text, styles_[bold ? 1 : 0], pens, left, width);
    return width;
}

void AtlasFace::Draw(const std::string& text, bool bold, int x, int y,
                     const std::function<void(int, int)>& plot) {
    if (text.empty()) return;
    const Style& s = styles_[bold ? 1 : 0];
    std::vector<int> pens;
    int left = 0, width = 0;
    Layout(text, s, pens, left, width);
    // Subtracting left puts the line's left edge at x: with left = -1 everything moves one pixel
    // right.
    for (size_t i = 0; i < text.size(); ++i)
        if (const Glyph* g = GlyphOf(s, uint8_t(text[i])))
            for (const auto& [dx, dy] : g->dots) plot(x + pens[i] - left + dx, y + dy - top_);
}

bool InstallAtlasFace(const std::string& path, std::string& error) {
    // Loaded once and kept: after a success later calls ignore path and install the same face,
    // while a failure leaves this null so the next call tries again.
    static AtlasFace* face = nullptr;
    if (!face) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        auto* f = new AtlasFace;
        if (!in || !f->Parse(ss.str(), error)) {
            if (error.empty()) error = "cannot read the dialog face " + path;
            delete f;
            return false;
        }
        face = f;
    }
    win::SetTextFace(face);
    return true;
}

}  // namespace front
