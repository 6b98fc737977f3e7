/*
 * Checks how tab, indent and font settings travel between LuShaderEditorSettings and the entries
 * of one registry section, and how LuShaderFontSpec converts to a QFont and back. Loading needs
 * the section to exist and fills in missing keys from the values passed in; saving makes the
 * section if necessary and replaces its contents. Font heights are negative pixel counts that
 * depend on the screen's resolution, and the weight is stored as a bold flag, so it loads as 700
 * or 0.
 */
#include "LuShaderEditorSettings.h"

#include "LuIntegerVariable.h"
#include "LuShaderEditorTestFixture.h"
#include "LuStringVariable.h"

#include <QFont>

namespace {

class LuShaderEditorSettingsTest : public LuShaderEditorTestFixture
{
protected:
    // Searches again on each call and makes nothing, so null tells a test that the section is
    // missing.
    LuRegistryBranch *Section()
    {
        LuNode *plugIns = registry.GetGlobalPlugInBranch();
        return plugIns ? static_cast<LuRegistryBranch *>(plugIns->GetFirstChildOfTypeNamed(
                             u"LuRegistryBranch", LU_SHADER_EDITOR_SECTION))
                       : nullptr;
    }
    // Adds an empty section, without which a load returns false and creates no keys.
    LuRegistryBranch *MakeSection()
    {
        LuRegistryBranch *plugIns = registry.GetGlobalSection(u"LU_PLUGIN");
        LuRegistryBranch *section = new LuRegistryBranch;
        section->SetName(LU_SHADER_EDITOR_SECTION);
        EXPECT_TRUE(plugIns->AddChild(section));
        return section;
    }
    // The section must exist before this is called. A missing key fails the test and gives -999, a
    // value that no test here expects.
    int Int(const char16_t *key)
    {
        LuNode *entry = Section()->GetFirstChildOfTypeNamed(u"LuIntegerVariable", key);
        EXPECT_NE(nullptr, entry);
        return entry ? static_cast<LuIntegerVariable *>(entry)->GetValue() : -999;
    }
};

TEST_F(LuShaderEditorSettingsTest, DefaultsStayWithoutTheSection)
{
    LuShaderEditorSettings settings;
    // False reports the missing section, and the defaults checked below remain in place.
    EXPECT_FALSE(LuLoadShaderEditorSettings(registry, settings));
    EXPECT_EQ(3, settings.tabSize);
    EXPECT_EQ(3, settings.indentSize);
    EXPECT_TRUE(settings.useSpaces);
    EXPECT_EQ(u"Courier", settings.font.faceName);
    EXPECT_EQ(-13, settings.font.height);
    EXPECT_FALSE(settings.font.italic);
    EXPECT_EQ(0, settings.font.weight);
    // The default is 10 points, with 72 points to the inch: 10 * 96 / 72 = 13.3 gives -13, and 10
    // * 120 / 72 = 16.7 gives -17. The way back rounds too: 13 * 72 / 96 = 9.75 becomes 10.
    EXPECT_EQ(-13, LuShaderFontSpec::Default(96).height);
    EXPECT_EQ(-17, LuShaderFontSpec::Default(120).height);
    EXPECT_EQ(10, LuShaderFontSpec::Default(96).PointSize(96));
}

TEST_F(LuShaderEditorSettingsTest, ReadingCreatesMissingKeysWithTheCurrentValues)
{
    MakeSection();
    LuShaderEditorSettings settings;
    // Differs from the default of 3, so the key created below shows that the caller's value is
    // written.
    settings.tabSize = 5;
    ASSERT_TRUE(LuLoadShaderEditorSettings(registry, settings));
    EXPECT_EQ(5, Int(u"Tab Size"));
    EXPECT_EQ(1, Int(u"Use Spaces for Tab"));
    EXPECT_EQ(3, Int(u"Indent Size"));
    EXPECT_EQ(-13, Int(u"Font Size"));
    EXPECT_EQ(0, Int(u"Italic"));
    EXPECT_EQ(0, Int(u"Bold"));
    EXPECT_EQ(u"Courier", settings.font.faceName);
}

struct StoredCase
{
    int useSpaces;
    bool expected;
};

TEST_F(LuShaderEditorSettingsTest, StoredValuesAreRead)
{
    LuRegistryBranch *section = MakeSection();
    // A stored number counts as true when it is above zero, so -2 loads as false although it is
    // not 0.
    const StoredCase cases[] = {{5, true}, {1, true}, {0, false}, {-2, false}};
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.useSpaces);
        registry.SetInt(section, u"Use Spaces for Tab", c.useSpaces);
        registry.SetInt(section, u"Tab Size", 8);
        // Widths below 1 would leave the control without tab stops.
        registry.SetInt(section, u"Indent Size", 0);
        registry.SetString(section, u"Font",
                           u"A face name longer than the thirty-one characters kept");
        registry.SetInt(section, u"Font Size", -20);
        registry.SetInt(section, u"Italic", 3);
        registry.SetInt(section, u"Bold", 1);
        LuShaderEditorSettings settings;
        ASSERT_TRUE(LuLoadShaderEditorSettings(registry, settings));
        EXPECT_EQ(c.expected, settings.useSpaces);
        EXPECT_EQ(8, settings.tabSize);
        EXPECT_EQ(1, settings.indentSize);
        // Cut after 31 characters, in the middle of a word.
        EXPECT_EQ(u"A face name longer than the thi", settings.font.faceName);
        EXPECT_EQ(-20, settings.font.height);
        EXPECT_TRUE(settings.font.italic);
        // The flag holds no weight of its own; a stored 1 loads as 700.
        EXPECT_EQ(700, settings.font.weight);
    }
}

