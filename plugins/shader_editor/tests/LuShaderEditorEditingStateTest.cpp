/*
 * Checks how an effect's open shader editors are recorded in registry branches, read back, and
 * kept in step when nodes are renamed or removed. The window tests feed a made-up geometry through
 * the registry's reader, save it with LuSaveEditingState and load it into a
 * LuShaderEditorOpenState from the branch that LuGetEffectSettingsBranch finds by the effect's
 * dotted name. The rename and removal tests fill the same section with hand-made branches, then
 * compare the names left in it, their order, and the undo steps counted by the host.
 */
#include "LuShaderEditorEditingState.h"

#include "LuIntegerVariable.h"
#include "LuShaderEditorTestFixture.h"
#include "LuStringVariable.h"

namespace {

class LuShaderEditorEditingStateTest : public LuShaderEditorTestFixture
{
protected:
    void SetUp() override
    {
        LuShaderEditorTestFixture::SetUp();
        // Placements are read as the program reads them, from the window's geometry.
        registry.SetWindowGeometryReader([this](QWidget *, LuWindowGeometry &geometry) {
            // Copied when the reader is called, through the captured fixture, so a test can change
            // windowGeometry up to the moment it saves. The widget argument is ignored, which is
            // what lets the tests pass pointers that are not widgets.
            geometry = windowGeometry;
            return true;
        });
    }
    std::u16string Text(const LuString<LuWChar> &text)
    {
        return std::u16string(text.GetBuffer(), text.GetLength());
    }
    // Gives the record names in child order, which the rename and undo tests compare by position.
    // A missing section yields an empty list, the same as a section without children.
    std::vector<std::u16string> BranchNames()
    {
        std::vector<std::u16string> names;
        if (LuRegistryBranch *section = LuGetEditingStateSection())
            for (LuNode::iterator it = section->BeginChildren(); it != section->EndChildren(); ++it)
                names.push_back(Text((*it)->GetName()));
        return names;
    }
    // Adds an empty branch under any name, so a test can have records for effects that the test
    // workspace does not hold.
    LuRegistryBranch *MakeRecord(const std::u16string &name)
    {
        LuRegistryBranch *section = LuGetEditingStateSection();
        if (!section) {
            // Asking for the effect's branch with true also makes the section around it. That
            // branch is then deleted so the section starts empty. This happens just once per test,
            // while no section exists, so later calls keep the records made before.
            LuGetEffectSettingsBranch(ws.effect, true);
            section = LuGetEditingStateSection();
            section->DeleteAllChildren();
        }
        LuRegistryBranch *branch = new LuRegistryBranch;
        branch->SetName(name.c_str());
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(section->AddChild(branch));
        return branch;
    }

