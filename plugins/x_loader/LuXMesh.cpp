/*
 * Answers two lookups on vertex declarations: how many bytes an element type takes, and which
 * element comes first for a given usage and usage index.
 */
#include "LuXMesh.h"

uint32_t LuXDeclTypeSize(uint32_t type)
{
    static const uint32_t sizes[LU_XDECL_TYPE_COUNT] = {4, 8, 12, 16, 4, 4, 4, 8, 4,
                                                        4, 8, 4,  8,  4, 4, 4, 8};
    return type < LU_XDECL_TYPE_COUNT ? sizes[type] : 0;
}

const LuXVertexElement *LuXMesh::FindElement(uint32_t usage, uint32_t usageIndex) const
{
    for (const LuXVertexElement &element : declaration) {
        if (element.usage == usage && element.usageIndex == usageIndex)
            return &element;
    }
    return nullptr;
}
