// The resource script reader, on the saver's own script and on faults.
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/support.h"

namespace {

// Reads a file of the saver folder under ZINE_SOURCE, or under the current folder when that is not
// set. It also serves as the callback through which ParseRc opens the files a script names, so
// those are looked up next to the script.
bool OpenSaverFile(const std::string& name, std::string& out) {
    const char* src = std::getenv("ZINE_SOURCE");
    const std::filesystem::path path = std::string(src ? src : ".") + "/saver/" + name;
    // A missing file is reported as false, which lets ParseRc turn it into an error of its own.
    if (!std::filesystem::is_regular_file(path)) return false;
    out = tests::ReadAll(path);
    return true;
}

TEST(Resources, ReadsTheSaverScript) {
    std::string rc;
    ASSERT_TRUE(OpenSaverFile("whirl.rc", rc));
    win::Resources res;
    std::string error;
    ASSERT_TRUE(win::ParseRc(rc, OpenSaverFile, res, error)) << error;
    EXPECT_EQ(res.strings.at(1007), "ScreenSaver.Whirligram");
    EXPECT_EQ(res.strings.at(1004),
              "The values for New Password and Retype New Password do not match.\n\nTry again.");
    EXPECT_EQ(res.strings.at(506), "Longest");
    // Points into res.dialogs, so res must stay unchanged while it is used.
    const win::DialogTemplate* cfg = nullptr;
    for (const auto& d : res.dialogs)
        if (d.name == "#2003") cfg = &d;
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->caption, "Whirligram Screen Saver");
    EXPECT_EQ(cfg->font, "Helv");
    EXPECT_EQ(cfg->pointSize, 8);
    EXPECT_EQ((std::vector<int>{cfg->x, cfg->y, cfg->cx, cfg->cy}),
              (std::vector<int>{34, 32, 228, 117}));
    // One control of the dialog as the script must yield it.
    struct Want {
        int id;
        const char* cls;
        int x, y, cx, cy;
        // The kind of button, combo box or static text, compared after the higher style bits are
        // masked off.
        DWORD type;  // low style bits
        bool visible;
    };
    // The order is that of the script, since controls are compared by position. Group boxes and
    // static texts carry the id -1, so an id alone would not tell them apart. The last button is
    // the one hidden control.
    const Want want[] = {
        {-1, "BUTTON", 5, 7, 163, 30, BS_GROUPBOX, true},
        {104, "COMBOBOX", 56, 18, 106, 54, CBS_DROPDOWNLIST, true},
        {-1, "BUTTON", 5, 39, 163, 41, BS_GROUPBOX, true},
        {-1, "STATIC", 45, 49, 50, 8, SS_RIGHT, true},
        {105, "COMBOBOX", 97, 47, 65, 54, CBS_DROPDOWNLIST, true},
        {-1, "STATIC", 9, 66, 86, 10, SS_RIGHT, true},
        {106, "COMBOBOX", 97, 64, 65, 54, CBS_DROPDOWNLIST, true},
        {-1, "BUTTON", 5, 81, 163, 30, BS_GROUPBOX, true},
        {100, "BUTTON", 9, 94, 78, 10, BS_AUTOCHECKBOX, true},
        {101, "BUTTON", 97, 90, 66, 16, BS_PUSHBUTTON, true},
        {1, "BUTTON", 175, 11, 49, 16, BS_DEFPUSHBUTTON, true},
        {2, "BUTTON", 175, 30, 49, 16, BS_PUSHBUTTON, true},
        {103, "BUTTON", 175, 49, 49, 16, BS_PUSHBUTTON, true},
        {102, "BUTTON", 175, 68, 49, 16, BS_PUSHBUTTON, false},
    };
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(cfg->items.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const auto& it = cfg->items[i];
        const Want& w = want[i];
        SCOPED_TRACE("control " + std::to_string(i) + " " + it.text);
        EXPECT_EQ(it.id, w.id);
        EXPECT_EQ(it.cls, w.cls);
        EXPECT_EQ((std::vector<int>{it.x, it.y, it.cx, it.cy}),
                  (std::vector<int>{w.x, w.y, w.cx, w.cy}));
        // The low four bits hold the type; flags such as WS_VISIBLE lie above them and are checked
        // apart.
        EXPECT_EQ(it.style & 0xF, w.type);
        EXPECT_EQ((it.style & WS_VISIBLE) != 0, w.visible);
    }
    // The operator[] below would add an empty icon for a missing name, so its presence is checked
    // first.
    ASSERT_TRUE(res.icons.count("#100"));
    EXPECT_EQ(res.icons["#100"].width, 32);
    EXPECT_EQ(res.icons["#100"].height, 32);
}

