/*
 * Fills a Direct3D 9 capability structure with fixed values, without asking GL or the device, so
 * it needs no current context and cannot fail. The structure is cleared first and then assigned
 * field by field, and a field that is not assigned reports no support. Several limits come from
 * the same LU_DX9 constants that size the device's own arrays, so changing such a constant changes
 * the report with it. The device hands the result out through GetDeviceCaps.
 */
#include "LuDx9Caps.h"

#include <cstring>

// Writes over the whole of caps, so nothing the caller stored there survives. The type is only
// copied into the result: each device type gets the same capabilities.
void LuDx9FillCaps(LuD3DDevType type, LuD3DCaps9 &caps)
{
    // TextureOpCaps is built up with |= further down and relies on starting from this zero.
    std::memset(&caps, 0, sizeof(caps));
    caps.DeviceType = type;
    caps.AdapterOrdinal = 0;
    caps.Caps2 = LU_D3DCAPS2_CANAUTOGENMIPMAP | 0x20000000u /* DYNAMICTEXTURES */ |
                 0x10000000u /* CANMANAGERESOURCE */;
    caps.Caps3 = 0x100u /* COPY_TO_VIDMEM */ | 0x200u /* COPY_TO_SYSTEMMEM */;
    // SwapInterval in LuDx9Device.cpp turns these intervals into swap counts. Keep the two in
    // step: an interval offered here without a case there is presented as 1.
    caps.PresentationIntervals = LU_D3DPRESENT_INTERVAL_IMMEDIATE | LU_D3DPRESENT_INTERVAL_ONE |
                                 LU_D3DPRESENT_INTERVAL_TWO | LU_D3DPRESENT_INTERVAL_THREE |
                                 LU_D3DPRESENT_INTERVAL_FOUR;
    // EXECUTESYSTEMMEMORY | EXECUTEVIDEOMEMORY | TLVERTEXSYSTEMMEMORY | TLVERTEXVIDEOMEMORY |
    // TEXTURESYSTEMMEMORY | TEXTUREVIDEOMEMORY | DRAWPRIMTLVERTEX | CANRENDERAFTERFLIP |
    // DRAWPRIMITIVES2 | DRAWPRIMITIVES2EX | HWTRANSFORMANDLIGHT | HWRASTERIZATION | PUREDEVICE
    caps.DevCaps = 0x10u | 0x20u | 0x40u | 0x80u | 0x100u | 0x200u | 0x400u | 0x800u | 0x2000u |
                   0x8000u | LU_D3DDEVCAPS_HWTRANSFORMANDLIGHT | 0x80000u |
                   LU_D3DDEVCAPS_PUREDEVICE;
    // MASKZ | CULLNONE | CULLCW | CULLCCW | COLORWRITEENABLE | BLENDOP | INDEPENDENTWRITEMASKS |
    // PERSTAGECONSTANT | SEPARATEALPHABLEND | MRTINDEPENDENTBITDEPTHS | MRTPOSTPIXELSHADERBLENDING
    caps.PrimitiveMiscCaps = 0x2u | 0x10u | 0x20u | 0x40u | 0x80u | 0x800u | 0x4000u | 0x8000u |
                             0x20000u | 0x40000u | 0x80000u;
    // DITHER | ZTEST | MIPMAPLODBIAS | ANISOTROPY | COLORPERSPECTIVE | SCISSORTEST |
    // SLOPESCALEDEPTHBIAS | DEPTHBIAS
    caps.RasterCaps =
        0x1u | 0x10u | 0x2000u | 0x20000u | 0x400000u | 0x1000000u | 0x2000000u | 0x4000000u;
    caps.ZCmpCaps = 0xFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x3FFF;
    caps.DestBlendCaps = 0x3FFF;
    // COLORGOURAUDRGB | SPECULARGOURAUDRGB | ALPHAGOURAUDBLEND
    caps.ShadeCaps = 0x8u | 0x200u | 0x4000u;
    // PERSPECTIVE | ALPHA | PROJECTED | CUBEMAP | VOLUMEMAP | MIPMAP | MIPVOLUMEMAP | MIPCUBEMAP;
    // textures of any size, so neither POW2 nor NONPOW2CONDITIONAL.
    caps.TextureCaps = 0x1u | 0x4u | 0x400u | LU_D3DPTEXTURECAPS_CUBEMAP |
                       LU_D3DPTEXTURECAPS_VOLUMEMAP | LU_D3DPTEXTURECAPS_MIPMAP | 0x8000u |
                       0x10000u;
    // MINFPOINT | MINFLINEAR | MINFANISOTROPIC | MIPFPOINT | MIPFLINEAR | MAGFPOINT | MAGFLINEAR |
    // MAGFANISOTROPIC
    const uint32_t filters =
        0x100u | 0x200u | 0x400u | 0x10000u | 0x20000u | 0x1000000u | 0x2000000u | 0x4000000u;
    caps.TextureFilterCaps = filters;
    caps.CubeTextureFilterCaps = filters;
    caps.VolumeTextureFilterCaps = filters;
    // WRAP | MIRROR | CLAMP | BORDER | INDEPENDENTUV | MIRRORONCE
    caps.TextureAddressCaps = 0x3F;
    caps.VolumeTextureAddressCaps = 0x3F;
    // TEXTURE | ZTEST | BLEND | ALPHACMP
    caps.LineCaps = 0xF;
    // CreateSwapChainSurfaces refuses back buffers above 16384 in either direction, with the
    // number written out there, so both places must change together.
    caps.MaxTextureWidth = 16384;
    caps.MaxTextureHeight = 16384;
    caps.MaxVolumeExtent = 2048;
    caps.MaxTextureRepeat = 8192;
    // Equal to the largest width, so even a 16384 by 1 texture is within the ratio.
    caps.MaxTextureAspectRatio = 16384;
    caps.MaxAnisotropy = 16;
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -8192.0f;
    caps.GuardBandTop = -8192.0f;
    caps.GuardBandRight = 8192.0f;
    caps.GuardBandBottom = 8192.0f;
    caps.StencilCaps = 0x1FF;
    // The low bits are a count, not flags: up to eight sets of texture coordinates.
    caps.FVFCaps = 8 | 0x100000u /* PSIZE */;
    // One bit per supported texture operation: bit (op - 1).
    const uint32_t ops[] = {LU_D3DTOP_DISABLE,
                            LU_D3DTOP_SELECTARG1,
                            LU_D3DTOP_SELECTARG2,
                            LU_D3DTOP_MODULATE,
                            LU_D3DTOP_MODULATE2X,
                            LU_D3DTOP_MODULATE4X,
                            LU_D3DTOP_ADD,
                            LU_D3DTOP_ADDSIGNED,
                            LU_D3DTOP_ADDSIGNED2X,
                            LU_D3DTOP_SUBTRACT,
                            LU_D3DTOP_ADDSMOOTH,
                            LU_D3DTOP_BLENDDIFFUSEALPHA,
                            LU_D3DTOP_BLENDTEXTUREALPHA,
                            LU_D3DTOP_BLENDFACTORALPHA,
                            LU_D3DTOP_BLENDTEXTUREALPHAPM,
                            LU_D3DTOP_BLENDCURRENTALPHA,
                            LU_D3DTOP_DOTPRODUCT3,
                            LU_D3DTOP_MULTIPLYADD,
                            LU_D3DTOP_LERP};
    for (uint32_t op : ops) {
        // In Direct3D's numbering DISABLE is 1 and sets bit 0, MODULATE is 4 and sets 1 << 3 =
        // 0x8, and LERP is 26 and sets 1 << 25 = 0x2000000. A value of 0 in the table would shift
        // by more than 31, which is undefined. An operation left out of the table is reported as
        // unsupported.
        caps.TextureOpCaps |= 1u << (op - 1);
    }
    caps.MaxTextureBlendStages = LU_DX9_TEXTURE_STAGES;
    caps.MaxSimultaneousTextures = LU_DX9_TEXTURE_STAGES;
    caps.VertexProcessingCaps = 0x2u; // MATERIALSOURCE7; no lights
    // These zeros tell an application not to count on fixed-function lights, user clip planes or
    // vertex blending.
    caps.MaxActiveLights = 0;
    caps.MaxUserClipPlanes = 0;
    caps.MaxVertexBlendMatrices = 0;
    caps.MaxVertexBlendMatrixIndex = 0;
    caps.MaxPointSize = 64.0f;
    // A list of this many triangles has 0x555555 * 3 = 0xFFFFFF vertices, the same number as
    // MaxVertexIndex.
    caps.MaxPrimitiveCount = 0x555555;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = LU_DX9_MAX_STREAMS;
    caps.MaxStreamStride = 2048;
    caps.VertexShaderVersion = LuD3DVsVersion(3, 0);
    caps.MaxVertexShaderConst = LU_DX9_FLOAT_CONSTANTS;
    caps.PixelShaderVersion = LuD3DPsVersion(3, 0);
    // The largest finite value of a 16-bit float.
    caps.PixelShader1xMaxValue = 65504.0f;
    // STREAMOFFSET | CAN_STRETCHRECT_FROM_TEXTURES | VERTEXELEMENTSCANSHARESTREAMOFFSET
    caps.DevCaps2 = 0x1u | 0x10u | 0x40u;
    caps.MasterAdapterOrdinal = 0;
    caps.AdapterOrdinalInGroup = 0;
    caps.NumberOfAdaptersInGroup = 1;
    caps.DeclTypes = 0x3FF; // UBYTE4 .. FLOAT16_4
    caps.NumSimultaneousRTs = LU_DX9_MAX_RENDER_TARGETS;
    // MINFPOINT | MINFLINEAR | MAGFPOINT | MAGFLINEAR
    caps.StretchRectFilterCaps = 0x100u | 0x200u | 0x1000000u | 0x2000000u;
    caps.VS20Caps.Caps = 0x1; // PREDICATION
    caps.VS20Caps.DynamicFlowControlDepth = 24;
    caps.VS20Caps.NumTemps = 32;
    caps.VS20Caps.StaticFlowControlDepth = 4;
    caps.PS20Caps.Caps = 0x1F; // swizzles, gradients, predication, no dependent-read limits
    caps.PS20Caps.DynamicFlowControlDepth = 24;
    caps.PS20Caps.NumTemps = 32;
    caps.PS20Caps.StaticFlowControlDepth = 4;
    caps.PS20Caps.NumInstructionSlots = 512;
    // Narrower than the filters above: no mip filters and no anisotropy for textures read in the
    // vertex shader.
    caps.VertexTextureFilterCaps = 0x100u | 0x200u | 0x1000000u | 0x2000000u;
    caps.MaxVShaderInstructionsExecuted = 0xFFFFFFFFu;
    caps.MaxPShaderInstructionsExecuted = 0xFFFFFFFFu;
    caps.MaxVertexShader30InstructionSlots = 32768;
    caps.MaxPixelShader30InstructionSlots = 32768;
}
