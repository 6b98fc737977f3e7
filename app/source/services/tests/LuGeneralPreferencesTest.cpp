// The general preferences in the settings tree: first-start defaults, folder defaults from the
// workspace folder, a written record read back, and the refresh-timer intervals.
#include "LuGeneralPreferences.h"

#include "CLuRegistryManager.h"
#include "LuRegistryBranch.h"
#include "LuStr.h"
#include "LuTestHostVariables.h"
#include "LuUnicode.h"
#include "LuWorkspaceXMLFixture.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Utf8(const LuWChar *text)
{
    return LuUtf16ToUtf8(text);
}

// Each test starts with an empty branch as the root of the settings tree, and the file paths given
// to the registry lie under the base fixture's folder. The section pointer is borrowed from the
// registry and is not deleted here.
class LuGeneralPreferencesTest : public LuWorkspaceXMLFixture
{
protected:
    void AddNodeClasses() override
    {
        LuAddVariableNodeClasses(host);
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
    }
    void SetUp() override
    {
        // The base fixture goes first because File() and the host used by this class come from it.
        LuWorkspaceXMLFixture::SetUp();
        root.reset(new LuRegistryBranch);
        root->SetName(u"Lumora_Global_Registry");
        LuSettingsLocation location;
        location.shippedFile = File("data/lu_registry.luw");
        location.userFile = File("config/lu_registry.luw");
        // InitGlobalRegistry takes only the root, so the registry has to be given the two file
        // paths before that call.
        registry.SetSettingsLocation(location);
        ASSERT_TRUE(registry.InitGlobalRegistry(root.get()));
        section = registry.GetGlobalSection(u"LU_GENERAL_PREFERENCES");
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // section without checking it.
        ASSERT_NE(section, nullptr);
    }
    void TearDown() override
    {
        // The tree is deleted while the registry, a member that outlives TearDown, and the base
        // fixture's set-up still exist.
        root.reset();
        LuWorkspaceXMLFixture::TearDown();
    }

    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
    LuRegistryBranch *section = nullptr;
};

} // namespace

TEST_F(LuGeneralPreferencesTest, FirstStartCreatesElevenEntriesWithTheirDefaults)
{
    LuGeneralPreferenceData data;
    LuReadGeneralPreferences(&registry, section, u"/srv/effects/", data);
    // Reading alone creates the entries, one for each of the eleven fields checked below.
    EXPECT_EQ(section->GetNumChildren(), 11);
    EXPECT_FLOAT_EQ(data.timeCycle, 120.0f);
    EXPECT_EQ(data.textureRefresh, 0);
    EXPECT_FLOAT_EQ(data.textureRefreshPeriod, 5.0f);
    EXPECT_EQ(data.modelRefresh, 0);
    EXPECT_FLOAT_EQ(data.modelRefreshPeriod, 5.0f);
    EXPECT_EQ(Utf8(data.defaultTextureDirectory), "/srv/effects/Media/Textures/");
    EXPECT_EQ(Utf8(data.defaultModelDirectory), "/srv/effects/Media/Models/");
    EXPECT_EQ(data.resetCameraOnEffectChange, 0);
    EXPECT_EQ(data.modelOrientation, 0);
    EXPECT_EQ(data.textureOrigin, 0);
    EXPECT_EQ(data.restoreDockingWindowSettings, 1);
    // No refresh timer runs with the defaults.
    EXPECT_EQ(LuRefreshTimerInterval(data.textureRefresh, data.textureRefreshPeriod), 0);
    // Both flags are 0, so the period of 5 seconds has no effect on the result.
    EXPECT_EQ(LuRefreshTimerInterval(data.modelRefresh, data.modelRefreshPeriod), 0);

    // Without a settings tree the same defaults come back.
    LuGeneralPreferenceData bare;
    // With both pointers null, the values cannot come from the entries that the first read
    // created.
    LuReadGeneralPreferences(nullptr, nullptr, u"/srv/effects/", bare);
    EXPECT_EQ(Utf8(bare.defaultModelDirectory), "/srv/effects/Media/Models/");
    EXPECT_EQ(bare.restoreDockingWindowSettings, 1);
}

