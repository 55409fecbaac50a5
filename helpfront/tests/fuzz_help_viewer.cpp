// libFuzzer target for the viewer: the first bytes of an input are keys, the
// rest is the help text. Every key the viewer knows (printing and the help
// screen included) moves through arbitrary text; the run must end with the
// viewer closed and the line count within its limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "helpfront/build_constants.h"
#include "helpfront/direct_video.h"
#include "helpfront/help_main.h"
#include "helpfront/help_print.h"
#include "helpfront/help_viewer.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "helpfront/tests/fuzz_text_file.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/text/video.h"

namespace {

struct TooManyKeys {};

struct KeyFront : pc::FrontEnd {
    const uint8_t* keys = nullptr;
    size_t count = 0, next = 0;
    uint64_t now = 0;
    void Poll() override {
        if (pc::bios::KeyWaiting()) return;
        static const uint16_t kKeys[] = {0x4700, 0x4F00, 0x5000, 0x4D00, 0x0F09, 0x4800,
                                         0x4B00, 0x0F00, 0x5100, 0x4900, 0x1C0D, 0x3B00,
                                         0x3C00, 0x3F00, 0x1579, 0x316E, 0x3920, 0x1E61};
        if (next > count + 64) throw TooManyKeys{};
        pc::bios::PushKey(next < count ? kKeys[keys[next] % (sizeof kKeys / sizeof kKeys[0])]
                                       : 0x011B);
        ++next;
    }
    void Idle() override { ++now; }
    uint64_t Millis() override { return now; }
    uint32_t TimeOfDayMs() override { return uint32_t(43200000 + now); }
    void Today(int& y, int& m, int& d, int& wd) override {
        y = 1993;
        m = 12;
        d = 20;
        wd = 1;
    }
    void Sleep(uint32_t ms) override { now += ms; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace helpfront;
    static KeyFront front;
    if (size < 1) return 0;
    size_t nkeys = data[0] % 32;
    if (size < 1 + nkeys) return 0;
    setenv("ZINE_LPT1", "/dev/null", 1);
    pc::SetFrontEnd(nullptr);
    pc::ResetMachine();
    text::InstallVideo({});
    ResetHelpFront();
    SelectBuild(kLensBuild);
    const std::string path = FuzzTextFile(
        std::string(reinterpret_cast<const char*>(data + 1 + nkeys), size - 1 - nkeys));
    front = KeyFront{};
    front.keys = data + 1;
    front.count = nkeys;
    pc::SetFrontEnd(&front);
    DetectDisplay();
    PrinterInit();
    SetColorRoles();
    try {
        ViewHelpText(3, 12, 20, 67, path, "Fuzz", "Done", "Exits Help", 0);
        if (ViewerActive || Viewer.LineCount > kMaxLines) __builtin_trap();
    } catch (const TooManyKeys&) {
    } catch (const RunError&) {
    }
    PrinterDone();
    pc::SetFrontEnd(nullptr);
    return 0;
}
