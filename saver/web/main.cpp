// whirl in the web edition: the saver on the page's desktop. "/s" runs it
// over the whole tab, anything else opens its settings.
#include "platform/front/web/page_program.h"
#include "platform/win/scrnsave.h"

int main(int argc, char** argv) {
    return front::EndOnPage(front::RunWindowsProgramOnPage(argc, argv, WinMain));
}