TEST(LuDefaultMediaFolderTest, JoinsTheWorkspaceFolderAndKeepsARelativeOneRelative)
{
    struct Case
    {
        std::u16string workspace;
        std::string textures;
    };
    // The workspace text decides the separator: after "/home/u/fx" the backslashes of the media
    // path turn into slashes and its leading ".\" goes. A bare "Examples" gains both a leading
    // ".\" and a separator at its end.
    const Case cases[] = {
        {u".\\Examples\\", ".\\Examples\\Media\\Textures\\"},
        {u"Examples", ".\\Examples\\Media\\Textures\\"},
        {u"/home/u/fx/", "/home/u/fx/Media/Textures/"},
        {u"/home/u/fx", "/home/u/fx/Media/Textures/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.workspace));
        EXPECT_EQ(LuUtf16ToUtf8(LuDefaultMediaFolder(c.workspace, u".\\Media\\Textures\\")),
                  c.textures);
    }
}

// Each value written differs from its first-start default, so a field that was not stored would
// show up as that default. The second read passes another workspace folder, because a folder
// default built from it must not replace a stored folder.
TEST_F(LuGeneralPreferencesTest, AWrittenRecordReadsBackWhateverTheWorkspaceFolder)
{
    LuGeneralPreferenceData data;
    LuReadGeneralPreferences(&registry, section, u"/a/", data);
    data.timeCycle = 30.5f;
    data.textureRefresh = 1;
    data.textureRefreshPeriod = 2.5f;
    data.modelRefresh = 1;
    data.modelRefreshPeriod = 0.25f;
    LuStrWtoW(data.defaultTextureDirectory, u"/media/tex/", 259);
    // A folder that fills the whole buffer without a terminator is stored cut at its size.
    for (LuWChar &c : data.defaultModelDirectory)
        c = u'm';
    data.resetCameraOnEffectChange = 1;
    data.modelOrientation = 5;
    data.textureOrigin = 1;
    data.restoreDockingWindowSettings = 0;
    LuWriteGeneralPreferences(&registry, section, data);
    // Writing reuses the entries made by the read above, so the count stays at eleven.
    EXPECT_EQ(section->GetNumChildren(), 11);

    LuGeneralPreferenceData back;
    LuReadGeneralPreferences(&registry, section, u"/elsewhere/", back);
    EXPECT_FLOAT_EQ(back.timeCycle, 30.5f);
    EXPECT_EQ(back.textureRefresh, 1);
    EXPECT_FLOAT_EQ(back.textureRefreshPeriod, 2.5f);
    EXPECT_EQ(back.modelRefresh, 1);
    EXPECT_FLOAT_EQ(back.modelRefreshPeriod, 0.25f);
    EXPECT_EQ(Utf8(back.defaultTextureDirectory), "/media/tex/");
    // The filled buffer has room for at least 259 characters and a terminator, so at least its
    // last 'm' is dropped to end the text.
    EXPECT_EQ(Utf8(back.defaultModelDirectory), std::string(259, 'm'));
    EXPECT_EQ(back.resetCameraOnEffectChange, 1);
    EXPECT_EQ(back.modelOrientation, 5);
    EXPECT_EQ(back.textureOrigin, 1);
    EXPECT_EQ(back.restoreDockingWindowSettings, 0);
}

TEST(LuRefreshTimerIntervalTest, PeriodInMillisecondsTruncatedAndClamped)
{
    struct Case
    {
        int flag;
        float seconds;
        int milliseconds;
    };
    // A period of 0.0015 s is 1.5 ms and truncates to 1. For 1e-7 s truncation would give 0, which
    // means no timer, so the result is raised to 1. 3.0e6 s is 3,000,000,000 ms, more than an int
    // holds, and stops at INT_MAX. A flag other than 0 counts as on, as the 7 shows, and NAN gives
    // no timer.
    const Case cases[] = {
        {0, 5.0f, 0},         {1, 0.0f, 0},        {1, -2.0f, 0},          {1, 2.5f, 2500},
        {1, 0.0015f, 1},      {1, 5.0f, 5000},     {1, 1e-7f, 1},          {7, 1.0f, 1000},
        {1, 3.0e6f, INT_MAX}, {1, 1e30f, INT_MAX}, {1, INFINITY, INT_MAX}, {1, NAN, 0},
    };
    for (const Case &c : cases) {
        // std::to_string prints six decimals, so the rows for 0.0f and 1e-7f carry the same trace
        // text.
        SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.seconds));
        EXPECT_EQ(LuRefreshTimerInterval(c.flag, c.seconds), c.milliseconds);
    }
}
