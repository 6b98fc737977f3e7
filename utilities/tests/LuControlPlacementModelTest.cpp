/*
 * Checks a placement engine that ties the edges of windows to other windows. A test adds
 * rectangles to FakeWindows, makes bindings on a LuControlPlacementModel, changes a rectangle,
 * calls Process and reads the outcome from the same fake. Relative bindings measure their distance
 * when they are made, so windows must stand in their starting places before binding and be moved
 * only afterwards. Bindings are applied in the order they were added, so a later one sees what an
 * earlier one did.
 */
#include "LuControlPlacementModel.h"

#include <gtest/gtest.h>
#include <map>

namespace {

typedef LuControlPlacementContainer C;

// Windows as plain rectangles in screen coordinates; a window's client area is its rectangle.
class FakeWindows : public ILuPlacementWindows
{
public:
    struct Window
    {
        LuPlacementWindow parent = nullptr;
        LuRect rect{0, 0, 0, 0};
        // Cleared instead of erasing the entry, so a test can make a window vanish and still look
        // at the others and at what was recorded for it.
        bool exists = true;
        bool visible = true;
        // Tells a window that was left alone from one that was moved to the place it already had.
        int moves = 0;
    };

    // A parentId of 0 means no parent, so 0 cannot serve as a window id. The parent need not have
    // been added, which lets a test create an orphan.
    LuPlacementWindow Add(int id, LuRect rect, int parentId = 0)
    {
        Window &w = windows[Handle(id)];
        w.rect = rect;
        w.parent = parentId ? Handle(parentId) : nullptr;
        return Handle(id);
    }
    // The handle is only a map key and is never dereferenced. It can be made for an id that was
    // never added, such as 77 below.
    static LuPlacementWindow Handle(int id)
    {
        return reinterpret_cast<LuPlacementWindow>(static_cast<intptr_t>(id));
    }
    // An id that was never added gets a new entry here that counts as existing, so use this only
    // for windows already added.
    Window &operator[](int id) { return windows[Handle(id)]; }

    bool Exists(LuPlacementWindow window) override
    {
        // Looks up with find, because the map's own operator[] would create the missing window
        // while asking about it.
        auto it = windows.find(window);
        return it != windows.end() && it->second.exists;
    }
    LuPlacementWindow GetParent(LuPlacementWindow window) override
    {
        // Hands back the recorded parent even if that parent does not exist, so the model can meet
        // a handle that is not null and still names no window.
        return Exists(window) ? windows[window].parent : nullptr;
    }
    // On failure rect is left as it was, so callers must go by the return value.
    bool GetScreenRect(LuPlacementWindow window, LuRect &rect) override
    {
        if (!Exists(window))
            return false;
        rect = windows[window].rect;
        return true;
    }
    void MoveToScreenRect(LuPlacementWindow window, const LuRect &rect) override
    {
        windows[window].rect = rect;
        ++windows[window].moves;
    }
    void SetVisible(LuPlacementWindow window, bool visible) override
    {
        windows[window].visible = visible;
    }

