// The dialog manager: modal dialog boxes made from templates, the calls on
// their items, the default dialog procedure, and the dialog look of the
// system (frame, caption, white client area, then the controls and any open
// list above them).
#include "platform/win/dialog.h"

#include <algorithm>

#include "platform/win/control.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog_keys.h"
#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/painter.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "platform/win/z_order.h"

namespace win {

namespace {

// The outer size of a dialog made from that template.
void DialogSize(const DialogTemplate& tpl, int& width, int& height) {
    // FrameWidth and CaptionHeight take a window, and none exists yet, so a bare Window carrying
    // only the template's style stands in for it. The frame counts on both sides and the caption
    // only in the height: a frame of 5 adds 10 to the width and 10 plus the caption to the height.
    Window probe;
    probe.style = tpl.style;
    int f = FrameWidth(probe), cap = CaptionHeight(probe);
    width = DluX(tpl.cx) + 2 * f;
    height = DluY(tpl.cy) + 2 * f + cap;
}

// Where a dialog of that template goes: its position is in dialog units from
// the owner's client area, -1 centres it on the screen (message boxes); it
// stays on the screen.
RECT PlaceDialog(const DialogTemplate& tpl, HWND owner) {
    Desktop& d = desktop();
    // Without an owner the origin stays at 0, 0, so the template's position counts from the corner
    // of the screen.
    int ox = 0, oy = 0;
    if (Window* o = Find(owner)) {
        RECT c = ClientOnScreen(*o);
        ox = c.left;
        oy = c.top;
    }
    int width = 0, height = 0;
    DialogSize(tpl, width, height);
    int x = ox + DluX(tpl.x), y = oy + DluY(tpl.y);
    // The test is on the template's own value, not on the computed x, and each axis is centred
    // separately. Any negative value centres.
    if (tpl.x < 0) x = (d.width - width) / 2;
    if (tpl.y < 0) y = (d.height - height) / 2;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp needs. On a
    // screen 640 wide, a dialog of 300 gets x from 0 to 340, and one of 700 starts at 0 and runs
    // off the right edge.
    x = std::clamp(x, 0, std::max(0, d.width - width));
    y = std::clamp(y, 0, std::max(0, d.height - height));
    return RECT{x, y, x + width, y + height};
}

// The match is exact and case-sensitive; every other class name becomes a static control.
Kind KindOfClass(const std::string& cls) {
    if (cls == "BUTTON") return Kind::Button;
    if (cls == "COMBOBOX") return Kind::Combo;
    if (cls == "EDIT") return Kind::Edit;
    return Kind::Static;
}

// The dialog window, hidden, with its controls; a DEFPUSHBUTTON is its
// default button.
HWND CreateDialogWindow(const DialogTemplate& tpl, HWND owner, DLGPROC proc) {
    RECT r = PlaceDialog(tpl, owner);
    // WS_VISIBLE is masked out so that nothing shows before WM_INITDIALOG has run; ShowAndRun
    // shows the window later.
    HWND h = CreateWindowInternal(Kind::Dialog, 0, "#32770", tpl.caption,
                                  tpl.style & ~DWORD(WS_VISIBLE), r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    DialogState& dialog = StateOf<DialogState>(*Find(h));
    // Until this is set, DefDlgProc finds no procedure and handles messages by itself.
    dialog.proc = proc;
    dialog.templateName = tpl.name;
    dialog.defId = IDOK;
    for (const DialogItem& it : tpl.items) {
        Kind kind = KindOfClass(it.cls);
        // A child window has no menu, so its id travels in the menu argument, as in CreateWindow.
        HWND c = CreateWindowInternal(kind, 0, it.cls, it.text, it.style | WS_CHILD, DluX(it.x),
                                      DluY(it.y), DluX(it.cx), DluY(it.cy), h,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(it.id)),
                                      nullptr, nullptr);
        // With several default buttons in a template the last one wins; with none, IDOK from above
        // stands.
        if (kind == Kind::Button && ButtonType(*Find(c)) == BS_DEFPUSHBUTTON) dialog.defId = it.id;
    }
    return h;
}

// A window that no longer exists counts as ended; otherwise the modal loop would wait for a flag
// nobody can set.
bool Ended(HWND h) {
    Window* w = Find(h);
    return !w || StateOf<DialogState>(*w).ended;
}

// After WM_INITDIALOG: the focus goes to the first control in tab order
// when the procedure asked for it, and stays in the dialog in any case; then
// the dialog shows and runs until it ends.
void ShowAndRun(HWND h, HWND first, bool wantFocus) {
    if (wantFocus && first) SetFocus(first);
    // This also covers a procedure that returned 0 without setting the focus. Focus it put on one
    // of the dialog's controls is left alone; with no tab stop the dialog itself gets it.
    if (TopLevelOf(GetFocus()) != h) SetFocus(first ? first : h);
    ShowWindow(h, SW_SHOW);
    // The handle is captured, not a Window pointer, because a message handled in the loop may
    // destroy the dialog.
    PumpUntil([h] { return Ended(h); }, h);
}

void PaintFrame(const Painter& p, const Window& dlg) {
    RECT r = dlg.rect;
    int f = FrameWidth(dlg);
    // Width 5 is one black line, three in the caption colour and one more black. The widths drawn
    // here must match what FrameWidth returns; any other value draws nothing.
    if (f == 5) {
        p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
        for (int k = 1; k < 4; ++k)
            p.Frame(r.left + k, r.top + k, r.right - k, r.bottom - k, kCaption);
        p.Frame(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4, kBlack);
    } else if (f == 1) {
        p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
    }
}

// The caption bar with the system-menu box and the title centred in what is left.
void PaintCaption(const Painter& p, const Window& dlg) {
    int f = FrameWidth(dlg), cap = CaptionHeight(dlg);
    if (!cap) return;
    RECT r = dlg.rect;
    int l = r.left + f, t = r.top + f, rt = r.right - f;
    // The caption height includes its black bottom line, so the fill and the box take only cap - 1
    // rows.
    p.Fill(l, t, rt, t + cap - 1, kCaption);
    p.HLine(l, rt, t + cap - 1, kBlack);
    int textLeft = l;
    if (dlg.style & WS_SYSMENU) {
        int box = cap - 1;
        p.Fill(l, t, l + box, t + box, kLtGray);
        p.VLine(l + box, t, t + box, kBlack);
        // With cap 20 the box is 19 and bar is 8: the white bar spans rows 8 to 11 of the box,
        // centred, with a black outline one pixel around it.
        int bar = box / 2 - 1;
        p.Fill(l + 4, t + bar, l + box - 3, t + bar + 3, kWhite);
        p.Frame(l + 3, t + bar - 1, l + box - 2, t + bar + 4, kBlack);
        textLeft = l + box + 1;
    }
    int tw = TextWidth(dlg.text, true);
    // From textLeft 30 to rt 230, a title 100 wide starts at 30 + (200 - 100) / 2 = 80. The width
    // is measured with the same flag the text is drawn with.
    int tx = textLeft + (rt - textLeft - tw) / 2;
    p.Text(dlg.text, tx, t + (cap - 1 - textFace().Height()) / 2, kWhite, true);
}

}  // namespace

// A hidden dialog is skipped, so text set during WM_INITDIALOG paints nothing until the dialog is
// shown.
void RepaintDialogOf(Window& w) {
    Window* d = (w.style & WS_CHILD) ? Find(w.parent) : &w;
    if (d && d->kind == Kind::Dialog && (d->style & WS_VISIBLE)) PaintDialog(*d);
}

void PaintDialog(Window& dlg) {
    Painter p;
    p.w = &dlg;
    p.clip = dlg.rect;
    PaintFrame(p, dlg);
    PaintCaption(p, dlg);
    RECT c = ClientOnScreen(dlg);
    p.Fill(c.left, c.top, c.right, c.bottom, kWhite);
    Painter inner = p;
    inner.clip = c;
    for (HWND h : dlg.children) {
        Window* w = Find(h);
        if (w && (w->style & WS_VISIBLE)) PaintControl(dlg, *w, inner);
    }
    // an open list may hang over the dialog's edge
    for (HWND h : dlg.children) {
        Window* w = Find(h);
        if (w && IsOpenList(*w) && (w->style & WS_VISIBLE)) {
            Painter list;
            list.w = &dlg;
            list.clip = RECT{0, 0, desktop().width, desktop().height};
            PaintComboList(*w, list);
        }
    }
    ScreenTouched();
}

INT_PTR RunDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM param) {
    // Taken before the dialog exists, since running it moves the focus.
    HWND prevFocus = GetFocus();
    HWND h = CreateDialogWindow(tpl, owner, proc);
    // An owner that was already disabled is not enabled at the end either.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    HWND first = NextTabItem(*Find(h), nullptr, false);
    // The procedure is called directly because its answer decides the focus. A null procedure
    // counts as TRUE.
    INT_PTR wantFocus =
        proc ? proc(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) : TRUE;
    // A procedure that calls EndDialog during WM_INITDIALOG gets its result returned without the
    // dialog ever showing.
    if (!Ended(h)) ShowAndRun(h, first, wantFocus != 0);
    Window* dlg = Find(h);
    // The result must be read before DestroyWindow, as it lives in the window's state.
    INT_PTR result = dlg ? StateOf<DialogState>(*dlg).result : -1;
    // The owner is enabled before the dialog is destroyed, the order Windows expects so that
    // activation can return to it.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    DestroyWindow(h);
    if (IsWindow(prevFocus)) SetFocus(prevFocus);
    ScreenTouched();
    return result;
}

