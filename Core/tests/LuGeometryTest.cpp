/*
 * Checks vertex storage, index lists, normals, tangents, bounds, transforms, copying and ownership
 * of mesh trees, using small shapes whose results can be worked out by hand. The helpers set a
 * mesh up in the order its data depends on: vertex count, element arrays, vertex data, primitive
 * type, indices. Tests then run a compute call and read the result back from the vertex arrays,
 * where sentinels such as 9 or 99 tell a refused call from one that wrote something. Bounds and
 * world transforms are cached, so a test that edits a mesh in place has to mark it dirty or notify
 * it before reading again. Meshes given to a parent or a container are made with new, because
 * their owner deletes them.
 */
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuStreamChannelTypes.h"
#include "LuVertexData.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// An aggregate without constructors, so point lists can be written as nested braces in the tests.
struct V3
{
    float x, y, z;
};

// Looks the array up by its full key (usage, set number, data type) on each call, so the result is
// null once a test has destroyed that array.
LuVertexElementArray *Positions(LuMeshModel &mesh)
{
    return mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
}

// Only set 0 with three floats is found here. A normal array of another set or type needs its own
// lookup.
LuVertexElementArray *Normals(LuMeshModel &mesh)
{
    return mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3);
}

// Fills mesh as a loader would: vertex count, position and normal arrays, indices.
void Fill(LuMeshModel &mesh, const std::vector<V3> &points, const std::vector<unsigned> &indices,
          LuPrimitiveType type = LU_PRIMITIVE_TRIANGLE_LIST)
{
    // The mesh owns its vertex array. The pointer is only borrowed for the setup.
    LuVertexArray *va = mesh.GetVertexArray();
    // The count comes first because a new element array takes its size from it. ASSERT_ macros
    // return from the function they stand in, which is why this helper has to return void.
    ASSERT_TRUE(va->SetNumVertices(static_cast<int>(points.size()), false));
    ASSERT_TRUE(va->CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3));
    ASSERT_TRUE(va->CreateVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3));
    for (size_t i = 0; i < points.size(); ++i) {
        int v = static_cast<int>(i);
        LuWriteVertexVector3(Positions(mesh), v, LuVector3D(points[i].x, points[i].y, points[i].z));
        // (9, 9, 9) is a sentinel: no expected normal in these tests has that value, so finding it
        // later proves that a call left the normals alone.
        LuWriteVertexVector3(Normals(mesh), v, LuVector3D(9, 9, 9));
    }
    mesh.SetPrimitiveType(type);
    ASSERT_TRUE(mesh.SetNumIndices(static_cast<int>(indices.size()), false));
    // With zero indices the mesh holds no index buffer and GetIndices returns null, so the copy is
    // skipped.
    if (!indices.empty())
        std::memcpy(mesh.GetIndices(), indices.data(), indices.size() * sizeof(unsigned));
}

// Compares each component with an absolute tolerance, so one wrong vector can report up to three
// failures. They are reported at the lines below, not at the caller, so loops add SCOPED_TRACE to
// show which case failed.
void ExpectVec(const LuVector3D &v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Returns a copy of the stored normal, so later writes to the mesh don't change a value already
// read.
LuVector3D NormalOf(LuMeshModel &mesh, int v)
{
    return LuReadVertexVector3(Normals(mesh), v);
}

// The four corners of the unit square in the xy plane.
const std::vector<V3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

} // namespace

// Pins the byte size of each data type. Strides and buffer sizes are built from these numbers, so
// a changed entry would shift all vertex data of that type.
TEST(LuStreamChannelTypes, ElementSizes)
{
    // Indexed by the numeric value of the data type, so the order of the enumerators matters as
    // well as their sizes.
    const int expected[] = {4, 8, 12, 16, 4, 4, 4, 8};
    for (unsigned t = 0; t < 8; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(LuGetElementSize(static_cast<LuStreamChannelDataType>(t)), expected[t]);
    }
    // One past the last type and the largest 32-bit value both give size 0, so an unknown type
    // can't lead to a made-up stride.
    EXPECT_EQ(LuGetElementSize(static_cast<LuStreamChannelDataType>(8)), 0);
    EXPECT_EQ(LuGetElementSize(static_cast<LuStreamChannelDataType>(0xFFFFFFFFu)), 0);
}

// Covers how many primitives an index list makes under each topology and which vertex numbers
// belong to each of them.
TEST(LuMeshModel, PrimitivesPerType)
{
    struct Case
    {
        LuPrimitiveType type;
        std::vector<unsigned> indices;
        // Can be negative: strips and fans count as indices minus 2 without clamping, so 0 indices
        // give -2 and 1 index gives -1. Code that loops up to this count simply runs zero times.
        int primitives;
        std::vector<std::vector<unsigned>> expected; // vertex numbers of each primitive
    };
    // Lists drop an incomplete tail: 7 indices make 7 / 3 = 2 triangles and 5 line indices make 2
    // lines. A fan repeats its first index, so primitive 1 of {7, 8, 9, 10} is 7, 9, 10. A strip
    // slides by one without swapping corners, so primitive 1 of {1, 2, 3, 4} is 2, 3, 4.
    const Case cases[] = {
        {LU_PRIMITIVE_POINT_LIST, {4, 5, 6}, 3, {{4}, {5}, {6}}},
        {LU_PRIMITIVE_LINE_LIST, {1, 2, 3, 4, 5}, 2, {{1, 2}, {3, 4}}},
        {LU_PRIMITIVE_LINE_STRIP, {1, 2, 3}, 2, {{1, 2}, {2, 3}}},
        {LU_PRIMITIVE_TRIANGLE_LIST, {0, 1, 2, 3, 4, 5, 6}, 2, {{0, 1, 2}, {3, 4, 5}}},
        {LU_PRIMITIVE_TRIANGLE_FAN, {7, 8, 9, 10}, 2, {{7, 8, 9}, {7, 9, 10}}},
        {LU_PRIMITIVE_TRIANGLE_STRIP, {1, 2, 3, 4}, 2, {{1, 2, 3}, {2, 3, 4}}},
        {LU_PRIMITIVE_TRIANGLE_STRIP, {}, -2, {}},
        {LU_PRIMITIVE_TRIANGLE_FAN, {3}, -1, {}},
        {static_cast<LuPrimitiveType>(9), {1, 2, 3}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << ", " << c.indices.size() << " indices");
        // A new mesh for each case, so neither the type nor the indices of one case can leak into
        // the next.
        LuMeshModel mesh;
        mesh.SetPrimitiveType(c.type);
        ASSERT_TRUE(mesh.SetNumIndices(static_cast<int>(c.indices.size()), false));
        for (size_t i = 0; i < c.indices.size(); ++i)
            mesh.GetIndices()[i] = c.indices[i];
        EXPECT_EQ(mesh.GetNumPrimitives(), c.primitives);
        // Runs over the expected list rather than the reported count, which may be negative.
        for (int p = 0; p < static_cast<int>(c.expected.size()); ++p) {
            // 99 occurs in no index list, so a corner that was not written shows up as a mismatch.
            unsigned out[3] = {99, 99, 99};
            mesh.GetIndicesForPrimitive(p, out);
            // Compares only as many corners as the topology has: one for points, two for lines,
            // three for triangles.
            for (size_t k = 0; k < c.expected[p].size(); ++k)
                EXPECT_EQ(out[k], c.expected[p][k]) << "primitive " << p << " corner " << k;
        }
    }

    // Other types write nothing.
    LuMeshModel other;
    other.SetPrimitiveType(static_cast<LuPrimitiveType>(9));
    ASSERT_TRUE(other.SetNumIndices(3, false));
    unsigned out[3] = {99, 99, 99};
    other.GetIndicesForPrimitive(0, out);
    EXPECT_EQ(out[0], 99u);
}

