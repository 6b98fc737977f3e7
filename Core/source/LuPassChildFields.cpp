/*
 * Answers a few questions about a pass's child nodes, whose concrete classes may or may not exist
 * at build time. Each query rejects null, and the three yes/no queries also reject nodes of the
 * wrong kind. It then tries the concrete classes whose headers were found, next the
 * ILuPassChildFields interface, and last a neutral value. The LU_PASS_HAS_ macros set below decide
 * which concrete branches are compiled. The functions keep no state of their own; SetSlotIndex
 * alone changes a node.
 */
#include "LuPassChildFields.h"

#include "LuNode.h"

// The classes that own these fields are used directly once they are part of the library.
#if __has_include("LuShader.h")
#include "LuShader.h"
// Guards the later use of LuShader: without its header the name would be undeclared, so the branch
// has to vanish and the interface answers instead. The macros below work the same way.
#define LU_PASS_HAS_SHADER 1
#endif
#if __has_include("LuTextureObject.h")
#include "LuTextureObject.h"
#define LU_PASS_HAS_TEXTURE_OBJECT 1
#endif
#if __has_include("LuLightObject.h")
#include "LuLightObject.h"
#define LU_PASS_HAS_LIGHT_OBJECT 1
#endif
#if __has_include("LuMaterialObject.h")
#include "LuMaterialObject.h"
#define LU_PASS_HAS_MATERIAL_OBJECT 1
#endif
#if __has_include("LuRenderTarget.h")
#include "LuRenderTarget.h"
#define LU_PASS_HAS_RENDER_TARGET 1
#endif
#if __has_include("LuShaderConstant.h")
#include "LuShaderConstant.h"
#define LU_PASS_HAS_SHADER_CONSTANT 1
#endif
#if __has_include("LuStreamMapReference.h") && __has_include("LuStreamMap.h")
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#define LU_PASS_HAS_STREAM_MAP_REFERENCE 1
#endif
#if __has_include("LuModelReference.h") && __has_include("LuModelData.h")
#include "LuModelData.h"
#include "LuModelReference.h"
#define LU_PASS_HAS_MODEL_REFERENCE 1
#endif

ILuPassChildFields::~ILuPassChildFields() = default;

namespace {

const ILuPassChildFields *Fields(LuNode *node)
{
    // LuNode and the interface are unrelated types, so only a dynamic_cast can cross from one to
    // the other. It gives null for a node that does not implement the interface.
    return dynamic_cast<const ILuPassChildFields *>(node);
}

} // namespace

namespace LuPassChild {

bool IsPixelShader(LuNode *shader)
{
    // The kind is tested before either route, so a node of another kind answers false even if its
    // interface would say true.
    if (!shader || !shader->IsKindOf(u"LuShader"))
        return false;
#ifdef LU_PASS_HAS_SHADER
    if (LuShader *s = dynamic_cast<LuShader *>(shader))
        return s->IsPixelShader();
#endif
    const ILuPassChildFields *f = Fields(shader);
    return f && f->IsPixelShader();
}

bool IsVertexTexture(LuNode *textureObject)
{
    if (!textureObject || !textureObject->IsKindOf(u"LuTextureObject"))
        return false;
#ifdef LU_PASS_HAS_TEXTURE_OBJECT
    if (LuTextureObject *t = dynamic_cast<LuTextureObject *>(textureObject))
        return t->IsVertexTexture();
#endif
    const ILuPassChildFields *f = Fields(textureObject);
    return f && f->IsVertexTexture();
}

// Accepts a child of any kind: a cast that fails just passes it on to the next. A result of 0 does
// not tell a child in slot 0 from one without a slot.
int GetSlotIndex(LuNode *child)
{
    if (!child)
        return 0;
#ifdef LU_PASS_HAS_TEXTURE_OBJECT
    if (LuTextureObject *t = dynamic_cast<LuTextureObject *>(child))
        return t->GetStageIndex();
#endif
#ifdef LU_PASS_HAS_LIGHT_OBJECT
    if (LuLightObject *l = dynamic_cast<LuLightObject *>(child))
        return l->GetIndex();
#endif
#ifdef LU_PASS_HAS_MATERIAL_OBJECT
    if (LuMaterialObject *m = dynamic_cast<LuMaterialObject *>(child))
        return m->GetIndex();
#endif
#ifdef LU_PASS_HAS_RENDER_TARGET
    if (LuRenderTarget *r = dynamic_cast<LuRenderTarget *>(child))
        return r->GetIndex();
#endif
    const ILuPassChildFields *f = Fields(child);
    return f ? f->GetSlotIndex() : 0;
}

// Tries the classes in the same order as GetSlotIndex, so an index is written where it will be
// read back. A class added to one function belongs in the other too.
void SetSlotIndex(LuNode *child, int index)
{
    if (!child)
        return;
#ifdef LU_PASS_HAS_TEXTURE_OBJECT
    if (LuTextureObject *t = dynamic_cast<LuTextureObject *>(child)) {
        t->SetStageIndex(index);
        return;
    }
#endif
#ifdef LU_PASS_HAS_LIGHT_OBJECT
    if (LuLightObject *l = dynamic_cast<LuLightObject *>(child)) {
        l->SetIndex(index);
        return;
    }
#endif
#ifdef LU_PASS_HAS_MATERIAL_OBJECT
    if (LuMaterialObject *m = dynamic_cast<LuMaterialObject *>(child)) {
        m->SetIndex(index);
        return;
    }
#endif
#ifdef LU_PASS_HAS_RENDER_TARGET
    if (LuRenderTarget *r = dynamic_cast<LuRenderTarget *>(child)) {
        r->SetIndex(index);
        return;
    }
#endif
    // Casts directly because Fields returns a const pointer, through which the setter could not be
    // called.
    if (ILuPassChildFields *f = dynamic_cast<ILuPassChildFields *>(child))
        f->SetSlotIndex(index);
}

bool IsRenderToScreen(LuNode *renderTarget)
{
    if (!renderTarget || !renderTarget->IsKindOf(u"LuRenderTarget"))
        return false;
#ifdef LU_PASS_HAS_RENDER_TARGET
    if (LuRenderTarget *r = dynamic_cast<LuRenderTarget *>(renderTarget))
        return r->IsRenderToScreen();
#endif
    const ILuPassChildFields *f = Fields(renderTarget);
    return f && f->IsRenderToScreen();
}

int GetRegister(LuNode *constant)
{
    if (!constant)
        return -1;
#ifdef LU_PASS_HAS_SHADER_CONSTANT
    if (LuShaderConstant *c = dynamic_cast<LuShaderConstant *>(constant))
        return c->GetRegister();
#endif
    const ILuPassChildFields *f = Fields(constant);
    // The fallback is -1, not 0, so that a constant in register 0 stays distinct from a node
    // without a register.
    return f ? f->GetRegister() : -1;
}

LuNode *GetReferencedNode(LuNode *reference)
{
    if (!reference)
        return nullptr;
#ifdef LU_PASS_HAS_STREAM_MAP_REFERENCE
    if (LuStreamMapReference *s = dynamic_cast<LuStreamMapReference *>(reference))
        return s->GetReference();
#endif
#ifdef LU_PASS_HAS_MODEL_REFERENCE
    if (LuModelReference *m = dynamic_cast<LuModelReference *>(reference))
        return m->GetReference();
#endif
    const ILuPassChildFields *f = Fields(reference);
    // Null covers both an unbound reference and a node that is no reference at all.
    return f ? f->GetReferencedNode() : nullptr;
}

} // namespace LuPassChild
