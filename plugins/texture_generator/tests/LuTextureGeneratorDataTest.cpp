// The generator's stored settings and the window's rules, without a display: the description
// text, the error prefix, what a silent regeneration runs with, writing and reading the
// generator data, and reading a size edit.
#include "LuTextureGeneratorData.h"

#include "Lu3DTextureVariable.h"
#include "LuCubemapVariable.h"
#include "LuEditorTestFixture.h"
#include "LuIntegerVariable.h"
#include "LuPlugInData.h"
#include "LuStringVariable.h"
#include "LuTextureGeneratorFields.h"
#include "LuTextureGeneratorIDs.h"

#include <gtest/gtest.h>

namespace {

// The editors' fixture with the plug-in data class, whose child rules the generator needs.
class LuTextureGeneratorDataTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the two calls after it go through host.
        LuEditorTest::SetUp();
        host->AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host->DeclareChildRules(LuTestHost::StandardChildRules());
    }
};

// Only these five values are filled in. The code text and mipmapCode keep the struct's defaults,
// so a test that needs them sets them itself, as the writing test below does.
LuTextureGeneratorSettings Settings(int width, int height, int depth, int format,
                                    const std::u16string &entry)
{
    LuTextureGeneratorSettings settings;
    settings.width = width;
    settings.height = height;
    settings.depth = depth;
    settings.format = format;
    settings.entryPoint = entry;
    return settings;
}

// A generator data node holding the given children (name, value), as a file may hold them.
LuPlugInData *StoredData(const LuGUID &id, const std::u16string &code,
                         const std::vector<std::pair<const LuWChar *, int>> &numbers)
{
    // The node is returned as a bare pointer, and the caller has to place it: the tests either
    // hold it in a unique_ptr or pass it straight to a texture's AddChild.
    LuPlugInData *data = new LuPlugInData(LU_TEXTURE_GENERATOR_NAME, id);
    data->SetTextDataBlock(code.c_str());
    for (const auto &number : numbers) {
        LuIntegerVariable *child = new LuIntegerVariable(number.second);
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. The name is set after the child is added, so the name
        // from the table is the last one written.
        EXPECT_TRUE(data->AddChild(child));
        child->SetName(number.first);
    }
    return data;
}

} // namespace

