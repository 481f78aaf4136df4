#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "COptionMenu.h"
#include "CViewContainer.h"
#include "HeadlessFrame.h"
#include "PopupList.h"
#include "TestBitmaps.h"

using namespace VSTGUI;

namespace {

class OptionMenu : public tvlm_test::HeadlessFrame {
protected:
    COptionMenu* make(int32_t style, CRect rect = CRect(10, 10, 40, 20)) {
        auto* menu = new COptionMenu(rect, &listener, 7, nullptr, nullptr, style);
        for (const char* entry : {"BP Noise", "-", "Load", "Save", "Help"}) menu->addEntry(entry);
        frame->addView(menu);
        return menu;
    }
    std::vector<bool> shownChecks() const {
        std::vector<bool> checks;
        const PopupList* list = window->lastPopup();
        for (int32_t i = 0; list && i < list->getNbEntries(); ++i) checks.push_back(list->isChecked(i));
        return checks;
    }
    tvlm_test::RecordingListener listener;
};

struct ValueCase {
    float value;
    int32_t current;  // expected current entry afterwards (starting from 3)
};

class OptionMenuValues : public OptionMenu, public ::testing::WithParamInterface<ValueCase> {};

}  // namespace

TEST_P(OptionMenuValues, IgnoresValuesWhoseIntegerPartIsNoEntry) {
    COptionMenu* menu = make(0);
    menu->setValue(3.0f);
    menu->setValue(GetParam().value);
    EXPECT_EQ(menu->getCurrent(), GetParam().current);
    if (GetParam().current == 3) {
        EXPECT_FLOAT_EQ(menu->getValue(), 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Range, OptionMenuValues,
                         ::testing::Values(ValueCase{0.0f, 0}, ValueCase{4.0f, 4}, ValueCase{4.99f, 4},
                                           ValueCase{1.5f, 1}, ValueCase{-0.5f, 0}, ValueCase{-1.0f, 3},
                                           ValueCase{5.0f, 3}, ValueCase{1e30f, 3}, ValueCase{-1e30f, 3},
                                           ValueCase{std::numeric_limits<float>::quiet_NaN(), 3},
                                           ValueCase{std::numeric_limits<float>::infinity(), 3}));

TEST_F(OptionMenu, EntriesAreAppendedOrInsertedAndCounted) {
    auto* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 0);
    EXPECT_EQ(menu->getNbEntries(), 0);
    EXPECT_TRUE(menu->addEntry("b"));
    EXPECT_TRUE(menu->addEntry("a", 0));
    EXPECT_FALSE(menu->addEntry("x", 7));
    EXPECT_FALSE(menu->addEntry(nullptr));
    EXPECT_EQ(menu->getNbEntries(), 2);
    char text[CParamDisplay::kTextSize];
    ASSERT_TRUE(menu->getEntry(0, text));
    EXPECT_STREQ(text, "a");
    EXPECT_FALSE(menu->getEntry(2, text));
    EXPECT_FALSE(menu->checkEntry(2, true));
    menu->forget();
}

TEST_F(OptionMenu, MultipleCheckStyleTogglesTheChosenEntrysMark) {
    COptionMenu* menu = make(kMultipleCheckStyle);
    menu->setValue(0.0f);
    EXPECT_TRUE(menu->isCheckEntry(0));
    menu->setValue(0.0f);
    EXPECT_FALSE(menu->isCheckEntry(0));
    menu->setValue(9.0f);  // ignored: no toggle either
    EXPECT_FALSE(menu->isCheckEntry(0));
    menu->checkEntry(3, true);
    menu->checkEntry(0, true);
    window->queuePopupCancel();
    window->click(CPoint(15, 15));
    EXPECT_EQ(shownChecks(), (std::vector<bool>{true, false, false, true, false})) << "each entry shows its own mark";
}

TEST_F(OptionMenu, CheckStyleMarksTheCurrentEntryOnly) {
    COptionMenu* menu = make(kCheckStyle);
    menu->setValue(2.0f);
    window->queuePopupCancel();
    window->click(CPoint(15, 15));
    EXPECT_EQ(shownChecks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(menu->isCheckEntry(2)) << "no mark is stored";

    COptionMenu* plain = make(0, CRect(10, 25, 40, 35));
    plain->setValue(2.0f);
    window->click(CPoint(15, 30));
    EXPECT_EQ(shownChecks(), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(OptionMenu, ChoosingAnEntrySetsTheValueThenTellsTheListener) {
    COptionMenu* menu = make(kMultipleCheckStyle);
    window->queuePopupChoice(3);
    window->click(CPoint(15, 15), kRButton);
    EXPECT_EQ(menu->getCurrent(), 3);
    EXPECT_FLOAT_EQ(menu->getValue(), 3.0f);
    EXPECT_TRUE(menu->isCheckEntry(3)) << "the choice went through setValue";
    EXPECT_EQ(listener.values, std::vector<float>{3.0f});
    EXPECT_EQ(listener.tags, std::vector<int32_t>{7});
    EXPECT_EQ(menu->getLastResult(), 3);
}

TEST_F(OptionMenu, NoChoiceChangesNothing) {
    COptionMenu* menu = make(kMultipleCheckStyle);
    const CPoint below(10, 20);  // the list's top-left corner
    PopupList layout;
    for (const char* entry : {"BP Noise", "-", "Load", "Save", "Help"}) layout.addEntry(entry, false);
    const CRect separator = layout.getEntryRect(1);
    const CPoint onSeparator(below.h + separator.left + 5, below.v + separator.top + 2);
    const CPoint onLoad = below + layout.getEntryRect(2).getTopLeft() + CPoint(3, 3);

    window->queuePopupChoice(1);              // the separator by index
    window->queuePopupClick(onSeparator);     // the separator by position
    window->queuePopupClick(CPoint(60, 45));  // beside the list
    window->queuePopupCancel();               // dismissed (Escape)
    window->click(CPoint(15, 15));            // no answer queued: closes
    for (int i = 0; i < 4; ++i) window->click(CPoint(15, 15));
    EXPECT_EQ(window->popupCount(), 5);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(menu->getCurrent(), 0);
    EXPECT_FALSE(menu->isCheckEntry(0));
    EXPECT_EQ(menu->getLastResult(), -1);

    window->queuePopupClick(onLoad);
    window->click(CPoint(15, 15));
    EXPECT_EQ(listener.values, std::vector<float>{2.0f}) << "a click on an entry chooses it";
}

TEST_F(OptionMenu, OnlyLeftAndRightClicksOpenTheList) {
    make(0);
    window->click(CPoint(15, 15), kMButton);
    EXPECT_EQ(window->popupCount(), 0);
    window->click(CPoint(15, 15), kLButton | kShift);
    EXPECT_EQ(window->popupCount(), 1);
}

TEST_F(OptionMenu, ListOpensBelowOrAtTheTopEdgeInFrameCoordinates) {
    make(0);
    window->click(CPoint(15, 15));
    ASSERT_NE(window->lastPopup(), nullptr);
    EXPECT_EQ(window->lastPopup()->getAnchor(), CPoint(10, 20));

    make(kPopupStyle, CRect(10, 25, 40, 35));
    window->click(CPoint(15, 30));
    EXPECT_EQ(window->lastPopup()->getAnchor(), CPoint(10, 25));

    auto* container = new CViewContainer(CRect(30, 30, 60, 48), frame);
    auto* inner = new COptionMenu(CRect(2, 3, 12, 9), &listener, 1);
    inner->addEntry("x");
    container->addView(inner);
    frame->addView(container);
    window->click(CPoint(35, 35));
    EXPECT_EQ(window->lastPopup()->getAnchor(), CPoint(32, 39));
}

TEST_F(OptionMenu, DrawsItsBackgroundThenTheCurrentEntryCentred) {
    const auto file = tvlm_test::makeBmp(tvlm_test::gradient(30, 10, 60));
    auto* face = new CBitmap(file.data(), file.size());
    auto* menu = new COptionMenu(CRect(10, 10, 40, 20), &listener, 1, face, nullptr, 0);
    face->forget();
    menu->addEntry("");
    menu->addEntry("WW");
    frame->addView(menu);
    frame->idle();
    EXPECT_EQ(pixel(10, 10), tvlm_test::gradient(30, 10, 60).pixel(0, 0));
    EXPECT_EQ(pixel(25, 15), tvlm_test::gradient(30, 10, 60).pixel(15, 5)) << "empty entry: no text";

    menu->setValue(1.0f);
    frame->idle();
    int lit = 0;
    for (int32_t x = 10; x < 40; ++x)
        if (((pixel(x, 15) >> 16) & 0xFFu) > 0x80u) ++lit;  // white text over a red ramp below 40
    EXPECT_GT(lit, 2);
    EXPECT_EQ(pixel(11, 15), tvlm_test::gradient(30, 10, 60).pixel(1, 5)) << "text centred, not at the left edge";
}

TEST_F(OptionMenu, NoDrawStyleShowsWhatLiesBeneath) {
    auto* below = new tvlm_test::ProbeView(CRect(0, 0, kWidth, kHeight), CColor{1, 2, 3, 255});
    frame->addView(below);
    auto* bare = new COptionMenu(CRect(0, 0, 5, 5), nullptr, 0, nullptr, nullptr, kNoDrawStyle);
    EXPECT_FALSE(bare->isDirty()) << "starts clean";
    bare->forget();
    COptionMenu* menu = make(kNoDrawStyle | kMultipleCheckStyle | kPopupStyle);
    menu->setValue(2.0f);
    frame->idle();
    EXPECT_EQ(pixel(20, 15), 0xFF010203u);
}
