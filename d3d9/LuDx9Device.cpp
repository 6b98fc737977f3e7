// Device lifecycle: creation, swap chain, present, scenes, lost and reset state.
#include "LuDx9Device.h"

#include "LuDx9Buffer.h"
#include "LuDx9Caps.h"
#include "LuDx9ContextSwitches.h"
#include "LuDx9FormatTable.h"
#include "LuDx9Image.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9ShaderProgram.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"

#include <cstring>
#include <epoxy/gl.h>
#include <initializer_list>

namespace {

const LuD3DMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Turns a presentation interval into the swap interval Present gives the target. ONE and unlisted
// values give 1, so an unknown value still waits for one refresh.
int SwapInterval(uint32_t presentationInterval)
{
    switch (presentationInterval) {
    case LU_D3DPRESENT_INTERVAL_IMMEDIATE:
        return 0;
    case LU_D3DPRESENT_INTERVAL_TWO:
        return 2;
    case LU_D3DPRESENT_INTERVAL_THREE:
        return 3;
    case LU_D3DPRESENT_INTERVAL_FOUR:
        return 4;
    default:
        return 1;
    }
}

} // namespace

// Only stores its arguments and makes no GL call; Initialize must succeed before the device can be
// used. The target is not owned and must outlive the device, because the destructor still asks it
// for its context.
LuDx9Device::LuDx9Device(ILuDx9Target *target, LuD3DDevType type, uint32_t behaviorFlags,
                         const LuD3DDisplayMode &mode)
    : m_target(target)
    , m_type(type)
    , m_behaviorFlags(behaviorFlags)
    , m_mode(mode)
    , m_world(256, kIdentity)
{
    // A device created for mixed processing, without the software flag, starts at 0 and can switch
    // later through SetSoftwareVertexProcessing.
    m_softwareVertexProcessing = (behaviorFlags & LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? 1 : 0;
}

LuDx9Device::~LuDx9Device()
{
    // Deleting names needs our context; without it they can only be given up.
    if (!MakeTargetCurrent()) {
        // With the names forgotten, the releases below have none left to delete in whatever
        // context happens to be current.
        AbandonGL();
    }
    // Bindings hold references, so they go before the declarations and surfaces they may point to;
    // the resource loop below then meets only what is still referenced elsewhere.
    UnbindAll();
    for (auto &entry : m_fvfDeclarations) {
        entry.second->Release();
    }
    m_fvfDeclarations.clear();
    ReleaseSwapChainSurfaces();
    // Resources the caller still holds lose their GL objects now, while the context exists;
    // they stay valid, empty objects until their last Release.
    while (m_resources) {
        LuDx9Resource *resource = m_resources;
        // Taking the resource out of the list moves the head on, so the loop ends although the
        // object itself may live on.
        UnregisterResource(resource);
        resource->Detach();
    }
    m_ffCache.ReleaseGL();
    ReleaseShaderPrograms();
    // The device's own framebuffers, samplers and upload buffers go with their holders, right
    // after this body, while the context is still current.
}

// Puts the resource at the head of the list in constant time, using links stored in the resource
// itself. The list takes no reference, and a resource already in it must not be added again, as
// its links would be overwritten.
void LuDx9Device::RegisterResource(LuDx9Resource *resource)
{
    resource->m_prev = nullptr;
    resource->m_next = m_resources;
    if (m_resources) {
        m_resources->m_prev = resource;
    }
    m_resources = resource;
}

// A second call for the same resource changes nothing: the first leaves both links null and the
// head pointing elsewhere.
void LuDx9Device::UnregisterResource(LuDx9Resource *resource)
{
    if (resource->m_prev) {
        resource->m_prev->m_next = resource->m_next;
    } else if (m_resources == resource) {
        m_resources = resource->m_next;
    }
    if (resource->m_next) {
        resource->m_next->m_prev = resource->m_prev;
    }
    resource->m_prev = resource->m_next = nullptr;
}

// Does not make the context current itself, as later entry points do through MakeTargetCurrent, so
// the caller must have done so. Null parameters are turned down by CreateSwapChainSurfaces before
// they are read here.
LuHResult LuDx9Device::Initialize(LuD3DPresentParameters *parameters)
{
    // The version comes as ten times the major number plus the minor, so 4.5 is 45. The check
    // stands before InitGL because glCreateFramebuffers and glCreateSamplers are core only from
    // 4.5 on.
    if (epoxy_gl_version() < 45) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    // Recorded before any name is made, so the first MakeTargetCurrent does not take this context
    // for a replaced one and give everything up.
    m_contextGeneration = m_target->ContextGeneration();
    InitGL();
    LuHResult hr = CreateSwapChainSurfaces(parameters);
    if (LuFailed(hr)) {
        return hr;
    }
    // Copied only now, because CreateSwapChainSurfaces fills in the sizes, format and count that
    // the caller left open.
    m_parameters = *parameters;
    ResetStates();
    SyncGlobalGLState();
    return LU_D3D_OK;
}

void LuDx9Device::InitGL()
{
    // The new framebuffer has no attachments, whatever the previous one held.
    m_attachmentsCurrent = false;
    for (LuDx9GLFramebuffer *framebuffer :
         {&m_framebuffer, &m_readFramebuffer, &m_copyFramebuffer, &m_presentFramebuffer}) {
        GLuint name = 0;
        glCreateFramebuffers(1, &name);
        framebuffer->Reset(name);
    }
    GLuint samplers[kSamplerSlots] = {};
    glCreateSamplers(GLsizei(kSamplerSlots), samplers);
    for (uint32_t slot = 0; slot < kSamplerSlots; ++slot) {
        m_samplers[slot].Reset(samplers[slot]);
    }
    m_hasAnisotropy = epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
}

// Sets the fixed part of the GL state and marks the mirrored part dirty, so the next draw sends it
// again. Needs the context current. Runs at creation, after a Reset and at each BeginScene.
void LuDx9Device::SyncGlobalGLState()
{
    // The clip origin follows the render target (ApplyFramebuffer); either origin decides
    // facing in clip space, where Direct3D's front faces are clockwise.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // With a pixel buffer bound, GL would read the memory pointers of texture uploads and
    // readbacks as offsets into that buffer.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_PRIMITIVE_RESTART);
    glDisable(GL_RASTERIZER_DISCARD);
    // Switches no Direct3D state maps to, which another user of the context may have left on.
    for (GLenum capability : {GL_COLOR_LOGIC_OP, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_ALPHA_TEST,
                              GL_DEPTH_CLAMP, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_MULTISAMPLE}) {
        glDisable(capability);
    }
    glActiveTexture(GL_TEXTURE0);
    GLuint samplers[kSamplerSlots];
    for (uint32_t slot = 0; slot < kSamplerSlots; ++slot) {
        samplers[slot] = m_samplers[slot].Get();
    }
    // Slot and texture unit are the same number: slot 3 is bound to unit 3.
    glBindSamplers(0, GLsizei(kSamplerSlots), samplers);
    m_dirty = DIRTY_ALL;
    // One bit per slot: with 16 pixel and 4 vertex samplers, (1u << 20) - 1 = 0xFFFFF. The slot
    // count must stay below 32 for the shift to be defined. m_dirtySamplers is left alone, since
    // sampler parameters live in the device's own sampler objects and survive a change of
    // bindings.
    m_dirtyTextures = (1u << kSamplerSlots) - 1;
    // The mirror no longer knows which program and vertex array are bound; these values keep the
    // next draw from taking an old binding as still in place.
    m_currentProgram = ~0u;
    m_currentDeclaration = 0;
    m_handedBack = false;
}

bool LuDx9Device::MakeTargetCurrent()
{
    if (!m_target->MakeCurrent()) {
        m_lost = true;
        // No real count reaches this value, so DrawsNothing cannot take its shortcut until a later
        // call succeeds.
        m_switchesSeen = ~0ull;
        return false;
    }
    // Read after MakeCurrent, which may itself raise the count; an earlier reading would look
    // outdated at once.
    m_switchesSeen = LuDx9ContextSwitchCount();
    const uint64_t generation = m_target->ContextGeneration();
    if (generation != m_contextGeneration) {
        // A new context: the names we hold belong to the old one (or, worse, name other
        // objects in the new one). Give them up; Reset makes them again.
        m_contextGeneration = generation;
        AbandonGL();
        m_needsReset = true;
    }
    // A replaced context also ends here with true, since it is current. Callers that need working
    // GL objects must check m_needsReset as well.
    return true;
}

bool LuDx9Device::DrawsNothing()
{
    // If the count was 7 when the context was last made current and is still 7, the target is not
    // asked. Once another target switches and makes it 8, the full path below runs.
    if (m_inScene && m_switchesSeen == LuDx9ContextSwitchCount()) {
        return m_lost || m_needsReset;
    }
    // MakeTargetCurrent has to come first in the condition, because it can set both flags tested
    // after it.
    if (!MakeTargetCurrent() || m_lost || m_needsReset) {
        return true;
    }
    // When the framebuffer is marked dirty, the next draw binds it anyway.
    if (!(m_dirty & DIRTY_FRAMEBUFFER)) {
        // Making the target current may have bound the target's own framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Get());
    }
    return false;
}

void LuDx9Device::AbandonGL()
{
    for (LuDx9GLFramebuffer *framebuffer :
         {&m_framebuffer, &m_readFramebuffer, &m_copyFramebuffer, &m_presentFramebuffer}) {
        framebuffer->Release();
    }
    for (LuDx9GLSampler &sampler : m_samplers) {
        sampler.Release();
    }
    m_upVertexBuffer.Release();
    // Capacity and offset go with the buffer: kept, they would describe room in a buffer that is
    // gone.
    m_upVertexCapacity = m_upVertexOffset = 0;
    m_upIndexBuffer.Release();
    m_upIndexCapacity = m_upIndexOffset = 0;
    m_ffCache.AbandonGL();
    m_ffProgram = nullptr;
    for (auto &entry : m_shaderPrograms) {
        // A null program marks a pair GL refused, so there is nothing to free.
        if (entry.second.program) {
            // The program forgets its name before it is deleted, so that its destruction does not
            // touch a GL object of another context.
            entry.second.program->AbandonGL();
            delete entry.second.program;
        }
    }
    m_shaderPrograms.clear();
    m_shaderProgram = nullptr;
    // The resources stay registered: Reset walks the same list to restore them.
    for (LuDx9Resource *resource = m_resources; resource; resource = resource->m_next) {
        resource->AbandonGL();
    }
    m_currentProgram = ~0u;
    m_currentDeclaration = 0;
    m_dirty = DIRTY_ALL;
    // Tells RestoreGL that the device's own framebuffers and samplers must be made again.
    m_glAbandoned = true;
}

void LuDx9Device::RestoreGL()
{
    if (m_glAbandoned) {
        InitGL();
    }
    // Runs at each Reset that gets this far, even when nothing was given up, so a resource's
    // RestoreGL must cope with GL objects that still exist.
    for (LuDx9Resource *resource = m_resources; resource; resource = resource->m_next) {
        resource->RestoreGL();
    }
    m_glAbandoned = false;
}

void LuDx9Device::HandBackContext()
{
    glBindVertexArray(0);
    glUseProgram(0);
    // A null array unbinds the samplers of all these units in one call; the textures on the next
    // line work the same way.
    glBindSamplers(0, GLsizei(kSamplerSlots), nullptr);
    glBindTextures(0, GLsizei(kSamplerSlots), nullptr);
    glActiveTexture(GL_TEXTURE0);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, 0);
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glFrontFace(GL_CCW);
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Clears obey the write masks, so a depth, stencil or colour mask left off would make the next
    // user's glClear skip that buffer.
    glDepthMask(GL_TRUE);
    glDepthRange(0.0, 1.0);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_POINT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The target is asked for its framebuffer, as it need not be name 0.
    glBindFramebuffer(GL_FRAMEBUFFER, m_target->DefaultFramebuffer());
    int width = 0, height = 0;
    m_target->GetSize(width, height);
    glViewport(0, 0, width, height);
    // Nothing the device mirrors can be trusted now: the next frame applies it all again.
    m_dirty = DIRTY_ALL;
    m_dirtyTextures = (1u << kSamplerSlots) - 1;
    m_currentProgram = ~0u;
    m_currentDeclaration = 0;
    m_handedBack = true;
}

