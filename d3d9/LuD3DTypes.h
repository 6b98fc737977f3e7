// Numbers and records of the Direct3D 9 API as this layer speaks it. Every value that crosses the
// API (formats, state ids and values, usages, pools, lock flags, declaration types, primitive
// types, clear flags, caps bits, result codes) has Direct3D 9's documented number, because
// workspace files and render-state description files store those numbers.
#pragma once

#include <cstdint>

// Defines the constants and plain structs that a Direct3D 9 style device and its callers exchange,
// with a few constexpr helpers that build result codes, colours, FourCC formats, transform indices
// and shader versions. Nothing here holds state. Formats, pools and usages describe resources and
// come back in the Desc structs, while state numbers select a setting whose value comes from the
// value enums further down. The enums are unscoped with a fixed underlying type, so ORing flags
// gives a plain integer, and fields that hold flag sets are therefore uint32_t. A result is judged
// by its sign, since several different codes mean success.
typedef int32_t LuHResult;

// Reinterprets the 32 bits as signed, so a code with the top bit set turns negative: 0x8876086C
// becomes -2005530516. LuSucceeded and LuFailed rely on that sign.
constexpr LuHResult LuMakeResult(uint32_t code)
{
    return static_cast<LuHResult>(code);
}
// True for every non-negative code, not just LU_D3D_OK: LU_S_FALSE (1) and LU_D3DOK_NOAUTOGEN
// (0x0876086F) also count as success. Comparing with LU_D3D_OK instead would treat those two as
// failures.
constexpr bool LuSucceeded(LuHResult hr)
{
    return hr >= 0;
}
constexpr bool LuFailed(LuHResult hr)
{
    return hr < 0;
}

constexpr LuHResult LU_D3D_OK = 0;
constexpr LuHResult LU_S_FALSE = 1;
// The top bit is clear, so this is a success code: in Direct3D 9 the resource was created, but its
// mipmaps will not be generated automatically.
constexpr LuHResult LU_D3DOK_NOAUTOGEN = LuMakeResult(0x0876086F);
constexpr LuHResult LU_E_FAIL = LuMakeResult(0x80004005);
constexpr LuHResult LU_E_OUTOFMEMORY = LuMakeResult(0x8007000E);
constexpr LuHResult LU_E_INVALIDARG = LuMakeResult(0x80070057);
constexpr LuHResult LU_D3DERR_WRONGTEXTUREFORMAT = LuMakeResult(0x88760818);
constexpr LuHResult LU_D3DERR_UNSUPPORTEDCOLOROPERATION = LuMakeResult(0x88760819);
constexpr LuHResult LU_D3DERR_UNSUPPORTEDALPHAOPERATION = LuMakeResult(0x8876081B);
constexpr LuHResult LU_D3DERR_TOOMANYOPERATIONS = LuMakeResult(0x8876081D);
constexpr LuHResult LU_D3DERR_DRIVERINTERNALERROR = LuMakeResult(0x88760827);
constexpr LuHResult LU_D3DERR_NOTFOUND = LuMakeResult(0x88760866);
constexpr LuHResult LU_D3DERR_MOREDATA = LuMakeResult(0x88760867);
// Lost and not reset are separate steps of recovery in Direct3D 9: while a device is lost the
// caller can only wait, and once it reports LU_D3DERR_DEVICENOTRESET the caller may call Reset.
constexpr LuHResult LU_D3DERR_DEVICELOST = LuMakeResult(0x88760868);
constexpr LuHResult LU_D3DERR_DEVICENOTRESET = LuMakeResult(0x88760869);
constexpr LuHResult LU_D3DERR_NOTAVAILABLE = LuMakeResult(0x8876086A);
constexpr LuHResult LU_D3DERR_OUTOFVIDEOMEMORY = LuMakeResult(0x8876017C);
constexpr LuHResult LU_D3DERR_INVALIDDEVICE = LuMakeResult(0x8876086B);
constexpr LuHResult LU_D3DERR_INVALIDCALL = LuMakeResult(0x8876086C);
// In Direct3D 9 this answers a call made with a do-not-wait flag such as LU_D3DLOCK_DONOTWAIT
// while the resource is busy. It is negative, so LuFailed is true although the caller may simply
// try again.
constexpr LuHResult LU_D3DERR_WASSTILLDRAWING = LuMakeResult(0x8876021C);

