// The configuration dialog, the About box and the password dialogs, driven
// through the automation script as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/pc/test_hooks.h"
#include "platform/win/password_hash.h"
#include "saver/tests/saver_fixture.h"

namespace {

using savertest::SaverRun;

// Goes before the expected key lines to make the whole file; the line ends are CR LF because files
// are compared byte for byte.
const char kSection[] = "[ScreenSaver.Whirligram]\r\n";

HWND Config() {
    return win::testing::FindDialog(MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE));
}

// A point of the configuration dialog given in its dialog units; the dialog
// opens at 34,32 units on the screen, its client area 5 pixels in and 20 down.
std::string At(int dlux, int dluy) {
    // A unit is 6/4 pixel across and 13/8 down, so 34,32 becomes 51,52. The product is taken
    // before the division: 199,19 gives 56 + 298 = 354 and 77 + 30 = 107.
    int x = 51 + 5 + dlux * 6 / 4, y = 52 + 5 + 20 + dluy * 13 / 8;
    return std::to_string(x) + " " + std::to_string(y);
}

// Positions count from 0 and the stored settings from 1, so ModuleIndex=5 shows as 4.
int Sel(HWND dlg, int id) {
    return int(SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0));
}

// Appends a value to a trace when it differs from the last one.
template <class T>
void Note(std::vector<T>& trace, const T& v) {
    // Looks may repeat while nothing changes; only changes are kept, so a trace does not depend on
    // how often the test looked. A state that comes back is noted again.
    if (trace.empty() || trace.back() != v) trace.push_back(v);
}

TEST_F(SaverRun, DialogShowsTheProfileAndOkWritesAllFourKeys) {
    struct Case {
        const char* name;
        const char* ini;  // the saver's section body; null: no file
        // List positions, one less than the values they stand for, and the check box as 0 or 1.
        int module, speed, pause, check;
        const char* written;
    };
    // Keys already in the file keep their places and the missing ones follow in the order
    // protection, module, speed, pause, so the second case begins with ModuleIndex. A list value
    // out of range becomes the default 5, 5 or 4. 65536 cut to 16 bits would be 0 and switch
    // protection off.
    const Case cases[] = {
        {"no file", nullptr, 4, 4, 3, 0,
         "PWProtected=0\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\n"},
        {"module 7 shows Both, writes 5", "ModuleIndex=7\r\n", 4, 4, 3, 0,
         "ModuleIndex=5\r\nPWProtected=0\r\nSpeed=5\r\nPauseTime=4\r\n"},
        {"pause 0 shows Medium", "PauseTime=0\r\n", 4, 4, 3, 0,
         "PauseTime=4\r\nPWProtected=0\r\nModuleIndex=5\r\nSpeed=5\r\n"},
        {"all set", "PWProtected=1\r\nModuleIndex=2\r\nSpeed=1\r\nPauseTime=6\r\n", 1, 0, 5, 1,
         "PWProtected=1\r\nModuleIndex=2\r\nSpeed=1\r\nPauseTime=6\r\n"},
        {"out of range", "ModuleIndex=0\r\nSpeed=9\r\nPauseTime=7\r\nPWProtected=3\r\n", 4, 4, 3, 1,
         "ModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\nPWProtected=1\r\n"},
        {"PWProtected beyond 16 bits is on", "PWProtected=65536\r\n", 4, 4, 3, 1,
         "PWProtected=1\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "control.ini");
        if (c.ini) WriteIni(std::string(kSection) + c.ini);
        bool looked = false;
        int rc = Run("", "wait 200\nkey Enter\n", [&] {
            HWND d = Config();
            // One look is enough; `looked` is checked after the run, since a dialog that never
            // opened would skip all the checks within.
            if (!d || looked) return;
            looked = true;
            EXPECT_EQ(Sel(d, IDC_MODULE), c.module) << c.name;
            EXPECT_EQ(Sel(d, IDC_SPEED), c.speed) << c.name;
            EXPECT_EQ(Sel(d, IDC_PAUSE), c.pause) << c.name;
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_PWPROTECTED), UINT(c.check)) << c.name;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_SETPASSWORD)), c.check ? TRUE : FALSE)
                << c.name;
        });
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_TRUE(looked) << c.name;
        EXPECT_EQ(ReadIni(), std::string(kSection) + c.written) << c.name;
    }
}

