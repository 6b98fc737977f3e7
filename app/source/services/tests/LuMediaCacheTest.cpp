// The media cache over files in a temporary folder, with decodes that count their calls: inside
// a load each file is decoded once however many nodes name it and however its path is written,
// a file that changed or could not be read behaves as it should, and what the nodes get is their
// own (pixels shared until written, models copied).
#include "LuMediaCache.h"

#include "Lu2DTexture.h"
#include "LuCubemap.h"
#include "LuMeshModelContainer.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LuMediaCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lumediacacheXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Write("a.tga", "first");
        Write("b.tga", "other");
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void Write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::u16string Path(const std::string &name) const { return LuUtf8ToUtf16(dir + "/" + name); }

    // A decode that fills a 4 x 4 level whose first byte is the file's first byte, and fails for
    // files named "bad".
    std::function<bool(LuTexture *)> Decoder(const std::u16string &file)
    {
        return [this, file](LuTexture *into) {
            ++decodes;
            if (file.find(u"bad") != std::u16string::npos)
                return false;
            std::ifstream in(LuUtf16ToUtf8(file), std::ios::binary);
            char first = 0;
            in.get(first);
            if (into->GetTextureType() == LU_TEXTURE_CUBEMAP)
                return static_cast<LuCubemap *>(into)->Create(LU_PIXEL_FORMAT_A8, 4, 1);
            Lu2DTexture *flat = static_cast<Lu2DTexture *>(into);
            if (!flat->Create(LU_PIXEL_FORMAT_A8, 4, 4, 1))
                return false;
            flat->GetMipmap(0)->GetBuffer()[0] = static_cast<unsigned char>(first);
            return true;
        };
    }

    bool Load(LuMediaCache &cache, const std::u16string &file, LuTexture &texture)
    {
        return cache.LoadTexture(file, &texture, Decoder(file));
    }

    static unsigned char FirstByte(const Lu2DTexture &texture)
    {
        return texture.GetMipmap(0)->GetBuffer()[0];
    }

    std::string dir;
    int decodes = 0;
};

TEST_F(LuMediaCacheTest, InsideALoadEachFileIsDecodedOnce)
{
    LuMediaCache cache;
    cache.BeginLoad();
    Lu2DTexture first, second, third, other;
    ASSERT_TRUE(Load(cache, Path("a.tga"), first));
    ASSERT_TRUE(Load(cache, Path("a.tga"), second));
    // The same file written another way, and through a link.
    ASSERT_EQ(symlink((dir + "/a.tga").c_str(), (dir + "/link.tga").c_str()), 0);
    ASSERT_TRUE(Load(cache, Path("./a.tga"), third));
    ASSERT_TRUE(Load(cache, Path("link.tga"), third));
    EXPECT_EQ(decodes, 1);
    ASSERT_TRUE(Load(cache, Path("b.tga"), other));
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(cache.GetDecodeCount(), 2);
    EXPECT_EQ(FirstByte(first), 'f');
    EXPECT_EQ(FirstByte(third), 'f');
    EXPECT_EQ(FirstByte(other), 'o');

    // Every node's texture is its own: one that is written differs, the others do not.
    second.GetMipmap(0)->GetBuffer()[0] = 'x';
    EXPECT_EQ(FirstByte(first), 'f');
    EXPECT_EQ(FirstByte(second), 'x');
    Lu2DTexture fourth;
    ASSERT_TRUE(Load(cache, Path("a.tga"), fourth));
    EXPECT_EQ(FirstByte(fourth), 'f');

    // Another shape is another decode.
    LuCubemap cube;
    ASSERT_TRUE(Load(cache, Path("a.tga"), cube));
    EXPECT_EQ(decodes, 3);
    EXPECT_EQ(cube.GetEdgeSize(), 4);
    cache.EndLoad();
}

TEST_F(LuMediaCacheTest, AChangedFileIsDecodedAgain)
{
    LuMediaCache cache;
    cache.BeginLoad();
    Lu2DTexture before, after, touched;
    ASSERT_TRUE(Load(cache, Path("a.tga"), before));
    Write("a.tga", "second version");
    ASSERT_TRUE(Load(cache, Path("a.tga"), after));
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(FirstByte(before), 'f');
    EXPECT_EQ(FirstByte(after), 's');
    // The same size, only a later modification time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/a.tga").c_str(), times, 0), 0);
    ASSERT_TRUE(Load(cache, Path("a.tga"), touched));
    EXPECT_EQ(decodes, 3);
    cache.EndLoad();
}

