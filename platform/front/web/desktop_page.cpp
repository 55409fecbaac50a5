// The Windows layer's desktop on the page: the screen saver full window, or
// its settings dialog on a desktop just the dialog's size, as the window
// front end shows it. Only what changed on the desktop goes to the canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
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
        if (d.pixels.size() < size_t(d.width) * size_t(d.height)) return;
        // Only the tiles the layer drew on, a run of them at a time.
        win::TakeChanges(changes_);
        for (const RECT& c : changes_)
            Send(d, int(c.left), int(c.top), int(c.right), int(c.bottom));
    }

    void Send(const win::Desktop& d, int left, int top, int right, int bottom) {
        int w = right - left, h = bottom - top;
        if (w <= 0 || h <= 0) return;
        rgba_.resize(size_t(w) * size_t(h) * 4);
        uint8_t* out = rgba_.data();
        for (int y = top; y < bottom; ++y) {
            const uint32_t* row = &d.pixels[size_t(y) * size_t(d.width) + size_t(left)];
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
    std::vector<RECT> changes_;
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
