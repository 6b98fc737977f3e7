/*
 * Turns a VSK file into one mesh model in a container. LoadGeometry and LoadFromMemory both add a
 * model first and then let Fill parse, weld and copy into it; they differ only in where the bytes
 * come from. CanLoadFile and CanLoadMemory stop after the chunk search, so a file they accept can
 * still be refused by the load, for example when its triangle count is 0.
 */
#include "LuVSKLoader.h"

#include "LuMeshModelContainer.h"
#include "LuPath.h"
#include "LuVSKFile.h"
#include "LuVSKWelder.h"

#include <climits>
#include <cstdio>
#include <new>
#include <vector>

namespace {

bool ReadWholeFile(const LuWChar *fileName, std::vector<unsigned char> &bytes)
{
    // A null name is treated like a file that cannot be opened.
    FILE *file = fileName ? LuPathOpenFile(fileName, "rb") : nullptr;
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    // Allocation failure is caught here so that the file is still closed below. An empty file
    // reads successfully as zero bytes and is refused later, at the first chunk header.
    try {
        if (ok) {
            bytes.resize(static_cast<size_t>(size));
            ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    std::fclose(file);
    return ok;
}

// The count must fit the element type of the array: 3 for FLOAT3, 2 for FLOAT2.
void WriteFloats(LuVertexElementArray *array, int vertex, const double *values, int count)
{
    float *out = reinterpret_cast<float *>(array->GetBuffer(vertex));
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(values[i]);
}

// Reads the triangle chunk, welds the vertices and writes positions, normals, texture
// coordinates, tangents and binormals into the model already in the container.
bool Fill(const unsigned char *data, size_t size, LuMeshModel *model, std::ostream &messages)
{
    size_t contentStart = 0;
    int32_t contentSize = 0;
    std::vector<LuVSKTriangle> triangles;
    if (!LuVSKFile::FindTriangleChunk(data, size, contentStart, contentSize, &messages) ||
        !LuVSKFile::ReadTriangles(data, size, contentStart, contentSize, triangles, messages))
        return false;

    LuVSKWelder welder;
    if (!welder.Weld(triangles))
        return false;
    const std::vector<LuVSKWeldVertex> &welded = welder.GetVertices();
    const std::vector<uint32_t> &corners = welder.GetCornerVertices();
    // The model takes its counts as int, so both sizes are tested before the casts below.
    if (welded.size() > static_cast<size_t>(INT_MAX) ||
        corners.size() > static_cast<size_t>(INT_MAX))
        return false;

    LuVertexArray *vertices = model->GetVertexArray();
    if (!vertices->SetNumVertices(static_cast<int>(welded.size()), false))
        return false;
    struct Channel
    {
        LuStreamChannelUsageType usage;
        LuStreamChannelDataType type;
    };
    // The order of these entries fixes the meaning of arrays[0] to arrays[4] in the copy loop.
    const Channel channels[5] = {{LU_USAGE_POSITION, LU_DATA_TYPE_FLOAT3},
                                 {LU_USAGE_NORMAL, LU_DATA_TYPE_FLOAT3},
                                 {LU_USAGE_TEXCOORD, LU_DATA_TYPE_FLOAT2},
                                 {LU_USAGE_TANGENT, LU_DATA_TYPE_FLOAT3},
                                 {LU_USAGE_BINORMAL, LU_DATA_TYPE_FLOAT3}};
    LuVertexElementArray *arrays[5];
    for (int i = 0; i < 5; ++i) {
        vertices->CreateVertexElementArray(channels[i].usage, 0, channels[i].type);
        // The lookup decides success, as the result of the creation call is not examined.
        arrays[i] = vertices->GetVertexElementArray(channels[i].usage, 0, channels[i].type);
        if (!arrays[i])
            return false;
    }
    for (size_t v = 0; v < welded.size(); ++v) {
        const LuVSKWeldVertex &vertex = welded[v];
        const int index = static_cast<int>(v);
        // The flip comes after the weld, so a stored v of 0.25 is written as 0.75 while the
        // tangent frames were computed from the stored 0.25.
        const double uv[2] = {vertex.uv[0], 1.0 - vertex.uv[1]};
        WriteFloats(arrays[0], index, vertex.position, 3);
        WriteFloats(arrays[1], index, vertex.normal, 3);
        WriteFloats(arrays[2], index, uv, 2);
        WriteFloats(arrays[3], index, vertex.tangent, 3);
        WriteFloats(arrays[4], index, vertex.binormal, 3);
    }

    model->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_LIST);
    if (!model->SetNumIndices(static_cast<int>(corners.size()), false))
        return false;
    unsigned int *indices = model->GetIndices();
    // The welder gives one entry per triangle corner in file order, so corner c of triangle t is
    // index 3t + c: corner 1 of triangle 2 is index 7.
    for (size_t i = 0; i < corners.size(); ++i)
        indices[i] = corners[i];
    if (!model->ValidateIndices())
        return false;
    model->SetBoundBoxDirty(true);
    model->SetCentroidDirty(true);
    return true;
}

LuMeshModel *AddModel(LuMeshModelContainer *models)
{
    if (!models)
        return nullptr;
    LuMeshModel *model = models->CreateNewMeshModel();
    // A model the container refuses is still owned here and must be deleted. After acceptance the
    // callers use the pointer only to fill the model and never delete it.
    if (model && !models->AddMeshModel(model)) {
        delete model;
        return nullptr;
    }
    return model;
}

} // namespace

bool LuVSKLoader::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models,
                               std::ostream &messages)
{
    LuMeshModel *model = AddModel(models);
    if (!model)
        return false;
    std::vector<unsigned char> bytes;
    // An unreadable file is reported by the return value alone; nothing is written to messages.
    if (!ReadWholeFile(fileName, bytes))
        return false;
    return Fill(bytes.data(), bytes.size(), model, messages);
}

bool LuVSKLoader::LoadFromMemory(const unsigned char *data, size_t size,
                                 LuMeshModelContainer *models, std::ostream &messages)
{
    LuMeshModel *model = AddModel(models);
    return model && Fill(data, size, model, messages);
}

bool LuVSKLoader::CanLoadFile(const LuWChar *fileName)
{
    std::vector<unsigned char> bytes;
    // The whole file is read although only chunk headers are examined, so the cost of this query
    // grows with the file size.
    return ReadWholeFile(fileName, bytes) && CanLoadMemory(bytes.data(), bytes.size());
}

bool LuVSKLoader::CanLoadMemory(const unsigned char *data, size_t size)
{
    size_t contentStart = 0;
    int32_t contentSize = 0;
    return LuVSKFile::FindTriangleChunk(data, size, contentStart, contentSize, nullptr);
}