// Packs the first character into the lowest byte, so the code reads in order in little-endian
// memory: 'D','X','T','1' gives 0x31545844. Each char passes through uint8_t first, because a
// negative char would otherwise sign-extend and set all the bytes above it.
constexpr uint32_t LuMakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// D3DCOLOR: 0xAARRGGBB.
typedef uint32_t LuD3DColor;
// Keeps only the low 8 bits of each channel, so values wrap instead of clamping: 256 becomes 0.
// For example (255, 128, 0, 0) gives 0xFF800000.
constexpr LuD3DColor LuD3DColorArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Small numbers and FourCC codes share this enum, so the values are too sparse to index a table
// directly. Packed colour names list channels from the highest bits down: A8R8G8B8 is 0xAARRGGBB
// as a 32-bit value, which little-endian memory holds as the bytes B, G, R, A. An X marks bits
// that carry no data.
enum LuD3DFormat : uint32_t {
    LU_D3DFMT_UNKNOWN = 0,
    LU_D3DFMT_R8G8B8 = 20,
    LU_D3DFMT_A8R8G8B8 = 21,
    LU_D3DFMT_X8R8G8B8 = 22,
    LU_D3DFMT_R5G6B5 = 23,
    LU_D3DFMT_X1R5G5B5 = 24,
    LU_D3DFMT_A1R5G5B5 = 25,
    LU_D3DFMT_A4R4G4B4 = 26,
    LU_D3DFMT_R3G3B2 = 27,
    LU_D3DFMT_A8 = 28,
    LU_D3DFMT_A8R3G3B2 = 29,
    LU_D3DFMT_X4R4G4B4 = 30,
    LU_D3DFMT_A2B10G10R10 = 31,
    LU_D3DFMT_A8B8G8R8 = 32,
    LU_D3DFMT_X8B8G8R8 = 33,
    LU_D3DFMT_G16R16 = 34,
    LU_D3DFMT_A2R10G10B10 = 35,
    LU_D3DFMT_A16B16G16R16 = 36,
    LU_D3DFMT_A8P8 = 40,
    LU_D3DFMT_P8 = 41,
    LU_D3DFMT_L8 = 50,
    LU_D3DFMT_A8L8 = 51,
    LU_D3DFMT_A4L4 = 52,
    LU_D3DFMT_V8U8 = 60,
    LU_D3DFMT_L6V5U5 = 61,
    LU_D3DFMT_X8L8V8U8 = 62,
    LU_D3DFMT_Q8W8V8U8 = 63,
    LU_D3DFMT_V16U16 = 64,
    LU_D3DFMT_A2W10V10U10 = 67,
    LU_D3DFMT_D16_LOCKABLE = 70,
    LU_D3DFMT_D32 = 71,
    LU_D3DFMT_D15S1 = 73,
    LU_D3DFMT_D24S8 = 75,
    LU_D3DFMT_D24X8 = 77,
    LU_D3DFMT_D24X4S4 = 79,
    LU_D3DFMT_D16 = 80,
    LU_D3DFMT_L16 = 81,
    LU_D3DFMT_D32F_LOCKABLE = 82,
    LU_D3DFMT_D24FS8 = 83,
    LU_D3DFMT_VERTEXDATA = 100,
    LU_D3DFMT_INDEX16 = 101,
    LU_D3DFMT_INDEX32 = 102,
    LU_D3DFMT_Q16W16V16U16 = 110,
    LU_D3DFMT_R16F = 111,
    LU_D3DFMT_G16R16F = 112,
    LU_D3DFMT_A16B16G16R16F = 113,
    LU_D3DFMT_R32F = 114,
    LU_D3DFMT_G32R32F = 115,
    LU_D3DFMT_A32B32G32R32F = 116,
    LU_D3DFMT_CXV8U8 = 117,
    LU_D3DFMT_MULTI2_ARGB8 = LuMakeFourCC('M', 'E', 'T', '1'),
    LU_D3DFMT_G8R8_G8B8 = LuMakeFourCC('G', 'R', 'G', 'B'),
    LU_D3DFMT_R8G8_B8G8 = LuMakeFourCC('R', 'G', 'B', 'G'),
    // The DXT formats store blocks of 4x4 texels, 8 bytes a block for DXT1 and 16 for the others,
    // so sizes and pitches count blocks and not texels. DXT2 and DXT4 differ from DXT3 and DXT5 in
    // having colour premultiplied by alpha.
    LU_D3DFMT_DXT1 = LuMakeFourCC('D', 'X', 'T', '1'),
    LU_D3DFMT_DXT2 = LuMakeFourCC('D', 'X', 'T', '2'),
    LU_D3DFMT_DXT3 = LuMakeFourCC('D', 'X', 'T', '3'),
    LU_D3DFMT_DXT4 = LuMakeFourCC('D', 'X', 'T', '4'),
    LU_D3DFMT_DXT5 = LuMakeFourCC('D', 'X', 'T', '5'),
    LU_D3DFMT_UYVY = LuMakeFourCC('U', 'Y', 'V', 'Y'),
    LU_D3DFMT_YUY2 = LuMakeFourCC('Y', 'U', 'Y', '2'),
};

enum LuD3DDevType : uint32_t {
    LU_D3DDEVTYPE_HAL = 1,
    LU_D3DDEVTYPE_REF = 2,
    LU_D3DDEVTYPE_SW = 3,
    LU_D3DDEVTYPE_NULLREF = 4,
};

enum LuD3DResourceType : uint32_t {
    LU_D3DRTYPE_SURFACE = 1,
    LU_D3DRTYPE_VOLUME = 2,
    LU_D3DRTYPE_TEXTURE = 3,
    LU_D3DRTYPE_VOLUMETEXTURE = 4,
    LU_D3DRTYPE_CUBETEXTURE = 5,
    LU_D3DRTYPE_VERTEXBUFFER = 6,
    LU_D3DRTYPE_INDEXBUFFER = 7,
};

// The pool decides what survives a device reset: Direct3D 9 requires default-pool resources to be
// released before Reset and created again after it, while the other pools keep their contents.
// These are consecutive numbers, not flags to combine.
enum LuD3DPool : uint32_t {
    LU_D3DPOOL_DEFAULT = 0,
    LU_D3DPOOL_MANAGED = 1,
    LU_D3DPOOL_SYSTEMMEM = 2,
    LU_D3DPOOL_SCRATCH = 3,
};

// D3DUSAGE_* bits (usage arguments and the query usages of CheckDeviceFormat).
enum LuD3DUsage : uint32_t {
    LU_D3DUSAGE_RENDERTARGET = 0x1,
    LU_D3DUSAGE_DEPTHSTENCIL = 0x2,
    LU_D3DUSAGE_WRITEONLY = 0x8,
    LU_D3DUSAGE_SOFTWAREPROCESSING = 0x10,
    LU_D3DUSAGE_DONOTCLIP = 0x20,
    LU_D3DUSAGE_POINTS = 0x40,
    LU_D3DUSAGE_RTPATCHES = 0x80,
    LU_D3DUSAGE_NPATCHES = 0x100,
    LU_D3DUSAGE_DYNAMIC = 0x200,
    LU_D3DUSAGE_AUTOGENMIPMAP = 0x400,
    LU_D3DUSAGE_DMAP = 0x4000,
    // From here on the bits are questions for a format check and not properties a resource is
    // created with.
    LU_D3DUSAGE_QUERY_LEGACYBUMPMAP = 0x8000,
    LU_D3DUSAGE_QUERY_SRGBREAD = 0x10000,
    LU_D3DUSAGE_QUERY_FILTER = 0x20000,
    LU_D3DUSAGE_QUERY_SRGBWRITE = 0x40000,
    LU_D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING = 0x80000,
    LU_D3DUSAGE_QUERY_VERTEXTEXTURE = 0x100000,
    LU_D3DUSAGE_QUERY_WRAPANDMIP = 0x200000,
};

