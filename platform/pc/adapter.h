// The display adapter of the virtual PC. The graphics library and the text
// video services both answer as this adapter would; ZINE_ADAPTER names it
// (settings.h).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Adapter classes, ordered: below CGA there is no graphics at all, and
// everything below EGA can only show the CGA graphics mode. None stands for
// no graphics adapter found (a monochrome text card answers so to the
// graphics library); a machine is never configured with it.
enum class Adapter : uint8_t { None, Mda, Cga, Mcga, Ega, Vga };

// Lower-case name of an adapter ("vga"; "none" for None), and the reverse
// for the five a machine can have, in any case. False when the name is not
// one of them.
const char* AdapterName(Adapter a);
bool ParseAdapter(const std::string& name, Adapter& out);

}  // namespace pc
