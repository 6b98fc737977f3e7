// The generation on the shared device (Mesa's EGL surfaceless context): 2D, cube and volume
// textures made from texture functions, compared texel by texel with what the functions
// compute; the compile and generation messages; and the silent regeneration of a workspace
// file's generated textures when the workspace is loaded.
#include "CLuXMLManager.h"
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemap.h"
#include "LuCubemapVariable.h"
#include "LuEditorTestFixture.h"
#include "LuEffectWorkspace.h"
#include "LuGfxGLTestFixture.h"
#include "LuGfxUtilD3D.h"
#include "LuPlugInData.h"
#include "LuScriptedUiServices.h"
#include "LuSurface.h"
#include "LuTextureGeneratorFakeWindow.h"
#include "LuTextureGeneratorFields.h"
#include "LuTextureGeneratorIDs.h"
#include "LuVolume.h"

#include <cstring>
#include <gtest/gtest.h>
#include <regex>

namespace {

class LuTextureGeneratorGLTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        LuGfxRequireSharedDevice();
        // A failed ASSERT inside a called function leaves only that function. Without this check
        // the set-up would go on without a device.
        if (HasFatalFailure())
            return;
        host->AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        // The manager is a member of the fixture and the host only points to it, so TearDown sets
        // the pointer back to null.
        host->xmlManager = &xml;
        LuSetUiServices(&ui);
        plugIn.Initialize();
        windows.Install(plugIn);
        host->AddPlugIn(&plugIn);
    }
    void TearDown() override
    {
        // The plug-in is shut down before the list, the UI services and the XML manager are
        // withdrawn, so they are still there for whatever it does on the way out.
        plugIn.Uninitialize();
        host->plugIns.clear();
        LuSetUiServices(nullptr);
        host->xmlManager = nullptr;
        LuEditorTest::TearDown();
    }

    // The module of a texture, made silently when it has none.
    LuTextureGeneratorModule *ModuleOf(LuTextureVariable *texture)
    {
        // The result is ignored on purpose. For a texture without data the silent call fails, yet
        // its module stays registered, and the module is all that is wanted here. A texture with
        // stored data and no file would be regenerated by this call.
        plugIn.Generate(texture, true);
        return static_cast<LuTextureGeneratorModule *>(plugIn.Modules().FindModule(texture));
    }

    template <class T> T *AddTexture(const char16_t *name)
    {
        T *texture = new T(name, nullptr);
        // EXPECT and not ASSERT, because the function returns a value. The effect takes the
        // texture in, so the tests do not delete it.
        EXPECT_TRUE(nodes.effect->AddChild(texture));
        return texture;
    }

    // A new texture of the effect generated (not silently) from settings; null when that failed.
    template <class T>
    T *GenerateNew(const char16_t *name, const LuTextureGeneratorSettings &settings)
    {
        T *texture = AddTexture<T>(name);
        LuTextureGeneratorModule *module = ModuleOf(texture);
        EXPECT_NE(nullptr, module);
        // The module is called directly, so no window is involved. Passing false makes the run
        // write its messages to the host's output, which the failure text below then quotes.
        if (!module || !module->GenerateTexture(settings, false)) {
            ADD_FAILURE() << "not generated: " << LuTestText(host->output);
            // The failure is recorded without ending the test, so callers check the returned
            // pointer before they use it.
            return nullptr;
        }
        return texture;
    }

    CLuXMLManager xml;
    LuScriptedUiServices ui;
    LuTextureGeneratorPlugIn plugIn;
    LuFakeGeneratorWindows windows;
};

// The class name selects both the default function and its entry point, which keeps the two
// matched. Note the order of the arguments: the format comes before the three sizes.
LuTextureGeneratorSettings Settings(const std::u16string &type, int format, int width, int height,
                                    int depth, int mipmapCode)
{
    LuTextureGeneratorSettings settings;
    settings.code = LuDefaultTextureFunction(type);
    settings.entryPoint = LuDefaultTextureEntryPoint(type);
    settings.format = format;
    settings.width = width;
    settings.height = height;
    settings.depth = depth;
    settings.mipmapCode = mipmapCode;
    return settings;
}