TEST(LuTextureGeneratorText, DescriptionNamesKindSizeFormatAndFunction)
{
    // The sizes that must not show are given on purpose. The 2D case has a depth of 7 that is
    // absent from its text, and the cube map shows only its width, as the edge size. Format 2
    // reads as A8R8G8B8 and format 3 as X8R8G8B8.
    const struct
    {
        const char16_t *type;
        LuTextureGeneratorSettings settings;
        const char16_t *expected;
    } cases[] = {
        {u"Lu2DTextureVariable", Settings(256, 128, 7, 2, u"Texture2DFill"),
         u"Procedurally generated 2D texture (256 x 128) of format 32 bit A8R8G8B8 using "
         u"function 'Texture2DFill'"},
        {u"Lu3DTextureVariable", Settings(32, 16, 8, 3, u"Noise"),
         u"Procedurally generated volume texture (32 x 16 x 8) of format 32 bit X8R8G8B8 using "
         u"function 'Noise'"},
        // The edge size runs straight into " of format": stored workspaces have it so.
        {u"LuCubemapVariable", Settings(64, 1, 1, 2, u"CubemapFill"),
         u"Procedurally generated cubemap texture (edge size = 64 of format 32 bit A8R8G8B8 "
         u"using function 'CubemapFill'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.type)));
        EXPECT_EQ(LuTestText(std::u16string(c.expected)),
                  LuTestText(LuDescribeGeneratedTexture(c.type, c.settings)));
    }
}

TEST_F(LuTextureGeneratorDataTest, ErrorPrefixIsTheSlashedNameChain)
{
    // Ws / group / effect / texture as the test workspace names them.
    const std::u16string chain = LuStdString(nodes.texture->GetNameChain());
    // The expected text is derived from the live name chain, so the test does not depend on the
    // fixture's names. A chain such as Ws.Grp.Fx.Tex becomes /Ws/Grp/Fx/Tex/.
    std::u16string expected = u"/" + chain + u"/";
    for (char16_t &c : expected)
        if (c == u'.')
            c = u'/';
    EXPECT_EQ(LuTestText(expected), LuTestText(LuBuildErrorPrefix(nodes.texture)));
    // A null node must still give text that starts with a slash. Only the first character is
    // compared; substr on an empty string would give an empty string, so the check would fail
    // without throwing.
    EXPECT_EQ("/", LuTestText(LuBuildErrorPrefix(nullptr)).substr(0, 1));
    EXPECT_EQ('/', LuTestText(LuBuildErrorPrefix(nodes.texture)).back());
}

TEST_F(LuTextureGeneratorDataTest, RegenerationReadsStoredValuesWithTheirDefaults)
{
    // An absent number and a stored 0 are not the same thing for the format: absent gives 2, while
    // a stored 0 gives 1. For the three sizes both end at 128. The upper limit is inclusive of
    // 2048, so 2049 is already cut back, and the lower side is not clamped: -3 comes through
    // unchanged.
    const struct
    {
        const char *name;
        std::vector<std::pair<const LuWChar *, int>> stored;
        int width, height, depth, format, mipmap;
    } cases[] = {
        {"all stored",
         {{u"WIDTH", 64}, {u"HEIGHT", 32}, {u"DEPTH", 4}, {u"FORMAT", 4}, {u"MIPMAP_CODE", 1}},
         64,
         32,
         4,
         4,
         1},
        {"nothing stored: 128 cubed, A8R8G8B8, one level", {}, 128, 128, 128, 2, 0},
        {"zero sizes become 128",
         {{u"WIDTH", 0}, {u"HEIGHT", 0}, {u"DEPTH", 0}},
         128,
         128,
         128,
         2,
         0},
        {"format 0 becomes R8G8B8", {{u"FORMAT", 0}}, 128, 128, 128, 1, 0},
        {"sizes above 2048 are held at 2048",
         {{u"WIDTH", 4096}, {u"HEIGHT", 1000000}, {u"DEPTH", 2049}},
         2048,
         2048,
         2048,
         2,
         0},
        {"negative sizes stay for the generation to refuse", {{u"WIDTH", -3}}, -3, 128, 128, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own node, freed at the end of the pass, so no stored child carries
        // over to the next row. The same code text is given throughout and must come through
        // untouched whatever the numbers are.
        std::unique_ptr<LuPlugInData> data(
            StoredData(LU_PLUGIN_ID_TEXTURE_GENERATOR, u"code", c.stored));
        LuTextureGeneratorSettings settings = LuRegenerationSettings(data.get());
        EXPECT_EQ(c.width, settings.width);
        EXPECT_EQ(c.height, settings.height);
        EXPECT_EQ(c.depth, settings.depth);
        EXPECT_EQ(c.format, settings.format);
        EXPECT_EQ(c.mipmap, settings.mipmapCode);
        EXPECT_EQ("code", LuTestText(settings.code));
    }
    // A child of the wrong class is not read.
    std::unique_ptr<LuPlugInData> data(StoredData(LU_PLUGIN_ID_TEXTURE_GENERATOR, u"", {}));
    LuStringVariable *width = new LuStringVariable(u"512");
    ASSERT_TRUE(data->AddChild(width));
    width->SetName(u"WIDTH");
    // 128 is the width used when none is stored, so the string child counts as no WIDTH at all and
    // its text 512 is not converted.
    EXPECT_EQ(128, LuRegenerationSettings(data.get()).width);
}

TEST_F(LuTextureGeneratorDataTest, WritingReplacesPlugInDataAndEmptiesTheFileName)
{
    Lu2DTextureVariable *texture = nodes.texture;
    // A file name is set first so that the empty name checked at the end can only come from the
    // write.
    texture->SetFileName(u".\\Media\\Textures\\base.tga", false);
    // Another plug-in's data on the texture is replaced.
    LuGUID other = LU_PLUGIN_ID_TEXTURE_GENERATOR;
    // Flipping the lowest bit of Data1 gives an id that differs from the generator's in a single
    // bit.
    other.Data1 ^= 1;
    ASSERT_TRUE(texture->AddChild(StoredData(other, u"old", {})));
    // The set-up above changes the texture too. Clearing the record here leaves only the
    // announcements of the write itself for the count of 2 at the end.
    ClearBroadcasts();

    // The five numbers 64, 32, 8, 4 and 1 are all different, so values stored under each other's
    // names would not pass for the originals when they are read back.
    LuTextureGeneratorSettings settings = Settings(64, 32, 8, 4, u"Fill");
    settings.code = u"float4 Fill() : COLOR { return 1; }";
    settings.mipmapCode = 1;
    ASSERT_TRUE(LuWriteGeneratorData(texture, settings, &LU_PLUGIN_ID_TEXTURE_GENERATOR));

    LuPlugInData *data = LuFindGeneratorData(texture);
    ASSERT_NE(nullptr, data);
    // One data node in total means the other plug-in's node was taken out and not merely joined by
    // a second one.
    EXPECT_EQ(1, static_cast<int>(texture->GetChildListByType(u"LuPlugInData").GetCount()));
    EXPECT_EQ(LuTestText(std::u16string(LU_TEXTURE_GENERATOR_NAME)), LuTestText(data->GetName()));
    EXPECT_TRUE(data->GetGeneratedFlag());
    // The comparison covers the order of the children as well as their names. It also shows that
    // the code text is not a child: it is kept in the node's text block.
    EXPECT_EQ(
        (std::vector<std::string>{"WIDTH", "HEIGHT", "DEPTH", "FORMAT", "ENTRY_PT", "MIPMAP_CODE"}),
        ChildNames(data));
    LuTextureGeneratorSettings read;
    LuReadGeneratorData(data, &read);
    EXPECT_TRUE(read == settings);
    EXPECT_EQ(0, texture->GetFileName().GetLength());
    // The old data's removal and the new data's arrival are both announced.
    EXPECT_EQ(2, CountBroadcasts(LU_MSG_NODE_UPDATED, texture));
}

TEST(LuTextureGeneratorFields, SizeEditsAreReadAndHeldInRange)
{
    const std::u16string name = u"Tex";
    const std::string prefix = "Procedural texture generator for texture 'Tex': ";
    // The wording depends on the field as well as on the value. For -5 the width's message ends in
    // a full stop and the depth's in a line break; above 2048 the width's message has no line
    // break, while the height's and depth's have one. The strings are compared whole, so these
    // endings are part of what is fixed here.
    const struct
    {
        const char16_t *text;
        LuTextureSizeFieldType field;
        int value;
        const char *shown;
        std::string message;
    } cases[] = {
        {u"256", LU_TEXTURE_SIZE_WIDTH, 256, "256", ""},
        {u"  12abc", LU_TEXTURE_SIZE_HEIGHT, 12, "12", ""},
        // A value of 0 or less is kept as 1, and the edit shows the 1 that is kept.
        {u"-5", LU_TEXTURE_SIZE_WIDTH, 1, "1",
         prefix + "negative values are not allowed for texture dimensions."},
        {u"-5", LU_TEXTURE_SIZE_DEPTH, 1, "1",
         prefix + "negative values are not allowed for texture dimensions\n"},
        // 0, no number and nothing are each told as what they are.
        {u"0", LU_TEXTURE_SIZE_DEPTH, 1, "1",
         prefix + "a texture dimension of 0 is not allowed; texture dimensions are at least 1.\n"},
        {u"abc", LU_TEXTURE_SIZE_WIDTH, 1, "1",
         prefix + "\"abc\" is not a number; texture dimensions are at least 1.\n"},
        {u"  ", LU_TEXTURE_SIZE_HEIGHT, 1, "1",
         prefix + "no texture dimension was given; texture dimensions are at least 1.\n"},
        {u"4096", LU_TEXTURE_SIZE_WIDTH, 2048, "2048",
         prefix + "maximum value allowed for texture dimension is 2048"},
        {u"99999999999999999999", LU_TEXTURE_SIZE_HEIGHT, 2048, "2048",
         prefix + "maximum value allowed for texture dimension is 2048\n"},
        {u"2049", LU_TEXTURE_SIZE_DEPTH, 2048, "2048",
         prefix + "maximum value allowed for texture dimension is 2048\n"},
        {u"2048", LU_TEXTURE_SIZE_DEPTH, 2048, "2048", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.text)));
        // For "  12abc" the leading blanks are skipped and reading stops at the first letter,
        // giving 12 without a message. The number of twenty nines is beyond a 64-bit integer and
        // must still end at 2048, not at some wrapped value.
        LuTextureSizeReading reading = LuReadTextureSize(c.text, c.field, name);
        EXPECT_EQ(c.value, reading.value);
        EXPECT_EQ(c.shown, LuTestText(reading.shown));
        EXPECT_EQ(c.message, LuTestText(reading.message));
    }
}

