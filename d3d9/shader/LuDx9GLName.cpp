/*
 * Passes one name to the GL delete call of its kind; 0 makes no GL call, so an empty name needs no
 * current context.
 */
#include "LuDx9GLName.h"

#include <epoxy/gl.h>

void LuDx9DeleteGLTexture(unsigned name)
{
    if (name != 0) {
        glDeleteTextures(1, &name);
    }
}

void LuDx9DeleteGLBuffer(unsigned name)
{
    if (name != 0) {
        glDeleteBuffers(1, &name);
    }
}

void LuDx9DeleteGLProgram(unsigned name)
{
    if (name != 0) {
        // A program in use is only flagged here and goes once no context uses it.
        glDeleteProgram(name);
    }
}

void LuDx9DeleteGLShader(unsigned name)
{
    if (name != 0) {
        // A shader still attached to a program lives on until detached.
        glDeleteShader(name);
    }
}

void LuDx9DeleteGLFramebuffer(unsigned name)
{
    if (name != 0) {
        glDeleteFramebuffers(1, &name);
    }
}

void LuDx9DeleteGLRenderbuffer(unsigned name)
{
    if (name != 0) {
        glDeleteRenderbuffers(1, &name);
    }
}

void LuDx9DeleteGLVertexArray(unsigned name)
{
    if (name != 0) {
        glDeleteVertexArrays(1, &name);
    }
}

void LuDx9DeleteGLSampler(unsigned name)
{
    if (name != 0) {
        glDeleteSamplers(1, &name);
    }
}
