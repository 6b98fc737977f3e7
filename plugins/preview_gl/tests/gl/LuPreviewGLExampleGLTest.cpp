// The shipped example workspace read as the program reads it (validated, its model and texture
// loaded by the shipped loader plug-ins from the generated media) and its OpenGL effect drawn by
// the viewer: the picture matches the expected image, compiling says nothing is wrong, and
// orbiting the camera moves the picture.
#include "LuPreviewGLTestFixture.h"
#include "LuUnicode.h"

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

const int kSize = 128;

QImage ToImage(const std::vector<uint32_t> &pixels)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            image.setPixel(x, y, pixels[static_cast<size_t>(y) * kSize + x] | 0xFF000000u);
    return image;
}

void SaveScreenshot(const QImage &image, const char *name)
{
    std::filesystem::create_directories(LU_SCREENSHOT_DIR);
    image.save(QString::fromUtf8(LU_SCREENSHOT_DIR "/") + QString::fromUtf8(name));
}

// Pixels whose channels differ by more than tolerance (rasterisers may round edges apart).
int CountDifferent(const QImage &a, const QImage &b, int tolerance)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!LuNear(a.pixel(x, y), b.pixel(x, y), tolerance))
                ++different;
    return different;
}

class LuPreviewGLExampleTest : public LuPreviewGLTest
{
protected:
    void SetUp() override
    {
        LuPreviewGLTest::SetUp();
        std::string error;
        ASSERT_TRUE(world.LoadMediaLoaders(&error)) << error;
        effect = world.OpenWorkspace(LU_TEST_SOURCE_DIR "/Examples/Textured.luw",
                                     LU_TEST_BIN_DIR "/Examples", u"Textured_GLSL", &error);
        ASSERT_NE(effect, nullptr) << error;
        ASSERT_NE(OpenWindow(effect, kSize, kSize), nullptr);
    }

    LuEffect *effect = nullptr;
};

TEST_F(LuPreviewGLExampleTest, TexturedTorusMatchesTheExpectedImage)
{
    const QImage frame = ToImage(Frame());
    SaveScreenshot(frame, "LuPreviewGLExampleTexturedGLSL.png");
    EXPECT_EQ(Log().find(u"ERROR"), std::u16string::npos) << LuUtf16ToUtf8(Log());
    EXPECT_EQ(Output().find(u"error"), std::u16string::npos) << LuUtf16ToUtf8(Output());

    const char *expectedPath = LU_TEST_SOURCE_DIR "/plugins/preview_gl/tests/data/TexturedGLSL.png";
    if (std::getenv("LU_REGENERATE_IMAGES")) {
        ASSERT_TRUE(frame.save(QString::fromUtf8(expectedPath)));
    }
    QImage expected(QString::fromUtf8(expectedPath));
    ASSERT_FALSE(expected.isNull()) << expectedPath << " is missing";
    ASSERT_EQ(expected.size(), frame.size());
    EXPECT_LE(CountDifferent(frame, expected.convertToFormat(QImage::Format_ARGB32), 8),
              kSize * kSize / 200)
        << "see " LU_SCREENSHOT_DIR "/LuPreviewGLExampleTexturedGLSL.png";

    // Independently of the stored image: the torus, seen edge-on, crosses the middle row
    // textured and lit (many colours); above and below it, and in the corners, is the clear
    // colour.
    const uint32_t clear = frame.pixel(0, 0);
    EXPECT_EQ(frame.pixel(kSize - 1, kSize - 1), clear);
    EXPECT_EQ(frame.pixel(kSize / 2, kSize / 8), clear);
    EXPECT_EQ(frame.pixel(kSize / 2, kSize - kSize / 8), clear);
    EXPECT_NE(frame.pixel(kSize / 2, kSize / 2), clear);
    std::set<uint32_t> ring;
    for (int x = 0; x < kSize; ++x)
        if (frame.pixel(x, kSize / 2) != clear)
            ring.insert(frame.pixel(x, kSize / 2));
    EXPECT_GT(ring.size(), 4u);
}

TEST_F(LuPreviewGLExampleTest, OrbitingTheCameraMovesThePicture)
{
    const std::vector<uint32_t> before = Frame();
    // A drag with the left button orbits around the model.
    window->OnButtonDown(64, 64, 0, 0);
    window->OnMouseMove(96, 40, 0);
    window->OnButtonUp(96, 40, 0, 0);
    const std::vector<uint32_t> after = Frame();
    SaveScreenshot(ToImage(after), "LuPreviewGLExampleTexturedGLSLOrbit.png");
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_GT(changed, kSize * kSize / 20);
}

} // namespace
