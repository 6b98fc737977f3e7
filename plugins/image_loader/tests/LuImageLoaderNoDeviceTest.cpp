// Without the shared device (never created in this test program) the loader says why and
// loads nothing.
#include "CLuImageLoaderPlugIn.h"
#include "LuGfxUtilD3D.h"
#include "LuImageFileWriter.h"
#include "LuImageTestImages.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

namespace {

// Takes only the host from its base, not the device that the other loader tests share.
class LuImageLoaderNoDeviceTest : public LuHostTest
{
};

TEST_F(LuImageLoaderNoDeviceTest, LoadingSaysTheDeviceIsMissing)
{
    // The whole test rests on this: a device created anywhere earlier in the process would let the
    // load succeed.
    ASSERT_EQ(LuGfxGetD3DDevice(), nullptr);
    LuTestTempDir dir;
    Lu2DTexture colour;
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1));
    const std::u16string path = LuUtf8ToUtf16(dir.Path("a.tga"));
    LuImageFileWriter writer;
    ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_TGA, colour, 1));

    CLuImageLoaderPlugIn plugIn;
    // Recognising a file needs no device; only loading does.
    EXPECT_TRUE(plugIn.CanLoadFile(LU_TEXTURE_2D, path.c_str()));
    Lu2DTexture loaded;
    EXPECT_FALSE(plugIn.LoadTexture(path.c_str(), &loaded, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_EQ(host->output, u"FAILED to create texture from file '" + path +
                                u"' because Lumora cannot create DirectX D3D device\n");
    // The refused load leaves the container empty, with no level created.
    EXPECT_EQ(loaded.GetNumMipmaps(), 0);
}

} // namespace