// Red, green, blue and alpha of an A8R8G8B8 texel (bytes blue, green, red, alpha).
std::vector<int> Argb(const LuSurface *surface, int x, int y)
{
    const unsigned char *p = surface->GetPixel(x, y);
    return {p[2], p[1], p[0], p[3]};
}

std::vector<int> Bytes(double r, double g, double b, double a)
{
    // Adding 0.5 before the cast rounds to the nearest byte, as the cast alone would cut off. For
    // 0.125 that is 31.875 + 0.5, hence 32; for 0.5 it is 127.5 + 0.5, hence 128.
    auto q = [](double v) { return static_cast<int>(v * 255.0 + 0.5); };
    return {q(r), q(g), q(b), q(a)};
}

void ExpectNear(const std::vector<int> &expected, const std::vector<int> &actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    // One step of difference is allowed because a value halfway between two bytes, such as 0.5
    // with 127.5, may be rounded either way by the device.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << "channel " << i;
}

// A texel of an A32B32G32R32F image: red, green, blue, alpha floats.
std::vector<float> Floats(const unsigned char *texel)
{
    std::vector<float> rgba(4);
    // Sixteen bytes are four floats of four bytes. Copying them avoids reading floats through a
    // byte pointer that may not be aligned for them.
    std::memcpy(rgba.data(), texel, 16);
    return rgba;
}

void ExpectFloats(std::vector<float> expected, std::vector<float> actual)
{
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5) << "channel " << i;
}

} // namespace

TEST_F(LuTextureGeneratorGLTest, TwoDimensionalTexturesHoldTheFunctionAtEveryTexel)
{
    Lu2DTextureVariable *texture = nodes.texture;
    LuTextureGeneratorModule *module = ModuleOf(texture);
    ASSERT_NE(nullptr, module);
    // ModuleOf makes a generate call of its own. Whatever that wrote is dropped, since the output
    // is compared as a whole below.
    host->output.clear();
    // Texture2DFill: red = u, green = v of the texel centre; a full chain of 4 x 2.
    ASSERT_TRUE(module->GenerateTexture(Settings(u"Lu2DTextureVariable", 2, 4, 2, 0, 1), false))
        << LuTestText(host->output);
    Lu2DTexture *image = texture->Get2DTexture();
    // The chain of a 4 x 2 image is 4 x 2, 2 x 1 and 1 x 1, which makes three levels.
    ASSERT_EQ(3, image->GetNumMipmaps());
    EXPECT_EQ(LU_PIXEL_FORMAT_A8R8G8B8, image->GetPixelFormat());
    for (int level = 0; level < 3; ++level) {
        const LuSurface *surface = image->GetMipmap(level);
        // The width halves to 4, 2 and 1. The height stops at 1 after the first level, where
        // shifting 2 by two places would give 0.
        const int w = 4 >> level, h = level == 0 ? 2 : 1;
        ASSERT_EQ(w, surface->GetWidth());
        ASSERT_EQ(h, surface->GetHeight());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SCOPED_TRACE(testing::Message() << "level " << level << " texel " << x << "," << y);
                // Adding 0.5 takes the centre of the texel. At level 0, texel (3, 1) has u = 3.5 /
                // 4 = 0.875 and v = 1.5 / 2 = 0.75, so red is 223 and green 191.
                ExpectNear(Bytes((x + 0.5) / w, (y + 0.5) / h, 0, 1), Argb(surface, x, y));
            }
    }
    // The run's messages are compared in full, line breaks included, so an extra or missing line
    // fails as well.
    EXPECT_EQ("Compiling procedural texture shader on baseTex ... success\n"
              "Generating procedural texture contents using function 'Texture2DFill'... for "
              "texture 'baseTex'\nDone.\n",
              LuTestText(host->output));
    EXPECT_EQ("Procedural texture generation using function 'Texture2DFill' for texture 'baseTex'",
              LuTestText(host->undo.GetUndoName()));
    // The status text must be back at its resting value once the run is over.
    EXPECT_EQ("Ready", LuTestText(host->status));

    // A texture whose origin is the bottom left receives its rows upside down; one level only.
    texture->SetOrigin(LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
    ASSERT_TRUE(module->GenerateTexture(Settings(u"Lu2DTextureVariable", 2, 2, 4, 0, 0), true));
    // A mipmap code of 0 gives a single level where 1 gave the full chain. The image pointer from
    // before the second run is still used: the texture refills the same object.
    ASSERT_EQ(1, image->GetNumMipmaps());
    // Row 0 now holds what the function gives for the bottom row: y = 0 expects v = 3.5 / 4 =
    // 0.875, and y = 3 expects 0.5 / 4 = 0.125. Red is 0.25 throughout, the centre of the first of
    // two columns.
    for (int y = 0; y < 4; ++y)
        ExpectNear(Bytes(0.25, (3 - y + 0.5) / 4, 0, 1), Argb(image->GetMipmap(0), 0, y));
}

