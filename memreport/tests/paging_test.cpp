// Line counting and pauses: every 23 counted lines an empty line and the
// prompt, a key or click to go on, and the pause at the end.
#include <gtest/gtest.h>

#include "memreport/lens.h"
#include "memreport/tests/lens_run.h"
#include "platform/front/headless/script.h"

using namespace memreport_test;

namespace {
// The words between the page pauses and the end pause are the same, so tests tell the two apart by
// the newlines around the prompt.
const std::string kPrompt = "Press a key to continue";

// Each search resumes one character after the last hit, so overlapping matches would count too;
// the prompt cannot overlap itself.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The report without pauses, for comparison.
std::string Plain(const pc::image::MachineImage& img) {
    return RunLensOn(img, {}).out;
}
}  // namespace

TEST(Paging, PromptAfterEvery23CountedLines) {
    pc::image::MachineImage img = Machine("default");
    std::string plain = Plain(img);
    std::vector<std::string> lines = Lines(plain);
    // More than 46 lines means at least two pauses, so the test also proves that the count starts
    // again after a pause.
    ASSERT_GT(lines.size(), 46u);
    // Four Enters answer four pauses, enough for a report of up to 114 lines; a key left over does
    // no harm.
    Outcome run = RunLensOn(img, {{}, true, "key Enter Enter Enter Enter"});
    EXPECT_EQ(run.code, 0);
    // Rebuild what the paged output must be from the plain report: the
    // header and the figure lines are written in pieces and count once.
    std::string want;
    for (size_t i = 0; i < lines.size(); ++i) {
        want += lines[i] + "\n";
        // With i counted from 0, the prompt follows i = 22 and i = 45. The newline after the
        // prompt comes once the key has been taken.
        if ((i + 1) % 23 == 0) want += "\n" + kPrompt + "\n";
    }
    EXPECT_EQ(run.out, want);
}

TEST(Paging, The24thLineWaitsForTheKey) {
    pc::image::MachineImage img = Machine("default");
    std::vector<std::string> lines = Lines(Plain(img));
    Outcome run = RunLensOn(img, {{}, true, ""});  // no key ever comes
    EXPECT_EQ(run.code, front::kScriptRanOut);
    std::string want;
    for (size_t i = 0; i < 23; ++i) want += lines[i] + "\n";
    // Unlike in the paged run above, nothing follows the prompt, not even a newline, because the
    // wait never ended.
    EXPECT_EQ(run.out, want + "\n" + kPrompt);
}

TEST(Paging, SwitchesAndConsoleDecideThePauses) {
    pc::image::MachineImage img = Machine("default");
    std::string plain = Plain(img);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool console;
        size_t prompts;
        bool endPause;
    } cases[] = {
        {"no switches", {}, true, plain.size() ? Lines(plain).size() / 23 : 0, false},
        {"nopause and endpause", {"/NOPAUSE", "/ENDPAUSE"}, true, 1, true},
        {"endpause alone", {"/ENDPAUSE"}, true, Lines(plain).size() / 23 + 1, true},
        {"redirected, endpause", {"/ENDPAUSE"}, false, 0, false},
        {"redirected, no switches", {}, false, 0, false},
    };
    for (const Case& c : cases) {
        Outcome run = RunLensOn(
            img, {{c.args.begin(), c.args.end()}, c.console, "key Enter Enter Enter Enter Enter"});
        EXPECT_EQ(run.code, 0) << c.name;
        EXPECT_EQ(Count(run.out, kPrompt), c.prompts) << c.name;
        // The last pause is a line of its own, ended once the key comes, so
        // the shell's prompt starts on a new line.
        const std::string last = "\n\n\n" + kPrompt + "\n";
        bool endsWithPrompt = run.out.size() > last.size() &&
                              run.out.compare(run.out.size() - last.size(), last.size(), last) == 0;
        EXPECT_EQ(endsWithPrompt, c.endPause) << c.name;
    }
}

TEST(Paging, AFailingDeviceQueryLeavesThePausesOn) {
    pc::image::MachineImage img = Machine("default");
    pc::Regs failed;
    failed.ax = 0x0006;  // invalid handle
    failed.set_carry(true);
    // The image now answers the device query (INT 21h, AX=4400h) with carry set, so the program
    // cannot learn that its output is redirected.
    img.Record(0x21, 0x4400, failed);
    // The console flag is false, which gave no prompt in the redirected case above; here the end
    // pause must still come.
    Outcome run = RunLensOn(img, {{"/NOPAUSE", "/ENDPAUSE"}, false, "key Enter"});
    EXPECT_EQ(Count(run.out, kPrompt), 1u);
}

TEST(Paging, KeysAndClicksThatEndAPause) {
    struct Case {
        const char* name;
        const char* machine;
        std::vector<uint16_t> keysBefore;
        // BIOS shift flags held during the run: 0x0C is Ctrl (04h) and Alt (08h) together.
        uint8_t shift;
        const char* script;
        bool ends;
    } cases[] = {
        {"a key with code 0 does not", "default", {0x0000}, 0, "", false},
        {"code 0 with Ctrl and Alt held does", "default", {0x0000}, 0x0C, "wait 5", true},
        {"a key does", "default", {}, 0, "key x\nwait 5", true},
        {"a click does with a mouse driver", "default", {}, 0, "click 10 10\nwait 5", true},
        {"a click does not without one", "dos33", {}, 0, "click 10 10", false},
    };
    for (const Case& c : cases) {
        pc::image::MachineImage img = Machine(c.machine);
        // With these two switches the end pause is the one wait left, so the exit code tells
        // whether the event ended it.
        Outcome run =
            RunLensOn(img, {{"/NOPAUSE", "/ENDPAUSE"}, true, c.script, c.keysBefore, c.shift});
        EXPECT_EQ(run.code, c.ends ? 0 : front::kScriptRanOut) << c.name;
    }
}

TEST(Paging, AClickIsWaitedOutUntilReleased) {
    pc::image::MachineImage img = Machine("default");
    // Two pauses: the button is held across the first; the second must not
    // see the same click.
    Outcome run = RunLensOn(img, {{}, true, "down left\nwait 500\nup left\n"});
    // The script runs out at the second prompt. Had the held button counted twice, that pause
    // would have ended as well and the run could have gone on to its normal end.
    EXPECT_EQ(run.code, front::kScriptRanOut);
    EXPECT_EQ(Count(run.out, kPrompt), 2u);
}
