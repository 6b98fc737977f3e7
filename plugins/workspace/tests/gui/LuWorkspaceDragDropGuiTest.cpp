// Dragging nodes in the workspace pane and dropping files on it, with synthesised mouse and drop
// events: a drag that reorders passes, a drag that binds a variable to a shader, files that
// become texture and model nodes (one undo step takes them back), and a workspace file that
// goes to the main window.
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "CLuWorkspaceEditorWnd.h"
#include "CLuWorkspacePlugIn.h"
#include "LuDropFiles.h"
#include "LuShaderConstant.h"
#include "LuTestLoaders.h"
#include "LuWindowMessage.h"
#include "LuWorkspaceTestWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window of the test: records the files of every drop handed to it.
class LuRecordingMainWindow : public QWidget
{
public:
    // One entry per drop message, in order of arrival. The outer size counts the drops, and each
    // entry keeps the files of one drop in the order they were sent.
    std::vector<std::vector<std::u16string>> opened;

protected:
    void customEvent(QEvent *event) override
    {
        LuMessageEvent *message = LuMessageEvent::FromEvent(event);
        if (message && message->Message() == LU_WM_DROPFILES) {
            // The message carries the LuDropFiles as a raw pointer in WParam, and this end owns
            // it. The paths are copied into the record before the unique_ptr frees the drop.
            std::unique_ptr<LuDropFiles> drop(reinterpret_cast<LuDropFiles *>(message->WParam()));
            opened.push_back(drop->paths);
            return;
        }
        QWidget::customEvent(event);
    }
};

// Gives the plug-in a real widget to live in. Only pane 1000 exists, and its host widget is made
// on request, so FindPane returns null until CreatePane has run.
class LuDragTestHost : public LuTestHost
{
public:
    explicit LuDragTestHost(LuRecordingMainWindow *mainWindow)
        : frame(mainWindow)
    {}
    QWidget *GetMainWindow() override { return frame; }
    QWidget *FindPane(int paneID) override
    {
        return paneID == 1000 && paneHost ? paneHost.get() : nullptr;
    }
    QWidget *CreatePane(int paneID, const LuWChar *, int, const QRect *) override
    {
        if (paneID != 1000)
            return nullptr;
        // The widget is owned twice, by paneHost and as a child of the frame. Deleting it through
        // paneHost first is fine, since a QWidget then leaves its parent; the frame must therefore
        // outlive this host.
        paneHost.reset(new QWidget(frame));
        frame->layout()->addWidget(paneHost.get());
        return paneHost.get();
    }
    void RegisterWindow(QWidget *, int, bool, const QIcon &, bool, int) override {}

    LuRecordingMainWindow *frame;
    std::unique_ptr<QWidget> paneHost;
};

// Names of the node's children in order, recursively, with the constants of shaders.
std::string Outline(LuNode *node, int depth = 0)
{
    // Each node gives one line, indented one space per level: type, space, name. A texture
    // variable at depth 2 reads "  Lu2DTextureVariable stone". A null name buffer is written as an
    // empty name. Values of a node beyond type and name do not show, so equal outlines mean equal
    // types, names, order and nesting.
    std::string text =
        std::string(static_cast<size_t>(depth), ' ') + LuTestUtf8(node->GetType().GetBuffer()) +
        " " + LuTestUtf8(node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"") + "\n";
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        text += Outline(*it, depth + 1);
    return text;
}

