// The help programs on the terminal types people have: each runs in tmux
// under a TERM of the table, its screen is read back with its attributes
// (capture-pane -e) and keys come by send-keys, as tmux sends them whatever
// TERM inside says. Skipped without tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

const char* const kTerms[] = {"linux", "screen", "xterm", "xterm-256color", "tmux-256color"};

// One cell of a captured screen: its character (UTF-8) and how tmux holds
// its attributes. Colours are 0..255, -1 the terminal's default.
struct Cell {
    std::string ch = " ";
    int fg = -1, bg = -1;
    bool bold = false, dim = false, invisible = false, reverse = false;
};
using Screen = std::vector<std::vector<Cell>>;

void ApplySgr(const std::string& params, Cell& pen) {
    std::vector<int> p;
    std::string n;
    for (size_t i = 0; i <= params.size(); ++i) {
        if (i == params.size() || params[i] == ';') {
            p.push_back(n.empty() ? 0 : std::stoi(n));
            n.clear();
        } else {
            n += params[i];
        }
    }
    for (size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0) {
            pen = Cell{};
        } else if (v == 1) {
            pen.bold = true;
        } else if (v == 2) {
            pen.dim = true;
        } else if (v == 7) {
            pen.reverse = true;
        } else if (v == 8) {
            pen.invisible = true;
        } else if (v == 22) {
            pen.bold = pen.dim = false;
        } else if (v == 27) {
            pen.reverse = false;
        } else if (v == 28) {
            pen.invisible = false;
        } else if (v >= 30 && v <= 37) {
            pen.fg = v - 30;
        } else if (v == 39) {
            pen.fg = -1;
        } else if (v >= 40 && v <= 47) {
            pen.bg = v - 40;
        } else if (v == 49) {
            pen.bg = -1;
        } else if (v >= 90 && v <= 97) {
            pen.fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            pen.bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? pen.fg : pen.bg) = p[i + 2];
            i += 2;
        }
    }
}

// capture-pane -e output to cells; the attributes carry on from line to line.
Screen ParseCapture(const std::string& text) {
    Screen s(1);
    Cell pen;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            s.emplace_back();
            ++i;
        } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = text.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
            if (end == std::string::npos) break;
            if (text[end] == 'm') ApplySgr(text.substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else {
            size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            Cell cell = pen;
            cell.ch = text.substr(i, len);
            s.back().push_back(cell);
            i += len;
        }
    }
    return s;
}

// The cell at a row and column counted from 1, as the PC counts them.
Cell At(const Screen& s, int row, int col) {
    if (row < 1 || row > int(s.size()) || col < 1 || col > int(s[size_t(row - 1)].size()))
        return Cell{};
    return s[size_t(row - 1)][size_t(col - 1)];
}

// What the eye gets from a cell's character.
bool ShowsNothing(const Cell& c) {
    return c.ch == " " || c.invisible;
}
// Dark grey: colour 8, or black made bright by bold as on terminals of 8 colours.
bool DarkGrey(const Cell& c) {
    return !ShowsNothing(c) && !c.reverse && (c.fg == 8 || (c.fg == 0 && c.bold));
}
// Yellow: colour 11, or brown made bright by bold.
bool Yellow(const Cell& c) {
    return !ShowsNothing(c) && (c.fg == 11 || (c.fg == 3 && c.bold));
}

std::string Describe(const Cell& c) {
    return "'" + c.ch + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
           (c.bold ? " bold" : "") + (c.dim ? " dim" : "") + (c.invisible ? " invisible" : "") +
           (c.reverse ? " reverse" : "");
}

// A tmux server of the test's own, with the help programs and their texts
// in a scratch folder.
class Tmux : public ::testing::Test {
  protected:
    void SetUp() override {
        if (tests::RunCommand("command -v tmux").code != 0) GTEST_SKIP() << "tmux is not installed";
        const char* bin = std::getenv("ZINE_BIN");
        ASSERT_TRUE(bin);
        for (const auto& e : fs::directory_iterator(bin)) {
            std::string name = e.path().filename().string();
            if (name == "whirlhlp" || name == "lenshelp" || name == "whirl" ||
                e.path().extension() == ".tll" || e.path().extension() == ".txt")
                fs::copy_file(e.path(), work_.path / name);
        }
        static int servers = 0;
        socket_ = "zine-terms-" + std::to_string(getpid()) + "-" + std::to_string(++servers);
        // A session that lives through the whole test, so the server stays.
        ASSERT_EQ(Run("new-session -d -s keep -x 80 -y 25 'sleep 600'").code, 0);
    }
    void TearDown() override { Run("kill-server"); }

