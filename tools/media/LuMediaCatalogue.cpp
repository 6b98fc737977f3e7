/*
 * Pairs each media path with a function that builds the content in memory and writes it, and runs
 * the whole list in order. LuMediaWriteAll makes the parent folder of an entry and then calls its
 * write with the full path. The entries written out by hand do not depend on one another. The
 * FurTex entries share WriteFurTexture: the first to run in a folder makes the whole set, and the
 * later ones just check that their own file exists. The list and the record of finished folders
 * are static and last as long as the process.
 */
#include "LuMediaCatalogue.h"

#include "LuFurRandom.h"
#include "LuFurTextureGenerator.h"
#include "LuMediaFiles.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {

// The furred model of the fur template and its fins.
LuMediaMesh FurBall()
{
    // Both FurBall.x and FurBall_Fins.x take their mesh from here, so the fins keep matching the
    // ball when these numbers change.
    return LuMediaSphere(30, 32, 16);
}

// The fur textures the fur generator makes with its default settings under the prefix
// "FurTex": 16 shell layers of 128 x 128 and the 32 x 32 fin texture. They are made once per
// folder and run, from the generator's first random state, so every run writes the same bytes.
bool WriteFurTexture(const std::string &file)
{
    // Holds folders as text, so one folder spelled in two ways is generated twice, with the same
    // bytes.
    static std::set<std::string> written;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!written.count(folder.string())) {
        // Must come before the generator draws any random numbers, or the output would depend on
        // what ran earlier in the process.
        LuFurSetRandomState(0);
        LuFurTextureGenerator generator;
        struct Quiet : ILuFurProgress
        {
            void SetProgress(int) override {}
            void SetMessage(const std::string &) override {}
        } quiet;
        generator.SetProgressReport(&quiet);
        // The first step to fail ends the chain. The folder is then not recorded, so the next
        // FurTex entry would start over.
        if (!generator.FurGenerateShells() || !generator.FurGenerateFins() ||
            !generator.FurSaveTextures((folder / "FurTex").string()))
            return false;
        written.insert(folder.string());
    }
    // Tests the single file this entry stands for, so a listed name that the generator does not
    // produce fails here.
    return std::filesystem::is_regular_file(file);
}

std::vector<LuMediaCatalogueEntry> FurTextureEntries()
{
    std::vector<LuMediaCatalogueEntry> entries;
    std::vector<std::string> names = {"FurTexAnisoFin.tga", "FurTexOffsetFin.tga"};
    // Pads the layer to two digits: layer 3 gives FurTexAniso-e03.tga, layer 12 gives
    // FurTexAniso-e12.tga. 16 layers of two kinds and the two fins make 34 entries.
    for (int layer = 0; layer < 16; ++layer)
        for (const char *kind : {"Aniso", "Offset"})
            names.push_back(std::string("FurTex") + kind + "-e" + (layer < 10 ? "0" : "") +
                            std::to_string(layer) + ".tga");
    for (const std::string &name : names)
        entries.push_back({"Textures/Fur/" + name, WriteFurTexture});
    return entries;
}

} // namespace

const std::vector<LuMediaCatalogueEntry> &LuMediaCatalogue()
{
    static const std::vector<LuMediaCatalogueEntry> entries = {
        {"Textures/base.tga",
         [](const std::string &file) { return LuMediaWriteTga(file, LuMediaBricks(256)); }},
        {"Textures/texture.bmp",
         [](const std::string &file) { return LuMediaWriteBmp(file, LuMediaTiles(64)); }},
        {"Textures/Tiles.dds",
         [](const std::string &file) {
             // The chain runs from 128 down to 1, which is eight levels.
             return LuMediaWriteDds2D(file, LuMediaMakeMipChain(LuMediaTiles(128)));
         }},
        {"Textures/Cube.dds",
         [](const std::string &file) {
             std::vector<LuMediaMipChain> faces;
             for (int face = 0; face < 6; ++face)
                 faces.push_back(LuMediaMakeMipChain(LuMediaSkyFace(face, 64)));
             return LuMediaWriteDdsCube(file, faces);
         }},
        {"Textures/Volume.dds",
         [](const std::string &file) {
             return LuMediaWriteDdsVolume(file, LuMediaMakeMipChain(LuMediaWoodVolume(32)));
         }},
        {"Models/Cube.x",
         [](const std::string &file) { return LuMediaWriteX(file, "Cube", LuMediaCube(20)); }},
        {"Models/Sphere.x",
         [](const std::string &file) {
             return LuMediaWriteX(file, "Sphere", LuMediaSphere(12, 32, 16));
         }},
        {"Models/Torus.x",
         [](const std::string &file) {
             return LuMediaWriteX(file, "Torus", LuMediaTorus(10, 4, 48, 24));
         }},
        {"Models/FurBall.x",
         [](const std::string &file) { return LuMediaWriteX(file, "FurBall", FurBall()); }},
        {"Models/FurBall_Fins.x",
         [](const std::string &file) {
             return LuMediaWriteX(file, "FurBallFins", LuMediaFurFins(FurBall()));
         }},
        {"Textures/Fur/FurColor.tga",
         [](const std::string &file) { return LuMediaWriteTga(file, LuMediaFurColor(256)); }},
        {"Textures/Fur/FurDensity.tga",
         [](const std::string &file) { return LuMediaWriteTga(file, LuMediaFurDensity(128)); }},
        {"Textures/Fur/FurAnisoStrand.tga",
         [](const std::string &file) { return LuMediaWriteTga(file, LuMediaFurStrand(64)); }},
    };
    // Joined once, on the first call; the reference returned stays valid until the process ends.
    static const std::vector<LuMediaCatalogueEntry> all = [] {
        std::vector<LuMediaCatalogueEntry> list = entries;
        for (LuMediaCatalogueEntry &fur : FurTextureEntries())
            list.push_back(std::move(fur));
        return list;
    }();
    return all;
}

bool LuMediaWriteAll(const std::string &root, std::string *error)
{
    for (const LuMediaCatalogueEntry &entry : LuMediaCatalogue()) {
        const std::filesystem::path file = std::filesystem::path(root) / entry.path;
        std::error_code ec;
        // The return value is false for a folder that already exists, so success is judged by ec
        // instead.
        std::filesystem::create_directories(file.parent_path(), ec);
        // Files written before the failure stay on disk. The path reported includes root, and
        // error may be null.
        if (ec || !entry.write(file.string())) {
            if (error)
                *error = file.string();
            return false;
        }
    }
    return true;
}
