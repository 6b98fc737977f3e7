// The run-time resources the viewer hangs on nodes through their handle slots, and back. A
// texture reference's handle is a texture or a renderable-texture resource, always stored as
// its base class; a renderable texture's handle is always a renderable-texture resource.
#pragma once

#include "LuPreviewGLShader.h"
#include "LuPreviewGLTexture.h"

#include <cstdint>
#include <unordered_set>

class LuPreviewGLModelResource;

inline intptr_t LuGLHandleOf(LuPreviewGLTextureBase *texture)
{
    return reinterpret_cast<intptr_t>(texture);
}

inline LuPreviewGLTextureBase *LuGLTextureOfHandle(intptr_t handle)
{
    return reinterpret_cast<LuPreviewGLTextureBase *>(handle);
}

inline LuPreviewGLRenderableTextureResource *LuGLRenderableOfHandle(intptr_t handle)
{
    return static_cast<LuPreviewGLRenderableTextureResource *>(LuGLTextureOfHandle(handle));
}

inline intptr_t LuGLHandleOf(LuPreviewGLShaderResource *shader)
{
    return reinterpret_cast<intptr_t>(shader);
}

inline LuPreviewGLShaderResource *LuGLShaderOfHandle(intptr_t handle)
{
    return reinterpret_cast<LuPreviewGLShaderResource *>(handle);
}

inline intptr_t LuGLHandleOf(LuPreviewGLProgramResource *program)
{
    return reinterpret_cast<intptr_t>(program);
}

inline LuPreviewGLProgramResource *LuGLProgramOfHandle(intptr_t handle)
{
    return reinterpret_cast<LuPreviewGLProgramResource *>(handle);
}

// A pass's model resource, kept in the pass's own slot.
inline intptr_t LuGLHandleOf(LuPreviewGLModelResource *model)
{
    return reinterpret_cast<intptr_t>(model);
}

// The handles of every resource of a list, which is emptied (the resources are deleted).
template <class List> std::unordered_set<intptr_t> LuGLTakeHandles(List &list)
{
    std::unordered_set<intptr_t> handles;
    for (const auto &resource : list)
        handles.insert(LuGLHandleOf(resource.get()));
    list.clear();
    return handles;
}