// Each script must make ParseRc return false with a message that contains the needle, either the
// line number or the words that tell the user what is wrong.
TEST(Resources, FaultsAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        const char* script;
        const char* needle;
    };
    const Case cases[] = {
        {"unterminated string", "STRINGTABLE\nBEGIN\n 1 \"abc\nEND\n", "line 3"},
        {"unknown name", "X DIALOG 0, 0, 10, 10\nSTYLE WS_NOSUCH\nBEGIN\nEND\n",
         "unknown name WS_NOSUCH"},
        {"missing END", "STRINGTABLE\nBEGIN\n 1 \"a\"\n", "END was expected"},
        {"missing icon file", "1 ICON \"nothere.ico\"\n", "cannot open"},
        {"unsupported control", "X DIALOG 0,0,1,1\nBEGIN\n LISTBOX 1, 0, 0, 1, 1\nEND\n",
         "not supported"},
        {"too few numbers", "X DIALOG 0,0,1\nBEGIN\nEND\n", "comma"},
    };
    // Refuses each file, which is what the icon row needs.
    auto open = [](const std::string&, std::string&) { return false; };
    for (const Case& c : cases) {
        win::Resources res;
        std::string error;
        EXPECT_FALSE(win::ParseRc(c.script, open, res, error)) << c.name;
        EXPECT_NE(error.find(c.needle), std::string::npos) << c.name << ": " << error;
    }
}

// Sums beyond 64 bits wrap round as the compiler's own integers did; they
// never overflow.
TEST(Resources, SumsWrapRound) {
    const char* script =
        "X DIALOG (0x7FFFFFFFFFFFFFFF + 2), (-0x7FFFFFFFFFFFFFFF - 2), -(-0x7FFFFFFFFFFFFFFF - 1), "
        "(1 - 0x7FFFFFFFFFFFFFFF - 3)\nBEGIN\nEND\n";
    auto open = [](const std::string&, std::string&) { return false; };
    win::Resources res;
    std::string error;
    ASSERT_TRUE(win::ParseRc(script, open, res, error)) << error;
    ASSERT_EQ(res.dialogs.size(), 1u);
    const win::DialogTemplate& d = res.dialogs[0];
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{1, -1, 0, -1}));
}

TEST(Resources, IconReaderRefusesDamagedFiles) {
    std::string ico;
    ASSERT_TRUE(OpenSaverFile("whirl.ico", ico));
    win::Icon icon;
    std::string error;
    ASSERT_TRUE(win::ReadIco(ico, icon, error)) << error;
    // Pixels lie row by row, 32 to a row, so this is pixel 15 of row 15, at index 495.
    EXPECT_EQ(icon.pixels[size_t(15 * 32 + 15)], 0xFFFFFFu);  // the white pen point
    EXPECT_EQ(icon.pixels[0], 0u);
    // An icon file starts with 6 bytes of header and 16 for each directory entry, so the cut at 10
    // ends inside the first entry. The last cut lacks a single byte of the file.
    for (size_t cut : {size_t(0), size_t(10), size_t(30), ico.size() - 1}) {
        EXPECT_FALSE(win::ReadIco(ico.substr(0, cut), icon, error)) << "cut at " << cut;
    }
}

}  // namespace
