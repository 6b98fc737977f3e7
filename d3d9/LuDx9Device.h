// The device: states, resources and drawing, on the OpenGL context of its target.
//
// Conventions kept at this API as Direct3D 9 has them: row-vector matrices, clockwise front
// faces, top-left origin of surfaces, textures and viewports, depth 0..1. In GL textures and
// render targets are stored with their top row first (GL row 0), as a texture is sampled; the
// back buffer alone is stored bottom-up, as the window's framebuffer is, so that Present is a
// plain copy. The clip origin follows the first render target (upper-left for a top-down
// target, lower-left for the back buffer), with a 0..1 depth range, and viewport, scissor and
// clear rectangles, VPOS, ddy, locks and copies of the back buffer count its rows from the top.
// A depth surface lies as the target it is drawn with: moving between the back buffer and a
// texture target turns its rows over (see TurnDepthOver), unless it is first cleared whole.
//
// Sharing the context: every call that touches GL makes the target's context current first
// (other contexts may have been made current in between), and Present hands the context back
// in a defined state (see Present), so others may draw in it between frames; the device then
// applies all of its state again in its next frame. When the target reports a new context
// (another generation), the device's GL objects are gone: TestCooperativeLevel reports
// DEVICENOTRESET and Reset rebuilds them, uploading managed resources from their CPU copies.
// Not thread-safe: one thread.
#pragma once

#include "ILuDx9Target.h"
#include "LuD3DTypes.h"
#include "LuDx9.h"
#include "LuDx9FixedFunction.h"
#include "LuDx9GLName.h"
#include "LuDx9StateDefaults.h"
#include "LuDx9Unknown.h"

#include <string>
#include <unordered_map>
#include <vector>

class LuDx9BaseTexture;
class LuDx9CubeTexture;
class LuDx9Image;
class LuDx9IndexBuffer;
class LuDx9PixelShader;
class LuDx9Resource;
class LuDx9ShaderProgram;
class LuDx9Surface;
class LuDx9Texture;
class LuDx9VertexBuffer;
class LuDx9VertexDeclaration;
class LuDx9VertexShader;
class LuDx9VolumeTexture;

class LU_DX9_API LuDx9Device final : public LuDx9Unknown
{
public:
    // ---- device ---------------------------------------------------------------------------
    LuHResult TestCooperativeLevel();
    // Needs every default-pool resource and every reference to the back buffer and automatic
    // depth surface released; recreates them from the parameters and restores default states.
    LuHResult Reset(LuD3DPresentParameters *parameters);
    // Copies the back buffer (or sourceRect of it) to the target (or destRect of it) and
    // swaps with the presentation interval. window and dirtyRegion must be null. Afterwards
    // the context is left in GL's default state for whoever draws next in it: no vertex array
    // object, program, samplers or textures bound, lower-left clip origin with -1..1 depth,
    // counter-clockwise front faces, culling, depth, stencil, blend, scissor and polygon
    // offset off, full colour and depth masks, the viewport on the whole target and the
    // target's framebuffer bound.
    LuHResult Present(const LuD3DRect *sourceRect, const LuD3DRect *destRect, void *window,
                      const void *dirtyRegion);
    LuHResult BeginScene();
    LuHResult EndScene();
    LuHResult GetDeviceCaps(LuD3DCaps9 *caps);
    LuHResult GetDisplayMode(uint32_t swapChain, LuD3DDisplayMode *mode);
    LuHResult GetCreationParameters(LuD3DDeviceCreationParameters *parameters);
    LuD3DDevType GetDeviceType() const { return m_type; }
    LuHResult SetSoftwareVertexProcessing(int32_t software);
    int32_t GetSoftwareVertexProcessing() const { return m_softwareVertexProcessing; }

