// The program's resources as the layer keeps them: the string table, the
// dialog templates and the icons read from its .rc script, and the readers of
// that script and of .ico files.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/windows.h"

namespace win {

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
bool ParseRc(const std::string& text,
             const std::function<bool(const std::string&, std::string&)>& open, Resources& out,
             std::string& error);
// Reads the first image of an .ico file (1, 4, 8, 24 or 32 bits a pixel).
bool ReadIco(const std::string& bytes, Icon& out, std::string& error);
// "AboutBox" stays, MAKEINTRESOURCE(2003) becomes "#2003".
std::string ResourceName(LPCSTR name);
const DialogTemplate* FindTemplate(LPCSTR name);
const Icon* FindIcon(const std::string& name);

}  // namespace win
