/*
 * Turns the meshes of a model into vertex streams and index lists that OpenGL can draw, and draws
 * them. Build walks the mesh tree through BuildMesh, and Rebuild packs the channels of a stream
 * side by side at a running offset, checks the indices and uploads both when buffer objects are
 * available. The bindings recorded while packing are what Draw later turns into array pointers, so
 * offset, type and enabled flag must mean the same in both. Buffers are created, drawn and deleted
 * through the current GL context, so it has to be current for these calls.
 */
#include "LuPreviewGLModel.h"

#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLLog.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamChannelTypes.h"
#include "LuStreamMap.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <cstring>

namespace {

// The binding of a channel usage, or -1 when the viewer feeds no array from it.
int BindingOfUsage(unsigned int usage)
{
    // Rebuild still copies a channel that gets -1 and moves past its bytes; it records no binding
    // for it, so Draw never points an array at it.
    switch (usage) {
    case LU_USAGE_POSITION:
        return LU_GL_BIND_VERTEX;
    case LU_USAGE_COLOR:
        return LU_GL_BIND_COLOR;
    case LU_USAGE_NORMAL:
        return LU_GL_BIND_NORMAL;
    case LU_USAGE_TEXCOORD:
        return LU_GL_BIND_TEXCOORD;
    case LU_USAGE_TANGENT:
        return LU_GL_BIND_TANGENT;
    case LU_USAGE_BINORMAL:
        return LU_GL_BIND_BINORMAL;
    default:
        return -1;
    }
}

// Components and GL type of a data type; false for one the viewer has no layout for.
bool DataLayout(unsigned int dataType, GLint &components, GLenum &type)
{
    switch (dataType) {
    case LU_DATA_TYPE_FLOAT1:
    case LU_DATA_TYPE_FLOAT2:
    case LU_DATA_TYPE_FLOAT3:
    case LU_DATA_TYPE_FLOAT4:
        // This relies on the four float types being numbered in a row from 0: FLOAT3 is 2 and
        // gives 3 components.
        components = static_cast<GLint>(dataType) + 1;
        type = GL_FLOAT;
        return true;
    case LU_DATA_TYPE_D3DCOLOR:
    case LU_DATA_TYPE_UBYTE4:
        components = 4;
        type = GL_UNSIGNED_BYTE;
        return true;
    case LU_DATA_TYPE_SHORT2:
        components = 2;
        type = GL_SHORT;
        return true;
    case LU_DATA_TYPE_SHORT4:
        components = 4;
        type = GL_SHORT;
        return true;
    default:
        return false;
    }
}

// Whether the fixed-function or generic array of the binding accepts the data type, and how:
// a Direct3D colour is stored blue, green, red, alpha and is fed as GL_BGRA, normalised.
bool FitBinding(LuPreviewGLChannelBinding &binding, unsigned int dataType)
{
    // The binding field must be set and components and type filled by DataLayout before this runs.
    // The result becomes the enabled flag, and colour and tangent cases may also rewrite
    // components and normalized.
    switch (binding.binding) {
    case LU_GL_BIND_VERTEX:
        // glVertexPointer takes two to four components and has no unsigned byte form, so FLOAT1
        // and the byte types are refused.
        return binding.components >= 2 && binding.type != GL_UNSIGNED_BYTE;
    case LU_GL_BIND_NORMAL:
        // glNormalPointer reads three values: the first three of a four-value element.
        return binding.components >= 3 && binding.type != GL_UNSIGNED_BYTE;
    case LU_GL_BIND_TEXCOORD:
        // One to four components are all valid here; only the byte types have no texture
        // coordinate form.
        return binding.type != GL_UNSIGNED_BYTE;
    case LU_GL_BIND_COLOR:
        // glColorPointer needs three or four components, so FLOAT1, FLOAT2 and SHORT2 cannot feed
        // it.
        if (binding.components < 3)
            return false;
        if (dataType == LU_DATA_TYPE_D3DCOLOR)
            binding.components = GL_BGRA;
        // Draw does not pass this flag for colours, because glColorPointer scales integer types by
        // itself.
        binding.normalized = binding.type != GL_FLOAT;
        return true;
    case LU_GL_BIND_TANGENT:
    case LU_GL_BIND_BINORMAL:
        if (dataType == LU_DATA_TYPE_D3DCOLOR)
            binding.components = GL_BGRA;
        // Bytes are scaled to the range 0 to 1, so 255 reaches the shader as 1.0, while shorts
        // arrive as plain numbers. GL_BGRA is accepted for a generic attribute only with
        // normalisation on, which holds here because a Direct3D colour has byte components.
        binding.normalized = binding.type == GL_UNSIGNED_BYTE;
        return true;
    }
    return false;
}

// The table is indexed by the mesh's primitive type, so 3 gives GL_TRIANGLES, the type whose
// winding Rebuild reverses for a mirrored model. A type outside 0 to 5 gives -1, which Draw takes
// as nothing to draw.
GLenum PrimitiveMode(int type)
{
    static const GLenum kModes[6] = {GL_POINTS,    GL_LINES,        GL_LINE_STRIP,
                                     GL_TRIANGLES, GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP};
    return type >= 0 && type < 6 ? kModes[type] : static_cast<GLenum>(-1);
}

} // namespace

