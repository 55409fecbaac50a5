// Printing the viewer's text on LPT1: the layout markers, 57-line pages,
// the progress box with Pause/Resume/Cancel, and the printer error box.
#include <cmath>

#include "game/kit/keyboard.h"
#include "game/scores/scores_ui.h"
#include "game/scores/text_viewer.h"
#include "platform/pc/printer.h"

namespace game {

using namespace scores_ui;

namespace {
const std::string LineEnd = "\r\n";
const std::string FormFeed = "\f";

const char* const ResumeCaption = "~Resume";
const ModalButton PrintButtons[] = {
    {93, 103, 40, 13, "~Pause", 'P'},
    {138, 103, 40, 13, ResumeCaption, 'R'},
    {183, 103, 40, 13, "~Cancel", KeyEsc},
};
const ModalButton ErrorButtons[] = {
    {117, 123, 40, 13, ResumeCaption, 'R'},
    {163, 123, 40, 13, "~Abort", 'A'},
};

// Draws character `index` of a prompt that is centred on (cx, y) once more
// in colour number 10 (light green on EGA; the CGA mode has no colour 10,
// so it shows as its green, 1). The letter's place is measured in our font,
// so it lands on its own glyph of the prompt.
void HotLetter(const std::string& prompt, int16_t cx, int16_t y, size_t index) {
    const std::string letter = prompt.substr(index, 1);
    int16_t left = int16_t(cx - graph::TextWidth(prompt) / 2);
    int16_t x =
        int16_t(left + graph::TextWidth(prompt.substr(0, index)) + graph::TextWidth(letter) / 2);
    TextColor(x, y, Ega() ? 10 : 1, letter);
}

char Upper(int16_t code) {
    char c = char(code & 0xFF);
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string TrimLeft(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? "" : s.substr(i);
}

std::string Trim(const std::string& s) {
    std::string t = TrimLeft(s);
    size_t j = t.find_last_not_of(' ');
    return j == std::string::npos ? "" : t.substr(0, j + 1);
}

// The printer writes of one line. After the first failure the rest of the
// line's writes are skipped, as with the run-time's sticky I/O result.
struct LineWriter {
    bool failed = false;
    void Put(const std::string& bytes) {
        if (!failed && !pc::printer::Write(bytes)) failed = true;
    }
};

void DrawPrintBox() {
    FillWithRole(98, 82, 220, 94, RoleBlack);
    graph::SetColor(ColorScheme[RoleWhite]);
    graph::Rectangle(98, 82, 220, 94);
    if (MousePresent == 1) {
        DrawModalButtons(PrintButtons, std::size(PrintButtons), ColorScheme[RoleLightGrey]);
    } else {
        const std::string prompt = "Pause  Resume  Cancel";
        TextRole(159, 110, RoleDarkGrey, prompt);
        TextRole(158, 109, RoleWhite, prompt);
        for (size_t i : {prompt.find('P'), prompt.find('R'), prompt.find('C')})
            HotLetter(prompt, 158, 109, i);
    }
}

// After each line: a waiting key or a button, and while paused, wait.
void CheckPrintKeys(bool& paused) {
    ShowMouse();
    do {
        if (KeyPressed()) {
            ReadKeyCode();
        } else if (ClickedButton(PrintButtons, std::size(PrintButtons),
                                 ColorScheme[RoleLightGrey])) {
            if (KeyCode == 'P') paused = true;
            if (KeyCode == 'R') paused = false;
        }
        KeyCode = int16_t(uint8_t(Upper(KeyCode)));
        if (KeyCode == 'R') paused = false;
        if (KeyCode == 'P') paused = true;
        if (KeyCode == 'C') KeyCode = KeyEsc;
        if (KeyCode != KeyEsc) KeyCode = KeyNone;
    } while (paused && KeyCode != KeyEsc);
    HideMouse();
}
}  // namespace

std::vector<std::string> LayOutLine(const std::string& line, PrintLayout& layout) {
    std::vector<std::string> out;
    const std::string marker = line.substr(0, 2);
    const std::string text =
        (!line.empty() && line[0] == '^') ? line.substr(std::min<size_t>(2, line.size())) : line;
    int32_t& pageCount = layout.PageCount;
    if (marker == "^L" || marker == "^C" || marker == "^J") {
        pageCount++;
        if (layout.Pending) {
            out.push_back(LineEnd);
            pageCount++;
            layout.Pending = false;
        }
        if (marker == "^L") {
            out.push_back(std::string(12, ' ') + text + LineEnd);
        } else if (marker == "^J") {
            out.push_back(std::string(15, ' ') + text + LineEnd);
        } else {
            std::string t = Trim(text);
            int lead = 40 - int(t.size()) / 2;
            out.push_back(std::string(lead >= 1 ? size_t(lead) : 0, ' ') + t + LineEnd);
        }
    } else if (marker == "^W") {
        if (!layout.Pending) {
            std::string first = text;
            if (!first.empty() && first.back() == '-')
                first.pop_back();
            else
                first += ' ';
            out.push_back(std::string(12, ' ') + first);
            layout.Pending = true;
        } else {
            pageCount++;
            out.push_back(TrimLeft(text) + LineEnd);
            layout.Pending = false;
        }
    } else {
        // Unmarked, or an unknown pair that is dropped; a pending joined
        // line stays pending.
        pageCount++;
        out.push_back(text + LineEnd);
    }
    // A page is ejected only once it holds lines: the first half of a
    // joined pair counts none, so a pair that opens the text stays whole.
    if (pageCount > 0 && pageCount % PrintedPageLines == 0) {
        pageCount++;
        out.push_back(FormFeed + LineEnd);
    }
    return out;
}

void PrintTextLines(const LineStore& store, bool beep) {
    HideMouse();
    KeyCode = KeyNone;
    ScreenSave save;
    SaveArea(save, 78, 59, 239, 140);
    DrawTiledPanel(159, 99, 160, 60);
    Justify(graph::CenterText, graph::VCenterText);
    SmallFont(4);
    DrawPrintBox();

    int n = 1;
    PrintLayout layout;
    bool again = true;
    while (again) {
        bool failed = !pc::printer::Write(LineEnd);
        bool paused = false;
        layout.Pending = false;
        while (!failed && n <= store.Count && KeyCode != KeyEsc) {
            LineWriter out;
            for (const std::string& bytes : LayOutLine(store.Lines[n - 1], layout)) out.Put(bytes);
            FillWithRole(99, 83, int16_t(99 + std::lround(120.0 * n / store.Count)), 93,
                         RoleLightRed);
            n++;
            failed = out.failed;
            CheckPrintKeys(paused);
        }
        ShowMouse();
        if (!failed) {
            pc::printer::Write(FormFeed +
                               LineEnd);  // ejects the last page; a failure here is ignored
            again = false;
        } else {
            again = PrinterErrorDialog(beep);
        }
    }
    CloseBox(save);
}

bool PrinterErrorDialog(bool beep) {
    HideMouse();
    KeyCode = KeyNone;
    bool again = false;
    Justify(graph::CenterText, graph::VCenterText);
    SmallFont(4);
    FillWithRole(90, 60, 227, 140, RoleRed);
    graph::SetColor(ColorScheme[RoleYellow]);
    graph::Rectangle(92, 62, 225, 138);
    TextRole(159, 70, RoleYellow, "Unable to print!");
    TextRole(159, 80, RoleYellow, "Please make sure your");
    TextRole(159, 90, RoleYellow, "printer is connected");
    TextRole(159, 100, RoleYellow, "properly, is on-line");
    TextRole(159, 110, RoleYellow, "and has paper.");
    if (MousePresent == 1) {
        DrawModalButtons(ErrorButtons, std::size(ErrorButtons), ColorScheme[RoleLightRed]);
    } else {
        const std::string prompt = "(R)esume or (A)bort?";
        TextRole(159, 130, RoleWhite, prompt);
        for (size_t i : {prompt.find('R'), prompt.find('A')}) HotLetter(prompt, 159, 130, i);
    }
    if (beep) Tone(100, 150);
    ShowMouse();
    for (;;) {
        KeyCode = KeyNone;
        if (KeyPressed()) {
            ReadKeyCode();
        } else if (!ClickedButton(ErrorButtons, std::size(ErrorButtons),
                                  ColorScheme[RoleLightRed]) &&
                   (MouseButtons & 2)) {
            KeyCode = KeyEsc;
        }
        char c = Upper(KeyCode);
        if (c == 'R' || c == 'A' || KeyCode == KeyEnter || KeyCode == KeySpace || KeyCode == KeyEsc)
            break;
    }
    if (Upper(KeyCode) == 'R')
        again = true;
    else
        KeyCode = 'A';
    if (MousePresent == 1) WaitMouseRelease();
    return again;
}

}  // namespace game
