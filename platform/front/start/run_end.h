// The end of every run, the same for the native start and the page's: the
// one place a run ended from deep inside (pc::ExitRequest) comes back to.
#pragma once

#include <functional>
#include <memory>

#include "platform/pc/front_end.h"

namespace front {

// Runs `run` and answers its exit code, or the code of the pc::ExitRequest
// that ended it; then flushes standard output, takes the front end `front`
// out of use and away, and calls `after` when there is one.
int RunToTheEnd(const std::function<int()>& run, std::unique_ptr<pc::FrontEnd>& front,
                const std::function<void()>& after);

}  // namespace front
