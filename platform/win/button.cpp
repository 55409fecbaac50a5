// Button controls: push buttons, check boxes, group boxes and owner-drawn
// buttons; pressing with the mouse, clicking, and their look.
#include "platform/win/button.h"

#include "platform/win/control.h"
#include "platform/win/dialog.h"
#include "platform/win/painter.h"
#include "platform/win/window.h"

namespace win {

namespace {

// A black outline with its corners cut, twice as thick on the default button,
// over a raised face (sunken while pressed).
void PaintButtonFace(const Painter& p, const RECT& r, bool thick, bool down) {
    // Right and bottom edges are one past the last pixel, so lines on those sides sit at rt - 1
    // and b - 1. Starting at l + 1 and t + 1 is what leaves the corner pixels out.
    int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    for (int k = 0; k < (thick ? 2 : 1); ++k) {
        p.HLine(l + 1, rt - 1, t + k, kBlack);
        p.HLine(l + 1, rt - 1, b - 1 - k, kBlack);
        p.VLine(l + k, t + 1, b - 1, kBlack);
        p.VLine(rt - 1 - k, t + 1, b - 1, kBlack);
    }
    int in = thick ? 2 : 1;
    p.Fill(l + in, t + in, rt - in, b - in, kLtGray);
    if (down) {
        p.HLine(l + in, rt - in, t + in, kGray);
        p.VLine(l + in, t + in, b - in, kGray);
    } else {
        // A bevel two pixels deep. On the second pass the white lines stop one pixel short, so
        // they do not overwrite the outer gray edge drawn on the first.
        for (int k = 0; k < 2; ++k) {
            p.HLine(l + in, rt - in - k, t + in + k, kWhite);
            p.VLine(l + in + k, t + in, b - in - k, kWhite);
            p.HLine(l + in + k, rt - in, b - in - 1 - k, kGray);
            p.VLine(rt - in - 1 - k, t + in + k, b - in, kGray);
        }
    }
}

uint32_t Ink(const Window& w) {
    return (w.style & WS_DISABLED) ? kGray : kBlack;
}

bool HasFocus(const Window& w) {
    return GetFocus() == ToHandle(&w);
}

void PaintGroupBox(const Window& w, const Painter& p) {
    RECT r = ClientOnScreen(w);
    int lh = LineHeight();
    // The frame's top edge runs through the middle of the caption line: with a line height of 16
    // it lies 8 pixels below the top. The white patch then has to come after the frame and before
    // the text, to cut a gap two pixels wider than the caption on either side.
    int mid = r.top + lh / 2;
    p.Frame(r.left, mid, r.right, r.bottom, kBlack);
    int tw = TextWidth(w.text);
    p.Fill(r.left + 6, r.top, r.left + 10 + tw, r.top + lh, kWhite);
    p.Text(w.text, r.left + 8, r.top, Ink(w));
}

// The dialog procedure draws it, on WM_DRAWITEM.
void PaintOwnerDrawn(Window& dlg, Window& w) {
    RECT r = ClientOnScreen(w);
    // Zeroed first, so fields not set below reach the dialog procedure as 0. The structure lives
    // on the stack and its address is good only during the call. Focus is the only state passed
    // on.
    DRAWITEMSTRUCT di = {};
    di.CtlType = ODT_BUTTON;
    di.CtlID = UINT(w.id);
    di.itemAction = 1;
    di.itemState = HasFocus(w) ? 0x10 : 0;
    di.hwndItem = ToHandle(&w);
    di.hDC = GetDC(ToHandle(&dlg));
    di.rcItem = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    if (DLGPROC proc = StateOf<DialogState>(dlg).proc)
        proc(ToHandle(&dlg), WM_DRAWITEM, WPARAM(w.id), reinterpret_cast<LPARAM>(&di));
}

void PaintCheckBox(const Window& w, const Painter& p) {
    RECT r = ClientOnScreen(w);
    uint32_t ink = Ink(w);
    int lh = LineHeight();
    int box = 12;
    // Centres the box in the control's height: a control 20 pixels high puts it 4 below the top.
    int bt = r.top + (int(r.bottom - r.top) - box) / 2;
    p.Fill(r.left, bt, r.left + box, bt + box, kWhite);
    p.Frame(r.left, bt, r.left + box, bt + box, ink);
    // Any nonzero check value draws the cross. The two diagonals run from 1 to 10 in the box of
    // 12, which keeps them inside the frame at 0 and 11.
    if (StateOf<ButtonState>(w).check)
        for (int k = 1; k < box - 1; ++k) {
            p.Pixel(r.left + k, bt + k, ink);
            p.Pixel(r.left + box - 1 - k, bt + k, ink);
        }
    int tx = r.left + box + 4, ty = r.top + (int(r.bottom - r.top) - lh) / 2;
    p.Text(w.text, tx, ty, ink);
    if (HasFocus(w)) p.Dotted(tx - 1, ty, tx + TextWidth(w.text) + 1, ty + lh);
}

// The default button has the thick outline: the focused push button of the
// dialog, else the one DM_SETDEFID named.
void PaintPushButton(const Window& dlg, const Window& w, const Painter& p) {
    RECT r = ClientOnScreen(w);
    int lh = LineHeight();
    bool pressed = StateOf<ButtonState>(w).pressed;
    bool isDefault = false;
    // Focus wins over defId: with defId 1 and the focus on push button 2, button 2 is thick and 1
    // is thin; when the focus moves to an edit field, 1 is thick again. The BS_DEFPUSHBUTTON style
    // plays no part here.
    Window* f = Find(GetFocus());
    if (f && IsPushButton(*f) && f->parent == ToHandle(&dlg))
        isDefault = f == &w;
    else
        isDefault = w.id == StateOf<DialogState>(dlg).defId;
    PaintButtonFace(p, r, isDefault, pressed);
    int tw = TextWidth(w.text);
    // The caption moves one pixel right and down with the pressed face, and the dotted focus frame
    // follows because it is measured from the shifted tx and ty.
    int shift = pressed ? 1 : 0;
    int tx = r.left + (int(r.right - r.left) - tw) / 2 + shift;
    int ty = r.top + (int(r.bottom - r.top) - lh) / 2 + shift;
    p.Text(w.text, tx, ty, Ink(w));
    if (HasFocus(w)) p.Dotted(tx - 2, ty, tx + tw + 2, ty + lh);
}

}  // namespace

int ButtonType(const Window& w) {
    // The types are numbers in the low four bits, not separate flags, so callers compare the whole
    // value: BS_GROUPBOX (7) contains the bits of BS_AUTOCHECKBOX (3).
    return int(w.style & 0xF);
}

bool IsPushButton(const Window& w) {
    // The kind is tested first because the same low style bits mean something else on other kinds
    // of control.
    return w.kind == Kind::Button &&
           (ButtonType(w) == BS_PUSHBUTTON || ButtonType(w) == BS_DEFPUSHBUTTON);
}

bool IsGroupBox(const Window& w) {
    return w.kind == Kind::Button && ButtonType(w) == BS_GROUPBOX;
}

void ClickButton(Window& w) {
    if (w.kind != Kind::Button || !IsUsable(w)) return;
    if (ButtonType(w) == BS_AUTOCHECKBOX) {
        ButtonState& b = StateOf<ButtonState>(w);
        // Turned over before the notice goes out, so a dialog that asks BM_GETCHECK while handling
        // BN_CLICKED gets the new value. A plain BS_CHECKBOX keeps its value here and only sends
        // the notice; BM_SETCHECK changes it.
        b.check = b.check ? 0 : 1;
        RepaintDialogOf(w);
    }
    Notify(w, BN_CLICKED);
}

void PaintButton(Window& dlg, Window& w, const Painter& p) {
    int type = ButtonType(w);
    if (type == BS_GROUPBOX)
        PaintGroupBox(w, p);
    else if (type == BS_OWNERDRAW)
        PaintOwnerDrawn(dlg, w);
    else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
        PaintCheckBox(w, p);
    else
        PaintPushButton(dlg, w, p);
}

// The mouse presses a button down; let go over it, it clicks.
LRESULT ButtonProc(Window& w, UINT msg, WPARAM wp, LPARAM lp) {
    ButtonState& b = StateOf<ButtonState>(w);
    switch (msg) {
        case BM_GETCHECK:
            return b.check;
        case BM_SETCHECK:
            b.check = int(wp);
            RepaintDialogOf(w);
            return 0;
        case BM_CLICK:
            ClickButton(w);
            return 0;
        case WM_LBUTTONDOWN:
            if (!IsUsable(w)) return 0;
            SetFocus(ToHandle(&w));
            b.pressed = true;
            RepaintDialogOf(w);
            return 0;
        case WM_LBUTTONUP: {
            // A release counts only after a press on this same button. The pressed state is
            // cleared and repainted before the click, since the dialog's answer to BN_CLICKED may
            // run any amount of code.
            if (!b.pressed) return 0;
            b.pressed = false;
            RepaintDialogOf(w);
            RECT on = ClientOnScreen(w);
            // The position is relative to the button and signed: a low word of FFFEh is -2, just
            // left of it. That is why only the size of the screen rectangle is used in the test.
            int x = int(short(LOWORD(lp))), y = int(short(HIWORD(lp)));
            if (x >= 0 && y >= 0 && x < on.right - on.left && y < on.bottom - on.top)
                ClickButton(w);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace win
