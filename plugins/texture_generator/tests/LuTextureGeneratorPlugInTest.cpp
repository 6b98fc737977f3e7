// The texture generator's plug-in and modules on the core's test host, with windows that record
// what they are asked: which nodes it generates, its messages, the question on closing, the
// records of open windows in the workspace's settings, and the library's entry points.
#include "LuCubemapVariable.h"
#include "LuEditorSettings.h"
#include "LuEditorTestFixture.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuPlugInData.h"
#include "LuRenderableTexture.h"
#include "LuScriptedUiServices.h"
#include "LuTextureGeneratorFakeWindow.h"
#include "LuTextureGeneratorIDs.h"

#include <algorithm>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The real plug-in and its modules run here; only the windows and the user's answers are replaced.
// The plug-in, the scripted services and the window record are members, and gtest builds a new
// fixture object for each test, so nothing carries over. The host and the services hold plain
// pointers to these members, which is why TearDown has to withdraw them.
class LuTextureGeneratorPlugInTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        host->AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        LuSetUiServices(&ui);
        plugIn.Initialize();
        // From here on a request for a window makes a LuFakeGeneratorWindow, so the tests need no
        // display and can read what was asked of it.
        windows.Install(plugIn);
        host->AddPlugIn(&plugIn);
        texture = nodes.texture;
    }
    void TearDown() override
    {
        // The plug-in is shut down while the host and the UI services are still in place. Then the
        // host's list and the services pointer are cleared, because both refer to members of this
        // fixture that are about to go, and the base class comes down last.
        plugIn.Uninitialize();
        host->plugIns.clear();
        LuSetUiServices(nullptr);
        LuEditorTest::TearDown();
    }

    // The message takes the host's broadcast route to the plug-in, as one from the application
    // would. With the default null sender it does not count as the plug-in's own message.
    void Send(int message, intptr_t param1, intptr_t param2 = 0, const LuPlugInID *sender = nullptr)
    {
        host->Broadcast(message, param1, param2, sender);
    }
    // A plain nullptr selects this overload, because it converts to a node pointer but not to an
    // integer; the message then carries 0. To reach the other overload with a zero, a test has to
    // write intptr_t(0).
    void Send(int message, LuNode *node) { Send(message, reinterpret_cast<intptr_t>(node)); }

    // Null when the node has no module, which is how the tests check that a module is gone.
    LuTextureGeneratorModule *ModuleOf(LuNode *node)
    {
        return static_cast<LuTextureGeneratorModule *>(plugIn.Modules().FindModule(node));
    }

    // Stored generator data on a texture, as a window would have written it.
    void Store(LuTextureVariable *target, const LuTextureGeneratorSettings &settings)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on after the failure is reported.
        ASSERT_TRUE(LuWriteGeneratorData(target, settings, nullptr));
    }

    LuScriptedUiServices ui;
    LuTextureGeneratorPlugIn plugIn;
    LuFakeGeneratorWindows windows;
    Lu2DTextureVariable *texture = nullptr;
};

} // namespace

TEST_F(LuTextureGeneratorPlugInTest, DescriptorNamesTheThreeTextureClasses)
{
    LuPlugInInfo *info = plugIn.GetPlugInInfo();
    EXPECT_EQ(LU_PLUGIN_TYPE_GENERATOR, info->plugInType);
    EXPECT_EQ("Procedural Texture Generator", LuTestText(std::u16string(info->name)));
    // This one is an ASSERT because the entries 0 to 2 are read straight after it.
    ASSERT_EQ(3, info->numNodeTypes);
    EXPECT_EQ("Lu2DTextureVariable", LuTestText(info->nodeTypes[0]));
    EXPECT_EQ("Lu3DTextureVariable", LuTestText(info->nodeTypes[1]));
    EXPECT_EQ("LuCubemapVariable", LuTestText(info->nodeTypes[2]));
    EXPECT_EQ(1, info->majorVersion);
    EXPECT_EQ(6, info->minorVersion);
}

