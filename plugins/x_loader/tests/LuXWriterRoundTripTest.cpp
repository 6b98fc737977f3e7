// What the graphics library's .x writer writes reads back through our own reader: its golden
// output (checked byte for byte by the writer's own test) loads with both texture sets, the
// normals and the frame transforms baked into the positions.
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuUnicode.h"
#include "LuXGeometryLoader.h"

#include <gtest/gtest.h>

namespace {

const float *Floats(LuMeshModel *mesh, LuStreamChannelUsageType usage, int index,
                    LuStreamChannelDataType type, int vertex)
{
    LuVertexElementArray *array = mesh->GetVertexArray()->GetVertexElementArray(usage, index, type);
    return array ? reinterpret_cast<const float *>(array->GetBuffer(vertex)) : nullptr;
}

TEST(LuXWriterRoundTrip, TheWritersOutputLoadsWithBothTextureSets)
{
    LuMeshModelContainer models;
    LuXGeometryLoader loader;
    ASSERT_TRUE(loader.LoadGeometry(LuUtf8ToUtf16(LU_GFX_XFILE_GOLDEN).c_str(), &models));
    ASSERT_EQ(models.GetNumModels(), 2);
    LuMeshModel *quad = *models.BeginModel();
    ASSERT_EQ(quad->GetVertexArray()->GetNumVertices(), 4);
    ASSERT_EQ(quad->GetNumIndices(), 6);
    // The frame moved the quad by (2, 3, 4); the loader bakes frame transforms into positions.
    const float expectedPositions[4][3] = {{2, 3, 4}, {3, 3, 4}, {3, 4, 4}, {2, 4, 4}};
    const float expectedFirst[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float expectedSecond[4][2] = {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.25f, 0}};
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        const float *position = Floats(quad, LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3, v);
        const float *normal = Floats(quad, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, v);
        const float *first = Floats(quad, LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2, v);
        const float *second = Floats(quad, LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2, v);
        ASSERT_TRUE(position && normal && first && second);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(position[i], expectedPositions[v][i]);
        EXPECT_FLOAT_EQ(normal[2], -1.0f);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(first[i], expectedFirst[v][i]);
            EXPECT_FLOAT_EQ(second[i], expectedSecond[v][i]);
        }
    }
}

} // namespace