// --- meshes ---

LuPreviewGLMesh::~LuPreviewGLMesh()
{
    Release();
}

// Deletes the buffer objects and empties the client copies; a second call finds nothing left to
// delete. The mode and the index count keep their values, and it is the empty stream list that
// stops Draw afterwards.
void LuPreviewGLMesh::Release()
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    const bool buffers = context && context->HasExtension(LU_GL_ARB_VERTEX_BUFFER_OBJECT);
    for (auto &stream : m_streams)
        if (stream->buffer != 0 && buffers)
            context->GL().glDeleteBuffersARB(1, &stream->buffer);
    // The buffer names live in the stream objects, so the list may be cleared only after the loop
    // above has used them.
    m_streams.clear();
    if (m_indexBuffer != 0 && buffers)
        context->GL().glDeleteBuffersARB(1, &m_indexBuffer);
    m_indexBuffer = 0;
    m_indices.clear();
    // clear keeps the capacity, so the memory has to be given up separately.
    m_indices.shrink_to_fit();
}

// Streams come first, each one checked, packed and uploaded in turn, and the indices last. A
// failure in the stream loop leaves the streams finished so far in the object until Release or the
// destructor frees them; BuildMesh does so by dropping the mesh.
bool LuPreviewGLMesh::Rebuild(LuMeshModel *mesh, LuStreamMap *streamMap,
                              const std::u16string &modelName, bool mirror)
{
    // The old buffers must go before new names are stored over them, or nothing could delete them
    // any more.
    Release();
    if (!mesh || !streamMap)
        return false;
    // An unknown primitive type does not fail the rebuild: the mode becomes -1 and Draw returns
    // early.
    m_mode = PrimitiveMode(mesh->GetPrimitiveType());
    LuVertexArray *vertices = mesh->GetVertexArray();
    if (!vertices)
        return false;
    const int n = vertices->GetNumVertices();
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    // Without a context there are no texture units, so every texture coordinate channel is passed
    // over below.
    const int textureUnits = context ? context->GetMaxTextureUnits() : 0;
    const bool buffers = context && context->HasExtension(LU_GL_ARB_VERTEX_BUFFER_OBJECT);
    const std::u16string mapName = LuStdString(streamMap->GetName());

    for (auto it = streamMap->BeginStreams(); it != streamMap->EndStreams(); ++it) {
        LuStream *source = *it;
        if (!source) {
            LU_GL_LOG(u"LuPreviewGLModel", u"ERROR: NULL stream during rebuilding of mesh\n");
            continue;
        }
        std::unique_ptr<LuPreviewGLVertexStream> stream(new (std::nothrow) LuPreviewGLVertexStream);
        if (!stream) {
            LU_GL_LOG(u"LuPreviewGLModel", u"ERROR: FAILED to allocate memory for vertex buffer "
                                           u"object during mesh rebuild\n");
            return false;
        }
        stream->stride = source->GetStride();
        if (stream->stride <= 0) {
            LU_GL_LOG(u"LuPreviewGLModel",
                      u"ERROR: stream has 0 stream stride during mesh rebuild\n");
            return false;
        }
        // Both factors are widened before the multiplication, so a large mesh does not overflow
        // int. A stride of 32 and 1000 vertices give 32000 bytes.
        const size_t bytes = static_cast<size_t>(stream->stride) * static_cast<size_t>(n);
        try {
            // Zero filling gives a defined value to bytes that no channel covers, such as padding
            // at the end of a vertex.
            stream->data.assign(bytes, 0);
        } catch (const std::bad_alloc &) {
            LU_GL_LOG(u"LuPreviewGLModel", u"FAILED to create vertex buffer for preview GL mesh\n");
            return false;
        }
        // Byte position of the next channel inside a vertex. It grows only when a channel has been
        // copied: FLOAT3, FLOAT3 and FLOAT2 land at 0, 12 and 24, but if the second has no data in
        // the mesh the third moves up to 12. The stride stays as the stream gives it.
        int offset = 0;
        for (auto channelIt = source->BeginChannels(); channelIt != source->EndChannels();
             ++channelIt) {
            LuStreamChannel *channel = *channelIt;
            if (!channel)
                continue;
            const unsigned int usage = channel->GetUsage();
            const int usageIndex = static_cast<int>(channel->GetUsageIndex());
            const unsigned int dataType = channel->GetDataType();
            // Texture coordinates are taken for as many indices as there are units, so with 8
            // units index 7 passes and index 8 does not. Other usages have a single array each, so
            // only index 0 counts.
            const bool accepted = (usageIndex == 0 && usage != LU_USAGE_TEXCOORD) ||
                                  (usage == LU_USAGE_TEXCOORD && usageIndex < textureUnits);
            if (!accepted)
                continue;
            LuPreviewGLChannelBinding binding;
            const int bindingType = BindingOfUsage(usage);
            if (!DataLayout(dataType, binding.components, binding.type)) {
                LU_GL_LOG(u"LuPreviewGLModel",
                          u"Channel with usage %d, index %d has data type %d, which the OpenGL "
                          u"preview cannot draw; it is left out\n",
                          static_cast<int>(usage), usageIndex, static_cast<int>(dataType));
                continue;
            }
            const int size = LuGetElementSize(static_cast<LuStreamChannelDataType>(dataType));
            const LuVertexElementArray *element = vertices->GetVertexElementArray(
                static_cast<LuStreamChannelUsageType>(usage), usageIndex,
                static_cast<LuStreamChannelDataType>(dataType));
            // The copy below reads size bytes for each of n vertices, so the element must hold at
            // least n entries of exactly that size. A null buffer is accepted only when there are
            // no vertices to read.
            if (!element || element->GetNumVertices() < n || (!element->GetBuffer() && n > 0) ||
                element->GetStridePerVertex() != size) {
                LU_GL_LOG(u"LuPreviewGLModel",
                          u"Cannot retrieve channel with usage %d, index %d, and data type %d "
                          u"from stream map %s",
                          static_cast<int>(usage), usageIndex, static_cast<int>(dataType),
                          mapName.c_str());
                LuPreviewGLOutput(u"OpenGL Preview Window: Error setting up vertex data for "
                                  u"model '%s': channel '%s' data is missing from the model.\n",
                                  modelName.c_str(), channel->GetUsageString());
                // The channel stays listed as a disabled binding, which Draw skips. No bytes are
                // reserved for it, so the offset is left as it was.
                if (bindingType >= 0) {
                    binding.offset = offset;
                    binding.enabled = false;
                    binding.usageIndex = usageIndex;
                    binding.binding = static_cast<LuGLChannelBindingType>(bindingType);
                    stream->bindings.push_back(binding);
                }
                continue;
            }
            // The channels must fit the stream's vertex: nothing is written beyond
            // stride x n bytes.
            if (offset + size > stream->stride) {
                LU_GL_LOG(u"LuPreviewGLModel",
                          u"ERROR: the channels of a stream of stream map %s need more than its "
                          u"stride of %d bytes during mesh rebuild\n",
                          mapName.c_str(), stream->stride);
                LuPreviewGLOutput(u"OpenGL Preview Window: Error setting up vertex data for "
                                  u"model '%s': the stride of stream map '%s' is too small for "
                                  u"its channels.\n",
                                  modelName.c_str(), mapName.c_str());
                return false;
            }
            // Only channels of three floats that hold a place or a direction are mirrored; texture
            // coordinates and colours do not depend on the handedness of space.
            const bool negateX = mirror && dataType == LU_DATA_TYPE_FLOAT3 &&
                                 (usage == LU_USAGE_POSITION || usage == LU_USAGE_NORMAL ||
                                  usage == LU_USAGE_TANGENT || usage == LU_USAGE_BINORMAL);
            for (int i = 0; i < n; ++i) {
                unsigned char *to =
                    stream->data.data() + static_cast<size_t>(i) * stream->stride + offset;
                std::memcpy(to, element->GetBuffer(i), static_cast<size_t>(size));
                if (negateX) {
                    float x;
                    // x is the first float of the element, so (2, 3, 4) becomes (-2, 3, 4). It
                    // goes through a local copy because the position in the byte buffer need not
                    // be aligned for a float.
                    std::memcpy(&x, to, sizeof(x));
                    x = -x;
                    std::memcpy(to, &x, sizeof(x));
                }
            }
            if (bindingType >= 0) {
                binding.offset = offset;
                binding.usageIndex = usageIndex;
                // FitBinding switches on this field, so it has to be set before the call below.
                binding.binding = static_cast<LuGLChannelBindingType>(bindingType);
                binding.enabled = FitBinding(binding, dataType);
                if (!binding.enabled)
                    LU_GL_LOG(u"LuPreviewGLModel",
                              u"Channel '%s' of stream map %s has data type %d, which its array "
                              u"cannot take; it is not drawn\n",
                              channel->GetUsageString(), mapName.c_str(),
                              static_cast<int>(dataType));
                stream->bindings.push_back(binding);
            }
            // Reached for a channel without a binding too, since its bytes were copied.
            offset += size;
        }
        if (buffers && context) {
            const LuGLEntryPoints &gl = context->GL();
            gl.glGenBuffersARB(1, &stream->buffer);
            gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, stream->buffer);
            gl.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(bytes),
                               stream->data.data(), GL_STATIC_DRAW_ARB);
            // With a buffer left bound, a later client memory pointer would be read as an offset
            // into it.
            gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
            // The driver has its own copy now. From here on a nonzero buffer name, not the data,
            // tells Draw that the stream is filled.
            stream->data.clear();
            stream->data.shrink_to_fit();
        }
        m_streams.push_back(std::move(stream));
    }

    // Indices: every one must name a vertex, or the draw would read outside the buffers.
    const int count = mesh->GetNumIndices();
    // No indices is not an error: the count stays 0, the rebuild succeeds and Draw issues no draw
    // call.
    const unsigned int *indices = mesh->GetIndices();
    m_indexCount = 0;
    if (count > 0 && indices) {
        // The whole list is checked before it is copied. With 3 vertices the highest valid index
        // is 2, so 3 is refused.
        for (int i = 0; i < count; ++i)
            if (indices[i] >= static_cast<unsigned int>(n)) {
                LU_GL_LOG(u"LuPreviewGLModel",
                          u"ERROR: index %u of a mesh of model %s names no vertex (the mesh has "
                          u"%d)\n",
                          indices[i], modelName.c_str(), n);
                LuPreviewGLOutput(u"OpenGL Preview Window: Error setting up vertex data for "
                                  u"model '%s': an index names a vertex the mesh does not have.\n",
                                  modelName.c_str());
                // The streams are complete by now, so they are released here to leave nothing
                // drawable behind.
                Release();
                return false;
            }
        m_indices.assign(indices, indices + count);
        // Negating x turns front faces into back faces, and swapping the last two corners turns
        // them round again: 0, 1, 2 becomes 0, 2, 1. The swap works on the copy, so the model
        // keeps its own order. Indices left over after the last full triangle stay put; with 7 of
        // them the loop ends after the second triangle.
        if (mirror && mesh->GetPrimitiveType() == 3)
            for (int i = 0; i + 2 < count; i += 3)
                std::swap(m_indices[static_cast<size_t>(i) + 1],
                          m_indices[static_cast<size_t>(i) + 2]);
        m_indexCount = count;
        if (buffers && context) {
            const LuGLEntryPoints &gl = context->GL();
            gl.glGenBuffersARB(1, &m_indexBuffer);
            gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_indexBuffer);
            // Four bytes for each 32-bit index, with the count widened first so that the product
            // cannot overflow int.
            gl.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(count) * 4,
                               m_indices.data(), GL_STATIC_DRAW_ARB);
            gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
            m_indices.clear();
            m_indices.shrink_to_fit();
        }
    }
    return true;
}

