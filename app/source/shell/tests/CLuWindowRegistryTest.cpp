/*
 * Checks the registry of the application's windows against a fake window system that holds its
 * state in maps and sets. A test makes windows with the fake, registers them, and then reads the
 * result from the registry's entries, the fake's menu or its log of destroy and message calls.
 * Menu ids run from 10001 to 10100 and go only to listed windows with a title. Tests also change
 * the fake behind the registry's back, for instance by dropping a window from the live set, to see
 * what the registry notices and when.
 */
#include "CLuWindowRegistry.h"

#include "ILuWindowSystem.h"
#include "LuWindowMessage.h"

#include <QIcon>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Windows are plain addresses; the fake keeps their texts, liveness, nesting and the focus.
class FakeWindowSystem : public ILuWindowSystem
{
public:
    // Makes up a distinct address per window, 0x1000, 0x1010 and so on. No widget exists there, so
    // these pointers may be compared and used as keys but must never be dereferenced. A new window
    // starts alive and visible.
    QWidget *Make(const std::u16string &title, QWidget *parent = nullptr)
    {
        QWidget *window = reinterpret_cast<QWidget *>(static_cast<intptr_t>(0x1000 + 16 * next++));
        titles[window] = title;
        alive.insert(window);
        visible.insert(window);
        if (parent)
            parents[window] = parent;
        return window;
    }

    bool IsWindow(QWidget *window) override { return alive.count(window) != 0; }
    bool IsVisible(QWidget *window) override { return visible.count(window) != 0; }
    std::u16string GetWindowText(QWidget *window) override { return titles[window]; }
    QWidget *GetFocusWindow() override { return focus; }
    // Walks from the window up through its parents, so a window contains itself and a null window
    // is contained in nothing. The count check keeps the lookup from adding empty parents to the
    // map.
    bool Contains(QWidget *ancestor, QWidget *window) override
    {
        for (QWidget *w = window; w; w = parents.count(w) ? parents[w] : nullptr)
            if (w == ancestor)
                return true;
        return false;
    }
    void SetFocus(QWidget *window) override { focus = window; }
    // Only the live set changes. The title stays, so Name still works for the log, and a test can
    // revive the window by inserting it again.
    void DestroyWindow(QWidget *window) override
    {
        alive.erase(window);
        log.push_back("destroy " + Name(window));
    }
    // Just logs the message: the window stays alive, as one does that has been asked to close but
    // has not done so.
    void SendMessage(QWidget *window, unsigned int message, intptr_t, intptr_t) override
    {
        log.push_back("message " + std::to_string(message) + " " + Name(window));
    }
    // Items are keyed by command id, so two entries given the same id would show up as one item in
    // the menu's size.
    void AddWindowMenuItem(const LuWindowData &entry) override
    {
        menu[entry.commandID] = entry.title;
    }
    void RemoveWindowMenuItem(int commandID) override { menu.erase(commandID); }
    void UpdateWindowMenuItem(const LuWindowData &entry) override
    {
        menu[entry.commandID] = entry.title;
    }

    // Narrows the title unit by unit for the log, so window titles that appear there should be
    // ASCII.
    std::string Name(QWidget *window)
    {
        const std::u16string &title = titles[window];
        return std::string(title.begin(), title.end());
    }

    int next = 0;
    std::map<QWidget *, std::u16string> titles;
    std::map<QWidget *, QWidget *> parents;
    std::set<QWidget *> alive;
    std::set<QWidget *> visible;
    QWidget *focus = nullptr;
    std::map<int, std::u16string> menu;
    std::vector<std::string> log;
};

class CLuWindowRegistryTest : public ::testing::Test
{
protected:
    // Must be declared before the registry, which is built with a reference to it and is destroyed
    // first.
    FakeWindowSystem system;
    CLuWindowRegistry registry{system};
};

} // namespace