    // ---- resources ------------------------------------------------------------------------
    // sharedHandle must be null (there is no sharing between devices).
    LuHResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                            LuD3DFormat format, LuD3DPool pool, LuDx9Texture **texture,
                            void **sharedHandle = nullptr);
    LuHResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, LuD3DFormat format,
                                LuD3DPool pool, LuDx9CubeTexture **texture,
                                void **sharedHandle = nullptr);
    LuHResult CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                  uint32_t usage, LuD3DFormat format, LuD3DPool pool,
                                  LuDx9VolumeTexture **texture, void **sharedHandle = nullptr);
    LuHResult CreateRenderTarget(uint32_t width, uint32_t height, LuD3DFormat format,
                                 LuD3DMultisampleType multiSample, uint32_t quality,
                                 int32_t lockable, LuDx9Surface **surface,
                                 void **sharedHandle = nullptr);
    LuHResult CreateDepthStencilSurface(uint32_t width, uint32_t height, LuD3DFormat format,
                                        LuD3DMultisampleType multiSample, uint32_t quality,
                                        int32_t discard, LuDx9Surface **surface,
                                        void **sharedHandle = nullptr);
    LuHResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, LuD3DFormat format,
                                          LuD3DPool pool, LuDx9Surface **surface,
                                          void **sharedHandle = nullptr);
    LuHResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, LuD3DPool pool,
                                 LuDx9VertexBuffer **buffer, void **sharedHandle = nullptr);
    LuHResult CreateIndexBuffer(uint32_t length, uint32_t usage, LuD3DFormat format, LuD3DPool pool,
                                LuDx9IndexBuffer **buffer, void **sharedHandle = nullptr);
    LuHResult CreateVertexDeclaration(const LuD3DVertexElement9 *elements,
                                      LuDx9VertexDeclaration **declaration);

    // ---- targets and copies ---------------------------------------------------------------
    LuHResult GetBackBuffer(uint32_t swapChain, uint32_t index, LuD3DBackBufferType type,
                            LuDx9Surface **surface);
    LuHResult SetRenderTarget(uint32_t index, LuDx9Surface *surface);
    LuHResult GetRenderTarget(uint32_t index, LuDx9Surface **surface);
    LuHResult SetDepthStencilSurface(LuDx9Surface *surface);
    LuHResult GetDepthStencilSurface(LuDx9Surface **surface);
    // Copies a render target into a system-memory surface of the same format and size.
    LuHResult GetRenderTargetData(LuDx9Surface *renderTarget, LuDx9Surface *destination);
    LuHResult StretchRect(LuDx9Surface *source, const LuD3DRect *sourceRect,
                          LuDx9Surface *destination, const LuD3DRect *destRect,
                          LuD3DTextureFilterType filter);
    LuHResult ColorFill(LuDx9Surface *surface, const LuD3DRect *rect, LuD3DColor color);

    // ---- states ---------------------------------------------------------------------------
    LuHResult SetRenderState(LuD3DRenderStateType state, uint32_t value);
    LuHResult GetRenderState(LuD3DRenderStateType state, uint32_t *value);
    LuHResult SetTextureStageState(uint32_t stage, LuD3DTextureStageStateType state,
                                   uint32_t value);
    LuHResult GetTextureStageState(uint32_t stage, LuD3DTextureStageStateType state,
                                   uint32_t *value);
    // sampler: 0-15 (pixel) or 257-260 (vertex).
    LuHResult SetSamplerState(uint32_t sampler, LuD3DSamplerStateType state, uint32_t value);
    LuHResult GetSamplerState(uint32_t sampler, LuD3DSamplerStateType state, uint32_t *value);
    LuHResult SetTexture(uint32_t sampler, LuDx9BaseTexture *texture);
    LuHResult GetTexture(uint32_t sampler, LuDx9BaseTexture **texture);
    LuHResult SetTransform(LuD3DTransformStateType state, const LuD3DMatrix *matrix);
    LuHResult GetTransform(LuD3DTransformStateType state, LuD3DMatrix *matrix);
    LuHResult SetViewport(const LuD3DViewport9 *viewport);
    LuHResult GetViewport(LuD3DViewport9 *viewport);
    LuHResult SetScissorRect(const LuD3DRect *rect);
    LuHResult GetScissorRect(LuD3DRect *rect);

    // ---- shaders ---------------------------------------------------------------------------
    // function: compiled HLSL (LuDx9CompileShader) or Direct3D 9 bytecode (LuDx9AssembleShader)
    // of the matching kind; anything else is an invalid call.
    LuHResult CreateVertexShader(const uint32_t *function, LuDx9VertexShader **shader);
    LuHResult CreatePixelShader(const uint32_t *function, LuDx9PixelShader **shader);
    // Null returns the stage to the fixed function. A shader set for one stage works with the
    // fixed function of the other; the two talk through the same semantic-keyed interface.
    LuHResult SetVertexShader(LuDx9VertexShader *shader);
    LuHResult GetVertexShader(LuDx9VertexShader **shader);
    LuHResult SetPixelShader(LuDx9PixelShader *shader);
    LuHResult GetPixelShader(LuDx9PixelShader **shader);
    // Number of shader programs (pairs of stages) linked so far.
    size_t GetShaderProgramCount() const { return m_shaderPrograms.size(); }

    // Shader constant registers (256 float4, 16 int4, 16 bool per stage), read by the shaders
    // exactly as written; the fixed-function path ignores them.
    LuHResult SetVertexShaderConstantF(uint32_t start, const float *data, uint32_t count);
    LuHResult GetVertexShaderConstantF(uint32_t start, float *data, uint32_t count);
    LuHResult SetVertexShaderConstantI(uint32_t start, const int32_t *data, uint32_t count);
    LuHResult GetVertexShaderConstantI(uint32_t start, int32_t *data, uint32_t count);
    LuHResult SetVertexShaderConstantB(uint32_t start, const int32_t *data, uint32_t count);
    LuHResult GetVertexShaderConstantB(uint32_t start, int32_t *data, uint32_t count);
    LuHResult SetPixelShaderConstantF(uint32_t start, const float *data, uint32_t count);
    LuHResult GetPixelShaderConstantF(uint32_t start, float *data, uint32_t count);
    LuHResult SetPixelShaderConstantI(uint32_t start, const int32_t *data, uint32_t count);
    LuHResult GetPixelShaderConstantI(uint32_t start, int32_t *data, uint32_t count);
    LuHResult SetPixelShaderConstantB(uint32_t start, const int32_t *data, uint32_t count);
    LuHResult GetPixelShaderConstantB(uint32_t start, int32_t *data, uint32_t count);

    // ---- vertex input and drawing ---------------------------------------------------------
    LuHResult SetStreamSource(uint32_t stream, LuDx9VertexBuffer *buffer, uint32_t offset,
                              uint32_t stride);
    LuHResult GetStreamSource(uint32_t stream, LuDx9VertexBuffer **buffer, uint32_t *offset,
                              uint32_t *stride);
    LuHResult SetIndices(LuDx9IndexBuffer *buffer);
    LuHResult GetIndices(LuDx9IndexBuffer **buffer);
    LuHResult SetVertexDeclaration(LuDx9VertexDeclaration *declaration);
    LuHResult GetVertexDeclaration(LuDx9VertexDeclaration **declaration);
    LuHResult SetFVF(uint32_t fvf);
    LuHResult GetFVF(uint32_t *fvf);

    // Clears the viewport (or the rectangles within it, and within the scissor rectangle when
    // scissoring is on) of every bound render target and of the depth-stencil surface.
    LuHResult Clear(uint32_t count, const LuD3DRect *rects, uint32_t flags, LuD3DColor color,
                    float z, uint32_t stencil);
    LuHResult DrawPrimitive(LuD3DPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    LuHResult DrawIndexedPrimitive(LuD3DPrimitiveType type, int32_t baseVertexIndex,
                                   uint32_t minVertexIndex, uint32_t numVertices,
                                   uint32_t startIndex, uint32_t primitiveCount);
    // Draws from caller memory; afterwards stream 0 (and for the indexed form the indices) are
    // unset, as in Direct3D.
    LuHResult DrawPrimitiveUP(LuD3DPrimitiveType type, uint32_t primitiveCount,
                              const void *vertexData, uint32_t stride);
    LuHResult DrawIndexedPrimitiveUP(LuD3DPrimitiveType type, uint32_t minVertexIndex,
                                     uint32_t numVertices, uint32_t primitiveCount,
                                     const void *indexData, LuD3DFormat indexFormat,
                                     const void *vertexData, uint32_t stride);

    // Number of fixed-function programs built so far (each distinct state combination once).
    size_t GetFixedFunctionProgramCount() const { return m_ffCache.Size(); }

private:
    friend class LuDx9;
    friend class LuDx9Resource;
    friend class LuDx9ShaderObject;

    LuDx9Device(ILuDx9Target *target, LuD3DDevType type, uint32_t behaviorFlags,
                const LuD3DDisplayMode &mode);
    ~LuDx9Device() override;
    LuHResult Initialize(LuD3DPresentParameters *parameters);

    void RegisterResource(LuDx9Resource *resource);
    void UnregisterResource(LuDx9Resource *resource);

    // Makes the target's context current before GL is touched; false when it cannot (the
    // device is lost). Notices a replaced context: the GL objects are then given up (they died
    // with the old context) and the device needs a Reset.
    bool MakeTargetCurrent();
    // True when a draw or clear has nothing to do because the device is lost or not reset;
    // otherwise the target's context is current. Inside a scene the target is asked again only
    // when the layer switched contexts since it was last made current: a draw must not pay
    // for asking EGL (what the frame's own code does to the context in between is its
    // business; every other entry point asks the target).
    bool DrawsNothing();
    // Forgets every GL name of the device and its resources without deleting any.
    void AbandonGL();
    // Makes the GL objects again after AbandonGL: the device's own, then each resource's
    // (managed contents uploaded from their CPU copies).
    void RestoreGL();
    // Leaves the context in GL's defaults (see Present) and marks every cached state dirty.
    void HandBackContext();

    // Device-side setup.
    void InitGL();
    void SyncGlobalGLState();
    LuHResult CreateSwapChainSurfaces(LuD3DPresentParameters *parameters);
    void ReleaseSwapChainSurfaces();
    void ResetStates();
    void UnbindAll();
    bool IsPure() const { return (m_behaviorFlags & LU_D3DCREATE_PUREDEVICE) != 0; }
    bool OwnsSurface(LuDx9Surface *surface) const;

    // Applying state to GL.
    bool PrepareDraw(bool indexed);
    void ApplyFramebuffer();
    // The height of the first render target when it lies bottom-up in GL, else 0; and the GL
    // row of a span of its rows (see LuDx9Surface::GLRow).
    uint32_t BottomUpTargetHeight() const;
    // How many of a depth surface's rows must lie bottom-up to go with the first render
    // target's rows: none for a top-down target.
    uint32_t DepthRowsFor(const LuDx9Surface *depth) const;
    // Turns a depth surface's rows over in GL, so that its first `rows` rows lie bottom-up
    // (see LuDx9Image::SetBottomUpRows) and the rest top-down.
    void TurnDepthOver(LuDx9Surface *depth, uint32_t rows);
    // Reverses the order of the first `height` rows of a depth image in GL.
    void TurnDepthRowsOver(LuDx9Image *image, int32_t width, int32_t height);
    int32_t TargetGLRow(int32_t top, int32_t rows) const;
    void ApplyViewport();
    void ApplyScissor();
    void ApplyDepth();
    void ApplyRaster();
    void ApplyBlend();
    void ApplyStencil();
    void ApplyColorMask();
    void ApplySampler(uint32_t slot);
    void ApplyTextures();
    bool ApplyProgram();
    void BuildFixedFunctionKey(LuDx9FfKey &key) const;
    bool ApplyShaderProgram();
    // The linked program of the shaders set now (and the fixed function for a missing stage),
    // linked on first use; null when GL refused it.
    LuDx9ShaderProgram *FindShaderProgram();
    // Drops the programs that use the shader of this serial (the shader is going away).
    void ForgetShaderPrograms(uint64_t serial);
    void ReleaseShaderPrograms();
    void ApplyVertexInput(bool indexed);
    void MarkTargetsRendered();
    void AttachSurface(uint32_t framebuffer, uint32_t attachment, LuDx9Surface *surface);
    uint32_t UploadStream(LuDx9GLBuffer &buffer, uint32_t &capacity, uint32_t &offset,
                          const void *data, uint32_t size);
    LuHResult ValidateDraw(LuD3DPrimitiveType type, uint32_t primitiveCount, uint32_t *vertexCount);
    // True when every stream the declaration reads is bound and holds vertices first..last,
    // so GL never reads outside a buffer.
    bool StreamsHold(int64_t first, int64_t last) const;

    enum DirtyType : uint32_t {
        DIRTY_FRAMEBUFFER = 0x1,
        DIRTY_VIEWPORT = 0x2,
        DIRTY_SCISSOR = 0x4,
        DIRTY_DEPTH = 0x8,
        DIRTY_RASTER = 0x10,
        DIRTY_BLEND = 0x20,
        DIRTY_STENCIL = 0x40,
        DIRTY_COLORMASK = 0x80,
        DIRTY_PROGRAM = 0x100,
        DIRTY_TRANSFORM = 0x200,
        DIRTY_VERTEX = 0x400,
        DIRTY_ALL = 0x7FF,
    };
    static uint32_t RenderStateDirty(uint32_t state);
    static int SamplerSlot(uint32_t sampler);

    ILuDx9Target *m_target;
    LuD3DDevType m_type;
    uint32_t m_behaviorFlags;
    LuD3DDisplayMode m_mode;
    LuD3DPresentParameters m_parameters = {};
    int32_t m_softwareVertexProcessing = 0;
    bool m_lost = false;
    bool m_needsReset = false;
    uint64_t m_contextGeneration = 0; // the target's generation the GL objects belong to
    bool m_glAbandoned = false;       // GL objects given up, waiting for Reset to remake them
    bool m_handedBack = false;        // others may have changed GL state since the last Present
    uint64_t m_switchesSeen = ~0ull;  // the layer's context switch count when last made current
    bool m_inScene = false;
    bool m_attachmentsCurrent = false;    // m_framebuffer holds the bound targets and depth surface
    LuDx9Resource *m_resources = nullptr; // registered resources, a linked list

    // Swap chain.
    LuDx9Surface *m_backBuffer = nullptr;
    LuDx9Surface *m_autoDepth = nullptr;

    // Bound objects (each binding holds a reference).
    LuDx9Surface *m_renderTargets[LU_DX9_MAX_RENDER_TARGETS] = {};
    LuDx9Surface *m_depthStencil = nullptr;
    static constexpr uint32_t kSamplerSlots = LU_DX9_PIXEL_SAMPLERS + LU_DX9_VERTEX_SAMPLERS;
    LuDx9BaseTexture *m_textures[kSamplerSlots] = {};
    struct Stream
    {
        LuDx9VertexBuffer *buffer = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    Stream m_streams[LU_DX9_MAX_STREAMS];
    LuDx9IndexBuffer *m_indices = nullptr;
    LuDx9VertexDeclaration *m_declaration = nullptr;
    uint32_t m_fvf = 0;
    std::unordered_map<uint32_t, LuDx9VertexDeclaration *> m_fvfDeclarations;

    // States.
    uint32_t m_renderStates[LU_DX9_RENDER_STATE_COUNT];
    uint32_t m_stageStates[LU_DX9_TEXTURE_STAGES][LU_DX9_TEXTURE_STAGE_STATE_COUNT];
    uint32_t m_samplerStates[kSamplerSlots][LU_DX9_SAMPLER_STATE_COUNT];
    LuD3DMatrix m_view;
    LuD3DMatrix m_projection;
    LuD3DMatrix m_textureTransforms[8];
    std::vector<LuD3DMatrix> m_world; // 256 world matrices
    LuD3DViewport9 m_viewport = {};
    LuD3DRect m_scissor = {};
    float m_vsConstantsF[LU_DX9_FLOAT_CONSTANTS * 4];
    int32_t m_vsConstantsI[LU_DX9_INT_CONSTANTS * 4];
    int32_t m_vsConstantsB[LU_DX9_BOOL_CONSTANTS];
    float m_psConstantsF[LU_DX9_FLOAT_CONSTANTS * 4];
    int32_t m_psConstantsI[LU_DX9_INT_CONSTANTS * 4];
    int32_t m_psConstantsB[LU_DX9_BOOL_CONSTANTS];
    uint64_t m_vsConstantGeneration = 1; // raised by every vertex shader constant write
    uint64_t m_psConstantGeneration = 1;
    // The generation of each register's last write, so a draw sends only what changed; the
    // AllChanged values are the generation at which every register was reset at once.
    uint64_t m_vsStampsF[LU_DX9_FLOAT_CONSTANTS] = {};
    uint64_t m_vsStampsI[LU_DX9_INT_CONSTANTS] = {};
    uint64_t m_vsStampsB[LU_DX9_BOOL_CONSTANTS] = {};
    uint64_t m_psStampsF[LU_DX9_FLOAT_CONSTANTS] = {};
    uint64_t m_psStampsI[LU_DX9_INT_CONSTANTS] = {};
    uint64_t m_psStampsB[LU_DX9_BOOL_CONSTANTS] = {};
    uint64_t m_vsAllChanged = 1;
    uint64_t m_psAllChanged = 1;
    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_pixelShader = nullptr;
    // Linked pairs by key (shader serials, and the fixed-function key of a missing stage);
    // null for a pair GL refused, so it is not linked again every draw.
    struct ShaderProgramEntry
    {
        uint64_t vertexSerial = 0;
        uint64_t pixelSerial = 0;
        LuDx9ShaderProgram *program = nullptr;
    };
    std::unordered_map<std::string, ShaderProgramEntry> m_shaderPrograms;
    // The program of the vertex and pixel shader set now; looked up again when DIRTY_PROGRAM.
    LuDx9ShaderProgram *m_shaderProgram = nullptr;

    // GL mirror.
    uint32_t m_dirty = DIRTY_ALL;
    uint32_t m_dirtySamplers = 0;
    uint32_t m_dirtyTextures = 0;
    uint32_t m_autoGenTextures = 0; // slots holding textures that generate their mips
    LuDx9GLFramebuffer m_framebuffer;
    LuDx9GLFramebuffer m_readFramebuffer;
    LuDx9GLFramebuffer m_copyFramebuffer;
    LuDx9GLFramebuffer m_presentFramebuffer;
    LuDx9GLSampler m_samplers[kSamplerSlots];
    uint32_t m_currentProgram = 0;
    uint64_t m_currentDeclaration = 0;      // serial of the declaration whose VAO is bound
    bool m_programWritesAllTargets = false; // fixed function writes render target 0 only
    LuDx9FfCache m_ffCache;
    LuDx9FfProgram *m_ffProgram = nullptr;
    float m_wvp[16];
    uint64_t m_wvpSerial = 1;
    uint64_t m_constantSerial = 1;
    LuDx9GLBuffer m_upVertexBuffer;
    uint32_t m_upVertexCapacity = 0, m_upVertexOffset = 0;
    LuDx9GLBuffer m_upIndexBuffer;
    uint32_t m_upIndexCapacity = 0, m_upIndexOffset = 0;
    bool m_hasAnisotropy = false;
};