TEST_F(LuTextureGeneratorPlugInTest, GenerateTakesOnlyTheThreeTextureClasses)
{
    LuRenderableTexture *renderable = new LuRenderableTexture;
    ASSERT_TRUE(nodes.effect->AddChild(renderable));
    // None of the three refused requests, null, a renderable texture and a float, may leave a
    // module or a window behind.
    EXPECT_FALSE(plugIn.Generate(nullptr, false));
    EXPECT_FALSE(plugIn.Generate(renderable, false)) << "a renderable texture is refused";
    EXPECT_FALSE(plugIn.Generate(nodes.plainFloat, false));
    EXPECT_EQ(0, plugIn.Modules().GetNumModules());
    EXPECT_TRUE(windows.made.empty());

    // A texture with a file is never regenerated silently; without data, nothing happens.
    texture->SetFileName(u"base.tga", false);
    // The two silent calls fail for different reasons: first because of the file name, then, with
    // the name emptied, because the texture has no generator data.
    EXPECT_FALSE(plugIn.Generate(texture, true));
    texture->SetFileName(u"", false);
    EXPECT_FALSE(plugIn.Generate(texture, true));
    EXPECT_TRUE(windows.made.empty()) << "a silent call opens no window";
    EXPECT_EQ(1, plugIn.Modules().GetNumModules()) << "its module stays registered";
}

TEST_F(LuTextureGeneratorPlugInTest, FromTheTreeTheWindowOpensOnceAndNothingIsGenerated)
{
    LuTextureGeneratorSettings settings;
    // The stored function is complete code, so there is something that could be generated. The
    // empty output after opening therefore shows that nothing was run.
    settings.code = u"float4 F(float2 p : POSITION) : COLOR { return 1; }";
    settings.entryPoint = u"F";
    Store(texture, settings);
    host->output.clear();

    ASSERT_TRUE(plugIn.Generate(texture, false));
    ASSERT_EQ(1u, windows.made.size());
    // The window the module holds must be the very object the factory handed out.
    EXPECT_EQ(ModuleOf(texture)->GetGeneratorWindow(), windows.Last());
    EXPECT_TRUE(host->output.empty()) << "opening the window generates nothing";

    // The second request activates the same window.
    ASSERT_TRUE(plugIn.Generate(texture, false));
    EXPECT_EQ(1u, windows.made.size());
    EXPECT_EQ("activate", windows.log.back());

    // A window that cannot be made leaves no module behind.
    windows.refuse = true;
    LuCubemapVariable *cube = new LuCubemapVariable(u"sky", nullptr);
    ASSERT_TRUE(nodes.effect->AddChild(cube));
    // With refuse set, the factory returns null. Unlike the silent calls above, whose module stays
    // registered after a failure, a failed opening has to take its module away again.
    EXPECT_FALSE(plugIn.Generate(cube, false));
    EXPECT_EQ(nullptr, ModuleOf(cube));
}

TEST_F(LuTextureGeneratorPlugInTest, SilentRegenerationOfEmptyCodeWritesNothing)
{
    // Default settings carry no code, so the data node exists but there is nothing to compile, and
    // the call has to stop before it writes a line.
    Store(texture, LuTextureGeneratorSettings());
    host->output.clear();
    EXPECT_FALSE(plugIn.Generate(texture, true));
    EXPECT_TRUE(host->output.empty()) << LuTestText(host->output);

    // Data of another plug-in is not this generator's to run.
    LuPlugInData *data = LuFindGeneratorData(texture);
    ASSERT_NE(nullptr, data);
    LuGUID other = LU_PLUGIN_ID_TEXTURE_GENERATOR;
    // This flips the top bit of the id's last byte, so the id differs only at its very end and has
    // to be compared in full.
    other.Data4[7] ^= 0x80;
    data->SetPlugInID(other);
    // The node now holds code, so the refusal that follows is due to the foreign id and no longer
    // to the empty text.
    data->SetTextDataBlock(u"float4 F() : COLOR { return 1; }");
    EXPECT_FALSE(plugIn.Generate(texture, true));
    EXPECT_TRUE(host->output.empty());
}

