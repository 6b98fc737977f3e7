/*
 * Writes a model's mesh hierarchy as a text .x file. LuGfxSaveToXFile turns each top-level mesh
 * model into a tree of frames, each with a transform and, where the model has primitives, a mesh.
 * Within a mesh the vertex declaration is built first, because its offsets and stride size the
 * vertex buffer and steer the copying. The finished tree is turned into text in memory and then
 * written in one go.
 */
#include "LuGfxXFile.h"

#include "LuGfxCopy.h"
#include "LuGfxXFrame.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPath.h"

#include <cstring>

namespace {

// The channels a .x mesh carries, in declaration order: usage, usage index, core data type,
// declaration type and float count.
struct Channel
{
    LuStreamChannelUsageType usage;
    int usageIndex;
    LuStreamChannelDataType dataType;
    uint8_t declType;
    int floats;
};

// The order here fixes the layout of a vertex. floats must agree with both type columns, since
// offsets and copy sizes are computed from it.
const Channel kChannels[] = {
    {LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3, LU_D3DDECLTYPE_FLOAT3, 3},
    {LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, LU_D3DDECLTYPE_FLOAT3, 3},
    {LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2, LU_D3DDECLTYPE_FLOAT2, 2},
    {LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2, LU_D3DDECLTYPE_FLOAT2, 2},
};

// Indices above this need 32-bit index storage.
constexpr uint32_t kMaxIndex16 = 0xFFFF;

void BuildVertexDeclaration(const LuMeshModel &model, LuGfxXMesh &mesh)
{
    // Channels the model lacks take no space. Position, normal and one texture coordinate lie at
    // 0, 12 and 24 with a stride of 32; without the normal the coordinate moves to 12 and the
    // stride is 20.
    uint16_t offset = 0;
    for (const Channel &channel : kChannels) {
        if (!model.GetVertexArray()->GetVertexElementArray(channel.usage, channel.usageIndex,
                                                           channel.dataType)) {
            continue;
        }
        LuD3DVertexElement9 element = {0,
                                       offset,
                                       channel.declType,
                                       LU_D3DDECLMETHOD_DEFAULT,
                                       uint8_t(channel.usage),
                                       uint8_t(channel.usageIndex)};
        mesh.declaration.push_back(element);
        offset = uint16_t(offset + channel.floats * sizeof(float));
    }
    mesh.declaration.push_back(LU_D3DDECL_END);
    mesh.stride = offset;
}

bool CopyVerticesToMesh(const LuMeshModel &model, LuGfxXMesh &mesh)
{
    for (const Channel &channel : kChannels) {
        const LuVertexElementArray *array = model.GetVertexArray()->GetVertexElementArray(
            channel.usage, channel.usageIndex, channel.dataType);
        const LuD3DVertexElement9 *element =
            mesh.FindElement(uint8_t(channel.usage), uint8_t(channel.usageIndex), channel.declType);
        if (!array || !element) {
            continue;
        }
        // A channel with too few vertices, no buffer or too small a stride fails the whole mesh,
        // since the copy below would read beyond its data.
        if (array->GetNumVertices() < int(mesh.numVertices) || !array->GetBuffer() ||
            array->GetStridePerVertex() < int(channel.floats * sizeof(float))) {
            return false;
        }
        for (uint32_t v = 0; v < mesh.numVertices; ++v) {
            // With a stride of 32 and the normal at offset 12, the normal of vertex 2 goes to byte
            // 2 x 32 + 12 = 76.
            std::memcpy(mesh.vertices.data() + size_t(v) * mesh.stride + element->Offset,
                        array->GetBuffer(int(v)), channel.floats * sizeof(float));
        }
    }
    return true;
}

void CopyIndicesToMesh(const LuMeshModel &model, LuGfxXMesh &mesh)
{
    for (uint32_t i = 0; i < mesh.numFaces; ++i) {
        // Point and line primitives name fewer than three vertices; the rest stays 0.
        unsigned int face[3] = {0, 0, 0};
        model.GetIndicesForPrimitive(int(i), face);
        for (int k = 0; k < 3; ++k) {
            mesh.indices[size_t(i) * 3 + k] = mesh.indices32 ? face[k] : (face[k] & kMaxIndex16);
        }
    }
}

bool CreateFrameMesh(const LuMeshModel &model, LuGfxXFrame &frame)
{
    const int vertices = model.GetVertexArray()->GetNumVertices();
    if (vertices <= 0) {
        return false;
    }
    std::unique_ptr<LuGfxXMesh> mesh = std::make_unique<LuGfxXMesh>();
    BuildVertexDeclaration(model, *mesh);
    mesh->numVertices = uint32_t(vertices);
    mesh->numFaces = uint32_t(model.GetNumPrimitives());
    // The highest index decides, not the count: 65536 vertices still fit 16 bits, 65537 do not.
    // The test for no vertices above keeps the subtraction from wrapping around.
    mesh->indices32 = mesh->numVertices - 1 > kMaxIndex16;
    mesh->vertices.assign(size_t(mesh->numVertices) * mesh->stride, 0);
    mesh->indices.assign(size_t(mesh->numFaces) * 3, 0);
    if (!CopyVerticesToMesh(model, *mesh)) {
        return false;
    }
    CopyIndicesToMesh(model, *mesh);
    // The frame receives its mesh only once it is complete; on the failures above it is left
    // without one.
    frame.mesh = std::move(mesh);
    return true;
}

std::unique_ptr<LuGfxXFrame> BuildFrameFromModel(const LuMeshModel &model)
{
    std::unique_ptr<LuGfxXFrame> frame = std::make_unique<LuGfxXFrame>();
    LuGfxConvertMatrix(frame->transform, model.GetLocalTM());
    // A model without primitives still becomes a frame, which keeps its transform for its
    // children. If a mesh cannot be made the model is dropped together with everything below it,
    // as the children are visited only afterwards.
    if (model.GetNumPrimitives() > 0 && !CreateFrameMesh(model, *frame)) {
        return nullptr;
    }
    for (auto child = model.BeginChildren(); child != model.EndChildren(); ++child) {
        if (std::unique_ptr<LuGfxXFrame> made = BuildFrameFromModel(**child)) {
            frame->children.push_back(std::move(made));
        }
    }
    return frame;
}

LuGfxXFrameList BuildFrameList(const LuMeshModelContainer &container)
{
    LuGfxXFrameList frames;
    for (auto model = container.BeginModel(); model != container.EndModel(); ++model) {
        if (std::unique_ptr<LuGfxXFrame> frame = BuildFrameFromModel(**model)) {
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

// A frame name must be one token of the file: letters, digits and '_', not starting with a
// digit. Other characters become '_'.
std::string FrameName(const LuString<LuWChar> &nodeName)
{
    // The loop works on UTF-8 bytes, so a letter outside ASCII becomes one '_' per byte. "2
    // wheels" becomes "_2_wheels", and an empty name stays empty.
    std::string name = LuUtf16ToUtf8(nodeName.GetBuffer());
    for (char &c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') {
            c = '_';
        }
    }
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        name.insert(name.begin(), '_');
    }
    return name;
}

} // namespace

bool LuGfxSaveToXFile(const char16_t *fileName, LuModelData *model)
{
    if (!fileName || !fileName[0] || !model || !model->GetMeshContainer()) {
        return false;
    }
    LuGfxXFrameList frames = BuildFrameList(*model->GetMeshContainer());
    // Leaving here means that a model with nothing to save does not touch an existing file.
    if (frames.empty()) {
        return false;
    }
    // Only the first top-level frame is given the model's name; front() relies on the list not
    // being empty.
    frames.front()->name = FrameName(model->GetName());
    const std::string text = LuGfxWriteXText(frames);
    return LuPathWriteFileReplacing(fileName, text.data(), text.size());
}