// On false the output arguments are left untouched.
bool DialogShape(LPCSTR templateName, int& width, int& height, std::string& caption) {
    const DialogTemplate* tpl = FindTemplate(templateName);
    if (!tpl) return false;
    DialogSize(*tpl, width, height);
    caption = tpl->caption;
    return true;
}

namespace testing {
HWND FindDialog(LPCSTR templateName) {
    std::string name = ResourceName(templateName);
    for (HWND h : zOrder()) {
        Window* w = Find(h);
        if (w && w->kind == Kind::Dialog && StateOf<DialogState>(*w).templateName == name &&
            !Ended(h))
            return h;
    }
    return nullptr;
}
}  // namespace testing

}  // namespace win

using namespace win;

INT_PTR WINAPI DialogBoxParam(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* tpl = FindTemplate(name);
    if (!tpl) return -1;
    DialogTemplate copy = *tpl;  // the template may not outlive a reload
    return RunDialog(copy, owner, proc, param);
}

INT_PTR WINAPI DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(inst, name, owner, proc, 0);
}

BOOL WINAPI EndDialog(HWND dlg, INT_PTR result) {
    Window* w = Find(dlg);
    if (!w || w->kind != Kind::Dialog) return FALSE;
    DialogState& d = StateOf<DialogState>(*w);
    // Only the flag and result are set. The window stays valid while the procedure finishes;
    // RunDialog destroys it once its loop sees the flag. A second call replaces the result.
    d.ended = true;
    d.result = result;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dlg, int id) {
    Window* w = Find(dlg);
    if (!w) return nullptr;
    // Only direct children are searched, and the first in child order wins when ids repeat.
    for (HWND h : w->children)
        if (Window* c = Find(h); c && c->id == id) return h;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->id : 0;
}