// Follows one vertex array through creating, resizing and destroying its element arrays. The array
// is held by pointer throughout, so the test also shows that resizing changes the buffer inside an
// element array and not the element array object itself.
TEST(LuVertexArray, ElementArraysAreKeyedAndResized)
{
    LuVertexArray va;
    ASSERT_TRUE(va.SetNumVertices(4, false));
    ASSERT_TRUE(va.CreateVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2));
    LuVertexElementArray *uv = va.GetVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2);
    ASSERT_NE(uv, nullptr);
    // Two floats of 4 bytes make a stride of 8, so vertex 3 starts at byte 3 * 8 = 24.
    EXPECT_EQ(uv->GetStridePerVertex(), 8);
    EXPECT_EQ(uv->GetNumVertices(), 4);
    EXPECT_EQ(uv->GetBuffer(3), uv->GetBuffer() + 24);
    // Fills all 4 * 8 = 32 bytes with their own offsets, so any byte found later tells where it
    // came from.
    for (int i = 0; i < 32; ++i)
        uv->GetBuffer()[i] = static_cast<unsigned char>(i);

    // The same key again keeps the array and its data; another data type is a second array.
    ASSERT_TRUE(va.CreateVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2));
    // The same pointer proves that the existing array was kept and not replaced by an equal one.
    EXPECT_EQ(va.GetVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2), uv);
    EXPECT_EQ(uv->GetBuffer()[31], 31);
    ASSERT_TRUE(va.CreateVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT3));
    EXPECT_NE(va.GetVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT3), uv);
    // Set 0 was not created: the set number is part of the key, and a lookup that finds nothing
    // returns null.
    EXPECT_EQ(va.GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2), nullptr);

    // Shrinking with keep holds the first vertices; growing with keep holds all old ones.
    ASSERT_TRUE(va.SetNumVertices(2, true));
    EXPECT_EQ(uv->GetNumVertices(), 2);
    // Two vertices keep 2 * 8 = 16 bytes, so byte 15 is the last one that must survive.
    EXPECT_EQ(uv->GetBuffer()[15], 15);
    ASSERT_TRUE(va.SetNumVertices(10, true));
    EXPECT_EQ(va.GetVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT3)->GetNumVertices(),
              10);
    // Only the first 16 bytes are checked after growing, because the vertices added behind them
    // have no promised content.
    EXPECT_EQ(uv->GetBuffer()[15], 15);

    // Zero and negative counts leave no buffers.
    ASSERT_TRUE(va.SetNumVertices(-3, false));
    // A negative count is stored as 0, so later code need not handle counts below zero.
    EXPECT_EQ(va.GetNumVertices(), 0);
    // The element array itself survives a count of zero; only its buffer is gone. Callers must
    // therefore check the buffer and not just the array pointer.
    EXPECT_EQ(uv->GetBuffer(), nullptr);

    // Destroying uses the same three-part key as creating. The pointer uv must not be used after
    // this.
    va.DestroyVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2);
    EXPECT_EQ(va.GetVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2), nullptr);
    va.DestroyVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1); // no match: nothing
    int arrays = 0;
    for (auto it = va.BeginElementArray(); it != va.EndElementArray(); ++it)
        ++arrays;
    // The one left is the FLOAT3 array, which shares usage and set number with the destroyed one
    // and differs only in data type.
    EXPECT_EQ(arrays, 1);
    va.DestroyAllVertexElementArrays();
    EXPECT_EQ(va.BeginElementArray(), va.EndElementArray());
}

// Copy writes into its argument. The destination takes over the source's vertex count and arrays,
// while arrays that only the destination has stay and are resized to the new count.
TEST(LuVertexArray, CopyDuplicatesDataAndKeepsOtherArrays)
{
    LuVertexArray source;
    ASSERT_TRUE(source.SetNumVertices(3, false));
    ASSERT_TRUE(source.CreateVertexElementArray(LU_USAGE_COLOR, 0, LU_DATA_TYPE_D3DCOLOR));
    LuVertexElementArray *colors =
        source.GetVertexElementArray(LU_USAGE_COLOR, 0, LU_DATA_TYPE_D3DCOLOR);
    // Three colors of 4 bytes each give the 12 bytes that are filled here and compared below.
    for (int i = 0; i < 12; ++i)
        colors->GetBuffer()[i] = static_cast<unsigned char>(100 + i);

    LuVertexArray dest;
    // Starts with 7 vertices, so that the copy has to shrink the destination to 3.
    ASSERT_TRUE(dest.SetNumVertices(7, false));
    ASSERT_TRUE(dest.CreateVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1));
    ASSERT_TRUE(source.Copy(&dest));

    EXPECT_EQ(dest.GetNumVertices(), 3);
    LuVertexElementArray *copied =
        dest.GetVertexElementArray(LU_USAGE_COLOR, 0, LU_DATA_TYPE_D3DCOLOR);
    ASSERT_NE(copied, nullptr);
    // Different addresses with equal bytes show a deep copy. With a shared buffer, both owners
    // would free the same memory.
    EXPECT_NE(copied->GetBuffer(), colors->GetBuffer());
    EXPECT_EQ(std::memcmp(copied->GetBuffer(), colors->GetBuffer(), 12), 0);
    LuVertexElementArray *fog = dest.GetVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1);
    ASSERT_NE(fog, nullptr);
    // The kept array has to follow the count from 7 to 3, since all element arrays of a vertex
    // array describe the same vertices.
    EXPECT_EQ(fog->GetNumVertices(), 3);
}

// A refused resize has to be all or nothing: the count, each buffer's address and its content stay
// as they were, so the caller can carry on with the old mesh.
TEST(LuVertexArray, AbsurdSizesAreRefusedWithoutChange)
{
    // Byte sizes beyond the 32-bit limit are refused before anything is allocated.
    LuVertexArray va;
    ASSERT_TRUE(va.SetNumVertices(4, false));
    ASSERT_TRUE(va.CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3));
    ASSERT_TRUE(va.CreateVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1));
    LuVertexElementArray *positions =
        va.GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    unsigned char *buffer = positions->GetBuffer();
    // The last byte of 4 * 12 = 48, the one most likely to be lost if the buffer were cut or
    // replaced.
    buffer[47] = 42;

    const int counts[] = {INT_MAX, 200000000}; // 200 M x 12 bytes also exceeds the limit
    for (int count : counts) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(va.SetNumVertices(count, true));
        EXPECT_EQ(va.GetNumVertices(), 4);
        EXPECT_EQ(positions->GetNumVertices(), 4);
        // An unchanged address shows that the buffer was not even reallocated.
        EXPECT_EQ(positions->GetBuffer(), buffer);
        EXPECT_EQ(buffer[47], 42);
        // At 200000000 vertices the fog array alone would need only 800 MB and pass the limit,
        // while the positions do not. The sizes of all arrays therefore have to be checked before
        // the first one is resized, or the arrays would end up with different counts.
        EXPECT_EQ(va.GetVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1)->GetNumVertices(),
                  4);
    }

    // A count that fits no buffer yet, then an attribute too large for it.
    LuVertexArray large;
    // Accepted because there is no element array yet and so nothing to allocate. Four floats per
    // vertex would then need 2^28 * 16 = 2^32 bytes, which no longer fits in 32 bits and would
    // wrap to 0.
    ASSERT_TRUE(large.SetNumVertices(1 << 28, false));
    EXPECT_FALSE(large.CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT4));
    // The failed creation leaves no half-made entry behind that a later lookup could find.
    EXPECT_EQ(large.GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT4), nullptr);

    LuMeshModel mesh;
    ASSERT_TRUE(mesh.SetNumIndices(3, false));
    unsigned *indices = mesh.GetIndices();
    // INT_MAX indices of 4 bytes exceed the limit as well. The old list stays in place with the
    // same address.
    EXPECT_FALSE(mesh.SetNumIndices(INT_MAX, true));
    EXPECT_EQ(mesh.GetNumIndices(), 3);
    EXPECT_EQ(mesh.GetIndices(), indices);
}