// Builds the example workspace, opens the real pane on it and drives the tree control with events
// sent to its viewport. Tests compare the outline text from before and after a gesture, which
// stays valid even if an undo replaces nodes.
class LuWorkspaceDragDropGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.setWindowTitle(QStringLiteral("Workspace"));
        // The frame takes ownership of the layout. It has to be there before CreateEditorPane,
        // because the host's CreatePane adds the pane to frame->layout() without checking it.
        new QVBoxLayout(&frame);
        frame.layout()->setContentsMargins(0, 0, 0, 0);
        frame.resize(320, 900);
        host = std::make_unique<LuDragTestHost>(&frame);
        ASSERT_TRUE(LuEffectInit());
        LuPrepareWorkspaceHost(host.get());
        ASSERT_TRUE(ws.Build(host.get()));
        plugIn = std::make_unique<CLuWorkspacePlugIn>();
        host->AddPlugIn(plugIn.get());
        ASSERT_NE(nullptr, plugIn->CreateEditorPane(ws.workspace));
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // The first build of the tree is queued, so events must run before any item is looked up.
        QApplication::processEvents();
        tree = plugIn->Window().Tree();
        model = plugIn->Window().Model();
        ASSERT_NE(nullptr, tree);
        // The pass starts collapsed. Opening it gives its shaders rows that the tests can drop on.
        tree->expand(tree->IndexOf(model->FindTreeItem(ws.pass)));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The order matters: the host's list holds a raw pointer to the plug-in, so it is emptied
        // before the plug-in goes. The pane and the undo list are gone before the workspace is
        // deleted, and the effect library closes last, when no node is left.
        host->plugIns.clear();
        plugIn.reset();
        host->undo.Uninitialize();
        delete host->workspace;
        host->workspace = nullptr;
        LuEffectUninitialize();
    }

    // Returns a point in viewport coordinates, 12 pixels from the left edge of the row and halfway
    // down. A row at left 40, top 100 and height 20 gives (52, 109). The call may scroll the tree,
    // so a point taken earlier for another node can be out of date afterwards.
    QPoint Centre(LuNode *node)
    {
        QModelIndex index = tree->IndexOf(model->FindTreeItem(node));
        EXPECT_TRUE(index.isValid());
        tree->scrollTo(index);
        QRect rect = tree->visualRect(index);
        return QPoint(rect.left() + 12, rect.center().y());
    }
    // Delivers the event synchronously, so the control's state can be checked on return. "button"
    // is the one that changed and "buttons" those still held: a move passes none and left, a
    // release passes left and none.
    void Mouse(QEvent::Type type, const QPoint &point, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, tree->viewport()->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
    }
    // Presses on the source, moves a little (no drag yet), then over the target, and lets go.
    void Drag(LuNode *source, LuNode *target)
    {
        // The event loop does not run between press and release here, so the scroll and expand
        // timers are started and stopped but get no chance to fire.
        QPoint from = Centre(source);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kScrollTimerID));
        // An offset of (2, 2) is too small to start a drag; (3, 3), (0, 5) and (6, 0) in the tests
        // below are enough.
        Mouse(QEvent::MouseMove, from + QPoint(2, 2), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(CLuWorkspaceEditorTreeCtrl::kMouseNone, tree->MouseMode()) << "4 pixels or less";
        // Looked up only after the press has been sent, since finding the target may scroll the
        // source away from its point.
        QPoint to = Centre(target);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(CLuWorkspaceEditorTreeCtrl::kMouseDragNodes, tree->MouseMode());
        EXPECT_TRUE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kExpandTimerID));
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(CLuWorkspaceEditorTreeCtrl::kMouseNone, tree->MouseMode());
        EXPECT_FALSE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kScrollTimerID));
        EXPECT_FALSE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kExpandTimerID));
        QApplication::processEvents();
    }
    void DropFiles(const QStringList &files, LuNode *target)
    {
        // The events keep only a pointer to the data, so it has to outlive both of them.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.push_back(QUrl::fromLocalFile(file));
        data.setUrls(urls);
        QPoint at = Centre(target);
        // A drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        QApplication::processEvents();
    }
    void Screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
        EXPECT_TRUE(frame.grab().save(QStringLiteral(LU_SCREENSHOT_DIR) + QLatin1Char('/') + name +
                                      QStringLiteral(".png")));
    }

    // Members are destroyed in reverse order. The host, which owns the pane widget, must go before
    // the frame that is the widget's parent, or the widget would be deleted twice.
    LuRecordingMainWindow frame;
    std::unique_ptr<LuDragTestHost> host;
    LuTestWorkspace ws;
    std::unique_ptr<CLuWorkspacePlugIn> plugIn;
    // Tree and model belong to the plug-in's window and are valid only between SetUp and the reset
    // of the plug-in in TearDown.
    CLuWorkspaceEditorTreeCtrl *tree = nullptr;
    LuWorkspaceTreeModel *model = nullptr;
};

TEST_F(LuWorkspaceDragDropGuiTest, DragReordersPasses)
{
    std::string before = Outline(ws.workspace);
    // The effect has children other than passes, such as variables, so these are skipped. The
    // names are joined with semicolons.
    auto passOrder = [this] {
        std::string order;
        for (LuNode::iterator it = ws.effect->BeginChildren(); it != ws.effect->EndChildren(); ++it)
            if ((*it)->IsKindOf(u"LuPass"))
                order += LuTestUtf8((*it)->GetName().GetBuffer()) + ";";
        return order;
    };
    ASSERT_EQ("Pass 1;Pass 2;Pass 3;", passOrder());
    Drag(ws.emptyPass, ws.pass);
    EXPECT_NE("Pass 1;Pass 2;Pass 3;", passOrder());
    // A match at position 0 means the order starts this way, so with three passes the whole of it
    // is "Pass 1;Pass 3;Pass 2;".
    EXPECT_EQ(0u, passOrder().find("Pass 1;Pass 3;")) << passOrder();
    // The moved pass is selected.
    ASSERT_NE(nullptr, model->CaretItem());
    EXPECT_EQ(ws.emptyPass, model->CaretItem()->node);
    Screenshot(QStringLiteral("workspace_drag_reorder"));
    host->Undo();
    QApplication::processEvents();
    EXPECT_EQ(before, Outline(host->workspace));
}

