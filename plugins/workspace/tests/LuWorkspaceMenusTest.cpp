/*
 * Checks the workspace's context menus as text. Menu() builds the menu for a selection and yields
 * one line per item: two spaces of indent per popup level, the command id if there is one, the
 * label, then "(off)" for disabled and "[x]" for checked; popups end in " >" and separators are
 * "--". Top() is compared with the top level alone, and built tells whether the last build
 * produced a menu. The tests change nodes, plug-ins, predefined variables or settings and then
 * build again, so what they expect belongs to the latest build. Ids() reduces a dump to its
 * command ids where labels do not matter.
 */
#include "LuTestVariableManager.h"
#include "LuWorkspaceCommandFixture.h"

#include <algorithm>

namespace {

// Lets an expected list stand inside EXPECT_EQ: a bare braced list cannot be passed there, as the
// macro would split it at its commas.
std::vector<std::string> Lines(std::initializer_list<const char *> lines)
{
    return std::vector<std::string>(lines.begin(), lines.end());
}

// The command ids of a dump, in order.
std::vector<unsigned> Ids(const std::vector<std::string> &lines)
{
    // Skips the indent and keeps lines whose first character is a digit; stoul stops at the
    // following space. "  4003 DirectX (off)" gives 4003, while "--" and "Add Variable >" give
    // nothing. The cast is needed because isdigit is undefined for negative char values.
    std::vector<unsigned> ids;
    for (const std::string &line : lines) {
        size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && isdigit(static_cast<unsigned char>(line[start])))
            ids.push_back(static_cast<unsigned>(std::stoul(line.substr(start))));
    }
    return ids;
}

// The edit items that With() puts after a node's own items. The workspace row does without them,
// as its menu offers just Rename and Paste.
const std::vector<std::string> kTail = {"4386 Rename\tF2", "4387 Cut\tCtrl-X", "4388 Copy\tCtrl-C",
                                        "4389 Paste\tCtrl-V", "4390 Delete\tDel"};

// Builds an expected top level: the node's own items, then the note item with its separator unless
// note is false, then the tail. A head of two lines thus becomes 2 + 2 + 5 = 9. Items that follow
// the tail, such as previews, are appended by the caller.
std::vector<std::string> With(std::vector<std::string> head, bool note = true)
{
    if (note) {
        head.push_back("4396 Add Note");
        head.push_back("--");
    }
    head.insert(head.end(), kTail.begin(), kTail.end());
    return head;
}

} // namespace