TEST_F(LuMediaCacheTest, OutsideALoadNothingIsKept)
{
    LuMediaCache cache;
    Lu2DTexture texture;
    ASSERT_TRUE(Load(cache, Path("a.tga"), texture));
    ASSERT_TRUE(Load(cache, Path("a.tga"), texture));
    EXPECT_EQ(decodes, 2);

    // Loads nest; the end of the outermost one forgets.
    cache.BeginLoad();
    cache.BeginLoad();
    ASSERT_TRUE(Load(cache, Path("a.tga"), texture));
    cache.EndLoad();
    ASSERT_TRUE(Load(cache, Path("a.tga"), texture));
    EXPECT_EQ(decodes, 3);
    cache.EndLoad();
    EXPECT_FALSE(cache.IsLoading());
    cache.BeginLoad();
    ASSERT_TRUE(Load(cache, Path("a.tga"), texture));
    EXPECT_EQ(decodes, 4);
    cache.EndLoad();
    cache.EndLoad(); // an unmatched end changes nothing
    EXPECT_FALSE(cache.IsLoading());

    // A file that is not there is no file to keep: every attempt decodes.
    cache.BeginLoad();
    EXPECT_TRUE(Load(cache, Path("missing.tga"), texture));
    EXPECT_TRUE(Load(cache, Path("missing.tga"), texture));
    EXPECT_EQ(decodes, 6);
    cache.EndLoad();
}

TEST_F(LuMediaCacheTest, AFileThatCannotBeReadIsTriedOncePerLoad)
{
    Write("bad.tga", "broken");
    LuMediaCache cache;
    Lu2DTexture texture;
    cache.BeginLoad();
    EXPECT_FALSE(Load(cache, Path("bad.tga"), texture));
    EXPECT_FALSE(Load(cache, Path("bad.tga"), texture));
    EXPECT_EQ(decodes, 1);
    cache.EndLoad();
    cache.BeginLoad();
    EXPECT_FALSE(Load(cache, Path("bad.tga"), texture));
    EXPECT_EQ(decodes, 2);
    cache.EndLoad();
}

TEST_F(LuMediaCacheTest, GeometryIsDecodedOnceAndCopiedIntoEveryContainer)
{
    int geometryDecodes = 0;
    auto decode = [&](LuMeshModelContainer *into) {
        ++geometryDecodes;
        for (const char *name : {"first", "second"}) {
            LuMeshModel *mesh = into->CreateNewMeshModel();
            mesh->SetName(name);
            mesh->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_STRIP);
            mesh->GetLocalTM()[3][0] = 5.0f;
            LuMeshModel *child = into->CreateNewMeshModel();
            child->SetName("child");
            child->SetPrimitiveType(LU_PRIMITIVE_LINE_LIST);
            mesh->AddChild(child);
            into->AddMeshModel(mesh);
        }
        return true;
    };
    LuMediaCache cache;
    cache.BeginLoad();
    LuMeshModelContainer one, two;
    ASSERT_TRUE(cache.LoadGeometry(Path("a.tga"), &one, decode));
    ASSERT_TRUE(cache.LoadGeometry(Path("a.tga"), &two, decode));
    EXPECT_EQ(geometryDecodes, 1);
    ASSERT_EQ(two.GetNumModels(), 2);
    EXPECT_NE(*one.BeginModel(), *two.BeginModel());
    // Everything the file gave, the names and primitive types included.
    const LuMeshModel *copy = *two.BeginModel();
    EXPECT_STREQ(copy->GetName(), "first");
    EXPECT_EQ(copy->GetPrimitiveType(), LU_PRIMITIVE_TRIANGLE_STRIP);
    EXPECT_EQ(copy->GetLocalTM()[3][0], 5.0f);
    ASSERT_EQ(copy->GetNumChildren(), 1);
    EXPECT_STREQ((*copy->BeginChildren())->GetName(), "child");
    EXPECT_EQ((*copy->BeginChildren())->GetPrimitiveType(), LU_PRIMITIVE_LINE_LIST);
    EXPECT_STREQ((*++two.BeginModel())->GetName(), "second");
    // A container that already holds models gets the file's models appended by the decode.
    ASSERT_TRUE(cache.LoadGeometry(Path("a.tga"), &two, decode));
    EXPECT_EQ(geometryDecodes, 2);
    EXPECT_EQ(two.GetNumModels(), 4);
    cache.EndLoad();
}

} // namespace