// The second argument asks to keep old entries: shrinking keeps the front of the list, and growing
// keeps what was left after the last shrink.
TEST(LuMeshModel, SetNumIndicesKeepsLeadingEntries)
{
    LuMeshModel mesh;
    ASSERT_TRUE(mesh.SetNumIndices(4, false));
    for (unsigned i = 0; i < 4; ++i)
        mesh.GetIndices()[i] = 10 + i;
    ASSERT_TRUE(mesh.SetNumIndices(2, true));
    EXPECT_EQ(mesh.GetIndices()[1], 11u);
    ASSERT_TRUE(mesh.SetNumIndices(6, true));
    // Only entries 0 and 1 are checked: the values 12 and 13 were given up when the list shrank to
    // 2, and the new tail has no promised content.
    EXPECT_EQ(mesh.GetIndices()[0], 10u);
    EXPECT_EQ(mesh.GetIndices()[1], 11u);
    ASSERT_TRUE(mesh.SetNumIndices(0, true));
    // An empty list has a null pointer, which is why Fill skips its copy in that case.
    EXPECT_EQ(mesh.GetIndices(), nullptr);
    EXPECT_EQ(mesh.GetNumIndices(), 0);
}

// An index is valid if it is below the vertex count, here 0 to 3. Normals and tangents check the
// whole list before they write anything, because an index outside it would reach memory beyond the
// vertex buffers.
TEST(LuMeshModel, OutOfRangeIndicesAreRefused)
{
    struct Case
    {
        std::vector<unsigned> indices;
        bool valid;
    };
    // An empty list counts as valid. The bad entry stands at the end, in the middle or at the
    // start, so a check of only part of the list would be caught. 0x80000000 would pass a signed
    // comparison with the vertex count, so the values have to be compared as unsigned.
    const Case cases[] = {
        {{}, true},
        {{0, 1, 2, 0, 2, 3}, true},
        {{0, 1, 4}, false}, // one past the last vertex
        {{0, 1, 2, 0xFFFFFFFFu, 2, 3}, false},
        {{0x80000000u, 1, 2}, false}, // negative as a signed number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.indices.size() << " indices, valid " << c.valid);
        LuMeshModel mesh;
        Fill(mesh, kSquare, c.indices);
        EXPECT_EQ(mesh.ValidateIndices(), c.valid);

        // Index-driven work refuses a bad list and touches no vertex.
        EXPECT_EQ(mesh.ComputeNormals(0, nullptr, true), c.valid);
        // Tangents need these arrays. With both present, the index list alone decides whether
        // ComputeTangents succeeds.
        ASSERT_TRUE(mesh.GetVertexArray()->CreateVertexElementArray(LU_USAGE_TEXCOORD, 0,
                                                                    LU_DATA_TYPE_FLOAT2));
        ASSERT_TRUE(mesh.GetVertexArray()->CreateVertexElementArray(LU_USAGE_TANGENT, 0,
                                                                    LU_DATA_TYPE_FLOAT3));
        // Clears 4 vertices * 8 bytes = 32. Equal texture coordinates span no area, so the faces
        // add no tangent, yet a valid list still returns true.
        std::memset(mesh.GetVertexArray()
                        ->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2)
                        ->GetBuffer(),
                    0, 32);
        EXPECT_EQ(mesh.ComputeTangents(0, nullptr), c.valid);
        if (!c.valid) {
            // The normals must still hold the sentinel from Fill after both refused calls.
            for (int v = 0; v < 4; ++v)
                ExpectVec(NormalOf(mesh, v), 9, 9, 9);
        }

        // Bounds only count the indices that name a vertex.
        mesh.SetBoundBoxDirty(true);
        LuBoundBox &box = mesh.GetBoundBox();
        // Each bad list also contains at least one index below 4, so its box is not empty. Only
        // the mesh without indices has an empty box.
        EXPECT_EQ(box.IsEmpty(), c.indices.empty());
    }

    // The container check reaches meshes at any depth.
    LuMeshModelContainer container;
    LuMeshModel *top = new LuMeshModel;
    Fill(*top, kSquare, {0, 1, 2});
    LuMeshModel *child = new LuMeshModel;
    Fill(*child, kSquare, {0, 1, 2});
    LuMeshModel *grandChild = new LuMeshModel;
    Fill(*grandChild, kSquare, {0, 1, 2});
    child->AddChild(grandChild);
    top->AddChild(child);
    // The container now owns top and, through it, the child and the grandchild, so none of them is
    // deleted here.
    container.AddMeshModel(top);
    EXPECT_TRUE(container.ValidateIndices());
    // With 4 vertices, 4 is the first invalid index. It sits two levels below the mesh the
    // container lists, so the check has to descend recursively.
    grandChild->GetIndices()[2] = 4;
    EXPECT_FALSE(container.ValidateIndices());
}

// One shape drawn as list, fan and strip must give the same normals, whatever corner order the
// topology implies.
TEST(LuMeshModel, FaceNormalsPerPrimitiveType)
{
    struct Case
    {
        LuPrimitiveType type;
        std::vector<unsigned> indices;
    };
    // The square drawn counter-clockwise seen from +z in each triangle topology.
    const Case cases[] = {
        {LU_PRIMITIVE_TRIANGLE_LIST, {0, 1, 2, 0, 2, 3}},
        {LU_PRIMITIVE_TRIANGLE_FAN, {0, 1, 2, 3}},
        {LU_PRIMITIVE_TRIANGLE_STRIP, {1, 2, 0, 3}}, // second face negated to match the first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // No two corners of the square coincide, so merging of coincident vertices must make no
        // difference here.
        for (bool fix : {false, true}) {
            SCOPED_TRACE(fix);
            LuMeshModel mesh;
            Fill(mesh, kSquare, c.indices, c.type);
            ASSERT_TRUE(mesh.ComputeNormals(0, nullptr, fix));
            // Finding exactly (0, 0, 1) also shows that the old value (9, 9, 9) is cleared first
            // and not added to.
            for (int v = 0; v < 4; ++v)
                ExpectVec(NormalOf(mesh, v), 0, 0, 1);
        }
    }

    // A folded pair of faces: the shared edge averages the two face normals.
    LuMeshModel folded;
    // Face 0, 1, 2 has the normal (0, 0, 1) and face 0, 3, 1 has (0, 1, 0). Vertices 0 and 1
    // belong to both, so they get the sum (0, 1, 1) scaled to length 1, with 0.7071 in y and z.
    // Vertices 2 and 3 keep the normal of their single face.
    Fill(folded, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1});
    ASSERT_TRUE(folded.ComputeNormals(0, nullptr, false));
    const float h = std::sqrt(0.5f);
    ExpectVec(NormalOf(folded, 0), 0, h, h);
    ExpectVec(NormalOf(folded, 1), 0, h, h);
    ExpectVec(NormalOf(folded, 2), 0, 0, 1);
    ExpectVec(NormalOf(folded, 3), 0, 1, 0);
}

