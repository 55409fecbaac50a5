// LPT1 on the host: a file (appended to) or a pipe, named by ZINE_LPT1.
// Nothing is opened before the first byte is printed, so a start never
// waits on the printer and leaves no empty printer file behind.
#pragma once

#include <string>

namespace pc::printer {

// Write opens the printer when it is not open yet, without waiting: a FIFO
// that nobody reads is a printer that is not ready, and a later Write tries
// again. False when the host open or write failed (a fault can be injected,
// test_hooks.h).
bool Write(const std::string& bytes);
void Close();
std::string Path();

}  // namespace pc::printer
