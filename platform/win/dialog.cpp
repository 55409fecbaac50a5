// Modal dialog boxes from templates: their controls (group box, static text,
// icon, push button, check box, owner-drawn button, drop-down list, edit
// field), keyboard navigation and the dialog look of the system.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/internal.h"

namespace win {

namespace {

int ButtonType(const Window& w) { return int(w.style & 0xF); }
bool IsPushButton(const Window& w) {
    return w.kind == Kind::Button && (ButtonType(w) == BS_PUSHBUTTON || ButtonType(w) == BS_DEFPUSHBUTTON);
}
bool IsUsable(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }
bool TakesFocus(const Window& w) {
    if (w.kind == Kind::Static) return false;
    if (w.kind == Kind::Button && ButtonType(w) == BS_GROUPBOX) return false;
    return IsUsable(w);
}

Window* DialogOf(const Window& ctl) { return Find(ctl.parent); }

void Repaint(Window& ctl) {
    Window* d = (ctl.style & WS_CHILD) ? DialogOf(ctl) : &ctl;
    if (d && d->kind == Kind::Dialog && (d->style & WS_VISIBLE)) PaintDialog(*d);
}

void Notify(Window& ctl, int code) {
    if (Window* d = DialogOf(ctl))
        SendMessage(ToHandle(d), WM_COMMAND, MAKEWPARAM(ctl.id, code), reinterpret_cast<LPARAM>(ToHandle(&ctl)));
}

int LineHeight() { return textFace().Height(); }

// The next (or previous) control in tab order that can take the focus.
HWND NextTabItem(Window& dlg, HWND from, bool back) {
    auto& c = dlg.children;
    if (c.empty()) return nullptr;
    long n = long(c.size());
    long at = long(std::find(c.begin(), c.end(), from) - c.begin());
    if (at >= n) at = back ? 0 : n - 1;
    for (long step = 1; step <= n; ++step) {
        long i = ((at + (back ? -step : step)) % n + n) % n;
        Window* w = Find(c[size_t(i)]);
        if (w && (w->style & WS_TABSTOP) && TakesFocus(*w)) return c[size_t(i)];
    }
    return nullptr;
}

// The next (or previous) control of the focus's group.
HWND NextGroupItem(Window& dlg, HWND from, bool back) {
    auto& c = dlg.children;
    long at = long(std::find(c.begin(), c.end(), from) - c.begin());
    long n = long(c.size());
    if (at >= n) return nullptr;
    long start = at, end = at + 1;
    while (start > 0) {
        Window* w = Find(c[size_t(start)]);
        if (w && (w->style & WS_GROUP)) break;
        --start;
    }
    while (end < n) {
        Window* w = Find(c[size_t(end)]);
        if (w && (w->style & WS_GROUP)) break;
        ++end;
    }
    long len = end - start;
    for (long step = 1; step < len; ++step) {
        long i = start + (((at - start) + (back ? -step : step)) % len + len) % len;
        Window* w = Find(c[size_t(i)]);
        if (w && TakesFocus(*w)) return c[size_t(i)];
    }
    return from;
}

void ComboSelect(Window& combo, int index) {
    if (combo.items.empty()) return;
    index = std::clamp(index, 0, int(combo.items.size()) - 1);
    if (index == combo.cursel) return;
    combo.cursel = index;
    Repaint(combo);
    Notify(combo, CBN_SELCHANGE);
}

void ComboDrop(Window& combo, bool open) {
    combo.dropped = open;
    combo.hot = combo.cursel < 0 ? 0 : combo.cursel;
    if (Window* d = DialogOf(combo)) {
        if (!open && (d->style & WS_VISIBLE)) {
            // the list may have hung over the dialog's edge
            PaintDialog(*d);
        }
    }
    Repaint(combo);
}

void ComboKey(Window& combo, int vk) {
    int n = int(combo.items.size());
    if (combo.dropped) {
        if (vk == VK_UP || vk == VK_LEFT) combo.hot = std::max(0, combo.hot - 1);
        else if (vk == VK_DOWN || vk == VK_RIGHT) combo.hot = std::min(n - 1, combo.hot + 1);
        else if (vk == VK_HOME) combo.hot = 0;
        else if (vk == VK_END) combo.hot = n - 1;
        Repaint(combo);
        return;
    }
    int at = combo.cursel;
    if (vk == VK_UP || vk == VK_LEFT) ComboSelect(combo, at < 0 ? 0 : at - 1);
    else if (vk == VK_DOWN || vk == VK_RIGHT) ComboSelect(combo, at + 1);
    else if (vk == VK_HOME) ComboSelect(combo, 0);
    else if (vk == VK_END) ComboSelect(combo, n - 1);
}

void ComboChar(Window& combo, char ch) {
    int n = int(combo.items.size());
    int from = combo.dropped ? combo.hot : combo.cursel;
    for (int step = 1; step <= n; ++step) {
        int i = ((from < 0 ? -1 : from) + step) % n;
        if (!combo.items[size_t(i)].empty() &&
            std::tolower(uint8_t(combo.items[size_t(i)][0])) == std::tolower(uint8_t(ch))) {
            if (combo.dropped) {
                combo.hot = i;
                Repaint(combo);
            } else {
                ComboSelect(combo, i);
            }
            return;
        }
    }
}

void ComboChoose(Window& combo) {
    int hot = combo.hot;
    combo.dropped = false;
    if (hot >= 0 && hot < int(combo.items.size()) && hot != combo.cursel) {
        combo.cursel = hot;
        Repaint(combo);
        Notify(combo, CBN_SELCHANGE);
    }
    Repaint(combo);
}

Window* DroppedCombo(Window& dlg) {
    for (HWND h : dlg.children)
        if (Window* w = Find(h); w && w->kind == Kind::Combo && w->dropped) return w;
    return nullptr;
}

// A mnemonic letter: a button is pressed, a label hands the focus on.
bool MnemonicKey(Window& dlg, char ch) {
    char want = char(std::tolower(uint8_t(ch)));
    auto& c = dlg.children;
    long n = long(c.size());
    long at = long(std::find(c.begin(), c.end(), GetFocus()) - c.begin());
    if (at >= n) at = -1;
    for (long step = 1; step <= n; ++step) {
        long i = ((at + step) % n + n) % n;
        Window* w = Find(c[size_t(i)]);
        if (!w || !IsUsable(*w) || win::Mnemonic(w->text) != want) continue;
        bool label = w->kind == Kind::Static || (w->kind == Kind::Button && ButtonType(*w) == BS_GROUPBOX);
        if (label) {
            for (long k = i + 1; k < n; ++k) {
                Window* t = Find(c[size_t(k)]);
                if (t && TakesFocus(*t)) {
                    SetFocus(c[size_t(k)]);
                    return true;
                }
            }
            return true;
        }
        if (w->kind == Kind::Button) {
            if (!IsPushButton(*w)) SetFocus(c[size_t(i)]);
            ClickControl(*w);
            return true;
        }
        SetFocus(c[size_t(i)]);
        return true;
    }
    return false;
}

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string trial = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(trial) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// ---------------------------------------------------------------- painting

void PaintButtonFace(const Painter& p, const RECT& r, bool thick, bool down) {
    int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    // a black outline with its corners cut, twice as thick on the default button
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
        for (int k = 0; k < 2; ++k) {
            p.HLine(l + in, rt - in - k, t + in + k, kWhite);
            p.VLine(l + in + k, t + in, b - in - k, kWhite);
            p.HLine(l + in + k, rt - in, b - in - 1 - k, kGray);
            p.VLine(rt - in - 1 - k, t + in + k, b - in, kGray);
        }
    }
}

void PaintArrowButton(const Painter& p, const RECT& r, bool down) {
    p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    p.Fill(in.left, in.top, in.right, in.bottom, kLtGray);
    if (!down) {
        p.HLine(in.left, in.right - 1, in.top, kWhite);
        p.VLine(in.left, in.top, in.bottom - 1, kWhite);
        p.HLine(in.left, in.right, in.bottom - 1, kGray);
        p.VLine(in.right - 1, in.top, in.bottom, kGray);
    }
    int cx = (in.left + in.right) / 2, cy = (in.top + in.bottom) / 2 - 2;
    for (int k = 0; k < 4; ++k) p.HLine(cx - 3 + k, cx + 4 - k, cy + k, kBlack);
    p.HLine(cx - 3, cx + 4, cy + 5, kBlack);
}

void PaintControl(Window& dlg, Window& w, const Painter& p) {
    RECT r = ClientOnScreen(w);
    bool focused = GetFocus() == ToHandle(&w);
    bool enabled = !(w.style & WS_DISABLED);
    uint32_t ink = enabled ? kBlack : kGray;
    int lh = LineHeight();
    switch (w.kind) {
        case Kind::Static: {
            if ((w.style & 0xF) == SS_ICON) {
                if (const Icon* icon = FindIcon(w.text)) p.DrawIcon(*icon, r.left, r.top);
                break;
            }
            int width = int(r.right - r.left);
            auto lines = WrapText(w.text, width);
            int y = r.top;
            for (const std::string& line : lines) {
                int tw = TextWidth(line);
                int x = r.left;
                if ((w.style & 0xF) == SS_CENTER) x = r.left + (width - tw) / 2;
                else if ((w.style & 0xF) == SS_RIGHT) x = r.right - tw;
                p.Text(line, x, y, ink);
                y += lh;
            }
            break;
        }
        case Kind::Button: {
            int type = ButtonType(w);
            if (type == BS_GROUPBOX) {
                int mid = r.top + lh / 2;
                p.Frame(r.left, mid, r.right, r.bottom, kBlack);
                int tw = TextWidth(w.text);
                p.Fill(r.left + 6, r.top, r.left + 10 + tw, r.top + lh, kWhite);
                p.Text(w.text, r.left + 8, r.top, ink);
            } else if (type == BS_OWNERDRAW) {
                DRAWITEMSTRUCT di = {};
                di.CtlType = ODT_BUTTON;
                di.CtlID = UINT(w.id);
                di.itemAction = 1;
                di.itemState = focused ? 0x10 : 0;
                di.hwndItem = ToHandle(&w);
                di.hDC = GetDC(ToHandle(&dlg));
                di.rcItem = RECT{0, 0, r.right - r.left, r.bottom - r.top};
                if (dlg.dlgProc) dlg.dlgProc(ToHandle(&dlg), WM_DRAWITEM, WPARAM(w.id), reinterpret_cast<LPARAM>(&di));
            } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
                int box = 12;
                int bt = r.top + (int(r.bottom - r.top) - box) / 2;
                p.Fill(r.left, bt, r.left + box, bt + box, kWhite);
                p.Frame(r.left, bt, r.left + box, bt + box, ink);
                if (w.check)
                    for (int k = 1; k < box - 1; ++k) {
                        p.Pixel(r.left + k, bt + k, ink);
                        p.Pixel(r.left + box - 1 - k, bt + k, ink);
                    }
                int tx = r.left + box + 4, ty = r.top + (int(r.bottom - r.top) - lh) / 2;
                p.Text(w.text, tx, ty, ink);
                if (focused) p.Dotted(tx - 1, ty, tx + TextWidth(w.text) + 1, ty + lh);
            } else {
                bool isDefault = false;
                Window* f = Find(GetFocus());
                if (f && IsPushButton(*f) && f->parent == ToHandle(&dlg)) isDefault = f == &w;
                else isDefault = w.id == dlg.defId;
                PaintButtonFace(p, r, isDefault, w.pressed);
                int tw = TextWidth(w.text);
                int shift = w.pressed ? 1 : 0;
                int tx = r.left + (int(r.right - r.left) - tw) / 2 + shift;
                int ty = r.top + (int(r.bottom - r.top) - lh) / 2 + shift;
                p.Text(w.text, tx, ty, ink);
                if (focused) p.Dotted(tx - 2, ty, tx + tw + 2, ty + lh);
            }
            break;
        }
        case Kind::Combo: {
            RECT f = ComboFieldRect(w);
            int arrow = 17;
            p.Fill(f.left, f.top, f.right - arrow, f.bottom, kWhite);
            p.Frame(f.left, f.top, f.right - arrow + 1, f.bottom, kBlack);
            if (w.cursel >= 0 && w.cursel < int(w.items.size())) {
                int ty = f.top + (int(f.bottom - f.top) - lh) / 2;
                const std::string& text = w.items[size_t(w.cursel)];
                if (focused) {
                    p.Fill(f.left + 2, f.top + 2, f.right - arrow - 1, f.bottom - 2, kCaption);
                    p.Text(text, f.left + 3, ty, kWhite);
                } else {
                    p.Text(text, f.left + 3, ty, ink);
                }
            }
            PaintArrowButton(p, RECT{f.right - arrow, f.top, f.right, f.bottom}, w.dropped);
            break;
        }
        case Kind::Edit: {
            p.Fill(r.left, r.top, r.right, r.bottom, kWhite);
            p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
            std::string shown = (w.style & ES_PASSWORD) ? std::string(w.text.size(), '*') : w.text;
            int ty = r.top + (int(r.bottom - r.top) - lh) / 2;
            Painter inner = p;
            inner.clip = RECT{std::max(p.clip.left, r.left + 1), std::max(p.clip.top, r.top + 1),
                              std::min(p.clip.right, r.right - 1), std::min(p.clip.bottom, r.bottom - 1)};
            inner.Text(shown, r.left + 3, ty, ink);
            if (focused) {
                int cx = r.left + 3 + TextWidth(shown);
                inner.VLine(cx, ty, ty + lh, kBlack);
            }
            break;
        }
        default:
            break;
    }
}