TEST_F(LuTextureGeneratorGLTest, CubeMapsHoldTheDirectionThroughEachTexelOfEachFace)
{
    // CubemapFill in A32B32G32R32F keeps the direction exactly; edge 4, full chain.
    LuCubemapVariable *cube = GenerateNew<LuCubemapVariable>(
        u"sky", Settings(u"LuCubemapVariable", LU_PIXEL_FORMAT_A32B32G32R32F, 4, 0, 0, 1));
    ASSERT_NE(nullptr, cube);
    LuCubemap *image = cube->GetCubemap();
    // Only the width counts for a cube map, so the height and depth of 0 passed above do no harm.
    // Edges of 4, 2 and 1 make three levels.
    ASSERT_EQ(3, image->GetNumMipmaps());
    ASSERT_EQ(4, image->GetEdgeSize());
    // The texel at (1, 2) of each face, s = -0.25 and t = 0.25 (Direct3D's face axes).
    const float s = -0.25f, t = 0.25f;
    // The faces are in the order +X, -X, +Y, -Y, +Z, -Z. The component along the face's own axis
    // is exactly 1 or -1, so the direction is not normalised, and the fourth value is alpha. For
    // +X this gives (1, -0.25, 0.25).
    const std::vector<float> expected[6] = {{1, -t, -s, 1}, {-1, -t, s, 1}, {s, 1, t, 1},
                                            {s, -1, -t, 1}, {s, -t, 1, 1},  {-s, -t, -1, 1}};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(testing::Message() << "face " << face);
        const LuSurface *surface = image->GetFaceSurface(static_cast<LuCubemapFaceType>(face), 0);
        ExpectFloats(expected[face], Floats(surface->GetPixel(1, 2)));
        // The 1 x 1 level holds the face's centre direction.
        const LuSurface *last = image->GetFaceSurface(static_cast<LuCubemapFaceType>(face), 2);
        ASSERT_EQ(1, last->GetWidth());
        // The centre direction is derived from the row above by keeping the components that are
        // exactly 1 or -1 and zeroing the rest. For -X, (-1, -0.25, -0.25) becomes (-1, 0, 0). The
        // exact comparison works because these values are written as literals.
        std::vector<float> centre = expected[face];
        for (float &c : centre)
            if (c != 1.0f && c != -1.0f)
                c = 0.0f;
        centre[3] = 1.0f;
        ExpectFloats(centre, Floats(last->GetPixel(0, 0)));
    }
}

TEST_F(LuTextureGeneratorGLTest, VolumesHoldTheFunctionAtEverySlice)
{
    // Width 2, height 4 and depth 8 are all different, so a mix-up of two axes would give wrong
    // sizes or wrong coordinates.
    Lu3DTextureVariable *volume = GenerateNew<Lu3DTextureVariable>(
        u"wood", Settings(u"Lu3DTextureVariable", LU_PIXEL_FORMAT_A32B32G32R32F, 2, 4, 8, 0));
    ASSERT_NE(nullptr, volume);
    Lu3DTexture *image = volume->Get3DTexture();
    ASSERT_EQ(1, image->GetNumMipmaps());
    const LuVolume *level = image->GetMipmap(0);
    ASSERT_EQ(8, level->GetDepth());
    for (int z = 0; z < 8; ++z) {
        SCOPED_TRACE(testing::Message() << "slice " << z);
        // Three rows down and one voxel along is the texel (1, 3) of the slice. Its centre gives
        // 1.5 / 2 = 0.75 and 3.5 / 4 = 0.875. The third coordinate runs from 0.0625 in slice 0 to
        // 0.9375 in slice 7.
        const unsigned char *texel =
            level->GetSlice(z) + 3 * level->GetPitch() + 1 * level->GetBytesPerVoxel();
        ExpectFloats({0.75f, 0.875f, (z + 0.5f) / 8, 1}, Floats(texel));
    }
}

