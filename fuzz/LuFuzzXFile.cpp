// Feeds arbitrary bytes to the .x reader and loads whatever it accepts into a mesh container,
// computing normals, tangents and the baked transforms as the plug-in does.
//
// Seed corpus: run with -seed_dir=<dir> once to write the tests' scene there in every encoding
// (the target then exits), for example
//   build-fuzz/fuzz/LuFuzzXFile -seed_dir=corpus-x
//   build-fuzz/fuzz/LuFuzzXFile corpus-x -max_total_time=300
#include "LuMeshModelContainer.h"
#include "LuXFileReader.h"
#include "LuXGeometryLoader.h"
#include "LuXTestScene.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void WriteSeeds(const std::string &seedDir)
{
    std::filesystem::create_directories(seedDir);
    int n = 0;
    for (const LuXTestEncodingCase &c : LuXTestEncodings()) {
        ++n;
        std::ofstream(seedDir + "/scene" + std::to_string(n) + ".x", std::ios::binary)
            << LuXTestFile::Write(LuXTestScene(), c.encoding);
        std::ofstream(seedDir + "/triangle" + std::to_string(n) + ".x", std::ios::binary)
            << LuXTestFile::Write({LuXTestTriangle("T")}, c.encoding);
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
    LuXFileReader reader;
    if (!reader.ReadMemory(data, size))
        return 0;
    LuMeshModelContainer container;
    LuXGeometryLoader loader;
    loader.LoadFrames(reader.GetFrames(), u"fuzz.x", &container);
    int vertices = 0;
    int primitives = 0;
    container.GetGeometryStatistics(vertices, primitives);
    container.UpdateBoundBox();
    container.UpdateCentroid();
    return 0;
}
