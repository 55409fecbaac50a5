/*
 * Keeps the program's name, cut to what follows the last slash, and puts it before messages on
 * standard error, flushing standard output first so that earlier output comes before them.
 */
#include "platform/pc/program_name.h"

#include <cstdio>

namespace pc {

namespace {
std::string theName;
}  // namespace

void SetProgramName(const char* argv0) {
    theName = argv0 ? argv0 : "";
    if (size_t slash = theName.rfind('/'); slash != std::string::npos) theName.erase(0, slash + 1);
}

const std::string& ProgramName() {
    return theName;
}

void Complain(const std::string& message) {
    std::fflush(stdout);
    if (theName.empty())
        std::fprintf(stderr, "%s\n", message.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", theName.c_str(), message.c_str());
}

}  // namespace pc
