// What the state editor window does with each broadcast.
#include "LuStateEditorMessages.h"

#include "LuMessageType.h"
#include "LuStateEditorTestWorkspace.h"

namespace {

// Hands broadcasts to LuStateEditorDecide and compares the action it returns. View describes a
// window: the workspace, the effect being edited, the default effect, the type of container it
// lists and the container it shows. The action depends on the message, on where its node sits
// relative to that view and on the containers left in the effect. The first test runs a table of
// cases over one unchanged tree, and the second removes blocks until the window has to close.
class LuStateEditorMessagesTest : public LuStateEditorTest
{
protected:
    // The effect is the Direct3D one, so nodes below the OpenGL effect count as belonging to
    // another effect. The shown container may be null.
    LuStateEditorView View(const LuWChar *nodeType, LuNode *shown)
    {
        LuStateEditorView view;
        view.workspace = workspace;
        view.effect = effect;
        view.defaultEffect = defaults;
        view.nodeType = nodeType;
        view.shownContainer = shown;
        return view;
    }
};

TEST_F(LuStateEditorMessagesTest, EachMessageLeadsToItsAction)
{
    // The same id and value go into three blocks, so only the place of the state in the tree can
    // lead to different actions.
    LuState *shownState = Set(block2, 7, 1, u"RENDER_STATE");
    LuState *otherState = Set(block0, 7, 1, u"RENDER_STATE");
    LuState *defaultState = Set(defaultBlock0, 7, 1, u"RENDER_STATE");
    LuState *glState = Set(glBlock, 1, 1, u"RENDER_STATE");
    // The two views differ in node type and shown container. This makes one message give two
    // actions: a changed cube map refreshes the thumbnails of the texture editor and is ignored by
    // the render state editor.
    LuStateEditorView render = View(u"LuRenderStateBlock", block2);
    LuStateEditorView textures = View(u"LuTextureObject", texture2);
    struct Case
    {
        const char *what;
        LuStateEditorView *view;
        int message;
        LuNode *node;
        LuStateEditorAction action;
    };
    // For example, a state added to block 2, the shown container, refreshes that container alone,
    // while one added to block 0 rebuilds the window. In the removal rows the node is still
    // attached to the tree; a detached one is tried in the next test.
    const Case cases[] = {
        {"a state of the shown block added", &render, LU_MSG_NODE_ADDED, shownState,
         LU_STATE_EDITOR_REFRESH_CONTAINER},
        {"a state of the shown block removed", &render, LU_MSG_NODE_REMOVED, shownState,
         LU_STATE_EDITOR_REFRESH_CONTAINER},
        {"a state of another pass added", &render, LU_MSG_NODE_ADDED, otherState,
         LU_STATE_EDITOR_REBUILD},
        {"a state of the default effect added", &render, LU_MSG_NODE_ADDED, defaultState,
         LU_STATE_EDITOR_REBUILD},
        {"a state of another effect", &render, LU_MSG_NODE_ADDED, glState, LU_STATE_EDITOR_IGNORE},
        {"a pass updated", &render, LU_MSG_NODE_UPDATED, pass0, LU_STATE_EDITOR_REBUILD},
        {"the group updated is no pass, state or block", &render, LU_MSG_NODE_UPDATED, group,
         LU_STATE_EDITOR_IGNORE},
        {"the default effect updated", &render, LU_MSG_NODE_UPDATED, defaults,
         LU_STATE_EDITOR_REBUILD},
        {"a value of a state changed", &render, LU_MSG_NODE_VALUE_CHANGED, otherState,
         LU_STATE_EDITOR_REBUILD},
        {"a pass renamed", &render, LU_MSG_NODE_RENAMED, pass1, LU_STATE_EDITOR_REBUILD},
        {"a texture variable renamed", &render, LU_MSG_NODE_RENAMED, base, LU_STATE_EDITOR_IGNORE},
        {"the effect renamed", &render, LU_MSG_NODE_RENAMED, effect, LU_STATE_EDITOR_RETITLE},
        {"the effect's value changed", &render, LU_MSG_NODE_VALUE_CHANGED, effect,
         LU_STATE_EDITOR_RETITLE},
        {"the effect removed", &render, LU_MSG_NODE_REMOVED, effect, LU_STATE_EDITOR_CLOSE},
        {"its group removed", &render, LU_MSG_NODE_REMOVED, group, LU_STATE_EDITOR_CLOSE},
        {"a pass removed", &render, LU_MSG_NODE_REMOVED, pass3, LU_STATE_EDITOR_REBUILD},
        {"compile end", &render, LU_MSG_COMPILE_END, nullptr, LU_STATE_EDITOR_REFRESH_THUMBNAILS},
        {"workspace opened", &render, LU_MSG_WORKSPACE_OPENED, nullptr,
         LU_STATE_EDITOR_REFRESH_THUMBNAILS},
        {"a node message without a node", &render, LU_MSG_NODE_UPDATED, nullptr,
         LU_STATE_EDITOR_IGNORE},
        {"a texture variable changed, texture editor", &textures, LU_MSG_NODE_VALUE_CHANGED, cube,
         LU_STATE_EDITOR_REFRESH_THUMBNAILS},
        {"a renderable texture updated, texture editor", &textures, LU_MSG_NODE_UPDATED, renderable,
         LU_STATE_EDITOR_REFRESH_THUMBNAILS},
        {"a texture reference added, texture editor", &textures, LU_MSG_NODE_ADDED,
         texture0->GetTextureReference(), LU_STATE_EDITOR_REFRESH_THUMBNAILS},
        {"a texture variable changed, render editor", &render, LU_MSG_NODE_VALUE_CHANGED, cube,
         LU_STATE_EDITOR_IGNORE},
        {"a texture object of another pass, texture editor", &textures, LU_MSG_NODE_UPDATED,
         texture0, LU_STATE_EDITOR_REBUILD},
    };
    // The trace names the failing row, and the loop goes on after a failure, so one run reports
    // all wrong decisions.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LuStateEditorDecide(*c.view, c.message, c.node), c.action);
    }
}