TEST_F(LuTextureGeneratorGLTest, FailuresAreReportedAndLeaveTheTextureAsItWas)
{
    Lu2DTextureVariable *texture = nodes.texture;
    LuTextureGeneratorModule *module = ModuleOf(texture);
    ASSERT_NE(nullptr, module);
    // A good 8 x 8 image is made first. The failing requests below ask for other sizes, so a width
    // that is still 8 shows the old image was kept.
    ASSERT_TRUE(module->GenerateTexture(Settings(u"Lu2DTextureVariable", 2, 8, 8, 0, 0), true));
    const std::string prefix = "Procedural texture generator for texture 'baseTex': ";

    // A function that does not compile: the error line names the texture and the line.
    LuTextureGeneratorSettings broken = Settings(u"Lu2DTextureVariable", 2, 4, 4, 0, 0);
    // The undeclared name stands on the third line of this text, which is the line number the
    // error has to give. Lines are thus counted in the user's own code.
    broken.code = u"float4 Texture2DFill(float2 p : POSITION) : COLOR\n{\n   return nothing;\n}";
    host->output.clear();
    EXPECT_FALSE(module->GenerateTexture(broken, false));
    const std::string output = LuTestText(host->output);
    const std::string chain = LuTestText(LuBuildErrorPrefix(texture));
    // The search covers only the start of the line, up to the word error, because the rest is the
    // compiler's own wording. The parentheses round the line number are escaped, as they would
    // otherwise form a group.
    EXPECT_TRUE(std::regex_search(
        output, std::regex("\n   PROCEDURAL TEXTURE COMPILE ERROR: " + chain + " \\(3\\): error")))
        << output;
    EXPECT_NE(std::string::npos,
              output.find(prefix + "Cannot generate the texture: shader function doesn't "
                                   "compile.\n"));
    EXPECT_EQ(8, texture->Get2DTexture()->GetWidth()) << "the texture keeps its image";

    // The window's "Compile Shader" on good code: the success line and nothing else.
    host->output.clear();
    // With false as the last argument the call returns null even though the code compiles. Success
    // therefore has to be read from the output line and not from the result.
    EXPECT_EQ(nullptr,
              module->CompileTextureShader(LuDefaultTextureFunction(u"Lu2DTextureVariable"),
                                           u"Texture2DFill", false));
    EXPECT_EQ("Compiling procedural texture shader on baseTex ... success\n",
              LuTestText(host->output));

    const struct
    {
        const char *name;
        LuTextureGeneratorSettings settings;
        std::string line;
    } cases[] = {
        // DXT blocks need sizes in fours: the device refuses the texture.
        {"DXT1 of 6 x 6", Settings(u"Lu2DTextureVariable", LU_PIXEL_FORMAT_DXT1, 6, 6, 0, 0),
         "Procedural texture generator: FAILED to create texture 'baseTex' due to the device not "
         "supporting 2D texture creation.\n" +
             prefix + "Failed to create the texture.\n"},
        {"format 0", Settings(u"Lu2DTextureVariable", 0, 4, 4, 0, 0),
         prefix + "Invalid texture format selected. Cannot generate the texture\n"},
        {"a width of 0", Settings(u"Lu2DTextureVariable", 2, 0, 4, 0, 0),
         prefix + "Invalid texture dimensions selected. Cannot generate the texture.\n\n"},
        {"no entry point", Settings(u"Lu2DTextureVariable", 2, 4, 4, 0, 0),
         "Cannot generate a new procedural texture for texture 'baseTex': invalid function "
         "definition / entry point.\n" +
             prefix + "Cannot generate the texture: shader function doesn't compile.\n"},
    };
    // The case is copied, not referenced, because one of them has its settings changed inside the
    // loop.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // The Settings helper fills in the class's default entry point, so the case that needs
        // none has it removed here.
        if (std::string(c.name) == "no entry point")
            c.settings.entryPoint.clear();
        host->output.clear();
        EXPECT_FALSE(module->GenerateTexture(c.settings, false));
        // The expected text is searched for within the output, as other lines, such as those of
        // the compile step, may stand around it.
        EXPECT_NE(std::string::npos, LuTestText(host->output).find(c.line))
            << LuTestText(host->output);
        EXPECT_EQ(8, texture->Get2DTexture()->GetWidth());
    }
}

