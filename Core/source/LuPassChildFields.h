// The few fields of a pass's typed children that the pass, the effect and the workspace read or
// renumber: the kind of a shader, the slot indices of texture, light and material objects and
// render targets, the vertex-texture mark, the screen flag of a render target, the register of a
// shader constant and the node a reference resolves to.
//
// Those classes live in their own files. Each query below uses the class's own accessor when the
// class is part of the library; a node of another class that stands in one of those places (it
// carries the type chain and implements ILuPassChildFields) answers through the interface. Any
// other node answers with the neutral value given beside each query.
#pragma once

#include "LuCoreAPI.h"

class LuNode;

class LU_CORE_API ILuPassChildFields
{
public:
    virtual ~ILuPassChildFields();

    virtual bool IsPixelShader() const { return false; }
    virtual bool IsVertexTexture() const { return false; }
    // Stage index of a texture object, slot index of a light or material object or render target.
    virtual int GetSlotIndex() const { return 0; }
    virtual void SetSlotIndex(int) {}
    virtual bool IsRenderToScreen() const { return false; }
    virtual int GetRegister() const { return -1; }
    // The node a stream-map or model reference is bound to.
    virtual LuNode *GetReferencedNode() const { return nullptr; }
};

namespace LuPassChild {

// False for anything that is not a pixel shader.
LU_CORE_API bool IsPixelShader(LuNode *shader);
// False for anything that is not a texture object marked as a vertex texture.
LU_CORE_API bool IsVertexTexture(LuNode *textureObject);
// 0 for a node without a slot.
LU_CORE_API int GetSlotIndex(LuNode *child);
// Stores only; nothing for a node without a slot.
LU_CORE_API void SetSlotIndex(LuNode *child, int index);
// False for anything that is not a render target drawing to the screen.
LU_CORE_API bool IsRenderToScreen(LuNode *renderTarget);
// -1 for a node without a register.
LU_CORE_API int GetRegister(LuNode *constant);
// The stream map or model that a reference is bound to; null when unbound or not a reference.
LU_CORE_API LuNode *GetReferencedNode(LuNode *reference);

} // namespace LuPassChild
