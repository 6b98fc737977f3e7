// The viewer's run-time resources on an EGL device: shaders with their compile reports and
// constants, textures, renderable textures, models and vertex declarations, each made, updated
// when its node changes and released when its node goes.
#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuColorVariable.h"
#include "LuDx9Buffer.h"
#include "LuDx9VertexDeclaration.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuHLSLShader.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"

#include <gtest/gtest.h>

namespace {

const char kTexturedPS[] = R"(
sampler2D baseMap : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR0
{
    return tex2D(baseMap, uv);
}
)";

class LuPreviewResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(world.SetUp(64, 64, &error)) << error;
        world.NewWorkspace();
        effect = world.AddEffect(u"Effect");
        ASSERT_NE(nullptr, effect);
        map = world.AddStreamMap(effect, u"Positions");
        model = world.AddQuadModel(effect, u"Quad", 1.0f);
        tint = world.AddColor(effect, u"tint", 1.0f, 0.0f, 0.0f, 1.0f);
    }
    LuPass *Pass(const std::string &pixel = kLuPreviewTintPS)
    {
        LuPass *pass = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, pixel);
        world.UseModel(pass, u"Quad", u"Positions");
        return pass;
    }
    LuPreviewDx9Manager *Open()
    {
        world.Bind();
        if (!world.OpenWindow(effect))
            return nullptr;
        return world.Manager();
    }
    void Send(int message, LuNode *node)
    {
        world.plugIn->MessageHandler(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
    }
    LuHLSLShader *PixelShader(LuPass *pass)
    {
        return static_cast<LuHLSLShader *>(pass->GetPixelShader());
    }

    LuPreviewTestWorld world;
    LuDirectXEffect *effect = nullptr;
    LuStreamMap *map = nullptr;
    LuModelData *model = nullptr;
    LuColorVariable *tint = nullptr;
};

// Showing an effect makes one resource per shader, declaration, model pair, and remembers
// them in the nodes' handles; the compile report names each shader.
TEST_F(LuPreviewResourceTest, ShowingAnEffectBuildsItsResources)
{
    LuPass *pass = Pass();
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(1u, manager->GetNumVertexShaderResources());
    EXPECT_EQ(1u, manager->GetNumPixelShaderResources());
    EXPECT_EQ(1u, manager->GetNumStreamMapResources());
    EXPECT_EQ(1u, manager->GetNumModelResources());
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<LuPreviewDx9ShaderResource *>(
                  manager->FindPixelShaderResource(pass->GetPixelShader()))),
              pass->GetPixelShader()->GetHandle());
    EXPECT_EQ(reinterpret_cast<intptr_t>(manager->FindStreamMapResource(map)), map->GetHandle());
    EXPECT_EQ(manager->FindModelResource(model, map), pass->GetModelResource());
    EXPECT_NE(std::u16string::npos,
              world.host.output.find(u"Compiling pixel shader API(D3D) /Group/Effect/Pass "
                                     u"0/Pixel Shader/ ...success\n"));
    // The constant "tint" was bound to the colour variable by the compile.
    LuShaderConstant *constant = PixelShader(pass)->GetConstant(u"tint");
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(tint, constant->GetParameterNode());
    EXPECT_FALSE(manager->HasRenderingError()) << LuTestText(manager->GetOverlayText());
}