// Points the arrays at each stream in turn, issues one indexed draw and then undoes the buffer
// bindings and generic attributes. Without a context, streams or a valid mode it leaves the GL
// state untouched.
void LuPreviewGLMesh::Draw() const
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!context || m_streams.empty() || m_mode == static_cast<GLenum>(-1))
        return;
    const LuGLEntryPoints &gl = context->GL();
    const bool buffers = context->HasExtension(LU_GL_ARB_VERTEX_BUFFER_OBJECT);

    // Only the arrays of this mesh feed the draw.
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    // Texture coordinate arrays are switched on and off per unit, so each unit has to be selected
    // in turn. Unit 0 is selected again afterwards, as the code below expects.
    for (int unit = 0; unit < context->GetMaxTextureUnits(); ++unit) {
        gl.glClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl.glClientActiveTextureARB(GL_TEXTURE0);
    bool tangents = false, binormals = false;

    for (const auto &stream : m_streams) {
        // A stream of a mesh without vertices has neither a buffer nor client bytes when buffer
        // objects are missing.
        if (stream->buffer == 0 && stream->data.empty())
            continue;
        // While a buffer object is bound, GL reads the pointer as a byte offset into it. A null
        // base therefore makes an offset of 12 stand for byte 12 of the buffer; in client memory
        // the base is the real address.
        const unsigned char *base = nullptr;
        if (buffers && stream->buffer != 0)
            gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, stream->buffer);
        else {
            // Unbinding makes GL take the pointer as an address again, even if the stream before
            // this one had a buffer.
            if (buffers)
                gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
            base = stream->data.data();
        }
        for (const LuPreviewGLChannelBinding &binding : stream->bindings) {
            if (!binding.enabled)
                continue;
            const void *pointer = base + binding.offset;
            const GLsizei stride = stream->stride;
            switch (binding.binding) {
            case LU_GL_BIND_VERTEX:
                gl.glVertexPointer(binding.components, binding.type, stride, pointer);
                gl.glEnableClientState(GL_VERTEX_ARRAY);
                break;
            case LU_GL_BIND_COLOR:
                gl.glColorPointer(binding.components, binding.type, stride, pointer);
                gl.glEnableClientState(GL_COLOR_ARRAY);
                break;
            case LU_GL_BIND_NORMAL:
                gl.glNormalPointer(binding.type, stride, pointer);
                gl.glEnableClientState(GL_NORMAL_ARRAY);
                break;
            case LU_GL_BIND_TEXCOORD:
                // The pointer call applies to the selected unit, which is the channel's usage
                // index; Rebuild kept that below the number of units.
                gl.glClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + binding.usageIndex));
                gl.glTexCoordPointer(binding.components, binding.type, stride, pointer);
                gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                gl.glClientActiveTextureARB(GL_TEXTURE0);
                break;
            case LU_GL_BIND_TANGENT:
            case LU_GL_BIND_BINORMAL: {
                // The attribute numbers are fixed, so a shader must read these two at the same
                // places.
                const GLuint index = binding.binding == LU_GL_BIND_TANGENT ? 4 : 3;
                gl.glVertexAttribPointerARB(index, binding.components, binding.type,
                                            binding.normalized ? GL_TRUE : GL_FALSE, stride,
                                            pointer);
                gl.glEnableVertexAttribArrayARB(index);
                (binding.binding == LU_GL_BIND_TANGENT ? tangents : binormals) = true;
                break;
            }
            }
        }
    }
    // Follows the same rule as the vertex pointers: null means the start of the bound index
    // buffer, otherwise it is the client list's address.
    const void *indices = nullptr;
    if (buffers && m_indexBuffer != 0)
        gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_indexBuffer);
    else {
        if (buffers)
            gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        indices = m_indices.data();
    }
    if (m_indexCount > 0 && (indices || m_indexBuffer != 0))
        gl.glDrawElements(m_mode, m_indexCount, GL_UNSIGNED_INT, indices);
    LUCheckAndClearGLError();
    // Generic arrays are switched off here because the start of Draw resets only the
    // fixed-function ones. An array left on would be read by the next draw as well.
    if (tangents)
        gl.glDisableVertexAttribArrayARB(4);
    if (binormals)
        gl.glDisableVertexAttribArrayARB(3);
    // Other code may pass client memory pointers, which need both targets unbound.
    if (buffers) {
        gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
}