TEST_F(SaverRun, ListsHoldTheirStrings) {
    std::vector<std::vector<std::string>> lists;
    Run("", "wait 200\nkey Esc\n", [&] {
        HWND d = Config();
        if (!d || !lists.empty()) return;
        for (int id : {IDC_MODULE, IDC_SPEED, IDC_PAUSE}) {
            std::vector<std::string> items;
            int n = int(SendDlgItemMessage(d, id, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                // CB_GETLBTEXT takes no buffer size, so this must hold the longest text and its
                // ending zero.
                char buf[32];
                SendDlgItemMessage(d, id, CB_GETLBTEXT, WPARAM(i), (LPARAM)buf);
                items.push_back(buf);
            }
            lists.push_back(items);
        }
    });
    using V = std::vector<std::string>;
    // Stops here if the dialog never opened, before the lists are indexed.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], (V{"Blank", "Inside", "Outside", "Either", "Both"}));
    EXPECT_EQ(lists[1], (V{"Slowest", "Slow", "Medium", "Fast", "Fastest"}));
    EXPECT_EQ(lists[2], (V{"No Pause", "Shortest", "Short", "Medium", "Long", "Longest"}));
}

TEST_F(SaverRun, CheckBoxGreysSetPasswordAtOnceAndCancelWritesNothing) {
    // Spaces round the equals sign, a comment and missing keys: any rewriting by Cancel would show
    // as a difference.
    const std::string before = std::string(kSection) + "PWProtected=1\r\nSpeed = 2\r\n; mine\r\n";
    WriteIni(before);
    std::vector<std::string> trace;
    int rc = Run("", "wait 200\nkey Alt+P\nwait 200\nkey Esc\n", [&] {
        HWND d = Config();
        if (!d) return;
        // Box and button go into one string, so a look that caught the box cleared with the button
        // still enabled would add a third state and fail.
        Note(trace, std::string(IsDlgButtonChecked(d, IDC_PWPROTECTED) ? "checked" : "clear") +
                        (IsWindowEnabled(GetDlgItem(d, IDC_SETPASSWORD)) ? "+enabled" : "+grey"));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"checked+enabled", "clear+grey"}));
    EXPECT_EQ(ReadIni(), before);

    // The same with no file: Cancel must not create one.
    std::filesystem::remove(dir_ / "control.ini");
    Run("", "wait 200\nkey Alt+P\nkey Tab\nkey Esc\n");
    EXPECT_FALSE(IniExists());
}

TEST_F(SaverRun, TabOrderAndHotLetters) {
    std::vector<int> focus;
    // From 104 seven Tabs lead through 105, 106, 100, 1, 2 and 103 back to 104, and two steps back
    // give 103 and 2. The letters D, B, M and P then jump to 105, 106, 104 and 100, and the last
    // Tab reaches 101, now enabled.
    int rc = Run("",
                 "wait 200\nkey Tab Tab Tab Tab Tab Tab Tab\nkey ShiftTab ShiftTab\n"
                 "key Alt+D\nkey Alt+B\nkey Alt+M\nkey Alt+P\nkey Tab\nkey Esc\n",
                 [&] {
                     if (Config()) Note(focus, GetDlgCtrlID(GetFocus()));
                 });
    EXPECT_EQ(rc, 0);
    // The hidden Help button and the greyed Set Password button are passed by,
    // until the check box turns the password on.
    EXPECT_EQ(focus, (std::vector<int>{104, 105, 106, 100, 1, 2, 103, 104, 103, 2, 105, 106, 104,
                                       100, 101}));
}

TEST_F(SaverRun, EscClosesAnOpenListAndEnterPressesTheFocusedButton) {
    std::vector<std::string> trace;
    // Down finds the last item, Both, already selected, so position 4 stays either way. The five
    // Tabs after the list is shut lead to control 2, Cancel.
    int rc = Run("",
                 "wait 200\nkey F4\nwait 50\nkey Down\nkey Esc\nwait 50\nkey Tab Tab Tab Tab "
                 "Tab\nkey Enter\n",
                 [&] {
                     HWND d = Config();
                     if (!d) return;
                     bool open = SendDlgItemMessage(d, IDC_MODULE, CB_GETDROPPEDSTATE, 0, 0) != 0;
                     Note(trace, std::string(open ? "open" : "shut") + ":" +
                                     std::to_string(Sel(d, IDC_MODULE)) + ":" +
                                     std::to_string(GetDlgCtrlID(GetFocus())));
                 });
    EXPECT_EQ(rc, 0);
    // Esc in the open list leaves the selection and the dialog; Enter on Cancel cancels.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"shut:4:104", "open:4:104", "shut:4:104", "shut:4:105",
                                        "shut:4:106", "shut:4:100", "shut:4:1", "shut:4:2"}));
    EXPECT_FALSE(IniExists());
}