void PaintComboList(Window& w, const Painter& p) {
    RECT l = ComboListRect(w);
    p.Fill(l.left, l.top, l.right, l.bottom, kWhite);
    p.Frame(l.left, l.top, l.right, l.bottom, kBlack);
    int lh = LineHeight() + 1;
    for (size_t i = 0; i < w.items.size(); ++i) {
        int y = l.top + 1 + int(i) * lh;
        if (int(i) == w.hot) {
            p.Fill(l.left + 1, y, l.right - 1, y + lh, kCaption);
            p.Text(w.items[i], l.left + 3, y, kWhite);
        } else {
            p.Text(w.items[i], l.left + 3, y, kBlack);
        }
    }
}

INT_PTR CALLBACK MessageBoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

INT_PTR RunDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM param) {
    Desktop& d = desktop();
    int ox = 0, oy = 0;
    if (Window* o = Find(owner)) {
        RECT c = ClientOnScreen(*o);
        ox = c.left;
        oy = c.top;
    }
    Window probe;
    probe.style = tpl.style;
    int f = FrameWidth(probe), cap = CaptionHeight(probe);
    int width = DluX(tpl.cx) + 2 * f, height = DluY(tpl.cy) + 2 * f + cap;
    int x = ox + DluX(tpl.x), y = oy + DluY(tpl.y);
    if (tpl.x < 0) x = (d.width - width) / 2;  // centred (message boxes)
    if (tpl.y < 0) y = (d.height - height) / 2;
    x = std::clamp(x, 0, std::max(0, d.width - width));
    y = std::clamp(y, 0, std::max(0, d.height - height));
    HWND prevFocus = GetFocus();
    HWND h = CreateWindowInternal(Kind::Dialog, 0, "#32770", tpl.caption, tpl.style & ~DWORD(WS_VISIBLE), x, y,
                                  width, height, owner, nullptr, nullptr, nullptr);
    Window* dlg = Find(h);
    dlg->dlgProc = proc;
    dlg->templateName = tpl.name;
    dlg->defId = IDOK;
    for (const DialogItem& it : tpl.items) {
        Kind kind = Kind::Static;
        if (it.cls == "BUTTON") kind = Kind::Button;
        else if (it.cls == "COMBOBOX") kind = Kind::Combo;
        else if (it.cls == "EDIT") kind = Kind::Edit;
        HWND c = CreateWindowInternal(kind, 0, it.cls, it.text, it.style | WS_CHILD, DluX(it.x), DluY(it.y),
                                      DluX(it.cx), DluY(it.cy), h,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(it.id)), nullptr, nullptr);
        Window* cw = Find(c);
        if (kind == Kind::Button && ButtonType(*cw) == BS_DEFPUSHBUTTON) dlg->defId = it.id;
    }
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    HWND first = NextTabItem(*dlg, nullptr, false);
    INT_PTR wantFocus = proc ? proc(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) : TRUE;
    dlg = Find(h);
    if (dlg && !dlg->ended) {
        if (wantFocus && first) SetFocus(first);
        if (TopLevelOf(GetFocus()) != h) SetFocus(first ? first : h);
        ShowWindow(h, SW_SHOW);
        PumpUntil([h] {
            Window* w = Find(h);
            return !w || w->ended;
        }, h);
    }
    dlg = Find(h);
    INT_PTR result = dlg ? dlg->result : -1;
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    DestroyWindow(h);
    if (IsWindow(prevFocus)) SetFocus(prevFocus);
    ScreenTouched();
    return result;
}

}  // namespace