// Separates two outcomes: a missing array or a topology without faces makes the call return false,
// while a face without area is accepted and just contributes nothing.
TEST(LuMeshModel, NormalsNeedArraysAndTriangles)
{
    // Without a normal array nothing changes.
    LuMeshModel noNormals;
    Fill(noNormals, kSquare, {0, 1, 2});
    noNormals.GetVertexArray()->DestroyVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3);
    EXPECT_FALSE(noNormals.ComputeNormals(0, nullptr, true));
    ExpectVec(LuReadVertexVector3(Positions(noNormals), 2), 1, 1, 0);
    // The first argument selects the set number of the arrays to work on, and only set 0 was
    // created.
    EXPECT_FALSE(noNormals.ComputeNormals(1, nullptr, false)); // another set does not exist

    // Points and lines have no faces: refused, normals untouched.
    const LuPrimitiveType types[] = {LU_PRIMITIVE_POINT_LIST, LU_PRIMITIVE_LINE_LIST,
                                     LU_PRIMITIVE_LINE_STRIP};
    for (LuPrimitiveType type : types) {
        SCOPED_TRACE(type);
        LuMeshModel mesh;
        Fill(mesh, kSquare, {0, 1, 2, 3}, type);
        EXPECT_FALSE(mesh.ComputeNormals(0, nullptr, true));
        for (int v = 0; v < 4; ++v)
            ExpectVec(NormalOf(mesh, v), 9, 9, 9);
    }

    // A degenerate face adds nothing instead of NaN.
    LuMeshModel degenerate;
    // All three points lie on the x axis, so the cross product is zero. Dividing it by its length
    // would give NaN. The expected result is the zero vector, with the sentinel cleared.
    Fill(degenerate, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
    ASSERT_TRUE(degenerate.ComputeNormals(0, nullptr, false));
    ExpectVec(NormalOf(degenerate, 0), 0, 0, 0);
}

// With the last argument set, vertices at the same position are treated as one when their normals
// are close enough in angle, which smooths seams where a vertex was duplicated. Without it, each
// vertex keeps the normal of its own faces.
TEST(LuMeshModel, CoincidentNormalsMergeWithinTheAngle)
{
    // Vertices 0 and 3 share the origin; each is used by one face. The second face is the first
    // tilted about the x axis by the angle.
    struct Case
    {
        float degrees;
        bool fix;
        bool merged;
    };
    // 60 degrees still merges and 90 does not, so the limit lies between them. The last case has a
    // small angle but merging turned off.
    const Case cases[] = {
        {30, true, true},
        {60, true, true},
        {90, true, false},
        {30, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, fix " << c.fix);
        float a = c.degrees * static_cast<float>(M_PI) / 180.0f;
        // The second face's normal is (0, -sin a, cos a).
        std::vector<V3> points = {{0, 0, 0}, {1, 0, 0},  {0, 1, 0},
                                  {0, 0, 0}, {-1, 0, 0}, {0, -std::cos(a), -std::sin(a)}};
        // Runs once with a table made by the caller and once with null. Both must give the same
        // normals, so the table is only a way to reuse the sorting work.
        for (bool ownTable : {false, true}) {
            SCOPED_TRACE(ownTable);
            LuMeshModel mesh;
            Fill(mesh, points, {0, 1, 2, 3, 4, 5});
            // Made after Fill because the table is sorted by the positions. It has to be rebuilt
            // if they change.
            int *table = ownTable ? mesh.CreateSortedVertexIndices(Positions(mesh)) : nullptr;
            ASSERT_TRUE(mesh.ComputeNormals(0, table, c.fix));
            // The caller frees the table it made, through the matching function and not with
            // delete. Null is accepted, so no check is needed for the other pass.
            LuMeshModel::DestroySortedVertexIndices(table);

            ExpectVec(NormalOf(mesh, 1), 0, 0, 1); // not coincident with anything
            if (c.merged) {
                // The sum of two unit vectors points halfway between them, so the expected angle
                // is a / 2. At 30 degrees that is (0, -sin 15, cos 15), about (0, -0.259, 0.966).
                ExpectVec(NormalOf(mesh, 0), 0, -std::sin(a / 2), std::cos(a / 2));
                ExpectVec(NormalOf(mesh, 3), 0, -std::sin(a / 2), std::cos(a / 2));
            } else {
                ExpectVec(NormalOf(mesh, 0), 0, 0, 1);
                ExpectVec(NormalOf(mesh, 3), 0, -std::sin(a), std::cos(a));
            }
        }
    }

    // A table naming vertices that do not exist is refused.
    LuMeshModel mesh;
    Fill(mesh, kSquare, {0, 1, 2});
    // Entry 4 is one past the last of the 4 vertices. A table from outside gets the same range
    // check as an index list, before any normal is written.
    int badTable[4] = {0, 1, 2, 4};
    EXPECT_FALSE(mesh.ComputeNormals(0, badTable, true));
    ExpectVec(NormalOf(mesh, 0), 9, 9, 9);
}

namespace {

// A mesh with positions, normals, texture coordinates, tangents and optionally binormals.
void FillTextured(LuMeshModel &mesh, const std::vector<V3> &points,
                  const std::vector<LuVector2D> &uv, const std::vector<unsigned> &indices,
                  bool binormals)
{
    // Leaves the normals at (9, 9, 9), since nothing here calls ComputeNormals.
    Fill(mesh, points, indices);
    LuVertexArray *va = mesh.GetVertexArray();
    ASSERT_TRUE(va->CreateVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2));
    ASSERT_TRUE(va->CreateVertexElementArray(LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3));
    if (binormals) {
        ASSERT_TRUE(va->CreateVertexElementArray(LU_USAGE_BINORMAL, 0, LU_DATA_TYPE_FLOAT3));
    }
    LuVertexElementArray *tex =
        va->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2);
    // Copies two floats starting at x, which relies on y lying directly behind x in LuVector2D.
    // The list must not be longer than points, or the writes would run past the buffer.
    for (size_t i = 0; i < uv.size(); ++i)
        std::memcpy(tex->GetBuffer(static_cast<int>(i)), &uv[i].x, 2 * sizeof(float));
}

// Expects the tangent array to exist, so it is only used on meshes set up by FillTextured.
LuVector3D TangentOf(LuMeshModel &mesh, int v)
{
    return LuReadVertexVector3(
        mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3), v);
}

// Needs a mesh that was filled with binormals, because they are optional there.
LuVector3D BinormalOf(LuMeshModel &mesh, int v)
{
    return LuReadVertexVector3(
        mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_BINORMAL, 0, LU_DATA_TYPE_FLOAT3), v);
}

} // namespace