// The top level of each node kind's menu: items, order, check marks and enabled states.
TEST_F(LuWorkspaceCommandTest, MenusPerNodeKind)
{
    struct Case
    {
        const char *name;
        LuNode *node;
        std::vector<std::string> top;
    };
    // Shared by the workspace, group and effect rows. The pass row spells out its own list,
    // because references and shaders come between these items there.
    const std::vector<std::string> add = {"Add Variable >", "Add Texture >",
                                          "4394 Add Stream Mapping", "4395 Add Model"};
    std::vector<std::string> effect = {"4110 Set as Active Effect\tF3 [x]", "4108 Add Camera",
                                       "4109 Add Pass"};
    effect.insert(effect.end(), add.begin(), add.end());
    effect.insert(effect.end(), {"--", "4625 Print All Shaders...", "--"});
    std::vector<std::string> group = {"Add Effect >"};
    group.insert(group.end(), add.begin(), add.end());
    group.push_back("--");
    std::vector<std::string> workspace = {"Add Effect Group >", "Add Default Effect >"};
    workspace.insert(workspace.end(), add.begin(), add.end());
    workspace.insert(workspace.end(),
                     {"--", "4396 Add Note", "--", "4386 Rename...\tF2", "4389 Paste\tCtrl-V"});
    // The preview lines come after the edit items, so they are inserted behind the result of
    // With(). The small preview is off here because the texture is not loaded.
    std::vector<std::string> texture =
        With({"4330 Artist Variable", "Change Texture >", "Origin >", "--"});
    texture.insert(texture.end(), {"--", "5658 Preview: baseTex (off)", "Large Preview >"});
    std::vector<std::string> textureObject = With({"Add Texture Reference (off) >", "--"});
    textureObject.insert(textureObject.end(), {"--", "5658 Preview: baseTex (off)"});
    // Some ids serve several node kinds under different labels: 4385 toggles a pass, a boolean and
    // a screen target, and 4625 prints one shader or many. The two texture object rows show the
    // add popup off once a reference exists and on while there is none.
    const Case cases[] = {
        {"workspace", ws.workspace, workspace},
        {"group", ws.group, With(group)},
        {"active effect", ws.effect, With(effect)},
        {"pass with shaders and states", ws.pass,
         With({"4385 Enable / Disable Pass [x]", "Add Variable >", "Add Texture >",
               "4111 Add Render State Block (off)", "Add Vertex Shader (off) >",
               "Add Pixel Shader (off) >", "4112 Add Vertex Texture Object",
               "4113 Add Texture Object", "Add Camera Reference >",
               "4116 Add Stream Mapping Reference", "4168 Add Model Reference (off)",
               "4272 Add Render Target", "--", "4625 Print Shaders...", "--"})},
        {"boolean false", ws.flag,
         With({"4385 Toggle Boolean Value", "--", "4330 Artist Variable", "--"})},
        {"string: no note", ws.hiddenString, With({"4330 Artist Variable", "--"}, false)},
        {"float", ws.plainFloat, With({"4330 Artist Variable", "--"})},
        {"artist float", ws.artistFloat, With({"4330 Artist Variable [x]", "--"})},
        {"active camera", ws.camera, With({"4383 Set Active Camera [x]", "--"})},
        {"other camera", ws.otherCamera, With({"4383 Set Active Camera", "--"})},
        {"shader", ws.vertexShader, With({"4625 Print Shader...", "--"})},
        {"2D texture, not loaded: placeholder preview", ws.texture, texture},
        {"screen target", ws.screenTarget,
         With({"Reference Node (off) >", "--", "4385 Render To Screen [x]"}, false)},
        {"texture object with its reference", ws.textureObject, textureObject},
        {"vertex texture object", ws.vertexTextureObject, With({"Add Texture Reference >", "--"})},
        {"other node", ws.states, With({})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as whole lists, so an extra item, a changed order or a different check mark
        // fails the row.
        EXPECT_EQ(Top({c.node}), c.top);
        EXPECT_TRUE(built);
    }
}

// The popups of the add items and of the workspace hold the fixed ids of their commands.
TEST_F(LuWorkspaceCommandTest, AddPopupsHoldTheirCommands)
{
    std::vector<unsigned> ids = Ids(Menu({ws.workspace}));
    // Menu order, not numeric order: 4401 comes after 4410, for instance. Ids inside popups are
    // listed where their popup stands, and the last six are the workspace's own top-level items
    // from 4394 on, after the 4393 that closes the texture popup.
    std::vector<unsigned> expected = {4000, 4001, 4002, 4003, 4004, 4397, 4398, 4399, 4400,
                                      4402, 4403, 4404, 4405, 4407, 4408, 4409, 4410, 4401,
                                      4406, 4412, 4413, 4414, 4411, 4415, 4416, 4417, 4418,
                                      4393, 4394, 4395, 4396, 4386, 4389};
    EXPECT_EQ(ids, expected);
    // A pass gets no renderable texture; an OpenGL pass gets the GLSL shader kinds.
    std::vector<unsigned> pass = Ids(Menu({ws.pass}));
    EXPECT_EQ(std::count(pass.begin(), pass.end(), 4393u), 0);
    EXPECT_NE(std::find(pass.begin(), pass.end(), 4325u), pass.end());
    std::vector<std::string> gl = Menu({ws.glPass});
    // rfind with position 0 tests for a prefix, so the popup is found whether or not "(off)"
    // follows its label.
    EXPECT_NE(std::find_if(
                  gl.begin(), gl.end(),
                  [](const std::string &line) { return line.rfind("Add Vertex Program", 0) == 0; }),
              gl.end());
    std::vector<unsigned> glIds = Ids(gl);
    EXPECT_EQ(std::count(glIds.begin(), glIds.end(), 4112u), 0) << "vertex textures are D3D's";
}

TEST_F(LuWorkspaceCommandTest, SelectionsOfSeveralNodesAndTheArtView)
{
    // An empty dump does not mean that no menu was built: this pair yields no lines, yet built is
    // true. The plain float in the Art view below is the opposite case, where built is false.
    EXPECT_EQ(Menu({ws.workspace, ws.group}), std::vector<std::string>());
    EXPECT_TRUE(built);
    // With several nodes the items that act on one node drop out, Rename, Paste and the note
    // included; cut, copy and delete remain.
    EXPECT_EQ(Menu({ws.flag, ws.camera}),
              Lines({"4387 Cut\tCtrl-X", "4388 Copy\tCtrl-C", "4390 Delete\tDel"}));
    EXPECT_EQ(Menu({ws.flag, ws.camera}, false), std::vector<std::string>());
    // The second argument false asks for the Art view's menu. It keeps the active effect item,
    // without the shortcut text that the full menu shows.
    EXPECT_EQ(Menu({ws.effect}, false), Lines({"4110 Set as Active Effect [x]"}));
    EXPECT_EQ(Menu({ws.glEffect}, false), Lines({"4110 Set as Active Effect"}));
    Menu({ws.plainFloat}, false);
    EXPECT_FALSE(built) << "not artist-editable: no menu in the Art view";
    Menu({ws.pass}, false);
    EXPECT_FALSE(built);
    // An empty selection and a null one are both refused.
    std::vector<LuNode *> none;
    EXPECT_FALSE(menu.BuildContextMenu(&none, true));
    EXPECT_FALSE(menu.BuildContextMenu(nullptr, true));
}

TEST_F(LuWorkspaceCommandTest, DefaultEffectItemsFollowTheWorkspace)
{
    // Finds the popup under its enabled or its disabled title and returns that line with the two
    // items after it, so title and items are compared together.
    auto defaults = [this]() {
        std::vector<std::string> lines = Menu({ws.workspace});
        auto at = std::find(lines.begin(), lines.end(), "Add Default Effect >");
        auto off = std::find(lines.begin(), lines.end(), "Add Default Effect (off) >");
        auto it = at != lines.end() ? at : off;
        EXPECT_NE(it, lines.end());
        return std::vector<std::string>(it, it + 3);
    };
    EXPECT_EQ(defaults(), Lines({"Add Default Effect >", "  4003 DirectX", "  4004 OpenGL"}));
    auto *dx = new LuDirectXEffect;
    dx->SetName(u"Default_DirectX_Effect");
    ASSERT_TRUE(ws.workspace->AddDefaultEffect(dx));
    // One default effect turns off just its own item. The popup title goes off when both kinds
    // exist, as the last check shows.
    EXPECT_EQ(defaults(), Lines({"Add Default Effect >", "  4003 DirectX (off)", "  4004 OpenGL"}));
    auto *gl = new LuOpenGLEffect;
    gl->SetName(u"Default_OpenGL_Effect");
    ASSERT_TRUE(ws.workspace->AddDefaultEffect(gl));
    EXPECT_EQ(defaults(),
              Lines({"Add Default Effect (off) >", "  4003 DirectX (off)", "  4004 OpenGL (off)"}));
}

// Long lists stop at their range: 50 templates, 51 files, 51 reference targets.
TEST_F(LuWorkspaceCommandTest, ListsStopAtTheirLimits)
{
    // Two letters keep the 60 names distinct: i = 0 gives "Aa", 25 gives "Za", 26 gives "Ab" and
    // 59 gives "Hc". Sixty is more than each limit tested.
    for (int i = 0; i < 60; ++i) {
        menu.directXTemplates.push_back(u"Template" + std::u16string(1, u'A' + i % 26) +
                                        std::u16string(1, u'a' + i / 26));
        files->models.push_back(u"C:\\Media\\model" + std::u16string(1, u'A' + i % 26) +
                                std::u16string(1, u'a' + i / 26) + u".x");
    }
    std::vector<unsigned> ids = Ids(Menu({ws.workspace}));
    // Counts ids from first to last, both included.
    auto count = [&ids](unsigned first, unsigned last) {
        return std::count_if(ids.begin(), ids.end(),
                             [=](unsigned id) { return id >= first && id <= last; });
    };
    // The range 4006 to 4056 has room for 51 ids, but the template list ends at 50.
    EXPECT_EQ(count(4006, 4056), 50);
    EXPECT_EQ(*std::max_element(ids.begin(), ids.end()) >= 4471u, true);
    // 4421 to 4471 is exactly 51 ids, so the model list fills its range; the ids right after it
    // must stay unused.
    EXPECT_EQ(count(4421, 4471), 51);
    EXPECT_EQ(count(4472, 4474), 0) << "models never spill into the texture ids";

    // 60 cameras in the effect: a pass's camera reference popup lists 51 after its leading item.
    for (int i = 0; i < 60; ++i) {
        auto *camera = new LuCamera;
        camera->SetName(
            (u"Cam" + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'a' + i / 26)).c_str());
        ASSERT_TRUE(ws.effect->AddChild(camera));
    }
    std::vector<unsigned> pass = Ids(Menu({ws.emptyPass}));
    // The range holds 52 ids: 4221 to 4271 for the 51 listed targets, and 4272, which is the fixed
    // Add Render Target item and not a camera.
    EXPECT_EQ(std::count_if(pass.begin(), pass.end(),
                            [](unsigned id) { return id >= 4221 && id <= 4272; }),
              51 + 1)
        << "51 targets and the plain render target item";
    EXPECT_NE(std::find(pass.begin(), pass.end(), 4220u), pass.end());
    std::u16string name;
    // Asked of the menu just built for the pass: an id from the list gives the name of its target,
    // and 4220 gives none.
    ASSERT_TRUE(menu.GetItemData(4221, &name));
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(menu.GetItemData(4220, &name)) << "the leading item names no target";
}

