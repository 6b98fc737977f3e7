// Models on Mesa: colours in the byte order Direct3D stores them, several streams feeding one
// draw, left-handed models mirrored into OpenGL's space, and packing that does not fit the
// model refused before anything reaches GL.
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLModel.h"
#include "LuPreviewGLTestFixture.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"

namespace {

const char *const kColorVS = "varying vec4 c;\n"
                             "void main(void)\n"
                             "{\n"
                             "   gl_Position = gl_Vertex;\n"
                             "   c = gl_Color;\n"
                             "}\n";
const char *const kColorFS = "varying vec4 c;\n"
                             "void main(void)\n"
                             "{\n"
                             "   gl_FragColor = c;\n"
                             "}\n";

// The corner's colour dominates the pixel beside it.
void ExpectDominant(uint32_t pixel, int channel)
{
    const int values[3] = {LuRed(pixel), LuGreen(pixel), LuBlue(pixel)};
    for (int i = 0; i < 3; ++i) {
        if (i != channel) {
            EXPECT_GT(values[channel], values[i] + 100) << LuHex(pixel);
        }
    }
}

} // namespace

class LuPreviewGLModelTest : public LuPreviewGLTest
{
protected:
    // A pass drawing the quad model with per-vertex colours through the map.
    LuGLPass *ColorPass(LuEffect *effect, LuModelData *model, LuStreamMap *map)
    {
        LuGLPass *pass = AddPass(effect, u"Pass 0", kColorVS, kColorFS);
        UseModel(pass, model, map);
        return pass;
    }
};

TEST_F(LuPreviewGLModelTest, ByteColoursKeepRedAndBlueWhereTheyAre)
{
    LuOpenGLEffect *effect = AddEffect(u"Colours");
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStreamMap(
        effect, u"Map",
        {{LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3}, {LU_USAGE_COLOR, 0, LU_DATA_TYPE_D3DCOLOR}});
    ColorPass(effect, model, map);
    ASSERT_NE(OpenWindow(effect), nullptr);
    const std::vector<uint32_t> frame = Frame();
    // Corners: red lower left, green lower right, blue upper right, white upper left.
    ExpectDominant(PixelAt(frame, 1, 62), 0);
    ExpectDominant(PixelAt(frame, 62, 62), 1);
    ExpectDominant(PixelAt(frame, 62, 1), 2);
    EXPECT_GT(LuBlue(PixelAt(frame, 1, 1)), 240);
    EXPECT_GT(LuRed(PixelAt(frame, 1, 1)), 240);
}

TEST_F(LuPreviewGLModelTest, ChannelsInSeveralStreamsFeedOneDraw)
{
    LuOpenGLEffect *effect = AddEffect(u"Streams");
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStreamMap(effect, u"Map", {{LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3}});
    LuStream *second = new LuStream(u"Stream 1", false);
    ASSERT_TRUE(map->AddStream(second));
    ASSERT_TRUE(
        second->AddChannel(new LuStreamChannel(LU_USAGE_COLOR, 0, 1, LU_DATA_TYPE_D3DCOLOR)));
    second->Update(LU_NODE_UPDATE_GENERAL, nullptr);
    ASSERT_EQ(map->GetNumStreams(), 2);
    LuGLPass *pass = ColorPass(effect, model, map);
    ASSERT_NE(OpenWindow(effect), nullptr);
    auto *resource = static_cast<LuPreviewGLModelResource *>(pass->GetModelResource());
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->GetMeshes().size(), 1u);
    EXPECT_EQ(resource->GetMeshes()[0]->GetStreams().size(), 2u);
    const std::vector<uint32_t> frame = Frame();
    // Positions from the first stream, colours from the second, in the same draw.
    ExpectDominant(PixelAt(frame, 1, 62), 0);
    ExpectDominant(PixelAt(frame, 62, 1), 2);
}

