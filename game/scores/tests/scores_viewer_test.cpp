// The text viewer: reading the line store, paging, and what the window
// shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/run_error.h"
#include "game/scores/tests/scores_fixture.h"
#include "game/scores/text_viewer.h"
#include "platform/graph/graph.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/keyboard.h"

using namespace game;
using namespace scorestest;

namespace {

// Checks the viewer at three levels: ParseTextLines and LoadTextLines on their own, MovePage with
// SettlePage as plain arithmetic, and the whole viewer driven by scheduled keys and clicks. Screen
// tests compare the pixels of one run with those of another, and sample an open window in a
// callback, because ShowHelpText and ShowAboutText return only after it is left. StartScreen sets
// the paths and a fresh scratch folder, so files are written and paths changed after it. The last
// test holds the shipped texts to the limits of window, store and paper.
std::string Numbered(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// The first line is stored before the end of the data is tested, so even empty data gives Count 1
// and the check of the last line can index Count - 1.
TEST(TextLines, ReadingTheStore) {
    struct Case {
        const char* name;
        std::string data;
        int count;
        std::string first, last;
    };
    const std::string long60(60, 'x');
    // The literal with Ctrl-Z is split in two because \x1A followed directly by c would be read as
    // one longer hex escape.
    const Case cases[] = {
        {"an empty file gives one empty line", "", 1, "", ""},
        {"a final line end adds no line", "abc\r\n", 1, "abc", "abc"},
        {"a last line without its end", "abc\r\ndef", 2, "abc", "def"},
        {"an empty last line", "abc\r\n\r\n", 2, "abc", ""},
        {"lines are cut to 51 characters", long60 + "\r\nb\r\n", 2, std::string(51, 'x'), "b"},
        {"Ctrl-Z ends the file",
         "a\r\nb\r\n\x1A"
         "c\r\n",
         2, "a", "b"},
        {"the store holds 200 lines", Numbered(250), 200, "line 1", "line 200"},
        {"LF line ends", "a\nb\n", 2, "a", "b"},
    };
    for (const Case& c : cases) {
        LineStore store;
        ParseTextLines(c.data, store);
        EXPECT_EQ(store.Count, c.count) << c.name;
        EXPECT_EQ(store.Lines[0], c.first) << c.name;
        EXPECT_EQ(store.Lines[store.Count - 1], c.last) << c.name;
    }
}

// The message has 17 characters before the name and 18 after it, so a name longer than 16 pushes
// its end past the cut at 51. C:\BIN\PYROCAT.WAR has 18 characters and costs two stars; the name
// with ZINEWE~1 has 23 and costs seven characters.
TEST(TextLines, AMissingFileGivesTheNotAvailableLine) {
    LineStore store;
    LoadTextLines("X.HLP", store);
    EXPECT_EQ(store.Count, 1);
    EXPECT_EQ(store.Lines[0], "^C *** TEXT FILE X.HLP NOT AVAILABLE ***");
    // A host path is named as the program sees it on its PC, so the line
    // still says what is missing.
    LoadTextLines("/home/player/games/zinewerks/PYROCAT.HLP", store);
    EXPECT_EQ(store.Lines[0], "^C *** TEXT FILE C:\\ZINEWE~1\\PYROCAT.HLP NOT AVAILA");
    LoadTextLines("/a/very/long/folder/name/that/goes/on/bin/PYROCAT.WAR", store);
    EXPECT_EQ(store.Lines[0], "^C *** TEXT FILE C:\\BIN\\PYROCAT.WAR NOT AVAILABLE *");
}

// Anything but a regular file is a text that is not available, at once; of
// a text that never ends only the store's 200 lines are read.
TEST(TextLines, ReadingTakesNoMoreThanTheStoreFromAnyKindOfFile) {
    std::string lines;
    for (int k = 1; k <= 300; ++k) lines += "line " + std::to_string(k) + "\r\n";
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        int count;
        std::string last;  // the store's last line; "" for the not-available line
    };
    // Zeros are neither a line end nor a Ctrl-Z, so the hole forms a single line, kept as 51 zero
    // characters. That string has a length, so it is not mistaken for the empty one that stands
    // for the not-available line.
    const Case cases[] = {
        {"a FIFO nobody writes", [](const std::string& p) { tests::MakeFifo(p); }, 1, ""},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, 1, ""},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, 1, ""},
        {"300 lines, then 4 GiB of hole",
         [&](const std::string& p) { tests::MakeSparseFile(p, lines, uint64_t(4) << 30); }, 200,
         "line 200"},
        {"4 GiB of zeros: one line",
         [](const std::string& p) { tests::MakeSparseFile(p, "", uint64_t(4) << 30); }, 1,
         std::string(TextLineLength, '\0')},
    };
    for (const Case& c : cases) {
        StartScreen(true, false);
        // The folder is fresh, so the path names nothing yet; create_symlink would fail on an
        // existing name.
        c.make(HelpPath);
        LineStore store;
        LoadTextLines(HelpPath, store);
        EXPECT_EQ(store.Count, c.count) << c.name;
        const std::string want =
            c.last.empty()
                ? ("^C *** TEXT FILE " + pc::dos::PcPath(HelpPath) + " NOT AVAILABLE ***")
                      .substr(0, 51)
                : c.last;
        EXPECT_EQ(store.Lines[store.Count - 1], want) << c.name;
    }
}

