// Without the shared device (never created in this test program) nothing is written and the
// save is not reported as done.
#include "CLuImageSaverPlugIn.h"
#include "Lu2DTextureVariable.h"
#include "LuGfxUtilD3D.h"
#include "LuPath.h"
#include "LuScriptedUiServices.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

namespace {

class LuImageSaverNoDeviceTest : public LuHostTest
{
};

TEST_F(LuImageSaverNoDeviceTest, SavingFailsWithoutWritingAFile)
{
    ASSERT_EQ(LuGfxGetD3DDevice(), nullptr);
    LuTestTempDir dir;
    Lu2DTextureVariable variable(u"wall", nullptr);
    ASSERT_TRUE(variable.Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1));
    const std::u16string path = LuUtf8ToUtf16(dir.Path("wall.dds"));
    LuScriptedUiServices ui;
    LuSetUiServices(&ui);
    ui.QueueSaveFileName(path);
    CLuImageSaverPlugIn plugIn;
    EXPECT_FALSE(plugIn.Export(&variable));
    EXPECT_FALSE(LuPathFileExists(path));
    EXPECT_EQ(host->output, u"");
    LuSetUiServices(nullptr);
}

} // namespace
