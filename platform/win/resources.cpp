// The program's resources: its bundle loaded at start-up, the lookups by
// name, and LoadString and LoadIcon over them.
#include "platform/win/resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/host.h"

namespace win {

// Keeps one set of resources for the whole process and answers lookups in it. LoadResourceBundle
// fills the set from files held in memory; before that the lookups find nothing. ResourceName
// brings ordinals and strings to one form, so both are searched alike. The pointers handed out,
// icon handles among them, point into the set and are no longer valid once another bundle replaces
// it.
Resources& resources() {
    static Resources r;
    return r;
}

std::string ResourceName(LPCSTR name) {
    // Null goes first, since IS_INTRESOURCE would take it for ordinal 0.
    if (!name) return "";
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    if (name[0] == '#') return name;
    return name;
}

// Compares without regard to case, unlike FindIcon, which needs the exact name.
const DialogTemplate* FindTemplate(LPCSTR name) {
    std::string n = ResourceName(name);
    for (const DialogTemplate& d : resources().dialogs) {
        if (d.name.size() != n.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::toupper(uint8_t(d.name[i])) == std::toupper(uint8_t(n[i]));
        if (same) return &d;
    }
    return nullptr;
}

const Icon* FindIcon(const std::string& name) {
    auto it = resources().icons.find(name);
    return it == resources().icons.end() ? nullptr : &it->second;
}

bool LoadResourceBundle(const ResourceFile* files, size_t count, const char* rcName,
                        std::string& error) {
    // Serves the script itself as well as the includes and icons it names.
    auto open = [&](const std::string& name, std::string& content) {
        for (size_t i = 0; i < count; ++i) {
            if (name == files[i].name) {
                content.assign(reinterpret_cast<const char*>(files[i].data), files[i].size);
                return true;
            }
        }
        return false;
    };
    std::string script;
    if (!open(rcName, script)) {
        error = std::string("no resource script ") + rcName;
        return false;
    }
    // Filled aside, so a script that fails leaves the current resources as they were.
    Resources fresh;
    if (!ParseRc(script, open, fresh, error)) return false;
    resources() = std::move(fresh);
    return true;
}

}  // namespace win

using namespace win;

int WINAPI LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    auto it = resources().strings.find(int(id));
    if (it == resources().strings.end()) {
        buffer[0] = 0;
        return 0;
    }
    // One byte is kept for the closing zero: "Settings" with a size of 5 gives "Sett" and returns
    // 4.
    size_t n = std::min(it->second.size(), size_t(size) - 1);
    std::memcpy(buffer, it->second.data(), n);
    buffer[n] = 0;
    return int(n);
}

HICON WINAPI LoadIcon(HINSTANCE, LPCSTR name) {
    const Icon* icon = FindIcon(ResourceName(name));
    // The handle is the address of the stored Icon, or null when there is none.
    return reinterpret_cast<HICON>(const_cast<Icon*>(icon));
}
