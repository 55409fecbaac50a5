// What a program's main in the web edition needs: its front end, the
// Windows programs' desktop, and the end of the run.
#pragma once

#include <memory>

#include "platform/pc/front_end.h"
#include "platform/win/windows.h"

namespace front {

// Picture: a graphics program (its standard output is not the console).
// Console: a text program; standard output is the page's console.
enum class PageOutput { Picture, Console };
std::unique_ptr<pc::FrontEnd> MakePageFront(PageOutput output);

// Runs a Windows program on a desktop the size of the page's window, its
// dialogs in the shipped dialog face. The exit code.
int RunWindowsProgramOnPage(int argc, char** argv,
                            int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int));

// Tells the page the run is over, and returns `code` for main to return.
int EndOnPage(int code);

}  // namespace front