// The tangent points where u grows along the surface and the binormal where v grows, both with
// length 1. ComputeNormals is not called, so the expected values follow from positions and texture
// coordinates alone.
TEST(LuMeshModel, TangentFramesFollowTextureDirections)
{
    struct Case
    {
        const char *name;
        std::vector<LuVector2D> uv;
        LuVector3D tangent;
        LuVector3D binormal;
    };
    // In "u along y" the texture has u = y and v = x, so the binormal is (1, 0, 0). Normal (0, 0,
    // 1) cross tangent (0, 1, 0) would give (-1, 0, 0) instead, so the binormal has to come from
    // the v direction to keep the handedness of a mirrored mapping. "Scaled uv" has u = 4x and v =
    // 2y and still expects unit vectors.
    const Case cases[] = {
        {"u along x", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 0, 0}, {0, 1, 0}},
        {"u along y", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 0}, {1, 0, 0}},
        {"mirrored u", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {-1, 0, 0}, {0, 1, 0}},
        {"scaled uv", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuMeshModel mesh;
        FillTextured(mesh, kSquare, c.uv, {0, 1, 2, 0, 2, 3}, true);
        ASSERT_TRUE(mesh.ComputeTangents(0, nullptr));
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            ExpectVec(TangentOf(mesh, v), c.tangent.x, c.tangent.y, c.tangent.z);
            ExpectVec(BinormalOf(mesh, v), c.binormal.x, c.binormal.y, c.binormal.z);
        }
    }

    // Texture coordinates without area contribute nothing.
    LuMeshModel flat;
    FillTextured(flat, kSquare, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, {0, 1, 2},
                 true);
    // Returns true although no direction can be found: with equal texture coordinates the division
    // would be by an area of zero, so the face is left out and the results stay zero instead of
    // NaN.
    ASSERT_TRUE(flat.ComputeTangents(0, nullptr));
    ExpectVec(TangentOf(flat, 0), 0, 0, 0);
    ExpectVec(BinormalOf(flat, 1), 0, 0, 0);

    // Binormals are optional.
    LuMeshModel noBinormals;
    FillTextured(noBinormals, kSquare, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2}, false);
    EXPECT_TRUE(noBinormals.ComputeTangents(0, nullptr));
    // Without a binormal array the tangents are still computed in full.
    ExpectVec(TangentOf(noBinormals, 1), 1, 0, 0);
}

// Takes away one required array at a time. The check for all of them has to come before the first
// write, or a failed call would leave half-updated data.
TEST(LuMeshModel, TangentsNeedTheirArrays)
{
    struct Case
    {
        LuStreamChannelUsageType missing;
        LuStreamChannelDataType type;
    };
    const Case cases[] = {
        {LU_USAGE_TEXCOORD, LU_DATA_TYPE_FLOAT2},
        {LU_USAGE_TANGENT, LU_DATA_TYPE_FLOAT3},
        {LU_USAGE_NORMAL, LU_DATA_TYPE_FLOAT3},
        {LU_USAGE_POSITION, LU_DATA_TYPE_FLOAT3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        LuMeshModel mesh;
        FillTextured(mesh, kSquare, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2}, true);
        LuVertexElementArray *binormals =
            mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_BINORMAL, 0, LU_DATA_TYPE_FLOAT3);
        // Binormals are present in each case and are an output of the call, so this value would be
        // overwritten if the work had started before the check.
        LuWriteVertexVector3(binormals, 0, LuVector3D(7, 7, 7));
        mesh.GetVertexArray()->DestroyVertexElementArray(c.missing, 0, c.type);
        EXPECT_FALSE(mesh.ComputeTangents(0, nullptr));
        ExpectVec(BinormalOf(mesh, 0), 7, 7, 7);
    }

    // A line mesh has no faces to take tangents from.
    LuMeshModel lines;
    FillTextured(lines, kSquare, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 3}, true);
    // The mesh was filled with everything tangents need, so the primitive type is the only reason
    // left to refuse.
    lines.SetPrimitiveType(LU_PRIMITIVE_LINE_STRIP);
    EXPECT_FALSE(lines.ComputeTangents(0, nullptr));
}

// Unlike normals, tangents merge without a flag to ask for it. Positions and normals are equal in
// both copies, so only the texture direction decides.
TEST(LuMeshModel, CoincidentTangentsMergeWithinTheAngle)
{
    // Two copies of one triangle whose texture mappings are turned against each other by the
    // angle; every vertex of the first copy coincides with one of the second.
    struct Case
    {
        float degrees;
        bool merged;
    };
    // 45 degrees merges and 90 does not. At 180 degrees the two tangents are opposite, and a merge
    // would add them up to zero.
    const Case cases[] = {{0, true}, {45, true}, {90, false}, {180, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        float a = c.degrees * static_cast<float>(M_PI) / 180.0f;
        float cs = std::cos(a), sn = std::sin(a);
        // Vertices 0 to 2 and 3 to 5 hold the same positions, so vertex v has its twin at v + 3.
        std::vector<V3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // u = x for the first copy; for the second, (u, v) is (x, y) turned by -a, so its
        // tangent is the x axis turned by a.
        std::vector<LuVector2D> uv = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {cs, -sn}, {sn, cs}};
        LuMeshModel mesh;
        FillTextured(mesh, points, uv, {0, 1, 2, 3, 4, 5}, true);
        ASSERT_TRUE(mesh.ComputeTangents(0, nullptr));
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(v);
            if (c.merged) {
                // The merged tangent lies halfway between the two: at 45 degrees it is (cos 22.5,
                // sin 22.5), about (0.924, 0.383).
                ExpectVec(TangentOf(mesh, v), std::cos(a / 2), std::sin(a / 2), 0);
                ExpectVec(TangentOf(mesh, v + 3), std::cos(a / 2), std::sin(a / 2), 0);
                // Checks only that both twins end up with the same binormal, not its value.
                ExpectVec(BinormalOf(mesh, v), BinormalOf(mesh, v + 3).x, BinormalOf(mesh, v + 3).y,
                          BinormalOf(mesh, v + 3).z);
            } else {
                ExpectVec(TangentOf(mesh, v), 1, 0, 0);
                ExpectVec(TangentOf(mesh, v + 3), cs, sn, 0);
            }
        }
    }
}

