// The plug-in manager over real plug-in libraries built beside the tests: binding, the version
// and type checks, the lists and the fixed places of built-in plug-ins, node handling, and the
// order of freeing and unloading, recorded by the libraries themselves.
#include "CLuPlugInManager.h"

#include "Lu2DTextureVariable.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuEffectWorkspace.h"
#include "LuPath.h"
#include "LuRenderableTexture.h"
#include "LuTestHost.h"
#include "LuUnicode.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::string> events;
}

// Called by the test plug-in libraries; the test program exports it to them.
extern "C" __attribute__((visibility("default"))) void LuTestPlugInRecord(const char *event)
{
    events.push_back(event);
}

namespace {

class CLuPlugInManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        events.clear();
        char pattern[] = "/tmp/luplugins"
                         "XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        manager.SetReportSink(
            [this](const std::u16string &text) { reports.push_back(LuUtf16ToUtf8(text)); });
    }
    void TearDown() override
    {
        manager.UnloadPlugIns();
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Copies the named test libraries into the scratch plug-in folder.
    void Install(const std::vector<std::string> &names)
    {
        for (const std::string &name : names)
            ASSERT_TRUE(LuPathCopyFile(LuUtf8ToUtf16(LU_TEST_PLUGIN_DIR "/" + name + ".so"),
                                       LuUtf8ToUtf16(dir + "/" + name + ".so"), false))
                << name;
    }
    std::u16string Folder() const { return LuUtf8ToUtf16(dir + "/"); }
    static std::vector<std::string> Names(const CLuPlugInList &list)
    {
        std::vector<std::string> names;
        for (CLuPlugInData *record : list)
            names.push_back(LuUtf16ToUtf8(record->info.name));
        return names;
    }
    size_t Count(const std::string &event) const
    {
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }

    std::string dir;
    CLuPlugInManager manager;
    std::vector<std::string> reports;
};

TEST_F(CLuPlugInManagerTest, AnEmptyFolderLoadsNothing)
{
    EXPECT_FALSE(manager.LoadPlugIns(Folder()));
    EXPECT_TRUE(manager.GetMasterList().empty());
    LuEffectWorkspace workspace;
    EXPECT_EQ(manager.FindPlugInForNode(1, &workspace), nullptr);
    EXPECT_TRUE(manager.GetWorkspaceEditorPlugIns(u"LuWorkspace").empty());
    manager.Broadcast(4, 0, 0, nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager.LoadPlugIns(LuUtf8ToUtf16(dir + "/missing/")));
}

TEST_F(CLuPlugInManagerTest, RefusedLibrariesAndPlugInsAreFreedAndNamed)
{
    Install({"MissingExport", "InitFails", "OldVersion", "BadType", "NegativeType", "EditorA"});
    ASSERT_TRUE(manager.LoadPlugIns(Folder()));
    EXPECT_EQ(Names(manager.GetMasterList()), (std::vector<std::string>{"EditorA"}));
    // A library lacking an entry point: none of its functions is called.
    for (const std::string &event : events)
        EXPECT_EQ(event.rfind("MissingExport", 0), std::string::npos) << event;
    // A failed initialisation is undone exactly once before the library goes.
    EXPECT_EQ(Count("InitFails LuUninitializePlugInDLL"), 1u);
    EXPECT_EQ(Count("InitFails Initialize 0"), 0u);
    // Wrong version or type: initialised, then given back.
    for (const char *name : {"OldVersion", "BadType", "NegativeType"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Count(std::string(name) + " Initialize 0"), 1u);
        EXPECT_EQ(Count(std::string(name) + " LuFreePlugIn 0"), 1u);
    }
    ASSERT_EQ(reports.size(), 5u);
    std::string all;
    for (const std::string &report : reports)
        all += report + "\n";
    for (const char *name :
         {"MissingExport.so", "InitFails.so", "\"OldVersion\"", "\"BadType\"", "\"NegativeType\""})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    EXPECT_NE(all.find("version 1.5"), std::string::npos);
}