// Fills in what the caller left open and writes it back to *parameters, even if the call then
// fails. The parameters are checked before a surface is made, and a failed allocation releases
// what was already created. Earlier surfaces must be released beforehand, since their pointers are
// overwritten.
LuHResult LuDx9Device::CreateSwapChainSurfaces(LuD3DPresentParameters *parameters)
{
    if (!parameters) {
        return LU_D3DERR_INVALIDCALL;
    }
    int targetWidth = 0, targetHeight = 0;
    m_target->GetSize(targetWidth, targetHeight);
    if (parameters->BackBufferWidth == 0) {
        // A target without area still gets one pixel: with both sizes left at 0, a target of 800
        // by 0 gives a back buffer of 800 by 1.
        parameters->BackBufferWidth = targetWidth > 0 ? uint32_t(targetWidth) : 1;
    }
    if (parameters->BackBufferHeight == 0) {
        parameters->BackBufferHeight = targetHeight > 0 ? uint32_t(targetHeight) : 1;
    }
    // Only a windowed device may leave the format open and take that of the display mode.
    if (parameters->BackBufferFormat == LU_D3DFMT_UNKNOWN && parameters->Windowed) {
        parameters->BackBufferFormat = m_mode.Format;
    }
    if (parameters->BackBufferCount == 0) {
        parameters->BackBufferCount = 1;
    }
    const LuDx9FormatInfo *format = LuDx9FindFormat(parameters->BackBufferFormat);
    if (!format || !(format->flags & LU_DX9_FMT_RENDERTARGET) || parameters->BackBufferCount > 3 ||
        parameters->BackBufferWidth > 16384 || parameters->BackBufferHeight > 16384) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (parameters->MultiSampleType != LU_D3DMULTISAMPLE_NONE) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    const LuDx9FormatInfo *depthFormat = nullptr;
    if (parameters->EnableAutoDepthStencil) {
        depthFormat = LuDx9FindFormat(parameters->AutoDepthStencilFormat);
        if (!depthFormat || !(depthFormat->flags & LU_DX9_FMT_DEPTH)) {
            return LU_D3DERR_INVALIDCALL;
        }
    }
    const LuD3DSurfaceDesc colorDesc = {parameters->BackBufferFormat, LU_D3DRTYPE_SURFACE,
                                        LU_D3DUSAGE_RENDERTARGET,     LU_D3DPOOL_DEFAULT,
                                        LU_D3DMULTISAMPLE_NONE,       0,
                                        parameters->BackBufferWidth,  parameters->BackBufferHeight};
    m_backBuffer = new LuDx9Surface(
        this, colorDesc, (parameters->Flags & LU_D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    // Keeps Reset from counting this surface among the default-pool resources the application has
    // yet to release.
    m_backBuffer->m_internal = true;
    // Stored as the window's framebuffer is, so that Present is a plain copy.
    m_backBuffer->Image()->SetBottomUpRows(parameters->BackBufferHeight);
    if (!m_backBuffer->CreateStorage()) {
        ReleaseSwapChainSurfaces();
        return LU_D3DERR_OUTOFVIDEOMEMORY;
    }
    if (depthFormat) {
        const LuD3DSurfaceDesc depthDesc = {parameters->AutoDepthStencilFormat,
                                            LU_D3DRTYPE_SURFACE,
                                            LU_D3DUSAGE_DEPTHSTENCIL,
                                            LU_D3DPOOL_DEFAULT,
                                            LU_D3DMULTISAMPLE_NONE,
                                            0,
                                            parameters->BackBufferWidth,
                                            parameters->BackBufferHeight};
        m_autoDepth = new LuDx9Surface(this, depthDesc, false);
        m_autoDepth->m_internal = true;
        if (!m_autoDepth->CreateStorage()) {
            ReleaseSwapChainSurfaces();
            return LU_D3DERR_OUTOFVIDEOMEMORY;
        }
    }
    // Attached once here, so Present can copy from this framebuffer without setting it up each
    // frame.
    AttachSurface(m_presentFramebuffer.Get(), GL_COLOR_ATTACHMENT0, m_backBuffer);
    return LU_D3D_OK;
}

// Also clears up after a half-finished creation, so each pointer may be null.
void LuDx9Device::ReleaseSwapChainSurfaces()
{
    // Detached first, because GL keeps a deleted texture alive while a framebuffer that is not
    // bound still has it attached. After AbandonGL there is no framebuffer and this is skipped.
    if (m_presentFramebuffer) {
        AttachSurface(m_presentFramebuffer.Get(), GL_COLOR_ATTACHMENT0, nullptr);
    }
    if (m_backBuffer) {
        m_backBuffer->Release();
        m_backBuffer = nullptr;
    }
    if (m_autoDepth) {
        m_autoDepth->Release();
        m_autoDepth = nullptr;
    }
}

// Restores the default states in memory and marks them dirty without calling GL. Needs a back
// buffer, which becomes render target 0 and gives the viewport its size. Textures, streams and
// shaders are not touched; Reset clears those through UnbindAll.
void LuDx9Device::ResetStates()
{
    m_attachmentsCurrent = false;
    // In Direct3D depth testing starts switched on only when the device has an automatic depth
    // surface.
    const bool autoDepth = m_autoDepth != nullptr;
    for (uint32_t state = 0; state < LU_DX9_RENDER_STATE_COUNT; ++state) {
        m_renderStates[state] = LuDx9DefaultRenderState(state, autoDepth);
    }
    for (uint32_t stage = 0; stage < LU_DX9_TEXTURE_STAGES; ++stage) {
        for (uint32_t state = 0; state < LU_DX9_TEXTURE_STAGE_STATE_COUNT; ++state) {
            m_stageStates[stage][state] = LuDx9DefaultTextureStageState(stage, state);
        }
    }
    for (uint32_t slot = 0; slot < kSamplerSlots; ++slot) {
        for (uint32_t state = 0; state < LU_DX9_SAMPLER_STATE_COUNT; ++state) {
            m_samplerStates[slot][state] = LuDx9DefaultSamplerState(state);
        }
    }
    m_view = kIdentity;
    m_projection = kIdentity;
    for (LuD3DMatrix &matrix : m_textureTransforms) {
        matrix = kIdentity;
    }
    for (LuD3DMatrix &matrix : m_world) {
        matrix = kIdentity;
    }
    // The first call raises the generation from 1 to 2 and stores 2 as the moment all registers
    // changed. That is newer than the earlier stamps, so the zeroed constants count as written
    // without stamping each register.
    m_vsAllChanged = ++m_vsConstantGeneration;
    m_psAllChanged = ++m_psConstantGeneration;
    std::memset(m_vsConstantsF, 0, sizeof(m_vsConstantsF));
    std::memset(m_vsConstantsI, 0, sizeof(m_vsConstantsI));
    std::memset(m_vsConstantsB, 0, sizeof(m_vsConstantsB));
    std::memset(m_psConstantsF, 0, sizeof(m_psConstantsF));
    std::memset(m_psConstantsI, 0, sizeof(m_psConstantsI));
    std::memset(m_psConstantsB, 0, sizeof(m_psConstantsB));
    LuDx9Assign(m_renderTargets[0], m_backBuffer);
    for (uint32_t i = 1; i < LU_DX9_MAX_RENDER_TARGETS; ++i) {
        LuDx9Assign(m_renderTargets[i], static_cast<LuDx9Surface *>(nullptr));
    }
    LuDx9Assign(m_depthStencil, m_autoDepth);
    const uint32_t width = m_backBuffer->Desc().Width;
    const uint32_t height = m_backBuffer->Desc().Height;
    m_viewport = {0, 0, width, height, 0.0f, 1.0f};
    // The scissor holds right and bottom edges, the viewport a width and height; the numbers agree
    // only because both start at 0.
    m_scissor = {0, 0, int32_t(width), int32_t(height)};
    m_dirty = DIRTY_ALL;
    m_dirtySamplers = (1u << kSamplerSlots) - 1;
    m_dirtyTextures = (1u << kSamplerSlots) - 1;
    ++m_wvpSerial;
    ++m_constantSerial;
}

// Drops the reference each binding holds, which may be an object's last. No render target is left,
// so ResetStates must run before the next draw; if Reset fails in between, m_needsReset keeps
// draws away.
void LuDx9Device::UnbindAll()
{
    for (LuDx9Surface *&target : m_renderTargets) {
        LuDx9Assign(target, static_cast<LuDx9Surface *>(nullptr));
    }
    LuDx9Assign(m_depthStencil, static_cast<LuDx9Surface *>(nullptr));
    for (LuDx9BaseTexture *&texture : m_textures) {
        LuDx9Assign(texture, static_cast<LuDx9BaseTexture *>(nullptr));
    }
    for (Stream &stream : m_streams) {
        LuDx9Assign(stream.buffer, static_cast<LuDx9VertexBuffer *>(nullptr));
        stream.offset = stream.stride = 0;
    }
    LuDx9Assign(m_indices, static_cast<LuDx9IndexBuffer *>(nullptr));
    LuDx9Assign(m_declaration, static_cast<LuDx9VertexDeclaration *>(nullptr));
    LuDx9Assign(m_vertexShader, static_cast<LuDx9VertexShader *>(nullptr));
    LuDx9Assign(m_pixelShader, static_cast<LuDx9PixelShader *>(nullptr));
    // Without shaders the fixed function is in charge, and it writes render target 0 only.
    m_programWritesAllTargets = false;
    m_fvf = 0;
    m_autoGenTextures = 0;
    m_dirty = DIRTY_ALL;
    m_dirtyTextures = (1u << kSamplerSlots) - 1;
}

// A surface that belongs to a texture is judged by the device of its container; one that stands
// alone answers for itself. Null belongs to no device.
bool LuDx9Device::OwnsSurface(LuDx9Surface *surface) const
{
    if (!surface) {
        return false;
    }
    LuDx9Resource *owner = surface->Container();
    if (!owner) {
        owner = surface;
    }
    return owner->GetDevice() == this;
}

// A lost device gets DEVICELOST while its context cannot be made current, then DEVICENOTRESET on
// each call once it can, and D3D_OK only after a successful Reset.
LuHResult LuDx9Device::TestCooperativeLevel()
{
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    if (m_lost) {
        // The context is back: the device can be reset now.
        m_lost = false;
        m_needsReset = true;
    }
    return m_needsReset ? LU_D3DERR_DEVICENOTRESET : LU_D3D_OK;
}

// Each failure after the context is current leaves m_needsReset set, so the device draws nothing
// until a later Reset succeeds. The refusals for resources still held come before the old swap
// chain is released.
LuHResult LuDx9Device::Reset(LuD3DPresentParameters *parameters)
{
    if (!parameters) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    m_lost = false;
    m_inScene = false;
    // Comes before the checks below: a default-pool resource the caller has released may be kept
    // alive by a binding alone, and a bound back buffer would count more than the device's own
    // reference.
    UnbindAll();
    for (LuDx9Resource *resource = m_resources; resource; resource = resource->m_next) {
        if (!resource->m_internal && resource->GetPool() == LU_D3DPOOL_DEFAULT) {
            m_needsReset = true;
            return LU_D3DERR_INVALIDCALL;
        }
    }
    // One reference is the device's own; a second means that someone outside still holds the
    // surface.
    if ((m_backBuffer && m_backBuffer->RefCount() > 1) ||
        (m_autoDepth && m_autoDepth->RefCount() > 1)) {
        m_needsReset = true;
        return LU_D3DERR_INVALIDCALL;
    }
    // Must come before the swap chain is made, because CreateSwapChainSurfaces attaches the back
    // buffer to a framebuffer that InitGL creates.
    RestoreGL();
    ReleaseSwapChainSurfaces();
    LuHResult hr = CreateSwapChainSurfaces(parameters);
    if (LuFailed(hr)) {
        m_needsReset = true;
        return hr;
    }
    m_parameters = *parameters;
    m_needsReset = false;
    ResetStates();
    SyncGlobalGLState();
    return LU_D3D_OK;
}

LuHResult LuDx9Device::Present(const LuD3DRect *sourceRect, const LuD3DRect *destRect, void *window,
                               const void *dirtyRegion)
{
    if (window || dirtyRegion) {
        return LU_D3DERR_INVALIDCALL;
    }
    // A device waiting for Reset is reported as lost here too; TestCooperativeLevel tells the two
    // apart.
    if (!MakeTargetCurrent() || m_lost || m_needsReset) {
        return LU_D3DERR_DEVICELOST;
    }
    if (!m_backBuffer) {
        return LU_D3DERR_INVALIDCALL;
    }
    int targetWidth = 0, targetHeight = 0;
    m_target->GetSize(targetWidth, targetHeight);
    const LuD3DRect whole = {0, 0, int32_t(m_backBuffer->Desc().Width),
                             int32_t(m_backBuffer->Desc().Height)};
    const LuD3DRect target = {0, 0, targetWidth, targetHeight};
    const LuD3DRect &src = sourceRect ? *sourceRect : whole;
    const LuD3DRect &dst = destRect ? *destRect : target;
    // A blit is cut to the scissor rectangle of the framebuffer it draws to. The dirty bit makes
    // the next draw set the scissor again.
    glDisable(GL_SCISSOR_TEST);
    m_dirty |= DIRTY_SCISSOR;
    // The back buffer lies bottom-up, as the window does: the copy keeps the rows' order,
    // which a driver does as a plain copy rather than a drawn pass.
    const bool sameSize = (src.right - src.left) == (dst.right - dst.left) &&
                          (src.bottom - src.top) == (dst.bottom - dst.top);
    int32_t srcTop = 0, srcBottom = 0;
    m_backBuffer->GLEdges(src, srcTop, srcBottom);
    // Direct3D counts rows from the top and GL from the bottom, so the destination is turned: in a
    // target 600 high, rows 100 to 300 become GL rows 300 to 500. Linear filtering is used only
    // when the copy scales.
    glBlitNamedFramebuffer(m_presentFramebuffer.Get(), m_target->DefaultFramebuffer(), src.left,
                           srcBottom, src.right, srcTop, dst.left, targetHeight - dst.bottom,
                           dst.right, targetHeight - dst.top, GL_COLOR_BUFFER_BIT,
                           sameSize ? GL_NEAREST : GL_LINEAR);
    if (!(m_backBuffer->Image()->Format().flags & LU_DX9_FMT_ALPHA) &&
        m_target->NeedsOpaqueAlpha()) {
        // The X channel of an X8R8G8B8 back buffer holds whatever was drawn; a window that
        // composes with alpha must see it opaque.
        const GLfloat opaque[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The mask limits the clear to alpha and leaves the copied colours alone. HandBackContext
        // opens it again.
        glColorMaski(0, GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearNamedFramebufferfv(m_target->DefaultFramebuffer(), GL_COLOR, 0, opaque);
    }
    // Done before the swap, so the context is in its defined state even when the swap fails.
    HandBackContext();
    if (!m_target->SwapBuffers(SwapInterval(m_parameters.PresentationInterval))) {
        // Stays set until TestCooperativeLevel or Reset gets the context back; draws do nothing
        // meanwhile.
        m_lost = true;
        return LU_D3DERR_DEVICELOST;
    }
    return LU_D3D_OK;
}

// Scenes do not nest. Only a context that cannot be made current fails here: a device waiting for
// Reset still gets D3D_OK, and DrawsNothing then holds back its draws.
LuHResult LuDx9Device::BeginScene()
{
    if (m_inScene) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    // Whoever shares the context (the viewer's widget) may have changed GL state since the
    // last frame: start the scene from a known state.
    SyncGlobalGLState();
    m_inScene = true;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::EndScene()
{
    if (!m_inScene) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Ends the shortcut in DrawsNothing: outside a scene each draw asks the target for its context
    // again.
    m_inScene = false;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetDeviceCaps(LuD3DCaps9 *caps)
{
    if (!caps) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9FillCaps(m_type, *caps);
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetDisplayMode(uint32_t swapChain, LuD3DDisplayMode *mode)
{
    if (swapChain != 0 || !mode) {
        return LU_D3DERR_INVALIDCALL;
    }
    *mode = m_mode;
    return LU_D3D_OK;
}

// The adapter is reported as 0 and the window as null, since the device draws to a target object.
LuHResult LuDx9Device::GetCreationParameters(LuD3DDeviceCreationParameters *parameters)
{
    if (!parameters) {
        return LU_D3DERR_INVALIDCALL;
    }
    *parameters = {0, m_type, nullptr, m_behaviorFlags};
    return LU_D3D_OK;
}

LuHResult LuDx9Device::SetSoftwareVertexProcessing(int32_t software)
{
    // Only a device created for mixed processing may switch; the others accept their own mode.
    if (m_behaviorFlags & LU_D3DCREATE_MIXED_VERTEXPROCESSING) {
        m_softwareVertexProcessing = software ? 1 : 0;
        return LU_D3D_OK;
    }
    // On a device created for hardware processing, 0 is accepted and any other value is an invalid
    // call; on a software device it is the reverse.
    const bool createdSoftware = (m_behaviorFlags & LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    return (software != 0) == createdSoftware ? LU_D3D_OK : LU_D3DERR_INVALIDCALL;
}
