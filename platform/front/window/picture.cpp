#include "platform/front/window/picture.h"

#include <algorithm>

namespace front {

Rect FitPicture(int w, int h) {
    Rect r;
    int n = std::min(w / 320, h / 240);
    if (n >= 1) {
        r.w = 320 * n;
        r.h = 240 * n;
    } else if (w * 3 >= h * 4) {  // too small for 1x: keep 4:3 as well as we can
        r.h = std::max(h, 1);
        r.w = std::max(r.h * 4 / 3, 1);
    } else {
        r.w = std::max(w, 1);
        r.h = std::max(r.w * 3 / 4, 1);
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

void PointerToDriver(const Rect& picture, int px, int py, int& x, int& y) {
    int sx = picture.w > 0 ? int((int64_t(px - picture.x) * 320) / picture.w) : 0;
    int sy = picture.h > 0 ? int((int64_t(py - picture.y) * 200) / picture.h) : 0;
    x = std::clamp(sx, 0, 319) * 2;
    y = std::clamp(sy, 0, 199);
}

std::vector<PictureRow> PictureRows(const Rect& picture) {
    // The screen n times its size, sharp, then smoothed to the picture's
    // height: row y samples that tall image at its centre, between two of
    // its rows, which are the same screen row except where two meet.
    const int n = std::max(1, picture.w / 320);
    const int tall = 200 * n;
    std::vector<PictureRow> rows(size_t(std::max(picture.h, 0)));
    for (int y = 0; y < picture.h; ++y) {
        // In 256ths of a row of the tall image, from the centre of its row 0.
        int64_t at = (int64_t(2 * y + 1) * tall * 128) / picture.h - 128;
        int64_t k = at >= 0 ? at / 256 : -1;
        int weight = int(at - k * 256);
        if (k < 0) k = 0, weight = 0;
        int64_t next = std::min<int64_t>(k + 1, tall - 1);
        PictureRow& r = rows[size_t(y)];
        r.upper = int16_t(k / n);
        r.lower = int16_t(next / n);
        r.weight = r.upper == r.lower ? 0 : uint16_t(weight);
    }
    return rows;
}

std::vector<int16_t> PictureColumns(const Rect& picture) {
    std::vector<int16_t> columns(size_t(std::max(picture.w, 0)));
    for (int x = 0; x < picture.w; ++x) columns[size_t(x)] = int16_t(int64_t(x) * 320 / picture.w);
    return columns;
}

void DrawPictureSpan(const uint32_t* screen, const std::vector<PictureRow>& rows,
                     const std::vector<int16_t>& columns, int y0, int y1, int x0, int x1,
                     uint32_t* out, int pitch) {
    for (int y = y0; y < y1; ++y) {
        const PictureRow& r = rows[size_t(y)];
        const uint32_t* upper = screen + r.upper * 320;
        const uint32_t* lower = screen + r.lower * 320;
        uint32_t* to = out + size_t(y) * size_t(pitch);
        const uint32_t w = r.weight, keep = 256 - w;
        for (int x = x0; x < x1; ++x) {
            uint32_t a = upper[columns[size_t(x)]];
            if (w == 0) {
                to[x] = a;
                continue;
            }
            uint32_t b = lower[columns[size_t(x)]];
            uint32_t rb =
                (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
            uint32_t g =
                (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * w + 0x008000u) >> 8) & 0x00FF00u;
            to[x] = rb | g;
        }
    }
}

}  // namespace front