    LuWindowGeometry windowGeometry;
    // Never dereferenced: the geometry reader above answers for any window.
    QWidget *window = reinterpret_cast<QWidget *>(this);
};

TEST_F(LuShaderEditorEditingStateTest, DefaultRecord)
{
    // The two placements start out differently: the editor's is visible, the disassembly view's is
    // hidden, so a view has to be recorded as shown before it can come back.
    LuShaderEditorOpenState record;
    EXPECT_EQ(nullptr, record.node);
    EXPECT_EQ(LU_CW_USEDEFAULT, record.placement.x);
    EXPECT_EQ(LU_CW_USEDEFAULT, record.placement.y);
    EXPECT_EQ(LU_CW_USEDEFAULT, record.placement.minimizedX);
    EXPECT_EQ(650, record.placement.width);
    EXPECT_EQ(650, record.placement.height);
    EXPECT_EQ(LU_SW_SHOW, record.placement.showStatus);
    EXPECT_EQ(1, record.placement.visible);
    EXPECT_EQ(0, record.disassemblyPlacement.visible);
}

TEST_F(LuShaderEditorEditingStateTest, BranchesAreMadeOnlyWhenAsked)
{
    // A lookup with false must leave the registry as it was; the two announcements counted below
    // come from the creating call alone.
    EXPECT_EQ(nullptr, LuGetEffectSettingsBranch(ws.effect, false));
    LuRegistryBranch *branch = LuGetEffectSettingsBranch(ws.effect, true);
    ASSERT_NE(nullptr, branch);
    // The name joins workspace, group and effect with dots. The rename handling further down works
    // on these components.
    EXPECT_EQ(u"Effect Workspace.Group.Shiny", Text(branch->GetName()));
    // The section and the effect's branch were each announced.
    EXPECT_EQ(2u, host->BroadcastsOf(LU_MSG_NODE_ADDED).size());
    // Once the branch exists the flag makes no difference: both calls return the same node and the
    // announcement count stays at 2.
    EXPECT_EQ(branch, LuGetEffectSettingsBranch(ws.effect, false));
    EXPECT_EQ(branch, LuGetEffectSettingsBranch(ws.effect, true));
    EXPECT_EQ(2u, host->BroadcastsOf(LU_MSG_NODE_ADDED).size());
    EXPECT_EQ(nullptr, LuGetEffectSettingsBranch(nullptr, true));
}

TEST_F(LuShaderEditorEditingStateTest, SavedStateLoadsBackOnTheStoredShader)
{
    windowGeometry.normalX = 10;
    windowGeometry.normalY = 20;
    windowGeometry.normalWidth = 400;
    windowGeometry.normalHeight = 300;
    windowGeometry.visible = true;
    // The fourth argument says whether the user closed the frame; the null after it means that no
    // disassembly view is open.
    LuSaveEditingState(ws.effect, ws.pixelShader, window, false, nullptr);
    LuRegistryBranch *branch = LuGetEffectSettingsBranch(ws.effect, false);
    ASSERT_NE(nullptr, branch);
    EXPECT_FALSE(host->BroadcastsOf(LU_MSG_NODE_UPDATED).empty());

    LuShaderEditorOpenState record;
    LuLoadEditingState(branch, &record);
    EXPECT_EQ(ws.pixelShader, record.node);
    EXPECT_EQ(10, record.placement.x);
    EXPECT_EQ(20, record.placement.y);
    EXPECT_EQ(400, record.placement.width);
    EXPECT_EQ(1, record.placement.visible);
    // No disassembly view was open: it does not come back.
    EXPECT_EQ(0, record.disassemblyPlacement.visible);

    // Goes over the records of the section without being given an effect. The tests below show two
    // things that keep a record off this list: a frame closed by the user, and a shader name that
    // no longer resolves.
    std::vector<LuShaderEditorOpenState> reopen = LuCollectEditorsToReopen();
    ASSERT_EQ(1u, reopen.size());
    EXPECT_EQ(ws.pixelShader, reopen[0].node);
}

TEST_F(LuShaderEditorEditingStateTest, AFrameClosedByTheUserIsNotReopened)
{
    // The window still reports itself visible, so the 0 read back below can come only from the
    // closed flag. The shader is recorded all the same.
    windowGeometry.visible = true;
    LuSaveEditingState(ws.effect, ws.vertexShader, window, true, nullptr);
    LuShaderEditorOpenState record;
    LuLoadEditingState(LuGetEffectSettingsBranch(ws.effect, false), &record);
    EXPECT_EQ(ws.vertexShader, record.node);
    EXPECT_EQ(0, record.placement.visible);
    EXPECT_TRUE(LuCollectEditorsToReopen().empty());
}

TEST_F(LuShaderEditorEditingStateTest, AShownDisassemblyViewComesBack)
{
    windowGeometry.visible = true;
    // Any non-null pointer stands for an open view here, since the geometry reader never looks at
    // it.
    QWidget *disassembly = reinterpret_cast<QWidget *>(&ws);
    LuSaveEditingState(ws.effect, ws.pixelShader, window, false, disassembly);
    LuShaderEditorOpenState record;
    LuLoadEditingState(LuGetEffectSettingsBranch(ws.effect, false), &record);
    EXPECT_EQ(1, record.disassemblyPlacement.visible);
    LuWindowPlacementData placement;
    // Cleared first, so that the 1 expected below must have been written by the load.
    placement.visible = 0;
    LuLoadDisassemblyPlacement(LuGetEffectSettingsBranch(ws.effect, false), &placement);
    EXPECT_EQ(1, placement.visible);
}

TEST_F(LuShaderEditorEditingStateTest, NothingIsWrittenWithoutAShader)
{
    LuSaveEditingState(ws.effect, nullptr, window, false, nullptr);
    LuSaveDisassemblyPlacement(ws.effect, nullptr, window);
    // Looked up with false, so a null result shows that neither save got as far as making the
    // effect's branch.
    EXPECT_EQ(nullptr, LuGetEffectSettingsBranch(ws.effect, false));
}

TEST_F(LuShaderEditorEditingStateTest, StaleRecordsResolveNoShader)
{
    windowGeometry.visible = true;
    LuSaveEditingState(ws.effect, ws.pixelShader, window, false, nullptr);
    LuRegistryBranch *branch = LuGetEffectSettingsBranch(ws.effect, false);
    LuNode *shaderName = branch->GetChild(u"Editing Shader");
    ASSERT_NE(nullptr, shaderName);
    // The record holds the shader and pass as names and not as pointers. Changing the stored text
    // therefore has the same effect as a shader that was renamed or deleted after the save: the
    // load finds no node, and the record is left out of the editors to reopen.
    static_cast<LuStringVariable *>(shaderName)->SetValue(u"gone");
    LuShaderEditorOpenState record;
    LuLoadEditingState(branch, &record);
    EXPECT_EQ(nullptr, record.node);
    EXPECT_TRUE(LuCollectEditorsToReopen().empty());
    // A pass name that names a variable resolves nothing either.
    static_cast<LuStringVariable *>(branch->GetChild(u"Editing Pass"))->SetValue(u"time");
    // The shader name is put back to one that exists, which leaves the pass name as the sole
    // reason for the lookup to fail.
    static_cast<LuStringVariable *>(shaderName)->SetValue(u"ps");
    LuLoadEditingState(branch, &record);
    EXPECT_EQ(nullptr, record.node);
}

// One branch name put through a rename of the component WS to New; the kind selects which
// component is looked at.
struct RenameCase
{
    LuEditingStateRenameKind kind;
    const char16_t *branch;
    const char16_t *renamed; // null: untouched
};

TEST(LuShaderEditorRenameTest, RenamesMatchWholeComponents)
{
    // A workspace rename looks at the first component and a group rename at the second, so
    // WS.WS.Effect becomes WS.New.Effect under a group rename. Components are compared whole: WS2
    // and W do not match WS. A name that stops at the renamed component, such as WS or Other.WS,
    // or that has nothing after the last dot, stays untouched.
    const RenameCase cases[] = {
        {LU_RENAME_WORKSPACE, u"WS.Group.Effect", u"New.Group.Effect"},
        {LU_RENAME_WORKSPACE, u"WS.Effect", u"New.Effect"},
        {LU_RENAME_WORKSPACE, u"WS2.Effect", nullptr},
        {LU_RENAME_WORKSPACE, u"W.Effect", nullptr},
        {LU_RENAME_WORKSPACE, u"WS", nullptr},
        {LU_RENAME_GROUP, u"WS.WS.Effect", u"WS.New.Effect"},
        {LU_RENAME_GROUP, u"Other.WS.Effect", u"Other.New.Effect"},
        {LU_RENAME_GROUP, u"Other.WS2.Effect", nullptr},
        {LU_RENAME_GROUP, u"Other.WS", nullptr},
        {LU_RENAME_GROUP, u"Other.WS.", nullptr},
    };
    for (const RenameCase &c : cases) {
        SCOPED_TRACE(
            std::string(c.branch, c.branch + std::char_traits<char16_t>::length(c.branch)));
        std::u16string renamed;
        bool changed = LuRenameEditingStateBranch(c.kind, c.branch, u"WS", u"New", renamed);
        EXPECT_EQ(c.renamed != nullptr, changed);
        // The text is compared only when a rename was both expected and made. A mismatch has
        // already failed on the line above, and a null expectation cannot be turned into a string.
        if (c.renamed && changed) {
            EXPECT_EQ(std::u16string(c.renamed), renamed);
        }
    }
}

TEST_F(LuShaderEditorEditingStateTest, RenamesFollowTheNameChainsAsUndoSteps)
{
    MakeRecord(u"Effect Workspace.Group.Shiny");
    MakeRecord(u"Effect Workspace.Group.Matte");
    MakeRecord(u"Effect Workspace2.Group.Shiny");
    MakeRecord(u"Other.Group.Shiny");

    // The handler runs after the node has taken its new name, so the old one has to be kept and
    // handed over.
    LuString<LuWChar> old(u"Group");
    ws.group->SetName(u"Set");
    LuEditingStateOnNodeRenamed(ws.group, &old);
    // A group rename goes by the group component alone, so records under other workspace names
    // follow as well: four records changed, four undo steps.
    EXPECT_EQ(
        (std::vector<std::u16string>{u"Effect Workspace.Set.Shiny", u"Effect Workspace.Set.Matte",
                                     u"Effect Workspace2.Set.Shiny", u"Other.Set.Shiny"}),
        BranchNames());
    EXPECT_EQ(4, host->GetNumUndoOps());

    old = u"Effect Workspace";
    ws.workspace->SetName(u"Renamed");
    LuEditingStateOnNodeRenamed(ws.workspace, &old);
    // Effect Workspace2 keeps its name because the whole component must match. Two records change,
    // which brings the undo steps to six.
    EXPECT_EQ((std::vector<std::u16string>{u"Renamed.Set.Shiny", u"Renamed.Set.Matte",
                                           u"Effect Workspace2.Set.Shiny", u"Other.Set.Shiny"}),
              BranchNames());

    old = u"Shiny";
    ws.effect->SetName(u"Glossy");
    LuEditingStateOnNodeRenamed(ws.effect, &old);
    // An effect rename needs the full chain, with the workspace and group names as they are now.
    // Renamed.Set.Shiny changes while Other.Set.Shiny stays, and this seventh step is the one
    // undone below.
    EXPECT_EQ((std::vector<std::u16string>{u"Renamed.Set.Glossy", u"Renamed.Set.Matte",
                                           u"Effect Workspace2.Set.Shiny", u"Other.Set.Shiny"}),
              BranchNames());
    EXPECT_EQ(7, host->GetNumUndoOps());

    // The effect's rename undone puts its record's name back.
    host->Undo();
    EXPECT_EQ(u"Renamed.Set.Shiny", BranchNames()[0]);
}

TEST_F(LuShaderEditorEditingStateTest, RemovingAGroupDeletesEachEffectsRecordUndoably)
{
    MakeRecord(u"Effect Workspace.Group.Shiny");
    MakeRecord(u"Effect Workspace.Group.Matte");
    // This name has no group component, so removing the group must leave it alone.
    MakeRecord(u"Effect Workspace.Elsewhere");
    host->broadcasts.clear();
    // The group is still in the workspace when the handler runs, and its effects Shiny and Matte
    // each lose their record in a separate undo step with its own update message. That is why two
    // calls to Undo are needed to restore both.
    LuEditingStateOnNodeRemoved(ws.group);
    EXPECT_EQ((std::vector<std::u16string>{u"Effect Workspace.Elsewhere"}), BranchNames());
    EXPECT_EQ(2, host->GetNumUndoOps());
    EXPECT_EQ(2u, host->BroadcastsOf(LU_MSG_NODE_UPDATED).size());
    host->Undo();
    host->Undo();
    std::vector<std::u16string> names = BranchNames();
    EXPECT_EQ(3u, names.size());
    // Put back where they were.
    EXPECT_EQ(u"Effect Workspace.Group.Shiny", names[0]);

    // Other nodes are ignored.
    LuEditingStateOnNodeRemoved(ws.pass);
    LuEditingStateOnNodeRemoved(nullptr);
    EXPECT_EQ(3u, BranchNames().size());
}

} // namespace
