// The top-ten screen with its reset question, and the question that comes
// when the table cannot be saved at exit.
#include <cstdio>

#include "game/kit/keyboard.h"
#include "game/scores/high_scores.h"
#include "game/scores/scores_ui.h"

namespace game {

using namespace scores_ui;

namespace {
const ModalButton TopTenButtons[] = {
    {165, 151, 50, 13, "~Continue", 'C'},
    {105, 151, 50, 13, "~Reset", 'R'},
};
const ModalButton ResetButtons[] = {
    {124, 101, 30, 13, "~Yes", 'Y'},
    {164, 101, 30, 13, "~No", 'N'},
};
const ModalButton SaveButtons[] = {
    {115, 117, 40, 13, "~Retry", 'R'},
    {165, 117, 40, 13, "~Abort", 'A'},
};

// KeyCode is cleared first, so the R that led to a redraw after a reset is not still there when
// ShowTopTen polls again.
void DrawTopTen() {
    KeyCode = KeyNone;
    DrawTiledPanel(159, 99, 175, 150);
    SmallFont(4);
    Justify(graph::CenterText, graph::VCenterText);
    DrawHighlightedText(159, 40, "Top Ten Hosers");
    // Names and scores with a shadow one pixel to the right.
    const int16_t shadow = Ega() ? ColorScheme[RoleMagenta] : 1;
    const int16_t ink = Ega() ? ColorScheme[RoleBlack] : 2;
    for (int k = 1; k <= HighScoreCount; ++k) {
        const HighScoreEntry& e = HighScoreTable[size_t(k - 1)];
        // Entry 1 lands at y 50 and entry 10 at y 140, above the buttons or the prompt.
        const int16_t y = int16_t(40 + 10 * k);
        Justify(graph::LeftText, graph::TopText);
        // The shadow goes down before the ink; the other way round it would cover part of the
        // letters.
        TextColor(87, y, shadow, e.Name);
        TextColor(86, y, ink, e.Name);
        char score[16];
        std::snprintf(score, sizeof score, "%7d", int(e.Score));
        Justify(graph::RightText, graph::TopText);
        TextColor(232, y, shadow, score);
        TextColor(231, y, ink, score);
    }
    Justify(graph::CenterText, graph::TopText);
    graph::SetColor(ColorScheme[RoleBlack]);
    if (MousePresent == 1)
        DrawModalButtons(TopTenButtons, std::size(TopTenButtons), ColorScheme[RoleLightGrey]);
    else
        TextRole(160, 156, RoleBlack, "<R>eset or <C>ontinue");
    ResetJustification();
    ShowMouse();
}
}  // namespace

// The outer loop draws the table and the inner one polls until a key or click leaves it. Only a
// confirmed reset goes round the outer loop again.
void ShowTopTen() {
    ClockFreeze freeze = FreezeClocks();
    HideMouse();
    ScreenSave save;
    BlankCommandColumn(save);
    size_t area = SaveArea(save, 71, 23, 247, 175);
    ClearSavedArea(save, area);
    for (;;) {
        DrawTopTen();
        bool right = false;
        for (;;) {
            right = PollModalInput(TopTenButtons, std::size(TopTenButtons),
                                   ColorScheme[RoleLightGrey], true);
            // ConfirmReset leaves Y or N in KeyCode. Y is turned back into R, which ends the
            // polling and has the table redrawn; N is not a leaving key, so the polling goes on
            // over the unchanged table.
            if (KeyCode == 'R') {
                ConfirmReset();
                if (KeyCode == 'Y') KeyCode = 'R';
            }
            int16_t k = KeyCode;
            if (right || k == 'C' || k == 'R' || k == KeyEsc || k == KeyEnter || k == KeySpace)
                break;
        }
        // The pointer is hidden before the redraw or the restore, whichever follows; DrawTopTen
        // and the end of this function each show it again.
        HideMouse();
        ReleaseMouseButtons();
        if (KeyCode != 'R') break;
        // A confirmed reset: draw the emptied table again.
    }
    // The key that closed the table is dropped, so the caller does not find it in KeyCode.
    KeyCode = KeyNone;
    RestoreAreas(save);
    ThawClocks(freeze);
    ShowMouse();
}

// Asks in a box with its own ScreenSave, so restoring it leaves ShowTopTen's saved screen alone.
// The answer goes back in KeyCode.
void ConfirmReset() {
    ClockFreeze freeze = FreezeClocks();
    ScreenSave save;
    OpenBox(save, 78, 77, 239, 121, 159, 99, 160, 43);
    if (MousePresent == 1) {
        DrawHighlightedText(159, 91, "Are you sure?");
        DrawModalButtons(ResetButtons, std::size(ResetButtons), ColorScheme[RoleLightGrey]);
    } else {
        DrawHighlightedText(159, 99, "Are you sure (Y/N)?");
    }
    ResetJustification();
    ShowMouse();
    int16_t answer = WaitForChoice(ResetButtons, std::size(ResetButtons),
                                   ColorScheme[RoleLightGrey], true, {'Y', 'N', KeyEsc}, 'N');
    // Esc counts as No, so the caller sees only Y or N.
    if (answer != 'Y') answer = 'N';
    RestoreAreas(save);
    if (answer == 'Y') {
        // Marks the table as changed but not yet written; the web edition watches this flag to
        // warn before its tab is closed.
        HighScoresChanged = 1;
        ResetHighScores();
        // Must follow the reset, since entry 0 then holds the new best score; sent earlier, it
        // would be the old one.
        if (CoreLink.SetTopScore) CoreLink.SetTopScore(HighScoreTable[0].Score);
    }
    ThawClocks(freeze);
    ShowMouse();
    KeyCode = answer;
}

// Returns true only for Retry; both Abort and Esc give false.
bool SaveFailedDialog(const std::string& errorText) {
    HideMouse();
    bool retry = false;
    ScreenSave save;
    BlankCommandColumn(save, true);
    SaveArea(save, 68, 62, 249, 136);
    if (GameSoundOn()) Tone(150, 200);
    DrawTiledPanel(159, 99, 170, 73);
    SmallFont(4);
    Justify(graph::CenterText, graph::VCenterText);
    const char* const lines[] = {"I'm sorry, but I'm", "unable to save the high",
                                 "scores file ..."};
    for (int i = 0; i < 3; ++i) TextRole(159, int16_t(77 + 10 * i), RoleDarkGrey, lines[i]);
    TextRole(159, 107, RoleDarkGrey, errorText + ".");
    const char* const prompt = "(R)etry / (A)bort";
    if (MousePresent == 1)
        DrawModalButtons(SaveButtons, std::size(SaveButtons), ColorScheme[RoleLightGrey]);
    else
        TextRole(159, 120, RoleDarkGrey, prompt);
    // On EGA the text is drawn a second time, one pixel right and up: the first line goes from
    // (159,77) to (160,76), leaving the dark grey as its shadow. Otherwise the dark grey text
    // stands alone.
    if (Ega()) {
        Justify(graph::CenterText, graph::VCenterText);
        for (int i = 0; i < 3; ++i) TextRole(160, int16_t(76 + 10 * i), RoleYellow, lines[i]);
        TextRole(160, 106, RoleLightRed, errorText + ".");
        if (MousePresent != 1) TextRole(160, 119, RoleWhite, prompt);
    }
    ResetJustification();
    ShowMouse();
    int16_t answer = WaitForChoice(SaveButtons, std::size(SaveButtons), ColorScheme[RoleLightGrey],
                                   true, {'R', 'A', KeyEsc}, KeyEsc);
    retry = answer == 'R';
    RestoreAreas(save);
    ShowMouse();
    return retry;
}

}  // namespace game
