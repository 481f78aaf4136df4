#include <gtest/gtest.h>

#include <initializer_list>

#include "PopupList.h"

using namespace VSTGUI;

namespace {

struct StepCase {
    const char* what;
    std::initializer_list<const char*> entries;
    int32_t from;  // highlight before the step, -1 for none
    int32_t step;
    int32_t to;    // highlight afterwards
};

}  // namespace

TEST(PopupList, StepHighlightMovesToTheNextSelectableEntryAndWraps) {
    const StepCase cases[] = {
        {"nothing lit, down: the top", {"A", "B", "C"}, -1, 1, 0},
        {"nothing lit, up: the bottom", {"A", "B", "C"}, -1, -1, 2},
        {"down", {"A", "B", "C"}, 0, 1, 1},
        {"up", {"A", "B", "C"}, 2, -1, 1},
        {"down from the bottom wraps", {"A", "B", "C"}, 2, 1, 0},
        {"up from the top wraps", {"A", "B", "C"}, 0, -1, 2},
        {"down skips a separator", {"A", "-", "B"}, 0, 1, 2},
        {"up skips a separator", {"A", "-", "B"}, 2, -1, 0},
        {"wrapping skips separators at the ends", {"-", "A", "B", "-"}, 2, 1, 1},
        {"nothing lit, down past a leading separator", {"-", "-", "A", "B"}, -1, 1, 2},
        {"nothing lit, up past a trailing separator", {"A", "B", "-"}, -1, -1, 1},
        {"the only selectable entry stays", {"-", "A", "-"}, 1, 1, 1},
        {"nothing selectable", {"-", "-"}, -1, 1, -1},
        {"no entries", {}, -1, -1, -1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        PopupList list;
        for (const char* entry : c.entries) list.addEntry(entry, false);
        list.setHighlight(c.from);
        EXPECT_EQ(list.stepHighlight(c.step), c.to != c.from);
        EXPECT_EQ(list.getHighlight(), c.to);
    }
}