TEST_F(LuTextureGeneratorGLTest, LoadingAWorkspaceRegeneratesItsGeneratedTextures)
{
    // A workspace file as it is stored: three generated textures, one with a width beyond the
    // window's limit, the cube map without a stored format.
    const std::string file = R"(<?xml version="1.0" encoding="UTF-8"?>
<LUMORA>
 <LuEffectWorkspace NAME="Ws" API="" ACTIVE_EFFECT="Ws.Grp.Fx" VALIDATION_STRING="" XML_VERSION="Lumora 1.6">
  <LuEffectGroup NAME="Grp" API="">
   <LuDirectXEffect NAME="Fx" API="D3D" ACTIVE_CAMERA="">
    <Lu2DTextureVariable NAME="Flat" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" FILE_NAME="" ORIGIN="0">
     <LuPlugInData NAME="Procedural Texture Generator" API="" PLUGIN_GUID="5be9ce61-89a1-4520-980c-044a0b23f33d"><LuTextDataBlock TYPE="TEXT"><![CDATA[
float4 Half(float2 p : POSITION) : COLOR
{
   return float4(0.5, p.y, 0, 1);
}]]></LuTextDataBlock>
      <LuIntegerVariable NAME="WIDTH" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="4096" MIN="-10" MAX="10" CLAMP="FALSE"/>
      <LuIntegerVariable NAME="HEIGHT" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="2" MIN="-10" MAX="10" CLAMP="FALSE"/>
      <LuIntegerVariable NAME="DEPTH" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="0" MIN="-10" MAX="10" CLAMP="FALSE"/>
      <LuIntegerVariable NAME="FORMAT" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="2" MIN="-10" MAX="10" CLAMP="FALSE"/>
      <LuStringVariable NAME="ENTRY_PT" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC=""><LuTextDataBlock TYPE="TEXT"><![CDATA[
Half]]></LuTextDataBlock></LuStringVariable>
      <LuIntegerVariable NAME="MIPMAP_CODE" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="0" MIN="-10" MAX="10" CLAMP="FALSE"/>
     </LuPlugInData>
    </Lu2DTextureVariable>
    <LuCubemapVariable NAME="Sky" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" FILE_NAME="" ORIGIN="0">
     <LuPlugInData NAME="Procedural Texture Generator" API="" PLUGIN_GUID="5be9ce61-89a1-4520-980c-044a0b23f33d"><LuTextDataBlock TYPE="TEXT"><![CDATA[
float4 CubemapFill(float3 d : POSITION, float2 s : PSIZE) : COLOR { return float4(d * 0.5 + 0.5, 1); }]]></LuTextDataBlock>
      <LuIntegerVariable NAME="WIDTH" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="8" MIN="-10" MAX="10" CLAMP="FALSE"/>
      <LuStringVariable NAME="ENTRY_PT" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC=""><LuTextDataBlock TYPE="TEXT"><![CDATA[
CubemapFill]]></LuTextDataBlock></LuStringVariable>
      <LuIntegerVariable NAME="MIPMAP_CODE" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="1" MIN="-10" MAX="10" CLAMP="FALSE"/>
     </LuPlugInData>
    </LuCubemapVariable>
    <Lu3DTextureVariable NAME="Wood" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" FILE_NAME=".\Media\Textures\Volume.dds" ORIGIN="0">
     <LuPlugInData NAME="Procedural Texture Generator" API="" PLUGIN_GUID="5be9ce61-89a1-4520-980c-044a0b23f33d"><LuTextDataBlock TYPE="TEXT"><![CDATA[
float4 Texture3DFill(float3 p : POSITION) : COLOR { return 1; }]]></LuTextDataBlock>
     </LuPlugInData>
    </Lu3DTextureVariable>
   </LuDirectXEffect>
  </LuEffectGroup>
 </LuEffectWorkspace>
</LUMORA>
)";
    LuXMLDocHandle doc = xml.CreateDocument();
    LuString<LuWChar> error;
    // The parser's message is kept and shown, so a slip in the text above can be found from the
    // failure.
    ASSERT_TRUE(xml.LoadFromMemory(doc, file, &error)) << LuTestText(error);
    std::unique_ptr<LuEffectWorkspace> workspace(new LuEffectWorkspace);
    // The host is busy only while the nodes are loaded. It is cleared before UpdateAll, the step
    // from which the regeneration is expected.
    host->SetBusy(true);
    ASSERT_TRUE(workspace->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", u"Lumora 1.6"));
    host->SetBusy(false);
    xml.ReleaseDocument(doc);

    // The workspace becomes the active one and is updated as after a load.
    LuEffectWorkspace *previous = host->workspace;
    host->workspace = workspace.get();
    host->output.clear();
    // The test makes no Generate call. The update of the tree alone has to lead the plug-in to the
    // textures with stored data.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());

    auto *flat =
        dynamic_cast<Lu2DTextureVariable *>(workspace->GetDescendant(u"Ws.Grp.Fx.Flat", true));
    auto *sky = dynamic_cast<LuCubemapVariable *>(workspace->GetDescendant(u"Ws.Grp.Fx.Sky", true));
    auto *wood =
        dynamic_cast<Lu3DTextureVariable *>(workspace->GetDescendant(u"Ws.Grp.Fx.Wood", true));
    // The casts give null both for a missing node and for one of another class, so this single
    // check covers the two.
    ASSERT_TRUE(flat && sky && wood);
    // The stored width of 4096 is held at 2048.
    ASSERT_EQ(2048, flat->Get2DTexture()->GetWidth()) << LuTestText(host->output);
    ASSERT_EQ(2, flat->Get2DTexture()->GetHeight());
    // The last column is read to show that the image is filled right up to the limit. The stored
    // function returns a constant red of 0.5, and green is the row's centre, 1.5 / 2 = 0.75.
    ExpectNear(Bytes(0.5, 0.75, 0, 1), Argb(flat->Get2DTexture()->GetMipmap(0), 2047, 1));
    // The cube map: edge 8 in A8R8G8B8 (no stored format), full chain.
    ASSERT_EQ(8, sky->GetCubemap()->GetEdgeSize());
    EXPECT_EQ(LU_PIXEL_FORMAT_A8R8G8B8, sky->GetCubemap()->GetPixelFormat());
    // The stored mipmap code is 1, so edge 8 gives the levels 8, 4, 2 and 1.
    EXPECT_EQ(4, sky->GetCubemap()->GetNumMipmaps());
    // +X face, texel (0, 0): direction (1, 0.875, 0.875).
    ExpectNear(Bytes(1.0, 0.9375, 0.9375, 1),
               Argb(sky->GetCubemap()->GetFaceSurface(LU_CUBEMAP_FACE_POSITIVE_X, 0), 0, 0));
    // A texture with a file is not regenerated.
    EXPECT_EQ(0, wood->Get3DTexture()->GetWidth());
    EXPECT_EQ(std::string::npos, LuTestText(host->output).find("Texture3DFill"));
    // Each regenerated texture stays generated: a second update does not make them again.
    host->output.clear();
    // Nothing has changed since the first update, so the word Generating must not turn up in the
    // cleared output again.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());
    EXPECT_EQ(std::string::npos, LuTestText(host->output).find("Generating"))
        << LuTestText(host->output);

    // The modules belong to textures of the loaded workspace, which is freed at the end of this
    // function, before TearDown shuts the plug-in down. They have to be closed while those
    // textures still exist.
    plugIn.CloseAllEditors();
    // With the earlier workspace back in place, TearDown does not find the host pointing at the
    // one that has just been destroyed.
    host->workspace = previous;
}
