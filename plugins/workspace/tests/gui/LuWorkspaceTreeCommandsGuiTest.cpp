// The tree view's keys, double-click and context menu reach the commands under Xvfb.
#include "CLuIconMenu.h"
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "LuWorkspaceCommandFixture.h"
#include "LuWorkspaceTreeItemModel.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// Puts a real tree control on the command fixture's model inside a shown frame, so that simulated
// keys and clicks travel through Qt's event handling to the commands.
class LuWorkspaceTreeCommandsGuiTest : public LuWorkspaceCommandTest
{
protected:
    void SetUp() override
    {
        LuWorkspaceCommandTest::SetUp();
        new QVBoxLayout(&frame);
        frame.resize(360, 560);
        // The base fixture's view is detached before the control is built over the same model;
        // TearDown attaches it again once the control has been deleted.
        model->SetObserver(nullptr);
        treeCtrl = new CLuWorkspaceEditorTreeCtrl(model, &frame);
        frame.layout()->addWidget(treeCtrl);
        Rebuild();
        frame.show();
        // Stops the set-up here if the window never appears, since the test needs a laid-out,
        // visible viewport for its click positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The frame is a member and outlives TearDown, so the control is deleted by hand while the
        // model still exists. Deleting a child widget also removes it from its parent, so the
        // frame will not delete it again.
        delete treeCtrl;
        model->SetObserver(&view);
        LuWorkspaceCommandTest::TearDown();
    }
    QModelIndex IndexOf(LuNode *node) { return treeCtrl->IndexOf(model->FindTreeItem(node)); }

    QWidget frame;
    CLuWorkspaceEditorTreeCtrl *treeCtrl = nullptr;
};

TEST_F(LuWorkspaceTreeCommandsGuiTest, KeysDoubleClickAndContextMenu)
{
    LuCommandTestPlugIn *editor = AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Editor", u"LuFloatVariable");
    treeCtrl->setFocus();

    // F3 activates the selected effect, as one undo entry.
    Select({ws.glEffect});
    QTest::keyClick(treeCtrl, Qt::Key_F3);
    EXPECT_EQ(host->workspace->GetActiveEffect(), ws.glEffect);
    // A single Undo has to bring back Group.Shiny; if F3 had recorded two entries, the old effect
    // would not be back yet.
    host->Undo();
    EXPECT_EQ(host->workspace->GetActiveEffect(), N(u"Group.Shiny"));

    // A double-click opens the float in its editor and does not mark the workspace.
    host->modified = false;
    // The flag was cleared just above, so a true value at the end can come only from the
    // double-click.
    QModelIndex time = IndexOf(N(u"Group.Shiny.time"));
    ASSERT_TRUE(time.isValid());
    // The click position is in viewport coordinates, so the row must be scrolled into view before
    // its rectangle is taken.
    treeCtrl->scrollTo(time);
    QTest::mouseDClick(treeCtrl->viewport(), Qt::LeftButton, Qt::NoModifier,
                       treeCtrl->visualRect(time).center());
    EXPECT_EQ(editor->opened, std::vector<LuNode *>{N(u"Group.Shiny.time")});
    EXPECT_FALSE(host->modified);

    // Ctrl+M shows the caret item's menu; choosing "Add Camera" adds one through the command.
    Select({N(u"Group.Shiny")});
    QApplication::processEvents();
    bool shown = false;
    // Armed before the key is sent, because the callback has to run while the menu is open. If no
    // menu is open by then, shown stays false and the expectation after the key press fails.
    QTimer::singleShot(200, [&shown] {
        auto *popup = qobject_cast<QMenu *>(CLuIconMenu::GetOpenMenu());
        if (!popup)
            return;
        shown = true;
        QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
        popup->grab().save(QStringLiteral(LU_SCREENSHOT_DIR "/workspace-effect-menu.png"));
        for (QAction *action : popup->actions())
            if (action->text().startsWith(QStringLiteral("Add Camera"))) {
                action->trigger();
                popup->close();
                return;
            }
        // Reached when no action matches: the menu is closed all the same, and the missing camera
        // node then fails the last expectation.
        popup->close();
    });
    QTest::keyClick(treeCtrl, Qt::Key_M, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_NE(N(u"Group.Shiny.Camera"), nullptr);
}
