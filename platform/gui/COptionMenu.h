// A control holding a list of text entries; its value is the current entry's index. A left or
// right click pops the list up; "-" entries are separators that cannot be chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CParamDisplay.h"

namespace VSTGUI {

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, int32_t style = 0);
    ~COptionMenu() override;

    // index -1 appends; otherwise inserts before index. Answers false for a null text or index out of range.
    virtual bool addEntry(const char* text, int32_t index = -1);
    virtual int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    // Copies the entry's text (at most kTextSize characters with the terminator); false when out of range.
    virtual bool getEntry(int32_t index, char* text) const;
    virtual const char* getEntryText(int32_t index) const;
    virtual bool checkEntry(int32_t index, bool checked);
    virtual bool isCheckEntry(int32_t index) const;
    virtual int32_t getCurrent() const { return currentIndex; }
    // Index of the entry last chosen from the list, -1 when the list was closed without a choice.
    int32_t getLastResult() const { return lastResult; }
    bool isSeparator(int32_t index) const;

    // Ignores values whose integer part is not an entry index; otherwise that entry becomes the
    // current one and, under kMultipleCheckStyle, its check mark toggles.
    void setValue(float val) override;
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;

    // Shows the list with its top-left corner at topLeft (parent coordinates) and handles a choice.
    // Answers the chosen index or -1.
    virtual int32_t popup(CDrawContext* context, const CPoint& topLeft);

protected:
    std::vector<std::string> entries;
    std::vector<bool> checked;
    int32_t currentIndex = -1;
    int32_t lastResult = -1;
    CBitmap* bgWhenClick = nullptr;
    bool popupOpen = false;
};

}  // namespace VSTGUI
