// The viewer's run-time textures: one per texture variable an effect samples and one per
// renderable texture a pass draws into. The manager's resource lists own them; the nodes carry
// them as their handles. Every operation works on the current context and binds the texture to
// the scratch unit 7 first.
#pragma once

#include "LuPreviewGLFunctions.h"

#include <cstdint>

class LuNode;
class LuRenderableTexture;
class LuTextureVariable;

// The name of a texture object that does not exist. Valid textures are told apart from it,
// never from 0.
const GLuint LU_GL_NO_TEXTURE = 0x3ADE68B1;
// The unit every creating, filling or reading operation binds its texture to.
const int LU_GL_SCRATCH_TEXTURE_UNIT = 7;

class LuPreviewGLTextureBase
{
public:
    LuPreviewGLTextureBase();
    // Releases the texture.
    virtual ~LuPreviewGLTextureBase();
    LuPreviewGLTextureBase(const LuPreviewGLTextureBase &) = delete;
    LuPreviewGLTextureBase &operator=(const LuPreviewGLTextureBase &) = delete;

    // Deletes the texture (when there is one); every field returns to its initial value.
    void Release();
    // A new texture object of that target; the sampler values take their initial values.
    void Generate(GLenum target);
    // Binds the texture to the unit; false (with a line in the error log) for a unit the
    // context does not have, or when GL reports an error.
    bool Bind(int unit);
    // Applies one sampler state (the host's OpenGL sampler-state numbers 1 to 12) to the bound
    // texture and remembers it; the result is the error drain's.
    bool ApplySamplerState(int stateId, uint32_t value);

    bool IsValid() const { return m_name != LU_GL_NO_TEXTURE; }
    GLuint GetName() const { return m_name; }
    GLenum GetTarget() const { return m_target; }
    GLenum GetMinFilter() const { return m_minFilter; }
    GLenum GetMagFilter() const { return m_magFilter; }
    GLenum GetWrap(int axis) const { return m_wrap[axis]; }

protected:
    void ResetSamplerValues();

    GLuint m_name = LU_GL_NO_TEXTURE;
    GLenum m_target = 0;
    GLenum m_wrap[3] = {};
    GLenum m_minFilter = 0;
    GLenum m_magFilter = 0;
    uint32_t m_borderColor = 0;
    int m_baseLevel = 0;
    int m_maxLevel = 0;
    float m_minLod = 0.0f;
    float m_maxLod = 0.0f;
    float m_lodBias = 0.0f;
    float m_maxAnisotropy = 0.0f;
};

class LuPreviewGLTextureResource : public LuPreviewGLTextureBase
{
public:
    // textureVariable: a 2D, cube-map or volume texture variable (not owned).
    explicit LuPreviewGLTextureResource(LuNode *textureVariable);

    // Uploads the variable's image (nothing when it has none) and records its file's time.
    void Load();
    LuNode *GetVariable() const { return m_variable; }
    // The modification time of the file at the last load; 0 when unknown.
    int64_t GetFileTime() const { return m_fileTime; }

private:
    LuNode *m_variable;
    int64_t m_fileTime = 0;
};

class LuPreviewGLRenderableTextureResource : public LuPreviewGLTextureBase
{
public:
    // Takes the node's size, format and mip-map flag; no texture exists until CreateSurface.
    explicit LuPreviewGLRenderableTextureResource(LuRenderableTexture *texture);

    // The requested size; the actual size is the next power of two, at most 2048 (with two
    // lines in the output window when it had to be cut).
    void SetWidth(int width);
    void SetHeight(int height);
    void SetFormat(uint32_t format) { m_format = format; }
    void SetGenerateMipMaps(bool flag) { m_generateMipMaps = flag; }
    // Whether size, format or mip-map flag differ from the node's.
    bool DiffersFrom(const LuRenderableTexture *texture) const;
    // Takes the node's size, format and mip-map flag.
    void TakeValuesOf(LuRenderableTexture *texture);

    // (Re)creates the RGBA texture at the actual size; on a GL error the resource is left
    // without a texture.
    void CreateSurface();
    // Copies the actual-size area at the framebuffer's lower left corner into the texture.
    void CopyFromFramebuffer();
    // Reads level 0 as BGRA bytes (actual width x actual height x 4).
    void ReadPixels(void *bgraBuffer);

    LuRenderableTexture *GetTexture() const { return m_texture; }
    int GetRequestedWidth() const { return m_requestedWidth; }
    int GetRequestedHeight() const { return m_requestedHeight; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    uint32_t GetFormat() const { return m_format; }
    bool GetGenerateMipMaps() const { return m_generateMipMaps; }

private:
    LuRenderableTexture *m_texture;
    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    int m_width = 1;
    int m_height = 1;
    uint32_t m_format = 0;
    bool m_generateMipMaps = false;
};
