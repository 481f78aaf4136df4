#include <gtest/gtest.h>

#include <initializer_list>

#include "PopupChoice.h"
#include "PopupList.h"

using namespace VSTGUI;

namespace {

enum class Do { Move, Press, Release, Return, Cancel };

struct Event {
    Do what;
    CPoint at;      // in list coordinates
    CPoint screen;  // for a release: where it happened on the screen
};

struct ChoiceCase {
    const char* what;
    bool heldAtOpen;
    std::initializer_list<Event> events;
    bool done;
    int32_t chosen;
    int32_t highlight;
};

// Entries A, a separator, B: A spans rows 1-18, the separator 19-25, B 26-43 (a 1-pixel border).
const CPoint kOnA(10, 5);
const CPoint kOnSeparator(10, 21);
const CPoint kOnB(10, 30);
const CPoint kOnBorder(0, 30);
const CPoint kBeside(-8, 30);
const CPoint kOpenedAt(200, 100);  // on the screen
const CPoint kNear(203, 97);       // 3 pixels away each way: not yet a drag
const CPoint kFar(204, 100);

}  // namespace

TEST(PopupChoice, PointerAndKeysChooseCloseOrKeepTheListOpen) {
    const ChoiceCase cases[] = {
        {"the opening click let go where it was pressed keeps the list open", true,
         {{Do::Release, kOnA, kNear}}, false, -1, -1},
        {"a drag from the opening press onto an entry chooses it", true, {{Do::Release, kOnA, kFar}}, true, 0, -1},
        {"a drag onto the separator chooses nothing and keeps the list open", true,
         {{Do::Release, kOnSeparator, kFar}}, false, -1, -1},
        {"with no button held at opening a release without a press is no choice", false,
         {{Do::Release, kOnB, kFar}}, false, -1, -1},
        {"a click on an entry chooses it", true, {{Do::Press, kOnB, {}}, {Do::Release, kOnB, kOpenedAt}}, true, 2, -1},
        {"a click on the separator keeps the list open", true,
         {{Do::Press, kOnSeparator, {}}, {Do::Release, kOnSeparator, kOpenedAt}}, false, -1, -1},
        {"a click on the border keeps the list open", true,
         {{Do::Press, kOnBorder, {}}, {Do::Release, kOnBorder, kOpenedAt}}, false, -1, -1},
        {"a press beside the list closes it", true, {{Do::Press, kBeside, {}}}, true, -1, -1},
        {"pressed on an entry, let go beside the list: closed, no choice", true,
         {{Do::Press, kOnA, {}}, {Do::Release, kBeside, kOpenedAt}}, true, -1, -1},
        {"moving over an entry lights it, over the separator nothing", true,
         {{Do::Move, kOnB, {}}, {Do::Move, kOnSeparator, {}}}, false, -1, -1},
        {"Return chooses the lit entry", true, {{Do::Move, kOnB, {}}, {Do::Return, {}, {}}}, true, 2, 2},
        {"Return with nothing lit does nothing", true, {{Do::Move, kBeside, {}}, {Do::Return, {}, {}}}, false, -1, -1},
        {"cancelled: closed, no choice", true, {{Do::Move, kOnA, {}}, {Do::Cancel, {}, {}}}, true, -1, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        PopupList list;
        for (const char* entry : {"A", "-", "B"}) list.addEntry(entry, false);
        ASSERT_EQ(list.entryAt(kOnA), 0);
        ASSERT_EQ(list.entryAt(kOnSeparator), 1);
        ASSERT_EQ(list.entryAt(kOnB), 2);
        PopupChoice choice(list, kOpenedAt, c.heldAtOpen);
        for (const Event& event : c.events) {
            switch (event.what) {
                case Do::Move: choice.pointerMoved(event.at); break;
                case Do::Press: choice.buttonPressed(event.at); break;
                case Do::Release: choice.buttonReleased(event.at, event.screen); break;
                case Do::Return: choice.chooseHighlight(); break;
                case Do::Cancel: choice.cancel(); break;
            }
        }
        EXPECT_EQ(choice.isDone(), c.done);
        EXPECT_EQ(choice.getChosen(), c.chosen);
        EXPECT_EQ(list.getHighlight(), c.highlight);
    }
}

TEST(PopupChoice, MovingAnswersWhetherTheHighlightChanged) {
    PopupList list;
    for (const char* entry : {"A", "-", "B"}) list.addEntry(entry, false);
    PopupChoice choice(list, kOpenedAt, false);
    EXPECT_TRUE(choice.pointerMoved(kOnA));
    EXPECT_FALSE(choice.pointerMoved(kOnA + CPoint(0, 2))) << "still over A";
    EXPECT_TRUE(choice.pointerMoved(kOnSeparator));
    EXPECT_EQ(list.getHighlight(), -1);
    EXPECT_FALSE(choice.pointerMoved(kBeside));
}
