// Owners of OpenGL object names. Each holder keeps one name and deletes it when it goes or is
// given another, so no return path can leak it; holders move but never copy, so a name has one
// owner. Deleting needs the context the name was made in to be current, as every GL call does:
// whoever owns a holder makes sure of that, or calls Release() when the context is gone.
//
// The header needs no GL header (names are unsigned, as GLuint is), so public headers that are
// also read beside Qt's GL headers can hold these.
#pragma once

#include "LuDx9ShaderTypes.h"

// Deleters of one name of each kind (glDeleteTextures and so on); 0 is ignored.
LU_DX9_SHADER_API void LuDx9DeleteGLTexture(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLBuffer(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLProgram(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLShader(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLFramebuffer(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLRenderbuffer(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLVertexArray(unsigned name);
LU_DX9_SHADER_API void LuDx9DeleteGLSampler(unsigned name);

template <void (*Delete)(unsigned)> class LuDx9GLName
{
public:
    LuDx9GLName() = default;
    // Takes ownership of name (0 holds nothing).
    explicit LuDx9GLName(unsigned name)
        : m_name(name)
    {}
    ~LuDx9GLName() { Reset(); }
    LuDx9GLName(const LuDx9GLName &) = delete;
    LuDx9GLName &operator=(const LuDx9GLName &) = delete;
    LuDx9GLName(LuDx9GLName &&other) noexcept
        : m_name(other.Release())
    {}
    LuDx9GLName &operator=(LuDx9GLName &&other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    unsigned Get() const { return m_name; }
    explicit operator bool() const { return m_name != 0; }
    // Deletes the name held (if any) and holds name instead.
    void Reset(unsigned name = 0)
    {
        if (m_name != 0 && m_name != name) {
            Delete(m_name);
        }
        m_name = name;
    }
    // Gives the name up without deleting it; the caller owns it from now on.
    unsigned Release()
    {
        const unsigned name = m_name;
        m_name = 0;
        return name;
    }

private:
    unsigned m_name = 0;
};

using LuDx9GLTexture = LuDx9GLName<LuDx9DeleteGLTexture>;
using LuDx9GLBuffer = LuDx9GLName<LuDx9DeleteGLBuffer>;
using LuDx9GLProgram = LuDx9GLName<LuDx9DeleteGLProgram>;
using LuDx9GLShader = LuDx9GLName<LuDx9DeleteGLShader>;
using LuDx9GLFramebuffer = LuDx9GLName<LuDx9DeleteGLFramebuffer>;
using LuDx9GLRenderbuffer = LuDx9GLName<LuDx9DeleteGLRenderbuffer>;
using LuDx9GLVertexArray = LuDx9GLName<LuDx9DeleteGLVertexArray>;
using LuDx9GLSampler = LuDx9GLName<LuDx9DeleteGLSampler>;
