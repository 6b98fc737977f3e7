// The viewer's settings in the application settings tree: the keys, their order, the defaults
// and the stored values that read as something else.
#include "LuPreviewDx9Settings.h"

#include "CLuRegistryManager.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuRegistryBranch.h"
#include "LuStringVariable.h"
#include "LuTestHost.h"
#include "LuWorkspaceTestWorkspace.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class LuPreviewSettingsTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuPrepareWorkspaceHost(host);
        root = std::make_unique<LuRegistryBranch>();
        root->SetName(u"Lumora_Global_Registry");
        registry.InitGlobalRegistry(root.get());
        host->registryManager = &registry;
    }
    void TearDown() override
    {
        host->registryManager = nullptr;
        root.reset();
        LuHostTest::TearDown();
    }
    LuNode *Branch()
    {
        LuNode *section = registry.GetGlobalSection(u"LU_PLUGIN");
        return section
                   ? section->GetFirstChildOfTypeNamed(u"LuRegistryBranch", u"LuPreviewDx9Window")
                   : nullptr;
    }

    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
};

TEST(LuPreviewSettingsKeysTest, ReadAndSaveOrders)
{
    const std::vector<std::u16string> &read = LuPreviewDx9SettingKeys();
    const std::vector<std::u16string> &save = LuPreviewDx9SettingSaveOrder();
    ASSERT_EQ(29u, read.size());
    ASSERT_EQ(read.size(), save.size());
    EXPECT_EQ(u"Depth clear value", read.front());
    EXPECT_EQ(u"Camera far clip plane", read.back());
    // The third look-at key has no blank before its parenthesis.
    EXPECT_EQ(u"Camera lookat(z)", read[22]);
    EXPECT_EQ(u"Camera lookat (y)", read[21]);
    // Saving writes "Refresh rate" after the include path; reading takes it before.
    EXPECT_EQ(u"Refresh rate", read[11]);
    EXPECT_EQ(u"HLSL include path", read[12]);
    EXPECT_EQ(u"HLSL include path", save[11]);
    EXPECT_EQ(u"Refresh rate", save[12]);
    for (size_t i = 13; i < read.size(); ++i)
        EXPECT_EQ(read[i], save[i]);
}

TEST(LuPreviewSettingsKeysTest, DefaultFontHeightIsTenPointsAtTheScreensResolution)
{
    EXPECT_EQ(-13, LuPreviewDefaultFontHeight(96));
    EXPECT_EQ(-17, LuPreviewDefaultFontHeight(120));
    EXPECT_EQ(-10, LuPreviewDefaultFontHeight(72));
}

// Without the branch nothing is read; the first save writes every key with its default, in the
// save order and with the stored types.
TEST_F(LuPreviewSettingsTest, FirstSaveWritesEveryKeyWithItsDefault)
{
    LuPreviewDx9Settings settings;
    settings.depthStencilFormat = 0;
    EXPECT_FALSE(LuLoadPreviewDx9Settings(&registry, settings));
    EXPECT_EQ(0, settings.depthStencilFormat) << "nothing read without a branch";
    ASSERT_TRUE(LuSavePreviewDx9Settings(&registry, LuPreviewDx9Settings()));
    LuNode *branch = Branch();
    ASSERT_NE(nullptr, branch);
    const std::vector<std::u16string> &keys = LuPreviewDx9SettingSaveOrder();
    ASSERT_EQ(int(keys.size()), branch->GetNumChildren());
    for (int i = 0; i < branch->GetNumChildren(); ++i)
        EXPECT_EQ(keys[size_t(i)], branch->GetChild(i)->GetName().GetBuffer()) << i;
    auto value = [&](const char16_t *key) { return branch->GetChild(key); };
    EXPECT_EQ(75, static_cast<LuIntegerVariable *>(value(u"Depth stencil format"))->GetValue());
    EXPECT_EQ(22, static_cast<LuIntegerVariable *>(value(u"BackBuffer format"))->GetValue());
    EXPECT_EQ(255, static_cast<LuIntegerVariable *>(value(u"Font color"))->GetValue());
    EXPECT_EQ(1, static_cast<LuIntegerVariable *>(value(u"Starting device type"))->GetValue());
    EXPECT_FLOAT_EQ(1.0f, static_cast<LuFloatVariable *>(value(u"Depth clear value"))->GetValue());
    EXPECT_FLOAT_EQ(-200.0f,
                    static_cast<LuFloatVariable *>(value(u"Camera position (z)"))->GetValue());
    EXPECT_FLOAT_EQ(45.0f, static_cast<LuFloatVariable *>(value(u"Camera FOV"))->GetValue());
    EXPECT_TRUE(value(u"HLSL include path")->IsKindOf(u"LuStringVariable"));
    EXPECT_TRUE(value(u"Font name")->IsKindOf(u"LuStringVariable"));
}

