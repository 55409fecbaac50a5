// Profile files: lookups and edits on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/password_hash.h"
#include "platform/win/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    win::ProfileText p = win::ParseProfile(bytes);
    // Fed in two pieces (split where the first byte says), the parser reads
    // the same lines, and with a line limit the same lines cut short.
    const size_t split = size ? data[0] % (size + 1) : 0;
    win::ProfileParser pieces(8);
    pieces.Feed(bytes.data(), split);
    pieces.Feed(bytes.data() + split, size - split);
    win::ProfileText cut = pieces.Finish();
    if (cut.lines.size() != p.lines.size() || cut.byteOrderMark != p.byteOrderMark)
        __builtin_trap();
    for (size_t i = 0; i < p.lines.size(); ++i)
        if (cut.lines[i] != p.lines[i].substr(0, 8)) __builtin_trap();
    std::string value;
    win::ProfileLookup(p, "ScreenSaver.Whirligram", "ModuleIndex", value);
    // A password record is taken apart, not derived (a record may ask for
    // seconds of work); one that cannot be read opens with the empty password.
    if (win::ProfileLookup(p, "ScreenSaver", "Password", value) && !win::IsPasswordRecord(value) &&
        !win::CheckPassword("", value))
        __builtin_trap();
    win::ProfileSet(p, "ScreenSaver.Whirligram", "Speed", "5");
    win::ProfileSet(p, "ScreenSaver", "Password", nullptr);
    win::ProfileSet(p, "x", nullptr, nullptr);
    std::string again = win::ProfileBytes(p);
    win::ProfileText q = win::ParseProfile(again);
    if (!win::ProfileLookup(q, "screensaver.whirligram", "SPEED", value) || value != "5")
        __builtin_trap();
    return 0;
}
