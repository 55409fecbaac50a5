#include "platform/front/web/page_program.h"

#include <cstdlib>

#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_front.h"

namespace front {

namespace {
bool ended = false;

// A program that ends through exit() still gives the page its screen back.
void EndedByExit() {
    if (!ended) zine_page_ended(-1);
    ended = true;
}
}  // namespace

std::unique_ptr<pc::FrontEnd> MakePageFront(PageOutput output) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(EndedByExit);
    }
    return std::make_unique<PageFront>(output == PageOutput::Console);
}

int EndOnPage(int code) {
    if (!ended) zine_page_ended(code);
    ended = true;
    return code;
}

}  // namespace front