TEST_F(LuTextureGeneratorDataTest, WindowOpensWithStoredOrDefaultSettings)
{
    // Without data: the class's default function, 128 for sizes the image does not give.
    LuCubemapVariable *cube = new LuCubemapVariable(u"sky", nullptr);
    ASSERT_TRUE(nodes.effect->AddChild(cube));
    // The cube map has no image yet, so the format the window opens with has to come from this
    // request.
    cube->SetRequestedPixelFormat(LU_PIXEL_FORMAT_A16B16G16R16F);
    LuTextureGeneratorSettings fresh = LuInitialWindowSettings(cube);
    EXPECT_EQ("CubemapFill", LuTestText(fresh.entryPoint));
    EXPECT_EQ(LuTestText(LuDefaultTextureFunction(u"LuCubemapVariable")), LuTestText(fresh.code));
    EXPECT_EQ(LU_PIXEL_FORMAT_A16B16G16R16F, fresh.format);
    EXPECT_EQ(128, fresh.width);
    // The window starts with a mipmap code of 1, whereas a silent regeneration with nothing stored
    // uses 0.
    EXPECT_EQ(1, fresh.mipmapCode);

    // With data: the stored values; a stored 0 shows the 128 the texture is made with.
    ASSERT_TRUE(cube->AddChild(
        StoredData(LU_PLUGIN_ID_TEXTURE_GENERATOR, u"code", {{u"WIDTH", 0}, {u"FORMAT", 7}})));
    // The stored format 7 now wins over the format requested on the texture above.
    LuTextureGeneratorSettings stored = LuInitialWindowSettings(cube);
    EXPECT_EQ("code", LuTestText(stored.code));
    EXPECT_EQ(128, stored.width);
    EXPECT_EQ(7, stored.format);
    EXPECT_EQ(1, stored.mipmapCode) << "absent values keep the window's defaults";
    // Once data exists, a missing entry point reads as empty; the class's default CubemapFill is
    // not put in its place.
    EXPECT_EQ("", LuTestText(stored.entryPoint));

    EXPECT_EQ("Texture3DFill", LuTestText(LuDefaultTextureEntryPoint(u"Lu3DTextureVariable")));
    // A class the generator has no default function for gets an empty entry point.
    EXPECT_EQ("", LuTestText(LuDefaultTextureEntryPoint(u"LuRenderableTexture")));
}
