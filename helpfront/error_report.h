// The run-time error report: a plain-language explanation of the error
// number with a request to report it, then exit code 255.
#pragma once

#include "helpfront/runtime.h"

namespace helpfront {

const char* ErrorText(int number);
void HelpReport(int number);
// The exit handler installed at start in front of SavedExitProc.
void HelpErrorHandler();
extern ExitHandler SavedExitProc;

}  // namespace helpfront
