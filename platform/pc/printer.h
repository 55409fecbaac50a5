// LPT1 on the host: a file (appended to) or a pipe, named by ZINE_LPT1.
#pragma once

#include <string>

namespace pc::printer {

// Write returns false when the host write failed (a fault can be injected,
// test_hooks.h).
bool Open();
bool Write(const std::string& bytes);
void Close();
std::string Path();

}  // namespace pc::printer
