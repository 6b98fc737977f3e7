// The application object's workspace-level behaviour without a display: command enabling with
// and without a workspace, a fresh workspace and its reset broadcast, the preferences applied
// to the refresh timers, and the loader front ends over in-process loaders.
#include "CLuApplication.h"
#include "CLuPlugInManager.h"
#include "Lu2DTexture.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuInProcessPlugIns.h"
#include "LuMessageType.h"
#include "LuStr.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Narrows each UTF-16 unit to one byte by a cast, so the result is right for ASCII text only,
// which is all these tests compare. A null buffer gives an empty string.
std::string Utf8(const LuString<LuWChar> &text)
{
    std::string out;
    for (const LuWChar *c = text.GetBuffer(); c && *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

// The ids built here differ only in their last byte, so loaders used together in one test need
// different idByte values. The version fields repeat the constants this test was built with.
LuPlugInInfo Info(int type, unsigned char idByte)
{
    LuPlugInInfo info;
    info.plugInType = type;
    info.plugInID = {0x6d656469, 0x6121, 0x5465, {9, 8, 7, 6, 5, 4, 3, idByte}};
    info.nodeTypes[0] = u"LuNode";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    return info;
}

// A null file counts as an empty name. The size check must come first: the sizes are unsigned, and
// a name shorter than the extension would make the subtraction wrap. For "a.x" and ".x" the
// compare starts at 3 - 2 = 1. Case matters.
bool EndsWith(const LuWChar *file, const char16_t *extension)
{
    std::u16string name = file ? file : u"";
    std::u16string tail = extension;
    return name.size() >= tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// A geometry loader for one extension that records what it was asked.
class GeometryLoader : public ILuGeometryLoaderPlugIn
{
public:
    GeometryLoader(const char16_t *ext, bool willLoad, unsigned char id)
        : extension(ext)
        , succeeds(willLoad)
        , info(Info(LU_PLUGIN_TYPE_GEOMETRY_LOADER, id))
    {}
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
    {
        // Keeps the messages in order of arrival, repeats included, so a test can check both their
        // number and their sequence.
        messages.push_back(message);
        return 0;
    }
    void GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override
    {
        // One description goes with one pattern, pushed at the same position in both lists;
        // extension "x" gives "Mesh x" and "*.x".
        descriptions->PushBack(LuString<LuWChar>((u"Mesh " + extension).c_str()));
        patterns->PushBack(LuString<LuWChar>((u"*." + extension).c_str()));
    }
    bool CanLoadFile(const LuWChar *file) override
    {
        return EndsWith(file, (u"." + extension).c_str());
    }
    bool LoadGeometry(const LuWChar *, LuMeshModelContainer *) override
    {
        // Counts the attempt before answering, so a loader that refuses is counted too. The
        // container is not touched, which is why a test may pass null for it.
        ++loads;
        return succeeds;
    }

    std::u16string extension;
    bool succeeds;
    int loads = 0;
    std::vector<int> messages;
    LuPlugInInfo info;
};

// A texture loader whose file types depend on the texture type: Targa is offered for 2D textures
// only, DDS for every type. It notes the type it was last asked about.
class TextureLoader : public ILuTextureLoaderPlugIn
{
public:
    explicit TextureLoader(unsigned char id)
        : info(Info(LU_PLUGIN_TYPE_TEXTURE_LOADER, id))
    {}
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    void GetFileTypes(LuTextureType type, LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override
    {
        if (type == LU_TEXTURE_2D) {
            descriptions->PushBack(LuString<LuWChar>(u"Targa"));
            patterns->PushBack(LuString<LuWChar>(u"*.tga"));
        }
        descriptions->PushBack(LuString<LuWChar>(u"DDS"));
        patterns->PushBack(LuString<LuWChar>(u"*.dds"));
    }
    bool CanLoadFile(LuTextureType type, const LuWChar *file) override
    {
        // The type is recorded but does not affect the answer, which depends on the extension
        // alone.
        lastType = type;
        return EndsWith(file, u".tga") || EndsWith(file, u".dds");
    }
    bool LoadTexture(const LuWChar *, LuTexture *texture, LuPixelFormatType) override
    {
        // The cast holds only for a Lu2DTexture, so tests must not pass another texture class
        // through this loader. The 4 by 4 size is what a test looks for to see that loading
        // happened.
        return static_cast<Lu2DTexture *>(texture)->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1);
    }

    // Starts as a type the tests do not load, so finding LU_TEXTURE_2D here later proves that the
    // loader was asked.
    LuTextureType lastType = LU_TEXTURE_VOLUME;
    LuPlugInInfo info;
};

class CLuApplicationWorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LuEffectInit());
        app.reset(new CLuApplication);
        ASSERT_TRUE(app->CreateNodeDatabase());
    }
    // Takes things down in the reverse order of SetUp: the application ends and is deleted before
    // the effect library is uninitialized. Tests with loaders on their own stack have already
    // called ExitInstance, so it must bear a second call.
    void TearDown() override
    {
        app->ExitInstance();
        app.reset();
        LuEffectUninitialize();
    }
    // The plug-ins are passed as plain pointers and stay the test's own. A failed assertion here
    // leaves only this helper; the calling test goes on.
    void LoadPlugIns(const std::vector<ILuPlugIn *> &plugIns)
    {
        ASSERT_TRUE(inProcess.CreateManagerWith(*app, plugIns));
    }

    std::unique_ptr<CLuApplication> app;
    LuInProcessPlugIns inProcess;
};

} // namespace