TEST_F(LuShaderEditorSettingsTest, SavingReplacesTheSectionAndWritesBoldOnlyForWeight700)
{
    LuRegistryBranch *stale = MakeSection();
    // An entry that no setting uses, to show that saving clears the section before it writes.
    LuStringVariable *leftover = new LuStringVariable(u"old");
    leftover->SetName(u"Leftover");
    ASSERT_TRUE(stale->AddChild(leftover));
    for (int weight : {700, 600, 0}) {
        SCOPED_TRACE(weight);
        LuShaderEditorSettings settings;
        settings.tabSize = 4;
        settings.useSpaces = false;
        settings.indentSize = 2;
        settings.font.faceName = u"Mono";
        settings.font.height = -16;
        settings.font.italic = true;
        settings.font.weight = weight;
        // Broadcasts pile up on the host, so they are cleared in each round to keep the count of
        // one below valid.
        host->broadcasts.clear();
        ASSERT_TRUE(LuSaveShaderEditorSettings(*host, registry, settings));
        // The section node stays the same object and just its children are replaced, so pointers
        // to the section survive a save.
        ASSERT_EQ(Section(), stale);
        EXPECT_EQ(nullptr, stale->GetChild(u"Leftover"));
        // Six integers and the font name.
        EXPECT_EQ(7, stale->GetNumChildren());
        EXPECT_EQ(4, Int(u"Tab Size"));
        EXPECT_EQ(0, Int(u"Use Spaces for Tab"));
        EXPECT_EQ(2, Int(u"Indent Size"));
        EXPECT_EQ(-16, Int(u"Font Size"));
        EXPECT_EQ(1, Int(u"Italic"));
        EXPECT_EQ(weight == 700 ? 1 : 0, Int(u"Bold"));
        // One update covers the whole section, however many entries were written. No node is
        // announced as added, since the section was already there.
        EXPECT_EQ(1u, host->BroadcastsOf(LU_MSG_NODE_UPDATED).size());
        EXPECT_TRUE(host->BroadcastsOf(LU_MSG_NODE_ADDED).empty());
    }
}

TEST_F(LuShaderEditorSettingsTest, SavingMakesAndAnnouncesAMissingSection)
{
    LuShaderEditorSettings settings;
    ASSERT_TRUE(LuSaveShaderEditorSettings(*host, registry, settings));
    ASSERT_NE(nullptr, Section());
    auto added = host->BroadcastsOf(LU_MSG_NODE_ADDED);
    ASSERT_EQ(1u, added.size());
    // The message carries the new node's address in param1.
    EXPECT_EQ(reinterpret_cast<intptr_t>(Section()), added[0].param1);
    // What was saved reads back.
    LuShaderEditorSettings read;
    // Neither the default nor the saved value, so the 3 below must come from the registry.
    read.tabSize = 9;
    ASSERT_TRUE(LuLoadShaderEditorSettings(registry, read));
    EXPECT_EQ(3, read.tabSize);
    EXPECT_EQ(u"Courier", read.font.faceName);
}

TEST(LuShaderFontSpecTest, QtFontsRoundTrip)
{
    LuShaderFontSpec spec;
    spec.faceName = u"Courier";
    spec.height = -15;
    spec.italic = true;
    spec.weight = 700;
    QFont font = spec.ToFont(96);
    // 15 * 72 / 96 = 11.25. The point size keeps its fraction, so the way back gives exactly 15
    // pixels again.
    EXPECT_DOUBLE_EQ(11.25, font.pointSizeF());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.fixedPitch());
    LuShaderFontSpec back = LuShaderFontSpec::FromFont(font, 96);
    EXPECT_EQ(-15, back.height);
    EXPECT_TRUE(back.italic);
    EXPECT_EQ(700, back.weight);
    // A font chosen by points converts at the screen's resolution.
    QFont points(QStringLiteral("Courier"));
    points.setPointSize(12);
    // 12 * 96 / 72 = 16 pixels, stored with a minus sign. A font of normal weight gets weight 0.
    EXPECT_EQ(-16, LuShaderFontSpec::FromFont(points, 96).height);
    EXPECT_EQ(0, LuShaderFontSpec::FromFont(points, 96).weight);
    // DemiBold lies below QFont::Bold and is not treated as bold, in line with weight 600 being
    // saved without the flag.
    points.setWeight(QFont::DemiBold);
    EXPECT_FALSE(LuShaderFontSpec::FromFont(points, 96).IsBold());
}

} // namespace
