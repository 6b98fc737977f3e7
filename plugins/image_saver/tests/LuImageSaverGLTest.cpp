// The texture-saver plug-in through the shared device, answered by scripted dialogs: what it
// writes, what it tells the user, and what it reports to the host.
#include "CLuImageSaverPlugIn.h"
#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemapVariable.h"
#include "LuImageFileReader.h"
#include "LuImagePlugInGLTest.h"
#include "LuImageTestImages.h"
#include "LuPath.h"
#include "LuUnicode.h"

#include <cstring>
#include <initializer_list>

namespace {

// Adds the plug-in under test to the base fixture, whose host, ui and Path supply the output text,
// the scripted answers and the file names. Google Test builds a new fixture object for each test,
// so no plugIn is carried from one test to the next.
class LuImageSaverGLTest : public LuImagePlugInGLTest
{
protected:
    // Loads a written file back with the loader's front end.
    template <class T> void Load(const std::u16string &path, T &texture)
    {
        LuImageFileReader reader;
        // A failed assertion returns from Load only, so the calling test runs on with the texture
        // as the reader left it.
        ASSERT_TRUE(reader.Load(path.c_str(), &texture)) << LuUtf16ToUtf8(reader.GetError());
    }

    CLuImageSaverPlugIn plugIn;
};

TEST_F(LuImageSaverGLTest, FlatTexturesKeepEveryLevelWhateverTheirSize)
{
    // The level counts follow from halving the larger side, rounding down, until it is 1: 300
    // gives 300, 150, 75, 37, 18, 9, 4, 2, 1, which is 9 levels, and 12 gives 12, 6, 3, 1, which
    // is 4. The upper-case DDS checks that the case of an extension does not matter.
    struct Case
    {
        const char *name;
        int width, height, levels;
    } cases[] = {{"wall.DDS", 256, 256, 9}, {"odd.dds", 300, 200, 9}, {"noext", 12, 6, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lu2DTextureVariable variable(u"wall", nullptr);
        ASSERT_TRUE(
            variable.Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, c.width, c.height, 0));
        LuTestFill(*variable.Get2DTexture());
        const std::u16string chosen = Path(c.name);
        ui.QueueSaveFileName(chosen);
        // The text is compared whole below, so what the previous case wrote has to go first.
        host->output.clear();
        ASSERT_TRUE(plugIn.Export(&variable));
        // A name without an extension gets the dialog's default one.
        const std::u16string written =
            LuPathGetExtension(chosen).empty() ? chosen + u".dds" : chosen;
        EXPECT_EQ(host->output, u"Saving 2D texture wall as " + written + u"\n");
        Lu2DTexture loaded;
        Load(written, loaded);
        ASSERT_EQ(loaded.GetNumMipmaps(), c.levels);
        for (int level = 0; level < c.levels; ++level)
            EXPECT_TRUE(LuTestSameBytes(*variable.Get2DTexture()->GetMipmap(level),
                                        *loaded.GetMipmap(level)))
                << "level " << level;
    }
    // One call for each of the three saves: the dialog was shown and no message box followed.
    ASSERT_EQ(ui.GetCalls().size(), 3u);
    EXPECT_EQ(ui.GetCalls()[0].type, LU_UI_SAVE_FILE);
    EXPECT_EQ(ui.GetCalls()[0].filter,
              u"Windows Bitmap(*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|Targa Image (*.tga)|*.tga|"
              u"Pong (*.png)|*.png|DirectX Surface (*.dds)|*.dds|All Files (*.*)|*.*||");
}

TEST_F(LuImageSaverGLTest, BottomLeftOriginTurnsTheRowsOver)
{
    Lu2DTextureVariable variable(u"upside", nullptr);
    variable.SetOrigin(LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
    ASSERT_TRUE(variable.Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 5, 4, 1));
    LuTestFill(*variable.Get2DTexture());
    ui.QueueSaveFileName(Path("upside.bmp"));
    ASSERT_TRUE(plugIn.Save2DTexture(&variable));
    Lu2DTexture loaded;
    Load(Path("upside.bmp"), loaded);
    const LuSurface &source = *variable.Get2DTexture()->GetMipmap(0);
    // Rows are compared in mirrored order: with height 4, row 0 of the file has to match row 3 of
    // the source, and row 3 has to match row 0. Only the first three bytes of a pixel are
    // compared, which leaves alpha out.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(
                std::memcmp(loaded.GetMipmap(0)->GetPixel(x, y), source.GetPixel(x, 3 - y), 3), 0)
                << x << "," << y;
}

