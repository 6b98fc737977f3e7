// Building blocks of the shipped workspaces: naming and adding nodes, state records, texture
// stages of either API, shaders and cameras, as the builders of the example workspaces and of
// the fur template use them.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LuCamera;
class LuGLShader;
class LuHLSLShader;
class LuState;
class LuTextureObject;

template <class T> T *Named(T *node, const char16_t *name)
{
    node->SetName(name);
    return node;
}

// Adds child to parent; a refused child is deleted and null returned (the comparison with the
// committed files shows what went missing).
template <class T> T *Add(LuNode *parent, T *child)
{
    if (!parent->AddChild(child)) {
        delete child;
        return nullptr;
    }
    return child;
}

// A render, texture or sampler state (usage "RENDER_STATE", "SAMPLER_STATE" ...) of the state
// tables' number and value.
LuState *State(const char16_t *name, uint32_t state, uint32_t value, const char16_t *usage);

// A Direct3D texture stage bound to texture, sampled with wrapping and trilinear filtering. It
// carries the texture's name unless another is given: a shader's sampler reads the texture
// object of its own name.
LuTextureObject *D3DTextureObject(int stage, LuNode *texture, bool vertex,
                                  const char16_t *name = nullptr);
// The same for OpenGL.
LuTextureObject *GLTextureObject(int stage, LuNode *texture, const char16_t *name = nullptr);

// An HLSL shader of the target with the entry points vs_main and ps_main (vs_2_0 / ps_2_0 unless
// the shader model says 3).
LuHLSLShader *Hlsl(const char16_t *name, bool pixel, const char16_t *code, int shaderModel = 2);
LuGLShader *Glsl(const char16_t *name, bool pixel, const char16_t *code);

// A camera distance units in front of the origin, looking at it.
LuCamera *Camera(float distance);