// The three kinds of compile report, and a failed compile that leaves no shader and says so in
// the validation.
TEST_F(LuPreviewResourceTest, CompileReports)
{
    LuPass *pass = Pass();
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    LuHLSLShader *pixel = PixelShader(pass);

    world.host.output.clear();
    pixel->SetCode(LuUtf8ToUtf16("float4 tint;\n\nfloat4 main() : COLOR0\n{\n    float4 c = tint;"
                                 "\n    [myhint] for (int i = 0; i < 2; i++) c += 1;\n"
                                 "    return c;\n}\n")
                       .c_str());
    Send(LU_MSG_COMPILE, pixel);
    EXPECT_EQ(u"Compiling pixel shader API(D3D) /Group/Effect/Pass 0/Pixel Shader/ \n\tCOMPILE "
              u"WARNING: API(D3D) /Group/Effect/Pass 0/Pixel Shader/  (6): warning X3554: "
              u"unrecognized attribute 'myhint'\n",
              world.host.output.substr(0, world.host.output.find(u"\n", 120) + 1));
    EXPECT_TRUE(manager->FindPixelShaderResource(pixel)->HasShaderObject());

    world.host.output.clear();
    pixel->SetCode(u"float4 tint;\nfloat4 main() : COLOR0\n{\n    return tint * missing;\n}\n");
    Send(LU_MSG_COMPILE, pixel);
    EXPECT_EQ(0u, world.host.output.find(
                      u"Compiling pixel shader API(D3D) /Group/Effect/Pass 0/Pixel Shader/ \n\t"
                      u"COMPILE ERROR: API(D3D) /Group/Effect/Pass 0/Pixel Shader/  (4): error "
                      u"X3004: unknown variable 'missing'\n"))
        << LuTestText(world.host.output);
    EXPECT_FALSE(manager->FindPixelShaderResource(pixel)->HasShaderObject());
    EXPECT_TRUE(manager->FindPixelShaderResource(pixel)->CompileFailed());
    EXPECT_EQ(std::u16string::npos, world.host.output.find(u"maximum pixel shader target"))
        << "a compile error says nothing about the hardware";
    EXPECT_EQ(u"No available disassembly output - \nshader fails to compile.",
              std::u16string(pixel->GetDisassemblyCode().GetBuffer()));
    EXPECT_TRUE(manager->HasRenderingError());
    EXPECT_NE(std::u16string::npos,
              manager->GetOverlayText().find(u"\tPixel shader 'Pixel Shader' failed to compile in "
                                             u"pass 'Pass 0'.  See Output window for details\n"));
    // The failed compile kept the constant the shader had: the binding is not lost to a typo.
    EXPECT_NE(nullptr, pixel->GetConstant(u"tint"));
}

// A constant the shader no longer declares is taken out where the tree sees it (removing and
// removed), and the compile's undo record brings it back.
TEST_F(LuPreviewResourceTest, DroppedConstantsAreAnnouncedAndUndoable)
{
    LuPass *pass = Pass();
    ASSERT_NE(nullptr, Open());
    LuHLSLShader *pixel = PixelShader(pass);
    LuShaderConstant *constant = pixel->GetConstant(u"tint");
    ASSERT_NE(nullptr, constant);
    world.host.broadcasts.clear();
    int undoable = world.host.GetNumUndoOps();
    pixel->SetCode(u"float4 main() : COLOR0 { return float4(0, 0, 1, 1); }\n");
    Send(LU_MSG_COMPILE, pixel);
    EXPECT_EQ(nullptr, pixel->GetConstant(u"tint"));
    auto removing = world.host.BroadcastsOf(LU_MSG_NODE_REMOVING);
    auto removed = world.host.BroadcastsOf(LU_MSG_NODE_REMOVED);
    ASSERT_EQ(1u, removing.size());
    ASSERT_EQ(1u, removed.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(constant), removing[0].param1);
    EXPECT_EQ(undoable + 1, world.host.GetNumUndoOps());
    world.host.Undo();
    LuShaderConstant *back = static_cast<LuShaderConstant *>(
        pixel->GetFirstChildOfTypeNamed(u"LuShaderConstant", u"tint"));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(u"LuColorVariable", std::u16string(back->GetDataType().GetBuffer()));
    // A compile that keeps every constant adds no undo record.
    pixel->SetCode(LuUtf8ToUtf16(kLuPreviewTintPS).c_str());
    Send(LU_MSG_COMPILE, pixel);
    int after = world.host.GetNumUndoOps();
    Send(LU_MSG_COMPILE, pixel);
    EXPECT_EQ(after, world.host.GetNumUndoOps());
}

// Boolean registers are counted apart from the float ones: a bool in b0 and a colour in c0 both
// become constants bound to their variables, and the pass validates and draws with both.
TEST_F(LuPreviewResourceTest, ConstantsOfDifferentRegisterSetsSharingAnIndexAreBothKept)
{
    auto *bright = new LuBooleanVariable(false);
    bright->SetName(u"bright");
    ASSERT_TRUE(effect->AddChild(bright));
    LuPass *pass = Pass("float4 tint;\nbool bright;\nfloat4 main() : COLOR0\n{\n"
                        "    return bright ? float4(1, 1, 1, 1) : tint;\n}\n");
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    LuHLSLShader *pixel = PixelShader(pass);
    LuShaderConstant *colour = pixel->GetConstant(u"tint");
    LuShaderConstant *flag = pixel->GetConstant(u"bright");
    ASSERT_NE(nullptr, colour);
    ASSERT_NE(nullptr, flag);
    EXPECT_EQ(0, colour->GetRegister());
    EXPECT_EQ(0, flag->GetRegister());
    EXPECT_EQ(tint, colour->GetParameterNode());
    EXPECT_EQ(bright, flag->GetParameterNode());
    EXPECT_FALSE(manager->HasRenderingError()) << LuTestText(manager->GetOverlayText());
    EXPECT_TRUE(LuPreviewColorNear(0xFFFF0000u, world.Frame().At(32, 32)));
    bright->SetValue(true);
    EXPECT_TRUE(LuPreviewColorNear(0xFFFFFFFFu, world.Frame().At(32, 32)));
}

