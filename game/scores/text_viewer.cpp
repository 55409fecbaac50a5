// The graphical text viewer of F1 and F9: the line store, paging and the
// window over the playing screen.
#include "game/scores/text_viewer.h"

#include <algorithm>

#include "game/kit/clocks.h"
#include "game/kit/keyboard.h"
#include "game/scores/run_error.h"
#include "game/scores/scores_ui.h"
#include "game/scores/text_reader.h"
#include "platform/pc/dos.h"
#include "platform/pc/dos_names.h"

namespace game {

using namespace scores_ui;

// Loads a text into a LineStore and lets the user page through it, print it or leave, in a window
// drawn over the playing screen while the clocks are frozen. ShowHelpText and ShowAboutText go
// through ShowText, which saves and restores the screen around ShowTextFile, where the key loop
// runs. There MovePage changes only the number of the last line, and SettlePage decides whether
// the page is drawn again and with which prompt. Keys and buttons meet in the global KeyCode,
// which is KeyEsc when the viewer returns.
std::string HelpPath = "PYROCAT.HLP";
std::string AboutPath = "PYROCAT.WAR";

namespace {
constexpr uint16_t ErrDiskRead = 100;
// The store's 200 lines are all that is read of a text, and no more than
// this many bytes of them.
constexpr size_t kTextFileBytes = 1 << 20;

// The buttons of the viewer, 35x13 with face role 7.
const ModalButton ViewerButtons[] = {
    {80, 170, 35, 13, "PgUp", KeyPgUp},
    {120, 170, 35, 13, "PgDn", KeyPgDn},
    {160, 170, 35, 13, "~Print", KeyF5},
    {200, 170, 35, 13, "Exit", KeyEsc},
};

bool IsMarked(const std::string& line) {
    return !line.empty() && line[0] == '^';
}

// Fills the window with the window colour; the current colour becomes the
// text colour. Without a mouse the prompt lines lie inside the window.
void ClearWindow(int16_t textColor, int16_t windowColor) {
    HideMouse();
    graph::SetColor(textColor);
    // The buttons start at y 170, so with a mouse the fill stops at 169 and leaves them standing
    // through page changes.
    FillColor(10, 38, 307, MousePresent == 1 ? 169 : 184, windowColor);
    graph::SetColor(textColor);
    ShowMouse();
}

void DrawPage(const LineStore& store, int16_t last, int16_t textColor, int16_t windowColor) {
    SmallFont(0);
    Justify(graph::LeftText, graph::VCenterText);
    ClearWindow(textColor, windowColor);
    HideMouse();
    int row = 0;
    // Both limits are needed, because last can exceed Count: a text of 10 lines may have last at
    // 15. Lines count from 1 here but are stored from 0.
    for (int i = FirstShownLine(last); i <= last && i <= store.Count; ++i, ++row) {
        // A lone ^ is marked but has one character, and substr throws when it starts past the end,
        // hence the cap on the two skipped characters.
        const std::string& line = store.Lines[i - 1];
        // The marker pair is never shown, whatever its second character.
        graph::OutTextXY(15, int16_t(42 + 8 * row),
                         IsMarked(line) ? line.substr(std::min<size_t>(2, line.size())) : line);
    }
    Justify(graph::CenterText, graph::VCenterText);
    ShowMouse();
}

void DrawPrompt(const std::string& first, const std::string& subject, int16_t textColor) {
    if (MousePresent == 1) return;
    Justify(graph::CenterText, graph::VCenterText);
    TextColor(160, 165, textColor, first + subject);
    TextColor(160, 173, textColor, "F5 to Print or ESC to Exit");
}

const char* const PromptDown = "PageDown for ";

void ShowText(const std::string& file, const std::string& subject) {
    ClockFreeze freeze = FreezeClocks();
    HideMouse();
    ScreenSave save;
    // Must come before the panel is drawn, as it keeps the pixels that RestoreAreas puts back.
    SaveArea(save, 4, 29, 315, 190);
    DrawTiledPanel(160, 110, 310, 160);
    ShowMouse();
    SmallFont(0);
    ShowTextFile(file, subject, ColorScheme[RoleBlack], ColorScheme[RoleLightMagenta],
                 GameSoundOn());
    HideMouse();
    ThawClocks(freeze);
    RestoreAreas(save);
    ShowMouse();
}
}  // namespace

// With 15 lines to a page, last 40 gives 26, and last 10 gives 1 instead of -4.
int16_t FirstShownLine(int16_t last) {
    return int16_t(std::max(last - (ViewerPageLines - 1), 1));
}

// Characters past the 51st are lost because SkipLine passes over what ReadLine left. Count is at
// least 1 on return; entries beyond Count keep whatever the store held before.
void ParseTextLines(const std::string& data, LineStore& store) {
    TextReader in(data);
    store.Count = 1;
    store.Lines[0] = in.ReadLine(TextLineLength);
    in.SkipLine();
    // Reading stops at the store's 200 lines; the rest of a longer file is
    // not shown or printed.
    while (!in.Eof() && store.Count < MaxTextLines) {
        store.Lines[store.Count++] = in.ReadLine(TextLineLength);
        in.SkipLine();
    }
}

void LoadTextLines(const std::string& file, LineStore& store) {
    std::string data;
    bool opened = false;
    uint16_t err = pc::dos::ReadFile(file, data, opened, {kTextFileBytes, MaxTextLines});
    // A file that opened but failed while being read raises a run-time error; one that did not
    // open becomes a line of text, shown and printed like any other.
    if (err != 0 && opened) throw RunError{ErrDiskRead};
    if (err != 0) {
        // The name as the program knows it on its PC: a host path is far
        // longer than the DOS path the line was made for.
        store.Count = 1;
        store.Lines[0] = ("^C *** TEXT FILE " + pc::dos::PcPath(file) + " NOT AVAILABLE ***")
                             .substr(0, TextLineLength);
        return;
    }
    ParseTextLines(data, store);
}

void MovePage(ViewerPage& page, int16_t count, int16_t code) {
    int last = page.Last;
    switch (code) {
        case KeyUp:
            last = std::max(last - 1, ViewerPageLines);
            break;
        case KeyPgUp:
            last = std::max(last - ViewerPageLines, ViewerPageLines);
            break;
        case KeyDown:
            last = std::min(last + 1, int(count));
            break;
        case KeyPgDn:
            last = std::min(last + ViewerPageLines, int(count));
            break;
        default:
            break;
    }
    page.Last = int16_t(last);
}

// The end is tested first, so a text of 15 lines or fewer counts as being at its end. Arriving
// again at the same edge would show the same lines, so no redraw is asked for; between the edges
// one always is.
PageTurn SettlePage(ViewerPage& page, int16_t count) {
    PageTurn turn;
    if (page.Last >= count) {
        if (!page.AtEnd) turn = {true, "PageUp for "};
        page.AtEnd = true;
        page.AtStart = false;
    } else if (page.Last == ViewerPageLines) {
        if (!page.AtStart) turn = {true, PromptDown};
        page.AtStart = true;
        page.AtEnd = false;
    } else {
        turn = {true, "PageDown/PageUp for "};
        page.AtStart = false;
        page.AtEnd = false;
    }
    return turn;
}

void ShowTextFile(const std::string& file, const std::string& subject, int16_t textColor,
                  int16_t windowColor, bool beep) {
    // Clears a code left from earlier, since an old KeyEsc would end the loop below before it
    // began.
    KeyCode = KeyNone;
    ClearWindow(textColor, windowColor);
    Justify(graph::LeftText, graph::VCenterText);
    TextColor(15, 42, textColor, "One moment while I find the right file...");
    LineStore store;
    LoadTextLines(file, store);
    ViewerPage page;
    DrawPage(store, page.Last, textColor, windowColor);

    Justify(graph::CenterText, graph::VCenterText);
    if (MousePresent == 1) {
        DrawModalButtons(ViewerButtons, std::size(ViewerButtons), ColorScheme[RoleLightGrey]);
    } else {
        DrawPrompt(PromptDown, subject, textColor);
    }
    Justify(graph::LeftText, graph::VCenterText);
    ShowMouse();

    while (KeyCode != KeyEsc) {
        KeyCode = KeyNone;
        bool right = false;
        for (;;) {
            if (KeyPressed()) {
                ReadKeyCode();
                KeyCode = UpperKeyCode(KeyCode);
            } else {
                ClickedButton(ViewerButtons, std::size(ViewerButtons), ColorScheme[RoleLightGrey]);
                right = MouseButtons & 2;
            }
            if (right) break;
            int16_t k = KeyCode;
            if (k == KeyUp || k == KeyDown || k == KeyPgUp || k == KeyPgDn || k == KeyF5 ||
                k == KeyEsc || k == KeyEnter || k == KeySpace || k == 'P')
                break;
        }
        // Turning the other ways out into KeyEsc leaves the outer loop a single condition to test.
        if (right || KeyCode == KeyEnter || KeyCode == KeySpace) KeyCode = KeyEsc;
        HideMouse();
        if (KeyCode == 'P' || KeyCode == KeyF5) {
            // On the first or last page SettlePage then asks for no redraw, so the printing itself
            // has to leave the window as it found it.
            PrintTextLines(store, beep);
            KeyCode = KeyPgUp;  // reconsider the page without moving it
        } else {
            MovePage(page, store.Count, KeyCode);
        }
        // KeyEsc also comes this far, and the test keeps it from drawing a page on the way out.
        if (KeyCode == KeyUp || KeyCode == KeyPgUp || KeyCode == KeyDown || KeyCode == KeyPgDn) {
            PageTurn turn = SettlePage(page, store.Count);
            if (turn.Redraw) {
                DrawPage(store, page.Last, textColor, windowColor);
                DrawPrompt(turn.Prompt, subject, textColor);
            }
        }
        ShowMouse();
    }
    HideMouse();
    // Keeps the click that closed the window from still being down when the caller next looks at
    // the mouse.
    if (MousePresent == 1) WaitMouseRelease();
    ShowMouse();
}

// The subject completes the prompt, as in "PageDown for more Help".
void ShowHelpText() {
    ShowText(HelpPath, "more Help");
}

void ShowAboutText() {
    ShowText(AboutPath, "more");
}

}  // namespace game