// first..last after each key, and the prompt when the page was redrawn.
TEST(Paging, WindowsAndPromptsAtTheEdges) {
    struct Step {
        int16_t key;
        int first, last;
        const char* prompt;  // nullptr: not redrawn
    };
    struct Case {
        const char* name;
        int16_t count;
        std::vector<Step> steps;
    };
    // Last starts at 15. With 40 lines PgDn gives 30 and then 40, capped at the count, so the
    // second one moves only ten lines; PgUp gives 25 and then the floor of 15. That is why 11..25
    // turns up on the way back instead of 16..30.
    const Case cases[] = {
        {"10 lines",
         10,
         {{KeyPgDn, 1, 10, "PageUp for "},
          {KeyUp, 1, 10, nullptr},
          {KeyPgUp, 1, 10, nullptr},
          {KeyDown, 1, 10, nullptr}}},
        {"15 lines",
         15,
         {{KeyDown, 1, 15, "PageUp for "}, {KeyPgDn, 1, 15, nullptr}, {KeyUp, 1, 15, nullptr}}},
        {"40 lines",
         40,
         {{KeyPgDn, 16, 30, "PageDown/PageUp for "},
          {KeyPgDn, 26, 40, "PageUp for "},
          {KeyPgDn, 26, 40, nullptr},
          {KeyPgUp, 11, 25, "PageDown/PageUp for "},
          {KeyPgUp, 1, 15, "PageDown for "},
          {KeyUp, 1, 15, nullptr},
          {KeyDown, 2, 16, "PageDown/PageUp for "},
          {KeyUp, 1, 15, "PageDown for "}}},
    };
    for (const Case& c : cases) {
        ViewerPage page;
        int i = 0;
        for (const Step& s : c.steps) {
            ++i;
            MovePage(page, c.count, s.key);
            PageTurn turn = SettlePage(page, c.count);
            EXPECT_EQ(FirstShownLine(page.Last), s.first) << c.name << " step " << i;
            // Last may exceed the count: with 10 lines Up raises it to the floor of 15, so the
            // last line on view is the smaller of the two.
            EXPECT_EQ(std::min<int>(page.Last, c.count), s.last) << c.name << " step " << i;
            EXPECT_EQ(turn.Redraw, s.prompt != nullptr) << c.name << " step " << i;
            if (s.prompt) {
                EXPECT_EQ(turn.Prompt, s.prompt) << c.name << " step " << i;
            }
        }
    }
}

// The window area of the viewer's panel.
std::vector<uint8_t> WindowPixels() {
    std::vector<uint8_t> out;
    // 184 is the bottom edge ClearWindow uses without a mouse, so the two prompt lines are
    // compared as well.
    for (int y = 38; y <= 184; ++y)
        for (int x = 10; x <= 307; ++x) out.push_back(graph::GetPixel(int16_t(x), int16_t(y)));
    return out;
}

// Shows a text and returns the window as it stood after the keys.
std::vector<uint8_t> ViewAfter(const std::string& text, const std::vector<std::string>& keys,
                               bool mouse, const char* shot = nullptr) {
    StartScreen(true, mouse);
    WriteAll(HelpPath, text);
    std::vector<uint8_t> seen;
    // The keys go in from 100 ms on, one a millisecond, and the picture is taken at 2000 ms, after
    // the viewer has handled them. The Esc pushed then is what lets ShowHelpText return.
    Front().KeysAt(100, keys);
    Front().At(2000, [&] {
        seen = WindowPixels();
        if (shot) Shot(shot);
        pc::bios::PushKey(0x011B);  // Esc
    });
    ShowHelpText();
    EXPECT_EQ(KeyCode, KeyEsc);
    return seen;
}

// DrawPage drops two characters from a line that starts with ^, whatever the second one is, and a
// lone ^ becomes an empty line, so the bare text must give the same pixels.
TEST(Viewer, MarkersAreNeverShown) {
    auto marked = ViewAfter("^Cabc\r\n^Xdef\r\n^^ghi\r\n^\r\nplain\r\n", {}, false);
    auto bare = ViewAfter("abc\r\ndef\r\nghi\r\n\r\nplain\r\n", {}, false);
    EXPECT_EQ(marked, bare);
}

TEST(Viewer, KeysPageTheWindowLikeTheRules) {
    // 40 lines: PgDn twice and PgUp once show 11..25, the same as Down ten
    // times from the start.
    auto paged =
        ViewAfter(Numbered(40), {"PgDn", "PgDn", "PgUp"}, false, "scores_help_viewer_keys");
    auto stepped = ViewAfter(
        Numbered(40),
        {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}, false);
    EXPECT_EQ(paged, stepped);
    auto start = ViewAfter(Numbered(40), {}, false);
    EXPECT_NE(paged, start);
    // 10 lines: PgDn only changes the prompt; Up then leaves it so.
    auto ten = ViewAfter(Numbered(10), {}, false);
    auto tenDown = ViewAfter(Numbered(10), {"PgDn"}, false);
    auto tenDownUp = ViewAfter(Numbered(10), {"PgDn", "Up", "PgUp"}, false);
    EXPECT_NE(ten, tenDown);
    EXPECT_EQ(tenDown, tenDownUp);
}

