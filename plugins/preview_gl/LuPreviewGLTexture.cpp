/*
 * Creates, fills, configures and releases the preview's OpenGL textures: images loaded from
 * texture variables and surfaces that receive rendered frames. The base class holds the GL name,
 * the target and a record of the sampler values; both derived classes start from its Release,
 * Generate and Bind, in that order and on a current context. Load then passes the image to
 * LuGfxSetOGLTexture, while CreateSurface allocates empty storage that CopyFromFramebuffer fills
 * and ReadPixels reads back. The recorded sampler values are plain fields beside the GL state, so
 * code that sets a texture parameter has to update the matching field as well.
 */
#include "LuPreviewGLTexture.h"

#include "LuGfxOGLTexture.h"
#include "LuPath.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLLog.h"
#include "LuRenderableTexture.h"
#include "LuTextureVariable.h"
#include "LuUtilWaitCursor.h"

#include <cstring>

namespace {

// Serves both as the cap on surface sizes and as the point where PowerOfTwoAtLeast stops doubling.
const int kMaxSurfaceSize = 2048;

// Sampler states arrive as 32-bit words, and some of them carry the bit pattern of a float:
// 0x3F800000 becomes 1.0. Copying the bytes keeps the pattern, where a numeric cast would convert
// the integer's value instead.
float AsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The smallest power of two that is at least size (1 for sizes up to 1).
int PowerOfTwoAtLeast(int size)
{
    int power = 1;
    // The second test ends the doubling at 4096, so a huge size cannot overflow power: 3000 and
    // 100000 both give 4096. SetWidth and SetHeight take a result above 2048 as the signal to cap,
    // while exactly 2048 passes untouched.
    while (power < size && power <= kMaxSurfaceSize)
        power <<= 1;
    return power;
}

// Returns 0 for an unknown number. No GL wrap mode used here has that value, so ApplySamplerState
// can test the result directly and leave the texture as it was.
GLenum WrapMode(uint32_t value)
{
    switch (value) {
    case 1:
        return GL_CLAMP;
    case 2:
        return GL_CLAMP_TO_EDGE;
    case 3:
        return GL_REPEAT;
    case 4:
        return GL_CLAMP_TO_BORDER;
    default:
        return 0;
    }
}

} // namespace

// --- base ---

LuPreviewGLTextureBase::LuPreviewGLTextureBase()
{
    ResetSamplerValues();
}

LuPreviewGLTextureBase::~LuPreviewGLTextureBase()
{
    Release();
}

// Changes the record alone and makes no GL call. It is not virtual and touches only base fields,
// so the constructor can use it as well as Release and Generate.
void LuPreviewGLTextureBase::ResetSamplerValues()
{
    m_wrap[0] = m_wrap[1] = m_wrap[2] = GL_REPEAT;
    m_minFilter = GL_LINEAR_MIPMAP_LINEAR;
    m_magFilter = GL_LINEAR;
    m_borderColor = 0;
    m_baseLevel = 0;
    m_maxLevel = 1000;
    m_minLod = -1000.0f;
    m_maxLod = 1000.0f;
    m_lodBias = 0.0f;
    m_maxAnisotropy = 0.0f;
}

// The GL delete needs a current context, but the fields are reset with or without one. Afterwards
// IsValid is false and the target is 0, which makes ApplySamplerState skip its work. Calling it
// again on an empty object does no GL work, so the destructor can run after an explicit Release.
void LuPreviewGLTextureBase::Release()
{
    if (m_name != LU_GL_NO_TEXTURE) {
        if (const LuGLEntryPoints *gl = LuGLCurrent()) {
            // Drains errors left by earlier calls, so that the check after the delete reports on
            // the delete alone.
            LUCheckAndClearGLError();
            gl->glDeleteTextures(1, &m_name);
            if (!LUCheckAndClearGLError())
                LU_GL_LOG(u"LuPreviewGLTexture", u"Failed to release texture resource %d\n",
                          static_cast<int>(m_name));
        }
    }
    m_name = LU_GL_NO_TEXTURE;
    m_target = 0;
    ResetSamplerValues();
}

// Overwrites m_name without deleting a texture already held, which is why Load and CreateSurface
// call Release first. Without a current context the fields stay as they are. The new name becomes
// a texture of the given target at its first Bind.
void LuPreviewGLTextureBase::Generate(GLenum target)
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    m_name = name;
    m_target = target;
    ResetSamplerValues();
}

