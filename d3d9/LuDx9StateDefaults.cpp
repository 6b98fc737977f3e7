/*
 * Answers which value a render, texture-stage or sampler state starts with, using one switch per
 * kind of state. The answer is the 32-bit word that stands for the state, so float states come
 * back as bit patterns made by LuDx9FloatBits. The lookups keep no state of their own and accept
 * any id: one without a case falls to the default branch and gives 0.
 */
#include "LuDx9StateDefaults.h"

#include <cstring>

uint32_t LuDx9FloatBits(float value)
{
    // Copying the bytes avoids the undefined behaviour of reading a float through an integer
    // pointer; 1.0f becomes 0x3F800000.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float LuDx9BitsFloat(uint32_t bits)
{
    // The inverse copy: 0x42800000 gives 64.0f.
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t LuDx9DefaultRenderState(uint32_t state, bool autoDepthStencil)
{
    switch (state) {
    case LU_D3DRS_ZENABLE:
        return autoDepthStencil ? LU_D3DZB_TRUE : LU_D3DZB_FALSE;
    case LU_D3DRS_FILLMODE:
        return LU_D3DFILL_SOLID;
    case LU_D3DRS_SHADEMODE:
        return LU_D3DSHADE_GOURAUD;
    case LU_D3DRS_ZWRITEENABLE:
    case LU_D3DRS_LASTPIXEL:
    case LU_D3DRS_CLIPPING:
    case LU_D3DRS_LIGHTING:
    case LU_D3DRS_COLORVERTEX:
    case LU_D3DRS_LOCALVIEWER:
    case LU_D3DRS_MULTISAMPLEANTIALIAS:
        return 1;
    case LU_D3DRS_SRCBLEND:
    case LU_D3DRS_SRCBLENDALPHA:
        return LU_D3DBLEND_ONE;
    case LU_D3DRS_DESTBLEND:
    case LU_D3DRS_DESTBLENDALPHA:
        return LU_D3DBLEND_ZERO;
    case LU_D3DRS_CULLMODE:
        return LU_D3DCULL_CCW;
    case LU_D3DRS_ZFUNC:
        return LU_D3DCMP_LESSEQUAL;
    case LU_D3DRS_ALPHAFUNC:
    case LU_D3DRS_STENCILFUNC:
    case LU_D3DRS_CCW_STENCILFUNC:
        // ALWAYS lets each pixel pass, so switching on alpha or stencil testing alone rejects
        // nothing until a function is set.
        return LU_D3DCMP_ALWAYS;
    case LU_D3DRS_FOGEND:
    case LU_D3DRS_FOGDENSITY:
    case LU_D3DRS_POINTSIZE:
    case LU_D3DRS_POINTSIZE_MIN:
    case LU_D3DRS_POINTSCALE_A:
    case LU_D3DRS_MINTESSELLATIONLEVEL:
    case LU_D3DRS_MAXTESSELLATIONLEVEL:
    case LU_D3DRS_ADAPTIVETESS_Z:
        // A plain integer 1 here would be read back as a tiny denormal float, not 1.0.
        return LuDx9FloatBits(1.0f);
    case LU_D3DRS_POINTSIZE_MAX:
        return LuDx9FloatBits(64.0f);
    case LU_D3DRS_STENCILFAIL:
    case LU_D3DRS_STENCILZFAIL:
    case LU_D3DRS_STENCILPASS:
    case LU_D3DRS_CCW_STENCILFAIL:
    case LU_D3DRS_CCW_STENCILZFAIL:
    case LU_D3DRS_CCW_STENCILPASS:
        return LU_D3DSTENCILOP_KEEP;
    case LU_D3DRS_STENCILMASK:
    case LU_D3DRS_STENCILWRITEMASK:
    case LU_D3DRS_TEXTUREFACTOR:
    case LU_D3DRS_MULTISAMPLEMASK:
    case LU_D3DRS_BLENDFACTOR:
        // All bits set: the masks let everything through and the two colours are opaque white.
        return 0xFFFFFFFFu;
    case LU_D3DRS_DIFFUSEMATERIALSOURCE:
        return LU_D3DMCS_COLOR1;
    case LU_D3DRS_SPECULARMATERIALSOURCE:
        return LU_D3DMCS_COLOR2;
    case LU_D3DRS_COLORWRITEENABLE:
    case LU_D3DRS_COLORWRITEENABLE1:
    case LU_D3DRS_COLORWRITEENABLE2:
    case LU_D3DRS_COLORWRITEENABLE3:
        // One bit per channel: red 1, green 2, blue 4 and alpha 8 add up to 0xF, so all four are
        // written.
        return 0xF;
    case LU_D3DRS_BLENDOP:
    case LU_D3DRS_BLENDOPALPHA:
        return LU_D3DBLENDOP_ADD;
    case LU_D3DRS_POSITIONDEGREE:
        return 3; // D3DDEGREE_CUBIC
    case LU_D3DRS_NORMALDEGREE:
        return 1; // D3DDEGREE_LINEAR
    default:
        // Booleans that start FALSE, zero colours and zero floats (0.0f is bit pattern 0).
        return 0;
    }
}

uint32_t LuDx9DefaultTextureStageState(uint32_t stage, uint32_t state)
{
    switch (state) {
    case LU_D3DTSS_COLOROP:
        // A disabled COLOROP ends the stage chain, so by default stage 0 alone is applied.
        return stage == 0 ? LU_D3DTOP_MODULATE : LU_D3DTOP_DISABLE;
    case LU_D3DTSS_ALPHAOP:
        return stage == 0 ? LU_D3DTOP_SELECTARG1 : LU_D3DTOP_DISABLE;
    case LU_D3DTSS_COLORARG1:
    case LU_D3DTSS_ALPHAARG1:
        return LU_D3DTA_TEXTURE;
    case LU_D3DTSS_COLORARG2:
    case LU_D3DTSS_ALPHAARG2:
    case LU_D3DTSS_COLORARG0:
    case LU_D3DTSS_ALPHAARG0:
    case LU_D3DTSS_RESULTARG:
        return LU_D3DTA_CURRENT;
    case LU_D3DTSS_TEXCOORDINDEX:
        // Each stage reads the coordinate set with its own number: stage 2 starts with set 2.
        return stage;
    default:
        return 0;
    }
}

uint32_t LuDx9DefaultSamplerState(uint32_t state)
{
    switch (state) {
    case LU_D3DSAMP_ADDRESSU:
    case LU_D3DSAMP_ADDRESSV:
    case LU_D3DSAMP_ADDRESSW:
        return LU_D3DTADDRESS_WRAP;
    case LU_D3DSAMP_MAGFILTER:
    case LU_D3DSAMP_MINFILTER:
        return LU_D3DTEXF_POINT;
    case LU_D3DSAMP_MAXANISOTROPY:
        return 1;
    default:
        return 0;
    }
}