// Textures: one resource per variable shared by its references; a changed image rebuilds it;
// a deleted variable takes its resource along and clears the handles.
TEST_F(LuPreviewResourceTest, TextureResources)
{
    Lu2DTextureVariable *texture = world.AddTexture(effect, u"baseMap", 4, 4, 0xFF0000FFu);
    LuPass *pass = Pass(kTexturedPS);
    LuTextureObject *object = world.AddTextureObject(pass, 0, u"baseMap", u"baseMap");
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    EXPECT_FALSE(manager->HasRenderingError()) << LuTestText(manager->GetOverlayText());
    LuPreviewDx9TextureResource *resource = manager->FindTextureResource(texture);
    ASSERT_NE(nullptr, resource);
    EXPECT_EQ(reinterpret_cast<intptr_t>(resource), object->GetTextureReference()->GetHandle());
    EXPECT_TRUE(LuPreviewColorNear(0xFF0000FFu, world.Frame().At(32, 32)));

    // The image changes: the same resource is filled again.
    uint32_t *pixels = reinterpret_cast<uint32_t *>(
        static_cast<Lu2DTexture *>(texture->GetTexture())->GetMipmap(0)->GetBuffer());
    for (int i = 0; i < 16; ++i)
        pixels[i] = 0xFF00FF00u;
    Send(LU_MSG_NODE_UPDATED, texture);
    EXPECT_EQ(1u, manager->GetNumTextureResources());
    EXPECT_TRUE(LuPreviewColorNear(0xFF00FF00u, world.Frame().At(32, 32)));

    effect->RemoveChild(texture);
    Send(LU_MSG_NODE_REMOVED, texture);
    EXPECT_EQ(0u, manager->GetNumTextureResources());
    EXPECT_EQ(0, object->GetTextureReference()->GetHandle());
    delete texture;
}

// A texture variable deleted while no effect is shown takes its resource along too: a reload
// afterwards must not read the freed node.
TEST_F(LuPreviewResourceTest, ResourcesGoWithTheirNodesWhenNothingIsShown)
{
    Lu2DTextureVariable *texture = world.AddTexture(effect, u"baseMap", 4, 4, 0xFF0000FFu);
    LuPass *pass = Pass(kTexturedPS);
    world.AddTextureObject(pass, 0, u"baseMap", u"baseMap");
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    ASSERT_EQ(1u, manager->GetNumTextureResources());
    ASSERT_EQ(1u, manager->GetNumModelResources());
    // Another API's effect: the preview empties, keeping texture and model resources.
    LuOpenGLEffect glEffect(u"GL");
    Send(LU_MSG_SHOW_EFFECT, &glEffect);
    ASSERT_EQ(nullptr, manager->GetEffect());
    ASSERT_EQ(1u, manager->GetNumTextureResources());
    effect->RemoveChild(texture);
    Send(LU_MSG_NODE_REMOVED, texture);
    delete texture;
    effect->RemoveChild(model);
    Send(LU_MSG_NODE_REMOVED, model);
    delete model;
    model = nullptr;
    EXPECT_EQ(0u, manager->GetNumTextureResources());
    EXPECT_EQ(0u, manager->GetNumModelResources());
    Send(LU_MSG_REFRESH_TEXTURES, nullptr);
    Send(LU_MSG_REFRESH_MODELS, nullptr);
}

