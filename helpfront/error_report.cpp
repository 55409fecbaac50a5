/*
 * Explains a run-time error number on a cleared screen, waits for a key and sets the exit code to
 * 255. HelpErrorHandler is the entry at program end: it unhooks itself, then calls HelpReport only
 * for a positive ExitCode. The report is written through the text console functions, not through
 * the cell functions that draw the help screens.
 */
#include "helpfront/error_report.h"

#include <string>

#include "helpfront/build_constants.h"
#include "helpfront/direct_video.h"
#include "helpfront/help_main.h"
#include "helpfront/screen_kit.h"
#include "platform/text/video.h"

namespace helpfront {

ExitHandler SavedExitProc = nullptr;

// Several numbers share one text, and the default covers the rest, so the result is never null.
const char* ErrorText(int number) {
    switch (number) {
        case 2:
            return "File is missing.";
        case 3:
            return "Attempt was made to access nonexistent or illegally-named file path.";
        case 4:
            return "Too many files open at once; try upping FILES= line in CONFIG.SYS.";
        case 100:
        case 106:
            return "File has bad format.";
        case 101:
            return "Insufficient disk space for output file.";
        case 150:
            return "Attempt to write to write-protected disk.  Remove the protect tab.";
        case 152:
        case 154:
        case 156:
        case 157:
        case 158:
            return "Disk error: may be bad disk or problem with disk drive.";
        case 159:
            return "Printer out of paper.";
        case 202:
        case 203:
            return "Insufficient memory is available.";
        default:
            return "Unexpected error of unknown nature has occurred.";
    }
}

void HelpReport(int number) {
    const uint8_t attr = 15;  // white on black
    text::ConsoleClear(attr);
    auto line = [&](const std::string& s) { text::ConsoleWrite(s + "\r\n", attr); };
    line("");
    line("");
    line(ErrorText(number));
    line("");
    line("If you write or call us to report this error, please tell us that you");
    line("encountered error # " + std::to_string(number) + " in " + Build().ProductName +
         " Install Program,");
    line("version 1.00.");
    line("");
    line("It would help to tell something about what you were doing when the error");
    line("occurred, and what system configuration you have.");
    line("");
    text::ConsoleWrite("Press any key to continue...", attr);
    uint8_t ch;
    uint16_t scan;
    // The key itself is ignored; the call only holds the report on the screen.
    GetKey(ch, scan);
    SetCursorShape(StartCursorShape);
    // Set last, after the original number has been printed, so the caller sees 255 whichever error
    // it was.
    ExitCode = 255;
}

void HelpErrorHandler() {
    // Unhooked before reporting, so that a further error during the report does not lead back into
    // this handler.
    ExitProc = SavedExitProc;
    if (ExitCode > 0) HelpReport(ExitCode);
}

}  // namespace helpfront
