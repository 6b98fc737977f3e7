/*
 * Turns a model's mesh tree into Direct3D 9 vertex and index buffers, and a stream map into the
 * vertex declaration that reads them. A model resource walks the tree and builds one mesh object
 * per mesh model with primitives; each mesh packs its channels stream by stream and later binds
 * and draws its buffers. The mesh and the declaration work out stream numbers and channel offsets
 * separately, so both must count in the same way or the device reads the wrong bytes. Device
 * objects are held by raw pointer and given up through Release, which the destructors reach as
 * well.
 */
#include "LuPreviewDx9Model.h"

#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9VertexDeclaration.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuPreviewDx9Log.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <algorithm>
#include <cstring>

namespace {

const int kMaxPathChars = 2048;

std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

// Channels whose x is mirrored for a right-handed model: three floats of position, normal,
// tangent or binormal.
bool Mirrors(LuStreamChannel *channel)
{
    unsigned usage = channel->GetUsage();
    // The data type matters because the mirroring negates the first four bytes as a float, which
    // would corrupt a packed format.
    return channel->GetDataType() == LU_DATA_TYPE_FLOAT3 &&
           (usage == LU_USAGE_POSITION || usage == LU_USAGE_NORMAL || usage == LU_USAGE_TANGENT ||
            usage == LU_USAGE_BINORMAL);
}

} // namespace

// The values are mapped one by one because the numbering is not Direct3D's: here 4 is the fan and
// 5 the strip, while Direct3D puts the strip before the fan.
LuD3DPrimitiveType LuPreviewPrimitiveType(int type)
{
    switch (type) {
    case 0:
        return LU_D3DPT_POINTLIST;
    case 1:
        return LU_D3DPT_LINELIST;
    case 2:
        return LU_D3DPT_LINESTRIP;
    case 3:
        return LU_D3DPT_TRIANGLELIST;
    case 4:
        return LU_D3DPT_TRIANGLEFAN;
    case 5:
        return LU_D3DPT_TRIANGLESTRIP;
    default:
        return LuD3DPrimitiveType(-1);
    }
}

// --- one mesh ---

LuPreviewDx9Mesh::~LuPreviewDx9Mesh()
{
    Release();
}

// Can be called repeatedly, since it empties the list and nulls the index buffer. The counts and
// primitive type stay, but Draw then stops at the missing index buffer.
void LuPreviewDx9Mesh::Release()
{
    for (Stream &stream : m_streams)
        if (stream.buffer)
            stream.buffer->Release();
    m_streams.clear();
    if (m_indices) {
        m_indices->Release();
        m_indices = nullptr;
    }
}