TEST_F(CLuApplicationWorkspaceTest, SaveAsAndCloseNeedAWorkspaceTheOtherCommandsDoNot)
{
    struct Case
    {
        int command;
        // The expected answer before a workspace exists; once there is one, every command in the
        // table is expected to be enabled.
        bool withoutWorkspace;
    };
    const Case cases[] = {{LU_CMD_FILE_NEW, true},         {LU_CMD_FILE_OPEN, true},
                          {LU_CMD_FILE_SAVE, true},        {LU_CMD_FILE_SAVE_AS, false},
                          {LU_CMD_CLOSE_WORKSPACE, false}, {LU_CMD_RECENT_FIRST, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(app->IsCommandEnabled(c.command), c.withoutWorkspace);
    }
    app->NewWorkspace(false, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(app->IsCommandEnabled(c.command));
    }
    // Without the file workers nothing runs and nothing breaks.
    EXPECT_FALSE(app->OnCommand(LU_CMD_FILE_SAVE_AS));
    EXPECT_FALSE(app->OnRecentFile(0));
    EXPECT_FALSE(app->OnCommand(12345));
}

TEST_F(CLuApplicationWorkspaceTest, NewWorkspaceReplacesTheOldOneAndAnnouncesAResetWhenAsked)
{
    GeometryLoader listener(u"x", true, 1);
    LoadPlugIns({&listener});
    app->NewWorkspace(false, false);
    LuEffectWorkspace *first = app->GetWorkspace();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Utf8(first->GetName()), "Effect Workspace");
    EXPECT_TRUE(listener.messages.empty());
    // Set so that the IsModified check below shows that the new workspace cleared the flag.
    app->SetModified(true);

    app->NewWorkspace(true, true);
    ASSERT_NE(app->GetWorkspace(), nullptr);
    EXPECT_FALSE(app->IsModified());
    // The old workspace's reset and the new one's.
    EXPECT_EQ(listener.messages,
              (std::vector<int>{LU_MSG_WORKSPACE_RESET, LU_MSG_WORKSPACE_RESET}));

    listener.messages.clear();
    // With false the workspace goes without a message, in contrast to the two resets above.
    app->DestroyActiveWorkspace(false);
    EXPECT_EQ(app->GetWorkspace(), nullptr);
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_EQ(std::u16string(app->GetWorkspacePath()), u"");
    // No workspace: the media lists are rebuilt from the default folders alone.
    app->RebuildMediaLists();
    EXPECT_EQ(app->GetDefaultWorkspaceCopy(), nullptr);
    // Shut down while the loader on this stack still exists (shut-down messages it).
    app->ExitInstance();
}

TEST_F(CLuApplicationWorkspaceTest, PreferencesSetTheTimeCycleAndTheRefreshIntervals)
{
    LuGeneralPreferenceData data;
    data.timeCycle = 60.0f;
    data.textureRefresh = 1;
    // Seconds here, milliseconds in the interval: 2.5 becomes 2500.
    data.textureRefreshPeriod = 2.5f;
    data.modelRefresh = 1;
    // Refresh is switched on, but a period of zero still yields the interval 0.
    data.modelRefreshPeriod = 0.0f;
    LuStrWtoW(data.defaultTextureDirectory, u"/t/", 259);
    LuStrWtoW(data.defaultModelDirectory, u"/m/", 259);
    data.resetCameraOnEffectChange = 0;
    data.modelOrientation = 0;
    data.textureOrigin = 0;
    data.restoreDockingWindowSettings = 1;
    app->SetGeneralPreferences(&data);
    EXPECT_FLOAT_EQ(app->GetTimeCyclePeriod(), 60.0f);
    EXPECT_EQ(app->GetTextureRefreshInterval(), 2500);
    EXPECT_EQ(app->GetModelRefreshInterval(), 0);

    // 1e12 seconds would be 1e15 milliseconds, more than an int holds, so the interval stops at
    // 2147483647. The texture period is still 2.5, so its 0 comes from the switch alone.
    data.modelRefreshPeriod = 1e12f;
    data.textureRefresh = 0;
    app->SetGeneralPreferences(&data);
    EXPECT_EQ(app->GetTextureRefreshInterval(), 0);
    EXPECT_EQ(app->GetModelRefreshInterval(), 2147483647);
}

