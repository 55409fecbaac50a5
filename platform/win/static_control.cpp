// Static controls: wrapped text, left, centred or right, and icons.
#include "platform/win/static_control.h"

#include "platform/win/control.h"
#include "platform/win/painter.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

namespace win {

// Cuts the text at each '\n' and then fills lines word by word, measuring the whole trial line
// instead of adding up widths. Empty text gives one empty line, and a '\n' at the end adds an
// empty line after it.
std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string trial = line.empty() ? word : line + " " + word;
            // An empty line takes the word unmeasured, so a word wider than the control stands
            // alone and overhangs instead of being split.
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

void PaintStatic(const Window& w, const Painter& p) {
    RECT r = ClientOnScreen(w);
    int type = int(w.style & 0xF);
    // For an icon the control's text is the name to look up; an unknown name draws nothing.
    if (type == SS_ICON) {
        if (const Icon* icon = FindIcon(w.text)) p.DrawIcon(*icon, r.left, r.top);
        return;
    }
    uint32_t ink = (w.style & WS_DISABLED) ? kGray : kBlack;
    int lh = LineHeight();
    int width = int(r.right - r.left);
    int y = r.top;
    for (const std::string& line : WrapText(w.text, width)) {
        int tw = TextWidth(line);
        int x = r.left;
        // With width 100 and a line of 60, centring starts 20 pixels in. A line wider than the
        // control makes the difference negative and starts left of it.
        if (type == SS_CENTER)
            x = r.left + (width - tw) / 2;
        else if (type == SS_RIGHT)
            x = r.right - tw;
        p.Text(line, x, y, ink);
        y += lh;
    }
}

}  // namespace win