// --- model resources ---

LuPreviewGLModelResource::LuPreviewGLModelResource(LuModelData *model, LuStreamMap *streamMap)
    : m_streamMap(streamMap)
    , m_model(model)
{}

LuPreviewGLModelResource::~LuPreviewGLModelResource()
{
    DeleteMeshes();
}

// The emptied meshes stay in the list and draw nothing until Build replaces them.
void LuPreviewGLModelResource::ReleaseBuffers()
{
    for (auto &mesh : m_meshes)
        mesh->Release();
}

// The destructor of each mesh calls Release, so the GL buffers go along with the objects.
void LuPreviewGLModelResource::DeleteMeshes()
{
    m_meshes.clear();
}

// Handles a mesh and then, by recursion, its children, adding the results to one flat list. A mesh
// without primitives adds nothing itself but its children are still visited. A null mesh gives
// false, and false from a child is passed up after the remaining children have been tried.
bool LuPreviewGLModelResource::BuildMesh(LuMeshModel *mesh, bool mirror)
{
    if (!mesh)
        return false;
    if (mesh->GetNumPrimitives() > 0) {
        std::unique_ptr<LuPreviewGLMesh> built(new (std::nothrow) LuPreviewGLMesh);
        if (!built) {
            LU_GL_LOG(u"LuPreviewGLModel",
                      u"FAILED to create mesh for a mesh model during vertex stream creation.\n");
            return false;
        }
        // A mesh that Rebuild refuses is destroyed at the end of this block together with the
        // streams it had built.
        if (built->Rebuild(mesh, m_streamMap, LuStdString(m_model->GetName()), mirror))
            m_meshes.push_back(std::move(built));
    }
    bool ok = true;
    for (auto it = mesh->BeginChildren(); it != mesh->EndChildren(); ++it)
        if (!BuildMesh(*it, mirror))
            ok = false;
    return ok;
}

