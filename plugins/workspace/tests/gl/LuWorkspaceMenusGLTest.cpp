// The pictures of the tree's context menus, drawn on the shared device (Mesa's EGL surfaceless
// context): the preview items of a loaded texture and the texture targets of a reference list.
// A machine without that context fails these tests; nothing is skipped.
#include "LuCubemapVariable.h"
#include "LuGfxUtilD3D.h"
#include "LuSurface.h"
#include "LuThumbnailCache.h"
#include "LuWorkspaceCommandFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstring>

namespace {

bool g_deviceReady = false;

class SharedDeviceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Pixmaps (icons, the thumbnail cache) need a GUI application; no display is used.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "LuWorkspaceGLTests";
        static char *argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
        g_deviceReady = LuGfxUtilD3DInitialize();
        LuGfxUtilInit();
    }
    void TearDown() override
    {
        LuGfxUtilUninitialize();
        LuTCPurgeCache();
        delete app;
    }
    QGuiApplication *app = nullptr;
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new SharedDeviceEnvironment);

const uint32_t kLeft = 0xFFFF0000u;  // opaque red
const uint32_t kRight = 0x400000FFu; // blue at alpha 0x40

// Fills a loaded A8R8G8B8 picture: red on the left half, translucent blue on the right.
void Load(Lu2DTextureVariable *variable, int width, int height)
{
    ASSERT_TRUE(variable->Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, width, height, 1));
    LuSurface *surface = variable->Get2DTexture()->GetMipmap(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(surface->GetPixel(x, y), x < width / 2 ? &kLeft : &kRight, 4);
}

// Whether a pixel is the colour, within 2 per channel.
bool Near(const QImage &image, int x, int y, QRgb expected)
{
    QRgb got = image.pixel(x, y);
    return std::abs(qRed(got) - qRed(expected)) <= 2 &&
           std::abs(qGreen(got) - qGreen(expected)) <= 2 &&
           std::abs(qBlue(got) - qBlue(expected)) <= 2;
}

void Keep(const QImage &image, const char *name)
{
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    image.save(QStringLiteral(LU_SCREENSHOT_DIR "/") + QString::fromUtf8(name));
}

const LuIconMenuModel *Popup(const LuIconMenuModel &menu, const std::u16string &text)
{
    for (int i = 0; i < menu.GetCount(); ++i)
        if (menu.GetItem(i)->kind == LU_ICON_MENU_POPUP && menu.GetItem(i)->text == text)
            return menu.GetItem(i)->submenu;
    return nullptr;
}

} // namespace

class LuWorkspaceMenusGLTest : public LuWorkspaceSettingsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_deviceReady)
            << "no OpenGL 4.5 compatibility context through EGL surfaceless (Mesa)";
        LuWorkspaceSettingsTest::SetUp();
        // Distinct host icons, so that an item's icon tells its index.
        for (int index = 0; index <= 76; ++index) {
            QPixmap pixmap(16, 16);
            pixmap.fill(QColor::fromRgb(static_cast<QRgb>(0xFF000000u + index * 3001)));
            files->icons[index] = QIcon(pixmap);
        }
    }
    bool HasIcon(const LuIconMenuItem *item, int index)
    {
        return item && item->icon.cacheKey() == files->icons[index].cacheKey();
    }
};

// A loaded texture's menu shows its picture: colour and alpha side by side in the small item, the
// picture at its own size in the large preview, whose text now knows kind, size and format.
TEST_F(LuWorkspaceMenusGLTest, TexturePreviewsOfALoadedTexture)
{
    Load(ws.texture, 64, 32);
    Menu({ws.texture});
    ASSERT_TRUE(built);
    const LuIconMenuItem *small = menu.Model().FindCommand(5658);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->enabled) << "no placeholder for a loaded texture";
    EXPECT_EQ(LuTestUtf8(small->text), "Preview: baseTex");
    EXPECT_TRUE(HasIcon(small, 19));
    ASSERT_EQ(small->bitmap.size(), QSize(2 * 64 + 4, 32)) << "colour, 4 pixels, alpha";
    Keep(small->bitmap, "workspace-texture-preview.png");
    EXPECT_TRUE(Near(small->bitmap, 16, 16, qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(small->bitmap, 48, 16, qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(small->bitmap, 64 + 4 + 16, 16, qRgb(255, 255, 255))) << "alpha of red";
    EXPECT_TRUE(Near(small->bitmap, 64 + 4 + 48, 16, qRgb(0x40, 0x40, 0x40))) << "alpha of blue";

    const LuIconMenuModel *large = Popup(menu.Model(), u"Large Preview");
    ASSERT_NE(large, nullptr);
    ASSERT_EQ(large->GetCount(), 1);
    EXPECT_EQ(
        LuTestUtf8(large->GetItem(0)->text),
        "Large Preview: baseTex\n2D Texture: (64 x 32)\nFormat: 32 bit A8R8G8B8\nFile Name: \"\"");
    EXPECT_EQ(large->GetItem(0)->bitmap.size(), QSize(64, 32)) << "never scaled up";
    const LuIconMenuModel *alpha = Popup(menu.Model(), u"Alpha Preview");
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(Near(alpha->GetItem(0)->bitmap, 48, 16, qRgb(0x40, 0x40, 0x40)));

    // The texture object holding the texture shows the same small picture.
    Menu({ws.textureObject});
    const LuIconMenuItem *held = menu.Model().FindCommand(5658);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->bitmap.size(), QSize(2 * 64 + 4, 32));

    // A texture larger than the box is scaled down keeping its proportions.
    Load(ws.texture, 256, 64);
    Menu({ws.texture});
    ASSERT_NE(menu.Model().FindCommand(5658), nullptr);
    EXPECT_EQ(menu.Model().FindCommand(5658)->bitmap.size(), QSize(2 * 64 + 4, 16));
}

