/*
 * Builds single nodes with their settings filled in: a state record, a texture stage with its
 * texture reference and sampler states, a shader with its code, and a camera on the z axis. Each
 * function hands back a new node without a parent, so the caller has to attach it. No state is
 * shared between calls, and both texture stage builders make their sampler records through State.
 */
#include "LuExampleNodes.h"

#include "LuCamera.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuState.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

namespace {

// Direct3D 9 and OpenGL sampler state numbers and values (data/*SamplerStates.txt).
constexpr uint32_t D3DSAMP_ADDRESSU = 1, D3DSAMP_ADDRESSV = 2, D3DSAMP_MAGFILTER = 5,
                   D3DSAMP_MINFILTER = 6, D3DSAMP_MIPFILTER = 7, D3DTADDRESS_WRAP = 1,
                   D3DTEXF_LINEAR = 2;
// These are numbers of the state tables, not the enumerants of the OpenGL headers: GL_WRAP_S is 1
// here, while gl.h gives GL_TEXTURE_WRAP_S as 0x2802. The two must not be mixed.
constexpr uint32_t GL_WRAP_S = 1, GL_WRAP_T = 2, GL_MIN_FILTER = 4, GL_MAG_FILTER = 5,
                   GL_REPEAT_VALUE = 3, GL_LINEAR_VALUE = 1, GL_LINEAR_MIPMAP_LINEAR_VALUE = 6;

} // namespace

LuState *State(const char16_t *name, uint32_t state, uint32_t value, const char16_t *usage)
{
    return Named(new LuState(state, value, usage), name);
}

LuTextureObject *D3DTextureObject(int stage, LuNode *texture, bool vertex, const char16_t *name)
{
    LuTextureObject *object = Named(new LuTextureObject(vertex, stage, u"D3D"),
                                    name ? name : texture->GetName().GetBuffer());
    // The reference takes the texture's own name even when the stage was given another, so texture
    // must not be null in either case.
    LuTextureReference *reference = new LuTextureReference(texture->GetName().GetBuffer());
    object->AddTextureReference(reference);
    reference->SetReference(texture);
    object->AddSamplerState(
        State(u"D3DSAMP_ADDRESSU", D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP, u"SAMPLER_STATE"));
    object->AddSamplerState(
        State(u"D3DSAMP_ADDRESSV", D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP, u"SAMPLER_STATE"));
    object->AddSamplerState(
        State(u"D3DSAMP_MAGFILTER", D3DSAMP_MAGFILTER, D3DTEXF_LINEAR, u"SAMPLER_STATE"));
    object->AddSamplerState(
        State(u"D3DSAMP_MINFILTER", D3DSAMP_MINFILTER, D3DTEXF_LINEAR, u"SAMPLER_STATE"));
    object->AddSamplerState(
        State(u"D3DSAMP_MIPFILTER", D3DSAMP_MIPFILTER, D3DTEXF_LINEAR, u"SAMPLER_STATE"));
    return object;
}

LuTextureObject *GLTextureObject(int stage, LuNode *texture, const char16_t *name)
{
    LuTextureObject *object = Named(new LuTextureObject(false, stage, u"OpenGL"),
                                    name ? name : texture->GetName().GetBuffer());
    LuTextureReference *reference = new LuTextureReference(texture->GetName().GetBuffer());
    object->AddTextureReference(reference);
    reference->SetReference(texture);
    object->AddSamplerState(
        State(u"GL_TEXTURE_WRAP_S", GL_WRAP_S, GL_REPEAT_VALUE, u"SAMPLER_STATE"));
    object->AddSamplerState(
        State(u"GL_TEXTURE_WRAP_T", GL_WRAP_T, GL_REPEAT_VALUE, u"SAMPLER_STATE"));
    // One OpenGL value covers both minification and the blend between mip levels, so four records
    // do here what takes five for Direct3D.
    object->AddSamplerState(State(u"GL_TEXTURE_MIN_FILTER", GL_MIN_FILTER,
                                  GL_LINEAR_MIPMAP_LINEAR_VALUE, u"SAMPLER_STATE"));
    object->AddSamplerState(
        State(u"GL_TEXTURE_MAG_FILTER", GL_MAG_FILTER, GL_LINEAR_VALUE, u"SAMPLER_STATE"));
    return object;
}

LuHLSLShader *Hlsl(const char16_t *name, bool pixel, const char16_t *code, int shaderModel)
{
    LuHLSLShader *shader = new LuHLSLShader(name, pixel);
    // Only 3 selects the 3_0 targets; every other number falls back to 2_0.
    if (shaderModel == 3)
        shader->SetTarget(pixel ? u"ps_3_0" : u"vs_3_0");
    else
        shader->SetTarget(pixel ? u"ps_2_0" : u"vs_2_0");
    // The code passed in has to define a function of exactly this name.
    shader->SetEntryPoint(pixel ? u"ps_main" : u"vs_main");
    shader->SetCode(code);
    return shader;
}

LuGLShader *Glsl(const char16_t *name, bool pixel, const char16_t *code)
{
    // GLSL starts at main and carries its version in the source, so there is no target or entry
    // point to set.
    LuGLShader *shader = new LuGLShader(name, pixel);
    shader->SetCode(code);
    return shader;
}

LuCamera *Camera(float distance)
{
    LuCamera *camera = Named(new LuCamera, u"Camera");
    camera->SetPosition(0, 0, -distance);
    // From (0, 0, -50), for a distance of 50, this keeps the view along +z and through the origin.
    camera->SetLookAt(0, 0, 1);
    camera->SetUp(0, 1, 0);
    camera->SetFOV(45);
    return camera;
}