TEST_F(CLuApplicationWorkspaceTest, FiltersWithoutLoadersOfferOnlyAllFormats)
{
    LuString<LuWChar> patterns;
    EXPECT_EQ(Utf8(app->GetGeometryFileFilter(&patterns)), "All Formats (*.*)|*.*||");
    EXPECT_EQ(Utf8(patterns), "*.*");
    EXPECT_EQ(Utf8(app->GetTextureFileFilter(LU_TEXTURE_2D, &patterns)), "All Formats (*.*)|*.*||");
    EXPECT_FALSE(app->CanLoadGeometry(u"a.x"));
    EXPECT_EQ(app->GetMediaFileList(static_cast<LuTextureType>(3)).GetCount(), 0);
    EXPECT_EQ(app->GetModelFileList().GetCount(), 0);
}

TEST_F(CLuApplicationWorkspaceTest, LoadersAreAskedInListOrderAndTheFirstSuccessWins)
{
    // Accepts the file name but fails to load it, so the application has to move on to the next
    // loader.
    GeometryLoader refusing(u"x", false, 1);
    GeometryLoader loading(u"x", true, 2);
    GeometryLoader other(u"vsk", true, 3);
    TextureLoader textures(4);
    LoadPlugIns({&refusing, &loading, &other, &textures});

    LuString<LuWChar> patterns;
    // Patterns are joined in list order and duplicates stay: two loaders for x give "*.x;" twice
    // and two "Mesh x" entries. The patterns argument receives just the first pattern.
    EXPECT_EQ(Utf8(app->GetGeometryFileFilter(&patterns)),
              "All supported formats (*.x;*.x;*.vsk;)|*.x;*.x;*.vsk;|Mesh x|*.x|Mesh x|*.x|"
              "Mesh vsk|*.vsk|All Formats (*.*)|*.*||");
    EXPECT_EQ(Utf8(patterns), "*.x");
    EXPECT_EQ(Utf8(app->GetTextureFileFilter(LU_TEXTURE_CUBEMAP, &patterns)),
              "All supported formats (*.dds;)|*.dds;|DDS|*.dds|All Formats (*.*)|*.*||");

    EXPECT_TRUE(app->CanLoadGeometry(u"teapot.x"));
    EXPECT_FALSE(app->CanLoadGeometry(u"teapot.obj"));
    EXPECT_TRUE(app->LoadGeometry(u"teapot.x", nullptr));
    // The refusing loader was tried once, the next one succeeded, and the third was not reached.
    EXPECT_EQ(refusing.loads, 1);
    EXPECT_EQ(loading.loads, 1);
    EXPECT_EQ(other.loads, 0);

    // A texture is asked about with its own type; a failure or no file leaves it cleared.
    Lu2DTexture texture;
    EXPECT_TRUE(app->LoadTexture(u"stone.tga", &texture, 0));
    EXPECT_EQ(textures.lastType, LU_TEXTURE_2D);
    EXPECT_EQ(texture.GetWidth(), 4);
    // The texture is still 4 wide from the load before, so the width of 0 afterwards shows that
    // the failure cleared it.
    EXPECT_FALSE(app->LoadTexture(u"stone.png", &texture, 0));
    EXPECT_EQ(texture.GetWidth(), 0);
    // Fills the texture again, so that the call without a file has something to clear.
    ASSERT_TRUE(app->LoadTexture(u"stone.dds", &texture, 0));
    EXPECT_FALSE(app->LoadTexture(nullptr, &texture, 0));
    EXPECT_EQ(texture.GetWidth(), 0);
    EXPECT_FALSE(app->LoadTexture(u"stone.tga", nullptr, 0));
    // The loaders are locals and are gone before TearDown runs, so the application must let go of
    // them here.
    app->ExitInstance();
}
