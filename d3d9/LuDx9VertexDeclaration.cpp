/*
 * Translates vertex layouts into GL vertex array state. Create checks an element list, keeps a
 * copy and builds the vertex array from it; RestoreGL builds it again from the same copy when none
 * is held. LuDx9FvfToElements produces a list of the same form from a format code. Both paths rely
 * on one type table for sizes, and the vertex array uses one fixed mapping from semantics to
 * attribute locations.
 */
#include "LuDx9VertexDeclaration.h"

#include <epoxy/gl.h>

// The type value is the index into the table, so the entries must stay in the order of the type
// numbers. The 17 entries cover 0 to 16; for larger values *info is left as it was.
bool LuDx9GetDeclTypeInfo(uint32_t type, LuDx9DeclTypeInfo *info)
{
    // UDEC3 and DEC3N are fed as 4-component packed types (GL has no 3-component packed
    // attribute): their w is the 2-bit field rather than 1.
    static const LuDx9DeclTypeInfo kTypes[] = {
        {4, 1, GL_FLOAT, false},                       // FLOAT1
        {8, 2, GL_FLOAT, false},                       // FLOAT2
        {12, 3, GL_FLOAT, false},                      // FLOAT3
        {16, 4, GL_FLOAT, false},                      // FLOAT4
        {4, GL_BGRA, GL_UNSIGNED_BYTE, true},          // D3DCOLOR (bytes B, G, R, A)
        {4, 4, GL_UNSIGNED_BYTE, false},               // UBYTE4
        {4, 2, GL_SHORT, false},                       // SHORT2
        {8, 4, GL_SHORT, false},                       // SHORT4
        {4, 4, GL_UNSIGNED_BYTE, true},                // UBYTE4N
        {4, 2, GL_SHORT, true},                        // SHORT2N
        {8, 4, GL_SHORT, true},                        // SHORT4N
        {4, 2, GL_UNSIGNED_SHORT, true},               // USHORT2N
        {8, 4, GL_UNSIGNED_SHORT, true},               // USHORT4N
        {4, 4, GL_UNSIGNED_INT_2_10_10_10_REV, false}, // UDEC3
        {4, 4, GL_INT_2_10_10_10_REV, true},           // DEC3N
        {4, 2, GL_HALF_FLOAT, false},                  // FLOAT16_2
        {8, 4, GL_HALF_FLOAT, false},                  // FLOAT16_4
    };
    if (type >= sizeof(kTypes) / sizeof(kTypes[0]) || !info) {
        return false;
    }
    *info = kTypes[type];
    return true;
}

// Hands out locations 0 to 15. Position and transformed position share 0, colours take 2 and 3,
// texture coordinates 4 to 11; texture coordinate 3, for example, gets 7.
int LuDx9AttributeLocation(uint32_t usage, uint32_t usageIndex)
{
    switch (usage) {
    case LU_D3DDECLUSAGE_POSITION:
    case LU_D3DDECLUSAGE_POSITIONT:
        return usageIndex == 0 ? 0 : -1;
    case LU_D3DDECLUSAGE_NORMAL:
        return usageIndex == 0 ? 1 : -1;
    case LU_D3DDECLUSAGE_COLOR:
        return usageIndex < 2 ? 2 + int(usageIndex) : -1;
    case LU_D3DDECLUSAGE_TEXCOORD:
        return usageIndex < 8 ? 4 + int(usageIndex) : -1;
    case LU_D3DDECLUSAGE_TANGENT:
        return usageIndex == 0 ? 12 : -1;
    case LU_D3DDECLUSAGE_BINORMAL:
        return usageIndex == 0 ? 13 : -1;
    case LU_D3DDECLUSAGE_BLENDWEIGHT:
        return usageIndex == 0 ? 14 : -1;
    case LU_D3DDECLUSAGE_BLENDINDICES:
        return usageIndex == 0 ? 15 : -1;
    default:
        return -1;
    }
}

