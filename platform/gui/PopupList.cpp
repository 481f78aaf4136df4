#include "PopupList.h"

#include <algorithm>

#include "TextRenderer.h"

namespace VSTGUI {

namespace {

constexpr int32_t kFontSize = 12;
constexpr int32_t kCheckColumn = 18;
constexpr int32_t kRightPadding = 14;
constexpr int32_t kMinWidth = 60;
constexpr CColor kListBack{242, 242, 242, 255};
constexpr CColor kListBorder{118, 118, 118, 255};
constexpr CColor kListText{0, 0, 0, 255};
constexpr CColor kHighlightBack{48, 112, 204, 255};
constexpr CColor kHighlightText{255, 255, 255, 255};
constexpr CColor kSeparatorLine{190, 190, 190, 255};

}  // namespace

void PopupList::addEntry(const std::string& text, bool checked) {
    texts.push_back(text);
    checks.push_back(checked);
}

bool PopupList::isChecked(int32_t index) const {
    return index >= 0 && index < getNbEntries() && checks[static_cast<std::size_t>(index)];
}

bool PopupList::isSeparator(int32_t index) const {
    return index >= 0 && index < getNbEntries() && texts[static_cast<std::size_t>(index)] == "-";
}

bool PopupList::isSelectable(int32_t index) const {
    return index >= 0 && index < getNbEntries() && !isSeparator(index);
}

bool PopupList::stepHighlight(int32_t step) {
    const int32_t count = getNbEntries();
    int32_t next = highlight;
    for (int32_t tries = 0; tries < count; ++tries) {
        next = next < 0 ? (step > 0 ? 0 : count - 1) : (next + step + count) % count;
        if (isSelectable(next)) break;
    }
    if (!isSelectable(next) || next == highlight) return false;
    highlight = next;
    return true;
}

CCoord PopupList::getWidth() const {
    TextRenderer& text = TextRenderer::instance();
    int32_t widest = 0;
    for (const std::string& entry : texts) widest = std::max(widest, text.stringWidth(entry.c_str(), kFontSize));
    return std::max(kMinWidth, 2 * kBorder + kCheckColumn + widest + kRightPadding);
}

CCoord PopupList::getHeight() const {
    CCoord height = 2 * kBorder;
    for (int32_t i = 0; i < getNbEntries(); ++i) height += isSeparator(i) ? kSeparatorHeight : kEntryHeight;
    return height;
}

CRect PopupList::getEntryRect(int32_t index) const {
    CCoord top = kBorder;
    for (int32_t i = 0; i < getNbEntries(); ++i) {
        const CCoord height = isSeparator(i) ? kSeparatorHeight : kEntryHeight;
        if (i == index) return CRect(kBorder, top, getWidth() - kBorder, top + height);
        top += height;
    }
    return CRect();
}

int32_t PopupList::entryAt(const CPoint& listPoint) const {
    const CCoord width = getWidth();
    if (listPoint.h < kBorder || listPoint.h >= width - kBorder) return -1;
    CCoord top = kBorder;
    for (int32_t i = 0; i < getNbEntries(); ++i) {
        const CCoord height = isSeparator(i) ? kSeparatorHeight : kEntryHeight;
        if (listPoint.v >= top && listPoint.v < top + height) return i;
        top += height;
    }
    return -1;
}

void PopupList::draw(PixelSurface& target) const {
    const CCoord width = getWidth();
    const CCoord height = getHeight();
    const CRect clip = target.bounds();
    target.fillRect(CRect(0, 0, width, height), kListBorder, clip);
    target.fillRect(CRect(kBorder, kBorder, width - kBorder, height - kBorder), kListBack, clip);
    TextRenderer& text = TextRenderer::instance();
    int32_t ascent = 0;
    int32_t descent = 0;
    text.lineMetrics(kFontSize, ascent, descent);
    for (int32_t i = 0; i < getNbEntries(); ++i) {
        const CRect r = getEntryRect(i);
        if (isSeparator(i)) {
            const CCoord y = r.top + r.height() / 2;
            target.fillRect(CRect(r.left + 4, y, r.right - 4, y + 1), kSeparatorLine, clip);
            continue;
        }
        const bool lit = i == highlight;
        if (lit) target.fillRect(r, kHighlightBack, clip);
        const CColor ink = lit ? kHighlightText : kListText;
        if (isChecked(i)) {
            // A tick: short stroke down to the right, long stroke up to the right.
            const CCoord cx = r.left + 5;
            const CCoord cy = r.top + r.height() / 2;
            for (CCoord k = 0; k < 3; ++k)
                target.fillRect(CRect(cx + k, cy + k - 1, cx + k + 2, cy + k + 1), ink, clip);
            for (CCoord k = 0; k < 6; ++k)
                target.fillRect(CRect(cx + 3 + k, cy + 1 - k, cx + 5 + k, cy + 3 - k), ink, clip);
        }
        const CCoord baseline = r.top + (r.height() - (ascent + descent)) / 2 + ascent;
        text.drawString(target, texts[static_cast<std::size_t>(i)].c_str(), r.left + kCheckColumn, baseline, kFontSize,
                        ink, r);
    }
}

}  // namespace VSTGUI
