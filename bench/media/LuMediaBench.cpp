// Cost per item of the file plug-ins' work that grows with the file: unpacking a package of
// many entries, and welding the corners of a large VSK mesh. Each runs at two sizes ten times
// apart; the cost per item (entry, triangle) should stay about the same between them. And the
// texture loader's answer whether it can load a file, which should not grow with the file: its
// head is read, beside the whole file read and described from memory.
// Inputs are made once per process and size, so a single short run stays affordable.
#include "LuImageFileReader.h"
#include "LuPackageUnpacker.h"
#include "LuUnicode.h"
#include "LuVSKWelder.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

std::string ScratchFolder()
{
    static std::string folder = [] {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lumedia-XXXXXX";
        return mkdtemp(&pattern[0]) ? pattern : std::string();
    }();
    return folder;
}

int RemoveOne(const char *path, const struct stat *, int, struct FTW *)
{
    return std::remove(path);
}

void RemoveTree(const std::string &path)
{
    nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

void Put16(std::string &out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string &out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Put64(std::string &out, uint64_t v)
{
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

// A package of `entries` small stored files (every hundredth name repeats an earlier one, as a
// package with a file stored twice does), written once per process. More than 65535 entries
// need the zip64 end records, which the zip writer of this system's zip library does not add,
// so the archive is put together here from the format's definition.
const std::string &Package(int entries)
{
    static std::map<int, std::string> made;
    auto found = made.find(entries);
    if (found != made.end())
        return found->second;
    const std::string body = "texture data of a small file";
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size())));
    std::string archive, directory;
    for (int i = 0; i < entries; ++i) {
        const int number = i % 100 == 99 ? i - 50 : i;
        const std::string name = "media/file" + std::to_string(number) + ".dds";
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        auto common = [&](std::string &out) {
            Put16(out, 20), Put16(out, 0), Put16(out, 0); // version, flags, stored
            Put16(out, 0), Put16(out, 0x21);              // time, date
            Put32(out, crc);
            Put32(out, static_cast<uint32_t>(body.size()));
            Put32(out, static_cast<uint32_t>(body.size()));
            Put16(out, static_cast<uint32_t>(name.size())), Put16(out, 0);
        };
        Put32(archive, 0x04034B50);
        common(archive);
        archive += name + body;
        Put32(directory, 0x02014B50);
        Put16(directory, 20);
        common(directory);
        Put16(directory, 0), Put16(directory, 0), Put16(directory, 0); // comment, disk, attrs
        Put32(directory, 0), Put32(directory, offset);
        directory += name;
    }
    const uint64_t directoryStart = archive.size();
    archive += directory;
    const uint64_t zip64End = archive.size();
    Put32(archive, 0x06064B50);
    Put64(archive, 44);
    Put16(archive, 45), Put16(archive, 45), Put32(archive, 0), Put32(archive, 0);
    Put64(archive, static_cast<uint64_t>(entries)), Put64(archive, static_cast<uint64_t>(entries));
    Put64(archive, directory.size()), Put64(archive, directoryStart);
    Put32(archive, 0x07064B50), Put32(archive, 0), Put64(archive, zip64End), Put32(archive, 1);
    Put32(archive, 0x06054B50), Put16(archive, 0), Put16(archive, 0);
    Put16(archive, entries > 0xFFFF ? 0xFFFF : static_cast<uint32_t>(entries));
    Put16(archive, entries > 0xFFFF ? 0xFFFF : static_cast<uint32_t>(entries));
    Put32(archive, static_cast<uint32_t>(directory.size()));
    Put32(archive, static_cast<uint32_t>(directoryStart)), Put16(archive, 0);

    const std::string path = ScratchFolder() + "/package-" + std::to_string(entries) + ".zip";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(archive.data(), 1, archive.size(), file);
        std::fclose(file);
    }
    return made.emplace(entries, path).first->second;
}