// The table lists vertex numbers ordered by position, so coincident vertices end up next to each
// other and merging need not compare each vertex with all others.
TEST(LuMeshModel, SortedVertexTable)
{
    LuMeshModel mesh;
    Fill(mesh, {{1, 0, 0}, {0, 2, 0}, {0, 1, 5}, {0, 1, -1}, {-3, 9, 9}}, {});
    int *table = mesh.CreateSortedVertexIndices(Positions(mesh));
    ASSERT_NE(table, nullptr);
    // Sorted by x, then y, then z. Vertex 4 has the smallest x. Vertices 1 to 3 share x = 0, where
    // y = 1 comes before y = 2, and z = -1 puts vertex 3 before vertex 2. Vertex 0 with x = 1 is
    // last. The mesh has no indices, so the table covers vertices whether or not they are
    // referenced.
    const int expected[] = {4, 3, 2, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table[i], expected[i]) << i;
    LuMeshModel::DestroySortedVertexIndices(table);
    LuMeshModel::DestroySortedVertexIndices(nullptr);

    EXPECT_EQ(mesh.CreateSortedVertexIndices(nullptr), nullptr);
    LuVertexElementArray *fog = nullptr;
    ASSERT_TRUE(
        mesh.GetVertexArray()->CreateVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1));
    fog = mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_FOG, 0, LU_DATA_TYPE_FLOAT1);
    // One float takes 4 bytes per vertex, while reading a position needs 12 and would run past the
    // end of the buffer.
    EXPECT_EQ(mesh.CreateSortedVertexIndices(fog), nullptr); // too small to hold the positions

    // NaN coordinates from a damaged file sort last and do not upset the sort or the merge.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<V3> points;
    // Every third vertex gets NaN. The others get falling, distinct x values from 63 down to 1, so
    // the sort has to reorder them and the strict comparison below has no ties. NaN compares false
    // with everything, so a plain "less than" would break the ordering rule that std::sort relies
    // on.
    for (int i = 0; i < 64; ++i)
        points.push_back(i % 3 == 0 ? V3{nan, static_cast<float>(i), nan}
                                    : V3{static_cast<float>(64 - i), 0, 0});
    LuMeshModel damaged;
    std::vector<unsigned> indices;
    // Makes 62 overlapping triangles that include the NaN vertices. Writing i + 2 < 64 avoids an
    // unsigned subtraction.
    for (unsigned i = 0; i + 2 < 64; ++i) {
        indices.push_back(i);
        indices.push_back(i + 1);
        indices.push_back(i + 2);
    }
    Fill(damaged, points, indices);
    int *sorted = damaged.CreateSortedVertexIndices(Positions(damaged));
    ASSERT_NE(sorted, nullptr);
    for (int i = 1; i < 64; ++i) {
        float previous = LuReadVertexVector3(Positions(damaged), sorted[i - 1]).x;
        float current = LuReadVertexVector3(Positions(damaged), sorted[i]).x;
        // Also proves that NaN comes last: if a NaN stood before a number, the comparison would be
        // false and the test would fail.
        if (!std::isnan(current)) {
            EXPECT_LT(previous, current) << i;
        }
    }
    // Only completion is checked, because normals of faces with NaN corners have no useful
    // expected value.
    EXPECT_TRUE(damaged.ComputeNormals(0, sorted, true));
    LuMeshModel::DestroySortedVertexIndices(sorted);
}

// The box is built from the vertices the indices name, while the centroid averages all vertices.
// The sphere is derived from the box.
TEST(LuMeshModel, BoundsCentroidAndSphere)
{
    // Unreferenced vertices do not enter the box but do enter the centroid.
    LuMeshModel mesh;
    Fill(mesh, {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {100, 100, 100}}, {0, 1, 2});
    LuBoundBox &box = mesh.GetBoundBox();
    ExpectVec(box.GetMin(), 0, 0, 0);
    ExpectVec(box.GetMax(), 2, 4, 0);
    LuVector3D center;
    float radius = 0;
    EXPECT_TRUE(mesh.GetBoundSphere(center, radius));
    ExpectVec(center, 1, 2, 0);
    // The center is the middle of the box and the radius is half of its longest side: max(2, 4, 0)
    // / 2 = 2.
    EXPECT_FLOAT_EQ(radius, 2.0f);
    // The unreferenced vertex counts here: the sums are (102, 104, 100), divided by 4 vertices.
    ExpectVec(mesh.GetCentroid(), 25.5f, 26, 25);

    // Cached until marked dirty.
    LuWriteVertexVector3(Positions(mesh), 1, LuVector3D(6, 0, 0));
    ExpectVec(mesh.GetBoundBox().GetMax(), 2, 4, 0);
    // Writing to a vertex buffer does not tell the mesh, so whoever moves vertices must mark the
    // box dirty before reading it.
    mesh.SetBoundBoxDirty(true);
    ExpectVec(mesh.GetBoundBox().GetMax(), 6, 4, 0);

    // Vertices without indices: an empty box, no sphere, but a centroid.
    LuMeshModel cloud;
    Fill(cloud, {{1, 1, 1}, {3, 5, 7}}, {});
    EXPECT_TRUE(cloud.GetBoundBox().IsEmpty());
    // Preset to 5 to show that a failed call still writes zeros to both outputs.
    center = LuVector3D(5, 5, 5);
    radius = 5;
    EXPECT_FALSE(cloud.GetBoundSphere(center, radius));
    ExpectVec(center, 0, 0, 0);
    EXPECT_EQ(radius, 0.0f);
    ExpectVec(cloud.GetCentroid(), 2, 3, 4);

    // A mesh without vertices keeps its previous centroid.
    LuMeshModel empty;
    empty.GetCentroid() = LuVector3D(7, 8, 9);
    // An average over zero vertices would divide by zero, so the old value has to stay.
    empty.UpdateCentroid();
    ExpectVec(empty.GetCentroid(), 7, 8, 9);
}

