/*
 * Turns the frame tree read from a .x file into mesh models inside a container. Control runs from
 * reading the file, through one model per frame with the frame's first mesh copied in, to a
 * flattening pass that moves the transforms into the vertices. Flattening comes last because a
 * mesh needs the transforms of all frames above it. A mesh that cannot be copied is reported, and
 * the load goes on with the remaining frames.
 */
#include "LuXGeometryLoader.h"

#include "ILuApplication.h"
#include "LuErrorLog.h"
#include "LuMeshModelContainer.h"
#include "LuXFileReader.h"

#include <climits>
#include <cstring>

namespace {

// The source unit that the error-log lines of this loader name.
const LuWChar *const LU_X_LOG_UNIT = u"SDKGeometryLoaderPlugIn";

// This is a macro so that __LINE__ gives the line of the caller. The do-while makes the two calls
// one statement, which keeps them together after an if without braces.
#define LU_X_LOG(...)                                                                              \
    do {                                                                                           \
        LuSetupErrorLog(LU_X_LOG_UNIT, __LINE__, true, false);                                     \
        LuErrorLogExact(__VA_ARGS__);                                                              \
    } while (0)

// A texture coordinate set of four floats fails this test, and CopyMesh then leaves the set out
// without refusing the mesh.
bool IsTexcoordType(uint32_t type)
{
    return type == LU_XDECL_FLOAT1 || type == LU_XDECL_FLOAT2 || type == LU_XDECL_FLOAT3;
}

bool IsColorType(uint32_t type)
{
    return type == LU_XDECL_FLOAT3 || type == LU_XDECL_FLOAT4 || type == LU_XDECL_D3DCOLOR;
}

// Copies size bytes at offset of every vertex into the channel's buffer.
void CopyElement(const LuXMesh &mesh, uint32_t offset, uint32_t size, LuVertexElementArray *dest)
{
    // The two sides advance by different strides: the source by the whole interleaved vertex, the
    // destination by the stride of its own channel. The caller has to make sure beforehand that
    // offset plus size stays inside the vertex.
    unsigned char *out = dest->GetBuffer();
    for (uint32_t v = 0; v < mesh.numVertices; ++v) {
        std::memcpy(out, mesh.vertices.data() + static_cast<size_t>(v) * mesh.vertexSize + offset,
                    size);
        out += dest->GetStridePerVertex();
    }
}

void TransformDirections(LuMeshModel *model, LuStreamChannelUsageType usage, const LuMatrix4x4 &m)
{
    LuVertexElementArray *array =
        model->GetVertexArray()->GetVertexElementArray(usage, 0, LU_DATA_TYPE_FLOAT3);
    if (!array)
        return;
    for (int v = 0; v < array->GetNumVertices(); ++v) {
        float *d = reinterpret_cast<float *>(array->GetBuffer(v));
        const LuVector3D t = m.TransformVector(LuVector3D(d[0], d[1], d[2]));
        d[0] = t.x;
        d[1] = t.y;
        d[2] = t.z;
    }
}

// A channel that may stay unfilled (tangents without usable texture coordinates) holds zeros
// rather than whatever the memory held.
void CreateZeroChannel(LuVertexArray *vertices, LuStreamChannelUsageType usage)
{
    if (!vertices->CreateVertexElementArray(usage, 0, LU_DATA_TYPE_FLOAT3))
        return;
    LuVertexElementArray *array = vertices->GetVertexElementArray(usage, 0, LU_DATA_TYPE_FLOAT3);
    if (array->GetBuffer())
        std::memset(array->GetBuffer(), 0,
                    static_cast<size_t>(array->GetNumVertices()) * array->GetStridePerVertex());
}

// Children are flattened before this model's own transform is reset, since their world transforms
// still include it. With a shift of 10 here and 5 in a child, the child's vertices move by 15;
// resetting this model first would move them by just 5.
void FlattenModel(LuMeshModel *model)
{
    model->NotifyTMChange();
    for (auto child = model->BeginChildren(); child != model->EndChildren(); ++child) {
        if (*child)
            FlattenModel(*child);
    }
    const LuMatrix4x4 world = model->GetWorldTM();
    model->TransformVertices(world);
    // Tangents and binormals were computed in the frame's space; they turn with the normals
    // so that the tangent frame stays in one space.
    TransformDirections(model, LU_USAGE_TANGENT, world);
    TransformDirections(model, LU_USAGE_BINORMAL, world);
    model->GetLocalTM().Identity();
    model->SetBoundBoxDirty(true);
    model->SetCentroidDirty(true);
}

// Without a host application the message is dropped. The format may take one argument, the file
// name.
void Output(const LuWChar *format, const LuWChar *fileName)
{
    if (ILuApplication *app = getLuApp())
        app->OutputText(format, fileName);
}

} // namespace

