/*
 * Checks three widget helpers: one that places controls by bindings, one that freezes repainting
 * and one that shows the wait cursor. The placement cases bind controls at their starting
 * geometry, resize the dialog and then call ProcessControlPlacementContainer, which applies the
 * bindings. The other two helpers act in their constructor and undo it in their destructor, so the
 * braces in those cases decide when the effect starts and ends.
 */
#include "LuControlPlacementContainer.h"
#include "LuGuiTestApp.h"
#include "LuSuspendRedrawWindow.h"
#include "LuUtilWaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

TEST(LuControlPlacementGuiTest, ControlsFollowTheirParentAcrossResizes)
{
    QWidget dialog;
    dialog.resize(300, 200);
    QWidget *ok = new QWidget(&dialog);
    ok->setGeometry(210, 160, 80, 30);
    QWidget *list = new QWidget(&dialog);
    list->setGeometry(10, 10, 280, 140);
    QWidget *label = new QWidget(&dialog);
    label->setGeometry(10, 160, 60, 20);

    LuControlPlacementContainer container;
    // With offset 0 the gap at binding time is kept: 300 - 290 = 10 on the right, so at width 400
    // the left edge is 400 - 10 - 80 = 310. The bottom works alike: 260 - 10 - 30 = 220.
    container.BindControlRelativeRight(ok, 0);
    container.BindControlRelativeBottom(ok, 0);
    // The right edge goes to 400 - 10 = 390 while the left stays at 10, so the list widens from
    // 280 to 380.
    container.Bind(list, LuControlPlacementContainer::LU_CONTROL_RIGHT, &dialog,
                   LuControlPlacementContainer::LU_CONTROL_RIGHT, -10, 0.0f, false);
    // The list's bottom goes 10 above the button's top, 220 - 10 = 210; its height of 140 is kept,
    // so its top is 70.
    container.BindControlTopOf(list, ok, -10);
    LuControlPlacementContainer inner;
    // The label keeps its offset from the button, 10 - 210 = -200, and so lands at 310 - 200 =
    // 110. That result needs the button to have moved before the attached container is processed.
    inner.BindControlRelativeTo(label, ok);
    container.Attach(&inner);
    container.BindControlVisibility(label, false);

    dialog.resize(400, 260);
    container.ProcessControlPlacementContainer();
    EXPECT_EQ(ok->geometry(), QRect(310, 220, 80, 30));
    EXPECT_EQ(list->geometry(), QRect(10, 70, 380, 140));
    EXPECT_EQ(label->geometry(), QRect(110, 220, 60, 20));
    EXPECT_TRUE(label->isHidden());

    // A destroyed control is skipped, the others keep working.
    delete list;
    dialog.resize(500, 300);
    container.ProcessControlPlacementContainer();
    EXPECT_EQ(ok->geometry(), QRect(410, 260, 80, 30));
    container.EmptyControlPlacementContainer();
    dialog.resize(300, 200);
    container.ProcessControlPlacementContainer();
    EXPECT_EQ(ok->geometry(), QRect(410, 260, 80, 30));
}

// A control created after another was destroyed may take its address; the destroyed one's
// bindings must not move it.
TEST(LuControlPlacementGuiTest, ANewControlDoesNotInheritTheBindingsOfADestroyedOne)
{
    QWidget dialog;
    dialog.resize(300, 200);
    LuControlPlacementContainer container;
    QWidget *old = new QWidget(&dialog);
    old->setGeometry(210, 160, 80, 30);
    container.BindControlRelativeRight(old, 0);
    container.BindControlRelativeBottom(old, 0);
    delete old;
    // Allocate until a widget lands where the old one was (the allocator reuses the block).
    std::vector<QWidget *> made;
    QWidget *reused = nullptr;
    for (int i = 0; i < 64 && !reused; ++i) {
        // Misses stay alive as children of the dialog, so the next allocation cannot get the same
        // block again. The old pointer is only compared, not followed.
        QWidget *widget = new QWidget(&dialog);
        if (widget == old)
            reused = widget;
        else
            made.push_back(widget);
    }
    ASSERT_NE(reused, nullptr) << "no widget was made at the destroyed one's address, so the "
                                  "case cannot be shown";
    reused->setGeometry(5, 5, 20, 20);
    dialog.resize(400, 260);
    container.ProcessControlPlacementContainer();
    EXPECT_EQ(reused->geometry(), QRect(5, 5, 20, 20)) << "moved by a dead control's bindings";
    // Bound in its own right, it follows.
    container.BindControlRelativeRight(reused, 0);
    // Bound at width 400 with a gap of 400 - 25 = 375, so the left edge becomes 500 - 375 - 20 =
    // 105; y stays, as only the right is bound.
    dialog.resize(500, 260);
    container.ProcessControlPlacementContainer();
    EXPECT_EQ(reused->geometry(), QRect(105, 5, 20, 20));
}

TEST(LuSuspendRedrawWindowGuiTest, FreezesOnlyVisibleWindowsOnce)
{
    QWidget window;
    window.resize(100, 80);
    {
        // The window has not been shown yet, so the scope must leave its updates enabled.
        LuSuspendRedrawWindow hidden(&window);
        EXPECT_TRUE(window.updatesEnabled());
    }
    window.show();
    {
        LuSuspendRedrawWindow outer(&window);
        EXPECT_FALSE(window.updatesEnabled());
        {
            LuSuspendRedrawWindow inner(&window);
            EXPECT_FALSE(window.updatesEnabled());
        }
        // The inner scope found the window frozen and leaves it to the outer one.
        EXPECT_FALSE(window.updatesEnabled());
    }
    EXPECT_TRUE(window.updatesEnabled());

    LuSuspendRedrawWindow none(nullptr);
    auto *gone = new QWidget;
    gone->show();
    // The scope outlives its window here, so its destructor must notice that the window is gone.
    auto *scope = new LuSuspendRedrawWindow(gone);
    delete gone;
    delete scope; // the window went first: nothing to thaw
}

TEST(LuUtilWaitCursorGuiTest, ShowsTheWaitCursorForItsScope)
{
    // The override cursor belongs to the whole application, so one left by an earlier case would
    // spoil the checks below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        LuUtilWaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Qt keeps override cursors on a stack; the inner scope may take off no more than it
            // put on, or the outer one's cursor would vanish early.
            LuUtilWaitCursor nested;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