TEST_F(LuWorkspaceDragDropGuiTest, DragOntoShaderBindsVariable)
{
    std::string before = Outline(ws.workspace);
    Drag(ws.plainFloat, ws.pixelShader);
    // The constant is found by the name "time", which is also the name of the dragged variable.
    // The binding is the constant's parameter node; the tree position of the variable plays no
    // part in it.
    LuShaderConstant *constant = ws.pixelShader->GetConstant(u"time");
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(ws.plainFloat, constant->GetParameterNode());
    EXPECT_EQ(ws.effect, ws.plainFloat->GetParent()) << "a bound variable stays where it is";
    host->Undo();
    QApplication::processEvents();
    EXPECT_EQ(before, Outline(host->workspace));
}

TEST_F(LuWorkspaceDragDropGuiTest, DragHeldOverCollapsedItemExpandsIt)
{
    LuWorkspaceTreeItem *passItem = model->FindTreeItem(ws.disabledPass);
    ASSERT_FALSE(passItem->IsExpanded());
    QPoint from = Centre(ws.plainFloat);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The drag begins over the dragged variable itself, which already starts the expand timer. The
    // wait below lets that first run end, so the next start can only come from hovering over the
    // pass.
    Mouse(QEvent::MouseMove, from + QPoint(6, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(CLuWorkspaceEditorTreeCtrl::kMouseDragNodes, tree->MouseMode());
    // The timer fires once per hover change.
    QTest::qWait(700);
    EXPECT_FALSE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kExpandTimerID));
    Mouse(QEvent::MouseMove, Centre(ws.disabledPass), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kExpandTimerID));
    EXPECT_FALSE(model->FindTreeItem(ws.disabledPass)->IsExpanded()) << "not before 500 ms";
    // The delay is 500 ms, so this leaves a margin of 200 ms.
    QTest::qWait(700);
    EXPECT_TRUE(model->FindTreeItem(ws.disabledPass)->IsExpanded());
    EXPECT_FALSE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kExpandTimerID));
    // Let go outside any item: nothing moves and the dragged node is selected again.
    std::string before = Outline(ws.workspace);
    Mouse(QEvent::MouseButtonRelease, QPoint(2, tree->viewport()->height() - 2), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_EQ(before, Outline(ws.workspace));
    EXPECT_EQ(ws.plainFloat, model->CaretItem()->node);
}