// A renderable texture gets a render-target texture of its size with a depth surface of its
// own; a size change recreates it; deleting it releases it.
TEST_F(LuPreviewResourceTest, RenderableTextureResources)
{
    LuRenderableTexture *texture = world.AddRenderableTexture(effect, u"Target", 32, 16);
    LuPass *pass = Pass();
    world.AddRenderTarget(pass, 0, texture);
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    LuPreviewDx9RenderableTextureResource *resource =
        manager->FindRenderableTextureResource(texture);
    ASSERT_NE(nullptr, resource);
    EXPECT_EQ(reinterpret_cast<intptr_t>(resource), texture->GetHandle());
    EXPECT_EQ(32, resource->GetWidth());
    EXPECT_EQ(16, resource->GetHeight());
    EXPECT_NE(nullptr, resource->GetTexture());
    EXPECT_NE(nullptr, resource->GetDepthSurface());
    EXPECT_NE(std::u16string::npos,
              world.host.output.find(u"Creating Renderable Texture (Target) of dimensions (32, "
                                     u"16)... success.\n"));
    texture->SetWidth(64);
    Send(LU_MSG_NODE_UPDATED, texture);
    EXPECT_EQ(64, manager->FindRenderableTextureResource(texture)->GetWidth());
    // A width above the limit is capped, and the node follows.
    texture->SetWidth(5000);
    Send(LU_MSG_NODE_UPDATED, texture);
    EXPECT_EQ(2048, manager->FindRenderableTextureResource(texture)->GetWidth());
    EXPECT_EQ(2048, texture->GetWidth());
    effect->RemoveChild(texture);
    Send(LU_MSG_NODE_REMOVED, texture);
    EXPECT_EQ(nullptr, manager->FindRenderableTextureResource(texture));
    EXPECT_EQ(0, texture->GetHandle());
    delete texture;
}

// The declaration of a stream map with two streams numbers the streams and runs the offsets per
// stream; a changed stream map rebuilds it and its models.
TEST_F(LuPreviewResourceTest, VertexDeclarations)
{
    LuStream *second = new LuStream(u"Stream1", false);
    second->AddChannel(new LuStreamChannel(LU_USAGE_NORMAL, 0, 2, LU_DATA_TYPE_FLOAT3));
    second->AddChannel(new LuStreamChannel(LU_USAGE_TEXCOORD, 1, 3, LU_DATA_TYPE_FLOAT2));
    second->AddChannel(new LuStreamChannel(LU_USAGE_COLOR, 0, 4, LU_DATA_TYPE_D3DCOLOR));
    ASSERT_TRUE(map->AddStream(second));
    Pass();
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    LuPreviewDx9StreamMapResource *declaration = manager->FindStreamMapResource(map);
    ASSERT_NE(nullptr, declaration);
    const std::vector<LuD3DVertexElement9> &e = declaration->GetElements();
    ASSERT_EQ(6u, e.size());
    const int expected[5][4] = {{0, 0, 2, 0},
                                {0, 12, 1, 5},
                                {1, 0, 2, 3},
                                {1, 12, 1, 5},
                                {1, 20, 4, 10}}; // stream, offset, type, usage
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i][0], e[size_t(i)].Stream) << i;
        EXPECT_EQ(expected[i][1], e[size_t(i)].Offset) << i;
        EXPECT_EQ(expected[i][2], e[size_t(i)].Type) << i;
        EXPECT_EQ(expected[i][3], e[size_t(i)].Usage) << i;
    }
    EXPECT_EQ(0xFF, e[5].Stream);
    EXPECT_NE(nullptr, declaration->GetDeclaration());
}