// Texture targets of a reference list show their picture at 32 x 32: a loaded texture its
// preview, a texture not loaded yet the thumbnail of its file; pictures stand apart by
// separators, the current target is checked, and every target has the icon of its kind.
TEST_F(LuWorkspaceMenusGLTest, ReferenceListsShowTexturePictures)
{
    Load(ws.texture, 64, 64);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage green(16, 16, QImage::Format_RGB32);
    green.fill(qRgb(0, 200, 0));
    const QString file = folder.filePath(QStringLiteral("detail.png"));
    ASSERT_TRUE(green.save(file));
    auto *detail = new Lu2DTextureVariable(u"detailTex", file.toStdU16String().c_str());
    ASSERT_TRUE(ws.effect->AddChild(detail));
    auto *cube = new LuCubemapVariable;
    cube->SetName(u"skyBox");
    ASSERT_TRUE(ws.effect->AddChild(cube));

    LuTextureReference *reference = ws.textureObject->GetTextureReference();
    ASSERT_NE(reference, nullptr);
    Menu({reference});
    const LuIconMenuModel *targets = Popup(menu.Model(), u"Reference Node");
    ASSERT_NE(targets, nullptr);
    std::vector<std::string> lines;
    LuDumpMenu(*targets, 0, &lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"5402 baseTex [x]", "--", "5403 detailTex", "--",
                                               "5404 skyBox"}));
    const LuIconMenuItem *loaded = targets->FindCommand(5402);
    const LuIconMenuItem *fromFile = targets->FindCommand(5403);
    const LuIconMenuItem *plain = targets->FindCommand(5404);
    ASSERT_TRUE(loaded && fromFile && plain);
    EXPECT_EQ(loaded->bitmap.size(), QSize(2 * 32 + 4, 32));
    EXPECT_TRUE(Near(loaded->bitmap, 8, 16, qRgb(255, 0, 0)));
    EXPECT_TRUE(HasIcon(loaded, 19));
    ASSERT_EQ(fromFile->bitmap.size(), QSize(32, 32));
    EXPECT_TRUE(Near(fromFile->bitmap, 16, 16, qRgb(0, 200, 0)));
    EXPECT_TRUE(plain->bitmap.isNull()) << "a cube map without an image has no picture";
    EXPECT_TRUE(HasIcon(plain, 21));
    Keep(fromFile->bitmap, "workspace-reference-thumbnail.png");

    // Cameras: the effect's active camera has its own icon.
    Menu({ws.pass});
    const LuIconMenuModel *cameras = Popup(menu.Model(), u"Add Camera Reference");
    ASSERT_NE(cameras, nullptr);
    EXPECT_TRUE(HasIcon(cameras->FindCommand(4221), 56)) << "Main Camera, the active one";
    EXPECT_TRUE(HasIcon(cameras->FindCommand(4222), 49));

    // Without thumbnails the list is plain.
    WorkspaceViewFlags flags;
    flags.showTextureThumbnails = false;
    ASSERT_TRUE(SaveWorkspaceProperties(flags));
    Menu({reference});
    targets = Popup(menu.Model(), u"Reference Node");
    ASSERT_NE(targets, nullptr);
    lines.clear();
    LuDumpMenu(*targets, 0, &lines);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"5402 baseTex [x]", "5403 detailTex", "5404 skyBox"}));
    EXPECT_TRUE(targets->FindCommand(5403)->bitmap.isNull());
    SaveWorkspaceProperties(WorkspaceViewFlags());
}
