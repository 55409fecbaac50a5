// The screen the windows draw on: its size, its pixels and the empty desktop.
#include "platform/win/desktop.h"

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
    pc::settings::ScreenSize(width, height);  // ZINE_SCREEN, when set
    Desktop& d = desktop();
    d.width = width;
    d.height = height;
    d.pixels.assign(size_t(width) * size_t(height), kDesktop);
    d.dirty = RECT{0, 0, width, height};
    pc::Screen& s = pc::screen();
    s.kind = pc::Screen::Pixels;
    s.width = width;
    s.height = height;
    s.render = [](std::vector<uint32_t>& rgb) { rgb = desktop().pixels; };
    StartPointer(width, height);
    ScreenTouched();
}

}  // namespace win

using namespace win;

int WINAPI GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return desktop().width;
    if (index == SM_CYSCREEN) return desktop().height;
    return 0;
}
