// Device: render, texture-stage and sampler states, transforms, viewport, constants and the
// vertex-input bindings. Setting a state only records it and marks what must reach GL; the
// draw applies it (LuDx9Device_Draw.cpp).
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"

#include <cstring>

// Maps a render state to the dirty bit of the GL state group it belongs to, so that SetRenderState
// can mark one group instead of the whole device. States grouped under one bit are marked
// together: changing LU_D3DRS_SRCBLEND alone raises the same DIRTY_BLEND as LU_D3DRS_BLENDOP. A
// state that gets a new case here must be listed under the group that reads it, or a change to it
// raises no bit.
uint32_t LuDx9Device::RenderStateDirty(uint32_t state)
{
    switch (state) {
    case LU_D3DRS_ZENABLE:
    case LU_D3DRS_ZWRITEENABLE:
    case LU_D3DRS_ZFUNC:
        return DIRTY_DEPTH;
    case LU_D3DRS_FILLMODE:
    case LU_D3DRS_CULLMODE:
    case LU_D3DRS_DEPTHBIAS:
    case LU_D3DRS_SLOPESCALEDEPTHBIAS:
    case LU_D3DRS_DITHERENABLE:
    case LU_D3DRS_POINTSIZE:
        return DIRTY_RASTER;
    case LU_D3DRS_ALPHABLENDENABLE:
    case LU_D3DRS_SRCBLEND:
    case LU_D3DRS_DESTBLEND:
    case LU_D3DRS_BLENDOP:
    case LU_D3DRS_SEPARATEALPHABLENDENABLE:
    case LU_D3DRS_SRCBLENDALPHA:
    case LU_D3DRS_DESTBLENDALPHA:
    case LU_D3DRS_BLENDOPALPHA:
    case LU_D3DRS_BLENDFACTOR:
        return DIRTY_BLEND;
    case LU_D3DRS_STENCILENABLE:
    case LU_D3DRS_STENCILFAIL:
    case LU_D3DRS_STENCILZFAIL:
    case LU_D3DRS_STENCILPASS:
    case LU_D3DRS_STENCILFUNC:
    case LU_D3DRS_STENCILREF:
    case LU_D3DRS_STENCILMASK:
    case LU_D3DRS_STENCILWRITEMASK:
    case LU_D3DRS_TWOSIDEDSTENCILMODE:
    case LU_D3DRS_CCW_STENCILFAIL:
    case LU_D3DRS_CCW_STENCILZFAIL:
    case LU_D3DRS_CCW_STENCILPASS:
    case LU_D3DRS_CCW_STENCILFUNC:
        return DIRTY_STENCIL;
    case LU_D3DRS_COLORWRITEENABLE:
    case LU_D3DRS_COLORWRITEENABLE1:
    case LU_D3DRS_COLORWRITEENABLE2:
    case LU_D3DRS_COLORWRITEENABLE3:
        return DIRTY_COLORMASK;
    case LU_D3DRS_SCISSORTESTENABLE:
        return DIRTY_SCISSOR;
    // These states take part in choosing a program rather than in plain GL state. With both
    // shaders bound, the lookup id holds just the two serials, so the extra lookup in
    // FindShaderProgram ends at the same program.
    case LU_D3DRS_ALPHATESTENABLE:
    case LU_D3DRS_ALPHAFUNC:
    case LU_D3DRS_LIGHTING:
    case LU_D3DRS_COLORVERTEX:
    case LU_D3DRS_DIFFUSEMATERIALSOURCE:
    case LU_D3DRS_AMBIENTMATERIALSOURCE:
    case LU_D3DRS_EMISSIVEMATERIALSOURCE:
    case LU_D3DRS_SPECULARENABLE:
    case LU_D3DRS_SHADEMODE:
        return DIRTY_PROGRAM;
    // Zero means that the value is stored without marking a group. LU_D3DRS_TEXTUREFACTOR,
    // LU_D3DRS_AMBIENT and LU_D3DRS_ALPHAREF come here: their values reach programs as uniforms,
    // and SetRenderState counts their changes in m_constantSerial instead.
    default:
        return 0;
    }
}

