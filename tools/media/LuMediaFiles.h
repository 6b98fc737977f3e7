// Writers of the example media files: uncompressed 32-bit TGA, 24-bit BMP, DDS in A8R8G8B8 (2D with mips,
// cube map, volume) and text DirectX .x models. Each writes to a temporary file beside the
// target and renames it, so a failed run never leaves half a file under the real name. All
// return false (and leave no file) when the data is inconsistent or the file cannot be
// written.
#pragma once

#include "LuMediaImages.h"
#include "LuMediaMeshes.h"

#include <string>

// The top level of image (depth 1) as a TGA of type 2, 32 bits, 8 alpha bits, top-left origin.
bool LuMediaWriteTga(const std::string &path, const LuMediaImage &image);
// The top level of image (depth 1) as a 24-bit uncompressed BMP (alpha dropped).
bool LuMediaWriteBmp(const std::string &path, const LuMediaImage &image);
// A 2D texture with every level of chain (depth 1 each).
bool LuMediaWriteDds2D(const std::string &path, const LuMediaMipChain &chain);
// A cube map of six faces in Direct3D's order (+X, -X, +Y, -Y, +Z, -Z), each a chain of the
// same square sizes.
bool LuMediaWriteDdsCube(const std::string &path, const std::vector<LuMediaMipChain> &faces);
// A volume texture: chain levels halve width, height and depth.
bool LuMediaWriteDdsVolume(const std::string &path, const LuMediaMipChain &chain);
// One frame named name holding one mesh with normals, texture coordinates and a single white
// material, in the text encoding.
bool LuMediaWriteX(const std::string &path, const std::string &name, const LuMediaMesh &mesh);

// The bytes of the files above, for the writers and for tests that look at the layout.
std::string LuMediaTgaBytes(const LuMediaImage &image);
std::string LuMediaBmpBytes(const LuMediaImage &image);
std::string LuMediaDdsBytes(const std::vector<LuMediaMipChain> &chains, bool cube, bool volume);
std::string LuMediaXText(const std::string &name, const LuMediaMesh &mesh);