TEST(Viewer, ButtonsPageAndExit) {
    auto clicked = [] {
        StartScreen(true, true);
        WriteAll(AboutPath, Numbered(40));
        // The click points are button centres: PgDn starts at 120, 170 and is 35 by 13, so its
        // middle is near 137, 176.
        Front().ClickAt(100, 137, 176);  // PgDn
        Front().At(1000, [] { Shot("scores_about_viewer"); });
        Front().ClickAt(1500, 217, 176);  // Exit
        // Taken before the viewer opens, so the comparison shows that leaving puts back what the
        // panel covered.
        auto before = Pixels();
        ShowAboutText();
        EXPECT_EQ(Pixels(), before);
    };
    clicked();
    // Enter, Space and the right button leave as Esc does.
    for (const char* key : {"Enter", "Space"}) {
        StartScreen(true, false);
        // No text is written here, so the viewer opens on the not-available line and must still be
        // left by the same keys.
        Front().KeysAt(100, {key});
        ShowHelpText();
        EXPECT_EQ(KeyCode, KeyEsc) << key;
    }
    StartScreen(true, true);
    // The point 5, 5 is on no button: the right button leaves wherever the pointer is.
    Front().ClickAt(100, 5, 5, 2);
    ShowHelpText();
    EXPECT_EQ(KeyCode, KeyEsc);
}

TEST(Viewer, ShotsOfTheShippedTexts) {
    // The texts as they ship, beside the program.
    const char* bin = std::getenv("ZINE_BIN");
    ASSERT_NE(bin, nullptr);
    StartScreen(true, true);
    // Has to follow StartScreen, which sets HelpPath to the scratch folder.
    HelpPath = std::string(bin) + "/PYROCAT.HLP";
    Front().At(500, [] { Shot("scores_help_viewer"); });
    Front().KeysAt(600, {"Esc"});
    ShowHelpText();
    StartScreen(false, false);
    AboutPath = std::string(bin) + "/PYROCAT.WAR";
    Front().At(500, [] { Shot("scores_about_viewer_cga_keys"); });
    Front().KeysAt(600, {"Esc"});
    ShowAboutText();
    StartScreen(true, false);
    HelpPath = ScratchDir() + "/NOPE.HLP";
    Front().At(500, [] { Shot("scores_viewer_not_available"); });
    Front().KeysAt(600, {"Esc"});
    ShowHelpText();
}

}  // namespace

namespace {

// The shipped texts fit the window on screen and 80 columns on paper.
TEST(ShippedTexts, FitTheWindowAndThePaper) {
    const char* bin = std::getenv("ZINE_BIN");
    ASSERT_NE(bin, nullptr);
    for (const char* name : {"PYROCAT.HLP", "PYROCAT.WAR"}) {
        StartScreen(true, false);
        const std::string path = std::string(bin) + "/" + name;
        const std::string raw = ReadAll(path);
        ASSERT_FALSE(raw.empty()) << name;
        LineStore store;
        ParseTextLines(raw, store);
        EXPECT_GT(store.Count, ViewerPageLines) << name << ": a single page shows no paging";
        // TextWidth depends on the current font, so the viewer's small font is chosen before
        // measuring.
        graph::SetTextStyle(graph::Font::Small, graph::HorizDir, 0);
        for (int i = 0; i < store.Count; ++i) {
            // Measures the text without its marker, as DrawPage draws it. It starts at x 15 and
            // may reach 306, one pixel short of the window's right edge at 307.
            std::string shown = store.Lines[i].substr(store.Lines[i].rfind('^', 0) == 0 ? 2 : 0);
            EXPECT_LE(15 + graph::TextWidth(shown), 306)
                << name << " line " << i + 1 << ": " << shown;
        }
        // Every source line is whole in the store (nothing cut at 51).
        size_t pos = 0;
        // Finds the lines again in the raw bytes by CR LF alone, without TextReader. A line of 52
        // characters fails here, and so does a file with bare LF ends.
        for (int i = 0; i < store.Count; ++i) {
            size_t end = raw.find("\r\n", pos);
            EXPECT_EQ(raw.substr(pos, end - pos), store.Lines[i]) << name << " line " << i + 1;
            pos = end + 2;
        }
        PrintTextLines(store, false);
        const std::string printed = Printed();
        pos = 0;
        // Walks the printed bytes, so indents and joined ^W halves count towards the 80 columns,
        // as does a form feed at the start of a line.
        for (size_t end; (end = printed.find("\r\n", pos)) != std::string::npos; pos = end + 2)
            EXPECT_LE(end - pos, 80u) << name << ": " << printed.substr(pos, end - pos);
        WriteAll(ScratchDir() + "/" + name + ".prn", printed);
    }
}

}  // namespace