TEST_F(LuWorkspaceDragDropGuiTest, DragScrollsPastTheEdgeAndNeverStartsOnTheWorkspace)
{
    // A frame this low cannot show all rows, which gives the drag something to scroll.
    frame.resize(320, 160);
    QApplication::processEvents();
    tree->scrollToTop();
    QPoint from = Centre(ws.group);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from + QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(CLuWorkspaceEditorTreeCtrl::kMouseDragNodes, tree->MouseMode());
    int top = tree->verticalScrollBar()->value();
    // The pointer is put 20 pixels below the viewport and no further move is sent. The scrolling
    // must come from the timer, which fires while qWait runs the event loop.
    Mouse(QEvent::MouseMove, QPoint(20, tree->viewport()->height() + 20), Qt::NoButton,
          Qt::LeftButton);
    QTest::qWait(350);
    EXPECT_GT(tree->verticalScrollBar()->value(), top) << "scrolled while below the tree";
    Mouse(QEvent::MouseButtonRelease, QPoint(20, tree->viewport()->height() + 20), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_FALSE(tree->IsTimerRunning(CLuWorkspaceEditorTreeCtrl::kScrollTimerID));

    tree->scrollToTop();
    from = Centre(ws.workspace);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // 30 pixels would start a drag on any other node used here, but the workspace itself cannot be
    // dragged, so the mode stays at none.
    Mouse(QEvent::MouseMove, from + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(CLuWorkspaceEditorTreeCtrl::kMouseNone, tree->MouseMode());
    Mouse(QEvent::MouseButtonRelease, from + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
}

TEST_F(LuWorkspaceDragDropGuiTest, RefusedDropShowsTheReasonAndChangesNothing)
{
    std::string before = Outline(ws.workspace);
    int entries = host->GetNumUndoOps();
    // Emptied so that the last entry read below comes from this drag.
    host->statusLog.clear();
    QPoint from = Centre(ws.emptyPass);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from + QPoint(0, 5), Qt::NoButton, Qt::LeftButton);
    QPoint to = Centre(ws.pixelShader);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_FALSE(host->statusLog.empty());
    // Searching backwards from position 0 can match only there, so this is a test for the prefix.
    EXPECT_EQ(0u, host->statusLog.back().rfind(u"Workspace Editor: ", 0))
        << LuTestUtf8(host->statusLog.back());
    // The prefix has 18 characters, so a size above 19 means at least two more follow it.
    EXPECT_GT(host->statusLog.back().size(), 19u) << "the reason follows";
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(before, Outline(ws.workspace));
    EXPECT_EQ(entries, host->GetNumUndoOps());
    // Letting go sends an empty status text, which takes the reason away again.
    EXPECT_TRUE(host->statusLog.back().empty());
    ASSERT_NE(nullptr, model->CaretItem());
    EXPECT_EQ(ws.emptyPass, model->CaretItem()->node) << "the dragged node is selected again";
}

TEST_F(LuWorkspaceDragDropGuiTest, ShiftAndCtrlClicksExtendTheSelection)
{
    // Sends its own events because Mouse() passes no modifiers.
    auto click = [this](LuNode *node, Qt::KeyboardModifiers modifiers) {
        QPoint at = Centre(node);
        QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(tree->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(tree->viewport(), &release);
    };
    auto selected = [this] {
        std::vector<LuNode *> nodes;
        model->CollectItemsByState(&nodes, false, nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
        std::string names;
        for (LuNode *node : nodes)
            names += LuTestUtf8(node->GetName().GetBuffer()) + ";";
        return names;
    };
    click(ws.plainFloat, Qt::NoModifier);
    EXPECT_EQ("time;", selected());
    // Shift selects the range from the last plain click, "time", to "count", with the two rows in
    // between.
    click(ws.integer, Qt::ShiftModifier);
    EXPECT_EQ("time;useFog;tint;count;", selected());
    // Ctrl toggles a single row: "tint" was selected and drops out, the others stay.
    click(ws.colour, Qt::ControlModifier);
    EXPECT_EQ("time;useFog;count;", selected());
    // A plain click on a selected item keeps the selection until the button is released.
    QPoint at = Centre(ws.flag);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ("time;useFog;count;", selected());
    // The button comes up without a drag, so the selection now shrinks to the clicked row.
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ("useFog;", selected());
}

TEST_F(LuWorkspaceDragDropGuiTest, DroppedFilesBecomeNodesAndOneUndoTakesThemBack)
{
    LuFakeTextureLoader textures(u"tga");
    LuFakeGeometryLoader models(u"x");
    host->AddPlugIn(&textures);
    host->AddPlugIn(&models);
    std::string before = Outline(ws.workspace);
    // Each loader handles one extension, and the new node is named after the file without it:
    // stone.tga becomes "stone".
    DropFiles({QStringLiteral("/media/stone.tga"), QStringLiteral("/media/ship.x")}, ws.pass);
    std::string after = Outline(ws.workspace);
    EXPECT_NE(std::string::npos, after.find("Lu2DTextureVariable stone")) << after;
    EXPECT_NE(std::string::npos, after.find("LuModelData ship")) << after;
    Screenshot(QStringLiteral("workspace_drop_files"));
    host->Undo();
    QApplication::processEvents();
    EXPECT_EQ(before, Outline(host->workspace));
    // The loaders are locals and the host holds raw pointers to them, so the last two entries are
    // removed before they go out of scope.
    host->plugIns.erase(host->plugIns.end() - 2, host->plugIns.end());
}

TEST_F(LuWorkspaceDragDropGuiTest, DroppedWorkspaceFileGoesToTheMainWindow)
{
    LuFakeTextureLoader textures(u"tga");
    host->AddPlugIn(&textures);
    std::string before = Outline(ws.workspace);
    // The upper-case extension is still recognised as a workspace. One such file sends the whole
    // drop to the main window, both paths in a single message and in their original order.
    DropFiles({QStringLiteral("/media/wood.tga"), QStringLiteral("/work/Scene.LUW")}, ws.pass);
    ASSERT_EQ(1u, frame.opened.size());
    ASSERT_EQ(2u, frame.opened[0].size());
    EXPECT_EQ(u"/work/Scene.LUW", frame.opened[0][1]);
    EXPECT_EQ(before, Outline(ws.workspace)) << "no texture is added beside a workspace";
    host->plugIns.pop_back();
}

} // namespace
