// Feeds arbitrary bytes to the VSK loader: the chunk walk, the triangle read, welding and the
// model it fills.
//
// Seed corpus: run with -seed_dir=<dir> once to write a few small VSK files there (the target
// then exits), for example
//   build-fuzz/fuzz/LuFuzzVSK -seed_dir=corpus-vsk
//   build-fuzz/fuzz/LuFuzzVSK corpus-vsk -max_total_time=300
#include "LuMeshModelContainer.h"
#include "LuVSKLoader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Chunk(const char *id, const std::string &content)
{
    std::string out(id, 4);
    const int32_t size = static_cast<int32_t>(content.size());
    out.append(reinterpret_cast<const char *>(&size), 4);
    return out + content;
}

void WriteSeeds(const std::string &seedDir)
{
    std::filesystem::create_directories(seedDir);
    // Two triangles of a unit quad with u = x, v = y, and one with mirrored coordinates.
    const float quad[2][24] = {
        {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
        {1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1}};
    for (int count = 1; count <= 2; ++count) {
        std::string tris(reinterpret_cast<const char *>(&count), 4);
        tris.append(reinterpret_cast<const char *>(quad), static_cast<size_t>(count) * 96);
        std::ofstream(seedDir + "/quad" + std::to_string(count) + ".vsk", std::ios::binary)
            << Chunk("HEAD", std::string(16, 'h'))
            << Chunk("VSK ", Chunk("NAME", "model") + Chunk("TRIS", tris));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-seed_dir=", 10) == 0) {
            WriteSeeds((*argv)[i] + 10);
            std::exit(0);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LuVSKLoader::CanLoadMemory(data, size);
    std::ostringstream messages;
    LuMeshModelContainer container;
    if (LuVSKLoader::LoadFromMemory(data, size, &container, messages)) {
        container.UpdateBoundBox();
        container.UpdateCentroid();
    }
    return 0;
}
