/*
 * Runs workspace commands by id and by key against a small workspace and checks both the change
 * and its undo record. Most tests select a node, call OnCommand or OnKey, look the result up by
 * its dotted path and compare snapshots. Some ids stand for an entry of a list, such as a media
 * file, a template or a reference target; where the entry comes from the context menu, that menu
 * must be built first, and it is shared with the command object for this reason. Message boxes are
 * caught by replacing the messageBox callback.
 */
#include "LuWorkspaceCommands.h"

#include "LuCameraReference.h"
#include "LuEffectGroup.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuTestVariableManager.h"
#include "LuWorkspaceCommandFixture.h"
#include "LuWorkspaceModelForwarder.h"

#include <QKeyEvent>
#include <algorithm>
#include <functional>

namespace {

// Joins the child names in tree order, for example Pass 1,Pass 2, so a change of order shows up as
// a different string.
std::string Names(LuNode *parent)
{
    std::string text;
    for (LuNode::iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it)
        text += (text.empty() ? "" : ",") + LuTestUtf8((*it)->GetName().GetBuffer());
    return text;
}

// A missing node gives "none", so a failed lookup ends in a readable mismatch rather than a null
// access.
std::string Type(LuNode *node)
{
    return node ? LuTestUtf8(node->GetType().GetBuffer()) : std::string("none");
}

} // namespace

// Adds two helpers to the command fixture: one runs a command through a full undo cycle, the other
// prepares a camera reference and finds a menu id for it.
class LuWorkspaceCommandEffectTest : public LuWorkspaceCommandTest
{
protected:
    // Runs the command on the node, checks its effect, then that one undo brings back the
    // exact tree and one redo the changed one.
    void RunWithUndo(unsigned id, const std::u16string &path, const std::function<void()> &check)
    {
        // An empty path stands for the workspace itself, which has no dotted path of its own.
        LuNode *node = path.empty() ? static_cast<LuNode *>(host->workspace) : N(path);
        ASSERT_NE(node, nullptr);
        Select({node});
        std::string before = Snapshot();
        int records = host->GetNumUndoOps();
        // Cleared right before the command, so that the later check proves this command set it and
        // not an earlier step.
        host->modified = false;
        LuWorkspaceCommands commands(model, &menu);
        EXPECT_TRUE(commands.OnCommand(id));
        // Must run before the undo, because the checks look nodes up in the live tree.
        check();
        EXPECT_TRUE(host->modified);
        EXPECT_EQ(host->GetNumUndoOps(), records + 1) << "one undo entry";
        std::string after = Snapshot();
        EXPECT_NE(after, before);
        host->Undo();
        EXPECT_EQ(Snapshot(), before);
        // The helper ends in the redone state. A caller that wants the original tree back has to
        // undo once more; some tests build on the change instead.
        host->Redo();
        EXPECT_EQ(Snapshot(), after);
    }
    // A second camera reference, "Main Camera", in the empty pass, selected, and the id of the
    // reference-target item of its context menu that names target.
    void ChooseCameraTarget(const std::u16string &target, LuNode **reference, unsigned *chosen)
    {
        auto *other = new LuCameraReference;
        other->SetName(u"Main Camera");
        ASSERT_TRUE(ws.emptyPass->AddChild(other));
        Rebuild();
        Select({other});
        std::vector<LuNode *> nodes{other};
        ASSERT_TRUE(menu.BuildContextMenu(&nodes, true));
        std::u16string name;
        // The ids carry no fixed meaning: each names the target the last built menu gave it, so
        // the wanted one is found by its name.
        for (unsigned id = 5402; id <= 5452; ++id)
            if (menu.GetItemData(id, &name) && name == target)
                *chosen = id;
        ASSERT_NE(*chosen, 0u);
        *reference = other;
    }
};

