// The layer's own records: windows, timers, resources and drawing helpers.
// Shared by the files of platform/win; nothing outside includes it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/host.h"
#include "platform/win/windows.h"

namespace win {

// ---------------------------------------------------------------- resources
struct DialogItem {
    std::string cls;   // "BUTTON", "STATIC", "COMBOBOX", "EDIT"
    std::string text;  // for an icon: the icon's name, or "#n"
    int id = -1;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
};
struct DialogTemplate {
    std::string name;  // "AboutBox", or "#2003" for an ordinal
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    std::string caption;
    std::string font;
    int pointSize = 0;
    std::vector<DialogItem> items;
};
struct Icon {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    std::vector<uint8_t> opaque;   // 1 where the icon covers the background
};
struct Resources {
    std::map<int, std::string> strings;
    std::vector<DialogTemplate> dialogs;
    std::map<std::string, Icon> icons;  // by name, "#n" for ordinals
};
Resources& resources();
// Reads an .rc script; `open` fetches a file it names (#include, ICON).
bool ParseRc(const std::string& text, const std::function<bool(const std::string&, std::string&)>& open,
             Resources& out, std::string& error);
// Reads the first image of an .ico file (1, 4, 8, 24 or 32 bits a pixel).
bool ReadIco(const std::string& bytes, Icon& out, std::string& error);
// "AboutBox" stays, MAKEINTRESOURCE(2003) becomes "#2003".
std::string ResourceName(LPCSTR name);
const DialogTemplate* FindTemplate(LPCSTR name);
const Icon* FindIcon(const std::string& name);

// ---------------------------------------------------------------- windows
struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    UINT style = 0;
};

enum class Kind { Plain, Dialog, Button, Static, Combo, Edit };

struct Window {
    uintptr_t handle = 0;
    Kind kind = Kind::Plain;
    std::string cls;
    WNDPROC proc = nullptr;
    DLGPROC dlgProc = nullptr;
    HBRUSH background = nullptr;
    HWND parent = nullptr;  // children: the dialog
    HWND owner = nullptr;   // top-level windows: the owner
    DWORD style = 0, exStyle = 0;
    int id = 0;
    RECT rect = {};  // top level: screen; children: parent's client area
    std::string text;
    bool needPaint = false, needErase = false;
    bool destroying = false;
    // controls
    std::vector<std::string> items;
    int cursel = -1;
    bool dropped = false;
    int hot = -1;       // highlighted entry of an open list
    int check = 0;
    bool pressed = false;
    size_t limit = 255;
    // dialogs
    std::string templateName;
    bool ended = false;
    INT_PTR result = 0;
    HWND focus = nullptr;
    int defId = IDOK;
    std::vector<uint32_t> saved;  // the pixels beneath, put back on closing
    RECT savedRect = {};
    std::vector<HWND> children;
};

HWND ToHandle(const Window* w);
Window* Find(HWND hwnd);
// Top-level windows, topmost first.
std::vector<HWND>& zOrder();
// The window's client area in screen coordinates.
RECT ClientOnScreen(const Window& w);
// The frame and caption thickness of a top-level window.
int FrameWidth(const Window& w);
int CaptionHeight(const Window& w);
// True when screen pixel x, y of window w is not covered by a window above it.
bool Uncovered(const Window& w, int x, int y);
HWND CreateWindowInternal(Kind kind, DWORD exStyle, const std::string& cls, const std::string& name,
                          DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu, LPVOID param,
                          WNDPROC proc);
void PostInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool alt, bool shift);
HWND WindowAt(int x, int y);
HWND TopLevelOf(HWND hwnd);
// Runs messages until `done` says so or the queue is told to quit. False
// when WM_QUIT came (it is posted again for the outer loop).
bool PumpUntil(const std::function<bool()>& done, HWND dialog);

// ---------------------------------------------------------------- drawing
// Pixel drawing on the desktop, clipped to a rectangle and to what windows
// above `w` leave uncovered.
struct Painter {
    const Window* w = nullptr;
    RECT clip = {};
    void Pixel(int x, int y, uint32_t rgb) const;
    void Fill(int l, int t, int r, int b, uint32_t rgb) const;
    void Frame(int l, int t, int r, int b, uint32_t rgb) const;
    void HLine(int x0, int x1, int y, uint32_t rgb) const;
    void VLine(int x, int y0, int y1, uint32_t rgb) const;
    void Dotted(int l, int t, int r, int b) const;
    // Text with an '&' marking the underlined letter ("&&" is a plain '&').
    void Text(const std::string& text, int x, int y, uint32_t rgb, bool bold = false) const;
    void DrawIcon(const Icon& icon, int x, int y) const;
};
int TextWidth(const std::string& text, bool bold = false);
std::string StripMnemonic(const std::string& text);
char Mnemonic(const std::string& text);
// Repaints a dialog and its controls (the layer draws dialogs itself).
void PaintDialog(Window& dlg);
void PaintDesktop();
void ScreenTouched();

// Dialog units to pixels, with the base units of the dialog font.
int DluX(int x);
int DluY(int y);

// Colours of the system's standard scheme.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080, kLtGray = 0xC0C0C0,
                   kCaption = 0x000080, kDesktop = 0xC0C0C0;
uint32_t ColorToRgb(COLORREF c);

// Control behaviour, in dialog.cpp.
LRESULT ControlProc(Window& w, UINT msg, WPARAM wp, LPARAM lp);
void ClickControl(Window& ctl);
// A drop-down list's field and its open list, on the screen.
RECT ComboFieldRect(const Window& combo);
RECT ComboListRect(const Window& combo);

}  // namespace win