TEST_F(LuWorkspaceCommandTest, MediaFileTexts)
{
    // With ".dds" added this makes a file name of 54 characters, over the limit of 48 by itself.
    const std::u16string fifty(50, u'n');
    struct Case
    {
        std::u16string path;
        // False gives the bare file name, true the path with its parts joined by '/'.
        bool paths;
        std::u16string text;
    } cases[] = {
        {u"C:\\Media\\Models\\Torus.x", false, u"Torus.x"},
        // Every part is kept, the empty one between the drive's ':' and '\' too.
        {u"C:\\Media\\Models\\Torus.x", true, u"C//Media/Models/Torus.x"},
        {u"Torus.x", true, u"Torus.x"},
        {u"Examples\\Media\\Models\\Torus.x", true, u"Examples/Media/Models/Torus.x"},
        {u"D:\\" + std::u16string(30, u'a') + u"\\" + std::u16string(20, u'b') + u"\\c.dds", true,
         u"D:/../" + std::u16string(20, u'b') + u"/c.dds"},
        {u"/home/" + std::u16string(45, u'u') + u"/tex/c.dds", true, u"../tex/c.dds"},
        // The file name alone is longer than the limit: still a file name, shortened.
        {u"C:\\Media\\" + fifty + u".dds", true,
         u"C:/../" + std::u16string(22, u'n') + u"..." + std::u16string(19, u'n') + u".dds"},
    };
    // Text beyond 48 characters loses leading folders. The D: path would take 60, so the 30
    // letters 'a' give way to ".." and 32 characters are left. A path without a drive starts with
    // ".." directly.
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestUtf8(c.path));
        std::u16string text = FormatMediaFileText(c.path, c.paths);
        EXPECT_EQ(LuTestUtf8(text), LuTestUtf8(c.text));
        // The longest row reaches this bound: a shortened name of 22 + 3 + 19 + 4 = 48 characters
        // behind the 6 of "C:/../".
        EXPECT_LE(text.size(), 48u + 6u);
    }
}