// Flags combine with OR, and 0 is an ordinary read and write lock. In Direct3D 9, DISCARD gives up
// the old contents, and NOOVERWRITE promises not to touch data that draws already issued still
// use; both are meant for dynamic resources.
enum LuD3DLock : uint32_t {
    LU_D3DLOCK_READONLY = 0x10,
    LU_D3DLOCK_NOSYSLOCK = 0x800,
    LU_D3DLOCK_NOOVERWRITE = 0x1000,
    LU_D3DLOCK_DISCARD = 0x2000,
    LU_D3DLOCK_DONOTWAIT = 0x4000,
    LU_D3DLOCK_NO_DIRTY_UPDATE = 0x8000,
};

enum LuD3DClear : uint32_t {
    LU_D3DCLEAR_TARGET = 0x1,
    LU_D3DCLEAR_ZBUFFER = 0x2,
    LU_D3DCLEAR_STENCIL = 0x4,
};

// Draw calls count primitives, so the vertex count depends on the type. For n primitives a
// triangle list needs 3n vertices, a strip or fan n + 2, a line list 2n and a line strip n + 1; 10
// triangles take 30 vertices as a list but 12 as a strip.
enum LuD3DPrimitiveType : uint32_t {
    LU_D3DPT_POINTLIST = 1,
    LU_D3DPT_LINELIST = 2,
    LU_D3DPT_LINESTRIP = 3,
    LU_D3DPT_TRIANGLELIST = 4,
    LU_D3DPT_TRIANGLESTRIP = 5,
    LU_D3DPT_TRIANGLEFAN = 6,
};

// From 2 upwards the number is the sample count itself. The value 1 does not mean one sample: it
// selects the nonmaskable mode, where the separate quality level picks the kind of multisampling.
enum LuD3DMultisampleType : uint32_t {
    LU_D3DMULTISAMPLE_NONE = 0,
    LU_D3DMULTISAMPLE_NONMASKABLE = 1,
    LU_D3DMULTISAMPLE_2_SAMPLES = 2,
    LU_D3DMULTISAMPLE_4_SAMPLES = 4,
    LU_D3DMULTISAMPLE_16_SAMPLES = 16,
};

enum LuD3DSwapEffect : uint32_t {
    LU_D3DSWAPEFFECT_DISCARD = 1,
    LU_D3DSWAPEFFECT_FLIP = 2,
    LU_D3DSWAPEFFECT_COPY = 3,
};

enum LuD3DBackBufferType : uint32_t {
    LU_D3DBACKBUFFER_TYPE_MONO = 0,
};