// A round trip keeps every value; a second save replaces what the branch held.
TEST_F(LuPreviewSettingsTest, SavedValuesReadBack)
{
    LuPreviewDx9Settings saved;
    saved.depthStencilFormat = 77;
    saved.backBufferFormat = 21;
    saved.multisampleType = 4;
    saved.stencilClearValue = 7;
    saved.depthClearValue = 0.5f;
    saved.depthClearEnabled = false;
    saved.stencilClearEnabled = false;
    saved.defaultClearColor = 0x00336699;
    saved.fontColor = 0x0000FF00;
    saved.font.faceName = u"Courier";
    saved.font.height = -20;
    saved.font.italic = 1;
    saved.font.weight = 700;
    saved.camera.position = LuVector3D(1, 2, 3);
    saved.camera.lookAt = LuVector3D(4, 5, 6);
    saved.camera.fov = 60.0f;
    saved.includePath = u"a;b";
    saved.halDevice = false;
    saved.renderingPause = true;
    saved.refreshRate = 1;
    ASSERT_TRUE(LuSavePreviewDx9Settings(&registry, LuPreviewDx9Settings()));
    ASSERT_TRUE(LuSavePreviewDx9Settings(&registry, saved));
    EXPECT_EQ(29, Branch()->GetNumChildren());
    LuPreviewDx9Settings read;
    ASSERT_TRUE(LuLoadPreviewDx9Settings(&registry, read));
    EXPECT_EQ(77, read.depthStencilFormat);
    EXPECT_EQ(21, read.backBufferFormat);
    EXPECT_EQ(4, read.multisampleType);
    EXPECT_EQ(7, read.stencilClearValue);
    EXPECT_FLOAT_EQ(0.5f, read.depthClearValue);
    EXPECT_FALSE(read.depthClearEnabled);
    EXPECT_FALSE(read.stencilClearEnabled);
    EXPECT_EQ(0x00336699u, read.defaultClearColor);
    EXPECT_EQ(0x0000FF00u, read.fontColor);
    EXPECT_EQ(u"Courier", read.font.faceName);
    EXPECT_EQ(-20, read.font.height);
    EXPECT_EQ(1, read.font.italic);
    EXPECT_EQ(700, read.font.weight);
    EXPECT_FLOAT_EQ(3.0f, read.camera.position.z);
    EXPECT_FLOAT_EQ(6.0f, read.camera.lookAt.z);
    EXPECT_FLOAT_EQ(60.0f, read.camera.fov);
    EXPECT_EQ(u"a;b", read.includePath);
    EXPECT_FALSE(read.halDevice);
    EXPECT_TRUE(read.renderingPause);
    EXPECT_EQ(1, read.refreshRate);
}

// Stored zeros of the two formats read as the defaults; a stored "Font bold" of 0 leaves the
// weight as it was; a missing key is created with the current value.
TEST_F(LuPreviewSettingsTest, StoredZerosAndMissingKeys)
{
    ASSERT_TRUE(LuSavePreviewDx9Settings(&registry, LuPreviewDx9Settings()));
    LuNode *branch = Branch();
    static_cast<LuIntegerVariable *>(branch->GetChild(u"Depth stencil format"))->SetValue(0);
    static_cast<LuIntegerVariable *>(branch->GetChild(u"BackBuffer format"))->SetValue(0);
    static_cast<LuIntegerVariable *>(branch->GetChild(u"Multisample type"))->SetValue(0);
    branch->DeleteChild(branch->GetChild(u"Camera FOV"));
    LuPreviewDx9Settings read;
    read.font.weight = 400;
    read.camera.fov = 30.0f;
    ASSERT_TRUE(LuLoadPreviewDx9Settings(&registry, read));
    EXPECT_EQ(75, read.depthStencilFormat);
    EXPECT_EQ(22, read.backBufferFormat);
    EXPECT_EQ(0, read.multisampleType) << "only the two formats have a stand-in for 0";
    EXPECT_EQ(400, read.font.weight);
    EXPECT_FLOAT_EQ(30.0f, read.camera.fov);
    LuNode *created = branch->GetChild(u"Camera FOV");
    ASSERT_NE(nullptr, created);
    EXPECT_FLOAT_EQ(30.0f, static_cast<LuFloatVariable *>(created)->GetValue());
}

// A stencil clear value holds only what the format's stencil bits can: 1 bit for D15S1, 4 for
// D24X4S4, 8 for D24S8 and D24FS8; a format without stencil keeps a value for 8 bits. A stored
// value beyond that reads limited, so it is never applied.
TEST_F(LuPreviewSettingsTest, StencilClearValuesFitTheFormatsStencilBits)
{
    struct Case
    {
        int format;
        int bits;
        int value;
        int kept;
    };
    const Case cases[] = {{75, 8, 999, 255}, {75, 8, 255, 255}, {75, 8, -3, 0}, {83, 8, 256, 255},
                          {79, 4, 16, 15},   {79, 4, 7, 7},     {73, 1, 2, 1},  {73, 1, 1, 1},
                          {77, 0, 300, 255}, {80, 0, 12, 12},   {71, 0, -1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " value " << c.value);
        EXPECT_EQ(c.bits, LuPreviewStencilBits(c.format));
        EXPECT_EQ(c.kept, LuPreviewLimitStencilClearValue(c.format, c.value));
    }
    LuPreviewDx9Settings stored;
    stored.stencilClearValue = 999;
    ASSERT_TRUE(LuSavePreviewDx9Settings(&registry, stored));
    LuPreviewDx9Settings read;
    ASSERT_TRUE(LuLoadPreviewDx9Settings(&registry, read));
    EXPECT_EQ(255, read.stencilClearValue);
}

} // namespace
