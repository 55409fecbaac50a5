// The screen the windows draw on: its size, its pixels and the empty desktop.
#include "platform/win/desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/pc/screen.h"
#include "platform/pc/settings.h"
#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/painter.h"

namespace win {

Desktop& desktop() {
    static Desktop d;
    return d;
}

void ScreenTouched() {
    pc::ScreenChanged();
}

void StartDesktop(int width, int height) {
    // Comes first because it may change both values, and everything below is sized from them.
    pc::settings::ScreenSize(width, height);  // ZINE_SCREEN, when set
    Desktop& d = desktop();
    d.width = width;
    d.height = height;
    d.ownPixels.assign(size_t(width) * size_t(height), kDesktop);
    // A view of ownPixels, so it must be set again whenever that vector is refilled.
    d.pixels = d.ownPixels;
    // Rounded up, so a partial tile at the edge counts: with tiles of 16, a width of 100 needs 7.
    d.tilesAcross = (width + Desktop::kTile - 1) / Desktop::kTile;
    d.touchedTiles.assign(
        size_t(d.tilesAcross) * size_t((height + Desktop::kTile - 1) / Desktop::kTile), 0);
    d.dirty = RECT{0, 0, 0, 0};
    d.Touch(0, 0, width, height);
    pc::Screen& s = pc::screen();
    s.kind = pc::Screen::Pixels;
    s.width = width;
    s.height = height;
    // Looks up the pixels at each call, so it keeps working after MoveScreenTo has moved them.
    s.render = [](std::vector<uint32_t>& rgb) {
        rgb.assign(desktop().pixels.begin(), desktop().pixels.end());
    };
    StartPointer(width, height);
    ScreenTouched();
}

bool MoveScreenTo(uint32_t* pixels, int width, int height) {
    Desktop& d = desktop();
    if (!pixels || width != d.width || height != d.height) return false;
    // The picture is copied and the view moved before the old memory is freed, since the view may
    // still point into it. The new memory must stay valid until KeepScreenInOwnMemory copies the
    // picture back.
    if (pixels != d.pixels.data()) std::copy(d.pixels.begin(), d.pixels.end(), pixels);
    d.pixels = std::span<uint32_t>(pixels, d.pixels.size());
    std::vector<uint32_t>().swap(d.ownPixels);  // the memory goes back
    return true;
}

void KeepScreenInOwnMemory() {
    Desktop& d = desktop();
    if (d.pixels.data() == d.ownPixels.data()) return;
    d.ownPixels.assign(d.pixels.begin(), d.pixels.end());
    d.pixels = d.ownPixels;
}

void TakeChanges(std::vector<RECT>& out) {
    Desktop& d = desktop();
    out.clear();
    if (d.dirty.left >= d.dirty.right) return;
    const int k = Desktop::kTile;
    // The dirty rectangle limits which tiles are looked at. Its bottom and right are exclusive,
    // hence the - 1: with tiles of 16, a bottom of 32 ends at row 1.
    for (int ty = d.dirty.top / k; ty <= (d.dirty.bottom - 1) / k; ++ty) {
        uint8_t* row = &d.touchedTiles[size_t(ty) * size_t(d.tilesAcross)];
        for (int tx = d.dirty.left / k; tx <= (d.dirty.right - 1) / k; ++tx) {
            if (!row[tx]) continue;
            // Neighbouring touched tiles in a row become one rectangle, cut off at the screen's
            // edge. With tiles of 16, tiles 2 to 4 of row 1 give 32, 16, 80, 32. Their marks are
            // cleared, so the next call reports only newer changes.
            int first = tx;
            while (tx + 1 < d.tilesAcross && row[tx + 1]) ++tx;
            for (int i = first; i <= tx; ++i) row[i] = 0;
            out.push_back(RECT{first * k, ty * k, std::min((tx + 1) * k, d.width),
                               std::min((ty + 1) * k, d.height)});
        }
    }
    d.dirty = RECT{0, 0, 0, 0};
}

}  // namespace win

using namespace win;

int WINAPI GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return desktop().width;
    if (index == SM_CYSCREEN) return desktop().height;
    return 0;
}
