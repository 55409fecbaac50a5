// The layer's drawing kit: pixels, lines and text on the desktop, clipped to
// a rectangle and to what the windows above leave uncovered; the system's
// standard colors and the dialog font's measures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/windows.h"

namespace win {

struct Icon;
struct Window;

struct Painter {
    const Window* w = nullptr;  // what windows above this one cover is left alone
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
// The letter after the '&', in lower case; 0 for none.
char Mnemonic(const std::string& text);

// Dialog units to pixels, with the base units of the dialog font.
int DluX(int x);
int DluY(int y);

// Colors of the system's standard scheme.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080, kLtGray = 0xC0C0C0,
                   kCaption = 0x000080, kDesktop = 0xC0C0C0;
uint32_t ColorToRgb(COLORREF c);

}  // namespace win