TEST_F(LuTextureGeneratorPlugInTest, ModuleMessagesReachTheWindowAndStoreItsSettings)
{
    ASSERT_TRUE(plugIn.Generate(texture, false));
    LuFakeGeneratorWindow *window = windows.Last();
    LuTextureGeneratorModule *module = ModuleOf(texture);
    // The fake window's settings are written directly, standing for what a user typed into the
    // controls.
    window->settings.code = u"code";
    window->settings.entryPoint = u"Entry";
    window->settings.width = 32;
    // Opening the window may have left entries in the log, and the comparison below expects an
    // exact list.
    windows.log.clear();

    // The plug-in's own broadcasts answer 1 and go no further.
    EXPECT_EQ(1, module->MessageHandler(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(texture), 0,
                                        &LU_PLUGIN_ID_TEXTURE_GENERATOR));
    EXPECT_TRUE(windows.log.empty());
    // An update that names no node is answered with 0, unlike the messages around it.
    EXPECT_EQ(0, module->MessageHandler(LU_MSG_NODE_UPDATED, 0, 0, nullptr));
    EXPECT_EQ(1, module->MessageHandler(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(texture), 0,
                                        nullptr));
    EXPECT_EQ(1, module->MessageHandler(LU_MSG_GOTO_SHADER_LINE, 0, 0, nullptr))
        << "codes above 40 are not the module's";
    // Four messages were sent and only the third, a texture update from another sender, reached
    // the window. The plug-in's own update, the one without a node and the shader line message
    // left no entry.
    EXPECT_EQ((std::vector<std::string>{"refresh"}), windows.log);

    // Commit changes (39) stores the window's settings in the texture.
    Send(LU_MSG_COMMIT_CHANGES, nullptr);
    // The values are read back from the texture's data node, not from the window, so they prove
    // that the commit stored them.
    LuTextureGeneratorSettings stored;
    LuReadGeneratorData(LuFindGeneratorData(texture), &stored);
    EXPECT_EQ("code", LuTestText(stored.code));
    EXPECT_EQ("Entry", LuTestText(stored.entryPoint));
    EXPECT_EQ(32, stored.width);

    // Save state (40): the settings are stored and the open window recorded.
    window->settings.width = 64;
    Send(LU_MSG_SAVE_STATE, nullptr);
    LuReadGeneratorData(LuFindGeneratorData(texture), &stored);
    EXPECT_EQ(64, stored.width);
    LuRegistryBranch *open = LuFindRegistryBranch(LuEditorFindSection(LU_TEXTURE_GENERATOR_SECTION),
                                                  LU_TEXTURE_GENERATOR_OPEN_EDITORS);
    // The open window is recorded under the texture's full name chain, as a child branch named
    // after it.
    EXPECT_EQ((std::vector<std::string>{LuTestText(texture->GetNameChain())}), ChildNames(open));

    // The texture's removal closes the window and the module goes with it.
    Send(LU_MSG_NODE_REMOVED, texture);
    EXPECT_TRUE(window->destroyed);
    EXPECT_EQ(nullptr, ModuleOf(texture));
}