// The unit stays active after the call, so the glTexParameter and upload calls that follow in Load
// and CreateSurface act on this texture without naming it.
bool LuPreviewGLTextureBase::Bind(int unit)
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!context || unit < 0 || unit >= context->GetMaxTextureImageUnits()) {
        LU_GL_LOG(u"LuPreviewGLTexture", u"Trying to bind to a non-supported texture unit (%d)\n",
                  unit);
        return false;
    }
    const LuGLEntryPoints &gl = context->GL();
    // Clears older errors first, so that the returned result covers just the two calls below.
    LUCheckAndClearGLError();
    gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    // The marker for a missing texture is private to this code, so GL is given its own "no
    // texture" name, 0, in its place.
    gl.glBindTexture(m_target, m_name == LU_GL_NO_TEXTURE ? 0 : m_name);
    return LUCheckAndClearGLError();
}

// The texture must already be bound on the active unit, because the glTexParameter calls address
// the target and not a name. An unknown state number or an unusable value changes nothing and
// still returns the result of the error check.
bool LuPreviewGLTextureBase::ApplySamplerState(int stateId, uint32_t value)
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!context || m_target == 0)
        return LUCheckAndClearGLError();
    const LuGLEntryPoints &gl = context->GL();
    switch (stateId) {
    case 1:
    case 2:
    case 3:
        // States 1, 2 and 3 are the S, T and R axes, so stateId - 1 indexes both kAxes and m_wrap.
        // State 2 with value 3, for example, sets GL_TEXTURE_WRAP_T to GL_REPEAT and stores it in
        // m_wrap[1].
        if (GLenum mode = WrapMode(value)) {
            static const GLenum kAxes[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                                            GL_TEXTURE_WRAP_R};
            gl.glTexParameteri(m_target, kAxes[stateId - 1], static_cast<GLint>(mode));
            m_wrap[stateId - 1] = mode;
        }
        break;
    case 4: {
        static const GLenum kFilters[7] = {GL_NEAREST,
                                           GL_LINEAR,
                                           0,
                                           GL_NEAREST_MIPMAP_NEAREST,
                                           GL_NEAREST_MIPMAP_LINEAR,
                                           GL_LINEAR_MIPMAP_NEAREST,
                                           GL_LINEAR_MIPMAP_LINEAR};
        // Value 2 has no filter and holds 0 in the table, so it ends in the same warning as values
        // of 7 and above, which the range test keeps from reading past the array.
        GLenum filter = value < 7 ? kFilters[value] : 0;
        if (filter == 0) {
            LU_GL_LOG(u"LuPreviewGLTexture", u"WARNING: Unknown GL Texture Minify State\n");
            break;
        }
        gl.glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
        m_minFilter = filter;
        break;
    }
    case 5:
        if (value > 1) {
            LU_GL_LOG(u"LuPreviewGLTexture", u"WARNING: Unknown GL Texture Magnify State\n");
            break;
        }
        m_magFilter = value == 0 ? GL_NEAREST : GL_LINEAR;
        gl.glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(m_magFilter));
        break;
    case 6:
        // A colour equal to the recorded one is skipped. For 0xFF800000 the four floats are 1.0,
        // about 0.502, 0.0 and 0.0.
        if (value != m_borderColor) {
            // The packed colour's bytes from the top are red, green, blue and alpha.
            const float color[4] = {static_cast<float>((value >> 24) & 0xFF) / 255.0f,
                                    static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                                    static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                                    static_cast<float>(value & 0xFF) / 255.0f};
            gl.glTexParameterfv(m_target, GL_TEXTURE_BORDER_COLOR, color);
            m_borderColor = value;
        }
        break;
    case 7:
        // The anisotropy parameter comes from an extension; passing it to a driver without that
        // extension would raise a GL error, so both the call and the record are skipped.
        if (context->HasExtension(LU_GL_EXT_TEXTURE_FILTER_ANISOTROPIC)) {
            gl.glTexParameterf(m_target, GL_TEXTURE_MAX_ANISOTROPY_EXT, AsFloat(value));
            m_maxAnisotropy = AsFloat(value);
        }
        break;
    case 8:
        gl.glTexParameterf(m_target, GL_TEXTURE_MIN_LOD, AsFloat(value));
        m_minLod = AsFloat(value);
        break;
    case 9:
        gl.glTexParameterf(m_target, GL_TEXTURE_MAX_LOD, AsFloat(value));
        m_maxLod = AsFloat(value);
        break;
    case 10:
        // The two level states carry plain integers, unlike the LOD states around them, whose
        // words go through AsFloat.
        gl.glTexParameteri(m_target, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(value));
        m_baseLevel = static_cast<int>(value);
        break;
    case 11:
        gl.glTexParameteri(m_target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(value));
        m_maxLevel = static_cast<int>(value);
        break;
    case 12:
        gl.glTexParameterf(m_target, GL_TEXTURE_LOD_BIAS, AsFloat(value));
        m_lodBias = AsFloat(value);
        break;
    default:
        break;
    }
    return LUCheckAndClearGLError();
}

