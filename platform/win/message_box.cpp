// MessageBox: a dialog made on the spot, the text centred and wrapped above
// an OK button; and MessageBeep.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/host.h"
#include "platform/win/painter.h"
#include "platform/win/resources.h"
#include "platform/win/static_control.h"

namespace win {

namespace {

INT_PTR CALLBACK MessageBoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// The template: as wide as the widest line (wrapped at 300 pixels, at least
// 120), centred on the screen.
DialogTemplate MessageBoxTemplate(const std::string& body, const std::string& caption) {
    DialogTemplate tpl;
    tpl.name = "#MessageBox";
    tpl.caption = caption;
    tpl.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    int widest = 0;
    std::vector<std::string> lines = WrapText(body, 300);
    for (const std::string& l : lines) widest = std::max(widest, TextWidth(l));
    int textW = std::max(widest + 4, 120) * 4 / 6 + 1;  // in dialog units
    int textH = int(lines.size()) * textFace().Height() * 8 / 13 + 1;
    tpl.cx = textW + 16;
    tpl.cy = textH + 38;
    tpl.x = tpl.y = -1;
    DialogItem t;
    t.cls = "STATIC";
    t.text = body;
    t.style = WS_CHILD | WS_VISIBLE | SS_CENTER;
    t.x = 8;
    t.y = 8;
    t.cx = textW;
    t.cy = textH;
    DialogItem ok;
    ok.cls = "BUTTON";
    ok.text = "OK";
    ok.id = IDOK;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.cx = 40;
    ok.cy = 14;
    ok.x = (tpl.cx - ok.cx) / 2;
    ok.y = textH + 16;
    tpl.items = {t, ok};
    return tpl;
}

}  // namespace

}  // namespace win

using namespace win;

int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
    DialogTemplate tpl = MessageBoxTemplate(text ? text : "", caption ? caption : "Error");
    return int(RunDialog(tpl, owner, MessageBoxProc, 0));
}

BOOL WINAPI MessageBeep(UINT) {
    return TRUE;
}