    std::map<LuPlacementWindow, Window> windows;
};

void ExpectRect(const LuRect &actual, const LuRect &expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

} // namespace

TEST(LuControlPlacementModelTest, LocationValues)
{
    struct Case
    {
        int type;
        float fraction;
        int expected;
    };
    // Width 101 and height 21 are odd, so that halves show the rounding. A fraction counts from
    // the near edge: the vertical half is 10 + 0.5 * 21 = 20.5, cut to 20.
    const LuRect rect{0, 10, 101, 31};
    const Case cases[] = {
        {C::LU_CONTROL_LEFT, 0.0f, 0},
        {C::LU_CONTROL_RIGHT, 0.0f, 101},
        {C::LU_CONTROL_TOP, 0.0f, 10},
        {C::LU_CONTROL_BOTTOM, 0.0f, 31},
        // 50.5 truncated toward zero.
        {C::LU_CONTROL_HORIZONTAL_FRACTION, 0.5f, 50},
        {C::LU_CONTROL_HORIZONTAL_FRACTION, 0.25f, 25},
        {C::LU_CONTROL_VERTICAL_FRACTION, 0.5f, 20},
        {C::LU_CONTROL_VISIBILITY, 0.5f, 0},
        {42, 0.5f, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto type = static_cast<C::LuControlLocationType>(c.type);
        EXPECT_EQ(LuControlPlacementModel::GetRectLocationValue(&rect, type, c.fraction),
                  c.expected);
        LuRect copy = rect;
        // Only the four edges, types 0 to 3, are fields of the rectangle that can be written
        // through a pointer. Fractions, visibility and unknown types have no field and give null.
        bool settable = c.type >= 0 && c.type <= 3;
        EXPECT_EQ(LuControlPlacementModel::GetRectLocationValuePtr(&copy, type) != nullptr,
                  settable);
    }
    EXPECT_EQ(LuControlPlacementModel::GetRectLocationValue(nullptr, C::LU_CONTROL_RIGHT, 0.0f), 0);
    EXPECT_EQ(LuControlPlacementModel::GetRectLocationValuePtr(nullptr, C::LU_CONTROL_LEFT),
              nullptr);
}

TEST(LuControlPlacementModelTest, ShortcutsFollowTheParent)
{
    // Parent 100..300 x 100..250; control 250..290 x 200..220 inside it. The parent then grows
    // by 100 to the right and 50 down.
    struct Case
    {
        const char *name;
        void (*bind)(LuControlPlacementModel &, LuPlacementWindow);
        LuRect expected;
    };
    // With true, the distance at binding time is kept: the right edges are 10 apart, so when the
    // parent's goes to 400 the control's goes to 390. With false, the number is the distance
    // itself: 400 - 5 = 395. The opposite edge moves along in each case, so the control stays 40 x
    // 20.
    const Case cases[] = {
        {"RelativeRight",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_RIGHT, 0, true);
         },
         {350, 200, 390, 220}},
        {"RelativeBottom",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_BOTTOM, 0, true);
         },
         {250, 250, 290, 270}},
        {"RelativeLeft stays",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_LEFT, 0, true);
         },
         {250, 200, 290, 220}},
        {"Right -5",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_RIGHT, -5, false);
         },
         {355, 200, 395, 220}},
        {"Left 7",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_LEFT, 7, false);
         },
         {107, 200, 147, 220}},
        {"Top 3",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_TOP, 3, false);
         },
         {250, 103, 290, 123}},
        {"Bottom -10",
         [](LuControlPlacementModel &m, LuPlacementWindow c) {
             m.BindEdge(c, C::LU_CONTROL_BOTTOM, -10, false);
         },
         {250, 270, 290, 290}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        windows.Add(1, {100, 100, 300, 250});
        LuPlacementWindow control = windows.Add(2, {250, 200, 290, 220}, 1);
        LuControlPlacementModel model(windows);
        c.bind(model, control);
        // One shortcut adds two bindings, since the edge opposite the named one has to follow to
        // keep the size.
        EXPECT_EQ(model.BindingCount(), 2);
        windows[1].rect = {100, 100, 400, 300};
        model.Process();
        ExpectRect(windows[2].rect, c.expected);
    }
}

TEST(LuControlPlacementModelTest, NextToAndRelativeToFollowASibling)
{
    FakeWindows windows;
    windows.Add(1, {0, 0, 500, 500});
    LuPlacementWindow sibling = windows.Add(2, {100, 100, 200, 150}, 1);
    LuPlacementWindow leftOf = windows.Add(3, {60, 100, 90, 120}, 1);
    LuPlacementWindow below = windows.Add(4, {100, 160, 180, 170}, 1);
    LuPlacementWindow relative = windows.Add(5, {220, 130, 260, 140}, 1);
    LuControlPlacementModel model(windows);
    // Only the facing edge is tied: the right edge goes to 110 - 10 = 100 and the width of 30 is
    // kept, giving left 70. The sibling's move down by 20 does not carry this window along.
    model.BindNextTo(leftOf, sibling, C::LU_CONTROL_LEFT, -10);
    model.BindNextTo(below, sibling, C::LU_CONTROL_BOTTOM, 10);
    // Follows the sibling on both axes, so the whole move of (10, 20) is applied.
    model.BindRelativeTo(relative, sibling);

    windows[2].rect = {110, 120, 210, 170}; // moved by (10, 20)
    model.Process();
    ExpectRect(windows[3].rect, {70, 100, 100, 120});
    ExpectRect(windows[4].rect, {100, 180, 180, 190});
    ExpectRect(windows[5].rect, {230, 150, 270, 160});
}

