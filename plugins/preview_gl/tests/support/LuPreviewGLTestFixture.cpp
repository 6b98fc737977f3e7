/*
 * Builds small OpenGL effects in code, shows them in a viewer window and reads the drawn pixels
 * back. SetUp sends the error log to a temporary folder and creates the world, and the builders
 * then hang nodes on its effect group, on an effect or on a pass. A drawing test adds an effect, a
 * pass, a model and a stream map, ties them with UseModel, calls OpenWindow and then Frame. The
 * builders report failures through EXPECT and carry on. TearDown deletes the workspace, so
 * pointers to its nodes must not outlive the test.
 */
#include "LuPreviewGLTestFixture.h"

#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "LuCamera.h"
#include "LuColorVariable.h"
#include "LuErrorLog.h"
#include "LuGLShader.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPreviewGLClock.h"
#include "LuRegistryBranch.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuSurface.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <cstdio>
#include <cstring>

// No matrix is applied, so the corners of AddQuadModel at -1 and 1 land on the edges of the
// viewport and the quad covers all of it.
const char *const kLuPassThroughVS = "void main(void)\n"
                                     "{\n"
                                     "   gl_Position = gl_Vertex;\n"
                                     "}\n";
const char *const kLuColorFS = "uniform vec4 color;\n"
                               "void main(void)\n"
                               "{\n"
                               "   gl_FragColor = color;\n"
                               "}\n";
// The varying uv must have the same name and type here and in kLuTexturedFS, or the two shaders do
// not link.
const char *const kLuTexturedVS = "varying vec2 uv;\n"
                                  "void main(void)\n"
                                  "{\n"
                                  "   gl_Position = gl_Vertex;\n"
                                  "   uv = gl_MultiTexCoord0.xy;\n"
                                  "}\n";
const char *const kLuTexturedFS = "uniform sampler2D baseMap;\n"
                                  "varying vec2 uv;\n"
                                  "void main(void)\n"
                                  "{\n"
                                  "   gl_FragColor = texture2D(baseMap, uv);\n"
                                  "}\n";

// Compares the four bytes one by one, so a difference in one channel cannot be hidden by another.
// With tolerance 2, 0xFF800000 is near 0xFF820000 (0x80 and 0x82 differ by 2) but not near
// 0xFF830000.
bool LuNear(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        if (x - y > tolerance || y - x > tolerance)
            return false;
    }
    return true;
}

// Pads to eight digits, so a zero alpha stays visible: 0x00FF0000 prints as "0x00FF0000". The text
// needs 11 bytes with its terminator.
std::string LuHex(uint32_t color)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", color);
    return text;
}

// A failed ASSERT leaves SetUp early and the test body is skipped, but TearDown still runs, so it
// has to cope with a world that is only partly made.
void LuPreviewGLTest::SetUp()
{
    ASSERT_TRUE(logDir.IsValid());
    // The log is redirected and recorded before the world is made, so that what is logged while
    // creating it is caught too.
    LuSetErrorLogFileName(LuUtf8ToUtf16(logDir.Path("Error.txt")).c_str());
    LuErrorLogRecordStart();
    std::string error;
    ASSERT_TRUE(world.Create(&error)) << error;
}

void LuPreviewGLTest::TearDown()
{
    // The world goes while the log still points into the temporary folder, so messages from its
    // destruction do not end up elsewhere.
    world.Destroy();
    LuErrorLogRecordStop();
    LuSetErrorLogFileName(u"Error.txt");
}

std::u16string LuPreviewGLTest::Log() const
{
    // The record may be null, which counts as an empty log.
    const LuWChar *record = LuGetErrorLogRecord();
    return record ? std::u16string(record) : std::u16string();
}

LuOpenGLEffect *LuPreviewGLTest::AddEffect(const char16_t *name)
{
    LuOpenGLEffect *effect = new LuOpenGLEffect(name);
    EXPECT_TRUE(group->AddEffect(effect));
    workspace->SetActiveEffect(effect);
    return effect;
}

