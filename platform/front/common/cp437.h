// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace front {

char32_t Cp437ToUnicode(uint8_t c);  // 0 shows as a blank
std::string Utf8(char32_t c);

}  // namespace front