// On failure the list may already hold some elements, without an end marker, and *stride is not
// written.
bool LuDx9FvfToElements(uint32_t fvf, std::vector<LuD3DVertexElement9> &elements, uint32_t *stride)
{
    elements.clear();
    uint16_t offset = 0;
    // Each call places its element where the previous one ended, in stream 0, so the order of the
    // calls below is the memory layout of the vertex.
    auto add = [&](uint8_t type, uint8_t usage, uint8_t index) {
        LuDx9DeclTypeInfo info;
        LuDx9GetDeclTypeInfo(type, &info);
        elements.push_back({0, offset, type, LU_D3DDECLMETHOD_DEFAULT, usage, index});
        offset = uint16_t(offset + info.bytes);
    };
    // The upper 16 bits hold the texture coordinate sizes, two bits for each of eight sets.
    const uint32_t known = LU_D3DFVF_POSITION_MASK | LU_D3DFVF_NORMAL | LU_D3DFVF_PSIZE |
                           LU_D3DFVF_DIFFUSE | LU_D3DFVF_SPECULAR | LU_D3DFVF_TEXCOUNT_MASK |
                           0xFFFF0000u;
    if (fvf & ~known) {
        return false;
    }
    switch (fvf & LU_D3DFVF_POSITION_MASK) {
    case LU_D3DFVF_XYZ:
        add(LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_POSITION, 0);
        break;
    case LU_D3DFVF_XYZRHW:
        add(LU_D3DDECLTYPE_FLOAT4, LU_D3DDECLUSAGE_POSITIONT, 0);
        break;
    default:
        return false; // no position, or blend weights
    }
    if (fvf & LU_D3DFVF_NORMAL) {
        add(LU_D3DDECLTYPE_FLOAT3, LU_D3DDECLUSAGE_NORMAL, 0);
    }
    // Point size has no attribute location, but its four bytes still have to be counted or every
    // later offset would be wrong.
    if (fvf & LU_D3DFVF_PSIZE) {
        add(LU_D3DDECLTYPE_FLOAT1, LU_D3DDECLUSAGE_PSIZE, 0);
    }
    if (fvf & LU_D3DFVF_DIFFUSE) {
        add(LU_D3DDECLTYPE_D3DCOLOR, LU_D3DDECLUSAGE_COLOR, 0);
    }
    if (fvf & LU_D3DFVF_SPECULAR) {
        add(LU_D3DDECLTYPE_D3DCOLOR, LU_D3DDECLUSAGE_COLOR, 1);
    }
    const uint32_t texCount = (fvf & LU_D3DFVF_TEXCOUNT_MASK) >> LU_D3DFVF_TEXCOUNT_SHIFT;
    // The size bits describe only eight sets; a higher count would shift past them.
    if (texCount > 8) {
        return false;
    }
    for (uint32_t i = 0; i < texCount; ++i) {
        // D3DFVF_TEXCOORDSIZEn: 0 two floats, 1 three, 2 four, 3 one.
        static const uint8_t kSizes[4] = {LU_D3DDECLTYPE_FLOAT2, LU_D3DDECLTYPE_FLOAT3,
                                          LU_D3DDECLTYPE_FLOAT4, LU_D3DDECLTYPE_FLOAT1};
        // Set 1 reads bits 18 and 19. A position, a normal and one two-float set give offsets 0,
        // 12 and 24 and a stride of 32.
        add(kSizes[(fvf >> (16 + 2 * i)) & 3], LU_D3DDECLUSAGE_TEXCOORD, uint8_t(i));
    }
    elements.push_back(LU_D3DDECL_END);
    if (stride) {
        *stride = offset;
    }
    return true;
}

namespace {
uint64_t g_nextDeclarationSerial = 1;
}

LuDx9VertexDeclaration::LuDx9VertexDeclaration(LuDx9Device *device)
    : LuDx9Resource(device, LuD3DResourceType(0), LU_D3DPOOL_MANAGED, true)
    , m_serial(g_nextDeclarationSerial++)
{}

LuDx9VertexDeclaration::~LuDx9VertexDeclaration()
{
    ReleaseGL();
}

// The element list is kept, which is what lets RestoreGL build the array again.
void LuDx9VertexDeclaration::ReleaseGL()
{
    m_vao.Reset();
}

