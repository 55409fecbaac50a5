// The line reader: line ends, tabs, word wrap, the word-processor filter,
// the mark-up codes and the buffer discipline on files larger than it.
#include <gtest/gtest.h>

#include "helpfront/help_main.h"
#include "helpfront/help_reader.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "helpfront/tests/test_support.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/test_hooks.h"

namespace {

using helpfront::HelpFile;
using helptest::TempDir;

// Checks ReadHelpLine by writing chosen bytes to a temporary file, reading them line by line and
// comparing text, attribute and position with expected values. Most tests go through ReadAll,
// which opens the file, reads its size, allocates the text window and then loops to the end; that
// order matters, since the size bounds the loop and the reader works through the window. Build,
// heap limit and colour settings are global, so Boot runs before each test, and again inside tests
// that change them from case to case.
struct Read {
    std::string text;
    uint8_t attr;
    int32_t start, consumed;
};

// Every line of the bytes, read straight through as printing does.
std::vector<Read> ReadAll(const std::string& bytes, int width = 65, int16_t* section = nullptr) {
    TempDir dir;
    std::string path = dir.Write("t.txt", bytes);
    HelpFile f;
    EXPECT_EQ(helpfront::OpenHelpFile(f, path), 0);
    helpfront::ReadHelpFileSize(f);
    helpfront::AllocTextWindow(true);
    std::vector<Read> out;
    int32_t pos = 0;
    int16_t none = 0;
    // The caller's counter is used directly when one is passed, so its value carries from line to
    // line and can be checked afterwards; otherwise a local zero stands in.
    int16_t& sec = section ? *section : none;
    // The cap of 5000 lines, with the break on a line that consumed nothing, ends the loop even if
    // the reader stops advancing, so a broken reader fails a comparison instead of hanging the
    // test.
    while (pos < int32_t(f.Size) && out.size() < 5000) {
        Read r{};
        r.start = pos;
        helpfront::ReadHelpLine(f, pos, r.text, r.attr, true, width, sec);
        r.consumed = pos - r.start;
        out.push_back(r);
        if (r.consumed == 0) break;
    }
    helpfront::CloseHelpFile(f);
    helpfront::FreeTextWindow();
    return out;
}

std::vector<std::string> Texts(const std::vector<Read>& rs) {
    std::vector<std::string> t;
    for (auto& r : rs) t.push_back(r.text);
    return t;
}

// Takes the length from the array, less the closing NUL, so zero bytes inside the literal survive.
// Building the string from a plain pointer would stop at the first of them, as in the parameters
// of the D0h code below.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

// Builds a document: a 16-byte header with the offset of the text at bytes 4 and 5, low byte
// first, then the body at that offset. For 300 the two bytes are 2Ch 01h and 284 X's follow the
// header. docOffset must be at least 16, because the resize would otherwise cut the header short.
std::string Wp(const std::string& body, uint16_t docOffset = 16) {
    std::string h = "\xFFWPC";
    h += char(docOffset & 0xFF);
    h += char(docOffset >> 8);
    h += std::string(2, '\0');
    h += std::string("\x01\x0A\x00\x01", 4);
    h += std::string(4, '\0');
    h.resize(docOffset, 'X');  // a prefix the reader must skip
    return h + body;
}

class Reader : public ::testing::Test {
  protected:
    void SetUp() override { helptest::Boot(); }
};

TEST_F(Reader, LineEndsOfEveryKind) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Whole lists are compared, so a spurious empty line fails too: a line end at the very end of
    // the file starts no further line. Literals are split after a hex escape because a following c
    // or d would be taken as another hex digit.
    const Case cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lone LF", "ab\ncd\n", {"ab", "cd"}},
        {"lone CR", "ab\rcd\r", {"ab", "cd"}},
        {"LF CR is two ends", "ab\n\rcd", {"ab", "", "cd"}},
        {"CR CR LF", "ab\r\r\ncd", {"ab", "", "cd"}},
        {"0x01",
         "ab\x01"
         "cd",
         {"ab", "cd"}},
        {"0x0E",
         "ab\x0E"
         "cd",
         {"ab", "cd"}},
        {"0x8A in plain text",
         "ab\x8A"
         "cd",
         {"ab", "cd"}},
        {"0x8D",
         "ab\x8D"
         "cd",
         {"ab", "cd"}},
        {"0x8E",
         "ab\x8E"
         "cd",
         {"ab", "cd"}},
        {"blank lines", "\r\n\r\nx", {"", "", "x"}},
        {"no end at the end", "abc", {"abc"}},
        {"other control bytes stay",
         "a\x0C"
         "b\x1A",
         {"a\x0C"
          "b\x1A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(ReadAll(c.bytes)), c.lines) << c.name;
}

TEST_F(Reader, TabsStopEveryEightAfterNine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string line;
    };
    // The stops lie at lengths 9, 17 and 25, and a tab goes to the first one beyond the current
    // length. After eight characters it adds one space; after nine it is already on a stop and
    // adds eight to reach 17.
    const Case cases[] = {
        {"tab first", "\tx", std::string(9, ' ') + "x"},
        {"after one", "a\tx", "a" + std::string(8, ' ') + "x"},
        {"after eight", "abcdefgh\tx", "abcdefgh" + std::string(1, ' ') + "x"},
        {"after nine", "abcdefghi\tx", "abcdefghi" + std::string(8, ' ') + "x"},
        {"two tabs", "\t\tx", std::string(17, ' ') + "x"},
        {"three tabs", "\t\t\tx", std::string(25, ' ') + "x"},
    };
    for (const Case& c : cases) {
        auto r = ReadAll(c.bytes);
        ASSERT_EQ(r.size(), 1u) << c.name;
        EXPECT_EQ(r[0].text, c.line) << c.name;
    }
    // A tab does not stop at the width: the line runs past it.
    auto r = ReadAll(std::string(60, 'a') + "\tb", 65);
    EXPECT_EQ(r[0].text.size(), 65u + 0u) << "60 a's and a tab to 65";
    // From 62 the next stop is 65, so the tab adds three spaces. That fills the width, and the b
    // begins the next line.
    auto r2 = ReadAll(std::string(62, 'a') + "\tb", 65);
    EXPECT_EQ(r2[0].text, std::string(62, 'a') + std::string(3, ' '));
    EXPECT_EQ(r2[1].text, "b");
}

// A full line breaks after its last space only if that space lies past half the width; otherwise
// it is cut at the width. With a space in 33rd place, 32 + 1 + 32 characters fill the first line
// and 35 remain. A line end right after the 65th character belongs to that line: it causes neither
// a wrap at an earlier space nor an empty line.
TEST_F(Reader, WrapAtLastSpacePastHalfOrCutHard) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    std::string a33(33, 'a'), a32(32, 'a'), b(40, 'b');
    const Case cases[] = {
        // The space is the 34th character: past half of 65, so the line
        // breaks after it and keeps it.
        {"space 34th", a33 + " " + b + " tail", {a33 + " ", b + " tail"}},
        {"space 33rd: hard cut",
         a32 + " " + std::string(67, 'b'),
         {a32 + " " + std::string(32, 'b'), std::string(35, 'b')}},
        {"last of several spaces",
         "aaaa " + a33 + " " + std::string(20, 'c') + " " + b,
         {"aaaa " + a33 + " " + std::string(20, 'c') + " ", b}},
        {"exactly the width",
         std::string(60, 'x') + " abcd\r\nnext",
         {std::string(60, 'x') + " abcd", "next"}},
        {"no space at all", std::string(100, 'z'), {std::string(65, 'z'), std::string(35, 'z')}},
        {"hard cut then line end", std::string(65, 'z') + "\r\nq", {std::string(65, 'z'), "q"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(ReadAll(c.bytes)), c.lines) << c.name;
    // Printing reads 69 wide.
    EXPECT_EQ(ReadAll(std::string(80, 'p'), 69)[0].text.size(), 69u);
}

TEST_F(Reader, WordProcessorDocuments) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // In a document, a byte from C0h to ECh opens a code that runs to the next occurrence of the
    // same byte, and everything between is dropped. Of the single bytes tested from 80h to BFh,
    // A0h becomes a space, A9h, AAh, ABh, ADh and AEh become hyphens, 8Ah ends the line and the
    // others vanish. The plain-text case shows that none of this replacement happens without the
    // header.
    const Case cases[] = {
        {"header skipped to the document area", Wp("Hello\nWorld"), {"Hello", "World"}},
        {"document area further in", Wp("Far", 300), {"Far"}},
        {"fixed code skipped to its closing byte",
         Wp("a\xC3\x0C\xC3"
            "bold\xC4\x0C\xC4"
            "b"),
         {"aboldb"}},
        {"variable code with parameters",
         Wp(Bytes("\xD0\x01\x08\x00\xB0\x04\xB0\x04\x08\x00\x01\xD0"
                  "text")),
         {"text"}},
        {"code without its closing byte runs to the end",
         Wp("x\xE0"
            "abc"),
         {"x"}},
        {"first code byte C0h",
         Wp("a\xC0"
            "x\xC0"
            "b"),
         {"ab"}},
        {"last code byte ECh",
         Wp("a\xEC"
            "x\xEC"
            "b"),
         {"ab"}},
        {"single-byte codes dropped",
         Wp("a\x80\x81\x9F\xA1\xA8\xAC\xAF\xBF"
            "b"),
         {"ab"}},
        {"hard space",
         Wp("a\xA0"
            "b"),
         {"a b"}},
        {"hyphens",
         Wp("a\xA9"
            "b\xAA"
            "c\xAB"
            "d\xAD"
            "e\xAE"
            "f"),
         {"a-b-c-d-e-f"}},
        {"other bytes stored",
         Wp("a\xF0\xFF"
            "b"),
         {"a\xF0\xFF"
          "b"}},
        {"soft return 0x0D ends a line", Wp("one\rtwo"), {"one", "two"}},
        {"line-end bytes inside the code range still end lines",
         Wp("a\x8A"
            "b"),
         {"a", "b"}},
        {"plain text keeps the same bytes",
         "a\xC3\x0C\xC3"
         "b\xA0"
         "c\xA9",
         {"a\xC3\x0C\xC3"
          "b\xA0"
          "c\xA9"}},
        {"only at the start of the file",
         "x\xFFWPC\x10\x00"
         "y",
         {"x\xFFWPC"}},
    };
    for (const Case& c : cases) {
        auto lines = Texts(ReadAll(c.bytes));
        // Here only the first five characters and the flag are checked, because the bytes after
        // the signature are not what the case is about. The signature sits at offset 1, so the
        // file must be treated as plain text.
        if (std::string(c.name) == "only at the start of the file") {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].substr(0, 5), "x\xFFWPC") << c.name;
            EXPECT_FALSE(helpfront::TextWindow.WordProcessor) << c.name;
            continue;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    // A hard space does not count as a place to wrap.
    auto wrapped = Texts(ReadAll(Wp(std::string(40, 'a') + "\xA0" + std::string(40, 'b'))));
    // The hard space is the 41st character, past half of 65, so an ordinary space there would give
    // a line of 41. A length of 65 shows the hard cut.
    EXPECT_EQ(wrapped[0].size(), 65u);
}

TEST_F(Reader, MarkUpCodesFirstOccurrenceOnly) {
    const uint8_t text = 0x70, green = 0x2F, red = 0x74;
    struct Case {
        const char* name;
        const helpfront::HelpBuild* build;
        std::string bytes;
        std::string line;
        uint8_t attr;
    };
    const Case cases[] = {
        {"plain", &helpfront::kWhirlBuild, "abc", "abc", text},
        {"^P deleted", &helpfront::kWhirlBuild, "a^Pb", "ab", text},
        {"^I highlights", &helpfront::kWhirlBuild, "^Ititle", "title", green},
        {"second ^I stays", &helpfront::kWhirlBuild, "^Ia^Ib", "a^Ib", green},
        {"^1 red", &helpfront::kWhirlBuild, "x^1y", "xy", red},
        {"^1 wins over ^I", &helpfront::kWhirlBuild, "^1a^Ib", "ab", red},
        {"^V in whirlhlp", &helpfront::kWhirlBuild, "It is ^V.", "It is Whirligram version 1.00.",
         text},
        {"^V in lenshelp", &helpfront::kLensBuild, "^V", "RamLens version 1.00", text},
        {"^V cut to 80", &helpfront::kWhirlBuild,
         std::string(40, 'v') + "^V" + std::string(20, 't'),
         (std::string(40, 'v') + "Whirligram version 1.00" + std::string(20, 't')).substr(0, 80),
         text},
        {"^C centres", &helpfront::kWhirlBuild, "^Cabc",
         std::string(31, ' ') + "abc" + std::string(31, ' '), text},
        {"^C after the first character shows", &helpfront::kWhirlBuild, "x^Cabc", "x^Cabc", text},
        {"^I then ^C centres", &helpfront::kWhirlBuild, "^I^Cab",
         std::string(31, ' ') + "ab" + std::string(32, ' '), green},
        {"lower case is no code", &helpfront::kWhirlBuild, "^i^p^c", "^i^p^c", text},
    };
    for (const Case& c : cases) {
        // The build must be chosen before reading, since the text put in for ^V depends on it.
        helpfront::SelectBuild(*c.build);
        auto r = ReadAll(c.bytes);
        ASSERT_EQ(r.size(), 1u) << c.name;
        EXPECT_EQ(r[0].text, c.line) << c.name;
        EXPECT_EQ(r[0].attr, c.attr) << c.name;
    }
    // ^P lowers the section counter once per line, never below 0.
    int16_t section = 2;
    // The counter goes from 2 to 1 at line a, stays at b, drops to 0 at c despite its two codes,
    // and stays at 0 at d.
    ReadAll("^Pa\r\nb\r\n^P^Pc\r\n^Pd\r\n", 65, &section);
    EXPECT_EQ(section, 0);
}

TEST_F(Reader, MonochromeCodesUseMonochromeRoles) {
    helpfront::Settings.MonoMode = true;
    // The roles are set again after the mode changes, so that the reader picks up the monochrome
    // attributes. In this mode ^1 gives the same attribute as ordinary text.
    helpfront::SetColorRoles();
    EXPECT_EQ(ReadAll("^Ix")[0].attr, 0x7F);
    EXPECT_EQ(ReadAll("^1x")[0].attr, 0x70);
    EXPECT_EQ(ReadAll("x")[0].attr, 0x70);
}

// Files larger than the buffer: every line read again at its recorded start
// (as the viewer does going backwards) gives exactly the straight read, for
// every buffer size the free heap can give.
TEST_F(Reader, LargeFilesReadBackwardsAsForwards) {
    std::string plain;
    for (int i = 0; i < 1500; ++i) {
        // The filler runs from 0 to 89 characters, so some lines wrap and others do not. Every
        // third line is filled with spaces, which lets it break at a space instead of being cut.
        plain += "Line " + std::to_string(i) + std::string(size_t(i * 7 % 90), i % 3 ? 'w' : ' ');
        plain += i % 5 ? "\r\n" : "\n";
    }
    std::string wp;
    for (int i = 0; i < 1500; ++i)
        wp += "Doc " + std::to_string(i) + "\xC3\x0C\xC3" + std::string(size_t(i % 70), 'd') +
              "\xA9\x0A";
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t heap;
        uint16_t buffer;
    };
    // The expected buffers fit the free heap less 8000, held between 256 and 32767: 20000 gives
    // 12000, 9000 gives 1000, 8000 would leave nothing and gets 256, and 65536 is capped.
    const Case cases[] = {
        {"plain, full buffer", plain, 65536, 32767},     {"plain, heap 20000", plain, 20000, 12000},
        {"plain, heap 9000", plain, 9000, 1000},         {"plain, smallest", plain, 8000, 256},
        {"document, full buffer", Wp(wp), 65536, 32767}, {"document, smallest", Wp(wp), 8000, 256},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        // More than two of the largest buffers, so even the full-buffer cases must refill on the
        // way through.
        ASSERT_GT(c.bytes.size(), 32767u * 2) << c.name;
        helpfront::Heap.Limit = c.heap;
        auto straight = ReadAll(c.bytes);
        ASSERT_GT(straight.size(), 1500u) << c.name;
        TempDir dir;
        std::string path = dir.Write("big.txt", c.bytes);
        HelpFile f;
        ASSERT_EQ(helpfront::OpenHelpFile(f, path), 0);
        helpfront::ReadHelpFileSize(f);
        helpfront::AllocTextWindow(true);
        EXPECT_EQ(helpfront::TextWindow.Size, c.buffer) << c.name;
        // Read to the end first, then every line from the last to the first.
        int32_t pos = 0;
        int16_t section = 0;
        std::string line;
        uint8_t attr;
        while (pos < int32_t(f.Size))
            helpfront::ReadHelpLine(f, pos, line, attr, true, 65, section);
        for (size_t k = straight.size(); k-- > 0;) {
            // With the flag false the reader must leave the position where it was, which the
            // second assertion checks on this copy.
            int32_t at = straight[k].start;
            helpfront::ReadHelpLine(f, at, line, attr, false, 65, section);
            ASSERT_EQ(line, straight[k].text) << c.name << ", line " << k;
            ASSERT_EQ(at, straight[k].start) << c.name << ": no advance";
        }
        helpfront::CloseHelpFile(f);
        helpfront::FreeTextWindow();
    }
}

