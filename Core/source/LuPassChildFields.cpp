#include "LuPassChildFields.h"

#include "LuNode.h"

#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuRenderTarget.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"

ILuPassChildFields::~ILuPassChildFields() = default;

namespace {

const ILuPassChildFields *Fields(LuNode *node)
{
    return dynamic_cast<const ILuPassChildFields *>(node);
}

} // namespace

namespace LuPassChild {

bool IsPixelShader(LuNode *shader)
{
    if (!shader || !shader->IsKindOf(u"LuShader"))
        return false;
    if (dynamic_cast<LuShader *>(shader))
        return !shader->IsVertexStageNode();
    const ILuPassChildFields *f = Fields(shader);
    return f && f->IsPixelShader();
}

bool IsVertexTexture(LuNode *textureObject)
{
    if (!textureObject || !textureObject->IsKindOf(u"LuTextureObject"))
        return false;
    if (textureObject->IsVertexStageNode())
        return true;
    const ILuPassChildFields *f = Fields(textureObject);
    return f && f->IsVertexTexture();
}

int GetSlotIndex(LuNode *child)
{
    if (!child)
        return 0;
    // Texture, light and material objects and render targets keep their slot in the node base's
    // slot accessors; a pass is not one of the children numbered here.
    int slot = 0;
    if (!child->IsKindOf(u"LuPass") && child->GetSlotIndex(&slot))
        return slot;
    const ILuPassChildFields *f = Fields(child);
    return f ? f->GetSlotIndex() : 0;
}

void SetSlotIndex(LuNode *child, int index)
{
    if (!child)
        return;
    int slot = 0;
    if (!child->IsKindOf(u"LuPass") && child->GetSlotIndex(&slot)) {
        child->SetSlotIndex(index);
        return;
    }
    if (ILuPassChildFields *f = dynamic_cast<ILuPassChildFields *>(child))
        f->SetSlotIndex(index);
}

bool IsRenderToScreen(LuNode *renderTarget)
{
    if (!renderTarget || !renderTarget->IsKindOf(u"LuRenderTarget"))
        return false;
    if (LuRenderTarget *r = dynamic_cast<LuRenderTarget *>(renderTarget))
        return r->IsRenderToScreen();
    const ILuPassChildFields *f = Fields(renderTarget);
    return f && f->IsRenderToScreen();
}

int GetRegister(LuNode *constant)
{
    if (!constant)
        return -1;
    if (LuShaderConstant *c = dynamic_cast<LuShaderConstant *>(constant))
        return c->GetRegister();
    const ILuPassChildFields *f = Fields(constant);
    return f ? f->GetRegister() : -1;
}

LuNode *GetReferencedNode(LuNode *reference)
{
    if (!reference)
        return nullptr;
    if (LuStreamMapReference *s = dynamic_cast<LuStreamMapReference *>(reference))
        return s->GetReference();
    if (LuModelReference *m = dynamic_cast<LuModelReference *>(reference))
        return m->GetReference();
    const ILuPassChildFields *f = Fields(reference);
    return f ? f->GetReferencedNode() : nullptr;
}

} // namespace LuPassChild
