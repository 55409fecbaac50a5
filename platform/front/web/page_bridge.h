// What the page's script (page_library.js, linked into every program of
// the web edition) offers the front end. Only platform/front/web calls it.
#pragma once

#include <cstdint>

extern "C" {

// Kinds of input event the page hands over, oldest first.
enum PageEventKind {
    PageNoEvent = 0,
    PageKeyDown = 1,     // key, code; flags: 1 shift, 2 ctrl, 4 alt
    PageKeyUp = 2,       // key, code, flags (modifier tracking)
    PagePointer = 3,     // x, y in screen units: pixels, or column and row
    PageButton = 4,      // button (0 left, 1 right, 2 middle), down, x, y
    PageCloseAsked = 5,  // the user left the program (the page's close button)
    PageFocus = 6,       // down: 1 gained, 0 lost
    PageGamepad = 7,     // button: bit i for standard button i held; x, y: left stick
};
struct PageEvent {
    int32_t kind, x, y, button, down, flags;
    char key[32];
    char code[32];
};
// Takes the oldest waiting event into `e`; false when there is none.
bool zine_page_take_event(PageEvent* e);

// A rectangle of the pixel screen: w x h RGBA pixels at `rgba`, to be put
// at x, y of a screen of width x height.
void zine_page_pixels(int width, int height, int x, int y, int w, int h, const uint8_t* rgba);
// The text screen: its size and look, then a row's HTML (page_text.h).
void zine_page_text(int rows, int cols, bool mono);
void zine_page_text_row(int row, const char* html);
// The speaker at hz, 0 for off.
void zine_page_tone(uint32_t hz);
// Whether the mouse driver's own arrow is drawn (the page then hides its pointer).
void zine_page_pointer_hidden(bool hidden);
// Keeps what the program wrote in its folders (the page's storage); cheap
// when nothing changed.
void zine_page_keep_files(void);
// Keeps a file the program is replacing (the finished temporary file, to
// be renamed to target) in the page's storage and waits until the storage
// has it. 0 when it is kept (or lies outside the kept folders); else what
// went wrong: PageStoreFull, PageStoreTooLarge or PageStoreFailed.
enum PageStoreResult {
    PageStoreKept = 0,
    PageStoreFull = 1,
    PageStoreTooLarge = 2,
    PageStoreFailed = 3
};
int zine_page_store_file(const char* target, const char* temporary);
// Runs another program of the page with its arguments (NUL-separated, the
// list ended by an empty one) and waits for it. False when there is no such
// program; its exit status otherwise lands in *exitCode.
bool zine_page_exec(const char* program, const char* args, int* exitCode);

// Gives the tab back for `ms` milliseconds, or until input comes.
void zine_page_wait(uint32_t ms);
// The program has ended with this status; the page takes its screen away.
void zine_page_ended(int code);
// A byte of the program's that is non-zero while it holds something not yet
// written (the game's top ten): the page warns before the tab is closed.
void zine_page_watch_unsaved(const uint8_t* flag);
// The size the page gives a desktop: its window's, in CSS pixels.
void zine_page_desktop_size(int* width, int* height);

}  // extern "C"