TEST_F(LuTextureGeneratorPlugInTest, ClosingAsksOnlyWhenTheSettingsDiffer)
{
    LuTextureGeneratorSettings shown;
    shown.code = u"line 1\nline 2";
    shown.entryPoint = u"Fill";
    shown.width = shown.height = shown.depth = 128;
    shown.mipmapCode = 1;
    LuTextureGeneratorSettings storedCrLf = shown;
    // The same two lines with CR LF between them. The window's text uses a bare LF, and the
    // difference must not count as a change.
    storedCrLf.code = u"line 1\r\nline 2";
    // These are the values the fake window starts with: 128 for the sizes, a mipmap code of 1 and
    // no code. They stand for a window nobody has touched.
    LuTextureGeneratorSettings untouched;
    untouched.width = untouched.height = untouched.depth = 128;
    untouched.mipmapCode = 1;
    LuTextureGeneratorSettings changed = shown;
    changed.width = 64;

    // The answer serves twice: any value but 0 means one question is expected, and that value is
    // what the user replies. storedAfter asks for the node's settings to equal the window's
    // afterwards, which is the case only for Yes.
    const struct
    {
        const char *name;
        bool hasData;
        LuTextureGeneratorSettings stored;
        LuTextureGeneratorSettings window;
        int answer; // 0: no question expected
        bool storedAfter;
    } cases[] = {
        {"same settings", true, shown, shown, 0, false},
        {"same code, other line ends", true, storedCrLf, shown, 0, false},
        {"a size differs, Yes", true, shown, changed, LU_IDYES, true},
        {"a size differs, No", true, shown, changed, LU_IDNO, false},
        {"no data, untouched window", false, {}, untouched, 0, false},
        {"no data, the default function shown, Yes", false, {}, shown, LU_IDYES, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one texture, so data left by the previous case is deleted before the
        // next one stores its own or goes without.
        if (LuPlugInData *old = LuFindPlugInData(texture))
            texture->DeleteChild(old);
        if (c.hasData)
            Store(texture, c.stored);
        // The previous case closed its window and lost its module, so this opens a new window and
        // does not just activate the old one.
        ASSERT_TRUE(plugIn.Generate(texture, false));
        LuFakeGeneratorWindow *window = windows.Last();
        window->settings = c.window;
        ui.ClearCalls();
        // The reply must be queued before the window closes, because the question is asked and
        // answered inside UserClose. Nothing is queued where no question is expected.
        if (c.answer)
            ui.QueueMessageBoxResult(c.answer);
        window->UserClose();
        std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
        // The count is an ASSERT because the first box is read right after it.
        ASSERT_EQ(c.answer ? 1u : 0u, boxes.size());
        if (c.answer) {
            EXPECT_EQ("Would you like to save texture generation data in the texture node?",
                      LuTestText(boxes[0].text));
            // The flags may also carry an icon or a default button; the mask leaves only the kind
            // of buttons.
            EXPECT_EQ(LU_MB_YESNO, boxes[0].flags & LU_MB_TYPEMASK);
        }
        LuTextureGeneratorSettings now;
        LuReadGeneratorData(LuFindGeneratorData(texture), &now);
        if (c.storedAfter) {
            EXPECT_TRUE(now == c.window);
        } else if (!c.hasData) {
            EXPECT_EQ(nullptr, LuFindGeneratorData(texture));
        }
        EXPECT_EQ(nullptr, ModuleOf(texture)) << "the closed window's module is gone";
    }
}

TEST_F(LuTextureGeneratorPlugInTest, OpenWindowsAreRecordedAndReopenedWithTheWorkspace)
{
    // Two windows on textures of different classes are opened, so both the number and the order of
    // the records can be checked.
    LuCubemapVariable *cube = new LuCubemapVariable(u"sky", nullptr);
    ASSERT_TRUE(nodes.effect->AddChild(cube));
    ASSERT_TRUE(plugIn.Generate(texture, false));
    ASSERT_TRUE(plugIn.Generate(cube, false));
    windows.log.clear();
    Send(LU_MSG_SAVE_STATE, nullptr);
    // The placement is asked for once per open window.
    EXPECT_EQ(2, std::count(windows.log.begin(), windows.log.end(), "placement"));

    LuRegistryBranch *section = LuEditorFindSection(LU_TEXTURE_GENERATOR_SECTION);
    LuRegistryBranch *open = LuFindRegistryBranch(section, LU_TEXTURE_GENERATOR_OPEN_EDITORS);
    ASSERT_NE(nullptr, open);
    // The records are in the order in which the windows were opened: the 2D texture first, then
    // the cube map.
    EXPECT_EQ((std::vector<std::string>{LuTestText(texture->GetNameChain()),
                                        LuTestText(cube->GetNameChain())}),
              ChildNames(open));
    // An entry naming nothing (a node gone since) and a stale placement.
    LuRegistryBranch *stale = new LuRegistryBranch;
    stale->SetName(u"Nowhere.Gone");
    ASSERT_TRUE(open->AddChild(stale));
    LuRegistryBranch *placements = LuFindOrAddRegistryBranch(
        section, LU_TEXTURE_GENERATOR_PLACEMENTS, LU_REGISTRY_ADD_ANNOUNCED);
    LuRegistryBranch *stalePlacement = new LuRegistryBranch;
    stalePlacement->SetName(u"Nowhere.Else");
    ASSERT_TRUE(placements->AddChild(stalePlacement));

    // Closing the editors closes both windows; loading the workspace reopens them.
    Send(LU_MSG_CLOSE_EDITORS, nullptr);
    EXPECT_EQ(0, plugIn.Modules().GetNumModules());
    // Closed windows can still be inspected because the test's list keeps the objects; closing
    // only sets their flag.
    EXPECT_TRUE(windows.made[0]->destroyed && windows.made[1]->destroyed);
    Send(LU_MSG_WORKSPACE_LOADED, nullptr);
    // Four is the two closed windows plus the two reopened ones. The entry for Nowhere.Gone adds
    // none.
    ASSERT_EQ(4u, windows.made.size());
    // The windows come back in the recorded order, so the third one made belongs to the 2D texture
    // and the fourth to the cube map.
    EXPECT_EQ(ModuleOf(texture)->GetGeneratorWindow(), windows.made[2].get());
    EXPECT_EQ(ModuleOf(cube)->GetGeneratorWindow(), windows.made[3].get());
    // The same branch object is read again after loading. The stale entry has gone from it, and
    // the two valid ones keep their order.
    EXPECT_EQ((std::vector<std::string>{LuTestText(texture->GetNameChain()),
                                        LuTestText(cube->GetNameChain())}),
              ChildNames(open));
    // The fake windows only note a request to save their placement and write no entry, so the
    // stale one was the only one here and its removal leaves the list empty.
    EXPECT_EQ(std::vector<std::string>{}, ChildNames(placements));
}

TEST_F(LuTextureGeneratorPlugInTest, EntriesFollowRenamesAndRemovals)
{
    LuRegistryBranch *placement = LuEditorEnsureNodeEntry(
        LU_TEXTURE_GENERATOR_SECTION, LU_TEXTURE_GENERATOR_PLACEMENTS, texture, nullptr);
    ASSERT_NE(nullptr, placement);
    // A sibling effect whose name begins with the effect's name keeps its entries.
    LuRegistryBranch *sibling = new LuRegistryBranch;
    const std::u16string effectChain = LuStdString(nodes.effect->GetNameChain());
    // For an effect Ws.Grp.Fx the sibling's entry would be Ws.Grp.Fxx.tex. It shares the leading
    // characters, but no dot follows them, so it is not a node below the effect.
    sibling->SetName((effectChain + u"x.tex").c_str());
    ASSERT_TRUE(placement->GetParent()->AddChild(sibling));

    // The old name is copied before the rename, because the message passes its address and the
    // node itself no longer knows it by then.
    LuString<LuWChar> oldName = nodes.effect->GetName();
    nodes.effect->SetName(u"Renamed");
    Send(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(nodes.effect),
         reinterpret_cast<intptr_t>(&oldName));
    // The pointer obtained before the rename is still the one checked: the entry's name was
    // changed in place. It belongs to a texture below the renamed effect, so entries of
    // descendants follow too.
    EXPECT_EQ(LuTestText(texture->GetNameChain()), LuTestText(placement->GetName()));
    EXPECT_EQ(LuTestText(effectChain + u"x.tex"), LuTestText(sibling->GetName()));

    // Removing the texture purges its entry.
    nodes.effect->RemoveChild(texture);
    Send(LU_MSG_NODE_REMOVED, texture);
    LuRegistryBranch *placements = LuFindRegistryBranch(
        LuEditorFindSection(LU_TEXTURE_GENERATOR_SECTION), LU_TEXTURE_GENERATOR_PLACEMENTS);
    // Only the removed texture's name must be absent. The sibling's entry may remain, as its name
    // does not contain baseTex.
    for (const std::string &name : ChildNames(placements))
        EXPECT_EQ(std::string::npos, name.find("baseTex")) << name;
    delete texture;
    // The fixture's pointer is cleared so that nothing later in the fixture reaches the deleted
    // texture.
    nodes.texture = nullptr;
}

TEST_F(LuTextureGeneratorPlugInTest, CompileLinesComeBackToTheTexturesWindow)
{
    ASSERT_TRUE(plugIn.Generate(texture, false));
    windows.log.clear();
    LuGotoShaderLineData record = {texture, nullptr, 3, u"error"};
    Send(LU_MSG_GOTO_SHADER_LINE, reinterpret_cast<intptr_t>(&record));
    // This record belongs to a node without a window. Its different line number would show up in
    // the log if it were delivered to the texture's window.
    LuGotoShaderLineData other = {nodes.plainFloat, nullptr, 5, u"error"};
    Send(LU_MSG_GOTO_SHADER_LINE, reinterpret_cast<intptr_t>(&other));
    // A message without a record must be ignored, not read through its null pointer.
    Send(LU_MSG_GOTO_SHADER_LINE, intptr_t(0));
    EXPECT_EQ((std::vector<std::string>{"line 3"}), windows.log);
}

TEST(LuTextureGeneratorLibrary, FreesOnlyItsOwnPlugInObject)
{
    // With RTLD_NOW an unresolved symbol makes the load fail here, where dlerror can name it, and
    // not at some later call. RTLD_LOCAL keeps the library's symbols out of the lookup for
    // libraries loaded afterwards.
    void *library = dlopen(LU_TEXTURE_GENERATOR_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto init = reinterpret_cast<LuInitPlugInDLLProc>(dlsym(library, "LuInitPlugInDLL"));
    auto count = reinterpret_cast<LuGetNumPlugInsProc>(dlsym(library, "LuGetNumPlugIns"));
    auto get = reinterpret_cast<LuGetPlugInProc>(dlsym(library, "LuGetPlugIn"));
    auto release = reinterpret_cast<LuFreePlugInProc>(dlsym(library, "LuFreePlugIn"));
    auto uninit =
        reinterpret_cast<LuUninitializePlugInDLLProc>(dlsym(library, "LuUninitializePlugInDLL"));
    // The entry points are called through these pointers, so a missing one has to end the test
    // here.
    ASSERT_TRUE(init && count && get && release && uninit);
    ASSERT_TRUE(init());
    EXPECT_EQ(1, count());
    ILuPlugIn *first = nullptr, *any = nullptr;
    get(0, &first);
    get(7, &any);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, any) << "every index hands out the one object";

    // An object of the same class, but created by the test on its own stack. Deleting it would be
    // an error, so the library has to tell objects apart by address and not by type.
    LuTextureGeneratorPlugIn foreign;
    release(&foreign);
    ILuPlugIn *still = nullptr;
    get(0, &still);
    EXPECT_EQ(first, still) << "another object is not this library's to free";
    release(first);
    // The variable starts with the old, non-null pointer, so the null found afterwards must have
    // been written by the call.
    ILuPlugIn *after = first;
    get(0, &after);
    EXPECT_EQ(nullptr, after);
    // The library is shut down before it is unloaded; after dlclose none of the function pointers
    // above may be used.
    uninit();
    dlclose(library);
}