RECT ComboFieldRect(const Window& combo) {
    RECT r = ClientOnScreen(combo);
    r.bottom = r.top + DluY(12);
    return r;
}

RECT ComboListRect(const Window& combo) {
    RECT f = ComboFieldRect(combo);
    int rows = std::max<int>(1, int(combo.items.size()));
    return RECT{f.left, f.bottom, f.right - 17, f.bottom + rows * (LineHeight() + 1) + 2};
}

void ClickControl(Window& ctl) {
    if (ctl.kind != Kind::Button || !IsUsable(ctl)) return;
    if (ButtonType(ctl) == BS_AUTOCHECKBOX) {
        ctl.check = ctl.check ? 0 : 1;
        Repaint(ctl);
    }
    Notify(ctl, BN_CLICKED);
}

LRESULT ControlProc(Window& w, UINT msg, WPARAM wp, LPARAM lp) {
    HWND self = ToHandle(&w);
    switch (msg) {
        case WM_SETTEXT:
            w.text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
            Repaint(w);
            return TRUE;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return DefWindowProc(self, msg, wp, lp);
        case BM_GETCHECK:
            return w.check;
        case BM_SETCHECK:
            w.check = int(wp);
            Repaint(w);
            return 0;
        case BM_CLICK:
            ClickControl(w);
            return 0;
        case CB_ADDSTRING:
            w.items.push_back(lp ? reinterpret_cast<LPCSTR>(lp) : "");
            return LRESULT(w.items.size() - 1);
        case CB_RESETCONTENT:
            w.items.clear();
            w.cursel = -1;
            Repaint(w);
            return 0;
        case CB_GETCOUNT:
            return LRESULT(w.items.size());
        case CB_SETCURSEL:
            if (intptr_t(wp) < 0 || size_t(wp) >= w.items.size()) {
                w.cursel = -1;
                Repaint(w);
                return CB_ERR;
            }
            w.cursel = int(wp);
            Repaint(w);
            return LRESULT(wp);
        case CB_GETCURSEL:
            return w.cursel < 0 ? CB_ERR : w.cursel;
        case CB_GETLBTEXT:
            if (size_t(wp) >= w.items.size() || !lp) return CB_ERR;
            std::strcpy(reinterpret_cast<char*>(lp), w.items[size_t(wp)].c_str());
            return LRESULT(w.items[size_t(wp)].size());
        case CB_SHOWDROPDOWN:
            ComboDrop(w, wp != 0);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return w.dropped;
        case EM_LIMITTEXT:
            w.limit = wp ? size_t(wp) : 30000;
            return 0;
        case WM_CHAR:
            if (w.kind == Kind::Edit) {
                char c = char(wp);
                if (c == '\b') {
                    if (!w.text.empty()) w.text.pop_back();
                } else if (uint8_t(c) >= 0x20 && w.text.size() < w.limit) {
                    w.text += c;
                }
                Repaint(w);
            }
            return 0;
        case WM_LBUTTONDOWN: {
            if (!IsUsable(w)) return 0;
            if (w.kind == Kind::Combo) {
                SetFocus(self);
                if (w.dropped) {
                    RECT on = ClientOnScreen(w);
                    int y = on.top + int(short(HIWORD(lp)));
                    RECT l = ComboListRect(w);
                    if (y >= l.top && y < l.bottom) {
                        int row = (y - l.top - 1) / (LineHeight() + 1);
                        if (row >= 0 && row < int(w.items.size())) w.hot = row;
                        ComboChoose(w);
                    } else {
                        ComboDrop(w, false);
                    }
                } else {
                    ComboDrop(w, true);
                }
                return 0;
            }
            if (w.kind == Kind::Edit) {
                SetFocus(self);
                return 0;
            }
            if (w.kind == Kind::Button) {
                SetFocus(self);
                w.pressed = true;
                Repaint(w);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (w.kind == Kind::Button && w.pressed) {
                w.pressed = false;
                Repaint(w);
                RECT on = ClientOnScreen(w);
                int x = int(short(LOWORD(lp))), y = int(short(HIWORD(lp)));
                if (x >= 0 && y >= 0 && x < on.right - on.left && y < on.bottom - on.top) ClickControl(w);
            }
            return 0;
        }
        default:
            return 0;
    }
}

void PaintDialog(Window& dlg) {
    Painter p;
    p.w = &dlg;
    p.clip = dlg.rect;
    RECT r = dlg.rect;
    int f = FrameWidth(dlg), cap = CaptionHeight(dlg);
    if (f == 5) {
        p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
        for (int k = 1; k < 4; ++k) p.Frame(r.left + k, r.top + k, r.right - k, r.bottom - k, kCaption);
        p.Frame(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4, kBlack);
    } else if (f == 1) {
        p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
    }
    if (cap) {
        int l = r.left + f, t = r.top + f, rt = r.right - f;
        p.Fill(l, t, rt, t + cap - 1, kCaption);
        p.HLine(l, rt, t + cap - 1, kBlack);
        int textLeft = l;
        if (dlg.style & WS_SYSMENU) {
            int box = cap - 1;
            p.Fill(l, t, l + box, t + box, kLtGray);
            p.VLine(l + box, t, t + box, kBlack);
            int bar = box / 2 - 1;
            p.Fill(l + 4, t + bar, l + box - 3, t + bar + 3, kWhite);
            p.Frame(l + 3, t + bar - 1, l + box - 2, t + bar + 4, kBlack);
            textLeft = l + box + 1;
        }
        int tw = TextWidth(dlg.text, true);
        int tx = textLeft + (rt - textLeft - tw) / 2;
        p.Text(dlg.text, tx, t + (cap - 1 - textFace().Height()) / 2, kWhite, true);
    }
    RECT c = ClientOnScreen(dlg);
    p.Fill(c.left, c.top, c.right, c.bottom, kWhite);
    Painter inner = p;
    inner.clip = c;
    for (HWND h : dlg.children) {
        Window* w = Find(h);
        if (w && (w->style & WS_VISIBLE)) PaintControl(dlg, *w, inner);
    }
    for (HWND h : dlg.children) {
        Window* w = Find(h);
        if (w && w->kind == Kind::Combo && w->dropped && (w->style & WS_VISIBLE)) {
            Painter list;
            list.w = &dlg;
            list.clip = RECT{0, 0, desktop().width, desktop().height};
            PaintComboList(*w, list);
        }
    }
    ScreenTouched();
}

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
    w->ended = true;
    w->result = result;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dlg, int id) {
    Window* w = Find(dlg);
    if (!w) return nullptr;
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
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dlg, int id) { return UINT(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0)); }