// Packing: an index naming a missing vertex refuses the mesh, a stream of stride 0 keeps the
// numbers of the streams after it, and a channel the model lacks keeps its place.
TEST_F(LuPreviewResourceTest, PackingChecks)
{
    LuMeshModel *mesh = *model->GetMeshContainer()->BeginModel();
    LuStreamMap bad(u"Bad", false);
    LuStream *empty = new LuStream(u"Empty", false); // no channels: stride 0
    LuStream *narrow = new LuStream(u"Narrow", false);
    narrow->AddChannel(new LuStreamChannel(LU_USAGE_POSITION, 0, 0, LU_DATA_TYPE_FLOAT3));
    narrow->AddChannel(new LuStreamChannel(LU_USAGE_TEXCOORD, 0, 1, LU_DATA_TYPE_FLOAT2));
    ASSERT_TRUE(bad.AddStream(empty));
    ASSERT_TRUE(bad.AddStream(narrow));
    ASSERT_EQ(0, empty->GetStride());
    Pass();
    ASSERT_NE(nullptr, Open());
    LuDx9Device *device = world.window->GetDevice();

    LuPreviewDx9Mesh packed;
    ASSERT_TRUE(packed.Build(mesh, &bad, u"Quad", device, false));
    ASSERT_EQ(1, packed.GetNumVertexBuffers());
    EXPECT_EQ(1, packed.GetStreamNumber(0)) << "the second stream of the map is stream 1";
    EXPECT_EQ(20, packed.GetStride(0));

    // A channel the model lacks keeps its place: the channels after it sit where the
    // declaration reads them, and the missing one is named.
    world.host.output.clear();
    LuStreamMap gap(u"Gap", false);
    LuStream *stream = new LuStream(u"S", false);
    stream->AddChannel(new LuStreamChannel(LU_USAGE_NORMAL, 0, 0, LU_DATA_TYPE_FLOAT3));
    stream->AddChannel(new LuStreamChannel(LU_USAGE_TEXCOORD, 0, 1, LU_DATA_TYPE_FLOAT2));
    ASSERT_TRUE(gap.AddStream(stream));
    ASSERT_EQ(20, stream->GetStride());
    LuPreviewDx9Mesh withGap;
    ASSERT_TRUE(withGap.Build(mesh, &gap, u"Quad", device, false));
    EXPECT_NE(std::u16string::npos, world.host.output.find(u"channel 'Normal_0' data is missing"))
        << LuTestText(world.host.output);
    void *data = nullptr;
    ASSERT_TRUE(LuSucceeded(withGap.GetVertexBuffer(0)->Lock(0, 0, &data, LU_D3DLOCK_READONLY)));
    const float *vertex = static_cast<const float *>(data);
    EXPECT_FLOAT_EQ(0.0f, vertex[0]) << "the missing normal is zero";
    EXPECT_FLOAT_EQ(0.0f, vertex[3]) << "vertex 0's texture coordinate (0, 0) at offset 12";
    EXPECT_FLOAT_EQ(1.0f, vertex[5 + 3]) << "vertex 1's u at offset 20 + 12";
    withGap.GetVertexBuffer(0)->Unlock();

    // An index beyond the vertices refuses the mesh.
    world.host.output.clear();
    mesh->GetIndices()[4] = 99;
    LuPreviewDx9Mesh refused;
    EXPECT_FALSE(refused.Build(mesh, &bad, u"Quad", device, false));
    EXPECT_NE(std::u16string::npos, world.host.output.find(u"index 99 lies outside"));
    mesh->GetIndices()[4] = 2;
}

// A right-handed model is mirrored in x with its triangles turned round.
TEST_F(LuPreviewResourceTest, RightHandedModelsAreMirrored)
{
    Pass();
    ASSERT_NE(nullptr, Open());
    LuMeshModel *mesh = *model->GetMeshContainer()->BeginModel();
    LuPreviewDx9Mesh mirrored;
    ASSERT_TRUE(mirrored.Build(mesh, map, u"Quad", world.window->GetDevice(), true));
    void *data = nullptr;
    ASSERT_TRUE(LuSucceeded(mirrored.GetIndexBuffer()->Lock(0, 0, &data, LU_D3DLOCK_READONLY)));
    const uint16_t *indices = static_cast<const uint16_t *>(data);
    EXPECT_EQ(0, indices[0]);
    EXPECT_EQ(2, indices[1]);
    EXPECT_EQ(1, indices[2]);
    mirrored.GetIndexBuffer()->Unlock();
    ASSERT_TRUE(LuSucceeded(mirrored.GetVertexBuffer(0)->Lock(0, 0, &data, LU_D3DLOCK_READONLY)));
    const float *vertex = static_cast<const float *>(data);
    EXPECT_FLOAT_EQ(1.0f, vertex[0]) << "x of (-1, 1, 0) negated";
    EXPECT_FLOAT_EQ(1.0f, vertex[1]);
    EXPECT_FLOAT_EQ(0.0f, vertex[3]) << "texture coordinates are copied as they are";
    mirrored.GetVertexBuffer(0)->Unlock();
}

// Models: one resource per pair shared by two passes; deleting one pass's reference keeps it
// for the other; deleting the model data releases it.
TEST_F(LuPreviewResourceTest, ModelResourcesAreSharedByPairs)
{
    LuPass *first = Pass();
    LuPass *second = world.AddPass(effect, u"Pass 1", kLuPreviewPassThroughVS, kLuPreviewTintPS);
    world.UseModel(second, u"Quad", u"Positions");
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(1u, manager->GetNumModelResources());
    EXPECT_EQ(first->GetModelResource(), second->GetModelResource());
    LuNode *reference = first->GetModelReference();
    first->RemoveChild(reference);
    Send(LU_MSG_NODE_REMOVED, reference);
    EXPECT_EQ(1u, manager->GetNumModelResources());
    EXPECT_EQ(nullptr, first->GetModelResource());
    EXPECT_NE(nullptr, second->GetModelResource());
    delete reference;
    effect->RemoveChild(model);
    Send(LU_MSG_NODE_REMOVED, model);
    EXPECT_EQ(0u, manager->GetNumModelResources());
    EXPECT_EQ(nullptr, second->GetModelResource());
    delete model;
    model = nullptr;
}

} // namespace