// The edit and plug-in items follow the host's plug-ins for the node.
TEST_F(LuWorkspaceCommandTest, EditAndPlugInItems)
{
    AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Float Editor", u"LuFloatVariable");
    std::vector<std::string> one = Menu({ws.plainFloat});
    EXPECT_EQ(std::vector<std::string>(one.end() - 2, one.end()),
              Lines({"--", "4391 Edit...\tEnter"}));
    // Editors for the base types LuVariable and LuNode fit a float variable too. Three fitting
    // editors bring up the Edit With popup, numbered from 5454 in the order they were added; the
    // generator gets its own popup and id range.
    AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Value Editor", u"LuVariable");
    AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Text Editor", u"LuNode");
    AddGenerator(u"Noise", u"LuFloatVariable", [](LuNode *) { return true; });
    std::vector<std::string> three = Menu({ws.plainFloat});
    EXPECT_EQ(
        std::vector<std::string>(three.end() - 9, three.end()),
        Lines({"--", "4391 Edit...\tEnter", "Edit With >", "  5454 Float Editor",
               "  5455 Value Editor", "  5456 Text Editor", "--", "Generator >", "  5505 Noise"}));
}

// Predefined entries: one id per entry whatever popup shows it, disabled when the name is
// taken, and the semantics a variable may take.
TEST_F(LuWorkspaceCommandTest, PredefinedVariablesAndSemantics)
{
    // An entry's position fixes its ids: 4630 + index in the add popups and 4888 + index among the
    // semantics. "time" is entry 5, hence 4635 and 4893. It is off in the add popup because the
    // effect already has a variable of that name.
    LuTestVariableManager predefined;
    predefined.Add(u"LuFloatVariable", u"fTime", u"Time");
    predefined.Add(u"LuBooleanVariable", u"bFlag", u"Flag");
    predefined.Add(u"LuMatrixVariable", u"matWorld", u"World");
    predefined.Add(u"LuFloat2Variable", u"vViewport", u"ViewportDimensions");
    predefined.Add(u"LuStringVariable", u"sOdd", u"Odd");
    predefined.Add(u"LuFloatVariable", u"time", u"Clock");
    host->predefinedVariables = &predefined;

    std::vector<std::string> lines = Menu({ws.effect});
    // Finds the popup of a kind, goes to the next Predefined line and collects the lines indented
    // by at least six spaces below it, with that indent removed. The first shallower line ends the
    // list.
    auto popup = [&lines](const std::string &kind) {
        std::vector<std::string> items;
        auto it = std::find(lines.begin(), lines.end(), "  " + kind + " >");
        EXPECT_NE(it, lines.end()) << kind;
        auto at = std::find(it, lines.end(), "    Predefined >");
        for (++at; at != lines.end() && at->rfind("      ", 0) == 0; ++at)
            items.push_back(at->substr(6));
        return items;
    };
    EXPECT_EQ(popup("Float"), Lines({"4630 fTime     (Semantic: Time)",
                                     "4633 vViewport     (Semantic: ViewportDimensions)",
                                     "4635 time     (Semantic: Clock) (off)"}));
    EXPECT_EQ(popup("Boolean"), Lines({"4631 bFlag     (Semantic: Flag)"}));
    // The popup lambda would run on into the next kind's Predefined line here, so the search is
    // bounded by the Float popup, which follows Integer.
    auto integer = std::find(lines.begin(), lines.end(), "  Integer >");
    auto floats = std::find(lines.begin(), lines.end(), "  Float >");
    EXPECT_EQ(std::find(integer, floats, "    Predefined >"), floats) << "no integer entries";
    std::vector<unsigned> ids = Ids(lines);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 4634u), 0) << "the string entry shows nowhere";

    std::vector<std::string> semantic = Menu({ws.plainFloat});
    auto at = std::find(semantic.begin(), semantic.end(), "Variable Semantic >");
    ASSERT_NE(at, semantic.end());
    // Only entries of the variable's own type are offered: 4891, the float2 entry's semantic, does
    // not appear between 4888 and 4893, although the Float add popup lists that entry.
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 5),
              Lines({"  4887 Clear Semantic", "  --", "  4888 Time", "  4893 Clock"}));
    // A variable of a kind no entry has gets no semantic popup.
    std::vector<std::string> count = Menu({ws.integer});
    EXPECT_EQ(std::find(count.begin(), count.end(), "Variable Semantic >"), count.end());
    // The manager is a local object, so the host must let go of it before the test returns.
    host->predefinedVariables = nullptr;
}

