// Drop-down list controls: the field with the selected entry and its arrow
// button, and the list that opens below it.
#pragma once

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
};

// A drop-down list whose list is open.
bool IsOpenList(const Window& w);
// The field and the open list, on the screen.
RECT ComboFieldRect(const Window& combo);
RECT ComboListRect(const Window& combo);
void ComboDrop(Window& combo, bool open);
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
