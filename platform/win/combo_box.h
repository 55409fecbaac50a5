// Drop-down list controls: the field with the selected entry and its arrow
// button, and the list that opens below it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/windows.h"

namespace win {

struct Painter;
struct Window;

struct ComboState {
    std::vector<std::string> items;
    int cursel = -1;
    bool dropped = false;  // the list is open
    int hot = -1;          // the highlighted entry of the open list
    // What the open list covers, as it was before the list opened: the list
    // may hang below its dialog, over pixels the dialog did not keep.
    RECT underRect = {0, 0, 0, 0};
    std::vector<uint32_t> under;
};

// A drop-down list whose list is open.
bool IsOpenList(const Window& w);
// The field and the open list, on the screen.
RECT ComboFieldRect(const Window& combo);
RECT ComboListRect(const Window& combo);
// Opens or closes the list; closing puts back what the list covered.
void ComboDrop(Window& combo, bool open);
// Puts back what an open list covers outside its dialog, for a dialog that
// goes away with the list open.
void RestoreUnderList(Window& combo);
// Arrows, Home and End: move the highlight of the open list, else the selection.
void ComboKey(Window& combo, int vk);
// A letter: the next entry that starts with it.
void ComboChar(Window& combo, char ch);
// Closes the list on its highlighted entry.
void ComboChoose(Window& combo);
void PaintComboField(const Window& w, const Painter& p);
void PaintComboList(const Window& w, const Painter& p);
LRESULT ComboProc(Window& w, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace win
