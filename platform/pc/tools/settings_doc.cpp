// settings_doc: writes docs/settings.md, made from the settings table, to
// standard output (tools/settings-doc.sh puts it in place).
#include <cstdio>
#include <string>

#include "platform/pc/settings.h"

int main() {
    const std::string doc = pc::settings::Markdown();
    return std::fwrite(doc.data(), 1, doc.size(), stdout) == doc.size() && std::fflush(stdout) == 0
               ? 0
               : 1;
}