    tests::RunResult Run(const std::string& args) {
        return tests::RunCommand("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
    }

    // Starts `command` in an 80x25 session named `name` under TERM=term;
    // the pane stays after the command ends, with its status below (the $
    // escaped, so it is the pane's shell that reads it, not ours).
    void Start(const std::string& name, const std::string& term, const std::string& command) {
        std::string line = "cd '" + work_.path.string() + "' && env TERM=" + term +
                           " ZINE_LPT1=lpt1.prn " + command + "; echo EXIT=\\$?; sleep 60";
        ASSERT_EQ(Run("new-session -d -s " + name + " -x 80 -y 25 \"" + line + "\"").code, 0);
    }
    std::string Text(const std::string& name) { return Run("capture-pane -p -t " + name).out; }
    Screen Cells(const std::string& name) {
        return ParseCapture(Run("capture-pane -p -e -t " + name).out);
    }
    void Keys(const std::string& name, const std::string& keys) {
        Run("send-keys -t " + name + " " + keys);
    }
    // Waits up to 10 s for a text to be on the screen (or, `gone`, off it).
    bool WaitFor(const std::string& name, const std::string& text, bool gone = false) {
        for (int i = 0; i < 100; ++i) {
            if ((Text(name).find(text) != std::string::npos) != gone) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    tests::ScratchFolder work_{"terms-tmux"};
    std::string socket_;
};

// The frame's shadow column 79 is 0xDD in dark grey on black, the line of
// 0xDC below the title in /M has attribute 0 (nothing shows); the name
// "Zinewerks" is yellow. Not every terminal type has an invisible attribute,
// and on 8 colours dark grey is bold black, so these are the cells that
// came out bright or visible.
TEST_F(Tmux, TheLookHoldsOnEveryTerminalType) {
    for (const char* term : kTerms) {
        std::string t = term;
        std::replace(t.begin(), t.end(), '-', '_');
        Start("colour_" + t, term, "./lenshelp");
        Start("mono_" + t, term, "./lenshelp /M");
    }
    for (const char* term : kTerms) {
        std::string t = term;
        std::replace(t.begin(), t.end(), '-', '_');
        for (const std::string& name : {"colour_" + t, "mono_" + t})
            ASSERT_TRUE(WaitFor(name, "A NOTE BEFORE YOU START")) << term << ", " << name << ":\n"
                                                                  << Text(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Screen colour = Cells("colour_" + t), mono = Cells("mono_" + t);
        EXPECT_TRUE(Yellow(At(colour, 1, 2)))
            << term << ": row 1 column 2 is " << Describe(At(colour, 1, 2));
        for (int row = 3; row <= 23; ++row) {
            Cell c = At(colour, row, 79);
            EXPECT_TRUE(DarkGrey(c) && c.ch == "\u258C")
                << term << ": row " << row << " column 79 is " << Describe(c);
        }
        Cell bottom = At(colour, 23, 40);
        EXPECT_TRUE(DarkGrey(bottom) && bottom.ch == "\u2584")
            << term << ": row 23 column 40 is " << Describe(bottom);
        for (int col = 1; col <= 80; ++col) {
            Cell c = At(mono, 2, col);
            EXPECT_TRUE(ShowsNothing(c))
                << term << ", /M: row 2 column " << col << " is " << Describe(c);
        }
    }
}

// A terminal that cannot move the cursor is told so in one line, with the
// program's name, and the start fails as other start failures do; no TERM,
// or one the system does not know, is taken for a plain VT100.
TEST_F(Tmux, TermsThatCannotDrawOrAreNotKnown) {
    struct Case {
        const char* name;
        const char* term;
        const char* command;
        const char* shows;
    };
    const Case cases[] = {
        {"dumb", "dumb", "./lenshelp",
         "lenshelp: this terminal (TERM=dumb) cannot move the cursor; try TERM=vt100.\nEXIT=2"},
        {"unset", "xterm", "env -u TERM ./lenshelp", "A NOTE BEFORE YOU START"},
        {"unknown", "no-such-terminal", "./lenshelp", "A NOTE BEFORE YOU START"},
    };
    for (const Case& c : cases) Start(c.name, c.term, c.command);
    for (const Case& c : cases)
        EXPECT_TRUE(WaitFor(c.name, c.shows)) << c.name << ":\n" << Text(c.name);
}

// Home, End and the function keys as tmux sends them, whatever the terminal
// description inside says they are.
TEST_F(Tmux, KeysWorkWhateverTermSays) {
    for (const char* term : kTerms) {
        std::string name = term;
        std::replace(name.begin(), name.end(), '-', '_');
        Start(name, term, "./whirlhlp");
    }
    for (const char* term : kTerms) {
        std::string name = term;
        std::replace(name.begin(), name.end(), '-', '_');
        auto step = [&](const char* keys, const char* text, bool gone) {
            if (*keys) Keys(name, keys);
            EXPECT_TRUE(WaitFor(name, text, gone))
                << term << ": after " << keys << (gone ? " still " : " never ") << "\"" << text
                << "\"\n"
                << Text(name);
        };
        step("", "Space Continue", false);
        step("F1", "Available Commands in Help Viewer:", false);
        step("Enter", "Available Commands in Help Viewer:", true);
        step("Escape", "Space Done", false);
        step("End", " - END OF TEXT - ", false);
        step("Home", " - END OF TEXT - ", true);
        step("F10", "EXIT=0", false);
    }
}

// whirlhlp started from the menu shell runs the saver after its help; with
// no display the saver says so under the help's last screen, and the help
// program ends as it always does.
TEST_F(Tmux, TheSaverAfterTheHelpSaysThereIsNoDisplay) {
    Start("launch", "tmux-256color", "env -u DISPLAY -u WAYLAND_DISPLAY ./whirlhlp /TOVU");
    ASSERT_TRUE(WaitFor("launch", "Space Continue")) << Text("launch");
    Keys("launch", "Escape");
    ASSERT_TRUE(WaitFor("launch", "Space Done")) << Text("launch");
    Keys("launch", "Escape");
    EXPECT_TRUE(WaitFor("launch", "EXIT=0")) << Text("launch");
    std::string screen = Text("launch");
    EXPECT_NE(screen.find("whirl: no display to show the window on; set DISPLAY to the X display"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("script ran out"), std::string::npos) << screen;
}

}  // namespace
