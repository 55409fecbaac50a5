/*
 * Ends a run in a fixed order, whether it returned or threw.
 */
#include "platform/front/start/run_end.h"

#include <cstdio>

#include "platform/pc/exit_request.h"

namespace front {

int RunToTheEnd(const std::function<int()>& run, std::unique_ptr<pc::FrontEnd>& front,
                const std::function<void()>& after) {
    int code = 0;
    try {
        code = run();
    } catch (const pc::ExitRequest& e) {
        code = e.code;
    }
    std::fflush(stdout);
    // Unregistered before it is destroyed, so no dead front end stays installed.
    pc::SetFrontEnd(nullptr);
    front.reset();
    if (after) after();
    return code;
}

}  // namespace front