// A child's geometry counts in its parent's space. The parent's own transform is not part of its
// own box and centroid; the container applies it one level up.
TEST(LuMeshModel, ChildrenEnterBoundsAndCentroidThroughTheirLocalTransform)
{
    LuMeshModel *parent = new LuMeshModel;
    Fill(*parent, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    LuMeshModel *child = new LuMeshModel;
    Fill(*child, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // Transform calls take effect in the order they are made. Turning first sends (1, 0, 0) to (0,
    // 1, 0) and then to (10, 1, 0). Moving first would also swing the offset of 10 around the z
    // axis.
    child->GetLocalTM().Rotate(0, 0, 1, static_cast<float>(M_PI / 2), LU_ANGLE_RADIANS);
    child->GetLocalTM().Translate(10, 0, 0);
    ASSERT_TRUE(parent->AddChild(child));
    EXPECT_EQ(child->GetParent(), parent);

    // Child corners (0,0), (1,0), (0,1) turned a quarter and moved to x = 10.
    LuBoundBox &box = parent->GetBoundBox();
    ExpectVec(box.GetMin(), 0, 0, 0);
    // The parent covers 0 to 1 in x and y, and the turned child covers 9 to 10 in x and 0 to 1 in
    // y.
    ExpectVec(box.GetMax(), 10, 1, 0);

    // Centroid: parent vertices sum (1, 1, 0), child vertices in parent space (10,0), (10,1),
    // (9,0) sum (29, 1, 0); six vertices. The translation counts once per child vertex.
    ExpectVec(parent->GetCentroid(), 30.0f / 6, 2.0f / 6, 0, 1e-4f);

    // The world transform agrees with the way bounds take the child into the parent: local
    // transform first, then the parent's. The parent turns a quarter about x: (x, y, z) goes to
    // (x, -z, y).
    parent->GetLocalTM().Rotate(1, 0, 0, static_cast<float>(M_PI / 2), LU_ANGLE_RADIANS);
    // The local matrix is changed through a reference, which the mesh can't notice, so cached
    // world transforms below it are only renewed after this call.
    parent->NotifyTMChange();
    // The child's transform takes (1, 0, 0) to (10, 1, 0), and the parent's quarter turn about x
    // then moves y into z: (10, 0, 1).
    ExpectVec(child->GetWorldTM().TransformPoint(LuVector3D(1, 0, 0)), 10, 0, 1, 1e-5f);

    LuMeshModelContainer container;
    ASSERT_TRUE(container.AddMeshModel(parent));
    LuBoundBox &all = container.GetBoundBox();
    ExpectVec(all.GetMin(), 0, 0, 0);
    ExpectVec(all.GetMax(), 10, 0, 1);
    // The centroid (5, 1/3, 0) in the parent's space becomes (5, 0, 1/3) after the parent's turn.
    ExpectVec(container.GetCentroid(), 30.0f / 6, 0, 2.0f / 6, 1e-4f);
    LuVector3D center;
    float radius = 0;
    EXPECT_TRUE(container.GetBoundSphere(center, radius));
    ExpectVec(center, 5, 0, 0.5f);
    EXPECT_FLOAT_EQ(radius, 5.0f);

    // A model without referenced vertices adds no box (not even the origin).
    LuMeshModel *cloud = new LuMeshModel;
    Fill(*cloud, {{50, 50, 50}}, {});
    container.AddMeshModel(cloud);
    // The container caches its box too, so without this call the check would only read the box
    // from before the cloud was added.
    container.SetBoundBoxDirty(true);
    // If the single vertex at 50 counted although no index names it, the maximum would be 50 on
    // each axis.
    ExpectVec(container.GetBoundBox().GetMax(), 10, 0, 1);
}

// Builds a chain of three meshes to show that the cache reaches over several levels and that a
// notification at the root renews it down to the leaf.
TEST(LuMeshModel, WorldTransformIsCachedUntilNotified)
{
    LuMeshModel *root = new LuMeshModel;
    LuMeshModel *middle = new LuMeshModel;
    LuMeshModel *leaf = new LuMeshModel;
    root->AddChild(middle);
    middle->AddChild(leaf);
    root->GetLocalTM().Translate(1, 0, 0);
    middle->GetLocalTM().Scale(2, 2, 2);
    leaf->GetLocalTM().Translate(0, 1, 0);

    // leaf: move up 1, scale 2, move right 1.
    ExpectVec(leaf->GetWorldTM().TransformPoint(LuVector3D(0, 0, 0)), 1, 2, 0);

    // Adds to the existing translation, so x becomes 1 + 5 = 6 once the leaf's cached matrix is
    // renewed.
    root->GetLocalTM().Translate(5, 0, 0);
    ExpectVec(leaf->GetWorldTM().TransformPoint(LuVector3D(0, 0, 0)), 1, 2, 0); // stale
    root->NotifyTMChange();
    ExpectVec(leaf->GetWorldTM().TransformPoint(LuVector3D(0, 0, 0)), 6, 2, 0);
    // Deletes middle and leaf as well, since each parent owns its children.
    delete root;
}

// Positions get the full matrix and normals only its rotation and scale. No indices are set, so
// the call works on the vertices themselves and not on the ones a primitive uses.
TEST(LuMeshModel, TransformVerticesMovesPositionsAndTurnsNormals)
{
    LuMeshModel mesh;
    Fill(mesh, {{1, 0, 0}, {0, 1, 0}}, {});
    LuWriteVertexVector3(Normals(mesh), 0, LuVector3D(1, 0, 0));
    LuWriteVertexVector3(Normals(mesh), 1, LuVector3D(0, 0, 1));
    ASSERT_TRUE(
        mesh.GetVertexArray()->CreateVertexElementArray(LU_USAGE_POSITION, 1, LU_DATA_TYPE_FLOAT3));
    LuVertexElementArray *otherSet =
        mesh.GetVertexArray()->GetVertexElementArray(LU_USAGE_POSITION, 1, LU_DATA_TYPE_FLOAT3);
    LuWriteVertexVector3(otherSet, 0, LuVector3D(1, 0, 0));

    LuMatrix4x4 m;
    // Starts from the identity because each later call combines with what the matrix already
    // holds.
    m.Identity();
    m.Scale(2, 2, 2);
    m.Rotate(0, 0, 1, static_cast<float>(M_PI / 2), LU_ANGLE_RADIANS);
    m.Translate(0, 0, 3);
    mesh.TransformVertices(m);

    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (0, 2, 3).
    ExpectVec(LuReadVertexVector3(Positions(mesh), 0), 0, 2, 3);
    ExpectVec(LuReadVertexVector3(Positions(mesh), 1), -2, 0, 3);
    ExpectVec(NormalOf(mesh, 0), 0, 2, 0); // turned and scaled, not moved or renormalised
    ExpectVec(NormalOf(mesh, 1), 0, 0, 2);
    // Only set 0 is transformed. Further position sets keep their values.
    ExpectVec(LuReadVertexVector3(otherSet, 0), 1, 0, 0);
}

// Statistics count triangles only, so points and lines add vertices but no primitives.
TEST(LuMeshModel, StatisticsCountTrianglesPerType)
{
    struct Case
    {
        LuPrimitiveType type;
        int indices;
        int primitives;
    };
    // A strip with 1 index must add 0. Indices minus 2 would be -1 and would lower the running
    // total, so negative counts have to be clamped here.
    const Case cases[] = {
        {LU_PRIMITIVE_TRIANGLE_LIST, 7, 2},  {LU_PRIMITIVE_TRIANGLE_FAN, 5, 3},
        {LU_PRIMITIVE_TRIANGLE_STRIP, 6, 4}, {LU_PRIMITIVE_TRIANGLE_STRIP, 1, 0},
        {LU_PRIMITIVE_POINT_LIST, 6, 0},     {LU_PRIMITIVE_LINE_LIST, 6, 0},
        {LU_PRIMITIVE_LINE_STRIP, 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.indices);
        LuMeshModel mesh;
        ASSERT_TRUE(mesh.GetVertexArray()->SetNumVertices(3, false));
        mesh.SetPrimitiveType(c.type);
        // The index values are not set, because the statistics depend only on how many there are.
        ASSERT_TRUE(mesh.SetNumIndices(c.indices, false));
        int vertices = 10, primitives = 20; // added to, not reset
        mesh.GetGeometryStatistics(vertices, primitives);
        EXPECT_EQ(vertices, 13);
        EXPECT_EQ(primitives, 20 + c.primitives);
    }

    // Children at any depth count; null entries are skipped.
    LuMeshModelContainer container;
    LuMeshModel *top = new LuMeshModel;
    Fill(*top, kSquare, {0, 1, 2, 0, 2, 3});
    LuMeshModel *child = new LuMeshModel;
    Fill(*child, kSquare, {0, 1, 2, 3}, LU_PRIMITIVE_TRIANGLE_STRIP);
    top->AddChild(child);
    top->AddChild(nullptr);
    container.AddMeshModel(top);
    container.AddMeshModel(nullptr);
    int vertices = 0, primitives = 0;
    container.GetGeometryStatistics(vertices, primitives);
    // Two meshes of 4 vertices each. The list adds 6 / 3 = 2 triangles and the strip 4 - 2 = 2.
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(primitives, 4);
}

namespace {

// A mesh type of its own, to see that copies are made through the container.
class TaggedMesh : public LuMeshModel
{
};

// Replaces the factory method that the copy calls for each mesh it needs, and counts those calls.
// A derived container can decide this way which class its copied meshes have.
class TaggingContainer : public LuMeshModelContainer
{
public:
    LuMeshModel *CreateNewMeshModel() override
    {
        ++created;
        return new TaggedMesh;
    }
    int created = 0;
};

} // namespace

// Copies a tree into a container of another class and checks that structure, data and mesh class
// are right and that nothing is shared with the source.
TEST(LuMeshModelContainer, CopyIsDeep)
{
    LuMeshModelContainer source;
    LuMeshModel *top = new LuMeshModel;
    Fill(*top, kSquare, {0, 1, 2, 0, 2, 3});
    top->GetLocalTM().Translate(1, 2, 3);
    LuMeshModel *child = new LuMeshModel;
    Fill(*child, {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {0, 1, 2});
    top->AddChild(child);
    source.AddMeshModel(top);
    LuMeshModel *second = new LuMeshModel;
    Fill(*second, {{1, 1, 1}}, {0}, LU_PRIMITIVE_POINT_LIST);
    source.AddMeshModel(second);

    TaggingContainer dest;
    ASSERT_TRUE(source.Copy(&dest));
    // Top, child and second: children are made by the destination's factory too, not only the
    // meshes the container lists directly.
    EXPECT_EQ(dest.created, 3);
    ASSERT_EQ(dest.GetNumModels(), 2);

    LuMeshModel *copy = *dest.BeginModel();
    EXPECT_NE(dynamic_cast<TaggedMesh *>(copy), nullptr);
    EXPECT_NE(copy, top);
    // Row 3 of the matrix holds the translation, so element [3][2] is the z offset given to top.
    EXPECT_FLOAT_EQ(copy->GetLocalTM()[3][2], 3.0f);
    ASSERT_EQ(copy->GetNumIndices(), 6);
    EXPECT_NE(copy->GetIndices(), top->GetIndices());
    EXPECT_EQ(copy->GetIndices()[5], 3u);
    ASSERT_EQ(copy->GetNumChildren(), 1);
    LuMeshModel *childCopy = *copy->BeginChildren();
    // The parent pointer has to lead to the copied mesh. If it still led to the source, world
    // transforms would follow the wrong tree.
    EXPECT_EQ(childCopy->GetParent(), copy);
    EXPECT_NE(dynamic_cast<TaggedMesh *>(childCopy), nullptr);

    // Changing the source afterwards leaves the copy alone.
    LuWriteVertexVector3(Positions(*child), 0, LuVector3D(-1, -1, -1));
    ExpectVec(LuReadVertexVector3(Positions(*childCopy), 0), 5, 5, 5);

    // The primitive type and name stay the destination's own.
    LuMeshModel *pointsCopy = *(++dest.BeginModel());
    // The source mesh is a point list, yet the copy keeps the triangle list a new mesh starts
    // with. Callers that copy other topologies have to set the type themselves.
    EXPECT_EQ(pointsCopy->GetPrimitiveType(), LU_PRIMITIVE_TRIANGLE_LIST);
    EXPECT_STREQ(pointsCopy->GetName(), "NoName");

    // The copies carry the same bounds and statistics.
    source.SetBoundBoxDirty(true);
    // Only the maximum is compared, since moving the child's vertex 0 to -1 changed the minimum of
    // the source. Both maxima are the child's (6, 6, 5) plus top's offset (1, 2, 3) = (7, 8, 8).
    ExpectVec(dest.GetBoundBox().GetMax(), source.GetBoundBox().GetMax().x,
              source.GetBoundBox().GetMax().y, source.GetBoundBox().GetMax().z);
    int v1 = 0, p1 = 0, v2 = 0, p2 = 0;
    source.GetGeometryStatistics(v1, p1);
    dest.GetGeometryStatistics(v2, p2);
    // Both sides have 4 + 3 + 1 = 8 vertices and 2 + 1 = 3 triangles. The third mesh adds none on
    // either side: in the source it is a point list, and in the copy its single index makes no
    // full triangle.
    EXPECT_EQ(v1, v2);
    EXPECT_EQ(p1, p2);

    // Copying onto itself is refused, and the container keeps both of its meshes.
    EXPECT_FALSE(source.Copy(&source));
    EXPECT_EQ(source.GetNumModels(), 2);
}

TEST(LuMeshModelContainer, OwnershipOfMeshesListedTwice)
{
    // A mesh listed twice is removed from both places and deleted once (the sanitizer build
    // reports a second delete).
    LuMeshModelContainer container;
    LuMeshModel *twice = new LuMeshModel;
    LuMeshModel *other = new LuMeshModel;
    container.AddMeshModel(twice);
    container.AddMeshModel(other);
    container.AddMeshModel(twice);
    EXPECT_EQ(container.GetNumModels(), 3);
    // Destroys the mesh and removes both entries, so the pointer twice must not be used
    // afterwards. An entry left behind would lead to freed memory.
    container.DestroyMeshModel(twice);
    EXPECT_EQ(container.GetNumModels(), 1);
    EXPECT_EQ(*container.BeginModel(), other);

    // A mesh the container does not hold is left alone.
    LuMeshModel stranger;
    // This mesh lives on the stack, so deleting it would be an error. The container has to find a
    // mesh in its own list before it destroys it.
    container.DestroyMeshModel(&stranger);
    EXPECT_EQ(container.GetNumModels(), 1);

    // Destructors delete a twice-listed mesh once as well.
    container.AddMeshModel(other);
    LuMeshModel *child = new LuMeshModel;
    other->AddChild(child);
    other->AddChild(child);
    // Both lists still hold double entries here. The real check comes when the container goes out
    // of scope and the destructors run.
    EXPECT_EQ(other->GetNumChildren(), 2);
}

// The flag decides about ownership: true deletes the removed child, false hands it back to the
// caller with its parent pointer cleared.
TEST(LuMeshModel, RemovingChildren)
{
    LuMeshModel parent;
    LuMeshModel *a = new LuMeshModel;
    LuMeshModel *b = new LuMeshModel;
    LuMeshModel *c = new LuMeshModel;
    parent.AddChild(a);
    parent.AddChild(b);
    parent.AddChild(a);
    parent.AddChild(c);

    // Every entry goes; without destroy the child is the caller's again.
    parent.RemoveChild(a, false);
    // Both entries of a are gone, which leaves b and c.
    EXPECT_EQ(parent.GetNumChildren(), 2);
    EXPECT_EQ(a->GetParent(), nullptr);
    // After a removal without destroying, nobody else deletes this mesh.
    delete a;

    // Removing by position returns the next entry.
    LuMeshModelList::iterator next = parent.RemoveChild(parent.BeginChildren(), true);
    // Removes b and deletes it. Only the returned iterator may be used to go on, because the one
    // passed in refers to an entry that no longer exists.
    ASSERT_NE(next, parent.EndChildren());
    EXPECT_EQ(*next, c);

    // Someone else's mesh keeps its parent.
    LuMeshModel otherParent;
    LuMeshModel *foreign = new LuMeshModel;
    otherParent.AddChild(foreign);
    // The flag asks for deletion, but the mesh is not in this parent's list, so nothing may happen
    // to it. Deleting it would leave otherParent with a dangling entry.
    parent.RemoveChild(foreign, true);
    EXPECT_EQ(foreign->GetParent(), &otherParent);
    EXPECT_EQ(otherParent.GetNumChildren(), 1);

    parent.RemoveAllChildren();
    EXPECT_EQ(parent.GetNumChildren(), 0);
}

// A name has a fixed maximum length, and GetName returns a terminated string even for names that
// are too long or null.
TEST(LuMeshModel, NamesAreBounded)
{
    LuMeshModel mesh;
    EXPECT_STREQ(mesh.GetName(), "NoName");
    mesh.SetName("Frame01");
    EXPECT_STREQ(mesh.GetName(), "Frame01");
    std::string longName(300, 'n');
    mesh.SetName(longName.c_str());
    // Of 300 characters the first 127 remain, followed by the terminating zero.
    EXPECT_EQ(std::strlen(mesh.GetName()), 127u);
    mesh.SetName(nullptr);
    // Null gives an empty name and does not bring back the default "NoName".
    EXPECT_STREQ(mesh.GetName(), "");
}
