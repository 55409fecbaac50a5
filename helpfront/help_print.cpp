#include "helpfront/help_print.h"

#include "helpfront/direct_video.h"
#include "helpfront/help_reader.h"
#include "helpfront/help_viewer.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "platform/pc/dos.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/machine.h"

namespace helpfront {

PrintStateRecord PrintState = {};

namespace {

// Meaningful only while printerOpen is true.
uint16_t printerHandle = 0;
bool printerOpen = false;

// The abort flag is the viewer's leave flag.
bool& Abort() {
    return LeaveFlag;
}

uint16_t WritePrinter(const std::string& bytes) {
    // With no open printer each write reports an error, so printing leads to the retry question
    // and not to silence.
    if (!printerOpen) return pc::dos::ErrInvalidHandle;
    uint16_t put = 0;
    return pc::dos::WriteHandle(printerHandle, bytes.data(), uint16_t(bytes.size()), put);
}

}  // namespace

void PrinterInit() {
    printerOpen = pc::dos::OpenHandle("LPT1", pc::dos::OpenWrite, printerHandle) == 0;
    if (!printerOpen) return;
    uint16_t info = 0;
    // Raw mode stops DOS from interpreting the bytes sent. The high byte is masked off because DOS
    // requires it to be zero when setting device information.
    if (pc::dos::GetDeviceInfo(printerHandle, info) == 0)
        pc::dos::SetDeviceInfo(printerHandle, uint16_t((info & 0x00FF) | pc::dos::DevRaw));
}

void PrinterDone() {
    if (printerOpen) pc::dos::CloseHandle(printerHandle);
    printerOpen = false;
}

void PrinterRetry(uint16_t status, const std::string& text) {
    if (status == 0) return;
    // Repeats until a write succeeds or the user declines. Declining leaves status as it was, so
    // it is the abort flag that ends the loop.
    do {
        if (!AskYesNo("Paper out or printer not ready.", "Try again?")) Abort() = true;
        if (!Abort()) status = WritePrinter(text);
    } while (status != 0 && !Abort());
}

void PrintText(const std::string& text) {
    pc::Regs r;
    // This call only looks at the keyboard, so printing never waits for a key. A waiting key is
    // then taken out with GetKey; scan code 1 is Esc, and other keys are dropped.
    r.set_ah(0x01);  // is a key waiting? (ZF clear when one is)
    pc::Intr(0x16, r);
    if (!(r.flags & 0x40)) {
        uint8_t ch;
        uint16_t scan;
        GetKey(ch, scan);
        if (scan == 1) Abort() = true;
    }
    if (Abort()) return;
    std::string out = text;
    // Control characters would act as printer commands, a 0Ch in the text as a form feed for
    // example, so they print as spaces.
    for (char& c : out)
        if (uint8_t(c) < 0x20) c = ' ';
    uint16_t status = WritePrinter(out);
    if (PrintState.Line == 60) NewPage();
    PrinterRetry(status, out);
}

void PrintLine(const std::string& text) {
    PrintText(text);
    if (Abort()) return;
    // Sent apart from the text, so a retry of the line end does not print the text twice.
    uint16_t status = WritePrinter("\r\n");
    PrinterRetry(status, "\r\n");
    PrintState.Line++;
}

void PrintCentered(const std::string& text) {
    PrintLine(CenterText(text, ' ', 80));
}

void NewPage() {
    uint16_t status = WritePrinter("\x0C\r\n");
    PrinterRetry(status, "\x0C");
    // After an abort the page number stays and no header is sent.
    if (Abort()) return;
    PrintState.Page++;
    PageHeader();
}

void PageHeader() {
    PrintState.Line = 1;
    std::string header = PrintState.HeaderText + "  -  Page " + std::to_string(PrintState.Page);
    // Cut or centred to 80 columns, so a long title cannot spill onto a second line.
    if (header.size() > 80) header.resize(80);
    if (header.size() < 80) header = CenterText(header, ' ', 80);
    WritePrinter(header + "\r\n");  // not retried
    PrintState.Line += 2;
}

void PrintHelpText(const std::string& fileName, const std::string& title) {
    VidFillAttr(25, 1, 1, 80, 0x08);
    ShowMessage("Get printer ready.  [ESC aborts.]");
    // Esc at the prompt returns before the buffer is allocated or the file opened.
    if (LastPromptKey.Scan == 1) return;
    ShowStatus("Printing...  ESC aborts.");
    PrintState.Line = 1;
    PrintState.Page = 1;
    Abort() = false;
    PrintState.HeaderText = title.size() > 80 ? title.substr(0, 80) : title;
    AllocTextWindow(false);
    HelpFile f;
    // A failed open is not acted on: the size query after it fails instead.
    OpenHelpFile(f, fileName);
    ReadHelpFileSize(f);
    int32_t pos = 0;
    // Stays 0, since the reader only counts down from above zero; ^P codes are just removed from
    // the line.
    int16_t section = 0;
    Abort() = false;
    if (!title.empty()) {
        PrintCentered(title);
        PrintCentered("from Zinewerks");
        PrintLine("");
    }
    std::string line;
    uint8_t attr = 0;
    while (pos < int32_t(f.Size) && !Abort()) {
        int32_t before = pos;
        ReadHelpLine(f, pos, line, attr, true, 69, section);
        // A line that takes no bytes would repeat for ever (lenshelp goes on
        // after a read error with an empty buffer): stop at it.
        if (pos == before) break;
        // Has to happen before PrintLine, because PrintText would turn the 10h marker into a
        // space.
        if (!line.empty() && uint8_t(line[0]) == 0x10) line[0] = '>';
        // Six spaces of margin and at most 69 characters make 75 columns, within the 80 of the
        // page.
        PrintLine("      " + line);
    }
    CloseHelpFile(f);
    if (!Abort()) {
        uint16_t status = WritePrinter("\x0C");
        // The last form feed is not retried: a failure here is raised as a run-time error.
        if (status) RaiseRunError(status);
    }
    FreeTextWindow();
    LastPromptKey = PromptKey{};
    // This is also the viewer's leave flag; left set after an aborted print, it would still ask
    // the viewer to leave.
    Abort() = false;
}

}  // namespace helpfront