bool LuDx9VertexDeclaration::Create(const LuD3DVertexElement9 *elements)
{
    const size_t kMaxElements = 64;
    m_elements.clear();
    uint32_t seen[16] = {}; // usage -> bit per usage index (0-31)
    // The list has no length, so the bound stops the search when the end marker is absent. The
    // elements pointer must not be null.
    for (size_t i = 0;; ++i) {
        if (i > kMaxElements) {
            return false;
        }
        const LuD3DVertexElement9 &e = elements[i];
        // Tested before the type, since the end marker's own type is not in the table and would be
        // rejected.
        if (e.Stream == 0xFF) {
            break;
        }
        LuDx9DeclTypeInfo info;
        if (e.Stream >= LU_DX9_MAX_STREAMS || !LuDx9GetDeclTypeInfo(e.Type, &info) ||
            e.Usage > LU_D3DDECLUSAGE_SAMPLE || e.UsageIndex >= 32 || (e.Offset & 3) ||
            e.Method != LU_D3DDECLMETHOD_DEFAULT) {
            return false;
        }
        // The checks above keep both the array index and the shift in range. Texture coordinate 3
        // sets bit 3 of its usage's entry; meeting it again fails, even in another stream.
        if (seen[e.Usage] & (1u << e.UsageIndex)) {
            return false;
        }
        seen[e.Usage] |= 1u << e.UsageIndex;
        m_elements.push_back(e);
    }
    m_elements.push_back(LU_D3DDECL_END);
    return CreateVertexArray();
}

void LuDx9VertexDeclaration::AbandonGL()
{
    m_vao.Release();
}

void LuDx9VertexDeclaration::RestoreGL()
{
    if (!m_vao) {
        CreateVertexArray();
    }
}

// Uses the direct state calls, so the vertex array currently bound in the context is not
// disturbed.
bool LuDx9VertexDeclaration::CreateVertexArray()
{
    GLuint name = 0;
    glCreateVertexArrays(1, &name);
    m_vao.Reset(name);
    m_streamMask = 0;
    m_hasPositionT = false;
    m_hasColor[0] = m_hasColor[1] = false;
    m_texCoordMask = 0;
    // A new vertex array has no buffers attached. Serials kept from an earlier one would make
    // those bindings look current when they are not.
    for (uint32_t stream = 0; stream < LU_DX9_MAX_STREAMS; ++stream) {
        m_streamExtent[stream] = 0;
        m_boundSerial[stream] = 0;
        m_boundOffset[stream] = 0;
        m_boundStride[stream] = 0;
    }
    m_boundIndexSerial = 0;
    for (const LuD3DVertexElement9 &e : m_elements) {
        if (e.Stream == 0xFF) {
            break;
        }
        const int location = LuDx9AttributeLocation(e.Usage, e.UsageIndex);
        // Unread elements stay in m_elements but add nothing to the stream mask or extent.
        if (location < 0) {
            continue;
        }
        LuDx9DeclTypeInfo info;
        LuDx9GetDeclTypeInfo(e.Type, &info);
        glEnableVertexArrayAttrib(m_vao.Get(), GLuint(location));
        // The offset is relative to the vertex, and the attribute is tied to the binding point
        // numbered like its stream. Unnormalized integers reach the shader as plain floats: a
        // UBYTE4 byte of 255 reads as 255.0, a UBYTE4N one as 1.0.
        glVertexArrayAttribFormat(m_vao.Get(), GLuint(location), info.components, info.glType,
                                  info.normalized ? GL_TRUE : GL_FALSE, e.Offset);
        glVertexArrayAttribBinding(m_vao.Get(), GLuint(location), e.Stream);
        m_streamMask |= 1u << e.Stream;
        // Keeps the furthest end, not a sum, so elements may come in any order: 12 bytes at 0 and
        // 8 bytes at 24 give 32.
        if (e.Offset + info.bytes > m_streamExtent[e.Stream]) {
            m_streamExtent[e.Stream] = e.Offset + info.bytes;
        }
        if (e.Usage == LU_D3DDECLUSAGE_POSITIONT) {
            m_hasPositionT = true;
        } else if (e.Usage == LU_D3DDECLUSAGE_COLOR) {
            // The index is 0 or 1 here, because higher colour indices have no location and were
            // skipped.
            m_hasColor[e.UsageIndex] = true;
        } else if (e.Usage == LU_D3DDECLUSAGE_TEXCOORD) {
            m_texCoordMask |= 1u << e.UsageIndex;
        }
    }
    return bool(m_vao);
}

// *count is only written, never read as a capacity: the caller's array must hold the whole list
// with its end marker, so its size is best asked for first.
LuHResult LuDx9VertexDeclaration::GetDeclaration(LuD3DVertexElement9 *elements, uint32_t *count)
{
    if (!count) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (elements) {
        for (size_t i = 0; i < m_elements.size(); ++i) {
            elements[i] = m_elements[i];
        }
    }
    *count = uint32_t(m_elements.size());
    return LU_D3D_OK;
}
