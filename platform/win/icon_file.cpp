// The reader of .ico files: the first image of the file, as 0xRRGGBB pixels
// and a mask of where it covers the background.
#include <cstdint>
#include <string>

#include "platform/win/resources.h"

namespace win {

namespace {

uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Where the parts of the icon's bitmap lie: the palette after the header,
// the color bits (rows bottom up), then the mask of one bit a pixel.
struct IconLayout {
    int width = 0, height = 0;
    uint16_t bits = 0;
    uint32_t colors = 0;  // palette entries; 0 above 8 bits a pixel
    size_t palette = 0, xorAt = 0, xorStride = 0, andAt = 0, andStride = 0;
};

// Takes the first image out of the file into img and finds its parts; the
// fault, or null when the image is whole.
const char* Layout(const std::string& b, std::string& img, IconLayout& l) {
    if (b.size() < 22 || Le16(b, 0) != 0 || Le16(b, 2) != 1 || Le16(b, 4) == 0)
        return "not an icon file";
    uint32_t size = Le32(b, 14), offset = Le32(b, 18);
    if (offset > b.size() || size > b.size() - offset || size < 40)
        return "icon image out of the file";
    img = b.substr(offset, size);
    if (Le32(img, 0) < 40) return "icon image is not a bitmap";
    int32_t w = int32_t(Le32(img, 4)), h2 = int32_t(Le32(img, 8));
    uint16_t bits = Le16(img, 14);
    if (w <= 0 || w > 256 || h2 <= 0 || h2 > 512 || h2 % 2) return "icon size out of range";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return "icon colour depth not supported";
    int h = h2 / 2;
    uint32_t colors = Le32(img, 32);
    if (bits <= 8 && (colors == 0 || colors > (1u << bits))) colors = 1u << bits;
    if (bits > 8) colors = 0;
    size_t pal = Le32(img, 0);
    if (pal > img.size()) return "icon header too long";
    l.width = w;
    l.height = h;
    l.bits = bits;
    l.colors = colors;
    l.palette = pal;
    l.xorAt = pal + size_t(colors) * 4;
    l.xorStride = ((size_t(w) * bits + 31) / 32) * 4;
    l.andStride = ((size_t(w) + 31) / 32) * 4;
    l.andAt = l.xorAt + l.xorStride * size_t(h);
    if (l.andAt + l.andStride * size_t(h) > img.size()) return "icon bits missing";
    return nullptr;
}

uint32_t RgbAt(const std::string& img, size_t p) {
    return uint32_t(uint8_t(img[p + 2])) << 16 | uint32_t(uint8_t(img[p + 1])) << 8 |
           uint8_t(img[p]);
}

// Pixel x, y (from the top) as 0xRRGGBB; transparent where the mask says so
// or, at 32 bits, where its alpha is below half.
uint32_t PixelAt(const std::string& img, const IconLayout& l, int x, int y, bool& transparent) {
    size_t row = l.xorAt + size_t(l.height - 1 - y) * l.xorStride;
    size_t mrow = l.andAt + size_t(l.height - 1 - y) * l.andStride;
    transparent = (uint8_t(img[mrow + size_t(x) / 8]) >> (7 - x % 8)) & 1;
    if (l.bits <= 8) {
        size_t bit = size_t(x) * l.bits;
        uint32_t idx =
            (uint8_t(img[row + bit / 8]) >> (8 - l.bits - bit % 8)) & ((1u << l.bits) - 1);
        return idx < l.colors ? RgbAt(img, l.palette + idx * 4) : 0;
    }
    size_t p = row + size_t(x) * (l.bits / 8);
    if (l.bits == 32 && uint8_t(img[p + 3]) < 128) transparent = true;
    return RgbAt(img, p);
}

}  // namespace

bool ReadIco(const std::string& b, Icon& out, std::string& error) {
    std::string img;
    IconLayout l;
    if (const char* why = Layout(b, img, l)) {
        error = why;
        return false;
    }
    out.width = l.width;
    out.height = l.height;
    out.pixels.assign(size_t(l.width) * size_t(l.height), 0);
    out.opaque.assign(size_t(l.width) * size_t(l.height), 0);
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            bool transparent = false;
            size_t k = size_t(y) * size_t(l.width) + size_t(x);
            out.pixels[k] = PixelAt(img, l, x, y, transparent);
            out.opaque[k] = transparent ? 0 : 1;
        }
    return true;
}

}  // namespace win
