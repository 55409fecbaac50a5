#include "platform/front/web/page_program.h"

#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_front.h"
#include "platform/pc/shell_record.h"

namespace front {

namespace {
bool ended = false;
}  // namespace

std::unique_ptr<pc::FrontEnd> MakePageFront(PageOutput output) {
    return std::make_unique<PageFront>(output == PageOutput::Console);
}

int EndOnPage(int code) {
    // The page's runtime runs no atexit handlers when main returns; what the
    // platform leaves to them is done here: the shell's record goes back.
    pc::shellrec::WriteBack();
    if (!ended) zine_page_ended(code);
    ended = true;
    return code;
}

}  // namespace front
