// Pure tables of the layer: state defaults, formats and format checks, caps, declarations and
// the adapter's answers. No GL context is needed for any of them.
#include "LuDx9.h"
#include "LuDx9Caps.h"
#include "LuDx9FormatTable.h"
#include "LuDx9StateDefaults.h"
#include "LuDx9VertexDeclaration.h"

#include <gtest/gtest.h>
#include <set>

namespace {
// Float-valued states are handled as raw 32-bit patterns, so the tables below compare bits. An
// integer 1 in place of this constant would be a different value, a tiny denormal float.
const uint32_t kOne = 0x3F800000; // 1.0f
}

// Each listed state is looked up on its own and compared with its expected default.
// LU_D3DRS_ZENABLE stays out of the table because its default depends on the second argument.
TEST(LuDx9StateDefaults, RenderStates)
{
    struct Case
    {
        uint32_t state;
        uint32_t expected;
    };
    // Integer and float states share one column of raw bits. A float default of 0.0f is written as
    // plain 0 since its bits are all zero, while 64.0f is 0x42800000: exponent field 133, less the
    // bias of 127, gives 2 to the power 6.
    const Case cases[] = {
        {LU_D3DRS_FILLMODE, LU_D3DFILL_SOLID},
        {LU_D3DRS_SHADEMODE, LU_D3DSHADE_GOURAUD},
        {LU_D3DRS_ZWRITEENABLE, 1},
        {LU_D3DRS_ALPHATESTENABLE, 0},
        {LU_D3DRS_LASTPIXEL, 1},
        {LU_D3DRS_SRCBLEND, LU_D3DBLEND_ONE},
        {LU_D3DRS_DESTBLEND, LU_D3DBLEND_ZERO},
        {LU_D3DRS_CULLMODE, LU_D3DCULL_CCW},
        {LU_D3DRS_ZFUNC, LU_D3DCMP_LESSEQUAL},
        {LU_D3DRS_ALPHAREF, 0},
        {LU_D3DRS_ALPHAFUNC, LU_D3DCMP_ALWAYS},
        {LU_D3DRS_DITHERENABLE, 0},
        {LU_D3DRS_ALPHABLENDENABLE, 0},
        {LU_D3DRS_FOGENABLE, 0},
        {LU_D3DRS_SPECULARENABLE, 0},
        {LU_D3DRS_FOGCOLOR, 0},
        {LU_D3DRS_FOGTABLEMODE, 0},
        {LU_D3DRS_FOGSTART, 0},
        {LU_D3DRS_FOGEND, kOne},
        {LU_D3DRS_FOGDENSITY, kOne},
        {LU_D3DRS_RANGEFOGENABLE, 0},
        {LU_D3DRS_STENCILENABLE, 0},
        {LU_D3DRS_STENCILFAIL, LU_D3DSTENCILOP_KEEP},
        {LU_D3DRS_STENCILZFAIL, LU_D3DSTENCILOP_KEEP},
        {LU_D3DRS_STENCILPASS, LU_D3DSTENCILOP_KEEP},
        {LU_D3DRS_STENCILFUNC, LU_D3DCMP_ALWAYS},
        {LU_D3DRS_STENCILREF, 0},
        {LU_D3DRS_STENCILMASK, 0xFFFFFFFF},
        {LU_D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
        {LU_D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {LU_D3DRS_WRAP0, 0},
        {LU_D3DRS_WRAP15, 0},
        {LU_D3DRS_CLIPPING, 1},
        {LU_D3DRS_LIGHTING, 1},
        {LU_D3DRS_AMBIENT, 0},
        {LU_D3DRS_FOGVERTEXMODE, 0},
        {LU_D3DRS_COLORVERTEX, 1},
        {LU_D3DRS_LOCALVIEWER, 1},
        {LU_D3DRS_NORMALIZENORMALS, 0},
        {LU_D3DRS_DIFFUSEMATERIALSOURCE, LU_D3DMCS_COLOR1},
        {LU_D3DRS_SPECULARMATERIALSOURCE, LU_D3DMCS_COLOR2},
        {LU_D3DRS_AMBIENTMATERIALSOURCE, LU_D3DMCS_MATERIAL},
        {LU_D3DRS_EMISSIVEMATERIALSOURCE, LU_D3DMCS_MATERIAL},
        {LU_D3DRS_VERTEXBLEND, 0},
        {LU_D3DRS_CLIPPLANEENABLE, 0},
        {LU_D3DRS_POINTSIZE, kOne},
        {LU_D3DRS_POINTSIZE_MIN, kOne},
        {LU_D3DRS_POINTSPRITEENABLE, 0},
        {LU_D3DRS_POINTSCALEENABLE, 0},
        {LU_D3DRS_POINTSCALE_A, kOne},
        {LU_D3DRS_POINTSCALE_B, 0},
        {LU_D3DRS_POINTSCALE_C, 0},
        {LU_D3DRS_MULTISAMPLEANTIALIAS, 1},
        {LU_D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
        {LU_D3DRS_PATCHEDGESTYLE, 0},
        {LU_D3DRS_DEBUGMONITORTOKEN, 0},
        {LU_D3DRS_POINTSIZE_MAX, 0x42800000}, // 64.0f
        {LU_D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
        {LU_D3DRS_COLORWRITEENABLE, 0xF},
        {LU_D3DRS_TWEENFACTOR, 0},
        {LU_D3DRS_BLENDOP, LU_D3DBLENDOP_ADD},
        {LU_D3DRS_POSITIONDEGREE, 3},
        {LU_D3DRS_NORMALDEGREE, 1},
        {LU_D3DRS_SCISSORTESTENABLE, 0},
        {LU_D3DRS_SLOPESCALEDEPTHBIAS, 0},
        {LU_D3DRS_ANTIALIASEDLINEENABLE, 0},
        {LU_D3DRS_MINTESSELLATIONLEVEL, kOne},
        {LU_D3DRS_MAXTESSELLATIONLEVEL, kOne},
        {LU_D3DRS_ADAPTIVETESS_X, 0},
        {LU_D3DRS_ADAPTIVETESS_Y, 0},
        {LU_D3DRS_ADAPTIVETESS_Z, kOne},
        {LU_D3DRS_ADAPTIVETESS_W, 0},
        {LU_D3DRS_ENABLEADAPTIVETESSELLATION, 0},
        {LU_D3DRS_TWOSIDEDSTENCILMODE, 0},
        {LU_D3DRS_CCW_STENCILFAIL, LU_D3DSTENCILOP_KEEP},
        {LU_D3DRS_CCW_STENCILZFAIL, LU_D3DSTENCILOP_KEEP},
        {LU_D3DRS_CCW_STENCILPASS, LU_D3DSTENCILOP_KEEP},
        {LU_D3DRS_CCW_STENCILFUNC, LU_D3DCMP_ALWAYS},
        {LU_D3DRS_COLORWRITEENABLE1, 0xF},
        {LU_D3DRS_COLORWRITEENABLE2, 0xF},
        {LU_D3DRS_COLORWRITEENABLE3, 0xF},
        {LU_D3DRS_BLENDFACTOR, 0xFFFFFFFF},
        {LU_D3DRS_SRGBWRITEENABLE, 0},
        {LU_D3DRS_DEPTHBIAS, 0},
        {LU_D3DRS_SEPARATEALPHABLENDENABLE, 0},
        {LU_D3DRS_SRCBLENDALPHA, LU_D3DBLEND_ONE},
        {LU_D3DRS_DESTBLENDALPHA, LU_D3DBLEND_ZERO},
        {LU_D3DRS_BLENDOPALPHA, LU_D3DBLENDOP_ADD},
    };
    for (const Case &c : cases) {
        // All cases fail on the same source line, so the trace adds the state number that tells
        // them apart.
        SCOPED_TRACE(c.state);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every wrong default.
        EXPECT_EQ(LuDx9DefaultRenderState(c.state, true), c.expected);
    }
    // Z buffering starts on only with an automatic depth-stencil surface.
    EXPECT_EQ(LuDx9DefaultRenderState(LU_D3DRS_ZENABLE, true), uint32_t(LU_D3DZB_TRUE));
    // The same state with the flag off must give the other answer, which shows that the flag is
    // really consulted.
    EXPECT_EQ(LuDx9DefaultRenderState(LU_D3DRS_ZENABLE, false), uint32_t(LU_D3DZB_FALSE));
}

// Stage defaults are looked up by stage and state, because some of them change with the stage.
// Sampler defaults are looked up by state alone.
TEST(LuDx9StateDefaults, TextureStageAndSamplerStates)
{
    struct Case
    {
        // The sampler table reuses this struct; there stage is a filler 0 that is never read.
        uint32_t stage, state, expected;
    };
    // Stage 0 differs from the later stages: its colour op is MODULATE and its alpha op
    // SELECTARG1, where the later stages sampled here have DISABLE. TEXCOORDINDEX defaults to the
    // stage's own number, so stage 0 gives 0 and stage 5 gives 5. The remaining states are sampled
    // at one middle stage.
    const Case stageCases[] = {
        {0, LU_D3DTSS_COLOROP, LU_D3DTOP_MODULATE},
        {1, LU_D3DTSS_COLOROP, LU_D3DTOP_DISABLE},
        {7, LU_D3DTSS_COLOROP, LU_D3DTOP_DISABLE},
        {0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1},
        {3, LU_D3DTSS_ALPHAOP, LU_D3DTOP_DISABLE},
        {2, LU_D3DTSS_COLORARG1, LU_D3DTA_TEXTURE},
        {2, LU_D3DTSS_COLORARG2, LU_D3DTA_CURRENT},
        {2, LU_D3DTSS_ALPHAARG1, LU_D3DTA_TEXTURE},
        {2, LU_D3DTSS_ALPHAARG2, LU_D3DTA_CURRENT},
        {2, LU_D3DTSS_BUMPENVMAT00, 0},
        {2, LU_D3DTSS_BUMPENVMAT11, 0},
        {0, LU_D3DTSS_TEXCOORDINDEX, 0},
        {5, LU_D3DTSS_TEXCOORDINDEX, 5},
        {2, LU_D3DTSS_BUMPENVLSCALE, 0},
        {2, LU_D3DTSS_BUMPENVLOFFSET, 0},
        {2, LU_D3DTSS_TEXTURETRANSFORMFLAGS, 0},
        {2, LU_D3DTSS_COLORARG0, LU_D3DTA_CURRENT},
        {2, LU_D3DTSS_ALPHAARG0, LU_D3DTA_CURRENT},
        {2, LU_D3DTSS_RESULTARG, LU_D3DTA_CURRENT},
        {2, LU_D3DTSS_CONSTANT, 0},
        {2, 17, 0}, // a Direct3D 8 sampler id among the stage states: stored, starts at 0
    };
    for (const Case &c : stageCases) {
        // The same state appears with several stages, so both numbers are needed to identify a
        // failing row.
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " state " << c.state);
        EXPECT_EQ(LuDx9DefaultTextureStageState(c.stage, c.state), c.expected);
    }
    // MAXANISOTROPY is an integer state, so its default is a plain 1 and not the bit pattern of
    // 1.0f.
    const Case samplerCases[] = {
        {0, LU_D3DSAMP_ADDRESSU, LU_D3DTADDRESS_WRAP},
        {0, LU_D3DSAMP_ADDRESSV, LU_D3DTADDRESS_WRAP},
        {0, LU_D3DSAMP_ADDRESSW, LU_D3DTADDRESS_WRAP},
        {0, LU_D3DSAMP_BORDERCOLOR, 0},
        {0, LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_POINT},
        {0, LU_D3DSAMP_MINFILTER, LU_D3DTEXF_POINT},
        {0, LU_D3DSAMP_MIPFILTER, LU_D3DTEXF_NONE},
        {0, LU_D3DSAMP_MIPMAPLODBIAS, 0},
        {0, LU_D3DSAMP_MAXMIPLEVEL, 0},
        {0, LU_D3DSAMP_MAXANISOTROPY, 1},
        {0, LU_D3DSAMP_SRGBTEXTURE, 0},
        {0, LU_D3DSAMP_ELEMENTINDEX, 0},
        {0, LU_D3DSAMP_DMAPOFFSET, 0},
    };
    for (const Case &c : samplerCases) {
        SCOPED_TRACE(c.state);
        // The lookup takes no sampler index, so one set of defaults serves all samplers.
        EXPECT_EQ(LuDx9DefaultSamplerState(c.state), c.expected);
    }
}

// The test works in three passes: the properties of chosen formats, then formats that must be
// absent, then the consistency of the whole table. A new table entry is covered by the last pass
// without being listed here.
TEST(LuDx9Formats, TableEntries)
{
    struct Case
    {
        LuD3DFormat format;
        uint32_t bytes; // per pixel, per block for DXT
        // This and the two fields below each stand for one bit of the entry's flags; other bits
        // are not checked.
        bool renderTarget;
        bool volume;
        bool alpha;
    };
    // The rows cover the combinations that matter to callers: colour formats that can be rendered
    // to, ones that can only be sampled, block-compressed ones that are refused for volumes, and a
    // depth format with none of the three flags. DXT1 counts as having alpha, although its blocks
    // are half the size of DXT5 blocks.
    const Case cases[] = {
        {LU_D3DFMT_R8G8B8, 3, false, true, false},
        {LU_D3DFMT_A8R8G8B8, 4, true, true, true},
        {LU_D3DFMT_X8R8G8B8, 4, true, true, false},
        {LU_D3DFMT_R5G6B5, 2, true, true, false},
        {LU_D3DFMT_A8, 1, false, true, true},
        {LU_D3DFMT_L8, 1, false, true, false},
        {LU_D3DFMT_A8L8, 2, false, true, true},
        {LU_D3DFMT_V8U8, 2, false, true, false},
        {LU_D3DFMT_Q8W8V8U8, 4, false, true, true},
        {LU_D3DFMT_R16F, 2, true, true, false},
        {LU_D3DFMT_A16B16G16R16F, 8, true, true, true},
        {LU_D3DFMT_A32B32G32R32F, 16, true, true, true},
        {LU_D3DFMT_DXT1, 8, false, false, true},
        {LU_D3DFMT_DXT5, 16, false, false, true},
        {LU_D3DFMT_D24S8, 4, false, false, false},
    };
    for (const Case &c : cases) {
        const LuDx9FormatInfo *info = LuDx9FindFormat(c.format);
        // The entry is dereferenced right below, so a missing one has to end the test here. The
        // number is printed because there is no name to show without an entry.
        ASSERT_NE(info, nullptr) << c.format;
        SCOPED_TRACE(info->name);
        EXPECT_EQ(info->bytesPerPixel, c.bytes);
        // Comparing the masked bit with 0 turns it into a bool; the raw mask value would not equal
        // true for a bit other than the lowest.
        EXPECT_EQ((info->flags & LU_DX9_FMT_RENDERTARGET) != 0, c.renderTarget);
        EXPECT_EQ((info->flags & LU_DX9_FMT_VOLUME) != 0, c.volume);
        EXPECT_EQ((info->flags & LU_DX9_FMT_ALPHA) != 0, c.alpha);
    }
    // Formats GL cannot hold as they are.
    const LuD3DFormat missing[] = {LU_D3DFMT_UNKNOWN, LU_D3DFMT_P8,          LU_D3DFMT_A8P8,
                                   LU_D3DFMT_A4L4,    LU_D3DFMT_A8R3G3B2,    LU_D3DFMT_UYVY,
                                   LU_D3DFMT_YUY2,    LU_D3DFMT_D15S1,       LU_D3DFMT_CXV8U8,
                                   LU_D3DFMT_L6V5U5,  LU_D3DFMT_MULTI2_ARGB8};
    for (LuD3DFormat format : missing) {
        // Absence from the table is reported as a null pointer, so callers can tell an unsupported
        // format from a supported one with no flags.
        EXPECT_EQ(LuDx9FindFormat(format), nullptr) << format;
    }
    // Every entry is found by its own number, once.
    uint32_t count = 0;
    // The function returns the first entry and writes the number of entries through the pointer.
    const LuDx9FormatInfo *table = LuDx9FormatTable(&count);
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < count; ++i) {
        // Addresses are compared, so the lookup must return the table's own entry and not an equal
        // copy. If two entries shared a format number, at least one of them would fail here.
        EXPECT_EQ(LuDx9FindFormat(table[i].format), &table[i]);
        // The second member of insert's result is false when the number was already in the set,
        // which names the repeated entry directly.
        EXPECT_TRUE(seen.insert(table[i].format).second) << table[i].name;
    }
}

// Sizes are counted in blocks for DXT formats and in pixels for the others. The expected values
// are worked out by hand from the rules for blocks, alignment and halving.
TEST(LuDx9Formats, PitchesAndMipChains)
{
    // The results are dereferenced at once, so these four formats have to be in the table; the
    // TableEntries test lists each of them.
    const LuDx9FormatInfo &argb = *LuDx9FindFormat(LU_D3DFMT_A8R8G8B8);
    const LuDx9FormatInfo &rgb = *LuDx9FindFormat(LU_D3DFMT_R8G8B8);
    const LuDx9FormatInfo &dxt1 = *LuDx9FindFormat(LU_D3DFMT_DXT1);
    const LuDx9FormatInfo &dxt5 = *LuDx9FindFormat(LU_D3DFMT_DXT5);
    // 5 pixels of 4 bytes make 20, already a multiple of 4, so no padding is added.
    EXPECT_EQ(LuDx9RowPitch(argb, 5), 20u);
    EXPECT_EQ(LuDx9RowPitch(rgb, 5), 16u); // 15 bytes, 4-byte aligned
    // A width of 1 still takes a whole block of 4 pixels, which is 8 bytes in DXT1.
    EXPECT_EQ(LuDx9RowPitch(dxt1, 1), 8u);
    // 8 pixels are 2 blocks of 16 bytes each.
    EXPECT_EQ(LuDx9RowPitch(dxt5, 8), 32u);
    // Rows are block rows here: 2 pixel rows round up to 1 block row.
    EXPECT_EQ(LuDx9RowCount(dxt1, 2), 1u);
    EXPECT_EQ(LuDx9RowCount(argb, 3), 3u);
    // A pitch of 32 times 2 block rows gives 64 bytes.
    EXPECT_EQ(LuDx9ImageSize(dxt5, 8, 8, 1), 64u);
    // A pitch of 8 times 2 rows times 4 slices also gives 64, so depth has to be multiplied in.
    EXPECT_EQ(LuDx9ImageSize(argb, 2, 2, 4), 64u);
    EXPECT_EQ(LuDx9FullMipCount(1, 1, 1), 1u);
    // The longest side sets the count, even if the others are already 1: 256, 128, 64, 32, 16, 8,
    // 4, 2, 1 is 9 levels.
    EXPECT_EQ(LuDx9FullMipCount(256, 1, 1), 9u);
    // Halving rounds down: 300, 150, 75, 37, 18, 9, 4, 2, 1 is 9 levels.
    EXPECT_EQ(LuDx9FullMipCount(300, 200, 1), 9u);
    // Depth counts as a side too: 64 halves down to 1 in 7 levels, where 4 by 4 alone would give
    // 3.
    EXPECT_EQ(LuDx9FullMipCount(4, 4, 64), 7u);
    // 5 halved once is 2.5, rounded down to 2.
    EXPECT_EQ(LuDx9MipSize(5, 1), 2u);
    // Shifting 5 right by 9 would give 0; the size is held at 1 so that small sides survive in
    // long chains.
    EXPECT_EQ(LuDx9MipSize(5, 9), 1u);
}

// The answer depends on usage, resource type and format together, so the same format shows up in
// rows with different results.
TEST(LuDx9Formats, CheckDeviceFormat)
{
    struct Case
    {
        uint32_t usage;
        LuD3DResourceType type;
        LuD3DFormat format;
        LuHResult expected;
    };
    // DXT1 is fine for a 2D texture but refused for a volume, and L8 can be sampled but not
    // rendered to. D24S8 is accepted with the depth-stencil usage and refused as a plain surface.
    // LU_D3DOK_NOAUTOGEN is a success code: the L8 texture can be made, but its mip levels will
    // not be generated. The two buffer rows use formats that describe no pixels.
    const Case cases[] = {
        {0, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_A8R8G8B8, LU_D3D_OK},
        {0, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_DXT1, LU_D3D_OK},
        {0, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_P8, LU_D3DERR_NOTAVAILABLE},
        {0, LU_D3DRTYPE_VOLUMETEXTURE, LU_D3DFMT_DXT1, LU_D3DERR_NOTAVAILABLE},
        {0, LU_D3DRTYPE_VOLUMETEXTURE, LU_D3DFMT_L8, LU_D3D_OK},
        {0, LU_D3DRTYPE_CUBETEXTURE, LU_D3DFMT_A16B16G16R16F, LU_D3D_OK},
        {LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_A8R8G8B8, LU_D3D_OK},
        {LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_R32F, LU_D3D_OK},
        {LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_L8, LU_D3DERR_NOTAVAILABLE},
        {LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_DXT5, LU_D3DERR_NOTAVAILABLE},
        {LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_VOLUMETEXTURE, LU_D3DFMT_A8R8G8B8,
         LU_D3DERR_NOTAVAILABLE},
        {LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE, LU_D3DFMT_D24S8, LU_D3D_OK},
        {LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE, LU_D3DFMT_D16, LU_D3D_OK},
        {LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE, LU_D3DFMT_D32, LU_D3D_OK},
        {LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE, LU_D3DFMT_D24X8, LU_D3D_OK},
        {LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE, LU_D3DFMT_D15S1, LU_D3DERR_NOTAVAILABLE},
        {LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE, LU_D3DFMT_A8R8G8B8, LU_D3DERR_NOTAVAILABLE},
        {0, LU_D3DRTYPE_SURFACE, LU_D3DFMT_D24S8, LU_D3DERR_NOTAVAILABLE},
        {LU_D3DUSAGE_QUERY_VERTEXTEXTURE, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_R32F, LU_D3D_OK},
        {LU_D3DUSAGE_QUERY_VERTEXTEXTURE, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_A8R8G8B8, LU_D3D_OK},
        {LU_D3DUSAGE_QUERY_FILTER, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_A32B32G32R32F, LU_D3D_OK},
        {LU_D3DUSAGE_QUERY_SRGBREAD, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_A8R8G8B8,
         LU_D3DERR_NOTAVAILABLE},
        {LU_D3DUSAGE_RENDERTARGET | LU_D3DUSAGE_AUTOGENMIPMAP, LU_D3DRTYPE_TEXTURE,
         LU_D3DFMT_A8R8G8B8, LU_D3D_OK},
        {LU_D3DUSAGE_AUTOGENMIPMAP, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_L8, LU_D3DOK_NOAUTOGEN},
        {0, LU_D3DRTYPE_VERTEXBUFFER, LU_D3DFMT_VERTEXDATA, LU_D3D_OK},
        {0, LU_D3DRTYPE_INDEXBUFFER, LU_D3DFMT_INDEX32, LU_D3D_OK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "usage " << c.usage << " type " << c.type << " format " << c.format);
        // The display format is the same valid one for every row, so a refusal comes from the
        // other three arguments.
        EXPECT_EQ(LuDx9CheckFormat(LU_D3DFMT_X8R8G8B8, c.usage, c.type, c.format), c.expected);
    }
    // This is the request accepted in the first row of the table, with only the display format
    // changed.
    EXPECT_EQ(LuDx9CheckFormat(LU_D3DFMT_A8R8G8B8, 0, LU_D3DRTYPE_TEXTURE, LU_D3DFMT_A8R8G8B8),
              LU_D3DERR_NOTAVAILABLE); // not a display format
}

// Fixed values are checked where an exact answer is expected, and lower bounds where a larger
// limit would do as well.
TEST(LuDx9Caps, WhatTheViewerReliesOn)
{
    LuD3DCaps9 caps;
    LuDx9FillCaps(LU_D3DDEVTYPE_HAL, caps);
    EXPECT_EQ(caps.DeviceType, LU_D3DDEVTYPE_HAL);
    // The high word tells vertex (0xFFFE) from pixel (0xFFFF) shaders, and the low word holds
    // major and minor version, so 0x0300 is 3.0.
    EXPECT_EQ(caps.VertexShaderVersion, 0xFFFE0300u);
    EXPECT_EQ(caps.PixelShaderVersion, 0xFFFF0300u);
    // Versions with the same high word compare as plain integers, so 3.0 passes a test for at
    // least 1.1.
    EXPECT_GE(caps.VertexShaderVersion, 0xFFFE0101u); // no software fallback needed
    EXPECT_EQ(caps.NumSimultaneousRTs, 4u);
    EXPECT_EQ(caps.MaxVertexShader30InstructionSlots, 32768u);
    EXPECT_EQ(caps.MaxPixelShader30InstructionSlots, 32768u);
    EXPECT_EQ(caps.MaxVertexShaderConst, 256u);
    // The highest 16-bit index is 0xFFFF, so a limit of at least 0x10000 cannot come from 16-bit
    // indices alone.
    EXPECT_GE(caps.MaxVertexIndex, 0x10000u); // 32-bit indices
    // With this bit and the POW2 bit below both clear, texture sizes that are not powers of two
    // are allowed without conditions.
    EXPECT_EQ(caps.TextureCaps & LU_D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 0u);
    EXPECT_EQ(caps.TextureCaps & LU_D3DPTEXTURECAPS_POW2, 0u);
    EXPECT_NE(caps.Caps2 & LU_D3DCAPS2_CANAUTOGENMIPMAP, 0u);
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
    EXPECT_EQ(caps.MaxTextureBlendStages, 8u);
    for (uint32_t op : {LU_D3DTOP_DISABLE, LU_D3DTOP_SELECTARG1, LU_D3DTOP_SELECTARG2,
                        LU_D3DTOP_MODULATE, LU_D3DTOP_ADD}) {
        // Operations are numbered from 1 and bits from 0, hence the subtraction: operation 4 is
        // reported in bit 3, mask 8.
        EXPECT_NE(caps.TextureOpCaps & (1u << (op - 1)), 0u) << op;
    }
    EXPECT_EQ(caps.MaxActiveLights, 0u); // no lights are offered
    // Filling the same struct again for another type shows that DeviceType follows the argument
    // and is not a constant.
    LuDx9FillCaps(LU_D3DDEVTYPE_REF, caps);
    EXPECT_EQ(caps.DeviceType, LU_D3DDEVTYPE_REF);
}

TEST(LuDx9Declarations, TypeSizes)
{
    // The position in this array is the declaration type number, so the order must follow the
    // numbering of the types, and the loop bound must match the length.
    const uint32_t bytes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
    for (uint32_t type = 0; type < 17; ++type) {
        LuDx9DeclTypeInfo info;
        // A refused type would leave info without a size to compare, so the test stops here.
        ASSERT_TRUE(LuDx9GetDeclTypeInfo(type, &info)) << type;
        EXPECT_EQ(info.bytes, bytes[type]) << type;
    }
    LuDx9DeclTypeInfo info;
    // UNUSED marks the end of a declaration and has no size, so the lookup must refuse it.
    EXPECT_FALSE(LuDx9GetDeclTypeInfo(LU_D3DDECLTYPE_UNUSED, &info));
    // Every fed semantic has its own location.
    std::set<int> locations;
    for (uint32_t usage = 0; usage <= LU_D3DDECLUSAGE_SAMPLE; ++usage) {
        for (uint32_t index = 0; index < 8; ++index) {
            // A negative location means that the semantic is not fed to the shader.
            const int location = LuDx9AttributeLocation(usage, index);
            // POSITIONT is exempt from the uniqueness check, so it may share a location with
            // another semantic.
            if (location >= 0 && usage != LU_D3DDECLUSAGE_POSITIONT) {
                EXPECT_TRUE(locations.insert(location).second) << usage << "/" << index;
                // OpenGL guarantees 16 vertex attributes, numbered 0 to 15; a higher location
                // might not exist on some machine.
                EXPECT_LT(location, 16);
            }
        }
    }
}

// Each format code is expanded into a vertex declaration, and its elements are checked one by one
// along with the stride. Elements are packed without gaps, so each offset is the sum of the sizes
// before it.
TEST(LuDx9Declarations, FlexibleVertexFormats)
{
    struct Element
    {
        uint16_t offset;
        uint8_t type, usage, index;
    };
    struct Case
    {
        uint32_t fvf;
        uint32_t stride;
        // The end marker is left out here and checked separately.
        std::vector<Element> elements;
    };
    // The code is a sum of flags: 0x2D2 is position 0x002, normal 0x010, diffuse 0x040, specular
    // 0x080 and two coordinate sets 0x200, so the stride is 12 + 12 + 4 + 4 + 8 + 8 = 48. In
    // 0x10102 the bits above 16 widen the first coordinate set to three floats, which raises the
    // stride from 20 to 24. In 0x144 the position is already transformed and has four floats.
    const Case cases[] = {
        {0x42,
         16,
         {{0, LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_POSITION, 0},
          {12, LU_D3DDECLTYPE_D3DCOLOR, LU_D3DDECLUSAGE_COLOR, 0}}},
        {0x102,
         20,
         {{0, LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_POSITION, 0},
          {12, LU_D3DDECLTYPE_FLOAT2, LU_D3DDECLUSAGE_TEXCOORD, 0}}},
        {0x10102,
         24,
         {{0, LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_POSITION, 0},
          {12, LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_TEXCOORD, 0}}},
        {0x2D2,
         48,
         {{0, LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_POSITION, 0},
          {12, LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_NORMAL, 0},
          {24, LU_D3DDECLTYPE_D3DCOLOR, LU_D3DDECLUSAGE_COLOR, 0},
          {28, LU_D3DDECLTYPE_D3DCOLOR, LU_D3DDECLUSAGE_COLOR, 1},
          {32, LU_D3DDECLTYPE_FLOAT2, LU_D3DDECLUSAGE_TEXCOORD, 0},
          {40, LU_D3DDECLTYPE_FLOAT2, LU_D3DDECLUSAGE_TEXCOORD, 1}}},
        {0x144,
         28,
         {{0, LU_D3DDECLTYPE_FLOAT4, LU_D3DDECLUSAGE_POSITIONT, 0},
          {16, LU_D3DDECLTYPE_D3DCOLOR, LU_D3DDECLUSAGE_COLOR, 0},
          {20, LU_D3DDECLTYPE_FLOAT2, LU_D3DDECLUSAGE_TEXCOORD, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fvf);
        std::vector<LuD3DVertexElement9> elements;
        uint32_t stride = 0;
        ASSERT_TRUE(LuDx9FvfToElements(c.fvf, elements, &stride));
        EXPECT_EQ(stride, c.stride);
        // The extra element is the end marker. The loop below indexes by the expected count, so a
        // wrong size has to stop the test first.
        ASSERT_EQ(elements.size(), c.elements.size() + 1);
        for (size_t i = 0; i < c.elements.size(); ++i) {
            EXPECT_EQ(elements[i].Stream, 0);
            EXPECT_EQ(elements[i].Offset, c.elements[i].offset);
            EXPECT_EQ(elements[i].Type, c.elements[i].type);
            EXPECT_EQ(elements[i].Usage, c.elements[i].usage);
            EXPECT_EQ(elements[i].UsageIndex, c.elements[i].index);
        }
        // Stream 0xFF with type UNUSED is the Direct3D 9 end marker; code that walks a declaration
        // stops there.
        EXPECT_EQ(elements.back().Stream, 0xFF);
        EXPECT_EQ(elements.back().Type, LU_D3DDECLTYPE_UNUSED);
    }
    // The calls below must be refused, and they pass null for the stride.
    std::vector<LuD3DVertexElement9> elements;
    EXPECT_FALSE(LuDx9FvfToElements(0x006, elements, nullptr)); // XYZB1: blend weights
    EXPECT_FALSE(LuDx9FvfToElements(0x040, elements, nullptr)); // no position
    // The number of coordinate sets sits in bits 8 to 11, which hold 9 here, one more than the
    // limit of 8.
    EXPECT_FALSE(LuDx9FvfToElements(0x902, elements, nullptr)); // nine coordinate sets
}

// These answers come from the LuDx9 object alone, before a device exists. The steps share that
// object and its display mode, so their order matters.
TEST(LuDx9Adapter, ChecksWithoutADevice)
{
    // A version number other than the expected one yields no object.
    EXPECT_EQ(LuDx9Create(31), nullptr);
    LuDx9 *d3d = LuDx9Create(LU_D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    LuD3DDisplayMode mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), LU_D3D_OK);
    EXPECT_EQ(mode.Format, LU_D3DFMT_X8R8G8B8);
    // Adapter 0 is the one that exists, so index 1 is an invalid call and not an unavailable
    // feature.
    EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), LU_D3DERR_INVALIDCALL);
    // The mode can be replaced from outside; the next query must return the new width.
    d3d->SetAdapterDisplayMode({1280, 1024, 75, LU_D3DFMT_X8R8G8B8});
    d3d->GetAdapterDisplayMode(0, &mode);
    EXPECT_EQ(mode.Width, 1280u);

    struct TypeCase
    {
        LuD3DDevType type;
        LuD3DFormat backBuffer;
        LuHResult expected;
    };
    // A back buffer may have alpha, or fewer bits than the display. The 16-bit float format is
    // refused even though it can be a render target, and the software device type is refused with
    // a back buffer format that HAL accepts.
    const TypeCase types[] = {
        {LU_D3DDEVTYPE_HAL, LU_D3DFMT_X8R8G8B8, LU_D3D_OK},
        {LU_D3DDEVTYPE_REF, LU_D3DFMT_A8R8G8B8, LU_D3D_OK},
        {LU_D3DDEVTYPE_HAL, LU_D3DFMT_R5G6B5, LU_D3D_OK},
        {LU_D3DDEVTYPE_HAL, LU_D3DFMT_A16B16G16R16F, LU_D3DERR_NOTAVAILABLE},
        {LU_D3DDEVTYPE_HAL, LU_D3DFMT_L8, LU_D3DERR_NOTAVAILABLE},
        {LU_D3DDEVTYPE_SW, LU_D3DFMT_X8R8G8B8, LU_D3DERR_NOTAVAILABLE},
    };
    for (const TypeCase &c : types) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.backBuffer);
        EXPECT_EQ(d3d->CheckDeviceType(0, c.type, LU_D3DFMT_X8R8G8B8, c.backBuffer, 1), c.expected);
    }
    // Starting from 7, a value that neither answer uses, shows that the call really writes the
    // result: 1 on success and 0 on refusal.
    uint32_t quality = 7;
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, LU_D3DDEVTYPE_HAL, LU_D3DFMT_X8R8G8B8, 0,
                                              LU_D3DMULTISAMPLE_NONE, &quality),
              LU_D3D_OK);
    EXPECT_EQ(quality, 1u);
    // The quality pointer is optional, and depth formats can be asked about as well.
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, LU_D3DDEVTYPE_HAL, LU_D3DFMT_D24S8, 0,
                                              LU_D3DMULTISAMPLE_NONE, nullptr),
              LU_D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, LU_D3DDEVTYPE_HAL, LU_D3DFMT_X8R8G8B8, 0,
                                              LU_D3DMULTISAMPLE_4_SAMPLES, &quality),
              LU_D3DERR_NOTAVAILABLE);
    // The refused call must overwrite the 1 left by the successful one.
    EXPECT_EQ(quality, 0u);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, LU_D3DDEVTYPE_HAL, LU_D3DFMT_X8R8G8B8,
                                          LU_D3DFMT_A8R8G8B8, LU_D3DFMT_D24S8),
              LU_D3D_OK);
    LuD3DCaps9 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, LU_D3DDEVTYPE_REF, &caps), LU_D3D_OK);
    EXPECT_EQ(caps.DeviceType, LU_D3DDEVTYPE_REF);
    // Device creation needs a target.
    LuD3DPresentParameters parameters = {};
    // Starting from null lets the check after the call show that a failed creation hands out no
    // device.
    LuDx9Device *device = nullptr;
    // The null third argument is the missing target.
    EXPECT_EQ(d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, nullptr,
                                LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    // Release returns the remaining count, so 0 also shows that the refused CreateDevice kept no
    // reference.
    EXPECT_EQ(d3d->Release(), 0u);
}