TEST_F(SaverRun, AnOpenAboutBoxKeepsTheMouseFromTheDialog) {
    // OK of the dialog lies outside the About box: clicking it does nothing.
    std::vector<std::string> trace;
    // Were the click let through, OK would close the dialog and write the file; instead two Esc
    // are needed, one for the box and one for the dialog.
    int rc = Run("",
                 "wait 200\nkey Alt+A\nwait 50\nclick " + At(175 + 24, 11 + 8) +
                     "\nwait 100\nkey Esc\nwait 50\nkey Esc\n",
                 [&] {
                     Note(trace, std::string(Config() ? "dialog" : "-") +
                                     (win::testing::FindDialog("AboutBox") ? "+about" : ""));
                 });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"dialog", "dialog+about", "dialog"}));
    EXPECT_FALSE(IniExists());
}

TEST_F(SaverRun, ArrowsAndTheMouseChangeTheLists) {
    // The pause list's field; its list opens below it, 14 pixels a row.
    std::string field = "click " + At(97 + 30, 64 + 6) + "\nwait 100\n";
    // 77 is the top of the client area, 104 the field's offset and 19 its height; past a border
    // pixel and one row of 14, 7 more reaches the middle of the row, y = 222.
    int rowY = 52 + 5 + 20 + 64 * 13 / 8 + 12 * 13 / 8 + 1 + 14 + 7;  // the second row, "Shortest"
    // Up moves the module from 5 to 4 and, after Alt+D, the speed from 5 to 4. The pause list
    // opens at position 3, where three Downs have only two rows to go and stop at 5. The second
    // opening is closed by the click, and the last Enter presses OK.
    std::string script = "wait 200\nkey Up\nkey Alt+D\nkey Up\n" + field +
                         "key Down Down Down\nkey Enter\nwait 100\n" + field + "click 231 " +
                         std::to_string(rowY) + "\nwait 100\nkey Enter\n";
    std::vector<int> pause;
    // Arrows also work on a closed list, so the trace alone would not prove that the clicks opened
    // it.
    bool dropped = false;
    int rc = Run("", script, [&] {
        if (HWND d = Config()) {
            Note(pause, Sel(d, IDC_PAUSE));
            if (SendDlgItemMessage(d, IDC_PAUSE, CB_GETDROPPEDSTATE, 0, 0)) dropped = true;
        }
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(dropped);
    // Medium, down past Longest, then a click on Shortest
    EXPECT_EQ(pause, (std::vector<int>{3, 5, 1}));
    // Module Both -> Either, Speed Fastest -> Fast
    EXPECT_EQ(ReadIni(), std::string(kSection) +
                             "PWProtected=0\r\nModuleIndex=4\r\nSpeed=4\r\nPauseTime=2\r\n");
}

// The pause list hangs below the dialog, over the desktop: however it
// closes, what it covered there comes back, and the dialog stays whole.
TEST_F(SaverRun, AClosedListLeavesNothingOnTheDesktop) {
    // The pause list's last row, "Longest", lies below the dialog's edge.
    int lastRowY = 52 + 5 + 20 + 64 * 13 / 8 + 12 * 13 / 8 + 1 + 5 * 14 + 7;
    struct Case {
        const char* name;
        std::string close;
        int pause;  // the selection afterwards
    };
    // Each case is one way to close the list. Esc and F4 leave the position at 3, Medium; two
    // Downs with Enter, or the click on the last row, make it 5.
    const Case cases[] = {
        {"Esc", "key Esc\n", 3},
        {"Enter", "key Down Down\nkey Enter\n", 5},
        {"F4", "key F4\n", 3},
        {"a click on Longest", "click 231 " + std::to_string(lastRowY) + "\n", 5},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> before;
        RECT dialog = {};
        bool dropped = false;
        // The script ends with the dialog open, hence the -1 below, so that the desktop can be
        // examined as the list left it.
        int rc = Run("", "wait 200\nkey Alt+B\nkey F4\nwait 50\n" + c.close + "wait 50\n", [&] {
            HWND d = Config();
            if (!d) return;
            // The first look with the dialog up must come during the first wait, before F4, so
            // that the picture kept has no list in it.
            if (before.empty()) {
                before.assign(win::desktop().pixels.begin(), win::desktop().pixels.end());
                GetWindowRect(d, &dialog);
            }
            if (SendDlgItemMessage(d, IDC_PAUSE, CB_GETDROPPEDSTATE, 0, 0)) dropped = true;
        });
        EXPECT_EQ(rc, -1) << c.name << ": the dialog is still open";
        // A list that never opened would cover nothing and let the pixel count pass.
        ASSERT_TRUE(dropped) << c.name;
        HWND d = Config();
        ASSERT_TRUE(d) << c.name;
        EXPECT_EQ(Sel(d, IDC_PAUSE), c.pause) << c.name;
        EXPECT_FALSE(SendDlgItemMessage(d, IDC_PAUSE, CB_GETDROPPEDSTATE, 0, 0)) << c.name;
        const win::Desktop& desk = win::desktop();
        ASSERT_EQ(desk.pixels.size(), before.size()) << c.name;
        int changed = 0;
        for (int y = 0; y < desk.height; ++y)
            for (int x = 0; x < desk.width; ++x) {
                size_t i = size_t(y) * size_t(desk.width) + size_t(x);
                // The dialog's own pixels are left out, since the pause field shows a new text
                // after Enter or the click. Its right and bottom edges lie outside the rectangle.
                bool inDialog =
                    x >= dialog.left && x < dialog.right && y >= dialog.top && y < dialog.bottom;
                if (!inDialog && desk.pixels[i] != before[i]) ++changed;
            }
        EXPECT_EQ(changed, 0) << c.name << ": pixels left outside the dialog";
    }
}

TEST_F(SaverRun, AboutBoxRevisionTextToggles) {
    // About opens at 21,20 units inside the dialog; the spot over its icon is
    // 5,5 to 21,21 units of the box, whose client area starts 5 pixels in.
    int spotX = 51 + 5 + 21 * 6 / 4 + 5 + 12, spotY = 52 + 5 + 20 + 20 * 13 / 8 + 5 + 12;
    std::string click =
        "click " + std::to_string(spotX) + " " + std::to_string(spotY) + "\nwait 50\n";
    // In the first box Alt+V, the click and Alt+V again show, hide and show the text. The second
    // box starts with it hidden, and of the click and Alt+V there only one changes what is seen,
    // so its trace is A0, A1 and not A0, A1, A0.
    std::string script = "wait 200\nkey Alt+A\nwait 50\nkey Alt+V\nwait 50\n" + click +
                         "key Alt+V\nwait 50\nkey Enter\nwait 50\nkey Alt+A\nwait 50\n" + click +
                         "key Alt+V\nwait 50\nkey Esc\nwait 50\nkey Esc\n";
    std::vector<std::string> trace;
    bool spotHit = false;
    int rc = Run("", script, [&] {
        HWND about = win::testing::FindDialog("AboutBox");
        if (!about) {
            Note(trace, std::string("-"));
            return;
        }
        RECT r;
        GetWindowRect(GetDlgItem(about, IDC_VERSIONSPOT), &r);
        // The click goes to 104,126 on the screen; without this check a changed layout could make
        // it miss unnoticed.
        spotHit |= spotX >= r.left && spotX < r.right && spotY >= r.top && spotY < r.bottom;
        Note(trace, std::string(IsWindowVisible(GetDlgItem(about, IDC_REVISION)) ? "A1" : "A0"));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(spotHit);
    EXPECT_EQ(trace, (std::vector<std::string>{"-", "A0", "A1", "A0", "A1", "-", "A0", "A1", "-"}));
}

// Turns what is on the screen into one text per look, "" for none of the four dialogs, so that a
// whole run reads as a list of the boxes that came and went. The trace is never cleared, so each
// run takes an object of its own.
struct PasswordTrace {
    std::vector<std::string> seen;  // dialogs and message texts, in order
    void Look() {
        const struct {
            LPCSTR name;
            const char* label;
        } dialogs[] = {{MAKEINTRESOURCE(DLG_CHANGEPASSWORD), "change"},
                       {MAKEINTRESOURCE(DLG_ENTERPASSWORD), "prompt"},
                       {MAKEINTRESOURCE(DLG_BADPASSWORD), "wrong"},
                       {"#MessageBox", "box"}};
        std::string now;
        // A later entry overrides an earlier one: a message box over the change dialog is noted as
        // the box. That is why it stands last.
        for (const auto& d : dialogs) {
            HWND h = win::testing::FindDialog(d.name);
            if (!h) continue;
            char caption[64], text[256] = "";
            GetWindowText(h, caption, sizeof caption);
            now = std::string(d.label) + ":" + caption;
            if (std::string(d.label) == "box") {
                // The text is the control with id -1; 25 characters are enough to tell the
                // messages apart.
                GetDlgItemText(h, -1, text, sizeof text);
                now += ":" + std::string(text).substr(0, 25);
            }
        }
        Note(seen, now);
    }
};

TEST_F(SaverRun, PasswordIsSetThenAskedFor) {
    PasswordTrace t;
    bool oldGrey = false;
    // Alt+P turns protection on, which enables the button Alt+S presses. The first Enter closes
    // the password dialog, the last one the settings.
    int rc = Run(
        "",
        "wait 200\nkey Alt+P\nkey Alt+S\nwait 100\ntype secret\nkey Tab\ntype secret\nkey Enter\n"
        "wait 100\nkey Enter\n",
        [&] {
            t.Look();
            if (HWND c = win::testing::FindDialog(MAKEINTRESOURCE(DLG_CHANGEPASSWORD)))
                oldGrey = !IsWindowEnabled(GetDlgItem(c, IDC_OLDPASSWORD));
        });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(oldGrey) << "no password yet: nothing old to type";
    EXPECT_EQ(t.seen, (std::vector<std::string>{"", "change:Change Password", ""}));
    char stored[128];
    GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored, "control.ini");
    // The record must not hold the password as typed, yet must accept it.
    EXPECT_EQ(std::string(stored).find("secret"), std::string::npos);
    EXPECT_TRUE(win::CheckPassword("secret", stored)) << stored;
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Whirligram", "PWProtected", 0, "control.ini"), 1u);

    // Running: a key asks; a wrong password shows the notice and the saver
    // goes on, the pointer's next small move measured from where it is
    // then; the right one ends it.
    PasswordTrace run;
    bool stillRunning = false;
    // The wrong password is typed at 600 ms, the notice is closed at 700 and the pointer moves by
    // one pixel at 1000, which must not end the saver. The key b at 1300 brings the prompt again,
    // so the saver was still there.
    const std::string asked =
        "wait 500\nkey a\nwait 100\nmove 300 200\ntype wrong\nkey Enter\nwait 100\nkey Enter\n"
        "wait 300\nmove 301 200\nwait 300\nkey b\nwait 100\ntype secret\nkey Enter\nwait 200\n";
    rc = Run("/s", asked, [&] {
        run.Look();
        // Falls after the notice has closed and before the small move.
        if (GetTickCount() > 900 && GetTickCount() < 1000) stillRunning = IsWindow(hMainWindow);
    });
    run.Look();  // after the end
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(run.seen, (std::vector<std::string>{"", "prompt:Whirligram", "wrong:Whirligram", "",
                                                  "prompt:Whirligram", ""}));
}

// The password boxes open over a saver that goes on drawing beneath them:
// once they close, the screen is what the saver has drawn by then, the same
// as a run that was never interrupted, with no part of an older picture left
// where the boxes were.
TEST_F(SaverRun, ClosedPasswordBoxesLeaveTheSaversCurrentPicture) {
    const std::string ini = "[ScreenSaver]\r\nPassword=" + win::HashPassword("secret") +
                            "\r\n\r\n" + kSection +
                            "PWProtected=1\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=1\r\n";
    // By the waits in the script the notice closes at 2300 ms and the run lasts to 5300.
    constexpr uint32_t kLook = 4000;  // ms: long after the boxes closed
    // One run from a freshly written file, answering the first picture at or after kLook, and
    // whether the wrong-password notice was seen. The picture stays empty if the run ends sooner.
    auto shotAt = [&](const std::string& script, bool& sawBox) {
        WriteIni(ini);
        std::vector<uint32_t> shot;
        PasswordTrace t;
        Run("/s", script, [&] {
            t.Look();
            if (shot.empty() && GetTickCount() >= kLook)
                shot.assign(win::desktop().pixels.begin(), win::desktop().pixels.end());
        });
        sawBox = std::find(t.seen.begin(), t.seen.end(), "wrong:Whirligram") != t.seen.end();
        return shot;
    };
    bool boxes = false, none = false;
    // The random patterns are seeded from the local time in StartEngine, so the runs can be
    // compared only when both start at the same one.
    const std::vector<uint32_t> quiet = shotAt("wait 5000\n", none);
    const std::vector<uint32_t> asked = shotAt(
        "wait 500\nkey a\nwait 300\ntype wrong\nkey Enter\nwait 1500\nkey Enter\nwait 3000\n",
        boxes);
    ASSERT_TRUE(boxes) << "the wrong-password notice never showed";
    ASSERT_FALSE(none);
    ASSERT_EQ(quiet.size(), asked.size());
    ASSERT_FALSE(quiet.empty());
    size_t differ = 0;
    for (size_t i = 0; i < quiet.size(); ++i) differ += quiet[i] != asked[i];
    EXPECT_EQ(differ, 0u) << "pixels the closed boxes left stale";
}

TEST_F(SaverRun, ChangePasswordRefusesAWrongOldOrAMismatch) {
    WriteIni("[ScreenSaver]\r\nPassword=" + win::HashPassword("secret") + "\r\n\r\n" + kSection +
             "PWProtected=1\r\n");
    const std::string before = ReadIni();
    PasswordTrace t;
    // First the old password is wrong, then it is right but the two new ones differ. After each
    // message the change dialog is there again, and the two Esc close it and the settings.
    int rc = Run(
        "",
        "wait 200\nkey Alt+S\nwait 100\n"
        "type nope\nkey Tab\ntype x\nkey Tab\ntype x\nkey Enter\nwait 100\nkey Enter\nwait 100\n"
        "type secret\nkey Tab\ntype a\nkey Tab\ntype b\nkey Enter\nwait 100\nkey Enter\nwait 100\n"
        "key Esc\nwait 100\nkey Esc\n",
        [&] { t.Look(); });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(t.seen,
              (std::vector<std::string>{
                  "", "change:Change Password", "box:Change Password:The value for Old Passwor",
                  "change:Change Password", "box:Change Password:The values for New Passwo",
                  "change:Change Password", ""}));
    EXPECT_EQ(ReadIni(), before);

    // No record can be made without the crypto library: OK keeps the dialog
    // open and the file its old record (one in clear, which opens with the
    // empty password).
    WriteIni("[ScreenSaver]\r\nPassword=hunter2\r\n\r\n" + std::string(kSection) +
             "PWProtected=1\r\n");
    const std::string clear = ReadIni();
    // The name of a library that does not exist, so no hash can be made; the real name must be put
    // back before any later test hashes a password.
    win::UseCryptoLibrary("libzine-no-such-crypto.so");
    testing::internal::CaptureStderr();
    PasswordTrace none;
    rc = Run("",
             "wait 200\nkey Alt+S\nwait 100\ntype fresh\nkey Tab\ntype fresh\nkey Enter\nwait 100\n"
             "key Esc\nwait 100\nkey Esc\n",
             [&] { none.Look(); });
    testing::internal::GetCapturedStderr();
    win::UseCryptoLibrary("libcrypto.so.3");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(none.seen, (std::vector<std::string>{"", "change:Change Password", ""}));
    EXPECT_EQ(ReadIni(), clear);
}

TEST_F(SaverRun, ARecordThatCannotBeReadCountsAsNoneStored) {
    // A record of the earlier form, for "old".
    const std::string oldRecord =
        "$z1$a1b2c3d4e5f60718$77b78beee84f9db28bf472864280cc45a82e03463b7f6e7f06f9b103c362f9ef";
    std::string upper = win::HashPassword("secret");
    // From the second last $ on, that is the last two fields; the fields before keep their case.
    for (size_t i = upper.rfind('$', upper.rfind('$') - 1); i < upper.size(); ++i)
        upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
    struct Case {
        const char* name;
        std::string record;
        const char* opens;  // the password that ends the saver
        bool oldGrey;       // Set Password asks for no old password
    };
    // Text that is no record counts as no password: the empty one ends the saver, and Set Password
    // asks for no old one. The other two records still open with the password they were made from.
    const Case cases[] = {
        {"the password in clear", "hunter2", "", true},
        {"a record in upper-case hex", upper, "secret", false},
        {"a record of the earlier form", oldRecord, "old", false},
    };
    for (const Case& c : cases) {
        WriteIni("[ScreenSaver]\r\nPassword=" + c.record + "\r\n\r\n" + kSection +
                 "PWProtected=1\r\n");
        // For the empty password nothing is typed and Enter alone answers the prompt.
        const std::string typed = *c.opens ? std::string("type ") + c.opens + "\n" : "";
        EXPECT_EQ(Run("/s", "wait 500\nkey a\nwait 100\n" + typed + "key Enter\nwait 200\n"), 0)
            << c.name << ": the saver did not end";

        // Set Password takes the same password as the old one and stores the new form.
        bool oldGrey = false;
        // With the old field greyed, typing starts in the first new one; otherwise the old
        // password and a Tab come first.
        int rc = Run("",
                     "wait 200\nkey Alt+S\nwait 100\n" + (c.oldGrey ? "" : typed + "key Tab\n") +
                         "type fresh\nkey Tab\ntype fresh\nkey Enter\nwait 100\nkey Enter\n",
                     [&] {
                         if (HWND d = win::testing::FindDialog(MAKEINTRESOURCE(DLG_CHANGEPASSWORD)))
                             oldGrey = !IsWindowEnabled(GetDlgItem(d, IDC_OLDPASSWORD));
                     });
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_EQ(oldGrey, c.oldGrey) << c.name;
        char stored[256];
        GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored,
                                "control.ini");
        EXPECT_EQ(std::string(stored).rfind("$pbkdf2-sha256$", 0), 0u) << c.name << ": " << stored;
        EXPECT_TRUE(win::CheckPassword("fresh", stored)) << c.name << ": " << stored;
    }
}

// OK changes the file once: when the disk fills at any point of the
// saving, the file holds every new setting or none of them, and the box
// says so only for none.
TEST_F(SaverRun, OkStoresAllItsSettingsOrNone) {
    using pc::hostfile::ReplaceStep;
    const std::string record = "[ScreenSaver]\r\nPassword=x\r\n\r\n";
    const std::string held = record + kSection + "PWProtected=1\r\nPauseTime=2\r\n";
    // The two keys held keep their places and Alt+P turns protection to 0; the missing two are
    // added with their defaults. The other section must come through unchanged.
    const std::string whole =
        record + kSection + "PWProtected=0\r\nPauseTime=2\r\nModuleIndex=5\r\nSpeed=5\r\n";
    // okFirst is how many writes succeed before the disk is full, so the failure moves through the
    // saving; past the last write the settings are stored whole.
    for (int okFirst = 0; okFirst < 4; ++okFirst) {
        WriteIni(held);
        pc::hostfile::InjectReplaceFaultAfter(okFirst, ReplaceStep::Write, ENOSPC);
        bool boxed = false;
        // After a failure the second Enter closes the message and Esc the dialog, which stayed
        // open; after a success the first Enter has closed it already.
        int rc = Run("", "wait 200\nkey Alt+P\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Esc\n",
                     [&] { boxed |= win::testing::FindDialog("#MessageBox") != nullptr; });
        pc::hostfile::ClearReplaceFaults();
        EXPECT_EQ(rc, 0) << okFirst;
        const std::string now = ReadIni();
        EXPECT_TRUE(now == held || now == whole) << "after " << okFirst << ":\n" << now;
        // The message and the old file must come together: no box when the settings went in, no
        // silence when they did not.
        EXPECT_EQ(boxed, now == held) << "after " << okFirst;
    }
}

// control.ini that cannot be written: OK in the dialog and OK in Set
// Password each say so, naming the file and the reason, and stay open;
// nothing claims a password or protection that was not stored, and the
// file keeps its password record and protection.
TEST_F(SaverRun, WhatCannotBeSavedIsSaidSoAndTheFileKeepsWhatItHeld) {
    namespace fs = std::filesystem;
    using pc::hostfile::ReplaceStep;
    const std::string held = "[ScreenSaver]\r\nPassword=" + win::HashPassword("old") + "\r\n\r\n" +
                             kSection + "PWProtected=1\r\nPauseTime=2\r\n";
    struct Case {
        const char* name;
        // Makes the Windows directory fail; answers the folder.
        std::function<fs::path(std::unique_ptr<tests::SmallFileSystem>&)> arrange;
        const char* reason;
    };
    auto ownDisk = [&](std::unique_ptr<tests::SmallFileSystem>& disk, bool full) {
        disk = std::make_unique<tests::SmallFileSystem>(16);
        // Where no small file system can be mounted, the same two failures are injected into the
        // writing of the ordinary folder.
        if (!disk->mounted) {
            std::ofstream(dir_ / "control.ini", std::ios::binary) << held;
            pc::hostfile::InjectReplaceFault(full ? ReplaceStep::Write : ReplaceStep::Create,
                                             full ? ENOSPC : EROFS, 10);
            return dir_;
        }
        std::ofstream(disk->path / "control.ini", std::ios::binary) << held;
        if (full)
            disk->Fill();
        else
            disk->MakeReadOnly();
        return disk->path;
    };
    const Case cases[] = {
        {"a full disk",
         [&](std::unique_ptr<tests::SmallFileSystem>& d) { return ownDisk(d, true); },
         "the disk is full"},
        {"a read-only Windows directory",
         [&](std::unique_ptr<tests::SmallFileSystem>& d) { return ownDisk(d, false); },
         "the disk is write-protected"},
        {"a folder named control.ini",
         [&](std::unique_ptr<tests::SmallFileSystem>&) {
             fs::create_directory(dir_ / "control.ini");
             return dir_;
         },
         "access is denied"},
        {"a read-only control.ini",
         [&](std::unique_ptr<tests::SmallFileSystem>&) {
             std::ofstream(dir_ / "control.ini", std::ios::binary) << held;
             fs::permissions(dir_ / "control.ini", fs::perms(0444));
             return dir_;
         },
         "access is denied"},
    };
    // Each way of failing is tried with both dialogs. OLD in the second script is a mark replaced
    // below by the old password, or by nothing.
    const struct {
        const char* what;
        const char* script;
        const char* box;  // the box's first sentence up to "saved in"
        const char* caption;
        const char* tail;
    } steps[] = {
        {"OK", "wait 200\nkey Alt+B\nkey Down\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Esc\n",
         "The settings could not be saved in ", "Whirligram", ""},
        {"Set Password",
         "wait 200\nkey Alt+S\nwait 100\nOLD"
         "type new\nkey Tab\ntype new\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Esc\n"
         "wait 100\nkey Esc\n",
         "The new password could not be saved in ", "Change Password",
         "\n\nThe password has not been changed."},
    };
    for (const Case& c : cases) {
        for (const auto& step : steps) {
            // remove_all also takes the folder one case makes in the file's place.
            fs::remove_all(dir_ / "control.ini");
            std::unique_ptr<tests::SmallFileSystem> disk;
            const fs::path windows = c.arrange(disk);
            setenv("ZINE_WINDIR", windows.c_str(), 1);
            const std::string before = tests::ReadAll(windows / "control.ini");
            // With no file to read, protection is off and no old password asked for.
            std::string script = step.script;
            const bool held = fs::is_regular_file(windows / "control.ini");
            if (size_t at = script.find("OLD"); at != std::string::npos)
                script.replace(at, 3, held ? "type old\nkey Tab\n" : "");
            // With protection off Set Password is greyed, so the box has to be checked first;
            // replacing 0 characters inserts the key before Alt+S.
            if (!held && script.find("Alt+S") != std::string::npos)
                script.replace(script.find("key Alt+S"), 0, "key Alt+P\n");
            std::vector<std::string> seen;
            int rc = Run("", script, [&] {
                HWND box = win::testing::FindDialog("#MessageBox");
                HWND change = win::testing::FindDialog(MAKEINTRESOURCE(DLG_CHANGEPASSWORD));
                // The topmost dialog names the state: a message before the change dialog, that
                // before the settings.
                std::string now = change ? "change" : Config() ? "config" : "";
                if (box) {
                    char caption[64], text[512] = "";
                    GetWindowText(box, caption, sizeof caption);
                    GetDlgItemText(box, -1, text, sizeof text);
                    now = "box:" + std::string(caption) + ":" + text;
                }
                Note(seen, now);
            });
            pc::hostfile::ClearReplaceFaults();
            const std::string box = "box:" + std::string(step.caption) + ":" + step.box +
                                    (windows / "control.ini").string() + ": " + c.reason + "." +
                                    step.tail;
            // The dialog seen before the box must be seen again after it: a failed save closes
            // nothing.
            std::vector<std::string> want = {"config", box, "config"};
            if (std::string(step.what) == "Set Password")
                want = {"config", "change", box, "change", "config"};
            EXPECT_EQ(rc, 0) << c.name << ", " << step.what;
            EXPECT_EQ(seen, want) << c.name << ", " << step.what;
            EXPECT_EQ(tests::ReadAll(windows / "control.ini"), before)
                << c.name << ", " << step.what;
            // Points back to the usual folder before the disk goes at the end of the turn.
            setenv("ZINE_WINDIR", dir_.c_str(), 1);
        }
    }
}

}  // namespace
