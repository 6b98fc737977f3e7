// Fur texture synthesis: the random numbers, one straight hair drawn texel by texel as the
// splat rules say, hairs that leave no trace, golden fingerprints of whole generations (each
// test starts the generator from state 0), hole filling, the size checks, and the files saved.
#include "LuFurRandom.h"
#include "LuFurTextureGenerator.h"

#include <cmath>
#include <filesystem>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Records what the generator reports.
class LuRecordedProgress : public ILuFurProgress
{
public:
    void SetProgress(int position) override { positions.push_back(position); }
    void SetMessage(const std::string &text) override { messages.push_back(text); }
    bool Saw(const std::string &text) const
    {
        for (const std::string &message : messages)
            if (message == text)
                return true;
        return false;
    }
    std::vector<int> positions;
    std::vector<std::string> messages;
};

class LuFurSynthesisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuFurSetRandomState(0);
        generator.SetProgressReport(&report);
    }
    // A small shell set without randomness in the hairs: every deviation 0.
    void Straight(float length, int hairs)
    {
        LuFurSynthesisSettings &s = generator.settings;
        s.width = s.height = 8;
        s.depth = 4;
        s.hairs = hairs;
        s.holeFilling = 0;
        s.startDiamMean = s.endDiamMean = 1.0f;
        s.startDiamStdDev = s.endDiamStdDev = 0.0f;
        s.lengthMean = length;
        s.lengthStdDev = 0.0f;
        s.dirXMean = s.dirYMean = s.dirXStdDev = s.dirYStdDev = 0.0f;
        s.curlMean = s.curlStdDev = s.endCurlRadiusMean = s.endCurlRadiusStdDev = 0.0f;
    }
    static uint32_t Fingerprint(const uint8_t *data, size_t size)
    {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 16777619u;
        return hash;
    }
    static int Count(const uint8_t *data, size_t size)
    {
        int count = 0;
        for (size_t i = 0; i < size; ++i)
            count += data[i] != 0;
        return count;
    }

    LuFurTextureGenerator generator;
    LuRecordedProgress report;
};

uint32_t Lcg(uint32_t state, int steps)
{
    for (int i = 0; i < steps; ++i)
        state = state * 1664525u + 1013904223u;
    return state;
}

} // namespace

TEST_F(LuFurSynthesisTest, RandomNumbersFollowTheGeneratorFromStateZero)
{
    EXPECT_NEAR(0.2360680, FurUniformRandom(), 1e-7);
    EXPECT_EQ(1013904223u, LuFurRandomState());
    EXPECT_DOUBLE_EQ(Lcg(0, 2) / 4294967296.0, FurUniformRandom());
    // A normal number takes ten uniform ones.
    LuFurSetRandomState(0);
    double sum = 0;
    for (int i = 1; i <= 10; ++i)
        sum += Lcg(0, i) / 4294967296.0;
    EXPECT_DOUBLE_EQ((sum - 5.0) * std::sqrt(static_cast<double>(1.2f)), FurGaussianRandom());
    EXPECT_EQ(Lcg(0, 10), LuFurRandomState());
}

TEST_F(LuFurSynthesisTest, AStraightHairSplatsOnePointPerLayerAtItsStart)
{
    // N = 0.625 x 4 = 2.5 layers: two segments, each one splat at its start (the end point is
    // the next segment's start and is never splatted itself).
    Straight(0.625f, 1);
    ASSERT_TRUE(generator.FurGenerateShells());
    const float rootX = static_cast<float>(Lcg(0, 1) / 4294967296.0 * 8);
    const float rootY = static_cast<float>(Lcg(0, 2) / 4294967296.0 * 8);
    const int ix = static_cast<int>(std::floor(rootX)), iy = static_cast<int>(std::floor(rootY));
    const float fx = rootX - ix, fy = rootY - iy;
    std::set<int> expectedSet;
    for (int z = 0; z < 3; ++z)
        for (int y = iy; y < iy + 2; ++y)
            for (int x = ix; x < ix + 2; ++x)
                expectedSet.insert((x & 7) + 8 * ((y & 7) + 8 * z));
    // Density (channel 6) of the only hair is 1: 255 in the eight texels around each start
    // point, layers 0 and 1 and, from the second point's upper corners, layer 2.
    const uint8_t *density = generator.ShellChannel(6);
    for (int i = 0; i < 8 * 8 * 4; ++i)
        EXPECT_EQ(expectedSet.count(i) ? 255 : 0, density[i]) << "texel " << i;
    // Opacity (channel 0) adds the value times the trilinear weight; z lies on a layer, so
    // only the lower layer of each pair of corners receives anything.
    const uint8_t *opacity = generator.ShellChannel(0);
    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int z = 0; z < 2; ++z)
        for (int corner = 0; corner < 4; ++corner) {
            const int x = (ix + (corner & 1)) & 7, y = (iy + (corner >> 1)) & 7;
            EXPECT_EQ(static_cast<int>(255.0f * weights[corner]), opacity[x + 8 * (y + 8 * z)])
                << "layer " << z << " corner " << corner;
        }
    EXPECT_EQ(0, Count(opacity + 128, 128)) << "layers 2 and 3 hold no coverage";
    // Length threshold (channel 7): t + 1/N at each segment's start, 0.4 + 0.4 on layer 0;
    // on layer 1 the second segment's 0.8 + 0.4 = 1.2, held at 255 (not wrapped to 50).
    EXPECT_EQ(static_cast<int>(0.8f * 255.0f), generator.ShellChannel(7)[ix + 8 * iy]);
    EXPECT_EQ(255, generator.ShellChannel(7)[ix + 8 * (iy + 8)]);
    // Straight up: the direction is (0, 0, 1), mapped to (0.5, 0.5, 1).
    EXPECT_EQ(127, generator.ShellChannel(3)[ix + 8 * iy]);
    EXPECT_EQ(127, generator.ShellChannel(4)[ix + 8 * iy]);
    EXPECT_EQ(255, generator.ShellChannel(5)[ix + 8 * iy]);
}