// Checks the whole mesh first, then fills one vertex buffer per stream, then the index buffer.
// Every failure after the first buffer exists goes through Release, so a half-built mesh is never
// kept.
bool LuPreviewDx9Mesh::Build(LuMeshModel *model, LuStreamMap *streamMap,
                             const std::u16string &modelName, LuDx9Device *device, bool mirror)
{
    if (!model || !streamMap || !device)
        return false;
    // Dropping the old buffers here lets the same object be built again. A null argument returns
    // before this point and leaves them in place.
    Release();
    m_primitiveType = LuPreviewPrimitiveType(model->GetPrimitiveType());
    m_primitiveCount = model->GetNumPrimitives();
    if (m_primitiveCount <= 0) {
        LU_PREVIEW_LOG(u"No primitives found during rebuild of mesh for mesh model\n");
        return false;
    }
    LuVertexArray *vertices = model->GetVertexArray();
    if (!vertices) {
        LU_PREVIEW_LOG(u"ERROR: invalid vertex array for mesh model for mesh model\n");
        return false;
    }
    m_vertexCount = vertices->GetNumVertices();
    if (m_vertexCount <= 0) {
        LU_PREVIEW_LOG(u"No vertices found during rebuild of mesh for mesh model\n");
        return false;
    }
    // Indices are checked before any buffer is made: one naming a vertex the mesh does not
    // have would make the device read outside the vertex buffers.
    int indexCount = model->GetNumIndices();
    const unsigned int *indices = model->GetIndices();
    if (indexCount <= 0 || !indices)
        return false;
    // The cast to unsigned is exact because the vertex count is above zero here. With 8 vertices,
    // index 7 passes and index 8 refuses the whole mesh.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= unsigned(m_vertexCount)) {
            LuPreviewOutput(u"DirectX Preview Window: Error setting up model '%s': index %u lies "
                            u"outside the mesh's %d vertices.\n",
                            modelName.c_str(), indices[i], m_vertexCount);
            return false;
        }

    // Starts at -1 and is raised before any stream can be skipped. If the second of three streams
    // is empty, the buffers get numbers 0 and 2, matching the declaration.
    int streamNumber = -1;
    for (auto s = streamMap->BeginStreams(); s != streamMap->EndStreams(); ++s) {
        ++streamNumber;
        LuStream *stream = *s;
        // A stream without data gets no buffer but keeps its number: the declaration numbers
        // every stream of the map.
        if (!stream || stream->GetStride() <= 0)
            continue;
        int stride = stream->GetStride();
        Stream entry;
        entry.number = streamNumber;
        entry.stride = stride;
        uint32_t bytes = uint32_t(stride) * uint32_t(m_vertexCount);
        if (LuFailed(device->CreateVertexBuffer(bytes, LU_D3DUSAGE_WRITEONLY, 0, LU_D3DPOOL_MANAGED,
                                                &entry.buffer))) {
            LU_PREVIEW_LOG(u"FAILED to created vertex buffer in preview Dx9 mesh\n");
            Release();
            return false;
        }
        void *data = nullptr;
        if (LuFailed(entry.buffer->Lock(0, 0, &data, 0)) || !data) {
            LU_PREVIEW_LOG(u"FAILED to lock vertex buffer in preview Dx9 mesh\n");
            // This buffer is not in m_streams yet, so Release would miss it and it has to be given
            // up separately.
            entry.buffer->Release();
            Release();
            return false;
        }
        uint8_t *out = static_cast<uint8_t *>(data);
        // Zeroing first gives a defined value to whatever the channels do not fill: missing
        // channels, short elements and vertices beyond the end of the source data.
        std::memset(out, 0, bytes);
        int offset = 0;
        for (auto c = stream->BeginChannels(); c != stream->EndChannels(); ++c) {
            LuStreamChannel *channel = *c;
            int size = channel->GetSize();
            // Usage, usage index and data type must all match, so data stored under another type
            // counts as missing.
            const LuVertexElementArray *elements = vertices->GetVertexElementArray(
                LuStreamChannelUsageType(channel->GetUsage()), int(channel->GetUsageIndex()),
                LuStreamChannelDataType(channel->GetDataType()));
            // A missing or oversized channel is reported but does not fail the build; its bytes
            // stay zero and the mesh is still drawn.
            if (!elements) {
                LuPreviewOutput(u"DirectX Preview Window: Error setting up vertex data for model "
                                u"'%s': channel '%s' data is missing from the model.\n",
                                modelName.c_str(), channel->GetUsageString());
            } else if (offset + size > stride) {
                LuPreviewOutput(u"DirectX Preview Window: Error setting up vertex data for model "
                                u"'%s': channel '%s' at offset %d does not fit the stream's stride "
                                u"of %d bytes.\n",
                                modelName.c_str(), channel->GetUsageString(), offset, stride);
            } else {
                // Copies no more than both sides hold. A 12-byte channel fed from 8-byte elements
                // gets 8 bytes, and its last 4 stay zero.
                int elementSize = std::min(size, elements->GetStridePerVertex());
                // With 100 vertices but only 80 elements, the last 20 vertices keep zeros in this
                // channel.
                int count = std::min(m_vertexCount, elements->GetNumVertices());
                bool flipX = mirror && Mirrors(channel);
                for (int v = 0; v < count; ++v) {
                    // Vertices are interleaved: with a stride of 32 and an offset of 12, vertex 3
                    // is written at byte 3 * 32 + 12 = 108.
                    uint8_t *to = out + size_t(v) * stride + offset;
                    std::memcpy(to, elements->GetBuffer(v), size_t(elementSize));
                    if (flipX) {
                        float x;
                        // The float is moved with memcpy because the byte pointer need not be
                        // aligned for a float.
                        std::memcpy(&x, to, sizeof(x));
                        x = -x;
                        std::memcpy(to, &x, sizeof(x));
                    }
                }
            }
            // The declaration places every channel, present or not, after the ones before it.
            offset += size;
        }
        if (LuFailed(entry.buffer->Unlock())) {
            LU_PREVIEW_LOG(u"FAILED to unlock the vertex buffer for preview Dx9 mesh.\n");
            entry.buffer->Release();
            Release();
            return false;
        }
        // From here m_streams holds the buffer's reference, and Release gives it up.
        m_streams.push_back(entry);
    }

    m_index32 = false;
    // Up to 65535 vertices the highest index is 65534 and 16 bits are enough; from 65536 vertices
    // on the mesh uses 32-bit indices, if the device can take them.
    if (m_vertexCount >= 65536) {
        // Zeroed so that a failed query leaves MaxVertexIndex at 0, which refuses the mesh instead
        // of testing garbage.
        LuD3DCaps9 caps = {};
        device->GetDeviceCaps(&caps);
        if (caps.MaxVertexIndex < 0x10000) {
            Release();
            LuPreviewOutput(
                u"DirectX preview window: ERROR: cannot use model '%s' for rendering: \n",
                modelName.c_str());
            LuPreviewOutputText(u"\tFAILED to create the index buffer because your hardware "
                                u"doesn't support 32 bit indices and this model requires that "
                                u"capability.\n");
            return false;
        }
        m_index32 = true;
    }
    uint32_t indexSize = m_index32 ? 4 : 2;
    if (LuFailed(device->CreateIndexBuffer(indexSize * uint32_t(indexCount), LU_D3DUSAGE_WRITEONLY,
                                           m_index32 ? LU_D3DFMT_INDEX32 : LU_D3DFMT_INDEX16,
                                           LU_D3DPOOL_MANAGED, &m_indices))) {
        // Nulled so that the Release below does not touch whatever the failed call left in the
        // pointer.
        m_indices = nullptr;
        LU_PREVIEW_LOG(u"FAILED to create an nIndex buffer for preview dx9 mesh.\n");
        Release();
        return false;
    }
    void *data = nullptr;
    if (LuFailed(m_indices->Lock(0, 0, &data, 0)) || !data) {
        LU_PREVIEW_LOG(u"FAILED to lock the nIndex buffer for preview Dx9 mesh.\n");
        Release();
        return false;
    }
    // Only a triangle list has its indices in independent groups of three that can be reordered
    // one by one.
    bool swapWinding = mirror && m_primitiveType == LU_D3DPT_TRIANGLELIST;
    for (int i = 0; i < indexCount; ++i) {
        // Traced for the second triangle, indices 3 to 5: 3 reads from 3, 4 from 5, and 5 from 4.
        // The bound keeps an incomplete last group as it is: with 8 indices, i = 7 would need
        // index 8, so it is not swapped.
        int from = i;
        // (a, b, c) becomes (a, c, b): the x mirror turns the winding round.
        if (swapWinding && i % 3 != 0 && (i / 3) * 3 + 2 < indexCount)
            from = (i % 3 == 1) ? i + 1 : i - 1;
        unsigned int value = indices[from];
        if (m_index32)
            static_cast<uint32_t *>(data)[i] = value;
        else
            static_cast<uint16_t *>(data)[i] = uint16_t(value & 0xFFFF);
    }
    if (LuFailed(m_indices->Unlock())) {
        LU_PREVIEW_LOG(u"FAILED to unlock the nIndex buffer.\n");
        Release();
        return false;
    }
    return true;
}

