// Program execution in the web edition: the child is another program of
// the page, started in the same tab; the parent sleeps until it ends. The
// page hands the child the shell's record as the parent left it, as the
// host's record file does between processes.
#include <string>
#include <vector>

#include "platform/front/web/page_bridge.h"
#include "platform/pc/dos.h"
#include "platform/pc/exec.h"
#include "platform/pc/front_end.h"
#include "platform/pc/shell_record.h"

namespace pc::dos {

bool Exec(const std::string& program, const std::vector<std::string>& args, int* exitCode) {
    std::string list;
    for (const std::string& a : args) list += a + '\0';
    list += '\0';
    shellrec::WriteBack();  // the child sees what we wrote into the shell's record
    front().Suspend();
    int code = 0;
    bool started = zine_page_exec(program.c_str(), list.c_str(), &code);
    front().Resume();
    if (started && exitCode) *exitCode = code;
    return started;
}

}  // namespace pc::dos