TEST_F(CLuPlugInManagerTest, ListsOrderAndNodeHandling)
{
    Install({"EditorA", "TextureViewer", "EditorB", "WorkspaceEditor", "Viewers", "KitPlugIn"});
    ASSERT_TRUE(manager.LoadPlugIns(Folder()));
    // Sorted load order: EditorA, EditorB, KitPlugIn, TextureViewer, Viewers, WorkspaceEditor;
    // then the workspace editor to the front and the texture viewer to the back.
    EXPECT_EQ(Names(manager.GetMasterList()),
              (std::vector<std::string>{"WorkspaceEditor", "EditorA", "EditorB", "Kit", "Viewers",
                                        "Viewers", "TextureViewer"}));
    EXPECT_EQ(Names(manager.GetTypeList(1)),
              (std::vector<std::string>{"EditorA", "EditorB", "TextureViewer"}));
    EXPECT_EQ(manager.GetTypeList(5).size(), 2u); // one library, two objects
    EXPECT_TRUE(manager.GetTypeList(9).empty());

    LuTestHost host;
    ASSERT_TRUE(LuEffectInit());
    {
        Lu2DTextureVariable texture;
        LuRenderableTexture renderable;
        LuEffectWorkspace workspace;
        ASSERT_NE(manager.FindPlugInForNode(1, &texture), nullptr);
        EXPECT_EQ(LuUtf16ToUtf8(manager.FindPlugInForNode(1, &texture)->info.name), "EditorA");
        // A base class listed does not cover renderable textures; listing the class itself does.
        ASSERT_NE(manager.FindPlugInForNode(1, &renderable), nullptr);
        EXPECT_EQ(LuUtf16ToUtf8(manager.FindPlugInForNode(1, &renderable)->info.name), "EditorB");
        EXPECT_EQ(manager.FindPlugInForNode(1, &workspace), nullptr);
        EXPECT_EQ(manager.FindPlugInForNode(42, &texture), nullptr);
    }
    LuEffectUninitialize();

    EXPECT_EQ(manager.GetWorkspaceEditorPlugIns(u"workspaceeditor.SO").size(), 1u);
    EXPECT_EQ(manager.GetWorkspaceEditorPlugIns(u"WorkspaceEditor").size(), 1u);
    EXPECT_EQ(manager.GetWorkspaceEditorPlugIns(u"EditorA").size(), 0u);
    EXPECT_NE(manager.FindDLLData(u"EDITORA.so"), nullptr);

    events.clear();
    manager.BroadcastToType(5, 77, 0, 0, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Viewers Message 77", "Viewers Message 77"}));
    events.clear();
    manager.Broadcast(78, 0, 0, nullptr);
    EXPECT_EQ(events.front(), "WorkspaceEditor Message 78");
    EXPECT_EQ(events.back(), "TextureViewer Message 78");

    // Every object goes before the first library: type lists 0, 7, 1, 2, 5, ... then the
    // libraries in load order.
    events.clear();
    manager.UnloadPlugIns();
    std::vector<std::string> expected = {"EditorA LuFreePlugIn 0",
                                         "EditorA Uninitialize 0",
                                         "EditorB LuFreePlugIn 0",
                                         "EditorB Uninitialize 0",
                                         "TextureViewer LuFreePlugIn 0",
                                         "TextureViewer Uninitialize 0",
                                         "WorkspaceEditor LuFreePlugIn 0",
                                         "WorkspaceEditor Uninitialize 0",
                                         "Viewers LuFreePlugIn 0",
                                         "Viewers Uninitialize 0",
                                         "Viewers LuFreePlugIn 1",
                                         "Viewers Uninitialize 1",
                                         "Kit Uninitialize",
                                         "EditorA LuUninitializePlugInDLL",
                                         "EditorB LuUninitializePlugInDLL",
                                         "TextureViewer LuUninitializePlugInDLL",
                                         "Viewers LuUninitializePlugInDLL",
                                         "WorkspaceEditor LuUninitializePlugInDLL"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(manager.GetMasterList().empty());
    EXPECT_TRUE(manager.GetLibraries().empty());
}

TEST_F(CLuPlugInManagerTest, TheKitHandsOutOneObjectAndFreesItOnce)
{
    Install({"KitPlugIn"});
    ASSERT_TRUE(manager.LoadPlugIns(Folder()));
    CLuPlugInDLLData *library = manager.FindDLLData(u"KitPlugIn");
    ASSERT_NE(library, nullptr);
    ILuPlugIn *first = nullptr;
    ILuPlugIn *fifth = nullptr;
    library->getPlugIn(0, &first);
    library->getPlugIn(5, &fifth);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, fifth);
    EXPECT_EQ(library->getNumPlugIns(), 1);
    library->freePlugIn(first);
    library->freePlugIn(first);
    EXPECT_EQ(Count("Kit Uninitialize"), 1u);
    ILuPlugIn *after = nullptr;
    library->getPlugIn(0, &after);
    EXPECT_EQ(after, nullptr);
    // The manager's record must not give the object back a second time.
    manager.GetMasterList().front()->plugIn = nullptr;
}

} // namespace
