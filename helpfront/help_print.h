// Printing the help text that the viewer shows on LPT1: a title block, the
// lines as the viewer's reader gives them (69 wide), 60 lines a page with a
// page header from page 2 on, and a final form feed. Esc aborts; a printer
// that fails is asked about with a yes/no question.
#pragma once

#include <cstdint>
#include <string>

namespace helpfront {

struct PrintStateRecord {
    std::string HeaderText;
    int16_t Line = 1;
    int16_t Page = 1;
};
extern PrintStateRecord PrintState;

// Opens LPT1 for writing and switches it to raw mode; at start-up.
void PrinterInit();
void PrinterDone();

void PrintHelpText(const std::string& fileName, const std::string& title);
void PrintText(const std::string& text);
void PrintLine(const std::string& text);
void PrintCentered(const std::string& text);
void NewPage();
void PageHeader();
void PrinterRetry(uint16_t status, const std::string& text);

}  // namespace helpfront
