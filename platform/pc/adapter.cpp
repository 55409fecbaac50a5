/*
 * Converts adapter classes to names and back; parsing compares against AdapterName itself, so both
 * directions share one set of spellings.
 */
#include "platform/pc/adapter.h"

#include <cctype>

namespace pc {

const char* AdapterName(Adapter a) {
    switch (a) {
        case Adapter::None:
            return "none";
        case Adapter::Mda:
            return "mda";
        case Adapter::Cga:
            return "cga";
        case Adapter::Mcga:
            return "mcga";
        case Adapter::Ega:
            return "ega";
        case Adapter::Vga:
            return "vga";
    }
    return "none";
}

bool ParseAdapter(const std::string& name, Adapter& out) {
    std::string n = name;
    for (char& c : n) c = char(std::tolower(uint8_t(c)));
    // None is left out, so "none" is refused like an unknown name, and `out` then keeps its old
    // value.
    for (Adapter a : {Adapter::Mda, Adapter::Cga, Adapter::Mcga, Adapter::Ega, Adapter::Vga}) {
        if (n == AdapterName(a)) {
            out = a;
            return true;
        }
    }
    return false;
}

}  // namespace pc