// Export's result tells the host only whether something failed, so true here does not mean that a
// file exists.
TEST_F(LuImageSaverGLTest, SavesThatEndBeforeWritingAreNoFailures)
{
    Lu2DTextureVariable empty(u"empty", nullptr);
    Lu2DTextureVariable filled(u"filled", nullptr);
    ASSERT_TRUE(filled.Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1));
    LuCubemapVariable emptyCube(u"sky", nullptr);
    Lu3DTextureVariable emptyVolume(u"fog", nullptr);

    // No image: the box, no dialog, and true (the host shows no "Export Failed...").
    for (LuNode *node : std::initializer_list<LuNode *>{&empty, &emptyCube, &emptyVolume}) {
        // With the calls cleared, a size of 1 below means this node's box alone; a dialog opened
        // as well would make it 2.
        ui.ClearCalls();
        EXPECT_TRUE(plugIn.Export(node));
        ASSERT_EQ(ui.GetCalls().size(), 1u);
        EXPECT_EQ(ui.GetCalls()[0].type, LU_UI_MESSAGE_BOX);
        EXPECT_EQ(ui.GetCalls()[0].text, u"Texture is not created");
        EXPECT_EQ(ui.GetCalls()[0].caption, u"Error Saving Texture");
    }
    // A cancelled dialog: nothing written, nothing told, true.
    ui.ClearCalls();
    // The false makes the scripted dialog answer as cancelled even though a name is given.
    ui.QueueSaveFileName(Path("never.dds"), false);
    EXPECT_TRUE(plugIn.Export(&filled));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    EXPECT_FALSE(LuPathFileExists(Path("never.dds")));
    // An extension no format has: the box, true, and no file.
    ui.QueueSaveFileName(Path("wall.gif"));
    EXPECT_TRUE(plugIn.Export(&filled));
    ASSERT_EQ(ui.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(ui.GetMessageBoxes()[0].text, u"This extension is not supported");
    EXPECT_FALSE(LuPathFileExists(Path("wall.gif")));
    // Both queued names were used up, which proves that the dialog opened in both saves and that
    // neither ended before it.
    EXPECT_EQ(ui.GetPendingAnswerCount(), 0u);
}

TEST_F(LuImageSaverGLTest, AFileThatCannotBeWrittenIsAFailure)
{
    // A format the file cannot hold: the reason in the output window, and false.
    Lu2DTextureVariable half(u"half", nullptr);
    ASSERT_TRUE(half.Get2DTexture()->Create(LU_PIXEL_FORMAT_R16F, 4, 4, 1));
    ui.QueueSaveFileName(Path("half.png"));
    host->output.clear();
    EXPECT_FALSE(plugIn.Export(&half));
    EXPECT_NE(host->output.find(u"FAILED to save texture as"), std::u16string::npos);
    // A folder that does not exist.
    Lu2DTextureVariable filled(u"filled", nullptr);
    ASSERT_TRUE(filled.Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1));
    ui.QueueSaveFileName(Path("no such folder/filled.dds"));
    EXPECT_FALSE(plugIn.Export(&filled));
    // Not a texture variable at all.
    LuNode plain;
    // No dialog answer is queued for this node, since its type alone has to make Export return
    // false.
    EXPECT_FALSE(plugIn.Export(&plain));
    EXPECT_EQ(ui.GetPendingAnswerCount(), 0u);
}