bool LuXGeometryLoader::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models)
{
    if (!fileName || !models)
        return false;
    LuXFileReader reader;
    if (!reader.ReadFile(fileName)) {
        if (ILuApplication *app = getLuApp())
            app->OutputText(u"X LOADER: ERROR: Unable to read '%s': %S.\n", fileName,
                            reader.GetError().c_str());
        return false;
    }
    // From here on the result is true: trouble with single meshes is reported but does not turn a
    // readable file into a failed load.
    LoadFrames(reader.GetFrames(), fileName, models);
    return true;
}

void LuXGeometryLoader::LoadFrames(const LuXFrameList &frames, const LuWChar *fileName,
                                   LuMeshModelContainer *models)
{
    for (const auto &frame : frames)
        LoadFrame(*frame, fileName, models, nullptr);
    Flatten(models);
}

void LuXGeometryLoader::LoadFrame(const LuXFrame &frame, const LuWChar *fileName,
                                  LuMeshModelContainer *models, LuMeshModel *parent)
{
    LuMeshModel *model = models->CreateNewMeshModel();
    if (!model)
        return;
    // The parent, or the container for a top-level frame, takes the model over when the add
    // succeeds. When it fails, the model still belongs to this function and is deleted, and the
    // frames below it are skipped with it.
    if (!(parent ? parent->AddChild(model) : models->AddMeshModel(model))) {
        delete model;
        return;
    }
    // Every frame keeps its transform, with or without a mesh, so that the transforms of the
    // frames above a mesh reach its vertices.
    model->GetLocalTM().SetEntries(frame.transform);
    // The matrix was written in place through GetLocalTM, so the model has to be told that its
    // transform changed.
    model->NotifyTMChange();
    if (!frame.meshes.empty() && !CopyMesh(frame.meshes.front(), fileName, model))
        Output(u"WARNING: Errors encountered while loading mesh specified in '%s' file\n",
               fileName);
    for (const auto &child : frame.children)
        LoadFrame(*child, fileName, models, model);
}

