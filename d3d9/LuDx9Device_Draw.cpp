// Device: applying the recorded state to GL, clearing and drawing.
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9FormatTable.h"
#include "LuDx9Image.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace {

// Marks a VAO stream binding that points at the device's own streaming buffer.
constexpr uint64_t kUserPointerSerial = ~0ull;

// The eight Direct3D comparisons run from NEVER to ALWAYS in the same order as GL's, so the
// distance from NEVER carries over: the value three past NEVER gives GL_NEVER + 3, which is
// GL_LEQUAL. A value outside the range passes everything.
GLenum CompareFunc(uint32_t func)
{
    if (func >= LU_D3DCMP_NEVER && func <= LU_D3DCMP_ALWAYS) {
        return GL_NEVER + (func - LU_D3DCMP_NEVER);
    }
    return GL_ALWAYS;
}

// Maps one factor for one side of the blend. The two BOTH values have no case here because
// BlendPair handles them as a source before calling; as a destination they fall to the default,
// GL_ONE, like an unknown value.
GLenum BlendFactor(uint32_t blend)
{
    switch (blend) {
    case LU_D3DBLEND_ZERO:
        return GL_ZERO;
    case LU_D3DBLEND_ONE:
        return GL_ONE;
    case LU_D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case LU_D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case LU_D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case LU_D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case LU_D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case LU_D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case LU_D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case LU_D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case LU_D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    // GL's constant colour is the one ApplyBlend sets from LU_D3DRS_BLENDFACTOR.
    case LU_D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case LU_D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// BOTHSRCALPHA and BOTHINVSRCALPHA set both factors from the source one.
void BlendPair(uint32_t src, uint32_t dst, GLenum *glSrc, GLenum *glDst)
{
    // Only the source value is examined for the BOTH modes, and the destination the caller passed
    // is then ignored.
    if (src == LU_D3DBLEND_BOTHSRCALPHA) {
        *glSrc = GL_SRC_ALPHA;
        *glDst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == LU_D3DBLEND_BOTHINVSRCALPHA) {
        *glSrc = GL_ONE_MINUS_SRC_ALPHA;
        *glDst = GL_SRC_ALPHA;
    } else {
        *glSrc = BlendFactor(src);
        *glDst = BlendFactor(dst);
    }
}

// REVSUBTRACT is destination minus source, SUBTRACT the other way round. GL ignores the blend
// factors for MIN and MAX. An unknown value, zero included, adds.
GLenum BlendOp(uint32_t op)
{
    switch (op) {
    case LU_D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case LU_D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case LU_D3DBLENDOP_MIN:
        return GL_MIN;
    case LU_D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// The names cross over: Direct3D's SAT operations clamp, as plain GL_INCR and GL_DECR do, while
// its plain ones wrap. With 8 stencil bits, 255 stays 255 under INCRSAT but becomes 0 under INCR.
// Swapping them breaks shadow volumes without any GL error.
GLenum StencilOp(uint32_t op)
{
    switch (op) {
    case LU_D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case LU_D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case LU_D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case LU_D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case LU_D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case LU_D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case LU_D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Wrapping is the default, so an unset or unknown mode repeats the texture.
GLenum AddressMode(uint32_t mode)
{
    switch (mode) {
    case LU_D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case LU_D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case LU_D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case LU_D3DTADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// The draw methods call ValidateDraw first, which refuses unknown types, so for them the default
// stands for triangle lists alone.
GLenum PrimitiveMode(LuD3DPrimitiveType type)
{
    switch (type) {
    case LU_D3DPT_POINTLIST:
        return GL_POINTS;
    case LU_D3DPT_LINELIST:
        return GL_LINES;
    case LU_D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case LU_D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case LU_D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Computes out = a * b for row vectors, so a transform in a is applied before the one in b. The
// result is written while both inputs are still being read, so out must be a different matrix from
// a and b.
void Multiply(const LuD3DMatrix &a, const LuD3DMatrix &b, LuD3DMatrix &out)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                          a.m[r][3] * b.m[3][c];
        }
    }
}

// The colour is packed with alpha in the top byte, then red, green and blue, and comes out in GL's
// order. For example 0x80FF0000 gives red 1.0, green and blue 0 and alpha 128/255, about 0.502.
void ColorToFloats(LuD3DColor color, float rgba[4])
{
    rgba[0] = float((color >> 16) & 0xFF) / 255.0f;
    rgba[1] = float((color >> 8) & 0xFF) / 255.0f;
    rgba[2] = float(color & 0xFF) / 255.0f;
    rgba[3] = float((color >> 24) & 0xFF) / 255.0f;
}

// Used by ApplyRaster to size one step of the depth buffer. Formats not named here count as 24
// bits.
uint32_t DepthBits(const LuDx9FormatInfo &format)
{
    switch (format.format) {
    case LU_D3DFMT_D16:
    case LU_D3DFMT_D16_LOCKABLE:
        return 16;
    case LU_D3DFMT_D32:
        return 32;
    default:
        return 24;
    }
}

} // namespace

// ---- state application ----------------------------------------------------------------------

void LuDx9Device::ApplyFramebuffer()
{
    // Without a first render target the framebuffer counts as top-down, which agrees with
    // BottomUpTargetHeight and TargetGLRow. The viewport, the scissor and the clip origin must
    // share this answer or the picture lands in the wrong rows.
    const bool bottomUp = m_renderTargets[0] && m_renderTargets[0]->Image()->BottomUp();
    if (m_depthStencil) {
        // Its rows must lie as the colour rows they go with.
        const uint32_t rows = DepthRowsFor(m_depthStencil);
        // The depth surface may last have been used with a target of another row order or height.
        // Turning it over costs a blit and a copy, so it is done just when the stored row count
        // differs.
        if (m_depthStencil->Image()->BottomUpRows() != rows) {
            TurnDepthOver(m_depthStencil, rows);
        }
    }
    // The framebuffer object is ours alone: whoever shares the context between frames does
    // not change what is attached to it, and attaching again makes the driver check it again.
    if (!m_attachmentsCurrent) {
        // An empty slot is attached as null and gets GL_NONE, so shader output i goes to target i
        // even when there are gaps between the targets.
        GLenum drawBuffers[LU_DX9_MAX_RENDER_TARGETS];
        for (uint32_t i = 0; i < LU_DX9_MAX_RENDER_TARGETS; ++i) {
            AttachSurface(m_framebuffer.Get(), GL_COLOR_ATTACHMENT0 + i, m_renderTargets[i]);
            drawBuffers[i] = m_renderTargets[i] ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        }
        glNamedFramebufferDrawBuffers(m_framebuffer.Get(), LU_DX9_MAX_RENDER_TARGETS, drawBuffers);
        // A format with stencil goes to the combined attachment point, which sets depth and
        // stencil together. Otherwise the stencil point is given null first, so that the stencil
        // half of an earlier combined surface does not stay behind beside the new depth surface.
        const bool stencil =
            m_depthStencil && (m_depthStencil->Image()->Format().flags & LU_DX9_FMT_STENCIL);
        if (stencil) {
            AttachSurface(m_framebuffer.Get(), GL_DEPTH_STENCIL_ATTACHMENT, m_depthStencil);
        } else {
            AttachSurface(m_framebuffer.Get(), GL_STENCIL_ATTACHMENT, nullptr);
            AttachSurface(m_framebuffer.Get(), GL_DEPTH_ATTACHMENT, m_depthStencil);
        }
        m_attachmentsCurrent = true;
    }
    // The attachment calls above name the framebuffer and need no binding, but clears and draws
    // use the bound one. It is therefore bound on each run, even when the attachments were
    // current.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Get());
    // Clip space as Direct3D's, y up with the first row at the top of the picture and z in
    // 0..1, on a target stored either way up.
    glClipControl(bottomUp ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
}

// Gives how many of the depth surface's first rows must be stored bottom-up, with 0 meaning all
// top-down. For a bottom-up target 480 rows high, a depth surface of 600 rows gives 480: those
// rows are mirrored among themselves and the last 120 stay where they are.
uint32_t LuDx9Device::DepthRowsFor(const LuDx9Surface *depth) const
{
    return std::min(BottomUpTargetHeight(), depth->Desc().Height);
}

// Changes the row order of a depth surface to `rows` bottom-up rows while keeping its contents.
// Two mirrorings are needed when both counts are nonzero: going from 480 to 600 rows mirrors the
// first 480 back to top-down, then mirrors the first 600.
void LuDx9Device::TurnDepthOver(LuDx9Surface *depth, uint32_t rows)
{
    LuDx9Image *image = depth->Image();
    const uint32_t oldRows = image->BottomUpRows();
    // The new order is recorded before the early return, because an image without GL storage has
    // no rows to move but must still be read in the new order later.
    image->SetBottomUpRows(rows);
    if (!image->HasGL()) {
        return;
    }
    // Back to top-down, then the first `rows` rows the other way.
    for (const uint32_t turned : {oldRows, rows}) {
        // Zero means top-down, which needs no mirroring on that side of the change.
        if (turned != 0) {
            TurnDepthRowsOver(image, GLsizei(depth->Desc().Width), GLsizei(turned));
        }
    }
    // TurnDepthRowsOver changes the scissor test and the depth and stencil write masks directly.
    // PrepareDraw runs the framebuffer step first, so these flags are picked up by its later steps
    // within the same draw.
    m_dirty |= DIRTY_SCISSOR | DIRTY_DEPTH | DIRTY_STENCIL;
}

// Mirrors the first `height` rows of level 0 in place. The image must have GL storage and the
// height must not be zero. The caller has to mark scissor, depth and stencil state dirty
// afterwards, since this method does not restore them.
void LuDx9Device::TurnDepthRowsOver(LuDx9Image *image, int32_t width, int32_t height)
{
    const uint32_t flags = image->Format().flags;
    // Depth and stencil share one image in the combined formats, so both must be turned or the
    // stencil values would end up on rows other than their depth.
    const GLbitfield mask =
        GL_DEPTH_BUFFER_BIT | ((flags & LU_DX9_FMT_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0);
    const GLenum attachment =
        (flags & LU_DX9_FMT_STENCIL) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    // A blit cannot read and write one image where the rows overlap: turn the rows over into
    // a scratch image of the same format, then copy them back unchanged.
    GLuint scratch = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &scratch);
    // The holder takes the scratch name over for the length of this call.
    LuDx9GLTexture holder(scratch);
    // The internal format must be the image's own: a depth or stencil blit needs matching formats
    // on both sides, and the copy back moves raw texel data.
    glTextureStorage2D(scratch, 1, GLenum(image->Format().glInternalFormat), width, height);
    glNamedFramebufferTexture(m_readFramebuffer.Get(), attachment, image->GLName(), 0);
    glNamedFramebufferTexture(m_copyFramebuffer.Get(), attachment, scratch, 0);
    // The scissor test clips blits too, so a rectangle left enabled from an earlier draw would
    // leave part of the scratch image unfilled.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    // The destination's top and bottom are exchanged, which mirrors the rows: with a height of
    // 480, row 0 lands in row 479. Depth and stencil blits accept GL_NEAREST filtering alone.
    glBlitNamedFramebuffer(m_readFramebuffer.Get(), m_copyFramebuffer.Get(), 0, 0, width, height, 0,
                           height, width, 0, mask, GL_NEAREST);
    // Both framebuffers are left without attachments. A texture still attached to an unbound
    // framebuffer keeps its storage after its name is deleted, so the scratch image would
    // otherwise stay in memory.
    glNamedFramebufferTexture(m_readFramebuffer.Get(), attachment, 0, 0);
    glNamedFramebufferTexture(m_copyFramebuffer.Get(), attachment, 0, 0);
    glCopyImageSubData(scratch, GL_TEXTURE_2D, 0, 0, 0, 0, image->GLName(), GL_TEXTURE_2D, 0, 0, 0,
                       0, width, height, 1);
}

// Gives 0 both for a missing target and for one stored top-down, so DepthRowsFor asks for top-down
// depth in either case.
uint32_t LuDx9Device::BottomUpTargetHeight() const
{
    const LuDx9Surface *target = m_renderTargets[0];
    return target && target->Image()->BottomUp() ? target->Desc().Height : 0;
}

// Turns a Direct3D rectangle's top row into the row GL starts from. The number of rows is needed
// as well because GL names a rectangle by its lowest row, which is the other edge once the rows
// are mirrored. Without a target the row passes through unchanged.
int32_t LuDx9Device::TargetGLRow(int32_t top, int32_t rows) const
{
    return m_renderTargets[0] ? m_renderTargets[0]->GLRow(top, rows) : top;
}

// The GL row depends on the first render target as well as on the viewport, so this step must run
// again when the target changes its row order or height, even if the viewport stays the same. The
// same holds for ApplyScissor.
void LuDx9Device::ApplyViewport()
{
    glViewport(GLint(m_viewport.X), TargetGLRow(int32_t(m_viewport.Y), int32_t(m_viewport.Height)),
               GLsizei(m_viewport.Width), GLsizei(m_viewport.Height));
    // Clip space z runs from 0 to 1 here, so z = 0 gives MinZ and z = 1 gives MaxZ with no
    // rescaling.
    glDepthRangef(m_viewport.MinZ, m_viewport.MaxZ);
}

void LuDx9Device::ApplyScissor()
{
    if (m_renderStates[LU_D3DRS_SCISSORTESTENABLE]) {
        glEnable(GL_SCISSOR_TEST);
        // The right and bottom edges are exclusive: top 10 and bottom 110 make 100 rows.
        const int32_t rows = m_scissor.bottom - m_scissor.top;
        glScissor(m_scissor.left, TargetGLRow(m_scissor.top, rows),
                  m_scissor.right - m_scissor.left, rows);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void LuDx9Device::ApplyDepth()
{
    // Without a depth surface Direct3D neither tests nor writes depth.
    if (m_depthStencil && m_renderStates[LU_D3DRS_ZENABLE] != LU_D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(m_renderStates[LU_D3DRS_ZFUNC]));
        // Turning depth writes off leaves the test running, as for transparent surfaces drawn over
        // solid ones.
        glDepthMask(m_renderStates[LU_D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        // GL also stops writing depth while the test is disabled, so the depth mask can keep its
        // old value here.
        glDisable(GL_DEPTH_TEST);
    }
}

void LuDx9Device::ApplyRaster()
{
    // A value that is neither CW nor CCW turns culling off.
    switch (m_renderStates[LU_D3DRS_CULLMODE]) {
    case LU_D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT); // GL's front faces are the clockwise ones (see SyncGlobalGLState)
        break;
    case LU_D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }
    switch (m_renderStates[LU_D3DRS_FILLMODE]) {
    case LU_D3DFILL_POINT:
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        break;
    case LU_D3DFILL_WIREFRAME:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    default:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    }
    // DEPTHBIAS is in depth-buffer units of 0..1; GL's offset unit is one step of the buffer.
    const float bias = LuDx9BitsFloat(m_renderStates[LU_D3DRS_DEPTHBIAS]);
    // Render states are stored as 32-bit integers, and the float-valued ones hold the bits of the
    // float. A numeric conversion would give a huge, meaningless number.
    const float slope = LuDx9BitsFloat(m_renderStates[LU_D3DRS_SLOPESCALEDEPTHBIAS]);
    if (bias != 0.0f || slope != 0.0f) {
        // Without a depth surface 24 bits are assumed; nothing is then tested or written, so the
        // figure has no visible effect.
        const uint32_t bits = m_depthStencil ? DepthBits(m_depthStencil->Image()->Format()) : 24;
        // The number of steps in the buffer is 2^bits - 1. For 16 bits that is 65535, so a bias of
        // 0.001 becomes about 65.5 GL units; for 24 bits it is 16777215 and the same bias becomes
        // about 16777. The result depends on the depth format, so a change of depth surface needs
        // this step again.
        const float steps = float(bits >= 32 ? 4294967295.0 : double((1ull << bits) - 1));
        // GL has one offset switch for each polygon mode. All three are set together so that the
        // bias holds whichever fill mode was chosen above.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        glPolygonOffset(slope, bias * steps);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
    }
    if (m_renderStates[LU_D3DRS_DITHERENABLE]) {
        glEnable(GL_DITHER);
    } else {
        glDisable(GL_DITHER);
    }
    // GL raises an error for sizes of zero or less, so these become 1. Larger sizes are capped:
    // 100 becomes 64, while 0.5 is kept.
    const float pointSize = LuDx9BitsFloat(m_renderStates[LU_D3DRS_POINTSIZE]);
    glPointSize(pointSize > 0.0f ? std::min(pointSize, 64.0f) : 1.0f);
}

void LuDx9Device::ApplyBlend()
{
    // The factors, equations and constant colour are left stale here because GL ignores them while
    // blending is off. They are all written again when this step runs with blending on.
    if (!m_renderStates[LU_D3DRS_ALPHABLENDENABLE]) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    GLenum src, dst, srcAlpha, dstAlpha;
    BlendPair(m_renderStates[LU_D3DRS_SRCBLEND], m_renderStates[LU_D3DRS_DESTBLEND], &src, &dst);
    GLenum op = BlendOp(m_renderStates[LU_D3DRS_BLENDOP]);
    GLenum opAlpha = op;
    // Alpha has its own factors and operation just when the separate mode is on; otherwise it
    // follows the colour settings. BlendPair handles the BOTH modes for either pair.
    if (m_renderStates[LU_D3DRS_SEPARATEALPHABLENDENABLE]) {
        BlendPair(m_renderStates[LU_D3DRS_SRCBLENDALPHA], m_renderStates[LU_D3DRS_DESTBLENDALPHA],
                  &srcAlpha, &dstAlpha);
        opAlpha = BlendOp(m_renderStates[LU_D3DRS_BLENDOPALPHA]);
    } else {
        srcAlpha = src;
        dstAlpha = dst;
    }
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
    glBlendEquationSeparate(op, opAlpha);
    // Set whenever blending is on, whether or not a factor uses it, so no check of the four factor
    // states is needed.
    float factor[4];
    ColorToFloats(m_renderStates[LU_D3DRS_BLENDFACTOR], factor);
    glBlendColor(factor[0], factor[1], factor[2], factor[3]);
}

void LuDx9Device::ApplyStencil()
{
    // A depth-only format has no stencil values to test, so stencil is switched off even if the
    // render state asks for it.
    const bool hasStencil =
        m_depthStencil && (m_depthStencil->Image()->Format().flags & LU_DX9_FMT_STENCIL);
    if (!hasStencil || !m_renderStates[LU_D3DRS_STENCILENABLE]) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // The reference is cut to 8 bits, so 0x1FF acts as 0xFF. It and the read mask are shared by
    // both faces, also in two-sided mode.
    const GLint ref = GLint(m_renderStates[LU_D3DRS_STENCILREF] & 0xFF);
    const GLuint mask = m_renderStates[LU_D3DRS_STENCILMASK];
    // GL's front faces are Direct3D's clockwise faces; the CCW_ states apply to the others
    // when two-sided stencil is on.
    glStencilFuncSeparate(GL_FRONT, CompareFunc(m_renderStates[LU_D3DRS_STENCILFUNC]), ref, mask);
    glStencilOpSeparate(GL_FRONT, StencilOp(m_renderStates[LU_D3DRS_STENCILFAIL]),
                        StencilOp(m_renderStates[LU_D3DRS_STENCILZFAIL]),
                        StencilOp(m_renderStates[LU_D3DRS_STENCILPASS]));
    // With two-sided mode off, the back faces get the same states as the front ones. They must be
    // written explicitly, as GL keeps separate values for each face and would otherwise go on
    // using those of an earlier two-sided draw.
    const bool twoSided = m_renderStates[LU_D3DRS_TWOSIDEDSTENCILMODE] != 0;
    glStencilFuncSeparate(
        GL_BACK,
        CompareFunc(m_renderStates[twoSided ? LU_D3DRS_CCW_STENCILFUNC : LU_D3DRS_STENCILFUNC]),
        ref, mask);
    glStencilOpSeparate(
        GL_BACK,
        StencilOp(m_renderStates[twoSided ? LU_D3DRS_CCW_STENCILFAIL : LU_D3DRS_STENCILFAIL]),
        StencilOp(m_renderStates[twoSided ? LU_D3DRS_CCW_STENCILZFAIL : LU_D3DRS_STENCILZFAIL]),
        StencilOp(m_renderStates[twoSided ? LU_D3DRS_CCW_STENCILPASS : LU_D3DRS_STENCILPASS]));
    // This call sets the write mask of both faces. It also limits glClear, which is why Clear
    // replaces it and marks stencil state dirty.
    glStencilMask(m_renderStates[LU_D3DRS_STENCILWRITEMASK]);
}

// The mask's bits 1, 2, 4 and 8 are red, green, blue and alpha, so a value of 7 writes colour and
// keeps the target's alpha. The result depends on m_programWritesAllTargets too, so a change of
// that flag requires this step as much as a change of the render states.
void LuDx9Device::ApplyColorMask()
{
    static const uint32_t kStates[LU_DX9_MAX_RENDER_TARGETS] = {
        LU_D3DRS_COLORWRITEENABLE, LU_D3DRS_COLORWRITEENABLE1, LU_D3DRS_COLORWRITEENABLE2,
        LU_D3DRS_COLORWRITEENABLE3};
    for (uint32_t i = 0; i < LU_DX9_MAX_RENDER_TARGETS; ++i) {
        // Fixed function writes the first target only; the others keep their contents.
        const uint32_t mask =
            (i == 0 || m_programWritesAllTargets) ? m_renderStates[kStates[i]] : 0;
        glColorMaski(i, (mask & 1) ? GL_TRUE : GL_FALSE, (mask & 2) ? GL_TRUE : GL_FALSE,
                     (mask & 4) ? GL_TRUE : GL_FALSE, (mask & 8) ? GL_TRUE : GL_FALSE);
    }
}

// Writes one slot's complete state into its sampler object. Nothing is compared with earlier
// values; the dirty bit tested in ApplyTextures is what keeps this from running for unchanged
// slots.
void LuDx9Device::ApplySampler(uint32_t slot)
{
    const uint32_t *s = m_samplerStates[slot];
    const GLuint sampler = m_samplers[slot].Get();
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(AddressMode(s[LU_D3DSAMP_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(AddressMode(s[LU_D3DSAMP_ADDRESSV])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(AddressMode(s[LU_D3DSAMP_ADDRESSW])));
    float border[4];
    ColorToFloats(s[LU_D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    // The filter values are compared by order: NONE and POINT come first and mean nearest, while
    // linear and everything above it, anisotropic included, means linear.
    const uint32_t mag = s[LU_D3DSAMP_MAGFILTER];
    const uint32_t min = s[LU_D3DSAMP_MINFILTER];
    const uint32_t mip = s[LU_D3DSAMP_MIPFILTER];
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        mag <= LU_D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    const bool linear = min > LU_D3DTEXF_POINT;
    GLenum minFilter;
    // Direct3D states the filter within a level and the filter between levels separately, while GL
    // joins them in one value. NONE samples the base level alone. A linear minifying filter with a
    // POINT mip filter gives GL_LINEAR_MIPMAP_NEAREST: smooth within one level, with a jump at the
    // level change.
    if (mip == LU_D3DTEXF_NONE) {
        minFilter = linear ? GL_LINEAR : GL_NEAREST;
    } else if (mip == LU_D3DTEXF_POINT) {
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else {
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, LuDx9BitsFloat(s[LU_D3DSAMP_MIPMAPLODBIAS]));
    // MAXMIPLEVEL names the most detailed level that may be used.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(s[LU_D3DSAMP_MAXMIPLEVEL]));
    if (m_hasAnisotropy) {
        const bool anisotropic = mag == LU_D3DTEXF_ANISOTROPIC || min == LU_D3DTEXF_ANISOTROPIC;
        // The level is kept within 1 to 16, so 0 becomes 1 and 32 becomes 16.
        const uint32_t level = std::max(1u, std::min(16u, s[LU_D3DSAMP_MAXANISOTROPY]));
        // The value 1.0 is written when neither filter is anisotropic, since the sampler object
        // would otherwise keep the level of an earlier setting.
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            anisotropic ? float(level) : 1.0f);
    }
}

// Works from three slot masks. The sampler and texture masks are cleared once served, but the
// auto-generation mask is left set, so those textures are asked to prepare again before each draw
// that uses this method.
void LuDx9Device::ApplyTextures()
{
    for (uint32_t bits = m_autoGenTextures; bits;) {
        // Takes the lowest set bit as the slot, and the next line clears it. A mask of binary 1010
        // visits slot 1, then slot 3, and ends the loop at zero; the loop condition matters
        // because __builtin_ctz is undefined for zero.
        const uint32_t slot = uint32_t(__builtin_ctz(bits));
        bits &= bits - 1;
        // The texture is used without a null check, so a bit in m_autoGenTextures must be cleared
        // when its slot is emptied.
        m_textures[slot]->PrepareForSampling();
    }
    for (uint32_t bits = m_dirtySamplers; bits;) {
        const uint32_t slot = uint32_t(__builtin_ctz(bits));
        bits &= bits - 1;
        ApplySampler(slot);
    }
    m_dirtySamplers = 0;
    for (uint32_t bits = m_dirtyTextures; bits;) {
        const uint32_t slot = uint32_t(__builtin_ctz(bits));
        bits &= bits - 1;
        // Always rebound: a GL name can come back for another texture after a delete.
        glBindTextureUnit(slot, m_textures[slot] ? m_textures[slot]->Image().GLName() : 0);
    }
    m_dirtyTextures = 0;
}

// Collects the state that decides which fixed-function program is needed. Values that can be
// passed as uniforms, such as the texture factor, the alpha reference and the matrices, stay out
// so that changing them does not ask for another program. Whatever is read here must raise
// DIRTY_PROGRAM when it changes, including the declaration and the bound textures. A declaration
// must be set.
void LuDx9Device::BuildFixedFunctionKey(LuDx9FfKey &key) const
{
    // Fields that do not apply keep the value zero. State that has no effect, such as the
    // arguments of a stage after the first disabled one, therefore cannot make two keys differ.
    std::memset(&key, 0, sizeof(key));
    for (uint32_t i = 0; i < LU_DX9_TEXTURE_STAGES; ++i) {
        const uint32_t *s = m_stageStates[i];
        // The first disabled stage ends the chain, even if later ones are set up. With stages 0
        // and 1 active and stage 2 disabled, stageCount ends at 2; with stage 0 disabled it stays
        // 0.
        if (s[LU_D3DTSS_COLOROP] == LU_D3DTOP_DISABLE) {
            break;
        }
        key.stageCount = uint8_t(i + 1);
        key.colorOp[i] = uint8_t(s[LU_D3DTSS_COLOROP]);
        // The low six bits hold the argument's source and its complement and alpha-replicate
        // flags. ARG0, the extra operand of the three-argument operations, is stored last.
        key.colorArg[i][0] = uint8_t(s[LU_D3DTSS_COLORARG1] & 0x3F);
        key.colorArg[i][1] = uint8_t(s[LU_D3DTSS_COLORARG2] & 0x3F);
        key.colorArg[i][2] = uint8_t(s[LU_D3DTSS_COLORARG0] & 0x3F);
        key.alphaOp[i] = uint8_t(s[LU_D3DTSS_ALPHAOP]);
        key.alphaArg[i][0] = uint8_t(s[LU_D3DTSS_ALPHAARG1] & 0x3F);
        key.alphaArg[i][1] = uint8_t(s[LU_D3DTSS_ALPHAARG2] & 0x3F);
        key.alphaArg[i][2] = uint8_t(s[LU_D3DTSS_ALPHAARG0] & 0x3F);
        // Keeps a coordinate set number from 0 to 7.
        key.texCoord[i] = uint8_t(s[LU_D3DTSS_TEXCOORDINDEX] & 7);
        const LuDx9BaseTexture *texture = m_textures[i];
        // A slot with no texture, or with one that has no GL storage yet, keeps a texType of zero.
        if (texture && texture->m_image.HasGL()) {
            switch (texture->GetType()) {
            case LU_D3DRTYPE_CUBETEXTURE:
                key.texType[i] = LU_DX9_FF_TEX_CUBE;
                break;
            case LU_D3DRTYPE_VOLUMETEXTURE:
                key.texType[i] = LU_DX9_FF_TEX_3D;
                break;
            default:
                key.texType[i] = LU_DX9_FF_TEX_2D;
                break;
            }
        }
    }
    key.texCoordMask = uint8_t(m_declaration->m_texCoordMask);
    key.hasColor0 = m_declaration->m_hasColor[0];
    key.hasColor1 = m_declaration->m_hasColor[1];
    key.pretransformed = m_declaration->m_hasPositionT;
    // Pre-transformed vertices are never lit.
    key.lighting = m_renderStates[LU_D3DRS_LIGHTING] && !key.pretransformed;
    // The material sources have no effect without lighting, so they are left at zero and unlit
    // draws share programs whatever those states hold.
    if (key.lighting) {
        key.colorVertex = m_renderStates[LU_D3DRS_COLORVERTEX] != 0;
        key.diffuseSource = uint8_t(m_renderStates[LU_D3DRS_DIFFUSEMATERIALSOURCE] & 3);
        key.ambientSource = uint8_t(m_renderStates[LU_D3DRS_AMBIENTMATERIALSOURCE] & 3);
        key.emissiveSource = uint8_t(m_renderStates[LU_D3DRS_EMISSIVEMATERIALSOURCE] & 3);
    }
    key.specularEnable = m_renderStates[LU_D3DRS_SPECULARENABLE] != 0;
    key.flatShade = m_renderStates[LU_D3DRS_SHADEMODE] == LU_D3DSHADE_FLAT;
    // An alpha test that passes everything is treated as no test, so both cases give an alphaFunc
    // of 0 and share one program.
    if (m_renderStates[LU_D3DRS_ALPHATESTENABLE] &&
        m_renderStates[LU_D3DRS_ALPHAFUNC] != LU_D3DCMP_ALWAYS) {
        const uint32_t func = m_renderStates[LU_D3DRS_ALPHAFUNC];
        // The range stops at GREATEREQUAL because ALWAYS was excluded above. A value outside it
        // also becomes 0.
        key.alphaFunc =
            uint8_t(func >= LU_D3DCMP_NEVER && func <= LU_D3DCMP_GREATEREQUAL ? func : 0);
    }
}

// Selects the program and brings its uniforms up to date. A vertex or pixel shader, even one
// alone, hands the whole job to ApplyShaderProgram; the rest is fixed function. False means there
// is nothing to draw with, and the caller must not issue the draw.
bool LuDx9Device::ApplyProgram()
{
    if (m_vertexShader || m_pixelShader) {
        return ApplyShaderProgram();
    }
    if (m_dirty & DIRTY_PROGRAM) {
        LuDx9FfKey key;
        BuildFixedFunctionKey(key);
        m_ffProgram = m_ffCache.Get(key);
        // Cleared even when the cache gave no program. Later draws then fail at the check below
        // without another lookup, until some state change raises the flag again.
        m_dirty &= ~uint32_t(DIRTY_PROGRAM);
    }
    if (!m_ffProgram) {
        return false;
    }
    LuDx9FfProgram &program = *m_ffProgram;
    // m_currentProgram mirrors what GL has in use, so code that calls glUseProgram elsewhere must
    // keep it in step or this test skips a needed switch.
    if (m_currentProgram != program.program.Get()) {
        glUseProgram(program.program.Get());
        m_currentProgram = program.program.Get();
    }
    // The product is rebuilt once per change of transform, but uniforms belong to each program
    // separately. The serial lets every program find out for itself that its copy is old: if
    // program A was uploaded at serial 5 and B at serial 3, switching to B uploads again without
    // any transform having changed.
    if (m_dirty & DIRTY_TRANSFORM) {
        LuD3DMatrix worldView, wvp;
        Multiply(m_world[0], m_view, worldView);
        Multiply(worldView, m_projection, wvp);
        std::memcpy(m_wvp, wvp.m, sizeof(m_wvp));
        ++m_wvpSerial;
        m_dirty &= ~uint32_t(DIRTY_TRANSFORM);
    }
    if (program.wvpSerial != m_wvpSerial) {
        // The row-major matrix read column-major is its transpose: uWvp * v == v * M.
        glProgramUniformMatrix4fv(program.program.Get(), program.locWvp, 1, GL_FALSE, m_wvp);
        program.wvpSerial = m_wvpSerial;
    }
    // One serial covers the texture factor, the ambient colour, the alpha reference and the
    // viewport. Changing any of them must raise m_constantSerial, or programs keep the old values.
    if (program.constantSerial != m_constantSerial) {
        float color[4];
        ColorToFloats(m_renderStates[LU_D3DRS_TEXTUREFACTOR], color);
        glProgramUniform4fv(program.program.Get(), program.locTFactor, 1, color);
        ColorToFloats(m_renderStates[LU_D3DRS_AMBIENT], color);
        glProgramUniform4fv(program.program.Get(), program.locAmbient, 1, color);
        // The reference is passed on the 0 to 255 scale, not as a fraction.
        glProgramUniform1f(program.program.Get(), program.locAlphaRef,
                           float(m_renderStates[LU_D3DRS_ALPHAREF] & 0xFF));
        glProgramUniform4f(program.program.Get(), program.locViewport, float(m_viewport.X),
                           float(m_viewport.Y), float(m_viewport.Width), float(m_viewport.Height));
        program.constantSerial = m_constantSerial;
    }
    return true;
}

// Brings the declaration's vertex array object in line with the current streams. Bindings are
// stored in that object, so the record of what is bound lives in the declaration, and switching
// back to one with unchanged buffers costs just the glBindVertexArray call.
void LuDx9Device::ApplyVertexInput(bool indexed)
{
    LuDx9VertexDeclaration &declaration = *m_declaration;
    if (m_currentDeclaration != declaration.m_serial) {
        glBindVertexArray(declaration.m_vao.Get());
        m_currentDeclaration = declaration.m_serial;
    }
    for (uint32_t bits = declaration.m_streamMask; bits;) {
        const uint32_t stream = uint32_t(__builtin_ctz(bits));
        bits &= bits - 1;
        const Stream &source = m_streams[stream];
        // Buffers are compared by serial, not by GL name, since GL may hand out a deleted name
        // again. Zero stands for no buffer. After a draw from user memory the recorded serial is
        // kUserPointerSerial, so the stream is bound afresh here.
        const uint64_t serial = source.buffer ? source.buffer->Serial() : 0;
        if (declaration.m_boundSerial[stream] != serial ||
            declaration.m_boundOffset[stream] != source.offset ||
            declaration.m_boundStride[stream] != source.stride) {
            glVertexArrayVertexBuffer(declaration.m_vao.Get(), stream,
                                      source.buffer ? source.buffer->GLName() : 0,
                                      GLintptr(source.offset), GLsizei(source.stride));
            declaration.m_boundSerial[stream] = serial;
            declaration.m_boundOffset[stream] = source.offset;
            declaration.m_boundStride[stream] = source.stride;
        }
    }
    // The index buffer is part of the vertex array object too. Draws without indices leave it
    // alone, and DrawIndexedPrimitiveUP passes false because it attaches its own index buffer
    // afterwards.
    if (indexed) {
        const uint64_t serial = m_indices ? m_indices->Serial() : 0;
        if (declaration.m_boundIndexSerial != serial) {
            glVertexArrayElementBuffer(declaration.m_vao.Get(),
                                       m_indices ? m_indices->GLName() : 0);
            declaration.m_boundIndexSerial = serial;
        }
    }
}

// Brings GL in line with the recorded state before a draw. The order matters at the start: the
// framebuffer step can turn the depth surface over and raise flags that later steps must still
// see. False means no program was available, and the caller must then skip the draw.
bool LuDx9Device::PrepareDraw(bool indexed)
{
    // Fixed-function state, in this order; each step runs when its flag is dirty, and all the
    // flags are clean once every step has run.
    static const struct
    {
        uint32_t flag;
        void (LuDx9Device::*apply)();
    } kStateSteps[] = {
        {DIRTY_FRAMEBUFFER, &LuDx9Device::ApplyFramebuffer},
        {DIRTY_VIEWPORT, &LuDx9Device::ApplyViewport},
        {DIRTY_SCISSOR, &LuDx9Device::ApplyScissor},
        {DIRTY_DEPTH, &LuDx9Device::ApplyDepth},
        {DIRTY_RASTER, &LuDx9Device::ApplyRaster},
        {DIRTY_BLEND, &LuDx9Device::ApplyBlend},
        {DIRTY_STENCIL, &LuDx9Device::ApplyStencil},
        {DIRTY_COLORMASK, &LuDx9Device::ApplyColorMask},
    };
    uint32_t applied = 0;
    for (const auto &step : kStateSteps) {
        // m_dirty is read again for each step, so a flag raised by an earlier step is served in
        // this same pass. One raised for a step already passed would be cleared below without
        // running.
        if (m_dirty & step.flag) {
            (this->*step.apply)();
        }
        applied |= step.flag;
    }
    m_dirty &= ~applied;
    if (m_autoGenTextures | m_dirtySamplers | m_dirtyTextures) {
        ApplyTextures();
    }
    if (!ApplyProgram()) {
        return false;
    }
    ApplyVertexInput(indexed);
    m_dirty &= ~uint32_t(DIRTY_VERTEX);
    return true;
}

// Called after a draw or a colour clear, so that surfaces belonging to a container record their
// new contents. Surfaces without one are skipped.
void LuDx9Device::MarkTargetsRendered()
{
    for (LuDx9Surface *target : m_renderTargets) {
        if (target && target->Container()) {
            target->MarkChanged();
        }
    }
}

// ---- clear and draw -------------------------------------------------------------------------

LuHResult LuDx9Device::Clear(uint32_t count, const LuD3DRect *rects, uint32_t flags,
                             LuD3DColor color, float z, uint32_t stencil)
{
    const uint32_t known = LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER | LU_D3DCLEAR_STENCIL;
    // Rectangles with a count of zero are accepted and ignored, but a count without rectangles is
    // refused.
    if (flags == 0 || (flags & ~known) || (count && !rects)) {
        return LU_D3DERR_INVALIDCALL;
    }
    if ((flags & (LU_D3DCLEAR_ZBUFFER | LU_D3DCLEAR_STENCIL)) && !m_depthStencil) {
        return LU_D3DERR_INVALIDCALL;
    }
    // The depth surface can be read here because the check above has already refused a stencil
    // clear without one.
    if ((flags & LU_D3DCLEAR_STENCIL) &&
        !(m_depthStencil->Image()->Format().flags & LU_DX9_FMT_STENCIL)) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Tested after the arguments, so an invalid call still reports its error when there is nothing
    // to draw on.
    if (DrawsNothing()) {
        return LU_D3D_OK;
    }
    if (m_handedBack) {
        // The first call of a frame, before BeginScene: others drew since the last Present.
        SyncGlobalGLState();
    }
    // The area is the viewport, narrowed by the scissor rectangle when scissoring is on, and
    // by each of the rectangles when there are any.
    LuD3DRect area = {int32_t(m_viewport.X), int32_t(m_viewport.Y),
                      int32_t(m_viewport.X + m_viewport.Width),
                      int32_t(m_viewport.Y + m_viewport.Height)};
    if (m_renderStates[LU_D3DRS_SCISSORTESTENABLE]) {
        area.left = std::max(area.left, m_scissor.left);
        area.top = std::max(area.top, m_scissor.top);
        area.right = std::min(area.right, m_scissor.right);
        area.bottom = std::min(area.bottom, m_scissor.bottom);
    }
    const LuD3DSurfaceDesc &target = m_renderTargets[0]->Desc();
    // A call with rectangles takes the slower path even if they cover everything. Otherwise the
    // clear is whole when the narrowed area covers the target: a viewport of 800 by 600 at 0,0 on
    // an 800 by 600 target qualifies, one pixel less does not.
    const bool whole = count == 0 && area.left <= 0 && area.top <= 0 &&
                       area.right >= int32_t(target.Width) && area.bottom >= int32_t(target.Height);
    // This must come before ApplyFramebuffer, which would otherwise see the old row count and turn
    // over contents about to be overwritten. Stencil values must be cleared too if the format has
    // them, and the sizes must match; otherwise some old rows survive and would be read in the
    // wrong order.
    if (whole && m_depthStencil && (flags & LU_D3DCLEAR_ZBUFFER) &&
        ((flags & LU_D3DCLEAR_STENCIL) ||
         !(m_depthStencil->Image()->Format().flags & LU_DX9_FMT_STENCIL)) &&
        m_depthStencil->Desc().Width == target.Width &&
        m_depthStencil->Desc().Height == target.Height) {
        // Nothing of the depth surface survives this clear: it takes the target's row order
        // without turning its old rows over.
        m_depthStencil->Image()->SetBottomUpRows(DepthRowsFor(m_depthStencil));
    }
    // Clearing may come before the scene starts, after whoever shares the context bound its
    // own framebuffer: bind ours whatever the cache says.
    if (m_dirty & DIRTY_FRAMEBUFFER) {
        ApplyFramebuffer();
        m_dirty &= ~uint32_t(DIRTY_FRAMEBUFFER);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Get());
    }
    GLbitfield mask = 0;
    if (flags & LU_D3DCLEAR_TARGET) {
        float rgba[4];
        ColorToFloats(color, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        // glClear obeys the colour write masks, while a Direct3D clear ignores them, so all
        // channels are opened for every target.
        for (uint32_t i = 0; i < LU_DX9_MAX_RENDER_TARGETS; ++i) {
            glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & LU_D3DCLEAR_ZBUFFER) {
        // The depth value is brought into 0 to 1: 1.5 clears to 1 and -0.2 to 0. The depth mask is
        // opened next because it would block the clear.
        glClearDepth(std::min(1.0f, std::max(0.0f, z)));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & LU_D3DCLEAR_STENCIL) {
        // Eight stencil bits are used, so 0x101 clears to 1. The write mask is opened to the same
        // eight bits.
        glClearStencil(GLint(stencil & 0xFF));
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (whole) {
        // The whole target: a clear without scissoring is the driver's fast path.
        glDisable(GL_SCISSOR_TEST);
        glClear(mask);
        // The clear replaced these settings with its own. Without the flags, the next draw would
        // use open write masks and no scissor, whatever the render states say.
        m_dirty |= DIRTY_SCISSOR | DIRTY_COLORMASK | DIRTY_DEPTH | DIRTY_STENCIL;
        if (flags & LU_D3DCLEAR_TARGET) {
            MarkTargetsRendered();
        }
        return LU_D3D_OK;
    }
    glEnable(GL_SCISSOR_TEST);
    // Without rectangles the loop runs once for the viewport area itself.
    const uint32_t areas = count ? count : 1;
    for (uint32_t i = 0; i < areas; ++i) {
        LuD3DRect r = area;
        if (count) {
            // Each rectangle is cut against the common area, not against the previous one. An area
            // from 0 to 800 and a rectangle from -10 to 100 leave 0 to 100.
            r.left = std::max(r.left, rects[i].left);
            r.top = std::max(r.top, rects[i].top);
            r.right = std::min(r.right, rects[i].right);
            r.bottom = std::min(r.bottom, rects[i].bottom);
        }
        // Rectangles that miss the area come out empty or inverted. They are skipped, since
        // glScissor rejects a negative width or height.
        if (r.left >= r.right || r.top >= r.bottom) {
            continue;
        }
        glScissor(r.left, TargetGLRow(r.top, r.bottom - r.top), r.right - r.left, r.bottom - r.top);
        glClear(mask);
    }
    m_dirty |= DIRTY_SCISSOR | DIRTY_COLORMASK | DIRTY_DEPTH | DIRTY_STENCIL;
    if (flags & LU_D3DCLEAR_TARGET) {
        MarkTargetsRendered();
    }
    return LU_D3D_OK;
}

// Common entry check of the draw methods: it also gives the number of vertices, or of indices for
// indexed draws. Callers rely on it for m_declaration being set, and must ignore the count when it
// fails.
LuHResult LuDx9Device::ValidateDraw(LuD3DPrimitiveType type, uint32_t primitiveCount,
                                    uint32_t *vertexCount)
{
    if (!m_inScene || !m_declaration) {
        return LU_D3DERR_INVALIDCALL;
    }
    switch (type) {
    case LU_D3DPT_POINTLIST:
        *vertexCount = primitiveCount;
        break;
    case LU_D3DPT_LINELIST:
        *vertexCount = primitiveCount * 2;
        break;
    // Strips and fans share vertices between neighbours: 4 lines in a strip need 5 vertices, and 4
    // triangles in a strip or fan need 6, against 12 in a list.
    case LU_D3DPT_LINESTRIP:
        *vertexCount = primitiveCount + 1;
        break;
    case LU_D3DPT_TRIANGLELIST:
        *vertexCount = primitiveCount * 3;
        break;
    case LU_D3DPT_TRIANGLESTRIP:
    case LU_D3DPT_TRIANGLEFAN:
        *vertexCount = primitiveCount + 2;
        break;
    default:
        return LU_D3DERR_INVALIDCALL;
    }
    // The limit is 5592405 primitives, for which a triangle list needs 16777215 vertices. A
    // product that wrapped in the switch belongs to a larger count and is refused here before
    // anyone uses it.
    if (primitiveCount > 0x555555) {
        return LU_D3DERR_INVALIDCALL;
    }
    return LU_D3D_OK;
}

// Tells whether vertices first to last, both included, lie inside the buffer of every stream the
// declaration reads. A negative first vertex, which a negative base index can cause, or a missing
// buffer fails the check.
bool LuDx9Device::StreamsHold(int64_t first, int64_t last) const
{
    if (first < 0 || last < first) {
        return false;
    }
    for (uint32_t bits = m_declaration->m_streamMask; bits;) {
        const uint32_t stream = uint32_t(__builtin_ctz(bits));
        bits &= bits - 1;
        const Stream &source = m_streams[stream];
        if (!source.buffer) {
            return false;
        }
        // The last vertex needs the bytes its elements reach, not a full stride. With offset 0,
        // stride 32, extent 24 and last vertex 99, the end is 99 * 32 + 24 = 3192, so a buffer of
        // 3192 bytes is enough. The sum is done in 64 bits because a 32-bit product could wrap and
        // pass.
        const int64_t end = int64_t(source.offset) + last * int64_t(source.stride) +
                            int64_t(m_declaration->m_streamExtent[stream]);
        if (end > int64_t(source.buffer->Size())) {
            return false;
        }
    }
    return true;
}

LuHResult LuDx9Device::DrawPrimitive(LuD3DPrimitiveType type, uint32_t startVertex,
                                     uint32_t primitiveCount)
{
    uint32_t vertexCount = 0;
    LuHResult hr = ValidateDraw(type, primitiveCount, &vertexCount);
    if (LuFailed(hr)) {
        return hr;
    }
    // An empty draw succeeds without touching GL, but only after validation. It also keeps strips,
    // which would count one or two vertices for zero primitives, away from the range check.
    if (primitiveCount == 0 || DrawsNothing()) {
        return LU_D3D_OK;
    }
    // The range is checked before PrepareDraw, so a refused draw leaves the GL state and the dirty
    // flags as they were. The last vertex is inclusive: start 10 with 6 vertices ends at 15.
    if (!StreamsHold(startVertex, int64_t(startVertex) + vertexCount - 1) || !PrepareDraw(false)) {
        return LU_D3DERR_INVALIDCALL;
    }
    glDrawArrays(PrimitiveMode(type), GLint(startVertex), GLsizei(vertexCount));
    MarkTargetsRendered();
    return LU_D3D_OK;
}

// The caller's vertex range is ignored; the vertices reached are worked out from the index data
// itself.
LuHResult LuDx9Device::DrawIndexedPrimitive(LuD3DPrimitiveType type, int32_t baseVertexIndex,
                                            uint32_t /*minVertexIndex*/, uint32_t /*numVertices*/,
                                            uint32_t startIndex, uint32_t primitiveCount)
{
    uint32_t indexCount = 0;
    LuHResult hr = ValidateDraw(type, primitiveCount, &indexCount);
    if (LuFailed(hr)) {
        return hr;
    }
    if (!m_indices) {
        return LU_D3DERR_INVALIDCALL;
    }
    const uint32_t indexSize = m_indices->IndexSize();
    // Added in 64 bits, so a start index near the top of the range cannot wrap to a small sum and
    // pass.
    if (uint64_t(startIndex) + indexCount > m_indices->IndexCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (primitiveCount == 0 || DrawsNothing()) {
        return LU_D3D_OK;
    }
    // The vertices the indices reach must exist: checked against the bounds of the whole
    // buffer first, and only when those do not fit against the indices this draw reads.
    uint32_t smallest = m_indices->m_smallest, largest = m_indices->m_largest;
    // The base may be negative as long as the sums are not: base -10 with a smallest index of 10
    // starts at vertex 0.
    if (!StreamsHold(int64_t(baseVertexIndex) + smallest, int64_t(baseVertexIndex) + largest)) {
        // Bounds of the whole buffer can be too wide when several meshes share it, so this
        // narrower pass over the draw's own indices decides. It costs more, and draws that fit the
        // whole-buffer bounds skip it.
        m_indices->RangeBounds(startIndex, indexCount, &smallest, &largest);
        if (!StreamsHold(int64_t(baseVertexIndex) + smallest, int64_t(baseVertexIndex) + largest)) {
            return LU_D3DERR_INVALIDCALL;
        }
    }
    if (!PrepareDraw(true)) {
        return LU_D3DERR_INVALIDCALL;
    }
    // With an index buffer bound, the pointer argument is a byte offset: start index 6 with 2-byte
    // indices gives 12. GL adds the base to each index after reading it.
    glDrawElementsBaseVertex(PrimitiveMode(type), GLsizei(indexCount),
                             indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void *>(uintptr_t(startIndex) * indexSize),
                             baseVertexIndex);
    MarkTargetsRendered();
    return LU_D3D_OK;
}

// Copies `size` bytes into a streaming buffer and returns the byte offset they were written at.
// The capacity and offset belong to that one buffer and must be kept between calls; vertices and
// indices each have their own set.
uint32_t LuDx9Device::UploadStream(LuDx9GLBuffer &buffer, uint32_t &capacity, uint32_t &offset,
                                   const void *data, uint32_t size)
{
    // One growing buffer written front to back; when full it is orphaned and restarted, so
    // draws still reading the old storage are not disturbed.
    if (!buffer) {
        GLuint name = 0;
        glCreateBuffers(1, &name);
        buffer.Reset(name);
    }
    if (size > capacity) {
        // Grows to at least double and at least 1 MiB, so a run of slowly rising sizes does not
        // reallocate each time. From 1 MiB, a request of 1.5 MiB gives 2 MiB and one of 5 MiB
        // gives 5 MiB.
        capacity = std::max(size, std::max(capacity * 2, 1u << 20));
        glNamedBufferData(buffer.Get(), GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        offset = 0;
    } else if (uint64_t(offset) + size > capacity) {
        // Specifying the storage again at the same size lets the driver supply fresh memory while
        // pending draws keep the old.
        glNamedBufferData(buffer.Get(), GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    const uint32_t at = offset;
    glNamedBufferSubData(buffer.Get(), GLintptr(at), GLsizeiptr(size), data);
    // The next write starts at a multiple of 16, which also keeps index offsets aligned to the
    // index size. After 100 bytes at offset 0, the next offset is (0 + 100 + 15) & ~15 = 112.
    offset = (at + size + 15) & ~15u;
    return at;
}

LuHResult LuDx9Device::DrawPrimitiveUP(LuD3DPrimitiveType type, uint32_t primitiveCount,
                                       const void *vertexData, uint32_t stride)
{
    uint32_t vertexCount = 0;
    LuHResult hr = ValidateDraw(type, primitiveCount, &vertexCount);
    if (LuFailed(hr)) {
        return hr;
    }
    // User memory supplies stream 0 alone, so a declaration that reads another stream is refused.
    // So is one whose elements reach past the stride, as its last vertex would read beyond the
    // caller's data.
    if (!vertexData || stride == 0 || stride > 2048 || (m_declaration->m_streamMask & ~1u) ||
        m_declaration->m_streamExtent[0] > stride) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Direct3D leaves stream 0 unset after a draw from user memory.
    LuDx9Assign(m_streams[0].buffer, static_cast<LuDx9VertexBuffer *>(nullptr));
    m_streams[0].offset = m_streams[0].stride = 0;
    if (primitiveCount == 0 || DrawsNothing()) {
        return LU_D3D_OK;
    }
    // Must come before the stream is bound below: stream 0 is empty now, and ApplyVertexInput
    // would overwrite the streaming buffer with no buffer. It also binds the vertex array object
    // the draw reads from.
    if (!PrepareDraw(false)) {
        return LU_D3DERR_INVALIDCALL;
    }
    const uint32_t offset = UploadStream(m_upVertexBuffer, m_upVertexCapacity, m_upVertexOffset,
                                         vertexData, vertexCount * stride);
    glVertexArrayVertexBuffer(m_declaration->m_vao.Get(), 0, m_upVertexBuffer.Get(),
                              GLintptr(offset), GLsizei(stride));
    // Records that the binding is not one from m_streams. The next draw from a vertex buffer then
    // sees a different serial and binds its stream again.
    m_declaration->m_boundSerial[0] = kUserPointerSerial;
    // Drawing starts at vertex 0 because the upload offset is already part of the stream binding.
    glDrawArrays(PrimitiveMode(type), 0, GLsizei(vertexCount));
    MarkTargetsRendered();
    return LU_D3D_OK;
}

LuHResult LuDx9Device::DrawIndexedPrimitiveUP(LuD3DPrimitiveType type, uint32_t minVertexIndex,
                                              uint32_t numVertices, uint32_t primitiveCount,
                                              const void *indexData, LuD3DFormat indexFormat,
                                              const void *vertexData, uint32_t stride)
{
    uint32_t indexCount = 0;
    LuHResult hr = ValidateDraw(type, primitiveCount, &indexCount);
    if (LuFailed(hr)) {
        return hr;
    }
    if (!vertexData || !indexData || stride == 0 || stride > 2048 ||
        (indexFormat != LU_D3DFMT_INDEX16 && indexFormat != LU_D3DFMT_INDEX32) ||
        (m_declaration->m_streamMask & ~1u) || m_declaration->m_streamExtent[0] > stride) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Every index must name one of the vertices handed in.
    const uint64_t vertexEnd = uint64_t(minVertexIndex) + numVertices;
    // Done before any stream is unset, so a refused call leaves the device's streams and indices
    // as they were.
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint32_t index = indexFormat == LU_D3DFMT_INDEX32
                                   ? static_cast<const uint32_t *>(indexData)[i]
                                   : static_cast<const uint16_t *>(indexData)[i];
        // With minVertexIndex 4 and numVertices 10, indices 4 to 13 are accepted. The end is a
        // 64-bit sum, so it does not wrap.
        if (index < minVertexIndex || index >= vertexEnd) {
            return LU_D3DERR_INVALIDCALL;
        }
    }
    LuDx9Assign(m_streams[0].buffer, static_cast<LuDx9VertexBuffer *>(nullptr));
    m_streams[0].offset = m_streams[0].stride = 0;
    // The index buffer is left unset as well, since this draw supplied its own indices.
    LuDx9Assign(m_indices, static_cast<LuDx9IndexBuffer *>(nullptr));
    if (primitiveCount == 0 || DrawsNothing()) {
        return LU_D3D_OK;
    }
    if (!PrepareDraw(false)) {
        return LU_D3DERR_INVALIDCALL;
    }
    const uint32_t indexSize = indexFormat == LU_D3DFMT_INDEX32 ? 4 : 2;
    // The upload starts at vertex 0, not at minVertexIndex, so the indices can be used unchanged.
    // With minimum 4, 10 vertices and a stride of 20, it copies 14 * 20 = 280 bytes.
    const uint32_t vertexOffset =
        UploadStream(m_upVertexBuffer, m_upVertexCapacity, m_upVertexOffset, vertexData,
                     (minVertexIndex + numVertices) * stride);
    const uint32_t indexOffset = UploadStream(m_upIndexBuffer, m_upIndexCapacity, m_upIndexOffset,
                                              indexData, indexCount * indexSize);
    glVertexArrayVertexBuffer(m_declaration->m_vao.Get(), 0, m_upVertexBuffer.Get(),
                              GLintptr(vertexOffset), GLsizei(stride));
    m_declaration->m_boundSerial[0] = kUserPointerSerial;
    // Attached after PrepareDraw and recorded as a user pointer, so the next indexed draw from a
    // buffer attaches that buffer again.
    glVertexArrayElementBuffer(m_declaration->m_vao.Get(), m_upIndexBuffer.Get());
    m_declaration->m_boundIndexSerial = kUserPointerSerial;
    // The upload offset is passed in place of a pointer, because the indices are read from the
    // element buffer just attached.
    glDrawElements(PrimitiveMode(type), GLsizei(indexCount),
                   indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void *>(uintptr_t(indexOffset)));
    MarkTargetsRendered();
    return LU_D3D_OK;
}
