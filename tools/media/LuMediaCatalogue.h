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

// The model a new model node names (in the default model folder).
constexpr const char *LU_MEDIA_DEFAULT_MODEL = "Torus.x";
