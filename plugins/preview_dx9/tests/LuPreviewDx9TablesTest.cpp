// The viewer's fixed rules as tables: cell layouts, the legacy texture-stage states, instruction
// limits by target, the size rules of renderable textures, the context menu, snapshot names.
#include "LuD3DTypes.h"
#include "LuPreviewDx9Layout.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Menu.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9StateMapping.h"
#include "LuPreviewDx9Texture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Runs the preview's pure rules over tables of inputs and expected results, with no Direct3D
// device: capabilities come from a structure filled by hand or from a null pointer. Most rules
// give the same answer for the same arguments; the cell walk is different, as it carries its row
// and column from call to call. The sizing functions return the size to use and append their
// warnings to a list, so those tests check both the value and the number of lines.
TEST(LuPreviewLayoutTest, GridOfCeilSqrtColumns)
{
    const struct
    {
        int count, width, height;
        int columns, cellWidth, cellHeight;
    } cases[] = {
        {0, 500, 400, 0, 0, 0},     {1, 500, 400, 1, 490, 390}, {2, 500, 400, 2, 245, 195},
        {4, 500, 400, 2, 245, 195}, {5, 310, 310, 3, 100, 100}, {6, 310, 200, 3, 100, 63},
        {9, 310, 310, 3, 100, 100}, {10, 310, 310, 4, 75, 75},  {3, 11, 11, 2, 1, 1},
        {3, 5, 5, 2, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(c.columns, LuPreviewGridColumns(c.count));
        // Both sides lose 10 and are then divided by the number of columns, the height too: 6
        // cells in 310 x 200 give 300 / 3 = 100 and 190 / 3 = 63. A result below 1 is raised to 1,
        // as for 3 cells in 5 x 5. No cells give zero columns, so that case must not reach the
        // division.
        LuPreviewCellSize size = LuPreviewGridCellSize(c.count, c.width, c.height);
        EXPECT_EQ(c.cellWidth, size.width);
        EXPECT_EQ(c.cellHeight, size.height);
    }
}

// Cells run from x = 3; a cell that would pass the viewport's width starts a new row.
TEST(LuPreviewLayoutTest, CellsWrapAtTheViewportsWidth)
{
    LuPreviewCellSize size = {100, 80};
    // Both start at 0 and are handed to each call unchanged by the test; they alone tell the
    // function which cell comes next.
    int row = 0, column = 0;
    const struct
    {
        // In a viewport of 300 x 200 a third cell would run from 203 to 303, so it goes to the
        // next row. The third row starts at 163 and keeps 200 - 163 = 37 of its 80 lines.
        int x, y, width, height;
    } expected[] = {{3, 3, 100, 80},    {103, 3, 100, 80}, {3, 83, 100, 80},
                    {103, 83, 100, 80}, {3, 163, 100, 37}, {103, 163, 100, 37}};
    for (const auto &e : expected) {
        LuPreviewCell cell = LuPreviewNextCell(300, 200, size, row, column);
        EXPECT_EQ(e.x, cell.x);
        EXPECT_EQ(e.y, cell.y);
        EXPECT_EQ(e.width, cell.width);
        EXPECT_EQ(e.height, cell.height) << "the last row is cut at the bottom";
    }
}

TEST(LuPreviewStateMappingTest, LegacyStageStatesGoToSamplerStates)
{
    const struct
    {
        // No single offset covers the mapping: 13 and 14 lose 12, 15 to 21 lose 11, and 25 fills
        // the gap at 3. The other rows are mostly neighbours of these ranges, which must not be
        // mapped.
        uint32_t stage, sampler;
    } cases[] = {{13, 1},  {14, 2}, {15, 4}, {16, 5},  {17, 6},  {18, 7},  {19, 8},  {20, 9},
                 {21, 10}, {25, 3}, {1, 0u}, {12, 0u}, {22, 0u}, {24, 0u}, {26, 0u}, {0, 0u}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        // In the table 0 marks a state without a sampler counterpart; the function itself reports
        // that as INT_MAX.
        uint32_t expected = c.sampler ? c.sampler : uint32_t(INT_MAX);
        EXPECT_EQ(expected, LuPreviewLegacySamplerState(c.stage));
    }
}

TEST(LuPreviewShaderLimitsTest, InstructionLimitsByTarget)
{
    LuD3DCaps9 caps = {};
    // Three different numbers, none of them equal to a fixed limit, so that a result shows which
    // capability it was read from.
    caps.MaxVertexShader30InstructionSlots = 4096;
    caps.MaxPixelShader30InstructionSlots = 2048;
    caps.PS20Caps.NumInstructionSlots = 512;
    caps.PS20Caps.Caps = 0;
    const struct
    {
        // For HLSL the text is the target itself and is matched by case, so VS_2_0 falls back to
        // 128. For assembler it is the source, whose version may follow leading blanks and be
        // written with dots or underscores. An unknown version gets the lowest limit, 128 for
        // vertex and 8 for pixel shaders. Only the 2.x pixel targets have a separate texture
        // limit.
        bool pixel, hlsl;
        const char16_t *text;
        int instructions, texture;
    } cases[] = {
        {false, true, u"vs_1_1", 128, 0},
        {false, true, u"vs_2_0", 256, 0},
        {false, true, u"vs_3_0", 4096, 0},
        {false, true, u"vs_2_sw", 32768, 0},
        {false, true, u"vs_9_9", 128, 0},
        {false, true, u"VS_2_0", 128, 0},
        {true, true, u"ps_1_1", 8, 0},
        {true, true, u"ps_1_3", 12, 0},
        {true, true, u"ps_1_4", 14, 0},
        {true, true, u"ps_2_0", 64, 32},
        {true, true, u"ps_2_a", 512, 32},
        {true, true, u"ps_3_0", 2048, 0},
        {true, true, u"ps_3_sw", 32768, 0},
        {true, true, u"nonsense", 8, 0},
        {true, false, u"ps.1.4\ntexld r0, t0", 14, 0},
        {true, false, u"  ps_2_0\nmov oC0, c0", 64, 32},
        {false, false, u"vs.2.0\nmov oPos, v0", 256, 0},
        {false, false, u"no version", 128, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)).size());
        // No case expects -1, so an output the function leaves unwritten shows up as a failure.
        int instructions = -1, texture = -1;
        LuPreviewInstructionLimits(&caps, c.pixel, c.hlsl, c.text, instructions, texture);
        EXPECT_EQ(c.instructions, instructions);
        EXPECT_EQ(c.texture, texture);
    }
    // Without a device every capability counts as 0.
    int instructions = -1, texture = -1;
    // The instruction count of ps_2_b comes from the capabilities and drops to 0, while the
    // texture limit of 32 is fixed and stays.
    LuPreviewInstructionLimits(nullptr, true, true, u"ps_2_b", instructions, texture);
    EXPECT_EQ(0, instructions);
    EXPECT_EQ(32, texture);
}