// Binds each buffer to its stream number, then the indices, then draws. The vertex declaration is
// not set here, so the caller must have set the one built from the same stream map. Any failed
// binding abandons the draw, as the device would otherwise use buffers left from an earlier mesh.
void LuPreviewDx9Mesh::Draw(LuDx9Device *device)
{
    for (const Stream &stream : m_streams) {
        if (!stream.buffer)
            continue;
        if (LuFailed(device->SetStreamSource(uint32_t(stream.number), stream.buffer, 0,
                                             uint32_t(stream.stride)))) {
            LU_PREVIEW_LOG(u"FAILED to set the stream source for vertex buffer %p\n",
                           static_cast<void *>(stream.buffer));
            return;
        }
    }
    if (!m_indices)
        return;
    if (LuFailed(device->SetIndices(m_indices))) {
        LU_PREVIEW_LOG(u"FAILED to set indices using %p nIndex buffer\n",
                       static_cast<void *>(m_indices));
        return;
    }
    if (LuFailed(device->DrawIndexedPrimitive(m_primitiveType, 0, 0, uint32_t(m_vertexCount), 0,
                                              uint32_t(m_primitiveCount))))
        LU_PREVIEW_LOG(u"FAILED to draw the selected dx9 mesh (%p)\n", static_cast<void *>(this));
}

// --- model resources ---

LuPreviewDx9ModelResource::LuPreviewDx9ModelResource(LuModelData *model, LuStreamMap *streamMap)
    : m_model(model)
    , m_streamMap(streamMap)
{}

LuPreviewDx9ModelResource::~LuPreviewDx9ModelResource()
{
    Clear();
}

// Destroying the meshes also releases their buffers, through their destructors.
void LuPreviewDx9ModelResource::Clear()
{
    m_meshes.clear();
}

// The emptied meshes stay in the list and draw nothing; Build does not refill them but replaces
// them with new ones.
void LuPreviewDx9ModelResource::Release()
{
    for (auto &mesh : m_meshes)
        mesh->Release();
}

