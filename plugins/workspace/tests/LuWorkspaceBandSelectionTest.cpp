#include "LuWorkspaceBandSelection.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Three rows of labels 20 pixels high, as a tree shows them, and a fourth that came later.
const std::vector<LuWorkspaceBandSelection::Item> kRows = {
    {u"a", QRect(20, 0, 60, 20)},
    {u"b", QRect(40, 20, 30, 20)},
    {u"c", QRect(40, 40, 90, 20)},
    {u"new", QRect(20, 60, 60, 20)},
};

std::map<std::u16string, bool> Selection(const std::vector<LuWorkspaceBandSelection::Change> &c)
{
    std::map<std::u16string, bool> selection;
    for (const auto &change : c)
        selection[change.key] = change.selected;
    return selection;
}

} // namespace

// Inside the band an item shows the inverse of its selection at the band's start, outside that
// selection again; an item the band map does not know is never touched.
TEST(LuWorkspaceBandSelectionTest, TheBandInvertsWhatItCrosses)
{
    struct Case
    {
        const char *name;
        QPoint press, current;
        bool aSelectedAtStart;
        std::map<std::u16string, bool> expected;
    };
    const Case cases[] = {
        {"over all three from below right",
         {200, 70},
         {50, 5},
         false,
         {{u"a", true}, {u"b", true}, {u"c", true}}},
        {"over all three, a selected at the start",
         {200, 5},
         {50, 70},
         true,
         {{u"a", false}, {u"b", true}, {u"c", true}}},
        {"right of the short label only",
         {100, 5},
         {120, 70},
         false,
         {{u"a", false}, {u"b", false}, {u"c", true}}},
        {"back out of the band: the start again",
         {200, 5},
         {190, 10},
         true,
         {{u"a", true}, {u"b", false}, {u"c", false}}},
        {"a corner touching the label counts",
         {79, 19},
         {150, 19},
         false,
         {{u"a", true}, {u"b", false}, {u"c", false}}},
        {"one pixel past the label does not",
         {80, 10},
         {150, 10},
         false,
         {{u"a", false}, {u"b", false}, {u"c", false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuWorkspaceBandSelection band;
        band.Begin({{u"a", c.aSelectedAtStart}, {u"b", false}, {u"c", false}});
        EXPECT_EQ(
            Selection(band.Apply(kRows, LuWorkspaceBandSelection::BandRect(c.press, c.current))),
            c.expected);
    }
}

TEST(LuWorkspaceBandSelectionTest, AClearedBandChangesNothing)
{
    LuWorkspaceBandSelection band;
    band.Begin({{u"a", true}});
    EXPECT_FALSE(band.IsEmpty());
    band.Clear();
    EXPECT_TRUE(band.IsEmpty());
    EXPECT_TRUE(band.Apply(kRows, QRect(0, 0, 500, 500)).empty());
}