TEST_F(CLuWindowRegistryTest, ListedWindowsGetRisingMenuIdsAndUnlistedOnesNone)
{
    QWidget *a = system.Make(u"A");
    QWidget *b = system.Make(u"B");
    QWidget *untitled = system.Make(u"");
    QWidget *hidden = system.Make(u"Hidden");
    registry.Register(a, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(untitled, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(hidden, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    registry.Register(b, LU_WINDOW_KIND_PANE, true, nullptr, false, 1100);

    ASSERT_EQ(registry.GetNumEntries(), 4);
    EXPECT_EQ(registry.FindByWindow(a)->commandID, 10001);
    // B is the fourth window registered but gets the second id: the untitled and the unlisted
    // window before it used none up.
    EXPECT_EQ(registry.FindByWindow(b)->commandID, 10002);
    EXPECT_EQ(registry.FindByWindow(untitled)->commandID, 0);
    EXPECT_EQ(registry.FindByWindow(hidden)->commandID, 0);
    EXPECT_EQ(registry.FindByWindow(b)->paneID, 1100);
    EXPECT_EQ(registry.FindByWindow(b)->kind, LU_WINDOW_KIND_PANE);
    EXPECT_EQ(system.menu.size(), 2u);
    EXPECT_EQ(registry.FindByCommand(10002)->window, b);
    EXPECT_EQ(registry.FindByCommand(10003), nullptr);
    // Two entries carry the id 0, yet 0 means no menu item and must not find either of them.
    EXPECT_EQ(registry.FindByCommand(0), nullptr);
}

TEST_F(CLuWindowRegistryTest, RegisteringAgainLeavesOneEntryWithANewId)
{
    QWidget *a = system.Make(u"A");
    registry.Register(a, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(a, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    ASSERT_EQ(registry.GetNumEntries(), 1);
    // The old entry and its item are dropped, but the numbering goes on: 10001 is free again and
    // 10002 is given out next.
    EXPECT_EQ(registry.FindByWindow(a)->commandID, 10002);
    EXPECT_EQ(system.menu.size(), 1u);
    EXPECT_EQ(system.menu.count(10002), 1u);
}

TEST_F(CLuWindowRegistryTest, IdsWrapAfter10100AndSkipIdsStillInUse)
{
    std::vector<QWidget *> windows;
    for (int i = 0; i < 100; ++i) {
        // Titles repeat after ten windows, W0 to W9, so equal titles must not stop a window from
        // getting an id of its own.
        windows.push_back(system.Make(u"W" + std::u16string(1, char16_t(u'0' + i % 10))));
        registry.Register(windows.back(), LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    }
    EXPECT_EQ(registry.FindByWindow(windows.back())->commandID, 10100);
    // Every id is taken: the 101st window is registered without a menu item.
    QWidget *extra = system.Make(u"Extra");
    registry.Register(extra, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    EXPECT_EQ(registry.FindByWindow(extra)->commandID, 0);
    EXPECT_EQ(system.menu.size(), 100u);

    // 10001 is freed: after the wrap it is handed out again; 10002 is still in use, so the next
    // one skips to the freed 10050.
    registry.Unregister(windows[0]);
    registry.Unregister(windows[49]);
    QWidget *first = system.Make(u"First");
    QWidget *second = system.Make(u"Second");
    registry.Register(first, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(second, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    EXPECT_EQ(registry.FindByWindow(first)->commandID, 10001);
    EXPECT_EQ(registry.FindByWindow(second)->commandID, 10050);
    EXPECT_EQ(registry.FindByCommand(10001)->window, first);
}

// RegisterData takes a filled-in record instead of asking the window system, so the entry shows
// the record's title and not the window's own text.
TEST_F(CLuWindowRegistryTest, RecordsFromCallersAreCopiedWithUnsetFieldsOfTheirOwn)
{
    QWidget *w = system.Make(u"ignored text");
    LuWindowData data;
    data.window = w;
    data.kind = LU_WINDOW_KIND_DIALOG;
    std::u16string title = u"Given title";
    // The array is zeroed first because copy() writes no terminator.
    std::fill(std::begin(data.title), std::end(data.title), 0);
    title.copy(data.title, title.size());
    data.inWindowMenu = 0;
    data.commandID = 777;
    data.paneID = 0;
    data.icon = new QIcon;
    data.ownsIcon = 1; // the registry deletes it (the sanitizer run reports a leak otherwise)
    registry.RegisterData(data);
    const LuWindowData *entry = registry.FindByWindow(w);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::u16string(entry->title), title);
    // Without a menu item the record keeps the caller's id.
    EXPECT_EQ(entry->commandID, 777);
    registry.Unregister(w);
    EXPECT_EQ(registry.GetNumEntries(), 0);
}

// A caller's complete record; an icon given is the registry's to delete.
static LuWindowData Record(QWidget *window, int kind, const std::u16string &title, int inWindowMenu,
                           int commandID, QIcon *icon)
{
    LuWindowData data;
    data.window = window;
    data.kind = kind;
    std::fill(std::begin(data.title), std::end(data.title), 0);
    // Cuts the title to 127 units; the zeros written above end the text, since copy() adds no
    // terminator.
    title.copy(data.title, std::min<size_t>(title.size(), 127));
    data.inWindowMenu = inWindowMenu;
    data.commandID = commandID;
    data.paneID = 0;
    data.icon = icon;
    // Ownership follows from the icon: a record without one owns nothing.
    data.ownsIcon = icon ? 1 : 0;
    return data;
}

// A plug-in registers its window again with the same record (and icon): the icon lives on with
// the new record instead of being freed with the old one (a use after free in the Window menu,
// a double free at the end). The sanitizer run reports either.
TEST_F(CLuWindowRegistryTest, ReRegisteringWithTheSameIconKeepsTheIconAlive)
{
    QWidget *w = system.Make(u"Editor");
    LuWindowData data = Record(w, LU_WINDOW_KIND_MDI_CHILD, u"Editor", 1, 0, new QIcon);
    registry.RegisterData(data);
    // The second call replaces the entry for the same window, and both records hold the same icon
    // pointer, so removing the old entry must not delete it.
    registry.RegisterData(data);
    ASSERT_EQ(registry.GetNumEntries(), 1);
    const LuWindowData *entry = registry.FindByWindow(w);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->icon, data.icon);
    // A default-made QIcon is null, so true is the expected answer; the call also reads the
    // object, which lets the sanitizer notice a deleted one.
    EXPECT_TRUE(entry->icon->isNull()); // still a live object
    registry.Unregister(w);             // frees it once
}

TEST_F(CLuWindowRegistryTest, UpdatingAnEntryWithoutAMenuItemKeepsItsId)
{
    QWidget *w = system.Make(u"Tool");
    registry.RegisterData(Record(w, LU_WINDOW_KIND_DIALOG, u"", 0, 777, nullptr));
    // An update normally gives a new id, but this entry has no menu item, so the caller's 777 must
    // survive it.
    registry.UpdateEntry(w);
    EXPECT_EQ(registry.FindByWindow(w)->commandID, 777);
}

TEST_F(CLuWindowRegistryTest, UpdatingAnEntryRereadsItsTitleUnderANewId)
{
    QWidget *a = system.Make(u"Old");
    registry.Register(a, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    // Changes the window's text in the fake only; the entry keeps the old title until UpdateEntry
    // reads it again.
    system.titles[a] = u"New";
    registry.UpdateEntry(a);
    EXPECT_EQ(std::u16string(registry.FindByWindow(a)->title), u"New");
    // The update takes the next id, as registering again does, so callers must not hold on to an
    // id across it.
    EXPECT_EQ(registry.FindByWindow(a)->commandID, 10002);
    EXPECT_EQ(system.menu.count(10001), 0u);
    EXPECT_EQ(system.menu[10002], u"New");
    registry.UpdateEntry(system.Make(u"unknown")); // ignored
    EXPECT_EQ(registry.GetNumEntries(), 1);
}

TEST_F(CLuWindowRegistryTest, PaneTitlesReachTheFirstListedEntryOfThePane)
{
    QWidget *pane = system.Make(u"Workspace");
    registry.Register(pane, LU_WINDOW_KIND_PANE, true, nullptr, false, 1000);
    // The pane is found by its pane id, 1000, not by its window. The new title must reach both the
    // entry and the menu item, while the fake's own window text stays "Workspace".
    registry.SetPaneTitle(1000, u"Effect Workspace");
    EXPECT_EQ(std::u16string(registry.FindByWindow(pane)->title), u"Effect Workspace");
    EXPECT_EQ(system.menu[registry.FindByWindow(pane)->commandID], u"Effect Workspace");
}

TEST_F(CLuWindowRegistryTest, FocusCycleVisitsListedWindowsAndWraps)
{
    QWidget *a = system.Make(u"A");
    QWidget *b = system.Make(u"B");
    QWidget *c = system.Make(u"C");
    // Never registered itself; it matters only as a child of C that can hold the focus.
    QWidget *inner = system.Make(u"inner", c);
    registry.Register(a, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(b, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    registry.Register(c, LU_WINDOW_KIND_PANE, true, nullptr, false, 1001);

    struct Step
    {
        QWidget *focus;
        QWidget *next;
    };
    // The order of registration is A, B, C with B unlisted, so the walk goes from A to C and back
    // to A. Without a focus, or with the focus outside the registered windows, there is no next
    // window.
    const Step steps[] = {
        {a, c},     // b is not listed
        {inner, a}, // a child of c counts as c; the walk wraps
        {b, c},     // an unlisted window may hold the focus
        {nullptr, nullptr},
        {system.Make(u"outside"), nullptr},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.focus ? system.Name(step.focus) : "no focus");
        system.focus = step.focus;
        EXPECT_EQ(registry.NextFocusWindow(), step.next);
    }

    // Leaves A as the only listed window; the answer is then null and not A itself.
    registry.Unregister(c);
    system.focus = a;
    EXPECT_EQ(registry.NextFocusWindow(), nullptr); // no other listed window
}

TEST_F(CLuWindowRegistryTest, ClosingDestroysDialogsAndAsksTheOthers)
{
    QWidget *dialog = system.Make(u"dialog");
    QWidget *frame = system.Make(u"frame");
    QWidget *pane = system.Make(u"pane");
    QWidget *gone = system.Make(u"gone");
    registry.Register(dialog, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    registry.Register(frame, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(gone, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(pane, LU_WINDOW_KIND_PANE, true, nullptr, false, 1000);
    // Dies without being unregistered, so its entry is still there when the windows are closed;
    // neither log may mention it.
    system.alive.erase(gone);

    // With false a dialog is destroyed outright and the other kinds get the message, in order of
    // registration. The 16 in the log is the value of LU_WM_CLOSE.
    registry.CloseWindows(false, LU_WM_CLOSE, 0, 0);
    std::vector<std::string> expected = {"destroy dialog", "message 16 frame", "message 16 pane"};
    EXPECT_EQ(system.log, expected);

    system.log.clear();
    // The first round took the dialog out of the live set. It is revived here because dead windows
    // are skipped; its entry was kept, so the second round finds it.
    system.alive.insert(dialog);
    // With true dialogs are sent the message like the others instead of being destroyed.
    registry.CloseWindows(true, LU_WM_CLOSE, 0, 0);
    expected = {"message 16 dialog", "message 16 frame", "message 16 pane"};
    EXPECT_EQ(system.log, expected);
}

TEST_F(CLuWindowRegistryTest, CountsLiveAndVisibleWindowsByKind)
{
    QWidget *a = system.Make(u"A");
    QWidget *b = system.Make(u"B");
    QWidget *c = system.Make(u"C");
    registry.Register(a, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(b, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(c, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    // Hidden but still alive, so B drops out of the visible count only.
    system.visible.erase(b);
    EXPECT_EQ(registry.Count(LU_WINDOW_KIND_MDI_CHILD, false), 2);
    EXPECT_EQ(registry.Count(LU_WINDOW_KIND_MDI_CHILD, true), 1);
    // Kind 0 counts windows of all kinds.
    EXPECT_EQ(registry.Count(0, false), 3);
    system.alive.erase(a);
    EXPECT_EQ(registry.Count(LU_WINDOW_KIND_MDI_CHILD, false), 1);
    // Unlike Count, this list does not check for life: A is dead but still registered, so it is
    // returned. Callers have to test the windows themselves.
    EXPECT_EQ(registry.WindowsOfKind(LU_WINDOW_KIND_MDI_CHILD), (std::vector<QWidget *>{a, b}));
}

TEST_F(CLuWindowRegistryTest, KeyRoutingFindsTheDialogHoldingTheFocusAndDropsDeadDialogs)
{
    // Registered ahead of the dialog being looked for, so the search comes across it first and has
    // to remove it while still going through the entries.
    QWidget *dead = system.Make(u"dead");
    QWidget *dialog = system.Make(u"dialog");
    QWidget *field = system.Make(u"field", dialog);
    QWidget *frame = system.Make(u"frame");
    registry.Register(dead, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    registry.Register(frame, LU_WINDOW_KIND_MDI_CHILD, true, nullptr, false, 0);
    registry.Register(dialog, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    system.alive.erase(dead);
    // The focus is in a child of the dialog, so the match comes from Contains and not from
    // comparing the windows directly.
    EXPECT_EQ(registry.DialogHoldingFocus(field), dialog);
    EXPECT_EQ(registry.FindByWindow(dead), nullptr);
    // The frame is registered and holds itself, but only dialogs count here.
    EXPECT_EQ(registry.DialogHoldingFocus(frame), nullptr);
    EXPECT_EQ(registry.GetNumEntries(), 2);
}

TEST_F(CLuWindowRegistryTest, ClearingRemovesEveryMenuItemAndOwnedIcon)
{
    // Lives on this stack and is shared by all three registrations, so the registry must never
    // delete this very pointer, even with the ownership flag set.
    QIcon icon;
    for (int i = 0; i < 3; ++i)
        registry.Register(system.Make(u"W"), LU_WINDOW_KIND_MDI_CHILD, true, &icon, true, 0);
    EXPECT_EQ(system.menu.size(), 3u);
    registry.Clear();
    EXPECT_EQ(registry.GetNumEntries(), 0);
    EXPECT_TRUE(system.menu.empty());
}