// The old meshes go first, so a missing model, stream map or container leaves the resource empty.
// A mesh that fails is reported, and the loop goes on with the rest.
void LuPreviewGLModelResource::Build()
{
    DeleteMeshes();
    if (!m_model || !m_streamMap)
        return;
    LuMeshModelContainer *container = m_model->GetMeshContainer();
    if (!container)
        return;
    // A left-handed model is mirrored into OpenGL's right-handed space: x negated and the
    // winding of its triangle lists reversed.
    const bool mirror = m_model->GetOrientation() == LU_MODEL_ORIENTATION_LHS;
    for (auto it = container->BeginModel(); it != container->EndModel(); ++it)
        if (!BuildMesh(*it, mirror))
            LuPreviewGLOutput(u"OpenGL Preview Window: Error building vertex buffers from one "
                              u"of child meshes contained in model '%s'\n",
                              m_model->GetName().GetBuffer());
    // The time stays 0 when the model has no file name or the file's time cannot be read.
    m_fileTime = 0;
    if (m_model->GetFileName().GetLength() > 0) {
        LuWChar path[2048];
        m_model->GetFullFileName(path, 2048);
        int64_t seconds = 0;
        if (LuPathGetModifiedTime(path, seconds))
            m_fileTime = seconds;
    }
}

void LuPreviewGLModelResource::Draw() const
{
    for (const auto &mesh : m_meshes)
        mesh->Draw();
}