// The copy runs in stages, and a failure in one ends it: check the layout, create the channels,
// fill them, copy the indices, then compute the channels the file does not supply.
bool LuXGeometryLoader::CopyMesh(const LuXMesh &mesh, const LuWChar *fileName, LuMeshModel *model)
{
    const LuXVertexElement *position = mesh.FindElement(LU_XDECL_POSITION, 0);
    const LuXVertexElement *normal = mesh.FindElement(LU_XDECL_NORMAL, 0);
    const LuXVertexElement *color = mesh.FindElement(LU_XDECL_COLOR, 0);
    const LuXVertexElement *texcoords[2] = {mesh.FindElement(LU_XDECL_TEXCOORD, 0),
                                            mesh.FindElement(LU_XDECL_TEXCOORD, 1)};
    if (!position) {
        Output(u"WARNING: Mesh '%s' does not contain any positional information.\n", fileName);
        return false;
    }
    if (position->type != LU_XDECL_FLOAT3)
        Output(u"WARNING: Positional data in mesh '%s' isn't of 3-dimensional float data type.\n",
               fileName);

    // Every element must lie inside the vertex, and the buffer must hold every vertex.
    const auto fits = [&](const LuXVertexElement *e, uint32_t size) {
        // An absent element passes. The sum is made in 64 bits because an offset of 4294967290
        // plus 12 would wrap to 6 in 32 bits and seem to fit.
        return !e || (static_cast<uint64_t>(e->offset) + size <= mesh.vertexSize);
    };
    // The minimum of 12 bytes is what the position copy takes from the start of each vertex, and
    // the INT_MAX limit is there because SetNumVertices is given an int.
    const bool sane =
        mesh.vertexSize >= 12 &&
        mesh.vertices.size() == static_cast<size_t>(mesh.numVertices) * mesh.vertexSize &&
        mesh.numVertices <= static_cast<uint32_t>(INT_MAX) && fits(normal, 12) &&
        fits(color, LuXDeclTypeSize(color ? color->type : 0)) &&
        fits(texcoords[0], LuXDeclTypeSize(texcoords[0] ? texcoords[0]->type : 0)) &&
        fits(texcoords[1], LuXDeclTypeSize(texcoords[1] ? texcoords[1]->type : 0));
    if (!sane) {
        LU_X_LOG(u"X LOADER: ERROR: Failed to lock vertex buffer for the mesh we are trying to "
                 u"copy into Lumora data during loading of X geometry.\n");
        return false;
    }

    LuVertexArray *vertices = model->GetVertexArray();
    // Channels are created one after another, and the first refusal stops the chain. The type
    // casts below hold because the types let through lie in the range where declaration and
    // stream-channel numbering agree.
    bool made = vertices->SetNumVertices(static_cast<int>(mesh.numVertices), false) &&
                vertices->CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    for (int set = 0; set < 2 && made; ++set) {
        if (texcoords[set] && IsTexcoordType(texcoords[set]->type))
            made = vertices->CreateVertexElementArray(
                LU_USAGE_TEXCOORD, set, static_cast<LuStreamChannelDataType>(texcoords[set]->type));
    }
    if (made && normal)
        made = vertices->CreateVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3);
    if (made && color && IsColorType(color->type))
        made = vertices->CreateVertexElementArray(
            LU_USAGE_COLOR, 0, static_cast<LuStreamChannelDataType>(color->type));
    if (!made) {
        LU_X_LOG(u"X LOADER: ERROR: Failed to allocate vertex element array while loading mesh "
                 u"in '%s' file.\n",
                 fileName);
        return false;
    }

    // The position always lies at the start of a fixed-function vertex.
    CopyElement(mesh, 0, 12,
                vertices->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3));
    if (normal)
        CopyElement(mesh, normal->offset, 12,
                    vertices->GetVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3));
    for (int set = 0; set < 2; ++set) {
        if (texcoords[set] && IsTexcoordType(texcoords[set]->type)) {
            const auto type = static_cast<LuStreamChannelDataType>(texcoords[set]->type);
            CopyElement(mesh, texcoords[set]->offset, LuGetElementSize(type),
                        vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, set, type));
        }
    }
    if (color && IsColorType(color->type)) {
        const auto type = static_cast<LuStreamChannelDataType>(color->type);
        CopyElement(mesh, color->offset, LuGetElementSize(type),
                    vertices->GetVertexElementArray(LU_USAGE_COLOR, 0, type));
    }

    // Indices, range by range in attribute-table order.
    if (mesh.attributeTable.empty()) {
        // A mesh without faces ends here too, since LuXMeshBuilder opens a range only when it has
        // a triangle to put in it. The vertex channels filled above stay in the model.
        LU_X_LOG(u"X LOADER: ERROR: No attributes for a given mesh during loading mesh in '%s' "
                 u"file.\n ",
                 fileName);
        return false;
    }
    // All ranges are checked and summed before the indices are allocated, so the copy loop below
    // needs no checks of its own. The ranges set the index count: 2 and 3 faces give 15 indices.
    uint64_t numIndices = 0;
    for (const LuXAttributeRange &range : mesh.attributeTable) {
        if (static_cast<uint64_t>(range.faceStart) + range.faceCount > mesh.GetNumFaces()) {
            LU_X_LOG(u"X LOADER: ERROR: Failed to retrieve mesh attribute during loading mesh in "
                     u"'%s' file.\n ",
                     fileName);
            return false;
        }
        numIndices += static_cast<uint64_t>(range.faceCount) * 3;
    }
    model->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_LIST);
    if (numIndices > static_cast<uint64_t>(INT_MAX) ||
        !model->SetNumIndices(static_cast<int>(numIndices), false)) {
        LU_X_LOG(u"X LOADER: ERROR: Failed to allocate the attributes array during loading mesh "
                 u"in '%s' file.\n ",
                 fileName);
        return false;
    }
    unsigned int *out = model->GetIndices();
    for (const LuXAttributeRange &range : mesh.attributeTable) {
        // Three indices make a face, so a range of 3 faces that starts at face 2 copies 9 indices
        // from position 6 on.
        const size_t first = static_cast<size_t>(range.faceStart) * 3;
        const size_t count = static_cast<size_t>(range.faceCount) * 3;
        if (count > 0)
            std::memcpy(out, mesh.indices.data() + first, count * sizeof(unsigned int));
        out += count;
    }
    if (!model->ValidateIndices()) {
        LU_X_LOG(u"X LOADER: ERROR: Failed to lock index buffer while constructing the primitives "
                 u"during loading mesh in '%s' file.\n ",
                 fileName);
        return false;
    }

    // Normals from the file are kept. Missing ones get a zeroed channel and are then computed,
    // ahead of the tangents, so that the normal channel is filled by the time ComputeTangents
    // runs.
    if (!normal) {
        CreateZeroChannel(vertices, LU_USAGE_NORMAL);
        model->ComputeNormals(0, nullptr, false);
    }
    CreateZeroChannel(vertices, LU_USAGE_TANGENT);
    CreateZeroChannel(vertices, LU_USAGE_BINORMAL);
    model->ComputeTangents(0, nullptr);
    model->SetBoundBoxDirty(true);
    model->SetCentroidDirty(true);
    return true;
}

void LuXGeometryLoader::Flatten(LuMeshModelContainer *models)
{
    for (auto model = models->BeginModel(); model != models->EndModel(); ++model) {
        if (!*model)
            continue;
        FlattenModel(*model);
        // The cached world transforms of the descendants were taken while the ancestors
        // still had their own transforms; every local transform is now the identity.
        (*model)->NotifyTMChange();
    }
    models->SetBoundBoxDirty(true);
    models->SetCentroidDirty(true);
}