TEST_F(LuPreviewGLModelTest, ALeftHandedModelIsMirroredAndStaysFrontFacing)
{
    LuOpenGLEffect *effect = AddEffect(u"Mirror");
    LuModelData *model = AddQuadModel(effect, u"Quad");
    model->SetOrientation(LU_MODEL_ORIENTATION_LHS);
    LuStreamMap *map = AddStreamMap(effect, u"Map",
                                    {{LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3},
                                     {LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3},
                                     {LU_USAGE_COLOR, 0, LU_DATA_TYPE_D3DCOLOR}});
    LuGLPass *pass = ColorPass(effect, model, map);
    ASSERT_NE(OpenWindow(effect), nullptr);
    auto *resource = static_cast<LuPreviewGLModelResource *>(pass->GetModelResource());
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->GetMeshes().size(), 1u);
    const LuPreviewGLMesh &mesh = *resource->GetMeshes()[0];
    // Client copies are gone once uploaded to buffer objects; the draw shows the result.
    EXPECT_EQ(mesh.GetIndexCount(), 6);
    const std::vector<uint32_t> frame = Frame();
    // x is negated: the green corner (1, -1) is now at the lower left, and the reversed
    // winding keeps the quad facing the viewer past back-face culling.
    ExpectDominant(PixelAt(frame, 1, 62), 1);
    ExpectDominant(PixelAt(frame, 62, 62), 0);
}

TEST_F(LuPreviewGLModelTest, PackingThatDoesNotFitTheModelIsRefusedWithAReason)
{
    LuOpenGLEffect *effect = AddEffect(u"Packing");
    // A stream that says 8 bytes per vertex but holds 20 bytes of channels, as a damaged
    // file can say it.
    LuStreamMap *map = AddStandardStreamMap(effect, u"Map");
    LuStream *stream = map->GetStream(0);
    ASSERT_NE(stream, nullptr);
    LuStream narrow(u"Narrow", false);
    ASSERT_TRUE(
        narrow.AddChannel(new LuStreamChannel(LU_USAGE_TEXCOORD, 0, 0, LU_DATA_TYPE_FLOAT2)));
    narrow.Update(LU_NODE_UPDATE_GENERAL, nullptr);
    narrow.CopyNode(stream, false, false);
    ASSERT_EQ(stream->GetStride(), 8);
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kLuColorFS);
    UseModel(pass, model, map);
    ASSERT_NE(OpenWindow(effect), nullptr);
    auto *resource = static_cast<LuPreviewGLModelResource *>(pass->GetModelResource());
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->GetMeshes().empty());
    EXPECT_NE(Output().find(u"OpenGL Preview Window: Error setting up vertex data for model "
                            u"'Quad': the stride of stream map 'Map' is too small for its "
                            u"channels.\n"),
              std::u16string::npos)
        << LuTestText(Output());

    // An index that names no vertex: the mesh is left out.
    LuMeshModel *mesh = *model->GetMeshContainer()->BeginModel();
    mesh->GetIndices()[4] = 7;
    LuStreamMap *good = AddStandardStreamMap(effect, u"Good");
    host->output.clear();
    LuPreviewGLModelResource indexed(model, good);
    indexed.Build();
    EXPECT_TRUE(indexed.GetMeshes().empty());
    EXPECT_NE(Output().find(u"an index names a vertex the mesh does not have"),
              std::u16string::npos);

    // A channel the model has no data for takes no bytes and draws nothing from it.
    mesh->GetIndices()[4] = 2;
    LuStreamMap *tangents = AddStreamMap(
        effect, u"Tangents",
        {{LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3}, {LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3}});
    host->output.clear();
    LuPreviewGLModelResource missing(model, tangents);
    missing.Build();
    ASSERT_EQ(missing.GetMeshes().size(), 1u);
    const auto &bindings = missing.GetMeshes()[0]->GetStreams()[0]->bindings;
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_TRUE(bindings[0].enabled);
    EXPECT_FALSE(bindings[1].enabled);
    EXPECT_EQ(bindings[1].offset, 12);
    EXPECT_NE(Output().find(u"channel 'Tangent_0' data is missing from the model"),
              std::u16string::npos)
        << LuTestText(Output());
    EXPECT_TRUE(LUCheckAndClearGLError());
}