// Each add command: the node it makes, where, and its undo.
TEST_F(LuWorkspaceCommandEffectTest, AddCommandsWithUndo)
{
    // An empty owner means the workspace. The check is a function, so its paths are looked up
    // after the command has made the node.
    struct Case
    {
        unsigned id;
        std::u16string owner;
        std::function<void()> check;
    };
    const Case cases[] = {
        {4000, u"",
         [this]() {
             EXPECT_EQ(Type(N(u"Effect Group 2")), "LuEffectGroup");
             EXPECT_EQ(N(u"Effect Group 2")->GetNumChildren(), 0);
         }},
        {4001, u"",
         [this]() {
             LuNode *effect = N(u"Effect Group 2.Effect1");
             EXPECT_EQ(Type(effect), "LuDirectXEffect");
             LuWorkspaceTreeItem *item = model->FindTreeItem(N(u"Effect Group 2"));
             // A fatal assertion in a check leaves only the check; the undo cycle around it still
             // runs.
             ASSERT_NE(item, nullptr);
             EXPECT_TRUE(item->IsExpanded()) << "the new group opens";
         }},
        {4002, u"", [this]() { EXPECT_EQ(Type(N(u"Effect Group 2.Effect1")), "LuOpenGLEffect"); }},
        {4003, u"Group",
         [this]() {
             EXPECT_EQ(Type(N(u"Group.Effect3")), "LuDirectXEffect");
             // Adding an effect also makes it the active one, and both belong to the single undo
             // entry that RunWithUndo expects.
             EXPECT_EQ(host->workspace->GetActiveEffect(), N(u"Group.Effect3"));
         }},
        {4004, u"",
         [this]() {
             EXPECT_EQ(Type(host->workspace->GetDefaultEffect(u"OpenGL")), "LuOpenGLEffect");
         }},
        {4108, u"Group.Shiny", [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Camera")), "LuCamera"); }},
        {4109, u"Group.Matte",
         [this]() {
             // The second pass of an OpenGL effect: an OpenGL pass numbered by the count.
             EXPECT_EQ(Type(N(u"Group.Matte.Pass 1")), "LuGLPass");
         }},
        {4110, u"Group.Matte",
         [this]() { EXPECT_EQ(host->workspace->GetActiveEffect(), N(u"Group.Matte")); }},
        {4111, u"Group.Shiny.Pass 3",
         [this]() {
             EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.Render State")), "LuRenderStateBlock");
         }},
        {4113, u"Group.Shiny.Pass 3",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.Texture0")), "LuTextureObject"); }},
        {4114, u"Group.Shiny.Pass 3",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.Light0")), "LuLightObject"); }},
        {4116, u"Group.Shiny.Pass 3",
         [this]() {
             EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.Stream Map Ref")), "LuStreamMapReference");
         }},
        {4220, u"Group.Shiny.Pass 3",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.Camera")), "LuCameraReference"); }},
        {4272, u"Group.Shiny.Pass 3",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.RenderTarget0")), "LuRenderTarget"); }},
        {4325, u"Group.Shiny.Pass 3",
         [this]() {
             // Read through the pass's shader accessor, which shows that the new node fills the
             // vertex shader slot and isn't just some child.
             auto *shader = static_cast<LuPass *>(N(u"Group.Shiny.Pass 3"))->GetVertexShader();
             ASSERT_EQ(Type(shader), "LuHLSLShader");
             EXPECT_EQ(LuTestUtf8(shader->GetName().GetBuffer()), "Vertex Shader");
         }},
        {4329, u"Group.Matte.GL Pass",
         [this]() {
             auto *shader = static_cast<LuPass *>(N(u"Group.Matte.GL Pass"))->GetPixelShader();
             // The shader kind follows the pass: this one belongs to an OpenGL effect, while the
             // DirectX pass above gets an HLSL shader.
             EXPECT_EQ(Type(shader), "LuGLShader");
         }},
        {4331, u"Group.Shiny.Pass 1.Texture1",
         [this]() {
             // The new reference takes the name of the texture it refers to.
             EXPECT_EQ(Type(N(u"Group.Shiny.Pass 1.Texture1.baseMap")), "LuTextureReference");
         }},
        {4421, u"Group.Shiny",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Torus")), "LuModelData"); }},
        {4472, u"Group.Shiny.baseTex",
         [this]() {
             LuString<LuWChar> file, full;
             // The command picks the first file of the texture list filled in below, so the path
             // proves that the position was turned into the right entry.
             N(u"Group.Shiny.baseTex")->GetMediaFileName(&file, &full);
             EXPECT_EQ(LuTestUtf8(file.GetBuffer()), "/media/Wood.dds");
         }},
        {4393, u"Group.Shiny",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.renderTexture")), "LuRenderableTexture"); }},
        {4395, u"Group.Shiny",
         [this]() {
             LuNode *node = N(u"Group.Shiny.myModel");
             ASSERT_EQ(Type(node), "LuModelData");
             LuString<LuWChar> file, full;
             node->GetMediaFileName(&file, &full);
             // A workspace without a folder yet keeps the whole path.
             EXPECT_EQ(LuTestUtf8(file.GetBuffer()),
                       LuTestUtf8(LuPathGetCurrentDirectory() + u"Torus.x"));
         }},
        // A variable name takes no spaces: the core drops them.
        {4396, u"Group.Shiny.Pass 3",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.Pass 3.Pass3Notes")), "LuStringVariable"); }},
        {4397, u"Group.Shiny",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.b1MyBool")), "LuBooleanVariable"); }},
        {4401, u"Group.Shiny",
         [this]() { EXPECT_EQ(Type(N(u"Group.Shiny.bNxMMyBool")), "LuDynamicVariable"); }},
        {4415, u"Group.Shiny",
         [this]() { EXPECT_TRUE(N(u"Group.Shiny.myColor")->IsArtistEditable()); }},
        {4416, u"Group.Shiny",
         [this]() {
             LuString<LuWChar> file, full;
             // The lookup is checked on its own first, because the next statement dereferences the
             // node.
             ASSERT_NE(N(u"Group.Shiny.my2DTexture"), nullptr);
             N(u"Group.Shiny.my2DTexture")->GetMediaFileName(&file, &full);
             EXPECT_EQ(LuTestUtf8(file.GetBuffer()),
                       LuTestUtf8(LuPathGetCurrentDirectory() + u"base.tga"));
         }},
    };
    // Commands 4421 and 4472 stand for the first model and the first texture in these lists, so
    // both must be filled before the loop.
    files->models = {u"/media/Torus.x"};
    files->textures[0] = {u"/media/Wood.dds"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        RunWithUndo(c.id, c.owner, [&] { c.check(); });
        // RunWithUndo leaves the change redone, so it is taken back here. Otherwise the group
        // added by 4000 would remain, and 4001 would not make its own group under the expected
        // name Effect Group 2.
        host->Undo();
    }
}

// A new texture's or model's default file lies in the default directory of the preferences and
// is stored relative to the workspace folder (".." steps when the directory lies elsewhere).
TEST_F(LuWorkspaceCommandEffectTest, DefaultMediaFilesAreStoredRelativeToTheWorkspace)
{
    // The cases append to this directly, so they count on the path ending with a separator.
    const std::u16string cwd = LuPathGetCurrentDirectory();
    struct Case
    {
        const char *name;
        unsigned id;
        std::u16string directory, workspacePath, expected;
        const char16_t *node = u"Group.Shiny.my2DTexture";
    };
    const Case cases[] = {
        {"texture folder below the workspace", 4416, u"/srv/fx/Media/Textures/", u"/srv/fx/",
         u".\\Media\\Textures\\base.tga"},
        {"texture folder elsewhere", 4418, u"/srv/media/Textures", u"/srv/fx/ws/",
         u"..\\..\\media\\Textures\\Volume.dds", u"Group.Shiny.my3DTexture"},
        {"Windows folders", 4417, u"C:\\Effects\\Media", u"C:\\Effects\\Work\\",
         u"..\\Media\\Cube.dds", u"Group.Shiny.myCubemap"},
        {"another drive: the whole path", 4416, u"D:\\Media\\", u"C:\\Effects\\",
         u"D:\\Media\\base.tga"},
        {"relative folder: below the current one", 4416, u"Media", u"/srv/fx/",
         LuPathRelativePathTo(u"/srv/fx/", cwd + u"Media/base.tga")},
        {"relative folder of a relative workspace", 4416, u"Media", u"fx", u".\\Media\\base.tga"},
        {"no folder", 4416, u"", u"/srv/fx/", LuPathRelativePathTo(u"/srv/fx/", cwd + u"base.tga")},
        {"a workspace not saved yet: the whole path", 4416, u"/srv/media/", u"",
         u"/srv/media/base.tga"},
        {"model folder below the workspace", 4395, u"/srv/fx/Media/Models/", u"/srv/fx/",
         u".\\Media\\Models\\Torus.x", u"Group.Shiny.myModel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 4395 is the one command here that adds a model; the rest take the texture folder.
        LuWChar *field = c.id == 4395 ? host->generalPreferences.defaultModelDirectory
                                      : host->generalPreferences.defaultTextureDirectory;
        std::copy(c.directory.begin(), c.directory.end(), field);
        // The field keeps its content from case to case, so without the terminator a short folder
        // such as Media would be followed by the tail of a longer earlier one.
        field[c.directory.size()] = 0;
        host->workspacePath = c.workspacePath;
        Select({ws.effect});
        LuWorkspaceCommands commands(model, &menu);
        ASSERT_TRUE(commands.OnCommand(c.id));
        LuNode *added = N(c.node);
        ASSERT_NE(added, nullptr);
        LuString<LuWChar> stored, full;
        added->GetMediaFileName(&stored, &full);
        EXPECT_EQ(LuTestUtf8(stored.GetBuffer()), LuTestUtf8(c.expected));
        // Frees the name for the next case. Several rows expect my2DTexture, and a leftover node
        // would be found in place of the new one.
        host->Undo();
    }
    host->workspacePath.clear();
    host->generalPreferences.defaultModelDirectory[0] = 0;
    host->generalPreferences.defaultTextureDirectory[0] = 0;
}

TEST_F(LuWorkspaceCommandEffectTest, SettingsWithUndo)
{
    // One id switches different things depending on the selected node: the enabled state of a
    // pass, the value of a boolean, or the screen flag of a render target.
    RunWithUndo(4385, u"Group.Shiny.Pass 1", [&] { EXPECT_FALSE(ws.pass->IsEnabled()); });
    RunWithUndo(4385, u"Group.Shiny.useFog", [&] {
        EXPECT_TRUE(static_cast<LuBooleanVariable *>(N(u"Group.Shiny.useFog"))->GetValue());
    });
    RunWithUndo(4629, u"Group.Shiny.baseTex", [&] {
        EXPECT_EQ(static_cast<LuTextureVariable *>(N(u"Group.Shiny.baseTex"))->GetOrigin(),
                  LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
    });
    // The render target that does not render to the screen becomes the only one that does.
    RunWithUndo(4385, u"Group.Shiny.Pass 1.Offscreen", [&] {
        // Both targets change through one command, and the helper expects one undo entry, so
        // undoing must restore both flags together.
        EXPECT_TRUE(
            static_cast<LuRenderTarget *>(N(u"Group.Shiny.Pass 1.Offscreen"))->IsRenderToScreen());
        EXPECT_FALSE(
            static_cast<LuRenderTarget *>(N(u"Group.Shiny.Pass 1.Screen"))->IsRenderToScreen());
    });
    // A setting that is already so changes nothing and records nothing.
    Select({N(u"Group.Shiny.baseTex")});
    // The texture already has the bottom-left origin, because RunWithUndo left that change redone.
    // Repeating 4629 is therefore a command without effect.
    int records = host->GetNumUndoOps();
    LuWorkspaceCommands(model, &menu).OnCommand(4629);
    EXPECT_EQ(host->GetNumUndoOps(), records);
}

// A generator's change is one undo entry that takes the generated content back; a failure is
// reported and the tree still refreshes.
TEST_F(LuWorkspaceCommandEffectTest, GeneratorIsUndoable)
{
    // Captured by reference, so the same generator can be made to fail later in the test.
    bool result = true;
    // The action adds the child directly and records nothing, so the undo entry has to come from
    // the command that runs the generator.
    AddGenerator(u"Notes", u"LuEffect", [&result](LuNode *node) {
        auto *note = new LuStringVariable;
        note->SetName(u"generated");
        node->AddChild(note);
        return result;
    });
    RunWithUndo(5505, u"Group.Shiny", [&] { EXPECT_NE(N(u"Group.Shiny.generated"), nullptr); });
    std::vector<std::u16string> shown;
    LuWorkspaceCommands commands(model, &menu);
    commands.messageBox = [&shown](const char16_t *text) { shown.push_back(text); };
    result = false;
    // Drops the messages of the successful run, so an update found below can only come from the
    // failing one.
    host->broadcasts.clear();
    Select({N(u"Group.Matte")});
    commands.OnCommand(5505);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Generate Failed..."});
    // The generator had already added its node when it reported failure, so the tree must be
    // refreshed all the same.
    EXPECT_FALSE(host->BroadcastsOf(LU_MSG_NODE_UPDATED).empty());
}

// Commands on the wrong node, or without exactly one selected node, do nothing.
TEST_F(LuWorkspaceCommandEffectTest, WrongTargetsDoNothing)
{
    std::string before = Snapshot();
    LuWorkspaceCommands commands(model, &menu);
    // Each id is a real command paired with a node it doesn't apply to, for example 4108, which
    // adds a camera to an effect, on a pass. The return value isn't compared here, just the tree.
    const std::pair<unsigned, LuNode *> cases[] = {
        {4108, ws.pass},    {4109, ws.group}, {4111, ws.pass},   {4383, ws.flag},
        {4626, ws.texture}, {4000, ws.group}, {4385, ws.states},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        Select({c.second});
        commands.OnCommand(c.first);
        EXPECT_EQ(Snapshot(), before);
    }
    // Each of the two effects would be a valid target alone; together they leave the command
    // without a single one.
    Select({ws.effect, ws.glEffect});
    commands.OnCommand(4108);
    EXPECT_EQ(Snapshot(), before);
    // An id outside the command ranges returns false, which tells the caller that it wasn't
    // handled.
    EXPECT_FALSE(commands.OnCommand(9999));
    // The ranges are the menu's: ids beside them are no commands.
    for (unsigned id : {4056u, 4107u, 5504u, 5555u, 5606u, 5657u, 5659u})
        EXPECT_FALSE(commands.OnCommand(id)) << id;
}

// A by-target add takes the name of the chosen item: a camera reference bound to the side camera.
TEST_F(LuWorkspaceCommandEffectTest, AddByTarget)
{
    // Building the menu is what ties the ids to target names. Without it GetItemData would have
    // nothing to report for this pass.
    std::vector<LuNode *> nodes{ws.emptyPass};
    ASSERT_TRUE(menu.BuildContextMenu(&nodes, true));
    unsigned chosen = 0;
    std::u16string name;
    for (unsigned id = 4221; id <= 4271; ++id)
        if (menu.GetItemData(id, &name) && name == u"Side Camera")
            chosen = id;
    ASSERT_NE(chosen, 0u);
    // The command object inside the helper uses the same menu, so the name found above is still
    // attached to the id.
    RunWithUndo(chosen, u"Group.Shiny.Pass 3", [this]() {
        auto *reference = static_cast<LuPass *>(N(u"Group.Shiny.Pass 3"))->GetCameraReference();
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(LuTestUtf8(reference->GetName().GetBuffer()), "Side Camera");
    });
}

// The reference target command renames the reference to the chosen target.
TEST_F(LuWorkspaceCommandEffectTest, ReferenceTargetFromTheMenu)
{
    LuNode *other = nullptr;
    unsigned chosen = 0;
    // The reference starts out as Main Camera, so the name Side Camera at the end can only come
    // from the command.
    ASSERT_NO_FATAL_FAILURE(ChooseCameraTarget(u"Side Camera", &other, &chosen));
    LuWorkspaceCommands commands(model, &menu);
    std::vector<std::u16string> shown;
    commands.messageBox = [&shown](const char16_t *text) { shown.push_back(text); };
    commands.OnCommand(chosen);
    // An empty list proves that the rename went through without a complaint.
    EXPECT_EQ(shown, std::vector<std::u16string>());
    EXPECT_EQ(LuTestUtf8(other->GetName().GetBuffer()), "Side Camera");
}

// A target whose name the reference may not take (a camera loaded under a name no new node
// may have): the box says so, the reference keeps its name, and the tree has the focus back with
// the reference's row selected.
TEST_F(LuWorkspaceCommandEffectTest, ReferenceTargetWithAnInvalidNameReselectsTheReference)
{
    // The name is set straight on the camera, past the check that the command applies. The menu
    // offers the camera under it all the same.
    ws.otherCamera->SetName(u"Side\u2192Camera");
    LuNode *other = nullptr;
    unsigned chosen = 0;
    ASSERT_NO_FATAL_FAILURE(ChooseCameraTarget(u"Side\u2192Camera", &other, &chosen));
    LuWorkspaceCommands commands(model, &menu);
    std::vector<std::u16string> shown;
    // The box takes the focus, and another row may be selected meanwhile.
    commands.messageBox = [&](const char16_t *text) {
        // Records the text, then disturbs focus and selection while the box is open. The handler
        // must therefore restore both after the box returns; doing it beforehand would leave the
        // side camera selected.
        shown.push_back(text);
        view.focused = false;
        Select({ws.otherCamera});
    };
    commands.OnCommand(chosen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"Node name (\"Side\u2192Camera\") is invalid, or already defined.\n"
                        u"Please enter a new name.");
    EXPECT_EQ(LuTestUtf8(other->GetName().GetBuffer()), "Main Camera");
    EXPECT_TRUE(view.focused);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Main Camera"});
}

// An editor that opens on a new node takes the focus; the tree that had it gets it back.
TEST_F(LuWorkspaceCommandEffectTest, AddingANodeKeepsTheTreesFocus)
{
    // Stands in for an editor that grabs the focus when a node is added or updated. It derives
    // from the forwarder for its plug-in interface but passes no messages on to the model.
    class FocusThief : public LuWorkspaceModelForwarder
    {
    public:
        FocusThief(LuWorkspaceTreeModel *m, LuEditTestView *v)
            : LuWorkspaceModelForwarder(m)
            , view(v)
        {}
        int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
        {
            if (message == LU_MSG_NODE_ADDED || message == LU_MSG_NODE_UPDATED)
                view->focused = false;
            return 0;
        }
        LuEditTestView *view;
    } thief(model, &view);
    host->AddPlugIn(&thief);
    Select({ws.emptyPass});
    view.focused = true;
    LuWorkspaceCommands commands(model, &menu);
    // The focus is lost during this call, when the host announces the new node, so the command has
    // to remember beforehand whether the tree had it.
    EXPECT_TRUE(commands.OnCommand(4220));
    EXPECT_NE(static_cast<LuPass *>(ws.emptyPass)->GetCameraReference(), nullptr);
    EXPECT_TRUE(view.focused);
    // Without the focus before, the tree does not take it.
    host->Undo();
    // Set again after the undo, so that the second run starts without the focus whatever the undo
    // did to it.
    view.focused = false;
    Select({ws.emptyPass});
    EXPECT_TRUE(commands.OnCommand(4220));
    EXPECT_FALSE(view.focused);
    // The plug-in is a local object, so it has to leave the host's list before the test ends; the
    // fixture's teardown would otherwise meet a dangling pointer.
    host->plugIns.erase(std::remove(host->plugIns.begin(), host->plugIns.end(), &thief),
                        host->plugIns.end());
}

// Tests the mapping as a plain function, without host, model or events.
TEST(LuWorkspaceKeyTable, KeysAndConditions)
{
    // Conditions can turn a key into another action. Ctrl+Up with one node moves it in mode 0, but
    // selects the previous row in mode 1 or when two nodes are selected. Ctrl+Down still moves in
    // mode 2. U and Delete act without Ctrl, while C and X without it are left to the default.
    struct Case
    {
        int key;
        bool ctrl;
        int selected;
        int mode;
        LuTreeKeyAction action;
    } cases[] = {
        {Qt::Key_Return, false, 1, 0, LU_KEY_EDIT},
        {Qt::Key_Return, false, 2, 0, LU_KEY_DEFAULT},
        {Qt::Key_Up, true, 1, 0, LU_KEY_MOVE_UP},
        {Qt::Key_Up, true, 1, 1, LU_KEY_SELECT_PREVIOUS},
        {Qt::Key_Up, true, 2, 0, LU_KEY_SELECT_PREVIOUS},
        {Qt::Key_Up, false, 1, 0, LU_KEY_SELECT_PREVIOUS},
        {Qt::Key_Down, true, 1, 2, LU_KEY_MOVE_DOWN},
        {Qt::Key_Down, false, 1, 0, LU_KEY_SELECT_NEXT},
        {Qt::Key_C, true, 3, 0, LU_KEY_COPY},
        {Qt::Key_C, false, 1, 0, LU_KEY_DEFAULT},
        {Qt::Key_E, true, 3, 0, LU_KEY_EXPAND_SELECTED},
        {Qt::Key_M, true, 1, 0, LU_KEY_CONTEXT_MENU},
        {Qt::Key_U, false, 0, 0, LU_KEY_UPDATE_ALL},
        {Qt::Key_V, true, 1, 0, LU_KEY_PASTE},
        {Qt::Key_X, true, 1, 0, LU_KEY_CUT},
        {Qt::Key_X, false, 1, 0, LU_KEY_DEFAULT},
        {Qt::Key_F2, false, 1, 0, LU_KEY_RENAME},
        {Qt::Key_F2, false, 2, 0, LU_KEY_DEFAULT},
        {Qt::Key_F3, false, 1, 0, LU_KEY_ACTIVATE_EFFECT},
        {Qt::Key_F3, false, 2, 0, LU_KEY_DEFAULT},
        {Qt::Key_Delete, false, 2, 0, LU_KEY_DELETE},
        {Qt::Key_A, false, 1, 0, LU_KEY_DEFAULT},
    };
    for (const Case &c : cases) {
        // Two traces, since the same key occurs in several rows and its code alone wouldn't tell
        // them apart.
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(LuTreeKeyActionFor(c.key, c.ctrl, c.selected, c.mode), c.action);
    }
}

// Keys through the handler: U refreshes without marking the workspace modified; F3 activates.
TEST_F(LuWorkspaceCommandEffectTest, KeysAct)
{
    LuWorkspaceCommands commands(model, &menu);
    host->modified = false;
    host->broadcasts.clear();
    EXPECT_TRUE(commands.OnKey(LU_KEY_UPDATE_ALL));
    // Updating everything tells listeners to refresh but changes no data, so the workspace must
    // not ask to be saved.
    EXPECT_FALSE(host->modified);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_UPDATED).size(), 1u);
    Select({ws.glEffect});
    EXPECT_TRUE(commands.OnKey(LU_KEY_ACTIVATE_EFFECT));
    EXPECT_EQ(host->workspace->GetActiveEffect(), ws.glEffect);
    // Activating an effect is undoable; taking it back makes Shiny the active effect again.
    host->Undo();
    EXPECT_EQ(host->workspace->GetActiveEffect(), N(u"Group.Shiny"));
    // Ctrl+Down swaps the caret pass with the next one, as one entry.
    Select({N(u"Group.Shiny.Pass 2")});
    std::string before = Names(N(u"Group.Shiny"));
    EXPECT_TRUE(commands.OnKey(LU_KEY_MOVE_DOWN));
    // Names lists children in order, so a swap shows even though the set of passes is the same.
    EXPECT_NE(Names(N(u"Group.Shiny")), before);
    host->Undo();
    EXPECT_EQ(Names(N(u"Group.Shiny")), before);
    // The default action isn't handled here; false lets the caller pass the key on.
    EXPECT_FALSE(commands.OnKey(LU_KEY_DEFAULT));
}

TEST_F(LuWorkspaceCommandEffectTest, PredefinedVariableAndSemanticCommands)
{
    LuTestVariableManager predefined;
    // The order of these two matters: 4630 stands for the first predefined variable and 4631 for
    // the second.
    predefined.Add(u"LuFloatVariable", u"fTime", u"Time");
    predefined.Add(u"LuFloat2Variable", u"vViewport", u"ViewportDimensions");
    host->predefinedVariables = &predefined;
    RunWithUndo(4630, u"Group.Shiny", [this]() {
        auto *variable = static_cast<LuVariable *>(N(u"Group.Shiny.fTime"));
        ASSERT_EQ(Type(variable), "LuFloatVariable");
        EXPECT_EQ(LuTestUtf8(variable->GetVariableSemantic()), "Time");
    });
    RunWithUndo(4631, u"Group.Shiny", [this]() {
        auto *table = static_cast<LuDynamicVariable *>(N(u"Group.Shiny.vViewport"));
        ASSERT_EQ(Type(table), "LuDynamicVariable");
        // A two-component float is made as a table variable with two rows, and its size is fixed
        // so that it keeps matching the predefined type.
        EXPECT_EQ(table->GetNumRows(), 2);
        EXPECT_TRUE(table->IsFixedSize());
    });
    RunWithUndo(4888, u"Group.Shiny.time", [this]() {
        EXPECT_EQ(
            LuTestUtf8(static_cast<LuVariable *>(N(u"Group.Shiny.time"))->GetVariableSemantic()),
            "Time");
    });
    // Relies on the state left by the previous call, where the semantic Time is set again after
    // the redo. Clearing an empty semantic would change nothing, and the helper expects a change.
    RunWithUndo(4887, u"Group.Shiny.time", [this]() {
        EXPECT_EQ(
            LuTestUtf8(static_cast<LuVariable *>(N(u"Group.Shiny.time"))->GetVariableSemantic()),
            "");
    });
    // The manager is a local variable, so the host must drop its pointer before the test returns.
    host->predefinedVariables = nullptr;
}

// A template effect comes from the default workspace's group of its API, by position, with its
// name and content; the new effect becomes the active one in the same entry.
TEST_F(LuWorkspaceCommandEffectTest, EffectFromTemplate)
{
    auto *defaults = new LuEffectWorkspace(u"Defaults");
    // The template workspace is handed to roots at once, so it is still held if an assertion below
    // ends the test early.
    roots.push_back(defaults);
    LuEffectGroup *group = defaults->AddEffectGroup(u"LuEffectGroup_D3D");
    ASSERT_NE(group, nullptr);
    // Two templates are needed to test the position: 4007 has to pick the second, Bumpy, and a
    // command that took the first would make Plain.
    for (const char16_t *name : {u"Plain", u"Bumpy"}) {
        auto *effect = new LuDirectXEffect;
        effect->SetName(name);
        ASSERT_TRUE(group->AddEffect(effect));
        ASSERT_TRUE(effect->AddPass(new LuPass(u"Pass 0", 0)));
    }
    host->defaultWorkspaceCopy = defaults;
    RunWithUndo(4007, u"Group", [this]() {
        LuNode *effect = N(u"Group.Bumpy");
        ASSERT_EQ(Type(effect), "LuDirectXEffect");
        // The template's pass must come along, not just the effect's name and type.
        EXPECT_EQ(Names(effect), "Pass 0");
        EXPECT_EQ(host->workspace->GetActiveEffect(), effect);
    });
    // Cleared before teardown, since the same workspace is also held through roots.
    host->defaultWorkspaceCopy = nullptr;
}

// Select all marks everything below the selected item's parent, not the parent itself.
TEST_F(LuWorkspaceCommandEffectTest, SelectAllBelowTheParent)
{
    // The camera lies directly in the effect Shiny, so the command should cover that effect's
    // content and stop there.
    Select({ws.camera});
    LuWorkspaceCommands(model, &menu).OnCommand(57642);
    std::vector<std::string> names = SelectedNames();
    auto has = [&names](const char *name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Single names are checked rather than the full list, so adding nodes to the test workspace
    // doesn't break this test.
    EXPECT_TRUE(has("Side Camera"));
    EXPECT_TRUE(has("Pass 3"));
    EXPECT_TRUE(has("vs")) << "deeper items too";
    EXPECT_FALSE(has("Shiny"));
    EXPECT_FALSE(has("Matte")) << "nothing beside the parent";
}