TEST_F(LuImageSaverGLTest, CubeMapsAndVolumesGoToDdsWithAllTheirLevels)
{
    LuCubemapVariable sky(u"sky", nullptr);
    // An edge of 16 with a level count of 0 gives 16, 8, 4, 2, 1, the five levels expected below
    // for each face.
    ASSERT_TRUE(sky.GetCubemap()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 0));
    LuTestFill(*sky.GetCubemap());
    ui.QueueSaveFileName(Path("sky.dds"));
    ASSERT_TRUE(plugIn.Export(&sky));
    EXPECT_EQ(host->output, u"Saving cubemap sky as " + Path("sky.dds") + u"\n");
    // The last call is the save dialog, as a successful save adds no box after it; DDS is the only
    // format the filter names.
    EXPECT_EQ(ui.GetCalls().back().filter, u"DirectX Surface (*.dds)|*.dds|All Files (*.*)|*.*||");
    LuCubemap cube;
    Load(Path("sky.dds"), cube);
    ASSERT_EQ(cube.GetNumMipmaps(), 5);
    for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face)
        for (int level = 0; level < 5; ++level) {
            const LuCubemapFaceType f = static_cast<LuCubemapFaceType>(face);
            EXPECT_TRUE(LuTestSameBytes(*sky.GetCubemap()->GetFaceSurface(f, level),
                                        *cube.GetFaceSurface(f, level)))
                << "face " << face << " level " << level;
        }

    Lu3DTextureVariable fog(u"fog", nullptr);
    // A depth of 3 runs out sooner than the width of 8: by the usual halving the levels are 8x8x3,
    // 4x4x1, 2x2x1 and 1x1x1.
    ASSERT_TRUE(fog.Get3DTexture()->Create(LU_PIXEL_FORMAT_L8, 8, 8, 3, 0));
    LuTestFill(*fog.Get3DTexture());
    ui.QueueSaveFileName(Path("fog.dds"));
    host->output.clear();
    ASSERT_TRUE(plugIn.Export(&fog));
    EXPECT_EQ(host->output, u"Saving volume texture fog as " + Path("fog.dds") + u"\n");
    Lu3DTexture volume;
    Load(Path("fog.dds"), volume);
    ASSERT_EQ(volume.GetNumMipmaps(), fog.Get3DTexture()->GetNumMipmaps());
    for (int level = 0; level < volume.GetNumMipmaps(); ++level)
        EXPECT_TRUE(
            LuTestSameBytes(*fog.Get3DTexture()->GetMipmap(level), *volume.GetMipmap(level)))
            << "level " << level;

    // The device holds no block-compressed volumes: such a save fails without a file.
    Lu3DTextureVariable packed(u"packed", nullptr);
    // Creating the packed volume in memory has to succeed, so that the false below comes from the
    // save itself.
    ASSERT_TRUE(packed.Get3DTexture()->Create(LU_PIXEL_FORMAT_DXT5, 8, 8, 2, 1));
    ui.QueueSaveFileName(Path("packed.dds"));
    EXPECT_FALSE(plugIn.Export(&packed));
    EXPECT_FALSE(LuPathFileExists(Path("packed.dds")));
}

TEST_F(LuImageSaverGLTest, TheModuleHandsOutOneSaveCommand)
{
    LuImagePlugInModule module(LU_PLUGIN_DIR "/LuImageSaver.so");
    ASSERT_NE(module.handle, nullptr);
    // All five entry points are checked before the first is called, as calling a null one would
    // crash the test.
    ASSERT_TRUE(module.init && module.count && module.get && module.free && module.uninit);
    ASSERT_TRUE(module.init());
    EXPECT_EQ(module.count(), 1);
    ILuPlugIn *object = nullptr;
    module.get(0, &object);
    ASSERT_NE(object, nullptr);
    const LuPlugInInfo *info = object->GetPlugInInfo();
    EXPECT_EQ(info->plugInType, LU_PLUGIN_TYPE_EXPORTER);
    EXPECT_EQ(std::u16string(info->name), u"Texture Saver");
    // Asserted, not just expected, because the checks below index the list up to 3.
    ASSERT_EQ(info->numNodeTypes, 4);
    EXPECT_TRUE(info->nodeTypes[0] == u"Lu2DTextureVariable");
    EXPECT_TRUE(info->nodeTypes[3] == u"LuRenderableTexture");
    ILuExporterPlugIn *exporter = dynamic_cast<ILuExporterPlugIn *>(object);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->GetExportType(), 1);
    // The object goes back to the module that made it before uninit; exporter is the same object
    // and so is not used after this.
    module.free(object);
    module.uninit();
}

} // namespace