// Faces go in axis pairs, positive before negative, so a face is 2 * axis + sign: negative Y is 2
// * 1 + 1 = 3. OpenGL orders its cube map face targets the same way, starting from positive X.
enum LuD3DCubemapFace : uint32_t {
    LU_D3DCUBEMAP_FACE_POSITIVE_X = 0,
    LU_D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    LU_D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    LU_D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    LU_D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    LU_D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

// Texture stage n has its matrix at LU_D3DTS_TEXTURE0 + n, which makes stage 7 number 23. World
// matrices start at 256, above all the other numbers here.
enum LuD3DTransformStateType : uint32_t {
    LU_D3DTS_VIEW = 2,
    LU_D3DTS_PROJECTION = 3,
    LU_D3DTS_TEXTURE0 = 16,
    LU_D3DTS_TEXTURE7 = 23,
    LU_D3DTS_WORLD = 256,
};
// Index 0 gives LU_D3DTS_WORLD, and index 3 gives 259. The index is not range-checked; Direct3D 9
// defines world matrices 0 to 255, ending at 511.
constexpr LuD3DTransformStateType LuD3DTsWorldMatrix(uint32_t index)
{
    return LuD3DTransformStateType(256 + index);
}

// D3DCREATE_* behaviour flags.
enum LuD3DCreate : uint32_t {
    LU_D3DCREATE_FPU_PRESERVE = 0x2,
    LU_D3DCREATE_MULTITHREADED = 0x4,
    LU_D3DCREATE_PUREDEVICE = 0x10,
    // Direct3D 9 expects exactly one of the three vertex processing flags at device creation; the
    // other flags may be added to it.
    LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    LU_D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40,
    LU_D3DCREATE_MIXED_VERTEXPROCESSING = 0x80,
};

// These are bits and not counts of vertical blanks: THREE is 4 and FOUR is 8. A value must be
// translated before it is used as a swap interval, with IMMEDIATE becoming 0. The bit form lets a
// value be tested against the PresentationIntervals caps mask.
enum LuD3DPresentInterval : uint32_t {
    LU_D3DPRESENT_INTERVAL_DEFAULT = 0,
    LU_D3DPRESENT_INTERVAL_ONE = 1,
    LU_D3DPRESENT_INTERVAL_TWO = 2,
    LU_D3DPRESENT_INTERVAL_THREE = 4,
    LU_D3DPRESENT_INTERVAL_FOUR = 8,
    LU_D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000,
};

constexpr uint32_t LU_D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr uint32_t LU_D3DADAPTER_DEFAULT = 0;

// The numbers have gaps and end at 209, so a table indexed directly by state needs 210 entries.
// State values travel as 32-bit integers, and float states such as fog start, point size and depth
// bias carry the bits of the float: 1.0f is passed as 0x3F800000, not as 1.
enum LuD3DRenderStateType : uint32_t {
    LU_D3DRS_ZENABLE = 7,
    LU_D3DRS_FILLMODE = 8,
    LU_D3DRS_SHADEMODE = 9,
    LU_D3DRS_ZWRITEENABLE = 14,
    LU_D3DRS_ALPHATESTENABLE = 15,
    LU_D3DRS_LASTPIXEL = 16,
    LU_D3DRS_SRCBLEND = 19,
    LU_D3DRS_DESTBLEND = 20,
    LU_D3DRS_CULLMODE = 22,
    LU_D3DRS_ZFUNC = 23,
    LU_D3DRS_ALPHAREF = 24,
    LU_D3DRS_ALPHAFUNC = 25,
    LU_D3DRS_DITHERENABLE = 26,
    LU_D3DRS_ALPHABLENDENABLE = 27,
    LU_D3DRS_FOGENABLE = 28,
    LU_D3DRS_SPECULARENABLE = 29,
    LU_D3DRS_FOGCOLOR = 34,
    LU_D3DRS_FOGTABLEMODE = 35,
    LU_D3DRS_FOGSTART = 36,
    LU_D3DRS_FOGEND = 37,
    LU_D3DRS_FOGDENSITY = 38,
    LU_D3DRS_RANGEFOGENABLE = 48,
    LU_D3DRS_STENCILENABLE = 52,
    LU_D3DRS_STENCILFAIL = 53,
    LU_D3DRS_STENCILZFAIL = 54,
    LU_D3DRS_STENCILPASS = 55,
    LU_D3DRS_STENCILFUNC = 56,
    LU_D3DRS_STENCILREF = 57,
    LU_D3DRS_STENCILMASK = 58,
    LU_D3DRS_STENCILWRITEMASK = 59,
    LU_D3DRS_TEXTUREFACTOR = 60,
    // The wrap states lie in two separate ranges: WRAP0 to WRAP7 are 128 to 135, and WRAP8 to
    // WRAP15 are 198 to 205. Set n is therefore 128 + n below 8 and 198 + (n - 8) from 8 on, so
    // set 9 is 199.
    LU_D3DRS_WRAP0 = 128,
    LU_D3DRS_WRAP7 = 135,
    LU_D3DRS_CLIPPING = 136,
    LU_D3DRS_LIGHTING = 137,
    LU_D3DRS_AMBIENT = 139,
    LU_D3DRS_FOGVERTEXMODE = 140,
    LU_D3DRS_COLORVERTEX = 141,
    LU_D3DRS_LOCALVIEWER = 142,
    LU_D3DRS_NORMALIZENORMALS = 143,
    LU_D3DRS_DIFFUSEMATERIALSOURCE = 145,
    LU_D3DRS_SPECULARMATERIALSOURCE = 146,
    LU_D3DRS_AMBIENTMATERIALSOURCE = 147,
    LU_D3DRS_EMISSIVEMATERIALSOURCE = 148,
    LU_D3DRS_VERTEXBLEND = 151,
    LU_D3DRS_CLIPPLANEENABLE = 152,
    LU_D3DRS_POINTSIZE = 154,
    LU_D3DRS_POINTSIZE_MIN = 155,
    LU_D3DRS_POINTSPRITEENABLE = 156,
    LU_D3DRS_POINTSCALEENABLE = 157,
    LU_D3DRS_POINTSCALE_A = 158,
    LU_D3DRS_POINTSCALE_B = 159,
    LU_D3DRS_POINTSCALE_C = 160,
    LU_D3DRS_MULTISAMPLEANTIALIAS = 161,
    LU_D3DRS_MULTISAMPLEMASK = 162,
    LU_D3DRS_PATCHEDGESTYLE = 163,
    LU_D3DRS_DEBUGMONITORTOKEN = 165,
    LU_D3DRS_POINTSIZE_MAX = 166,
    LU_D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
    LU_D3DRS_COLORWRITEENABLE = 168,
    LU_D3DRS_TWEENFACTOR = 170,
    LU_D3DRS_BLENDOP = 171,
    LU_D3DRS_POSITIONDEGREE = 172,
    LU_D3DRS_NORMALDEGREE = 173,
    LU_D3DRS_SCISSORTESTENABLE = 174,
    LU_D3DRS_SLOPESCALEDEPTHBIAS = 175,
    LU_D3DRS_ANTIALIASEDLINEENABLE = 176,
    LU_D3DRS_MINTESSELLATIONLEVEL = 178,
    LU_D3DRS_MAXTESSELLATIONLEVEL = 179,
    LU_D3DRS_ADAPTIVETESS_X = 180,
    LU_D3DRS_ADAPTIVETESS_Y = 181,
    LU_D3DRS_ADAPTIVETESS_Z = 182,
    LU_D3DRS_ADAPTIVETESS_W = 183,
    LU_D3DRS_ENABLEADAPTIVETESSELLATION = 184,
    LU_D3DRS_TWOSIDEDSTENCILMODE = 185,
    // In Direct3D 9 the CCW stencil states apply to counter-clockwise triangles while two-sided
    // stencil is on. Reference and masks have no CCW versions and are shared by both sides.
    LU_D3DRS_CCW_STENCILFAIL = 186,
    LU_D3DRS_CCW_STENCILZFAIL = 187,
    LU_D3DRS_CCW_STENCILPASS = 188,
    LU_D3DRS_CCW_STENCILFUNC = 189,
    // Write masks for render targets 1 to 3. Target 0 uses LU_D3DRS_COLORWRITEENABLE (168), so
    // target n is 189 + n only for n of 1 or more.
    LU_D3DRS_COLORWRITEENABLE1 = 190,
    LU_D3DRS_COLORWRITEENABLE2 = 191,
    LU_D3DRS_COLORWRITEENABLE3 = 192,
    LU_D3DRS_BLENDFACTOR = 193,
    LU_D3DRS_SRGBWRITEENABLE = 194,
    LU_D3DRS_DEPTHBIAS = 195,
    LU_D3DRS_WRAP8 = 198,
    LU_D3DRS_WRAP15 = 205,
    LU_D3DRS_SEPARATEALPHABLENDENABLE = 206,
    LU_D3DRS_SRCBLENDALPHA = 207,
    LU_D3DRS_DESTBLENDALPHA = 208,
    LU_D3DRS_BLENDOPALPHA = 209,
};

// Numbers jump from 11 to 22 and from 28 to 32, so a directly indexed table needs 33 entries per
// stage. The bump matrix, scale and offset states carry float bits in their 32-bit value.
enum LuD3DTextureStageStateType : uint32_t {
    LU_D3DTSS_COLOROP = 1,
    LU_D3DTSS_COLORARG1 = 2,
    LU_D3DTSS_COLORARG2 = 3,
    LU_D3DTSS_ALPHAOP = 4,
    LU_D3DTSS_ALPHAARG1 = 5,
    LU_D3DTSS_ALPHAARG2 = 6,
    LU_D3DTSS_BUMPENVMAT00 = 7,
    LU_D3DTSS_BUMPENVMAT01 = 8,
    LU_D3DTSS_BUMPENVMAT10 = 9,
    LU_D3DTSS_BUMPENVMAT11 = 10,
    LU_D3DTSS_TEXCOORDINDEX = 11,
    LU_D3DTSS_BUMPENVLSCALE = 22,
    LU_D3DTSS_BUMPENVLOFFSET = 23,
    LU_D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    LU_D3DTSS_COLORARG0 = 26,
    LU_D3DTSS_ALPHAARG0 = 27,
    LU_D3DTSS_RESULTARG = 28,
    LU_D3DTSS_CONSTANT = 32,
};

enum LuD3DSamplerStateType : uint32_t {
    LU_D3DSAMP_ADDRESSU = 1,
    LU_D3DSAMP_ADDRESSV = 2,
    LU_D3DSAMP_ADDRESSW = 3,
    LU_D3DSAMP_BORDERCOLOR = 4,
    LU_D3DSAMP_MAGFILTER = 5,
    LU_D3DSAMP_MINFILTER = 6,
    LU_D3DSAMP_MIPFILTER = 7,
    LU_D3DSAMP_MIPMAPLODBIAS = 8,
    // This names the most detailed mip level that may be used, counted from 0 as the largest, so a
    // higher value means a blurrier limit.
    LU_D3DSAMP_MAXMIPLEVEL = 9,
    LU_D3DSAMP_MAXANISOTROPY = 10,
    LU_D3DSAMP_SRGBTEXTURE = 11,
    LU_D3DSAMP_ELEMENTINDEX = 12,
    LU_D3DSAMP_DMAPOFFSET = 13,
};

// Sampler numbers: pixel samplers 0-15, vertex samplers D3DVERTEXTEXTURESAMPLER0-3.
constexpr uint32_t LU_D3DDMAPSAMPLER = 256;
// Vertex samplers follow the displacement map sampler at 256, so subtracting 257 gives the
// register: 260 is vertex sampler 3. They need remapping before they can share a compact table
// with pixel samplers 0 to 15.
constexpr uint32_t LU_D3DVERTEXTEXTURESAMPLER0 = 257;
constexpr uint32_t LU_D3DVERTEXTEXTURESAMPLER3 = 260;

// Values of the states above.
enum LuD3DZBufferType : uint32_t { LU_D3DZB_FALSE = 0, LU_D3DZB_TRUE = 1, LU_D3DZB_USEW = 2 };
enum LuD3DFillMode : uint32_t {
    LU_D3DFILL_POINT = 1,
    LU_D3DFILL_WIREFRAME = 2,
    LU_D3DFILL_SOLID = 3
};
enum LuD3DShadeMode : uint32_t {
    LU_D3DSHADE_FLAT = 1,
    LU_D3DSHADE_GOURAUD = 2,
    LU_D3DSHADE_PHONG = 3
};
// The mode names the winding that is thrown away, not the one that is kept: CCW removes triangles
// whose vertices run counter-clockwise on screen.
enum LuD3DCull : uint32_t { LU_D3DCULL_NONE = 1, LU_D3DCULL_CW = 2, LU_D3DCULL_CCW = 3 };
// The order matches OpenGL's comparison constants, which start at GL_NEVER = 0x0200, so the
// equivalent is 0x0200 + value - 1: LESSEQUAL (4) gives 0x0203, GL_LEQUAL. Zero is not a valid
// function.
enum LuD3DCmpFunc : uint32_t {
    LU_D3DCMP_NEVER = 1,
    LU_D3DCMP_LESS = 2,
    LU_D3DCMP_EQUAL = 3,
    LU_D3DCMP_LESSEQUAL = 4,
    LU_D3DCMP_GREATER = 5,
    LU_D3DCMP_NOTEQUAL = 6,
    LU_D3DCMP_GREATEREQUAL = 7,
    LU_D3DCMP_ALWAYS = 8,
};
enum LuD3DBlend : uint32_t {
    LU_D3DBLEND_ZERO = 1,
    LU_D3DBLEND_ONE = 2,
    LU_D3DBLEND_SRCCOLOR = 3,
    LU_D3DBLEND_INVSRCCOLOR = 4,
    LU_D3DBLEND_SRCALPHA = 5,
    LU_D3DBLEND_INVSRCALPHA = 6,
    LU_D3DBLEND_DESTALPHA = 7,
    LU_D3DBLEND_INVDESTALPHA = 8,
    LU_D3DBLEND_DESTCOLOR = 9,
    LU_D3DBLEND_INVDESTCOLOR = 10,
    LU_D3DBLEND_SRCALPHASAT = 11,
    // The two BOTH modes are given as a source factor and fix the destination factor too,
    // overriding the separate destination blend state. BOTHINVSRCALPHA, for example, means 1 -
    // alpha for the source and alpha for the destination.
    LU_D3DBLEND_BOTHSRCALPHA = 12,
    LU_D3DBLEND_BOTHINVSRCALPHA = 13,
    LU_D3DBLEND_BLENDFACTOR = 14,
    LU_D3DBLEND_INVBLENDFACTOR = 15,
};
// SUBTRACT is source minus destination and REVSUBTRACT is destination minus source, so swapping
// them changes the picture and not just its sign, because results clamp at 0 in ordinary formats.
enum LuD3DBlendOp : uint32_t {
    LU_D3DBLENDOP_ADD = 1,
    LU_D3DBLENDOP_SUBTRACT = 2,
    LU_D3DBLENDOP_REVSUBTRACT = 3,
    LU_D3DBLENDOP_MIN = 4,
    LU_D3DBLENDOP_MAX = 5,
};
// The SAT operations clamp and the plain ones wrap: with 8 stencil bits, incrementing 255 stays at
// 255 with INCRSAT but gives 0 with INCR. OpenGL names them the other way round, with GL_INCR
// clamping and GL_INCR_WRAP wrapping.
enum LuD3DStencilOp : uint32_t {
    LU_D3DSTENCILOP_KEEP = 1,
    LU_D3DSTENCILOP_ZERO = 2,
    LU_D3DSTENCILOP_REPLACE = 3,
    LU_D3DSTENCILOP_INCRSAT = 4,
    LU_D3DSTENCILOP_DECRSAT = 5,
    LU_D3DSTENCILOP_INVERT = 6,
    LU_D3DSTENCILOP_INCR = 7,
    LU_D3DSTENCILOP_DECR = 8,
};
enum LuD3DMaterialColorSource : uint32_t {
    LU_D3DMCS_MATERIAL = 0,
    LU_D3DMCS_COLOR1 = 1,
    LU_D3DMCS_COLOR2 = 2,
};
// The numbering skips from 16 to 24, so values cannot be assumed to be contiguous. In Direct3D 9 a
// DISABLE colour operation ends the cascade: that stage and all later ones are off.
enum LuD3DTextureOp : uint32_t {
    LU_D3DTOP_DISABLE = 1,
    LU_D3DTOP_SELECTARG1 = 2,
    LU_D3DTOP_SELECTARG2 = 3,
    LU_D3DTOP_MODULATE = 4,
    LU_D3DTOP_MODULATE2X = 5,
    LU_D3DTOP_MODULATE4X = 6,
    LU_D3DTOP_ADD = 7,
    LU_D3DTOP_ADDSIGNED = 8,
    LU_D3DTOP_ADDSIGNED2X = 9,
    LU_D3DTOP_SUBTRACT = 10,
    LU_D3DTOP_ADDSMOOTH = 11,
    LU_D3DTOP_BLENDDIFFUSEALPHA = 12,
    LU_D3DTOP_BLENDTEXTUREALPHA = 13,
    LU_D3DTOP_BLENDFACTORALPHA = 14,
    LU_D3DTOP_BLENDTEXTUREALPHAPM = 15,
    LU_D3DTOP_BLENDCURRENTALPHA = 16,
    LU_D3DTOP_DOTPRODUCT3 = 24,
    LU_D3DTOP_MULTIPLYADD = 25,
    LU_D3DTOP_LERP = 26,
};
// Texture arguments (D3DTA_*): a selector in the low bits plus modifiers.
enum LuD3DTextureArg : uint32_t {
    // Mask an argument with this before comparing it with a selector, because modifiers may be set
    // as well: 0x12 is TEXTURE with COMPLEMENT, and 0x12 & 0xF gives 2.
    LU_D3DTA_SELECTMASK = 0xF,
    LU_D3DTA_DIFFUSE = 0,
    LU_D3DTA_CURRENT = 1,
    LU_D3DTA_TEXTURE = 2,
    LU_D3DTA_TFACTOR = 3,
    LU_D3DTA_SPECULAR = 4,
    LU_D3DTA_TEMP = 5,
    LU_D3DTA_CONSTANT = 6,
    LU_D3DTA_COMPLEMENT = 0x10,
    LU_D3DTA_ALPHAREPLICATE = 0x20,
};
enum LuD3DTextureAddress : uint32_t {
    LU_D3DTADDRESS_WRAP = 1,
    LU_D3DTADDRESS_MIRROR = 2,
    LU_D3DTADDRESS_CLAMP = 3,
    LU_D3DTADDRESS_BORDER = 4,
    LU_D3DTADDRESS_MIRRORONCE = 5,
};
// NONE is meant for the mip filter, where it turns mipmapping off and the largest allowed level is
// sampled. The values skip 4 and 5.
enum LuD3DTextureFilterType : uint32_t {
    LU_D3DTEXF_NONE = 0,
    LU_D3DTEXF_POINT = 1,
    LU_D3DTEXF_LINEAR = 2,
    LU_D3DTEXF_ANISOTROPIC = 3,
    LU_D3DTEXF_PYRAMIDALQUAD = 6,
    LU_D3DTEXF_GAUSSIANQUAD = 7,
};

// Vertex declarations.
enum LuD3DDeclType : uint8_t {
    // The byte-sized underlying type matches the Type field of LuD3DVertexElement9. A trailing N
    // means integers are normalised to 0..1 or -1..1; UBYTE4 without it reaches the shader as 0 to
    // 255, as bone indices need.
    LU_D3DDECLTYPE_FLOAT1 = 0,
    LU_D3DDECLTYPE_FLOAT2 = 1,
    LU_D3DDECLTYPE_FLOAT3 = 2,
    LU_D3DDECLTYPE_FLOAT4 = 3,
    LU_D3DDECLTYPE_D3DCOLOR = 4,
    LU_D3DDECLTYPE_UBYTE4 = 5,
    LU_D3DDECLTYPE_SHORT2 = 6,
    LU_D3DDECLTYPE_SHORT4 = 7,
    LU_D3DDECLTYPE_UBYTE4N = 8,
    LU_D3DDECLTYPE_SHORT2N = 9,
    LU_D3DDECLTYPE_SHORT4N = 10,
    LU_D3DDECLTYPE_USHORT2N = 11,
    LU_D3DDECLTYPE_USHORT4N = 12,
    LU_D3DDECLTYPE_UDEC3 = 13,
    LU_D3DDECLTYPE_DEC3N = 14,
    LU_D3DDECLTYPE_FLOAT16_2 = 15,
    LU_D3DDECLTYPE_FLOAT16_4 = 16,
    LU_D3DDECLTYPE_UNUSED = 17,
};
enum LuD3DDeclMethod : uint8_t {
    LU_D3DDECLMETHOD_DEFAULT = 0,
};
// Usage and UsageIndex together link a vertex element to a shader input, so TEXCOORD with index 2
// is TEXCOORD2. POSITIONT marks positions already transformed to screen space, which skip vertex
// processing.
enum LuD3DDeclUsage : uint8_t {
    LU_D3DDECLUSAGE_POSITION = 0,
    LU_D3DDECLUSAGE_BLENDWEIGHT = 1,
    LU_D3DDECLUSAGE_BLENDINDICES = 2,
    LU_D3DDECLUSAGE_NORMAL = 3,
    LU_D3DDECLUSAGE_PSIZE = 4,
    LU_D3DDECLUSAGE_TEXCOORD = 5,
    LU_D3DDECLUSAGE_TANGENT = 6,
    LU_D3DDECLUSAGE_BINORMAL = 7,
    LU_D3DDECLUSAGE_TESSFACTOR = 8,
    LU_D3DDECLUSAGE_POSITIONT = 9,
    LU_D3DDECLUSAGE_COLOR = 10,
    LU_D3DDECLUSAGE_FOG = 11,
    LU_D3DDECLUSAGE_DEPTH = 12,
    LU_D3DDECLUSAGE_SAMPLE = 13,
};

// Flexible vertex format bits (D3DFVF_*).
enum LuD3DFvf : uint32_t {
    LU_D3DFVF_XYZ = 0x002,
    LU_D3DFVF_XYZRHW = 0x004,
    // Position kinds must be compared as a whole after masking, not bit by bit: Direct3D 9's XYZB1
    // is 0x006 and would pass single-bit tests for both XYZ and XYZRHW.
    LU_D3DFVF_POSITION_MASK = 0x400E,
    LU_D3DFVF_NORMAL = 0x010,
    LU_D3DFVF_PSIZE = 0x020,
    LU_D3DFVF_DIFFUSE = 0x040,
    LU_D3DFVF_SPECULAR = 0x080,
    // The texture coordinate set count is a number stored in bits 8 to 11 and not a set of flags.
    // For 0x212, (0x212 & 0xF00) >> 8 gives 2 sets, alongside XYZ and NORMAL.
    LU_D3DFVF_TEXCOUNT_MASK = 0xF00,
    LU_D3DFVF_TEXCOUNT_SHIFT = 8,
    LU_D3DFVF_TEX1 = 0x100,
};

#pragma pack(push, 1)
// D3DVERTEXELEMENT9: 8 bytes, as stored by callers.
struct LuD3DVertexElement9
{
    uint16_t Stream;
    // Byte offset from the start of the vertex within its stream, not an element index.
    uint16_t Offset;
    uint8_t Type;
    uint8_t Method;
    uint8_t Usage;
    uint8_t UsageIndex;
};
#pragma pack(pop)
static_assert(sizeof(LuD3DVertexElement9) == 8, "declaration elements are 8 bytes");
// Declarations are arrays without a length, so readers scan until they meet stream 0xFF, which
// lies outside the 16 real streams. An array without this terminator would be read past its end.
constexpr LuD3DVertexElement9 LU_D3DDECL_END = {0xFF, 0, LU_D3DDECLTYPE_UNUSED, 0, 0, 0};

// D3DMATRIX: row-major, row vectors (v' = v * M).
struct LuD3DMatrix
{
    // Indexed as m[row][column]. With row vectors a translation sits in m[3][0] to m[3][2], and
    // transforms combine left to right: world * view * projection.
    float m[4][4];
};

struct LuD3DRect
{
    // Right and bottom are exclusive: the width is right - left, so 10 to 20 covers 10 pixels.
    int32_t left, top, right, bottom;
};

struct LuD3DBox
{
    // All four planar edges come before Front and Back, so a positional initialiser must not group
    // the values by corner. Right, Bottom and Back are exclusive.
    uint32_t Left, Top, Right, Bottom, Front, Back;
};

struct LuD3DViewport9
{
    // X and Y measure from the top left corner of the target in Direct3D 9, while OpenGL viewports
    // measure from the bottom left.
    uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};

struct LuD3DLockedRect
{
    // Bytes from one row to the next, which may exceed the width times the texel size. With 4-byte
    // texels and a pitch of 256, texel (3, 2) starts at 2 * 256 + 3 * 4 = 524. For DXT formats one
    // row is a row of blocks.
    int32_t Pitch;
    void *pBits;
};

struct LuD3DLockedBox
{
    int32_t RowPitch;
    // Bytes from one depth slice to the next, so a texel starts at z * SlicePitch + y * RowPitch +
    // x * texel size.
    int32_t SlicePitch;
    void *pBits;
};

struct LuD3DSurfaceDesc
{
    LuD3DFormat Format;
    LuD3DResourceType Type;
    uint32_t Usage;
    LuD3DPool Pool;
    LuD3DMultisampleType MultiSampleType;
    uint32_t MultiSampleQuality;
    uint32_t Width;
    uint32_t Height;
};

struct LuD3DVolumeDesc
{
    LuD3DFormat Format;
    LuD3DResourceType Type;
    uint32_t Usage;
    LuD3DPool Pool;
    uint32_t Width;
    uint32_t Height;
    uint32_t Depth;
};

struct LuD3DVertexBufferDesc
{
    LuD3DFormat Format;
    LuD3DResourceType Type;
    uint32_t Usage;
    LuD3DPool Pool;
    // Size in bytes and not in vertices; the stride is not part of the description.
    uint32_t Size;
    uint32_t FVF;
};

struct LuD3DIndexBufferDesc
{
    LuD3DFormat Format;
    LuD3DResourceType Type;
    uint32_t Usage;
    LuD3DPool Pool;
    // Size in bytes, so the index count depends on Format: 1200 bytes hold 600 indices as INDEX16
    // but 300 as INDEX32.
    uint32_t Size;
};

struct LuD3DDisplayMode
{
    uint32_t Width;
    uint32_t Height;
    uint32_t RefreshRate;
    LuD3DFormat Format;
};

struct LuD3DPresentParameters
{
    uint32_t BackBufferWidth;     // 0: the target's width
    uint32_t BackBufferHeight;    // 0: the target's height
    LuD3DFormat BackBufferFormat; // UNKNOWN: the display format
    uint32_t BackBufferCount;
    LuD3DMultisampleType MultiSampleType;
    uint32_t MultiSampleQuality;
    LuD3DSwapEffect SwapEffect;
    void *hDeviceWindow; // not used: the device draws into its target
    int32_t Windowed;
    int32_t EnableAutoDepthStencil;
    // In Direct3D 9 this format matters only when EnableAutoDepthStencil is nonzero.
    LuD3DFormat AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    // Takes a LuD3DPresentInterval value, which is a bit and not a number of blanks.
    uint32_t PresentationInterval;
};

struct LuD3DVShaderCaps2_0
{
    uint32_t Caps;
    int32_t DynamicFlowControlDepth;
    int32_t NumTemps;
    int32_t StaticFlowControlDepth;
};

struct LuD3DPShaderCaps2_0
{
    uint32_t Caps;
    int32_t DynamicFlowControlDepth;
    int32_t NumTemps;
    int32_t StaticFlowControlDepth;
    int32_t NumInstructionSlots;
};

// D3DCAPS9, field for field.
struct LuD3DCaps9
{
    LuD3DDevType DeviceType;
    uint32_t AdapterOrdinal;
    uint32_t Caps;
    uint32_t Caps2;
    uint32_t Caps3;
    uint32_t PresentationIntervals;
    uint32_t CursorCaps;
    uint32_t DevCaps;
    uint32_t PrimitiveMiscCaps;
    uint32_t RasterCaps;
    uint32_t ZCmpCaps;
    uint32_t SrcBlendCaps;
    uint32_t DestBlendCaps;
    uint32_t AlphaCmpCaps;
    uint32_t ShadeCaps;
    uint32_t TextureCaps;
    uint32_t TextureFilterCaps;
    uint32_t CubeTextureFilterCaps;
    uint32_t VolumeTextureFilterCaps;
    uint32_t TextureAddressCaps;
    uint32_t VolumeTextureAddressCaps;
    uint32_t LineCaps;
    uint32_t MaxTextureWidth;
    uint32_t MaxTextureHeight;
    uint32_t MaxVolumeExtent;
    uint32_t MaxTextureRepeat;
    uint32_t MaxTextureAspectRatio;
    uint32_t MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    uint32_t StencilCaps;
    uint32_t FVFCaps;
    uint32_t TextureOpCaps;
    uint32_t MaxTextureBlendStages;
    uint32_t MaxSimultaneousTextures;
    uint32_t VertexProcessingCaps;
    uint32_t MaxActiveLights;
    uint32_t MaxUserClipPlanes;
    uint32_t MaxVertexBlendMatrices;
    uint32_t MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    uint32_t MaxPrimitiveCount;
    uint32_t MaxVertexIndex;
    uint32_t MaxStreams;
    uint32_t MaxStreamStride;
    // Encoded as LuD3DVsVersion does, so support is tested with >= against a built version.
    // PixelShaderVersion has a different high half and must be compared with LuD3DPsVersion
    // values.
    uint32_t VertexShaderVersion;
    uint32_t MaxVertexShaderConst;
    uint32_t PixelShaderVersion;
    float PixelShader1xMaxValue;
    uint32_t DevCaps2;
    float MaxNpatchTessellationLevel;
    uint32_t Reserved5;
    uint32_t MasterAdapterOrdinal;
    uint32_t AdapterOrdinalInGroup;
    uint32_t NumberOfAdaptersInGroup;
    uint32_t DeclTypes;
    uint32_t NumSimultaneousRTs;
    uint32_t StretchRectFilterCaps;
    LuD3DVShaderCaps2_0 VS20Caps;
    LuD3DPShaderCaps2_0 PS20Caps;
    uint32_t VertexTextureFilterCaps;
    uint32_t MaxVShaderInstructionsExecuted;
    uint32_t MaxPShaderInstructionsExecuted;
    uint32_t MaxVertexShader30InstructionSlots;
    uint32_t MaxPixelShader30InstructionSlots;
};

// Caps bits the callers test.
constexpr uint32_t LU_D3DPTEXTURECAPS_POW2 = 0x2;
// Read together with POW2: when both bits are set, other sizes work under restrictions such as
// clamped addressing and no mipmaps; when neither is set, sizes are unrestricted.
constexpr uint32_t LU_D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;
constexpr uint32_t LU_D3DPTEXTURECAPS_CUBEMAP = 0x800;
constexpr uint32_t LU_D3DPTEXTURECAPS_VOLUMEMAP = 0x2000;
constexpr uint32_t LU_D3DPTEXTURECAPS_MIPMAP = 0x4000;
constexpr uint32_t LU_D3DCAPS2_CANAUTOGENMIPMAP = 0x40000000;
constexpr uint32_t LU_D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t LU_D3DDEVCAPS_PUREDEVICE = 0x100000;

// Version 3.0 gives 0xFFFE0300. Major and minor are not masked, so each must fit in 8 bits or it
// spills into the field above.
constexpr uint32_t LuD3DVsVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFE0000u | (major << 8) | minor;
}
// Differs from the vertex version only in the 0xFFFF high half, so 3.0 gives 0xFFFF0300. Every
// pixel version therefore compares greater than every vertex version.
constexpr uint32_t LuD3DPsVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFF0000u | (major << 8) | minor;
}

// Shader constant register files (the later shader layer reads them).
constexpr uint32_t LU_DX9_FLOAT_CONSTANTS = 256;
constexpr uint32_t LU_DX9_INT_CONSTANTS = 16;
constexpr uint32_t LU_DX9_BOOL_CONSTANTS = 16;
constexpr uint32_t LU_DX9_MAX_RENDER_TARGETS = 4;
constexpr uint32_t LU_DX9_MAX_STREAMS = 16;
// Matches the texture transforms LU_D3DTS_TEXTURE0 to LU_D3DTS_TEXTURE7; fixed-function stages are
// fewer than the 16 pixel samplers, so the two limits are not interchangeable.
constexpr uint32_t LU_DX9_TEXTURE_STAGES = 8;
constexpr uint32_t LU_DX9_PIXEL_SAMPLERS = 16;
// Equals the span of the sampler numbers 257 to 260, so changing one without the other would break
// the mapping.
constexpr uint32_t LU_DX9_VERTEX_SAMPLERS = 4;
