/*
 * Runs the help program from start-up to exit. HelpMain wraps RunHelp and turns a thrown RunError
 * into a program end with that error's number. RunHelp detects the display, opens the printer,
 * hooks the error handler and settles the settings, then either prints the version, shows the
 * usage panel or views two help files in turn. A normal end puts back the earlier exit handler and
 * the cursor shape found at start; when started with /TOVU, the product is launched just before
 * that end.
 */
#include "helpfront/help_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpfront/build_constants.h"
#include "helpfront/direct_video.h"
#include "helpfront/error_report.h"
#include "helpfront/help_print.h"
#include "helpfront/help_viewer.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "platform/pc/dos.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/exec.h"
#include "platform/pc/test_hooks.h"
#include "shell/shell_link.h"

namespace helpfront {

HelpSettingsRecord Settings = {};
uint16_t StartCursorShape = 0;
std::string LaunchFailure;

// Each argument must match a switch as a whole, in either case; unknown ones are ignored. The last
// colour switch wins, so "/M /C" ends in colour.
void ParseSwitches(const std::vector<std::string>& args) {
    for (const std::string& raw : args) {
        std::string a = UpperText(raw.size() > 80 ? raw.substr(0, 80) : raw);
        if (a == "/M")
            Settings.MonoMode = true;
        else if (a == "/C" || a == "/E" || a == "/V")
            Settings.MonoMode = false;
        else if (a == "/S")
            Settings.SilentMode = true;
        else if (a == "/VER")
            Settings.ShowVersion = true;
        else if (a == "/NOMOUSE")
            Settings.NoMouse = true;
        else if (a == "/TOVU")
            Settings.FromShell = true;
        else if (a == "/?")
            Settings.ShowUsage = true;
    }
}

void ApplyShellSettings() {
    // The shell is attached only after /TOVU. If that fails, the settings made by the switches
    // stand.
    if (!Settings.FromShell || !shell::ShellAttach(0)) return;
    uint8_t mode = shell::ShellDisplayMode();
    // In these builds the mode also picks ProductMode, which ProductLaunch hands to the product as
    // its argument. An unlisted mode changes neither value.
    if (Build().WhirlModes) {
        switch (mode) {
            case 1:
                Settings.MonoMode = true;
                Settings.ProductMode = 0;
                break;
            case 2:
                Settings.MonoMode = false;
                Settings.ProductMode = 1;
                break;
            case 3:
            case 4:
                Settings.MonoMode = false;
                Settings.ProductMode = 2;
                break;
            default:
                break;
        }
    } else {
        // Mode 4 leaves MonoMode as the switches set it.
        if (mode == 1) Settings.MonoMode = true;
        if (mode == 2 || mode == 3) Settings.MonoMode = false;
    }
    // These assignments replace what /S and /NOMOUSE set instead of combining with it.
    Settings.SilentMode = !shell::ShellSoundOn();
    Settings.NoMouse = !shell::ShellMouseOn();
}

void ShowUsagePanel() {
    const ColorRoleSet& c = ColorRoles;
    VidFill(1, 1, 25, 80, uint8_t(c.FgWhite + c.BgBase), ' ');
    DrawPanel(3, 15, 19, 50, 2);
    uint8_t red = uint8_t(c.FgRed + c.BgGrey), text = uint8_t(c.FgBlack + c.BgGrey);
    VidWriteCentered(5, 20, 59, red, Build().UsageTitle);
    VidWriteCentered(7, 20, 59, text, "Help Program");
    VidWrite(10, 20, text, "Command switches:");
    const char* lines[] = {"/M runs in monochrome mode", "/C, /E, or /V runs in color mode",
                           "/S sets silent mode (Sound Off)", "/VER shows version number",
                           "/? displays this information"};
    for (int k = 0; k < 5; ++k) VidWrite(uint8_t(12 + k), 24, text, lines[k]);
    struct Span {
        uint8_t row, first, last;
    };
    // Columns of the switch names within the lines written from column 24. In "/C, /E, or /V" the
    // names start at characters 0, 4 and 11, giving columns 24, 28 and 35. Changing a text above
    // means changing its spans here.
    const Span names[] = {{12, 24, 25}, {13, 24, 25}, {13, 28, 29}, {13, 35, 36},
                          {14, 24, 25}, {15, 24, 27}, {16, 24, 25}};
    for (const Span& s : names) VidFillAttr(s.row, s.first, 1, uint8_t(s.last - s.first + 1), red);
}

void DrawBackdrop() {
    const ColorRoleSet& c = ColorRoles;
    uint8_t blue = uint8_t(c.FgGrey + c.BgBlue), band = uint8_t(c.FgLightBlue + c.BgBase);
    VidFill(1, 1, 25, 80, uint8_t(c.FgGrey + c.BgBase), ' ');
    VidFill(2, 1, 14, 80, blue, ' ');
    // Character DCh fills the lower half of its cell, so each of these rows shows the base colour
    // above and light blue below.
    for (uint8_t row : {16, 20, 22, 24}) VidFill(row, 1, 1, 80, band, 0xDC);
    for (uint8_t row : {17, 18, 19, 21, 23}) VidFill(row, 1, 1, 80, blue, ' ');
    VidWrite(1, 2, uint8_t(c.FgYellow + c.BgBase), "Zinewerks");
    VidWrite(1, Build().ProductNameColumn, uint8_t(c.FgLightRed + c.BgBase), Build().ProductName);
}

// The edges are half-block characters: white along the top and left, dark grey along the right and
// bottom, which makes the panel look raised.
void DrawHelpFrame() {
    const ColorRoleSet& c = ColorRoles;
    VidFill(2, 11, 1, 69, uint8_t(c.FgBlack + c.BgBlue), 0xDC);
    VidFill(3, 12, 1, 67, uint8_t(c.FgWhite + c.BgGrey), 0xDF);
    VidFill(23, 12, 1, 67, uint8_t(c.FgDarkGrey + c.BgGrey), 0xDC);
    VidFill(3, 11, 21, 1, uint8_t(c.FgWhite + c.BgBase), 0xDE);
    VidFill(3, 79, 21, 1, uint8_t(c.FgDarkGrey + c.BgBase), 0xDD);
    // The inside of the frame: rows 4 to 22 and columns 12 to 78.
    VidFill(4, 12, 19, 67, uint8_t(c.FgDarkGrey + c.BgGrey), ' ');
}

void ProductLaunch() {
    // The product lies beside this program; whatever the current folder
    // holds under its name is never run. The run time holds no vectors of
    // its own on this machine; the exec service hands the console to the
    // child and takes it back afterwards.
    std::string path = pc::dos::HostProgram(pc::dos::ProgramDir() + "/" + Build().ProductProgram);
    // A failed start is only recorded here; RunHelp still goes on to its normal end. errno is read
    // at once, before another call can change it.
    if (!pc::dos::Exec(path, {ProductArgument(Settings.ProductMode)}))
        LaunchFailure = "cannot start " + path + ": " + std::strerror(errno);
}

namespace {

int EndNormally() {
    // The error handler comes out first, so a normal end reaches only the handler that was there
    // before.
    ExitProc = SavedExitProc;
    return EndProgram(0);
}

int RunHelp(const std::vector<std::string>& args) {
    // Comes first because the MonoMode default below reads the adapter kind, and all drawing needs
    // the screen's size and segment.
    DetectDisplay();
    PrinterInit();
    PrintState = PrintStateRecord{};
    Viewer = ViewerState{};
    ViewerActive = false;

    SavedExitProc = ExitProc;
    ExitProc = HelpErrorHandler;

    StartCursorShape = ReadCursorShape();
    SetCursorShape(0x7FFF);

    Settings = HelpSettingsRecord{};
    // The order sets the precedence: the adapter gives the default, switches override it, and the
    // shell's settings override the switches. The colour roles are set once these are final.
    Settings.MonoMode = Screen.AdapterKind == AdapterMono;
    ParseSwitches(args);
    ApplyShellSettings();
    SetColorRoles();

    // Tested before the usage panel, so /VER together with /? prints only the version.
    if (Settings.ShowVersion) {
        std::printf("\n%s\n", Build().VersionLine);
        std::fflush(stdout);
        ExitProc = SavedExitProc;
        SetCursorShape(StartCursorShape);
        return EndProgram(0);
    }
    if (Settings.ShowUsage) {
        ShowUsagePanel();
        // Below the switch list, so later output does not start on top of it.
        SetCursorPosition(23, 1);
        ExitProc = SavedExitProc;
        SetCursorShape(StartCursorShape);
        return EndProgram(0);
    }

    uint16_t kept = ReadCursorShape();
    SetCursorShape(0xFFFF);
    DrawBackdrop();
    DrawHelpFrame();
    ViewHelpText(3, 12, 20, 67, Build().NoteFile, "", "Continue", "Continues", 0);
    SetCursorShape(kept);

    DrawBackdrop();
    DrawHelpFrame();
    ViewHelpText(3, 12, 20, 67, Build().MainFile, Build().MainTitle, "Done", "Exits Help", 0);

    // The screen is cleared and the cursor given back before the launch, so the product does not
    // start with the help screen's leftovers.
    VidFill(1, 1, 25, 80, uint8_t(ColorRoles.FgGrey + ColorRoles.BgBase), ' ');
    SetCursorShape(StartCursorShape);
    if (Settings.FromShell) ProductLaunch();
    return EndNormally();
}

}  // namespace

int HelpMain(const std::vector<std::string>& args) {
    try {
        return RunHelp(args);
    } catch (const RunError& e) {
        // The throw skips the unhooking in RunHelp, so an error raised after the hook was set
        // still finds HelpErrorHandler in ExitProc.
        return EndProgram(e.Number);
    }
}

void ResetHelpFront() {
    // These two go first, while the state still tells them which handle to close and how much heap
    // to give back. The plain assignments below would erase that.
    PrinterDone();
    FreeTextWindow();
    Settings = HelpSettingsRecord{};
    StartCursorShape = 0;
    LaunchFailure.clear();
    Viewer = ViewerState{};
    ViewerActive = false;
    LeaveFlag = false;
    ScrollRegion = ScrollRegionRect{};
    TextWindow = TextWindowBuffer{};
    Heap = HeapState{};
    PrintState = PrintStateRecord{};
    LastPromptKey = PromptKey{};
    ColorRoles = ColorRoleSet{};
    Screen = ScreenInfo{};
    ExitProc = nullptr;
    SavedExitProc = nullptr;
    ExitCode = 0;
    shell::ShellForget();
    pc::dos::CloseAllHandles();
    pc::dos::ClearHandleFaults();
}

}  // namespace helpfront
