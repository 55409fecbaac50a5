// The Windows layer's desktop on the page: the screen saver full window, or
// its settings dialog on a desktop just the dialog's size, as the window
// front end shows it. Only what changed on the desktop goes to the canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/front/web/atlas_face.h"
#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_front.h"
#include "platform/front/web/page_program.h"
#include "platform/pc/dos.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/machine.h"
#include "platform/pc/program_name.h"
#include "platform/win/host.h"

namespace front {

namespace {

// Where the page puts the dialog face it ships.
constexpr const char* kDialogFace = "/zine/fonts/dialog.face";
// The picture is redrawn at most this often, as in the window.
constexpr uint64_t kPresentGapMs = 15;
// The longest a desktop sleeps when no timer is due sooner.
constexpr uint32_t kQuietDesktopMs = 80;

class DesktopPageFront : public PageFront {
  public:
    DesktopPageFront() : PageFront(false) {}

    void Idle() override {
        // Until input comes or the layer's next timer is due (the saver's
        // next batch, a caret's blink), and no later than a picture held
        // back by the present gap is due. Each wake costs the tab more than
        // the work done in it, so it wakes no more often than that.
        Show();
        const win::Desktop& d = win::desktop();
        uint32_t due = std::clamp<uint32_t>(d.idleMs, 1, kQuietDesktopMs);
        if (d.dirty.left < d.dirty.right && d.dirty.top < d.dirty.bottom)
            due = std::min<uint32_t>(due, uint32_t(kPresentGapMs));
        Yield(due, true);
    }

  protected:
    void Show() override {
        win::Desktop& d = win::desktop();
        bool hide = !d.cursorShown;
        if (int(hide) != pointerHidden_) {
            pointerHidden_ = hide;
            zine_page_pointer_hidden(hide);
        }
        if (!shownOnce_) {
            d.Touch(0, 0, d.width, d.height);
            shownOnce_ = true;
        }
        if (d.dirty.left >= d.dirty.right || d.dirty.top >= d.dirty.bottom) return;
        uint64_t now = Millis();
        if (now - lastPresent_ < kPresentGapMs) return;
        lastPresent_ = now;
        lastChange_ = now;
        int left = std::max(0, int(d.dirty.left)), top = std::max(0, int(d.dirty.top));
        int right = std::min(d.width, int(d.dirty.right)),
            bottom = std::min(d.height, int(d.dirty.bottom));
        d.dirty = RECT{0, 0, 0, 0};
        if (right <= left || bottom <= top || d.pixels.size() < size_t(d.width) * size_t(d.height))
            return;
        SendChanged(d, left, top, right, bottom);
    }

    // The touched rectangle holds more than what changed (a curve's box holds
    // mostly what was there): it is compared with what the page shows, tile
    // by tile, and only runs of changed tiles go to the page.
    void SendChanged(const win::Desktop& d, int left, int top, int right, int bottom) {
        size_t all = size_t(d.width) * size_t(d.height);
        if (shown_.size() != all) {
            shown_.assign(all, 0);
            Send(d, 0, 0, d.width, d.height);
            return;
        }
        for (int ty = top - top % kTile; ty < bottom; ty += kTile) {
            int y0 = std::max(ty, top), y1 = std::min(ty + kTile, bottom);
            int runStart = -1;
            for (int tx = left - left % kTile;; tx += kTile) {
                bool changed = false;
                if (tx < right) {
                    int x0 = std::max(tx, left), x1 = std::min(tx + kTile, right);
                    for (int y = y0; y < y1 && !changed; ++y) {
                        size_t at = size_t(y) * size_t(d.width);
                        changed = std::memcmp(&d.pixels[at + size_t(x0)], &shown_[at + size_t(x0)],
                                              size_t(x1 - x0) * sizeof(uint32_t)) != 0;
                    }
                }
                if (changed && runStart < 0) runStart = std::max(tx, left);
                if (!changed && runStart >= 0) {
                    Send(d, runStart, y0, std::min(tx, right), y1);
                    runStart = -1;
                }
                if (tx >= right) break;
            }
        }
    }

    void Send(const win::Desktop& d, int left, int top, int right, int bottom) {
        int w = right - left, h = bottom - top;
        rgba_.resize(size_t(w) * size_t(h) * 4);
        uint8_t* out = rgba_.data();
        for (int y = top; y < bottom; ++y) {
            size_t at = size_t(y) * size_t(d.width) + size_t(left);
            const uint32_t* row = &d.pixels[at];
            std::memcpy(&shown_[at], row, size_t(w) * sizeof(uint32_t));
            for (int x = 0; x < w; ++x) {
                uint32_t p = row[x];
                *out++ = uint8_t(p >> 16);
                *out++ = uint8_t(p >> 8);
                *out++ = uint8_t(p);
                *out++ = 0xFF;
            }
        }
        zine_page_pixels(d.width, d.height, left, top, w, h, rgba_.data());
    }

    void OnKey(const page::KeyPress& k, bool down) override {
        if (!down) return;
        // A lone Shift, Ctrl or Alt is a key of its own to Windows.
        if (k.key == "Shift" || k.key == "Control" || k.key == "Alt") {
            int vk = k.key == "Shift" ? VK_SHIFT : k.key == "Control" ? VK_CONTROL : VK_MENU;
            win::ReportKey(vk, 0, k.alt && vk != VK_MENU, k.shift);
            return;
        }
        PageFront::OnKey(k, down);
    }

    void OnFocus(bool gained) override {
        if (gained) {
            hadFocus_ = true;
        } else if (hadFocus_) {
            win::ReportActivation(false);
        }
    }

  private:
    int pointerHidden_ = -1;
    bool shownOnce_ = false;
    bool hadFocus_ = false;
    uint64_t lastPresent_ = 0;
    std::vector<uint8_t> rgba_;
    std::vector<uint32_t> shown_;  // the desktop as the page has it
    static constexpr int kTile = 32;
};

}  // namespace

int RunWindowsProgramOnPage(int argc, char** argv,
                            int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int)) {
    pc::ResetMachine();
    pc::dos::SetProgramPath(argv[0]);
    static DesktopPageFront page;
    pc::SetFrontEnd(&page);
    std::string error;
    if (!InstallAtlasFace(kDialogFace, error)) pc::Complain(error);
    int width = 640, height = 480;
    std::string caption;
    if (!win::SaverSettingsShape(argc, argv, width, height, caption))
        zine_page_desktop_size(&width, &height);
    int code = 0;
    try {
        code = win::RunProgram(argc, argv, width, height, winMain);
    } catch (const pc::ExitRequest& e) {  // the page's Close, pressed twice
        code = e.code;
    }
    pc::SetFrontEnd(nullptr);
    return code;
}

}  // namespace front
