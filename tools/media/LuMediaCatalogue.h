// The media files shipped with the examples, by their path below Examples/Media, and how each
// is made. The build runs the generator over this list; tests read the same list back.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LuMediaCatalogueEntry
{
    std::string path;                                   // below the media root, '/' separated
    std::function<bool(const std::string &file)> write; // writes the file at that path
};

const std::vector<LuMediaCatalogueEntry> &LuMediaCatalogue();

// Writes every entry below root (creating Textures/ and Models/); false with the failing
// path in *error at the first failure.
bool LuMediaWriteAll(const std::string &root, std::string *error);

// The files new nodes name in the default texture and model folders: a texture variable of no
// particular kind, a 2D texture, a cube map, a volume texture and a model. The model replaces
// a format the program has no reader for.
constexpr const char *LU_MEDIA_DEFAULT_TEXTURE = "texture.bmp";
constexpr const char *LU_MEDIA_DEFAULT_2D_TEXTURE = "base.tga";
constexpr const char *LU_MEDIA_DEFAULT_CUBE_TEXTURE = "Cube.dds";
constexpr const char *LU_MEDIA_DEFAULT_VOLUME_TEXTURE = "Volume.dds";
constexpr const char *LU_MEDIA_DEFAULT_MODEL = "Torus.x";