LRESULT WINAPI SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessage(GetDlgItem(dlg, id), msg, wp, lp);
}

BOOL WINAPI CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND h = GetDlgItem(dlg, id);
    if (!h) return FALSE;
    SendMessage(h, BM_SETCHECK, check, 0);
    // TRUE says that the item exists, not that it is a check box.
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dlg, int id) {
    return UINT(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

BOOL WINAPI SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND h = GetDlgItem(dlg, id);
    return h ? SetWindowText(h, text) : FALSE;
}

UINT WINAPI GetDlgItemText(HWND dlg, int id, LPSTR out, int size) {
    HWND h = GetDlgItem(dlg, id);
    if (!h) {
        // The buffer is emptied so that a caller ignoring the return value does not read old text.
        if (out && size > 0) out[0] = 0;
        return 0;
    }
    return UINT(GetWindowText(h, out, size));
}

// The dialog procedure first; what it leaves (returns 0 for) is handled here.
LRESULT WINAPI DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Find(dlg);
    if (!w) return 0;
    if (w->kind != Kind::Dialog) return DefWindowProc(dlg, msg, wp, lp);
    if (DLGPROC proc = StateOf<DialogState>(*w).proc) {
        INT_PTR r = proc(dlg, msg, wp, lp);
        if (r) return r;
        // The procedure may have destroyed the dialog, so the pointer from before the call must
        // not be used.
        w = Find(dlg);
        if (!w) return 0;
    }
    DialogState& d = StateOf<DialogState>(*w);
    switch (msg) {
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return DefWindowProc(dlg, msg, wp, lp);
        case WM_PAINT:
            PaintDialog(*w);
            w->needPaint = false;
            return 0;
        case WM_CLOSE:
            // Closing takes the same path as Cancel, leaving the procedure to call EndDialog. It
            // is posted, so it runs after this message returns.
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case DM_GETDEFID:
            // The id is in the low word: id 1 gives 0x534B0001, so callers must take the low word.
            return MAKELONG(d.defId, 0x534B);
        case DM_SETDEFID:
            d.defId = int(wp);
            // The default button is drawn thicker, so a new id changes the look of the buttons.
            PaintDialog(*w);
            return TRUE;
        default:
            return 0;
    }
}