BOOL WINAPI SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND h = GetDlgItem(dlg, id);
    return h ? SetWindowText(h, text) : FALSE;
}

UINT WINAPI GetDlgItemText(HWND dlg, int id, LPSTR out, int size) {
    HWND h = GetDlgItem(dlg, id);
    if (!h) {
        if (out && size > 0) out[0] = 0;
        return 0;
    }
    return UINT(GetWindowText(h, out, size));
}

LRESULT WINAPI DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Find(dlg);
    if (!w) return 0;
    if (w->dlgProc) {
        INT_PTR r = w->dlgProc(dlg, msg, wp, lp);
        if (r) return r;
        w = Find(dlg);
        if (!w) return 0;
    }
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
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case DM_GETDEFID:
            return MAKELONG(w->defId, 0x534B);
        case DM_SETDEFID:
            w->defId = int(wp);
            PaintDialog(*w);
            return TRUE;
        default:
            return 0;
    }
}

BOOL WINAPI IsDialogMessage(HWND dlg, LPMSG msg) {
    Window* d = Find(dlg);
    if (!d || !msg || (msg->hwnd != dlg && TopLevelOf(msg->hwnd) != dlg)) return FALSE;
    HWND focusH = GetFocus();
    Window* focus = TopLevelOf(focusH) == dlg ? Find(focusH) : nullptr;
    if (focus == d) focus = nullptr;
    Window* dropped = DroppedCombo(*d);
    switch (msg->message) {
        case WM_KEYDOWN: {
            int vk = int(msg->wParam);
            switch (vk) {
                case VK_TAB: {
                    if (dropped) ComboChoose(*dropped);
                    HWND next = NextTabItem(*d, focus ? focusH : nullptr, GetKeyState(VK_SHIFT) < 0);
                    if (next) SetFocus(next);
                    return TRUE;
                }
                case VK_UP:
                case VK_DOWN:
                case VK_LEFT:
                case VK_RIGHT:
                case VK_HOME:
                case VK_END:
                    if (focus && focus->kind == Kind::Combo) {
                        ComboKey(*focus, vk);
                    } else if (focus && focus->kind != Kind::Edit && vk != VK_HOME && vk != VK_END) {
                        HWND next = NextGroupItem(*d, focusH, vk == VK_UP || vk == VK_LEFT);
                        if (next && next != focusH) SetFocus(next);
                    }
                    return TRUE;
                case VK_F4:
                    if (focus && focus->kind == Kind::Combo) ComboDrop(*focus, !focus->dropped);
                    return TRUE;
                case VK_RETURN: {
                    if (dropped) {
                        ComboChoose(*dropped);
                        return TRUE;
                    }
                    if (focus && IsPushButton(*focus)) {
                        ClickControl(*focus);
                        return TRUE;
                    }
                    HWND def = GetDlgItem(dlg, d->defId);
                    Window* dw = Find(def);
                    if (dw) {
                        if (IsUsable(*dw)) ClickControl(*dw);
                    } else {
                        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(d->defId, BN_CLICKED), 0);
                    }
                    return TRUE;
                }
                case VK_ESCAPE: {
                    if (dropped) {
                        ComboDrop(*dropped, false);
                        return TRUE;
                    }
                    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
                    return TRUE;
                }
                case VK_SPACE:
                    if (focus && focus->kind == Kind::Button) ClickControl(*focus);
                    else TranslateMessage(msg);
                    return TRUE;
                default:
                    TranslateMessage(msg);
                    return TRUE;
            }
        }
        case WM_SYSKEYDOWN:
            if (int(msg->wParam) == VK_F4) {  // Alt+F4 closes the box as Cancel does
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return TRUE;
            }
            if (int(msg->wParam) == VK_DOWN && focus && focus->kind == Kind::Combo) {
                ComboDrop(*focus, !focus->dropped);
                return TRUE;
            }
            TranslateMessage(msg);
            return TRUE;
        case WM_CHAR: {
            char ch = char(msg->wParam);
            if (focus && focus->kind == Kind::Edit) {
                ControlProc(*focus, WM_CHAR, msg->wParam, msg->lParam);
                return TRUE;
            }
            if (uint8_t(ch) < 0x21) return TRUE;
            if (focus && focus->kind == Kind::Combo) {
                ComboChar(*focus, ch);
                return TRUE;
            }
            MnemonicKey(*d, ch) || MessageBeep(0);
            return TRUE;
        }
        case WM_SYSCHAR:
            if (dropped) ComboDrop(*dropped, false);
            MnemonicKey(*d, char(msg->wParam)) || MessageBeep(0);
            return TRUE;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
    DialogTemplate tpl;
    tpl.name = "#MessageBox";
    tpl.caption = caption ? caption : "Error";
    tpl.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::string body = text ? text : "";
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
    INT_PTR r = RunDialog(tpl, owner, MessageBoxProc, 0);
    return int(r);
}
