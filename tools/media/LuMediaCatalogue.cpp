#include "LuMediaCatalogue.h"

#include "LuMediaFiles.h"

#include <filesystem>
#include <system_error>

const std::vector<LuMediaCatalogueEntry> &LuMediaCatalogue()
{
    static const std::vector<LuMediaCatalogueEntry> entries = {
        {"Textures/base.tga",
         [](const std::string &file) { return LuMediaWriteTga(file, LuMediaBricks(256)); }},
        {"Textures/texture.bmp",
         [](const std::string &file) { return LuMediaWriteBmp(file, LuMediaTiles(64)); }},
        {"Textures/Tiles.dds",
         [](const std::string &file) {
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
    };
    return entries;
}

bool LuMediaWriteAll(const std::string &root, std::string *error)
{
    for (const LuMediaCatalogueEntry &entry : LuMediaCatalogue()) {
        const std::filesystem::path file = std::filesystem::path(root) / entry.path;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec || !entry.write(file.string())) {
            if (error)
                *error = file.string();
            return false;
        }
    }
    return true;
}