// A null device leaves the present meshes alone, while a model without a container ends up with
// none. One failing top-level mesh is reported and the loop goes on with the next.
void LuPreviewDx9ModelResource::Build(LuDx9Device *device)
{
    if (!device)
        return;
    Clear();
    LuMeshModelContainer *container = m_model ? m_model->GetMeshContainer() : nullptr;
    if (!container) {
        LuPreviewOutput(u"Mesh model '%s' doesn't contain any primitives.\n",
                        Name(m_model).c_str());
        return;
    }
    // A right-handed model is mirrored in x, and its triangle lists are rewound to match.
    bool mirror = m_model->GetOrientation() == LU_MODEL_ORIENTATION_RHS;
    for (auto it = container->BeginModel(); it != container->EndModel(); ++it)
        if (!AddMeshModel(device, *it, mirror))
            LuPreviewOutput(u"DirectX Preview window: Error building vertex buffers from one of "
                            u"child meshes contained in model '%s'\n",
                            Name(m_model).c_str());
    m_fileTime = 0;
    // This reads as (!length) == 0, so it holds for a name that is not empty: length 5 gives 0 ==
    // 0, length 0 gives 1 == 0. The time stays 0 when there is no name, no full path or no
    // readable file time.
    if (!m_model->GetFileName().GetLength() == 0) {
        LuWChar path[kMaxPathChars] = {};
        m_model->GetFullFileName(path, kMaxPathChars);
        int64_t seconds = 0;
        if (path[0] && LuPathGetModifiedTime(path, seconds))
            m_fileTime = seconds;
    }
}

// Only a null model or device returns false, and that ends the walk of the enclosing branches too.
// A mesh whose Build fails is dropped, yet its children are still visited and the result can be
// true.
bool LuPreviewDx9ModelResource::AddMeshModel(LuDx9Device *device, LuMeshModel *model, bool mirror)
{
    if (!model || !device)
        return false;
    // A node without primitives gets no mesh, but its children are still walked.
    if (model->GetNumPrimitives() > 0) {
        auto mesh = std::make_unique<LuPreviewDx9Mesh>();
        if (mesh->Build(model, m_streamMap, Name(m_model), device, mirror))
            m_meshes.push_back(std::move(mesh));
    }
    for (auto it = model->BeginChildren(); it != model->EndChildren(); ++it)
        if (!AddMeshModel(device, *it, mirror))
            return false;
    return true;
}

void LuPreviewDx9ModelResource::Draw(LuDx9Device *device)
{
    for (auto &mesh : m_meshes)
        mesh->Draw(device);
}

// --- vertex declarations ---

LuPreviewDx9StreamMapResource::LuPreviewDx9StreamMapResource(LuStreamMap *streamMap)
    : m_streamMap(streamMap)
{}

LuPreviewDx9StreamMapResource::~LuPreviewDx9StreamMapResource()
{
    Release();
}

// Elements and declaration go together, so GetElements never describes a declaration that has been
// released.
void LuPreviewDx9StreamMapResource::Release()
{
    if (m_declaration) {
        m_declaration->Release();
        m_declaration = nullptr;
    }
    m_elements.clear();
}

// The offsets must grow exactly as in LuPreviewDx9Mesh::Build: every channel adds its size,
// whether or not the model has data for it. A change to the layout in one place needs the same
// change in the other.
void LuPreviewDx9StreamMapResource::Build(LuDx9Device *device)
{
    Release();
    if (!device || !m_streamMap)
        return;
    uint16_t number = 0;
    // The number is raised in the loop header, so a null stream that is skipped still uses one up,
    // as it does in the mesh.
    for (auto s = m_streamMap->BeginStreams(); s != m_streamMap->EndStreams(); ++s, ++number) {
        LuStream *stream = *s;
        if (!stream)
            continue;
        int offset = 0;
        for (auto c = stream->BeginChannels(); c != stream->EndChannels(); ++c) {
            LuStreamChannel *channel = *c;
            LuD3DVertexElement9 element;
            element.Stream = number;
            // Channels of 12, 12 and 8 bytes get offsets 0, 12 and 24; the count starts again at 0
            // for each stream.
            element.Offset = uint16_t(offset);
            element.Type = uint8_t(channel->GetDataType());
            element.Method = 0;
            element.Usage = uint8_t(channel->GetUsage());
            element.UsageIndex = uint8_t(channel->GetUsageIndex());
            m_elements.push_back(element);
            offset += channel->GetSize();
        }
    }
    // Direct3D takes no element count and reads up to this end marker, so it must come last. It is
    // also part of what GetElements returns.
    m_elements.push_back(LU_D3DDECL_END);
    if (LuFailed(device->CreateVertexDeclaration(m_elements.data(), &m_declaration))) {
        m_declaration = nullptr;
        LU_PREVIEW_LOG(u"FAILED to create vertex declaration for stream map %p\n",
                       static_cast<void *>(m_streamMap));
        LuPreviewOutput(u"RENDERING ERROR: Stream map '%s' is not defined correctly. Cannot "
                        u"proceed with rendering of passes using this stream map\n",
                        Name(m_streamMap).c_str());
        // After a failure the resource is as empty as after Release, and the stream map's handle
        // is set to 0 too.
        m_elements.clear();
        m_streamMap->SetHandle(0);
    }
}