// Previews follow the thumbnail setting; before a texture is known its large text says so.
TEST_F(LuWorkspaceSettingsTest, TexturePreviewsFollowTheSetting)
{
    EXPECT_EQ(LuTestUtf8(LargePreviewText(ws.texture)),
              "Large Preview: baseTex\nTexture: (Unknown Dimensions)\nFormat: Unknown "
              "Format\nFile Name: \"\"");
    std::vector<unsigned> ids = Ids(Menu({ws.texture}));
    // Both preview items carry the same id, so a count of 2 means that each is present.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 5658u), 2) << "small and large item";
    WorkspaceViewFlags flags;
    flags.showTextureThumbnails = false;
    ASSERT_TRUE(SaveWorkspaceProperties(flags));
    // The saved setting is tested on a new menu object, built and dumped directly instead of
    // through Menu().
    CLuWorkspaceEditorMenu fresh;
    std::vector<LuNode *> nodes{ws.texture};
    ASSERT_TRUE(fresh.BuildContextMenu(&nodes, true));
    std::vector<std::string> lines;
    LuDumpMenu(fresh.Model(), 0, &lines);
    std::vector<unsigned> without = Ids(lines);
    EXPECT_EQ(std::count(without.begin(), without.end(), 5658u), 0);
    // Writes the default flags back over the changed thumbnail setting.
    SaveWorkspaceProperties(WorkspaceViewFlags());
}