TEST(LuPreviewSizingTest, RenderableTextureDimensions)
{
    const struct
    {
        int requested;
        bool mipMaps, fullNonPow2;
        // Rounding up to a power of two happens only with mip maps on a device without full
        // support, and costs three lines; the cap at 2048 costs two. A request for 3000 gets all
        // five, although the capped size is itself a power of two. Zero and negative requests
        // become 1 silently.
        int stored;
        size_t lines;
    } cases[] = {
        {0, true, false, 1, 0},       {-5, false, true, 1, 0},      {300, false, false, 300, 0},
        {300, true, true, 300, 0},    {300, true, false, 512, 3},   {512, true, false, 512, 0},
        {5000, false, true, 2048, 2}, {1500, true, false, 2048, 3}, {2048, true, false, 2048, 0},
        {3000, true, false, 2048, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        std::vector<std::u16string> lines;
        EXPECT_EQ(c.stored, LuPreviewRenderableDimension(c.requested, c.mipMaps, c.fullNonPow2,
                                                         true, u"Target", &lines));
        EXPECT_EQ(c.lines, lines.size());
    }
    std::vector<std::u16string> lines;
    // The fourth argument picks the word in the message: true means width, false height.
    LuPreviewRenderableDimension(5000, false, true, false, u"Target", &lines);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(u"DirectX Preview Window: Lumora can only support creation of renderable textures "
              u"with dimensions smaller than 2048 in each direction.\n",
              lines[0]);
    EXPECT_EQ(u"\tThe renderable texture 'Target' surface height is capped at 2048\n", lines[1]);
}

// 300 x 0 with mip maps on a device without full non-power-of-two support: the height is 1
// at once; turning mip maps on rounds the width up with two warning lines.
TEST(LuPreviewSizingTest, ThreeHundredByZeroWithMipMapsBecomes512By1)
{
    std::vector<std::u16string> lines;
    int width = LuPreviewRenderableDimension(300, false, false, true, u"T", &lines);
    int height = LuPreviewRenderableDimension(0, false, false, false, u"T", &lines);
    EXPECT_TRUE(lines.empty());
    // Both calls append to the same list, so the count of two below also shows that the height
    // added nothing: 1 is already a power of two. The warning names the width before rounding,
    // 300.
    width = LuPreviewMipMapDimension(width, false, true, u"T", &lines);
    height = LuPreviewMipMapDimension(height, false, false, u"T", &lines);
    EXPECT_EQ(512, width);
    EXPECT_EQ(1, height);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(u"DirectX Preview Window: WARNING: User has requested to automatically generate "
              u"mip map chain for renderable texture T\n",
              lines[0]);
    EXPECT_EQ(u"\tCurrent DirectX device does not support mip mapping for non-power-of-two "
              u"textures and this texture's width is 300\n",
              lines[1]);
}

TEST(LuPreviewModelTest, PrimitiveTypes)
{
    // The fan stands before the strip here, while Direct3D numbers the strip first, so adding 1 to
    // the type would swap the two.
    const int expected[] = {LU_D3DPT_POINTLIST,    LU_D3DPT_LINELIST,    LU_D3DPT_LINESTRIP,
                            LU_D3DPT_TRIANGLELIST, LU_D3DPT_TRIANGLEFAN, LU_D3DPT_TRIANGLESTRIP};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(expected[type], int(LuPreviewPrimitiveType(type))) << type;
    // The first type past the table gives -1, which is no Direct3D primitive type.
    EXPECT_EQ(-1, int(LuPreviewPrimitiveType(6)));
}

TEST(LuPreviewMenuTest, OrderTextsAndToggles)
{
    LuPreviewMenu menu;
    const char16_t *texts[] = {u"HAL",
                               u"REF",
                               u"",
                               u"Clear Color",
                               u"Camera Settings",
                               u"",
                               u"Show Triad",
                               u"Show Bounding Box",
                               u"",
                               u"Fit Model to Screen",
                               u"",
                               u"Original View",
                               u"Front View",
                               u"Back View",
                               u"Left View",
                               u"Right View",
                               u"Top View",
                               u"Bottom View"};
    // Entries with an empty text count as items, so they shift the indices: Camera Settings is
    // item 4. The size is checked first because the loop indexes both lists.
    ASSERT_EQ(sizeof(texts) / sizeof(texts[0]), menu.Items().size());
    for (size_t i = 0; i < menu.Items().size(); ++i)
        EXPECT_EQ(texts[i], menu.Items()[i].text) << i;
    EXPECT_TRUE(menu.Find(LU_PREVIEW_CMD_HAL)->checked);
    EXPECT_FALSE(menu.Find(LU_PREVIEW_CMD_REF)->checked);
    // Find answers a command outside the menu with null, so its result needs a check unless the
    // command is known to be there.
    EXPECT_EQ(nullptr, menu.Find(LU_PREVIEW_CMD_DEVICE_TYPE)) << "20014 is no menu command";
    EXPECT_EQ(20015, menu.Items()[4].command);
}

TEST(LuPreviewSnapshotTest, FileNamesStayInTheirFolder)
{
    const struct
    {
        // A slash is added only when a directory is given without one; an empty directory stays
        // empty, or the file would land in the root. In the effect's name every dot, slash,
        // backslash and colon shown becomes one underscore, so the six characters of ../../ turn
        // into six underscores and no separator from the name reaches the path.
        const char16_t *directory, *effect;
        int counter;
        const char16_t *file;
    } cases[] = {
        {u"/work/ws/", u"Effect", 0, u"/work/ws/Effect0.bmp"},
        {u"/work/ws", u"Effect", 3, u"/work/ws/Effect3.bmp"},
        {u"/work/ws/", u"../../etc/x", 1, u"/work/ws/______etc_x1.bmp"},
        {u"/work/ws/", u"a/b\\c:d", 2, u"/work/ws/a_b_c_d2.bmp"},
        {u"", u"Plain", 4, u"Plain4.bmp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.file, LuPreviewSnapshotFileName(c.directory, c.effect, c.counter));
}

} // namespace