TEST(LuControlPlacementModelTest, BindingOrderAndRepeatedEdges)
{
    FakeWindows windows;
    windows.Add(1, {0, 0, 101, 50});
    LuPlacementWindow control = windows.Add(2, {10, 10, 20, 20}, 1);
    LuControlPlacementModel model(windows);
    // The later binding of the same edge wins; the fraction reads 50 of 0..101.
    model.Bind(control, C::LU_CONTROL_LEFT, windows.Handle(1), C::LU_CONTROL_LEFT, 5, 0.0f, false);
    model.Bind(control, C::LU_CONTROL_LEFT, windows.Handle(1), C::LU_CONTROL_HORIZONTAL_FRACTION, 0,
               0.5f, false);
    // Sees the left edge set just before.
    model.Bind(control, C::LU_CONTROL_RIGHT, control, C::LU_CONTROL_LEFT, 8, 0.0f, false);
    // Not settable: leaves the rectangle alone.
    model.Bind(control, C::LU_CONTROL_HORIZONTAL_FRACTION, windows.Handle(1), C::LU_CONTROL_LEFT,
               99, 0.0f, false);
    // Left becomes 5, then 0.5 * 101 = 50.5 cut to 50, and right becomes 50 + 8 = 58. Top and
    // bottom have no binding and keep 10 and 20.
    model.Process();
    ExpectRect(windows[2].rect, {50, 10, 58, 20});
}

TEST(LuControlPlacementModelTest, MissingWindowsAreSkippedAndVisibilityApplies)
{
    FakeWindows windows;
    windows.Add(1, {0, 0, 100, 100});
    LuPlacementWindow orphan = windows.Add(2, {10, 10, 20, 20}, 9); // parent 9 never existed
    LuPlacementWindow child = windows.Add(3, {10, 10, 20, 20}, 1);
    LuControlPlacementModel model(windows);
    model.BindEdge(orphan, C::LU_CONTROL_LEFT, 5, false); // no parent: nothing bound
    EXPECT_EQ(model.BindingCount(), 0);
    // Bind is told its reference window, so it accepts the orphan that BindEdge turned away; the
    // missing parent only counts when Process runs.
    model.Bind(orphan, C::LU_CONTROL_LEFT, windows.Handle(1), C::LU_CONTROL_LEFT, 5, 0.0f, false);
    model.BindEdge(child, C::LU_CONTROL_LEFT, 5, false);
    model.BindVisibility(child, false);
    model.BindVisibility(windows.Handle(77), true); // missing: not bound
    // One from Bind, two from BindEdge and one from BindVisibility.
    EXPECT_EQ(model.BindingCount(), 4);

    model.Process();
    EXPECT_EQ(windows[2].moves, 0);
    ExpectRect(windows[2].rect, {10, 10, 20, 20});
    EXPECT_EQ(windows[3].rect.left, 5);
    EXPECT_FALSE(windows[3].visible);

    // The parent goes: the child is neither measured nor moved any more.
    windows[1].exists = false;
    int moves = windows[3].moves;
    // Puts the child away from its bound left edge of 5, so that a move back would show in the
    // rectangle as well as in the count.
    windows[3].rect = {40, 40, 50, 50};
    model.Process();
    EXPECT_EQ(windows[3].moves, moves);
    ExpectRect(windows[3].rect, {40, 40, 50, 50});
}

TEST(LuControlPlacementModelTest, NestedContainersRunInBindingOrder)
{
    FakeWindows windows;
    windows.Add(1, {0, 0, 200, 100});
    LuPlacementWindow panel = windows.Add(2, {100, 0, 200, 100}, 1);
    LuPlacementWindow button = windows.Add(3, {170, 80, 190, 95}, 2);
    LuControlPlacementModel outer(windows);
    LuControlPlacementModel inner(windows);
    outer.BindEdge(panel, C::LU_CONTROL_RIGHT, 0, true);
    // The inner container takes its turn at this point of the outer order, after the panel. Its
    // bindings are added only later and still run, so it is referred to and not copied.
    outer.Attach(&inner);
    outer.Attach(nullptr); // ignored
    inner.BindEdge(button, C::LU_CONTROL_RIGHT, 0, true);
    inner.BindEdge(button, C::LU_CONTROL_BOTTOM, 0, true);
    // Two for the panel edge and one for the attached container, whose own bindings are not
    // counted here.
    EXPECT_EQ(outer.BindingCount(), 3);

    windows[1].rect = {0, 0, 300, 150};
    outer.Process();
    // The panel moves first, then the inner container places the button against the panel.
    ExpectRect(windows[2].rect, {200, 0, 300, 100});
    // The button was 10 from the panel's right edge, so it ends at 300 - 10 = 290. The panel's
    // bottom stayed at 100 although its parent grew, so the button does not move down.
    ExpectRect(windows[3].rect, {270, 80, 290, 95});

    // Emptying the outer container lets go of the inner one but leaves the inner bindings in
    // place.
    outer.Empty();
    EXPECT_EQ(outer.BindingCount(), 0);
    EXPECT_EQ(inner.BindingCount(), 4);
}