TEST_F(LuStateEditorMessagesTest, TheLastContainerOfTheTypeGoingClosesTheWindow)
{
    LuStateEditorView render = View(u"LuRenderStateBlock", block2);
    // This leaves block 2 as the effect's last render state block. The OpenGL effect and the
    // default effect keep theirs, and the closes expected below show that those do not keep the
    // window open.
    for (LuRenderStateBlock *block : {block0, block1})
        block->GetParent()->DeleteChild(block);
    // One block is left, so an updated pass still means a rebuild.
    EXPECT_EQ(LuStateEditorDecide(render, LU_MSG_NODE_UPDATED, pass0), LU_STATE_EDITOR_REBUILD);
    LuNode *last = block2;
    // RemoveChild detaches the block without freeing it, so it can still be passed as the removed
    // node. The test owns it until the delete below.
    pass2->RemoveChild(last);
    // The detached block no longer has the effect above it, yet its removal must still close the
    // window.
    EXPECT_EQ(LuStateEditorDecide(render, LU_MSG_NODE_REMOVED, last), LU_STATE_EDITOR_CLOSE);
    // The same kind of message gave a rebuild while a block was left. With none left, an ordinary
    // update closes the window as well.
    EXPECT_EQ(LuStateEditorDecide(render, LU_MSG_NODE_UPDATED, pass2), LU_STATE_EDITOR_CLOSE);
    delete last;
    // Without an effect or a workspace node messages do nothing.
    LuStateEditorView none = render;
    // With the effect set, this message and node gave a close just above, so the missing effect
    // has to count before the missing containers do.
    none.effect = nullptr;
    EXPECT_EQ(LuStateEditorDecide(none, LU_MSG_NODE_UPDATED, pass2), LU_STATE_EDITOR_IGNORE);
    none = View(u"LuRenderStateBlock", nullptr);
    // This view has its effect again and lacks only the workspace, so the two conditions are tried
    // separately.
    none.workspace = nullptr;
    EXPECT_EQ(LuStateEditorDecide(none, LU_MSG_NODE_ADDED, pass2), LU_STATE_EDITOR_IGNORE);
}

} // namespace