TEST_F(LuFurSynthesisTest, AHairOfNoLengthLeavesNoTraceButUsesItsRandomNumbers)
{
    Straight(-5.0f, 1);
    ASSERT_TRUE(generator.FurGenerateShells());
    for (int channel = 0; channel < LU_FUR_CHANNELS; ++channel)
        EXPECT_EQ(0, Count(generator.ShellChannel(channel), 8 * 8 * 4)) << "channel " << channel;
    // Two uniform numbers for the root and eight normal ones of ten each.
    EXPECT_EQ(Lcg(0, 2 + 8 * 10), LuFurRandomState());
}

TEST_F(LuFurSynthesisTest, GenerationsMatchTheirGoldenFingerprints)
{
    // The default statistics on small textures, without and with hole filling; each case
    // starts from state 0, and its fins continue the shells' sequence. The length thresholds
    // (channel 7) past 1 near the hairs' ends are held at 255.
    const struct
    {
        const char *name;
        int holeFilling;
        uint32_t shells[LU_FUR_CHANNELS];
        uint32_t fins[LU_FUR_CHANNELS];
    } cases[] = {
        {"no hole filling",
         0,
         {985137133u, 1532828540u, 3078485864u, 1233305288u, 3689613806u, 3576227720u, 598639637u,
          396923700u},
         {3126319695u, 2310090264u, 3755895493u, 782297865u, 3845792014u, 1285124192u, 2439973669u,
          3539049423u}},
        // Opacity and the fins' v offset (never drawn) are not filled: they keep their prints.
        {"hole filling",
         1,
         {985137133u, 3851353725u, 2991965370u, 1398075030u, 1211447709u, 2823231340u, 2733397399u,
          894095485u},
         {3126319695u, 852289337u, 3755895493u, 2297478979u, 2617893895u, 3003420968u, 3942168888u,
          3823794974u}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LuFurSetRandomState(0);
        LuFurSynthesisSettings &s = generator.settings;
        s = LuFurSynthesisSettings();
        s.width = s.height = 16;
        s.depth = 4;
        s.hairs = 40;
        s.finWidth = 8;
        s.finHeight = 8;
        s.holeFilling = c.holeFilling;
        ASSERT_TRUE(generator.FurGenerateShells());
        ASSERT_TRUE(generator.FurGenerateFins());
        for (int channel = 0; channel < LU_FUR_CHANNELS; ++channel) {
            EXPECT_EQ(c.shells[channel], Fingerprint(generator.ShellChannel(channel), 16 * 16 * 4))
                << "shell channel " << channel;
            EXPECT_EQ(c.fins[channel], Fingerprint(generator.FinChannel(channel), 8 * 8))
                << "fin channel " << channel;
        }
    }
}

TEST_F(LuFurSynthesisTest, HoleFillingLeavesNoEmptyTexelButInOpacity)
{
    LuFurSynthesisSettings &s = generator.settings;
    s.width = s.height = 32;
    s.depth = 8;
    s.hairs = 200;
    ASSERT_TRUE(generator.FurGenerateShells());
    const size_t texels = 32 * 32 * 8;
    EXPECT_LT(Count(generator.ShellChannel(0), texels), static_cast<int>(texels));
    for (int channel = 1; channel < LU_FUR_CHANNELS; ++channel)
        EXPECT_EQ(static_cast<int>(texels), Count(generator.ShellChannel(channel), texels))
            << LuFurChannelName(channel);
    EXPECT_TRUE(report.Saw("Channel FG_CHANNEL_ANISO_X: Hole Filling Complete!"));
    EXPECT_TRUE(report.Saw("Finished Fur Shells\n"));
    EXPECT_EQ(100, report.positions.back());

    // Fins: 25 hairs, densities from 255 (first hair) down to trunc((1 - 24/25) x 255) = 10;
    // the fins' v offset is never drawn, so its hole filling finds an empty texture.
    LuRecordedProgress finReport;
    generator.SetProgressReport(&finReport);
    ASSERT_TRUE(generator.FurGenerateFins());
    EXPECT_EQ(0, Count(generator.FinChannel(2), 32 * 32));
    EXPECT_TRUE(finReport.Saw("Warning: Texture is Empty!\n"));
    s.holeFilling = 0;
    ASSERT_TRUE(generator.FurGenerateFins());
    std::set<int> allowed;
    for (int i = 0; i < 25; ++i)
        allowed.insert(static_cast<int>((1.0f - static_cast<float>(i) / 25.0f) * 255.0f));
    std::set<int> seen;
    for (int i = 0; i < 32 * 32; ++i)
        if (generator.FinChannel(6)[i])
            seen.insert(generator.FinChannel(6)[i]);
    ASSERT_FALSE(seen.empty());
    for (int value : seen)
        EXPECT_EQ(1u, allowed.count(value)) << value;
    EXPECT_LE(10, *seen.begin());
    EXPECT_GE(255, *seen.rbegin());
}

TEST_F(LuFurSynthesisTest, SizesThatAreNoPowerOfTwoAreRefused)
{
    const struct
    {
        const char *name;
        int width, height, depth, finWidth, finHeight;
        bool shells, fins;
    } cases[] = {
        {"all good", 16, 16, 4, 8, 8, true, true},
        {"shell width 100", 100, 16, 4, 8, 8, false, false},
        {"shell height 0", 16, 0, 4, 8, 8, false, true},
        {"depth 3", 16, 16, 3, 8, 8, false, true},
        {"fin width 25", 16, 16, 4, 25, 8, true, false},
        {"fin height 4096", 16, 16, 4, 8, 4096, true, false},
        {"negative", -16, 16, 4, 8, 8, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LuFurTextureGenerator fresh;
        fresh.SetProgressReport(&report);
        LuFurSynthesisSettings &s = fresh.settings;
        s.width = c.width;
        s.height = c.height;
        s.depth = c.depth;
        s.finWidth = c.finWidth;
        s.finHeight = c.finHeight;
        s.hairs = s.finHairs = 5;
        EXPECT_EQ(c.shells, fresh.FurGenerateShells());
        EXPECT_EQ(c.fins, fresh.FurGenerateFins());
        EXPECT_EQ(c.shells, fresh.ShellChannel(0) != nullptr);
        EXPECT_EQ(c.fins, fresh.FinChannel(0) != nullptr);
    }
}

TEST_F(LuFurSynthesisTest, SavesOnePairOfFilesPerLayerAndOneForTheFins)
{
    char pattern[] = "/tmp/lufursaveXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    LuFurSynthesisSettings &s = generator.settings;
    s.width = 16;
    s.height = 8;
    s.depth = 4;
    s.hairs = 60;
    s.finWidth = s.finHeight = 8;
    EXPECT_FALSE(generator.FurSaveTextures((dir / "Early").string())) << "nothing generated yet";
    ASSERT_TRUE(generator.FurGenerateShells());
    ASSERT_TRUE(generator.FurGenerateFins());
    ASSERT_TRUE(generator.FurSaveTextures((dir / "FurTex").string()));
    EXPECT_TRUE(report.Saw("Saved fur textures"));
    std::set<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        files.insert(entry.path().filename().string());
    std::set<std::string> expected = {"FurTexAnisoFin.tga", "FurTexOffsetFin.tga"};
    for (int layer = 0; layer < 4; ++layer) {
        expected.insert("FurTexAniso-e0" + std::to_string(layer) + ".tga");
        expected.insert("FurTexOffset-e0" + std::to_string(layer) + ".tga");
    }
    EXPECT_EQ(expected, files);

    // Layer 2's offset file as a common decoder reads it: red, green, blue and alpha are the
    // offsets in u and v, the density and the length thresholds; row 0 is the bottom row.
    GError *error = nullptr;
    GdkPixbuf *pixbuf =
        gdk_pixbuf_new_from_file((dir / "FurTexOffset-e02.tga").string().c_str(), &error);
    ASSERT_NE(nullptr, pixbuf) << (error ? error->message : "");
    ASSERT_EQ(16, gdk_pixbuf_get_width(pixbuf));
    ASSERT_EQ(8, gdk_pixbuf_get_height(pixbuf));
    ASSERT_EQ(4, gdk_pixbuf_get_n_channels(pixbuf));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar *pixels = gdk_pixbuf_read_pixels(pixbuf);
    const int order[4] = {1, 2, 6, 7};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(generator.ShellChannel(order[c])[x + 16 * (y + 8 * 2)],
                          pixels[(7 - y) * stride + x * 4 + c])
                    << "texel " << x << "," << y << " channel " << order[c];
    g_object_unref(pixbuf);
    std::filesystem::remove_all(dir);
}
