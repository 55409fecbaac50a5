// Printing on the exact bytes that reach LPT1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "helpfront/help_viewer.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "helpfront/tests/test_support.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/printer.h"
#include "platform/pc/test_hooks.h"
#include "tests/support/support.h"

namespace {

using helptest::TempDir;
using helptest::View;

std::string C80(const std::string& s) {
    return helpfront::CenterText(s, ' ', 80);
}

class Printing : public ::testing::Test {
  protected:
    void SetUp() override {
        helptest::Boot();
        lpt = (dir.path / "lpt1.prn").string();
        setenv("ZINE_LPT1", lpt.c_str(), 1);
        pc::printer::Close();
    }
    void TearDown() override {
        pc::printer::Close();
        pc::printer::ClearFault();
        unsetenv("ZINE_LPT1");
    }
    std::string Printed() {
        pc::printer::Close();
        return tests::ReadAll(lpt);
    }
    // Prints the file from the viewer: F5, Enter in the printer-ready box,
    // then time for the printing to finish.
    void Print(const std::string& file, const std::string& title,
               const std::string& extra = "wait 3000\n") {
        View(file, "key F5\nkey Enter\n" + extra, title);
    }
    TempDir dir;
    std::string lpt;
};

TEST_F(Printing, TitleBlockAndLines) {
    std::string f = dir.Write("t.txt",
                              "a\r\nb\tc\r\n\x10 arrow\r\nform\x0C"
                              "feed\r\nesc\x1B"
                              "eof\x1A"
                              "end\r\n");
    Print(f, "Whirligram Help");
    EXPECT_EQ(Printed(), C80("Whirligram Help") + "\r\n" + C80("from Zinewerks") + "\r\n" + "\r\n" +
                             "      a\r\n" + "      b        c\r\n" + "      > arrow\r\n" +
                             "      form feed\r\n" + "      esc eof end\r\n" + "\x0C");
    // Afterwards the key bar is bright again and the buffer is the viewer's.
    EXPECT_EQ(helptest::At(25, 2), 0x0E);
    EXPECT_TRUE(helpfront::TextWindow.Allocated);
    EXPECT_EQ(helpfront::LastPromptKey.Scan, 0) << "the last prompt key is forgotten";
}

TEST_F(Printing, NoTitleNoTitleBlock) {
    std::string f = dir.Write("t.txt", "one\r\ntwo\r\n");
    Print(f, "");
    EXPECT_EQ(Printed(), "      one\r\n      two\r\n\x0C");
}

TEST_F(Printing, SixtyLinePagesWithHeaders) {
    struct Case {
        const char* name;
        int lines;
        std::string title;
        std::string expectedTail;  // from the first page break on
    };
    auto header = [](const std::string& t, int page) {
        return "\x0C\r\n" + C80(t + "  -  Page " + std::to_string(page)) + "\r\n";
    };
    const Case cases[] = {
        // The 57th text line is line 60 of page 1: the break follows at once,
        // and page 2 holds only its header before the final form feed.
        {"57 lines with a title", 57, "T", "      Line 57" + header("T", 2) + "\r\n" + "\x0C"},
        {"58 lines with a title", 58, "T",
         "      Line 57" + header("T", 2) + "\r\n" + "      Line 58\r\n\x0C"},
        {"60 lines without a title", 60, "", "      Line 60" + header("", 2) + "\r\n" + "\x0C"},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        pc::printer::Close();
        std::remove(lpt.c_str());
        std::string f = dir.Write("t.txt", helptest::Lines(c.lines));
        Print(f, c.title);
        std::string out = Printed();
        size_t ff = out.find('\x0C');
        ASSERT_NE(ff, std::string::npos) << c.name;
        size_t cut = out.rfind("      Line", ff);
        EXPECT_EQ(out.substr(cut), c.expectedTail) << c.name;
        // Page 1 holds 60 printer lines before the break.
        size_t lineEnds = 0;
        for (size_t i = 0; i < cut; ++i) lineEnds += out[i] == '\n';
        EXPECT_EQ(lineEnds, 59u) << c.name;
    }
    // Page 3 begins with its header and line 115.
    helptest::Boot();
    pc::printer::Close();
    std::remove(lpt.c_str());
    Print(dir.Write("t.txt", helptest::Lines(120)), "RamLens Help");
    std::string out = Printed();
    std::string page3 = "      Line 114" + header("RamLens Help", 3) + "\r\n      Line 115\r\n";
    EXPECT_NE(out.find(page3), std::string::npos);
    EXPECT_EQ(out.back(), '\x0C');
    EXPECT_EQ(std::count(out.begin(), out.end(), '\x0C'), 3);
}

TEST_F(Printing, EscBeforeAndDuring) {
    std::string f = dir.Write("t.txt", helptest::Lines(120));
    View(f, "key F5\nkey Esc\nwait 200\n");
    EXPECT_EQ(Printed(), "") << "Esc in the printer-ready box sends nothing";
    EXPECT_EQ(helptest::At(25, 2), 0x0E) << "and the viewer redraws its key bar";

    helptest::Boot();
    Print(f, "T", "wait 30\nkey Esc\nwait 2000\n");
    std::string out = Printed();
    EXPECT_EQ(out.find('\x0C'), std::string::npos) << "no final form feed after Esc";
    size_t lines = std::count(out.begin(), out.end(), '\n');
    EXPECT_GT(lines, 3u);
    EXPECT_LT(lines, 60u);
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    EXPECT_FALSE(helpfront::LeaveFlag) << "the abort flag is cleared for the viewer";
}

TEST_F(Printing, PrinterFailureAnsweredYesAndNo) {
    std::string f = dir.Write("t.txt", "a\r\nb\r\n");
    const std::string whole =
        C80("T") + "\r\n" + C80("from Zinewerks") + "\r\n\r\n      a\r\n      b\r\n\x0C";
    // The seventh write ("      a") fails once; Y writes it again.
    pc::printer::InjectFault(6);
    Print(f, "T", "wait 50\nkey y\nwait 2000\n");
    EXPECT_EQ(Printed(), whole);

    // A printer that stays off: N aborts, nothing more is sent.
    helptest::Boot();
    pc::printer::Close();
    std::remove(lpt.c_str());
    pc::printer::InjectFault(6, true);
    View(f,
         "key F5\nkey Enter\nwait 50\nshot " + (dir.path / "ask.txt").string() +
             "\nkey n\nwait 2000\n",
         "T");
    pc::printer::ClearFault();
    EXPECT_EQ(Printed(), C80("T") + "\r\n" + C80("from Zinewerks") + "\r\n\r\n");
    const std::string shot = tests::ReadAll(dir.path / "ask.txt");
    EXPECT_NE(shot.find("Paper out or printer not ready."), std::string::npos);
    EXPECT_NE(shot.find("Try again?"), std::string::npos);
    EXPECT_NE(shot.find("Press Y or N."), std::string::npos);

    // The last form feed (the eleventh write) fails: a run-time error too.
    helptest::Boot();
    pc::printer::Close();
    std::remove(lpt.c_str());
    pc::printer::InjectFault(10);
    try {
        Print(f, "T");
        ADD_FAILURE() << "no run-time error for the last form feed";
    } catch (const helpfront::RunError& e) {
        EXPECT_EQ(e.Number, 159) << "printer out of paper";
    }
    pc::printer::ClearFault();
    EXPECT_EQ(Printed(), whole.substr(0, whole.size() - 1));
}

// A pipe that nobody reads is a printer that is not ready: the question
// comes at once, and N ends the printing.
TEST_F(Printing, APipeWithNoReaderAsksThePrinterQuestion) {
    std::string f = dir.Write("t.txt", "a\r\nb\r\n");
    const std::string pipe = (dir.path / "pipe").string();
    tests::MakeFifo(pipe);
    setenv("ZINE_LPT1", pipe.c_str(), 1);
    View(f,
         "key F5\nkey Enter\nwait 50\nshot " + (dir.path / "ask.txt").string() +
             "\nkey n\nwait 2000\n",
         "T");
    const std::string shot = tests::ReadAll(dir.path / "ask.txt");
    EXPECT_NE(shot.find("Paper out or printer not ready."), std::string::npos);
    EXPECT_NE(shot.find("Try again?"), std::string::npos);
}

// Printing from the middle of a word-processor document leaves the viewer
// filtering it as before.
TEST_F(Printing, WordProcessorFilterAfterPrinting) {
    std::string body;
    for (int i = 1; i <= 60; ++i) body += "Doc\xC3\x0C\xC3 " + std::to_string(i) + "\xA9x\x0A";
    std::string doc =
        std::string("\xFFWPC\x10\x00\x00\x00\x01\x0A\x00\x01\x00\x00\x00\x00", 16) + body;
    std::string f = dir.Write("d.txt", doc);
    View(f, "key PgDn\nkey F5\nkey Enter\nwait 3000\n", "T");
    EXPECT_EQ(helptest::Row(4).substr(12, 10), "Doc 20-x  ");
    EXPECT_TRUE(helpfront::TextWindow.WordProcessor);
    std::string out = Printed();
    EXPECT_NE(out.find("      Doc 1-x\r\n"), std::string::npos);
    EXPECT_EQ(out.find('\xC3'), std::string::npos);
}

// With no file handle left for printing, the open fails unnoticed and the
// size query after it ends the program as a run-time error.
TEST_F(Printing, NoHandleLeftIsARunError) {
    std::string f = dir.Write("t.txt", "a\r\n");
    pc::dos::InjectHandleFault(pc::dos::FileOp::Open, 4, 2);  // LPT1 and the viewer's open succeed
    try {
        Print(f, "T");
        FAIL() << "no run-time error";
    } catch (const helpfront::RunError& e) {
        EXPECT_EQ(e.Number, 6) << "the size of a handle that was never opened";
    }
    EXPECT_EQ(Printed(), "");
}

}  // namespace
