// What every control kind shares: usability, notices to the dialog, the
// text messages, and handing painting and the other messages to the kind.
#include "platform/win/control.h"

#include "platform/win/button.h"
#include "platform/win/combo_box.h"
#include "platform/win/dialog.h"
#include "platform/win/edit.h"
#include "platform/win/host.h"
#include "platform/win/static_control.h"
#include "platform/win/window.h"

namespace win {

bool IsUsable(const Window& w) {
    return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED);
}

bool TakesFocus(const Window& w) {
    if (w.kind == Kind::Static || IsGroupBox(w)) return false;
    return IsUsable(w);
}

void Notify(Window& ctl, int code) {
    if (Window* d = Find(ctl.parent))
        SendMessage(ToHandle(d), WM_COMMAND, MAKEWPARAM(ctl.id, code),
                    reinterpret_cast<LPARAM>(ToHandle(&ctl)));
}

int LineHeight() {
    return textFace().Height();
}

// A message a control of another kind is sent (a list's to a button, say)
// is not for it: it answers 0.
LRESULT ControlProc(Window& w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SETTEXT:
            w.text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
            RepaintDialogOf(w);
            return TRUE;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return DefWindowProc(ToHandle(&w), msg, wp, lp);
        default:
            break;
    }
    switch (w.kind) {
        case Kind::Button:
            return ButtonProc(w, msg, wp, lp);
        case Kind::Combo:
            return ComboProc(w, msg, wp, lp);
        case Kind::Edit:
            return EditProc(w, msg, wp, lp);
        default:
            return 0;
    }
}

void PaintControl(Window& dlg, Window& w, const Painter& p) {
    switch (w.kind) {
        case Kind::Static:
            PaintStatic(w, p);
            break;
        case Kind::Button:
            PaintButton(dlg, w, p);
            break;
        case Kind::Combo:
            PaintComboField(w, p);
            break;
        case Kind::Edit:
            PaintEdit(w, p);
            break;
        default:
            break;
    }
}

}  // namespace win