// Folds the two separate sampler number ranges into one dense slot index, which m_samplerStates,
// m_textures and the per-slot bit masks share. Pixel samplers keep their number and the four
// vertex samplers follow them, so LU_D3DVERTEXTEXTURESAMPLER0 + 2 becomes slot
// LU_DX9_PIXEL_SAMPLERS + 2. Any other number gives -1, which callers must test before they index
// or shift with it.
int LuDx9Device::SamplerSlot(uint32_t sampler)
{
    if (sampler < LU_DX9_PIXEL_SAMPLERS) {
        return int(sampler);
    }
    if (sampler >= LU_D3DVERTEXTEXTURESAMPLER0 && sampler <= LU_D3DVERTEXTEXTURESAMPLER3) {
        return int(LU_DX9_PIXEL_SAMPLERS + (sampler - LU_D3DVERTEXTEXTURESAMPLER0));
    }
    return -1;
}

LuHResult LuDx9Device::SetRenderState(LuD3DRenderStateType state, uint32_t value)
{
    // The unsigned cast lets one comparison guard the array at both ends, since a negative value
    // turns into a very large one.
    if (uint32_t(state) >= LU_DX9_RENDER_STATE_COUNT) {
        return LU_D3DERR_INVALIDCALL;
    }
    uint32_t &slot = m_renderStates[state];
    // Setting the value already held succeeds without raising a dirty bit, so redundant calls cost
    // the next draw nothing.
    if (slot == value) {
        return LU_D3D_OK;
    }
    slot = value;
    m_dirty |= RenderStateDirty(state);
    // These three have no dirty bit of their own; the serial records that a value sent as a
    // uniform has changed.
    if (state == LU_D3DRS_TEXTUREFACTOR || state == LU_D3DRS_AMBIENT ||
        state == LU_D3DRS_ALPHAREF) {
        ++m_constantSerial;
    }
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetRenderState(LuD3DRenderStateType state, uint32_t *value)
{
    // A pure device does not answer state queries, as in Direct3D.
    if (!value || uint32_t(state) >= LU_DX9_RENDER_STATE_COUNT || IsPure()) {
        return LU_D3DERR_INVALIDCALL;
    }
    *value = m_renderStates[state];
    return LU_D3D_OK;
}

// Records one state of one texture stage. Stage states are inputs to fixed-function generation, so
// a real change marks the program for a new lookup, while a repeated value leaves the current one
// in place.
LuHResult LuDx9Device::SetTextureStageState(uint32_t stage, LuD3DTextureStageStateType state,
                                            uint32_t value)
{
    if (stage >= LU_DX9_TEXTURE_STAGES || uint32_t(state) >= LU_DX9_TEXTURE_STAGE_STATE_COUNT) {
        return LU_D3DERR_INVALIDCALL;
    }
    uint32_t &slot = m_stageStates[stage][state];
    if (slot != value) {
        slot = value;
        m_dirty |= DIRTY_PROGRAM;
    }
    return LU_D3D_OK;
}

// Reads back the recorded value, not GL state. A pure device refuses, and on failure *value is
// left as it was.
LuHResult LuDx9Device::GetTextureStageState(uint32_t stage, LuD3DTextureStageStateType state,
                                            uint32_t *value)
{
    if (!value || stage >= LU_DX9_TEXTURE_STAGES ||
        uint32_t(state) >= LU_DX9_TEXTURE_STAGE_STATE_COUNT || IsPure()) {
        return LU_D3DERR_INVALIDCALL;
    }
    *value = m_stageStates[stage][state];
    return LU_D3D_OK;
}

// Sampler changes are tracked per slot in m_dirtySamplers and not in m_dirty, so a change to slot
// 3 sets just bit 3 (value 8) and leaves the other samplers unmarked.
LuHResult LuDx9Device::SetSamplerState(uint32_t sampler, LuD3DSamplerStateType state,
                                       uint32_t value)
{
    // The slot is signed so that -1 can report an unknown sampler; it has to be rejected before
    // the shift below.
    const int slot = SamplerSlot(sampler);
    if (slot < 0 || uint32_t(state) >= LU_DX9_SAMPLER_STATE_COUNT) {
        return LU_D3DERR_INVALIDCALL;
    }
    uint32_t &stored = m_samplerStates[slot][state];
    if (stored != value) {
        stored = value;
        m_dirtySamplers |= 1u << slot;
    }
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetSamplerState(uint32_t sampler, LuD3DSamplerStateType state,
                                       uint32_t *value)
{
    const int slot = SamplerSlot(sampler);
    if (!value || slot < 0 || uint32_t(state) >= LU_DX9_SAMPLER_STATE_COUNT || IsPure()) {
        return LU_D3DERR_INVALIDCALL;
    }
    *value = m_samplerStates[slot][state];
    return LU_D3D_OK;
}

// Binds a texture to a slot, or empties the slot when texture is null. Besides the binding it
// keeps two bit masks in step: m_dirtyTextures for slots to rebind and m_autoGenTextures for slots
// whose texture generates its own mip levels.
LuHResult LuDx9Device::SetTexture(uint32_t sampler, LuDx9BaseTexture *texture)
{
    const int slot = SamplerSlot(sampler);
    if (slot < 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Textures in the system-memory and scratch pools cannot be sampled by the device in Direct3D,
    // and a texture of another device is refused too.
    if (texture && (texture->GetDevice() != this || texture->GetPool() == LU_D3DPOOL_SYSTEMMEM ||
                    texture->GetPool() == LU_D3DPOOL_SCRATCH)) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (m_textures[slot] == texture) {
        return LU_D3D_OK;
    }
    // The old type is read before the assignment below, which replaces the pointer and may drop
    // the last reference to the old texture. Type 0 stands for an empty slot.
    const LuD3DResourceType oldType =
        m_textures[slot] ? m_textures[slot]->GetType() : LuD3DResourceType(0);
    LuDx9Assign(m_textures[slot], texture);
    m_dirtyTextures |= 1u << slot;
    const LuD3DResourceType newType = texture ? texture->GetType() : LuD3DResourceType(0);
    // The fixed-function key carries a texture type per stage, so going from a 2D to a cube
    // texture, or from empty to bound, can need another program. Swapping two textures of the same
    // type does not, and neither does a slot beyond the texture stages.
    if (oldType != newType && uint32_t(slot) < LU_DX9_TEXTURE_STAGES) {
        m_dirty |= DIRTY_PROGRAM;
    }
    // The bit is rewritten on each change of binding, so a slot that is emptied or gets an
    // ordinary texture loses the mark of its predecessor.
    if (texture && (texture->GetUsage() & LU_D3DUSAGE_AUTOGENMIPMAP)) {
        m_autoGenTextures |= 1u << slot;
    } else {
        m_autoGenTextures &= ~(1u << slot);
    }
    return LU_D3D_OK;
}

// Unlike GetSamplerState, this answers on a pure device as well.
LuHResult LuDx9Device::GetTexture(uint32_t sampler, LuDx9BaseTexture **texture)
{
    const int slot = SamplerSlot(sampler);
    if (!texture || slot < 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    *texture = LuDx9AddRefed(m_textures[slot]);
    return LU_D3D_OK;
}

// Stores a matrix by its transform id, which falls in one of four groups: view, projection, eight
// texture matrices and 256 world matrices. An id outside them fails with nothing stored.
LuHResult LuDx9Device::SetTransform(LuD3DTransformStateType state, const LuD3DMatrix *matrix)
{
    if (!matrix) {
        return LU_D3DERR_INVALIDCALL;
    }
    const uint32_t id = state;
    if (id == LU_D3DTS_VIEW) {
        m_view = *matrix;
    } else if (id == LU_D3DTS_PROJECTION) {
        m_projection = *matrix;
    } else if (id >= LU_D3DTS_TEXTURE0 && id <= LU_D3DTS_TEXTURE7) {
        // Texture matrices return here and so do not raise DIRTY_TRANSFORM.
        m_textureTransforms[id - LU_D3DTS_TEXTURE0] = *matrix;
        return LU_D3D_OK;
    } else if (id >= LU_D3DTS_WORLD && id < LU_D3DTS_WORLD + 256) {
        m_world[id - LU_D3DTS_WORLD] = *matrix;
        // World matrix 0 is the one multiplied into uWvp by ApplyShaderProgram, so the others are
        // stored without marking the transform: LU_D3DTS_WORLD + 5 fills m_world[5] and returns.
        if (id != LU_D3DTS_WORLD) {
            return LU_D3D_OK;
        }
    } else {
        return LU_D3DERR_INVALIDCALL;
    }
    m_dirty |= DIRTY_TRANSFORM;
    return LU_D3D_OK;
}

// Uses the same id ranges as SetTransform, and the two must stay in step. An unknown id leaves
// *matrix untouched.
LuHResult LuDx9Device::GetTransform(LuD3DTransformStateType state, LuD3DMatrix *matrix)
{
    if (!matrix || IsPure()) {
        return LU_D3DERR_INVALIDCALL;
    }
    const uint32_t id = state;
    if (id == LU_D3DTS_VIEW) {
        *matrix = m_view;
    } else if (id == LU_D3DTS_PROJECTION) {
        *matrix = m_projection;
    } else if (id >= LU_D3DTS_TEXTURE0 && id <= LU_D3DTS_TEXTURE7) {
        *matrix = m_textureTransforms[id - LU_D3DTS_TEXTURE0];
    } else if (id >= LU_D3DTS_WORLD && id < LU_D3DTS_WORLD + 256) {
        *matrix = m_world[id - LU_D3DTS_WORLD];
    } else {
        return LU_D3DERR_INVALIDCALL;
    }
    return LU_D3D_OK;
}

// Accepts a viewport only if it is not empty and lies wholly inside render target 0, so a target
// must be bound first. A rejected viewport leaves the previous one in force.
LuHResult LuDx9Device::SetViewport(const LuD3DViewport9 *viewport)
{
    if (!viewport || !m_renderTargets[0]) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuD3DSurfaceDesc &desc = m_renderTargets[0]->Desc();
    // The sums are made in 64 bits because X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32
    // bits and pass. The depth limits are written as negated comparisons so that NaN fails them;
    // together with the last test they keep 0 <= MinZ <= MaxZ <= 1, equal values included.
    if (viewport->Width == 0 || viewport->Height == 0 ||
        uint64_t(viewport->X) + viewport->Width > desc.Width ||
        uint64_t(viewport->Y) + viewport->Height > desc.Height || !(viewport->MinZ >= 0.0f) ||
        !(viewport->MaxZ <= 1.0f) || viewport->MinZ > viewport->MaxZ) {
        return LU_D3DERR_INVALIDCALL;
    }
    m_viewport = *viewport;
    m_dirty |= DIRTY_VIEWPORT;
    // The viewport also reaches programs as a uniform (uViewport), so it counts as a constant
    // change besides being GL state.
    ++m_constantSerial;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetViewport(LuD3DViewport9 *viewport)
{
    if (!viewport) {
        return LU_D3DERR_INVALIDCALL;
    }
    *viewport = m_viewport;
    return LU_D3D_OK;
}

// Rejects an inverted rectangle but accepts an empty one, where left equals right or top equals
// bottom. It is not compared with the render target's size.
LuHResult LuDx9Device::SetScissorRect(const LuD3DRect *rect)
{
    if (!rect || rect->left > rect->right || rect->top > rect->bottom) {
        return LU_D3DERR_INVALIDCALL;
    }
    m_scissor = *rect;
    m_dirty |= DIRTY_SCISSOR;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetScissorRect(LuD3DRect *rect)
{
    if (!rect) {
        return LU_D3DERR_INVALIDCALL;
    }
    *rect = m_scissor;
    return LU_D3D_OK;
}

// ---- shader constants -----------------------------------------------------------------------

namespace {

// Copies registers into a constant file of `registers` registers of `width` values and raises
// the stage's constant generation, so that the next draw sends them to the program.
template <class T>
LuHResult SetRegisters(T *file, uint32_t registers, uint32_t width, uint32_t start, const T *data,
                       uint32_t count, uint64_t &generation, uint64_t *stamps)
{
    // The sum is made in 64 bits so that a huge start cannot wrap past the limit. A range may end
    // exactly at the last register, and a partly fitting range is refused whole rather than cut
    // short.
    if (!data || uint64_t(start) + count > registers) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Registers are counted in whole units: with width 4, start 10 and count 2, this writes values
    // 40 to 47 of the file.
    std::memcpy(file + size_t(start) * width, data, sizeof(T) * width * count);
    // The generation rises before the stamps are written, so the new stamps are greater than any
    // left by earlier calls. Comparing a stamp with an older generation then tells whether that
    // register changed since.
    ++generation;
    for (uint32_t i = 0; i < count; ++i) {
        stamps[start + i] = generation;
    }
    return LU_D3D_OK;
}

// The reverse copy, with the same range check as SetRegisters. It touches neither generation nor
// stamps, and a pure device refuses it.
template <class T>
LuHResult GetRegisters(const T *file, uint32_t registers, uint32_t width, uint32_t start, T *data,
                       uint32_t count, bool pure)
{
    if (!data || pure || uint64_t(start) + count > registers) {
        return LU_D3DERR_INVALIDCALL;
    }
    std::memcpy(data, file + size_t(start) * width, sizeof(T) * width * count);
    return LU_D3D_OK;
}

} // namespace

// The float, integer and boolean files of the vertex stage each have their own stamps but share
// one generation, so a single number tells whether anything in the stage changed.
LuHResult LuDx9Device::SetVertexShaderConstantF(uint32_t start, const float *data, uint32_t count)
{
    return SetRegisters(m_vsConstantsF, LU_DX9_FLOAT_CONSTANTS, 4, start, data, count,
                        m_vsConstantGeneration, m_vsStampsF);
}

LuHResult LuDx9Device::GetVertexShaderConstantF(uint32_t start, float *data, uint32_t count)
{
    return GetRegisters(m_vsConstantsF, LU_DX9_FLOAT_CONSTANTS, 4, start, data, count, IsPure());
}

LuHResult LuDx9Device::SetVertexShaderConstantI(uint32_t start, const int32_t *data, uint32_t count)
{
    return SetRegisters(m_vsConstantsI, LU_DX9_INT_CONSTANTS, 4, start, data, count,
                        m_vsConstantGeneration, m_vsStampsI);
}

LuHResult LuDx9Device::GetVertexShaderConstantI(uint32_t start, int32_t *data, uint32_t count)
{
    return GetRegisters(m_vsConstantsI, LU_DX9_INT_CONSTANTS, 4, start, data, count, IsPure());
}

// Booleans are one value per register, hence width 1: start 3 and count 2 write values 3 and 4,
// where an integer register would take four values.
LuHResult LuDx9Device::SetVertexShaderConstantB(uint32_t start, const int32_t *data, uint32_t count)
{
    return SetRegisters(m_vsConstantsB, LU_DX9_BOOL_CONSTANTS, 1, start, data, count,
                        m_vsConstantGeneration, m_vsStampsB);
}

LuHResult LuDx9Device::GetVertexShaderConstantB(uint32_t start, int32_t *data, uint32_t count)
{
    return GetRegisters(m_vsConstantsB, LU_DX9_BOOL_CONSTANTS, 1, start, data, count, IsPure());
}

// The pixel stage has its own files and generation, so setting its constants does not make the
// vertex stage's look changed.
LuHResult LuDx9Device::SetPixelShaderConstantF(uint32_t start, const float *data, uint32_t count)
{
    return SetRegisters(m_psConstantsF, LU_DX9_FLOAT_CONSTANTS, 4, start, data, count,
                        m_psConstantGeneration, m_psStampsF);
}

LuHResult LuDx9Device::GetPixelShaderConstantF(uint32_t start, float *data, uint32_t count)
{
    return GetRegisters(m_psConstantsF, LU_DX9_FLOAT_CONSTANTS, 4, start, data, count, IsPure());
}

LuHResult LuDx9Device::SetPixelShaderConstantI(uint32_t start, const int32_t *data, uint32_t count)
{
    return SetRegisters(m_psConstantsI, LU_DX9_INT_CONSTANTS, 4, start, data, count,
                        m_psConstantGeneration, m_psStampsI);
}

LuHResult LuDx9Device::GetPixelShaderConstantI(uint32_t start, int32_t *data, uint32_t count)
{
    return GetRegisters(m_psConstantsI, LU_DX9_INT_CONSTANTS, 4, start, data, count, IsPure());
}

LuHResult LuDx9Device::SetPixelShaderConstantB(uint32_t start, const int32_t *data, uint32_t count)
{
    return SetRegisters(m_psConstantsB, LU_DX9_BOOL_CONSTANTS, 1, start, data, count,
                        m_psConstantGeneration, m_psStampsB);
}

LuHResult LuDx9Device::GetPixelShaderConstantB(uint32_t start, int32_t *data, uint32_t count)
{
    return GetRegisters(m_psConstantsB, LU_DX9_BOOL_CONSTANTS, 1, start, data, count, IsPure());
}

// ---- vertex input ---------------------------------------------------------------------------

LuHResult LuDx9Device::SetStreamSource(uint32_t stream, LuDx9VertexBuffer *buffer, uint32_t offset,
                                       uint32_t stride)
{
    // A stride of exactly 2048 still passes. A null buffer is accepted and clears the stream's
    // buffer, while offset and stride are recorded all the same.
    if (stream >= LU_DX9_MAX_STREAMS || stride > 2048 || (buffer && buffer->GetDevice() != this)) {
        return LU_D3DERR_INVALIDCALL;
    }
    Stream &slot = m_streams[stream];
    LuDx9Assign(slot.buffer, buffer);
    slot.offset = offset;
    slot.stride = stride;
    m_dirty |= DIRTY_VERTEX;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetStreamSource(uint32_t stream, LuDx9VertexBuffer **buffer,
                                       uint32_t *offset, uint32_t *stride)
{
    if (stream >= LU_DX9_MAX_STREAMS || !buffer || !offset || !stride) {
        return LU_D3DERR_INVALIDCALL;
    }
    const Stream &slot = m_streams[stream];
    *buffer = LuDx9AddRefed(slot.buffer);
    *offset = slot.offset;
    *stride = slot.stride;
    return LU_D3D_OK;
}

// Null unbinds the index buffer. Index and stream bindings share DIRTY_VERTEX, so changing either
// marks the whole vertex input.
LuHResult LuDx9Device::SetIndices(LuDx9IndexBuffer *buffer)
{
    if (buffer && buffer->GetDevice() != this) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Assign(m_indices, buffer);
    m_dirty |= DIRTY_VERTEX;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetIndices(LuDx9IndexBuffer **buffer)
{
    if (!buffer) {
        return LU_D3DERR_INVALIDCALL;
    }
    *buffer = LuDx9AddRefed(m_indices);
    return LU_D3D_OK;
}

// Binds a declaration and ends any format code set through SetFVF. A changed declaration marks the
// program as well as the vertex input, because the fixed-function vertex stage depends on which
// elements the vertices have.
LuHResult LuDx9Device::SetVertexDeclaration(LuDx9VertexDeclaration *declaration)
{
    if (declaration && declaration->GetDevice() != this) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (declaration != m_declaration) {
        LuDx9Assign(m_declaration, declaration);
        m_dirty |= DIRTY_VERTEX | DIRTY_PROGRAM;
    }
    // Cleared even when the same declaration is set again, so that GetFVF reports 0 once a
    // declaration has been set explicitly.
    m_fvf = 0;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetVertexDeclaration(LuDx9VertexDeclaration **declaration)
{
    if (!declaration) {
        return LU_D3DERR_INVALIDCALL;
    }
    *declaration = LuDx9AddRefed(m_declaration);
    return LU_D3D_OK;
}

// Turns a format code into a declaration and binds it, so that draws have one form of vertex
// layout to deal with. The failure paths return before m_declaration, m_fvf and the cache are
// changed, so the old layout stays bound and a later call with the same code tries again.
LuHResult LuDx9Device::SetFVF(uint32_t fvf)
{
    // Code 0 forgets the format code but leaves the current declaration bound.
    if (fvf == 0) {
        m_fvf = 0;
        return LU_D3D_OK;
    }
    // One declaration per format code, made on first use and kept by the device.
    auto found = m_fvfDeclarations.find(fvf);
    LuDx9VertexDeclaration *declaration = nullptr;
    if (found != m_fvfDeclarations.end()) {
        declaration = found->second;
    } else {
        std::vector<LuD3DVertexElement9> elements;
        if (!LuDx9FvfToElements(fvf, elements, nullptr)) {
            return LU_D3DERR_INVALIDCALL;
        }
        // Needed only when a new declaration is made; a code found in the cache does not touch the
        // context here.
        if (!MakeTargetCurrent()) {
            return LU_D3DERR_DEVICELOST;
        }
        declaration = new LuDx9VertexDeclaration(this);
        declaration->m_internal = true;
        if (!declaration->Create(elements.data())) {
            declaration->Release();
            return LU_D3DERR_INVALIDCALL;
        }
        // Cached only after Create succeeded. The map takes over the reference from the creation,
        // so there is no Release on this path.
        m_fvfDeclarations[fvf] = declaration;
    }
    if (declaration != m_declaration) {
        LuDx9Assign(m_declaration, declaration);
        m_dirty |= DIRTY_VERTEX | DIRTY_PROGRAM;
    }
    m_fvf = fvf;
    return LU_D3D_OK;
}

// Gives the code of the last successful SetFVF, or 0 if SetVertexDeclaration came after it.
LuHResult LuDx9Device::GetFVF(uint32_t *fvf)
{
    if (!fvf) {
        return LU_D3DERR_INVALIDCALL;
    }
    *fvf = m_fvf;
    return LU_D3D_OK;
}
