// Stored images: size, save and put with copy, XOR, OR, AND or NOT.
#include <algorithm>
#include <cstring>

#include "platform/graph/graph.h"
#include "platform/graph/internal.h"

namespace graph {

using namespace detail;

namespace {

// Rounds up to whole bytes: 11 pixels at 2 bits are 22 bits, and (22 + 7) / 8 gives 3.
uint32_t RowBytes(int width, int bpp) {
    return uint32_t((width * bpp + 7) / 8);
}

uint8_t ReadPixel(const uint8_t* row, int x, int bpp) {
    int bit = x * bpp;
    // The left pixel sits in the high bits: at 2 bits, x = 5 starts at bit 10, which is byte 1
    // with a shift of 8 - 2 - 2 = 4. A depth that divides 8 keeps each pixel inside one byte.
    int shift = 8 - bpp - (bit & 7);
    return uint8_t((row[bit >> 3] >> shift) & ((1 << bpp) - 1));
}

// Changes only this pixel's bits, so its neighbours in the same byte survive; bits of v above the
// depth are cut off.
void WritePixel(uint8_t* row, int x, int bpp, uint8_t v) {
    int bit = x * bpp;
    int shift = 8 - bpp - (bit & 7);
    uint8_t mask = uint8_t(((1 << bpp) - 1) << shift);
    row[bit >> 3] = uint8_t((row[bit >> 3] & ~mask) | ((v << shift) & mask));
}

}  // namespace

std::vector<uint8_t> EncodeImage(int width, int height, const uint8_t* indices, int bitsPerPixel) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || (bitsPerPixel != 2 && bitsPerPixel != 4)) return out;
    uint32_t rb = RowBytes(width, bitsPerPixel);
    out.assign(4 + size_t(rb) * size_t(height), 0);
    // The header stores size minus one: a width of 320 becomes 319, low byte 0x3F and high byte
    // 0x01.
    out[0] = uint8_t(width - 1);
    out[1] = uint8_t((width - 1) >> 8);
    out[2] = uint8_t(height - 1);
    out[3] = uint8_t((height - 1) >> 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WritePixel(&out[4 + size_t(y) * rb], x, bitsPerPixel,
                       indices[size_t(y) * size_t(width) + size_t(x)]);
    return out;
}

uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    return 4 + RowBytes(w, BitsPerPixel()) * uint32_t(h);
}

void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buf) {
    if (!Drawing()) return;
    int l = std::min(x1, x2), t = std::min(y1, y2);
    int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    int bpp = BitsPerPixel();
    uint32_t rb = RowBytes(w, bpp);
    auto* out = static_cast<uint8_t*>(buf);
    out[0] = uint8_t(w - 1);
    out[1] = uint8_t((w - 1) >> 8);
    out[2] = uint8_t(h - 1);
    out[3] = uint8_t((h - 1) >> 8);
    // WritePixel leaves the spare bits at a row's end alone, so clearing first makes them 0
    // whatever buf held.
    std::memset(out + 4, 0, size_t(rb) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            WritePixel(out + 4 + size_t(y) * rb, x, bpp, GetPixel(int16_t(l + x), int16_t(t + y)));
}

void PutImage(int16_t x, int16_t y, const void* buf, PutOp op) {
    if (!Drawing()) return;
    if (op < CopyPut || op > NotPut) return Fail(InvalidParameter);
    const auto* in = static_cast<const uint8_t*>(buf);
    int w = (in[0] | (in[1] << 8)) + 1, h = (in[2] | (in[3] << 8)) + 1;
    int bpp = BitsPerPixel();
    uint8_t mask = uint8_t((1 << bpp) - 1);
    // The header holds no depth, so the rows only line up if the image was stored at the current
    // mode's bits per pixel.
    uint32_t rb = RowBytes(w, bpp);
    GraphState& s = state();
    // These limits keep the direct framebuffer writes on the screen: with h = 11, y = -5 visits
    // rows 5 to 10 and y = 195 visits rows 0 to 4.
    int y0 = std::max(0, -int(y)), y1 = std::min(h, kHeight - y);
    int x0 = std::max(0, -int(x)), x1 = std::min(w, kWidth - x);
    for (int r = y0; r < y1; ++r) {
        const uint8_t* row = in + 4 + size_t(r) * rb;
        uint8_t* line = s.pixels.data() + size_t(y + r) * kWidth;
        for (int c = x0; c < x1; ++c) {
            uint8_t v = ReadPixel(row, c, bpp);
            uint8_t* dst = line + (x + c);
            switch (op) {
                case CopyPut:
                    *dst = v;
                    break;
                case XorPut:
                    *dst = uint8_t((*dst ^ v) & mask);
                    break;
                case OrPut:
                    *dst = uint8_t((*dst | v) & mask);
                    break;
                case AndPut:
                    *dst = uint8_t(*dst & v);
                    break;
                // ~v also sets the bits above the depth; the mask drops them, so 5 becomes 10 at 4
                // bits.
                case NotPut:
                    *dst = uint8_t(~v & mask);
                    break;
            }
        }
    }
    Changed();
}

}  // namespace graph