void BM_UnpackPackage(benchmark::State &state)
{
    const int entries = static_cast<int>(state.range(0));
    const std::u16string package = LuUtf8ToUtf16(Package(entries));
    const std::string target = ScratchFolder() + "/target";
    for (auto _ : state) {
        state.PauseTiming();
        RemoveTree(target);
        mkdir(target.c_str(), 0777);
        state.ResumeTiming();
        LuPackageUnpacker unpacker;
        const LuPackageUnpackResult result = unpacker.Unpack(package, LuUtf8ToUtf16(target));
        if (result.error != LU_UNPACK_OK) {
            static std::string reason;
            reason = LuUtf16ToUtf8(LuPackageUnpacker::Describe(result, package));
            state.SkipWithError(reason.c_str());
        }
        benchmark::DoNotOptimize(result.files.size());
    }
    RemoveTree(target);
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_UnpackPackage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A square grid of quads (two triangles each) in the plane z = 0 with the texture mapped once
// across it: the corners of neighbouring triangles weld, as in a real mesh.
const std::vector<LuVSKTriangle> &Grid(int triangles)
{
    static std::map<int, std::vector<LuVSKTriangle>> made;
    auto found = made.find(triangles);
    if (found != made.end())
        return found->second;
    int side = 1;
    while (2 * (side + 1) * (side + 1) <= triangles)
        ++side;
    std::vector<LuVSKTriangle> grid;
    grid.reserve(static_cast<size_t>(triangles));
    auto corner = [side](LuVSKTriangle &t, int k, int x, int y) {
        const float u = static_cast<float>(x) / side, v = static_cast<float>(y) / side;
        const float position[3] = {u * 10.0f, v * 10.0f, 0.0f};
        const float normal[3] = {0.0f, 0.0f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            t.positions[k * 3 + i] = position[i];
            t.normals[k * 3 + i] = normal[i];
        }
        t.texcoords[k * 2] = u;
        t.texcoords[k * 2 + 1] = v;
    };
    for (int y = 0; static_cast<int>(grid.size()) < triangles; y = (y + 1) % side) {
        for (int x = 0; x < side && static_cast<int>(grid.size()) < triangles; ++x) {
            LuVSKTriangle a, b;
            corner(a, 0, x, y), corner(a, 1, x + 1, y), corner(a, 2, x + 1, y + 1);
            corner(b, 0, x, y), corner(b, 1, x + 1, y + 1), corner(b, 2, x, y + 1);
            grid.push_back(a);
            if (static_cast<int>(grid.size()) < triangles)
                grid.push_back(b);
        }
    }
    return made.emplace(triangles, std::move(grid)).first->second;
}

void BM_WeldTriangles(benchmark::State &state)
{
    const std::vector<LuVSKTriangle> &triangles = Grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LuVSKWelder welder;
        if (!welder.Weld(triangles))
            state.SkipWithError("welding ran out of memory");
        benchmark::DoNotOptimize(welder.GetVertices().size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(triangles.size()));
}
BENCHMARK(BM_WeldTriangles)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// A DDS file of about the size in MiB (32-bit colour, one level), made once per size.
const std::u16string &TextureFile(int mebibytes)
{
    static std::map<int, std::u16string> made;
    auto found = made.find(mebibytes);
    if (found != made.end())
        return found->second;
    const uint32_t side = 512;
    const uint32_t height = static_cast<uint32_t>(mebibytes) * 512;
    std::string header(128, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>(v >> (8 * i));
    };
    header.replace(0, 4, "DDS ");
    put(4, 124), put(8, 0x1007), put(12, height), put(16, side), put(76, 32), put(80, 0x41);
    put(88, 32), put(92, 0xFF0000), put(96, 0xFF00), put(100, 0xFF), put(104, 0xFF000000);
    put(108, 0x1000);
    const std::string path = ScratchFolder() + "/texture" + std::to_string(mebibytes) + ".dds";
    FILE *file = std::fopen(path.c_str(), "wb");
    std::vector<char> pixels(static_cast<size_t>(side) * height * 4, '\x40');
    if (file) {
        std::fwrite(header.data(), 1, header.size(), file);
        std::fwrite(pixels.data(), 1, pixels.size(), file);
        std::fclose(file);
    }
    return made.emplace(mebibytes, LuUtf8ToUtf16(path)).first->second;
}

// What the loader does for CanLoadFile: the file's head describes it.
void BM_DescribeTextureFile(benchmark::State &state)
{
    const std::u16string &path = TextureFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LuImageFileReader reader;
        LuImageFileInfo info;
        if (!reader.ReadInfo(path.c_str(), info))
            state.SkipWithError("the file is not described");
        benchmark::DoNotOptimize(info.width);
    }
}
BENCHMARK(BM_DescribeTextureFile)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same answer from the whole file read into memory, as a description once did.
void BM_DescribeWholeTextureFile(benchmark::State &state)
{
    const std::u16string &path = TextureFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LuImageFileReader reader;
        LuImageFileInfo info;
        std::vector<unsigned char> bytes;
        if (!reader.ReadFile(path.c_str(), bytes) ||
            !reader.ReadInfo(bytes.data(), bytes.size(), info))
            state.SkipWithError("the file is not described");
        benchmark::DoNotOptimize(info.width);
    }
}
BENCHMARK(BM_DescribeWholeTextureFile)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
