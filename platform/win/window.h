// The layer's window records: one for every window, dialog and control, with
// what only one kind of window keeps in a state of that kind; the table that
// holds them, window classes, and where a window lies on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/win/button.h"
#include "platform/win/combo_box.h"
#include "platform/win/dialog.h"
#include "platform/win/edit.h"
#include "platform/win/windows.h"

namespace win {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    UINT style = 0;
};

// Plain windows are the program's own (a registered class and its window
// procedure); the others the layer runs itself.
enum class Kind { Plain, Dialog, Button, Static, Combo, Edit };

struct Window {
    uintptr_t handle = 0;
    Kind kind = Kind::Plain;
    std::string cls;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HWND parent = nullptr;  // children: the dialog
    HWND owner = nullptr;   // top-level windows: the owner
    DWORD style = 0, exStyle = 0;
    int id = 0;
    RECT rect = {};  // top level: screen; children: parent's client area
    std::string text;
    bool needPaint = false, needErase = false;
    bool destroying = false;
    std::vector<HWND> children;
    // What one kind alone keeps: nothing for plain windows and static
    // controls, else the state of the window's kind.
    std::variant<std::monostate, DialogState, ButtonState, ComboState, EditState> state;
};

// The state of a window of that kind (asking a window of another kind is a
// fault of the caller).
template <class State>
State& StateOf(Window& w) {
    return std::get<State>(w.state);
}
template <class State>
const State& StateOf(const Window& w) {
    return std::get<State>(w.state);
}

HWND ToHandle(const Window* w);
Window* Find(HWND hwnd);
HWND CreateWindowInternal(Kind kind, DWORD exStyle, const std::string& cls, const std::string& name,
                          DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                          LPVOID param, WNDPROC proc);
HWND TopLevelOf(HWND hwnd);

inline bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
// The window's client area in screen coordinates.
RECT ClientOnScreen(const Window& w);
// The frame and caption thickness of a top-level window.
int FrameWidth(const Window& w);
int CaptionHeight(const Window& w);

}  // namespace win