// --- texture variables ---

LuPreviewGLTextureResource::LuPreviewGLTextureResource(LuNode *textureVariable)
    : m_variable(textureVariable)
{}

// A variable without an image, or a missing context, returns before Release, so a texture loaded
// earlier and its file time remain. Past that point the old texture is gone, and a failed upload
// leaves the object empty.
void LuPreviewGLTextureResource::Load()
{
    LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(m_variable);
    if (!variable || !variable->GetTexture())
        return;
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    LuUtilWaitCursor wait;
    Release();
    // The type name is compared exactly and decides the target. With another type no texture is
    // made, yet the file time below is still recorded.
    const std::u16string type = LuStdString(variable->GetType());
    bool created = true;
    GLenum target = 0;
    if (type == u"Lu2DTextureVariable")
        target = GL_TEXTURE_2D;
    else if (type == u"LuCubemapVariable")
        target = GL_TEXTURE_CUBE_MAP;
    else if (type == u"Lu3DTextureVariable")
        target = GL_TEXTURE_3D;
    else
        created = false;
    if (created) {
        Generate(target);
        Bind(LU_GL_SCRATCH_TEXTURE_UNIT);
        // Cube maps are clamped so that filtering at a face's border does not wrap round to the
        // opposite edge of the same face; the other kinds tile.
        const GLint wrap = target == GL_TEXTURE_CUBE_MAP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        gl->glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        gl->glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        m_wrap[0] = m_wrap[1] = static_cast<GLenum>(wrap);
        if (target != GL_TEXTURE_2D) {
            gl->glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
            m_wrap[2] = static_cast<GLenum>(wrap);
        }
        if (target != GL_TEXTURE_3D) {
            gl->glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl->glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
        // OpenGL's images start at the bottom row; a variable whose origin is the top left is
        // turned upside down on the way.
        const bool flip = variable->GetOrigin() == LU_TEXTURE_ORIGIN_TOP_LEFT;
        LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
        // Volume uploads need glTexImage3D, which is taken from the current context's entry points
        // and handed over; the other targets pass null.
        LuGfxTexImage3DFunc texImage3D =
            target == GL_TEXTURE_3D && context
                ? reinterpret_cast<LuGfxTexImage3DFunc>(context->GL().glTexImage3D)
                : nullptr;
        bool uploaded = LuGfxSetOGLTexture(variable->GetTexture(), flip, texImage3D);
        // The conversion ran on the shared device; the viewer's context and framebuffer are
        // bound again before anything else is drawn.
        if (context) {
            LuPreviewGLContext::ForgetCurrent();
            context->MakeCurrent();
        }
        if (uploaded) {
            // A file with fewer levels than the filter asks for samples as a complete texture.
            GLint levels = 0;
            // Counts levels until GL reports a width of 0. A 256-wide image with a full chain has
            // levels 0 to 8, so levels ends at 9 and the maximum level becomes 8; an image without
            // mip maps gives 1 and 0. For cube maps the positive X face is measured on behalf of
            // all six.
            for (GLint width = 1; levels < 32; ++levels) {
                // Cleared before each query, so a call that fails without writing a result ends
                // the loop rather than reusing the previous width.
                width = 0;
                gl->glGetTexLevelParameteriv(
                    target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target, levels,
                    GL_TEXTURE_WIDTH, &width);
                if (width == 0)
                    break;
            }
            if (levels > 0) {
                gl->glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
                m_maxLevel = levels - 1;
            }
        }
        if (!uploaded || !LUCheckAndClearGLError()) {
            LuWChar path[2048];
            variable->GetFullFileName(path, 2048);
            LuPreviewGLOutput(u"OpenGL preview window: FALED fo create texture %s.\n", path);
            Release();
        }
    }
    // Reset first, so a variable without a file name or with an unreadable time ends with 0 and
    // not the time of an earlier load. This also runs after a failed upload.
    m_fileTime = 0;
    if (variable->GetFileName().GetLength() > 0) {
        LuWChar path[2048];
        variable->GetFullFileName(path, 2048);
        int64_t seconds = 0;
        if (LuPathGetModifiedTime(path, seconds))
            m_fileTime = seconds;
    }
}

// --- renderable textures ---

LuPreviewGLRenderableTextureResource::LuPreviewGLRenderableTextureResource(
    LuRenderableTexture *texture)
    : m_texture(texture)
{
    // The values go through the setters, which name the texture in their messages, so m_texture
    // has to be set before this call; the initialiser list does that.
    if (texture)
        TakeValuesOf(texture);
}

void LuPreviewGLRenderableTextureResource::TakeValuesOf(LuRenderableTexture *texture)
{
    SetWidth(texture->GetWidth());
    SetHeight(texture->GetHeight());
    m_format = texture->GetFormat();
    m_generateMipMaps = texture->GenerateMipMaps();
}

// Compares the requested sizes, not the actual ones. A 640 x 480 node has a 1024 x 512 surface,
// and comparing that with the node would report a difference every time. A null node counts as no
// difference.
bool LuPreviewGLRenderableTextureResource::DiffersFrom(const LuRenderableTexture *texture) const
{
    return texture &&
           (m_requestedWidth != texture->GetWidth() || m_requestedHeight != texture->GetHeight() ||
            m_format != texture->GetFormat() || m_generateMipMaps != texture->GenerateMipMaps());
}

void LuPreviewGLRenderableTextureResource::SetWidth(int width)
{
    m_requestedWidth = width;
    m_width = PowerOfTwoAtLeast(width);
    if (m_width > kMaxSurfaceSize) {
        m_width = kMaxSurfaceSize;
        LuPreviewGLOutput(u"OpenGL preview window: Lumora can only support creation of "
                          u"renderable textures with dimensions smaller than 2048 in each "
                          u"direction.\n");
        LuPreviewGLOutput(u"\tThe renderable texture surface width is capped at 2048 for "
                          u"texture '%s'\n",
                          m_texture ? m_texture->GetName().GetBuffer() : u"");
    }
}

void LuPreviewGLRenderableTextureResource::SetHeight(int height)
{
    m_requestedHeight = height;
    m_height = PowerOfTwoAtLeast(height);
    if (m_height > kMaxSurfaceSize) {
        m_height = kMaxSurfaceSize;
        LuPreviewGLOutput(u"OpenGL preview window: Lumora can only support creation of "
                          u"renderable textures with dimensions smaller than 2048 in each "
                          u"direction.\n");
        LuPreviewGLOutput(u"\tThe renderable texture surface height is capped at 2048 for "
                          u"texture '%s'\n",
                          m_texture ? m_texture->GetName().GetBuffer() : u"");
    }
}

// Call it after the size or the mip-map flag has changed, since the setters store values without
// touching GL. The stored format plays no part in the allocation, which is RGBA with 8 bits per
// channel of client data.
void LuPreviewGLRenderableTextureResource::CreateSurface()
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!context)
        return;
    const LuGLEntryPoints &gl = context->GL();
    Release();
    LUCheckAndClearGLError();
    Generate(GL_TEXTURE_2D);
    Bind(LU_GL_SCRATCH_TEXTURE_UNIT);
    LuPreviewGLOutput(u"Creating a renderable texture surface for node '%s' with requested "
                      u"dimensions %d x %d and actual dimensions %d x %d (power of 2 "
                      u"dimensions).\n\tNote that this texture format is set to RGBA due to "
                      u"Lumora's current renderable texture specifications.\n",
                      m_texture ? m_texture->GetName().GetBuffer() : u"", m_requestedWidth,
                      m_requestedHeight, m_width, m_height);
    if (context->HasExtension(LU_GL_SGIS_GENERATE_MIPMAP)) {
        // A mip-map filter on a texture with level 0 alone would make it incomplete and unusable
        // for sampling, so the filter follows the flag, and falls back to GL_LINEAR where the
        // extension is absent.
        m_minFilter = m_generateMipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(m_minFilter));
        // Set before the storage is allocated. With it on, GL rebuilds the smaller levels whenever
        // level 0 is written, which includes the copy in CopyFromFramebuffer.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS,
                           m_generateMipMaps ? GL_TRUE : GL_FALSE);
    } else {
        m_minFilter = GL_LINEAR;
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // the first copy.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    if (!LUCheckAndClearGLError())
        Release();
}

// Copies the full actual size, not the requested one: for a 640 x 480 request that is 1024 x 512
// pixels, so the pass has to be drawn at the actual size to fill the texture. The storage from
// CreateSurface is reused.
void LuPreviewGLRenderableTextureResource::CopyFromFramebuffer()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl || !IsValid() || !Bind(LU_GL_SCRATCH_TEXTURE_UNIT))
        return;
    gl->glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_width, m_height);
}

// The caller's buffer must hold the actual size: 1024 x 512 needs 2,097,152 bytes. Rows come in
// GL's order, the bottom row first. With a null buffer or no texture, the buffer is left
// unwritten.
void LuPreviewGLRenderableTextureResource::ReadPixels(void *bgraBuffer)
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl || !bgraBuffer || !IsValid() || !Bind(LU_GL_SCRATCH_TEXTURE_UNIT))
        return;
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgraBuffer);
}
