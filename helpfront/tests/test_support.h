// Shared set-up of the help front-end tests: a fresh virtual PC with text
// video, a clean program state, temporary files, and runs of the viewer or
// the whole program driven by an automation script.
#pragma once

#include <filesystem>
#include <string>

#include "helpfront/build_constants.h"
#include "platform/front/headless/headless.h"
#include "platform/text/video.h"
#include "tests/support/support.h"

namespace helptest {

// Raised when a test's script has run out: the screen is then as the
// program left it while waiting for the next key.
struct ScriptDone {};

// A scratch folder that is the current directory while the object lives.
struct TempDir : tests::ScratchFolder {
    TempDir();
    ~TempDir();
    std::filesystem::path previous;
};

// Resets the machine (with the adapter given) and the help front-end, and
// selects the build table.
void Boot(const helpfront::HelpBuild& build = helpfront::kWhirlBuild,
          text::VideoSettings video = text::VideoSettings{});

// Installs a headless front end fed by the script; when it runs out,
// ScriptDone is thrown. Returns the front end (owned by the helper).
front::HeadlessFront& Drive(const std::string& script);

// Runs the viewer on a file as the help front-end's main pass does, until
// it returns (true) or the script runs out (false).
bool View(const std::string& file, const std::string& script, const std::string& title = "Title");

// The 80 characters of a screen row (1-based), code page 437 bytes.
std::string Row(int row);
// The character and attribute of a cell (1-based).
uint8_t Ch(int row, int col);
uint8_t At(int row, int col);

// A text of n lines "Line 1" .. "Line n", each ended with CR LF.
std::string Lines(int n);

}  // namespace helptest