// The pass index is the number of passes before the new one is added: the first pass gets 0, the
// second 1. The order of the calls is therefore the order of the passes.
LuGLPass *LuPreviewGLTest::AddPass(LuEffect *effect, const char16_t *name, const char *vertex,
                                   const char *fragment)
{
    LuGLPass *pass = new LuGLPass(name, effect->GetNumPasses());
    EXPECT_TRUE(effect->AddPass(pass));
    if (vertex) {
        LuGLShader *shader = new LuGLShader(u"Vertex Shader", false);
        shader->SetCode(LuUtf8ToUtf16(vertex).c_str());
        Add(pass, shader);
    }
    if (fragment) {
        LuGLShader *shader = new LuGLShader(u"Fragment Shader", true);
        shader->SetCode(LuUtf8ToUtf16(fragment).c_str());
        Add(pass, shader);
    }
    return pass;
}

LuModelData *LuPreviewGLTest::AddQuadModel(LuNode *owner, const char16_t *name)
{
    LuModelData *model = Add(owner, new LuModelData(name, u""));
    model->SetOrientation(LU_MODEL_ORIENTATION_RHS);
    EXPECT_TRUE(model->CreateMeshModelContainer());
    LuMeshModel *mesh = new LuMeshModel;
    LuVertexArray *vertices = mesh->GetVertexArray();
    vertices->SetNumVertices(4, false);
    const float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Blue, green, red, alpha in memory: red, green, blue and white corners.
    const unsigned char colors[16] = {0,   0, 255, 255, 0,   255, 0,   255,
                                      255, 0, 0,   255, 255, 255, 255, 255};
    // One vertex array to fill: which one it is, and the bytes to copy into it.
    struct Element
    {
        LuStreamChannelUsageType usage;
        LuStreamChannelDataType type;
        const void *data;
        size_t bytes;
    };
    // The byte counts are for four vertices: 4 x 3 floats x 4 bytes = 48, 4 x 2 x 4 = 32 for the
    // texture coordinates, and 4 x 4 = 16 for the colours. They must change with the number of
    // vertices, as the copy below relies on them.
    const Element elements[4] = {{LU_USAGE_POSITION, LU_DATA_TYPE_FLOAT3, positions, 48},
                                 {LU_USAGE_NORMAL, LU_DATA_TYPE_FLOAT3, normals, 48},
                                 {LU_USAGE_TEXCOORD, LU_DATA_TYPE_FLOAT2, uvs, 32},
                                 {LU_USAGE_COLOR, LU_DATA_TYPE_D3DCOLOR, colors, 16}};
    // An array has to be created before its buffer can be fetched, and it is looked up by the same
    // usage, index 0 and type it was created with.
    for (const Element &element : elements) {
        EXPECT_TRUE(vertices->CreateVertexElementArray(element.usage, 0, element.type));
        std::memcpy(vertices->GetVertexElementArray(element.usage, 0, element.type)->GetBuffer(),
                    element.data, element.bytes);
    }
    mesh->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_LIST);
    EXPECT_TRUE(mesh->SetNumIndices(6, false));
    // Two triangles share the diagonal from lower left to upper right. Both run counter-clockwise
    // seen from +z, which agrees with the normals.
    const unsigned int indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(mesh->GetIndices(), indices, sizeof(indices));
    // The positions were written straight into the buffer, so the mesh and its container are told
    // that their bounds and centre have to be worked out again.
    mesh->SetBoundBoxDirty(true);
    mesh->SetCentroidDirty(true);
    model->GetMeshContainer()->AddMeshModel(mesh);
    model->GetMeshContainer()->SetBoundBoxDirty(true);
    model->GetMeshContainer()->SetCentroidDirty(true);
    return model;
}

LuStreamMap *LuPreviewGLTest::AddStreamMap(LuNode *owner, const char16_t *name,
                                           const std::vector<LuPreviewGLTestChannel> &channels)
{
    LuStreamMap *map = Add(owner, new LuStreamMap(name, false));
    LuStream *stream = new LuStream(u"Stream 0", false);
    EXPECT_TRUE(map->AddStream(stream));
    // Registers follow the order of the list: the standard map gets position 0, normal 1 and
    // texture coordinate 2.
    unsigned int reg = 0;
    for (const LuPreviewGLTestChannel &channel : channels)
        EXPECT_TRUE(stream->AddChannel(
            new LuStreamChannel(channel.usage, channel.usageIndex, reg++, channel.dataType)));
    stream->Update(LU_NODE_UPDATE_GENERAL, nullptr);
    return map;
}

LuStreamMap *LuPreviewGLTest::AddStandardStreamMap(LuNode *owner, const char16_t *name)
{
    return AddStreamMap(owner, name,
                        {{LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3},
                         {LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3},
                         {LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2}});
}

