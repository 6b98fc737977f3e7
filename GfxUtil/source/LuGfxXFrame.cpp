/*
 * Turns a tree of frames into the text of a .x file. LuGfxWriteXText writes the header and hands
 * each top-level frame to WriteFrame, which writes the transform, the mesh if there is one, and
 * then calls itself for the children. All of them append to one XText, and the depth they pass
 * along sets only the indent. WriteMesh asks FindElement where each kind of data lies in a vertex,
 * and the small readers fetch the values from the raw vertex bytes.
 */
#include "LuGfxXFrame.h"

#include "LuFormat.h"

#include <cstring>

namespace {

// One running text with an indent of one blank per level.
class XText
{
public:
    void Line(int depth, const std::string &text)
    {
        // The cast needs a depth of zero or more; depths start at 0 in LuGfxWriteXText and only
        // grow on the way down.
        m_text.append(size_t(depth), ' ');
        m_text += text;
        m_text += '\n';
    }
    std::string &Text() { return m_text; }

private:
    std::string m_text;
};

std::string Float(float value)
{
    // The longest float in this form has a sign, 39 digits, a point and six decimals, 47
    // characters, so 64 hold it with its terminator.
    char buffer[64];
    LuFormat(buffer, int(sizeof(buffer)), "%f", double(value));
    return buffer;
}

std::string Unsigned(uint32_t value)
{
    char buffer[16];
    LuFormat(buffer, int(sizeof(buffer)), "%u", value);
    return buffer;
}

float ReadFloat(const LuGfxXMesh &mesh, uint32_t vertex, const LuD3DVertexElement9 &element,
                int component)
{
    // Vertex bytes carry no alignment promise, hence memcpy instead of a pointer cast. With a
    // stride of 32 and an offset of 12, component 1 of vertex 2 starts at byte 2 * 32 + 12 + 4 =
    // 80. Widening to size_t first keeps the product from wrapping at 32 bits.
    float value = 0.0f;
    std::memcpy(&value,
                mesh.vertices.data() + size_t(vertex) * mesh.stride + element.Offset +
                    size_t(component) * sizeof(float),
                sizeof(float));
    return value;
}

uint32_t ReadBits(const LuGfxXMesh &mesh, uint32_t vertex, const LuD3DVertexElement9 &element,
                  int component)
{
    uint32_t value = 0;
    std::memcpy(&value,
                mesh.vertices.data() + size_t(vertex) * mesh.stride + element.Offset +
                    size_t(component) * sizeof(uint32_t),
                sizeof(uint32_t));
    return value;
}

// "a;b;c;" for one vertex of a float element, followed by ',' or, after the last, ';'.
std::string Vector(const LuGfxXMesh &mesh, uint32_t vertex, const LuD3DVertexElement9 *element,
                   int components)
{
    std::string text;
    for (int c = 0; c < components; ++c) {
        // A missing element gives zeros, so the list still has one entry per vertex as its count
        // announces. Of two vertices, the first ends in ";," and the last in ";;".
        text += Float(element ? ReadFloat(mesh, vertex, *element, c) : 0.0f);
        text += ';';
    }
    text += vertex + 1 < mesh.numVertices ? ',' : ';';
    return text;
}

void WriteFaces(XText &out, int depth, const LuGfxXMesh &mesh)
{
    out.Line(depth, Unsigned(mesh.numFaces) + ";");
    for (uint32_t f = 0; f < mesh.numFaces; ++f) {
        // The leading 3 is the corner count of the face. Triangle 0, 1, 2 becomes "3;0,1,2;," or,
        // as the last one, "3;0,1,2;;".
        out.Line(depth, "3;" + Unsigned(mesh.indices[size_t(f) * 3]) + "," +
                            Unsigned(mesh.indices[size_t(f) * 3 + 1]) + "," +
                            Unsigned(mesh.indices[size_t(f) * 3 + 2]) + ";" +
                            (f + 1 < mesh.numFaces ? "," : ";"));
    }
}

void WriteMesh(XText &out, int depth, const LuGfxXMesh &mesh)
{
    // Type must match as well as usage: a normal stored in a packed type counts as absent and its
    // block is left out. Positions have no such test, because a mesh block cannot do without them.
    const LuD3DVertexElement9 *position =
        mesh.FindElement(LU_D3DDECLUSAGE_POSITION, 0, LU_D3DDECLTYPE_FLOAT3);
    const LuD3DVertexElement9 *normal =
        mesh.FindElement(LU_D3DDECLUSAGE_NORMAL, 0, LU_D3DDECLTYPE_FLOAT3);
    const LuD3DVertexElement9 *uv0 =
        mesh.FindElement(LU_D3DDECLUSAGE_TEXCOORD, 0, LU_D3DDECLTYPE_FLOAT2);
    const LuD3DVertexElement9 *uv1 =
        mesh.FindElement(LU_D3DDECLUSAGE_TEXCOORD, 1, LU_D3DDECLTYPE_FLOAT2);

    out.Line(depth, "Mesh {");
    out.Line(depth + 1, Unsigned(mesh.numVertices) + ";");
    for (uint32_t v = 0; v < mesh.numVertices; ++v) {
        out.Line(depth + 1, Vector(mesh, v, position, 3));
    }
    WriteFaces(out, depth + 1, mesh);

    if (normal) {
        out.Line(depth + 1, "MeshNormals {");
        out.Line(depth + 2, Unsigned(mesh.numVertices) + ";");
        for (uint32_t v = 0; v < mesh.numVertices; ++v) {
            out.Line(depth + 2, Vector(mesh, v, normal, 3));
        }
        // One normal per vertex: each face takes the normals of its vertices.
        WriteFaces(out, depth + 2, mesh);
        out.Line(depth + 1, "}");
    }
    if (uv0) {
        out.Line(depth + 1, "MeshTextureCoords {");
        out.Line(depth + 2, Unsigned(mesh.numVertices) + ";");
        for (uint32_t v = 0; v < mesh.numVertices; ++v) {
            out.Line(depth + 2, Vector(mesh, v, uv0, 2));
        }
        out.Line(depth + 1, "}");
    }
    if (uv1) {
        // The second set goes into the declaration data: one element (type FLOAT2, default
        // method, usage TEXCOORD, usage index 1) and two 32-bit words per vertex, the bits of
        // its two floats.
        out.Line(depth + 1, "DeclData {");
        out.Line(depth + 2, "1;");
        out.Line(depth + 2, Unsigned(LU_D3DDECLTYPE_FLOAT2) + ";" +
                                Unsigned(LU_D3DDECLMETHOD_DEFAULT) + ";" +
                                Unsigned(LU_D3DDECLUSAGE_TEXCOORD) + ";1;;");
        const uint32_t words = mesh.numVertices * 2;
        out.Line(depth + 2, Unsigned(words) + ";");
        for (uint32_t w = 0; w < words; ++w) {
            // Word w belongs to vertex w / 2, component w % 2, so word 5 is the second coordinate
            // of vertex 2. The bits are written as an integer: 1.0 appears as 1065353216.
            out.Line(depth + 2, Unsigned(ReadBits(mesh, w / 2, *uv1, int(w % 2))) +
                                    (w + 1 < words ? "," : ";"));
        }
        out.Line(depth + 1, "}");
    }
    out.Line(depth, "}");
}

void WriteFrame(XText &out, int depth, const LuGfxXFrame &frame)
{
    out.Line(depth, frame.name.empty() ? "Frame {" : "Frame " + frame.name + " {");
    out.Line(depth + 1, "FrameTransformMatrix {");
    std::string matrix;
    for (int i = 0; i < 16; ++i) {
        // Values go out row by row: i = 7 is row 1, column 3. The closing ";;" ends the array and
        // then the matrix holding it.
        matrix += Float(frame.transform.m[i / 4][i % 4]);
        matrix += i < 15 ? "," : ";;";
    }
    out.Line(depth + 2, matrix);
    out.Line(depth + 1, "}");
    if (frame.mesh) {
        WriteMesh(out, depth + 1, *frame.mesh);
    }
    // Children are written before the closing brace, since nesting is what makes them children in
    // the file.
    for (const std::unique_ptr<LuGfxXFrame> &child : frame.children) {
        WriteFrame(out, depth + 1, *child);
    }
    out.Line(depth, "}");
}

} // namespace

const LuD3DVertexElement9 *LuGfxXMesh::FindElement(uint8_t usage, uint8_t usageIndex,
                                                   uint8_t type) const
{
    for (const LuD3DVertexElement9 &element : declaration) {
        // Entries after the end marker are not part of the layout. The returned pointer refers
        // into the declaration vector and lasts only while that is unchanged.
        if (element.Type == LU_D3DDECLTYPE_UNUSED) {
            break;
        }
        if (element.Usage == usage && element.UsageIndex == usageIndex && element.Type == type) {
            return &element;
        }
    }
    return nullptr;
}

std::string LuGfxWriteXText(const LuGfxXFrameList &frames)
{
    XText out;
    out.Line(0, "xof 0303txt 0032");
    for (const std::unique_ptr<LuGfxXFrame> &frame : frames) {
        out.Line(0, "");
        WriteFrame(out, 0, *frame);
    }
    // Text() gives a reference to a member of the local object, so the return copies the string
    // out before that object goes. An empty list yields the header line alone.
    return out.Text();
}