TEST_F(Reader, HeapTooSmallForTheBufferIsARunError) {
    // Less than the 256 bytes of the smallest buffer, so the allocation cannot be met.
    helpfront::Heap.Limit = 200;
    try {
        helpfront::AllocTextWindow(true);
        FAIL() << "no run-time error";
    } catch (const helpfront::RunError& e) {
        EXPECT_EQ(e.Number, 203);
    }
}

TEST_F(Reader, ReadErrorsFatalInWhirlhlpIgnoredInLenshelp) {
    TempDir dir;
    std::string path = dir.Write("t.txt", helptest::Lines(10));
    struct Case {
        const helpfront::HelpBuild* build;
        bool fatal;
    };
    for (Case c : {Case{&helpfront::kWhirlBuild, true}, Case{&helpfront::kLensBuild, false}}) {
        helptest::Boot(*c.build);
        HelpFile f;
        ASSERT_EQ(helpfront::OpenHelpFile(f, path), 0);
        helpfront::ReadHelpFileSize(f);
        helpfront::AllocTextWindow(true);
        // The fault is set only after the file is open and its size known, so the first read made
        // for a line is the one that meets it.
        pc::dos::InjectHandleFault(pc::dos::FileOp::Read, 154);
        int32_t pos = 0;
        int16_t section = 0;
        // Starts with text in it, so that an empty result proves the reader replaced the line
        // rather than left it alone.
        std::string line = "old";
        uint8_t attr;
        bool raised = false;
        try {
            helpfront::ReadHelpLine(f, pos, line, attr, true, 65, section);
        } catch (const helpfront::RunError& e) {
            raised = true;
            EXPECT_EQ(e.Number, 154);
        }
        EXPECT_EQ(raised, c.fatal) << c.build->ProgramName;
        if (!c.fatal) {
            EXPECT_EQ(line, "") << "lenshelp goes on with an empty buffer";
        }
        // Reached for both builds, because the run-time error is caught above, so the handle is
        // closed before the next case opens the file.
        helpfront::CloseHelpFile(f);
    }
}

}  // namespace