// Either argument may be null to leave that part out. The model is referenced by name only, so it
// must already be in the workspace under that name when the update at the end binds the
// references.
void LuPreviewGLTest::UseModel(LuPass *pass, LuModelData *model, LuStreamMap *map)
{
    if (model) {
        EXPECT_TRUE(pass->AddModelReference(new LuModelReference(model->GetName().GetBuffer())));
    }
    if (map) {
        EXPECT_TRUE(pass->AddStreamMappingReference(new LuStreamMapReference(map)));
    }
    pass->UpdateAll(LU_NODE_UPDATE_GENERAL, pass);
}

Lu2DTextureVariable *LuPreviewGLTest::AddTexture(LuNode *owner, const char16_t *name, int width,
                                                 int height, uint32_t color)
{
    Lu2DTextureVariable *texture = Add(owner, new Lu2DTextureVariable(name, u""));
    Lu2DTexture *image = texture->Get2DTexture();
    EXPECT_TRUE(image->Create(LU_PIXEL_FORMAT_A8R8G8B8, width, height, 1));
    LuSurface *level = image->GetMipmap(0);
    // Rows are stepped by the pitch, which may be larger than width x 4. The colour is copied as a
    // whole 32-bit value, so on a little-endian machine 0xFFFF0000 lies in memory as 00 00 FF FF:
    // blue, green, red, alpha.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(level->GetBuffer() + y * level->GetPitch() + x * 4, &color, 4);
    return texture;
}

// The object has its own name, separate from the texture's. The reference inside it carries the
// texture's name.
LuTextureObject *LuPreviewGLTest::AddTextureObject(LuPass *pass, const char16_t *name,
                                                   LuNode *texture, int stage)
{
    LuTextureObject *object = new LuTextureObject(false, stage, u"OpenGL");
    object->SetName(name);
    Add(pass, object);
    LuTextureReference *reference = new LuTextureReference(texture->GetName().GetBuffer());
    EXPECT_TRUE(object->AddTextureReference(reference));
    // The reference is also bound directly to the node, in addition to carrying its name, before
    // the update passes over the object.
    reference->SetReference(texture);
    object->UpdateAll(LU_NODE_UPDATE_GENERAL, object);
    return object;
}

LuRenderableTexture *LuPreviewGLTest::AddRenderableTexture(LuNode *owner, const char16_t *name,
                                                           int width, int height)
{
    return Add(owner, new LuRenderableTexture(name, width, height, 21, false, false));
}

LuRenderTarget *LuPreviewGLTest::AddRenderTarget(LuPass *pass, LuRenderableTexture *texture,
                                                 bool clearColor, uint32_t color)
{
    // A render target names its texture.
    LuRenderTarget *target = new LuRenderTarget(texture->GetName().GetBuffer(), 0, color,
                                                clearColor, true, 1.0f, texture);
    target->SetRenderToScreen(false);
    EXPECT_TRUE(pass->AddRenderTarget(target));
    return target;
}

// Returns null after a failure, so a caller must check before using the window. ASSERT cannot be
// used here because the function returns a value.
LuPreviewGLTestWindow *LuPreviewGLTest::OpenWindow(LuEffect *effect, int width, int height)
{
    std::string error;
    LuPreviewGLTestWindow *opened = world.OpenWindow(effect, width, height, &error);
    EXPECT_NE(opened, nullptr) << error;
    return opened;
}

void LuPreviewGLTest::CloseWindow()
{
    world.CloseWindow();
}

void LuPreviewGLTest::Send(int message, LuNode *node)
{
    world.Send(message, node);
}

// Paints at once instead of waiting for a repaint request, so the pixels show the state at the
// time of the call. A window must be open.
std::vector<uint32_t> LuPreviewGLTest::Frame()
{
    window->Paint();
    return window->surface.Pixels();
}

// The row length comes from the surface's present size, so the frame must have been taken at that
// size. At 64 pixels wide, (3, 2) is element 2 x 64 + 3 = 131.
uint32_t LuPreviewGLTest::PixelAt(const std::vector<uint32_t> &frame, int x, int y) const
{
    int width = 0, height = 0;
    window->surface.GetSize(width, height);
    return frame[static_cast<size_t>(y) * width + x];
}
