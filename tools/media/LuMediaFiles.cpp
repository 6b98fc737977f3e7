/*
 * Turns images and meshes in memory into the bytes of TGA, BMP, DDS and .x files and puts them on
 * disk. Each LuMediaWrite function passes the result of its byte builder straight to
 * WriteAtomically. A builder checks its input before it appends anything and returns an empty
 * string when the data does not fit the format; WriteAtomically treats that as failure, so the
 * empty string is the error signal between the two. Binary fields go through Put16 and Put32,
 * which makes them little-endian whatever the machine's own byte order.
 */
#include "LuMediaFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Low byte first: 0x0123 becomes the bytes 23 01. Bits above the lowest 16 are dropped silently,
// so callers check the range beforehand.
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

void PutTexels(std::string &out, const LuMediaImage &image)
{
    // A8R8G8B8 in memory order: blue, green, red, alpha.
    for (uint32_t t : image.texels)
        Put32(out, t);
}

// Readers see the old file or the complete new one, since rename swaps the name in one step. The
// temporary file lies in the same folder because rename cannot move a file to another file system.
bool WriteAtomically(const std::string &path, const std::string &bytes)
{
    // Without this test, input refused by a builder would replace a good file with an empty one.
    if (bytes.empty())
        return false;
    const std::string temp = path + ".tmp";
    FILE *file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed after a short write too. Its result counts
    // because buffered bytes may reach the disk only now, for example when the disk is full.
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    // Removes the partial file; whatever was at path before is left as it was.
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

// Checks that a chain can be stored without sizes for its lower levels, since a DDS reader works
// them out from the top one. Each side must halve, rounded down but not below 1: 5 x 2 is followed
// by 2 x 1 and then 1 x 1. A chain may end before it reaches 1 x 1.
bool ChainIsConsistent(const LuMediaMipChain &chain, bool volume)
{
    if (chain.empty())
        return false;
    for (size_t i = 0; i < chain.size(); ++i) {
        const LuMediaImage &level = chain[i];
        if (level.width < 1 || level.height < 1 || level.depth < 1 || (!volume && level.depth != 1))
            return false;
        // The cast makes the whole product size_t, so large sides do not overflow int.
        if (level.texels.size() != static_cast<size_t>(level.width) * level.height * level.depth)
            return false;
        if (i > 0 && (level.width != std::max(1, chain[i - 1].width / 2) ||
                      level.height != std::max(1, chain[i - 1].height / 2) ||
                      level.depth != std::max(1, chain[i - 1].depth / 2)))
            return false;
    }
    return true;
}

// Header flags and capabilities of the DDS format.
constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                   DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000, DDSD_DEPTH = 0x800000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_RGB = 0x40;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;
// 0x200 marks a cube map, and 0xFC00 is the six face bits from 0x400 to 0x8000 together.
constexpr uint32_t DDSCAPS2_CUBEMAP_ALLFACES = 0x200 | 0xFC00, DDSCAPS2_VOLUME = 0x200000;

// Fixed notation with six decimals, so 0.5 becomes 0.500000 and no exponent appears in the model
// text. The decimal sign comes from the C locale and is a point unless the program has changed
// that locale.
std::string Number(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(v));
    return buffer;
}

} // namespace

std::string LuMediaTgaBytes(const LuMediaImage &image)
{
    std::string out;
    // The header stores both sides in 16 bits, hence the limit of 0xFFFF.
    if (image.depth != 1 || image.width < 1 || image.height < 1 || image.width > 0xFFFF ||
        image.height > 0xFFFF ||
        image.texels.size() != static_cast<size_t>(image.width) * image.height)
        return out;
    out += '\0';         // no image id
    out += '\0';         // no colour map
    out += '\x02';       // uncompressed true colour
    out.append(5, '\0'); // colour map specification
    Put16(out, 0);       // x origin
    Put16(out, 0);       // y origin
    Put16(out, static_cast<uint32_t>(image.width));
    Put16(out, static_cast<uint32_t>(image.height));
    out += '\x20'; // 32 bits per pixel
    // 0x28 is 0x20, the top-left origin, plus 8 for the alpha bits. With that origin the texels
    // can follow in their stored order, without turning the rows round.
    out += '\x28'; // 8 alpha bits, rows from the top
    PutTexels(out, image);
    return out;
}

std::string LuMediaBmpBytes(const LuMediaImage &image)
{
    std::string out;
    // The limit keeps the sizes below within 32 bits: at 32767 x 32767 a row takes 98304 bytes and
    // the pixels 3221127168, still under 4294967296.
    if (image.depth != 1 || image.width < 1 || image.height < 1 || image.width > 0x7FFF ||
        image.height > 0x7FFF ||
        image.texels.size() != static_cast<size_t>(image.width) * image.height)
        return out;
    // BMP rows end on a multiple of four bytes. Width 5 needs 15 bytes, and (15 + 3) & ~3 gives
    // 16; width 64 needs 192 and stays at 192.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(image.height);
    out = "BM";
    Put32(out, 14 + 40 + imageBytes); // file size
    Put32(out, 0);                    // reserved
    Put32(out, 14 + 40);              // offset of the pixels
    Put32(out, 40);                   // BITMAPINFOHEADER
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height)); // positive: rows from the bottom
    Put16(out, 1);                                   // planes
    Put16(out, 24);                                  // bits per pixel
    Put32(out, 0);                                   // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    // Colours used and important colours; both are 0 because a 24-bit image has no palette.
    Put32(out, 0);
    Put32(out, 0);
    // The bottom row goes first to agree with the positive height. Each texel gives up its low
    // three bytes, which are blue, green and red.
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            uint32_t t = image.At(x, y);
            row += static_cast<char>(t & 0xFF);
            row += static_cast<char>((t >> 8) & 0xFF);
            row += static_cast<char>((t >> 16) & 0xFF);
        }
        row.resize(rowBytes, '\0');
        out += row;
    }
    return out;
}

std::string LuMediaDdsBytes(const std::vector<LuMediaMipChain> &chains, bool cube, bool volume)
{
    std::string out;
    // A cube map takes exactly six chains and the other kinds one; a texture cannot be cube and
    // volume together.
    if (chains.size() != (cube ? 6u : 1u) || (cube && volume))
        return out;
    for (const LuMediaMipChain &chain : chains) {
        // ChainIsConsistent comes first because it rejects an empty chain before chain[0] is read.
        // Comparing the top level and the level count is enough, as the lower sizes follow from
        // the top.
        if (!ChainIsConsistent(chain, volume) || chain.size() != chains[0].size() ||
            chain[0].width != chains[0][0].width || chain[0].height != chains[0][0].height)
            return out;
    }
    const LuMediaImage &top = chains[0][0];
    if (cube && top.width != top.height)
        return out;
    const uint32_t levels = static_cast<uint32_t>(chains[0].size());
    out = "DDS ";
    // Size of the header without the four letters before it; the 31 words from here to the texels
    // make up these 124 bytes.
    Put32(out, 124);
    Put32(out, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT |
                   (levels > 1 ? DDSD_MIPMAPCOUNT : 0) | (volume ? DDSD_DEPTH : 0));
    Put32(out, static_cast<uint32_t>(top.height));
    Put32(out, static_cast<uint32_t>(top.width));
    Put32(out, static_cast<uint32_t>(top.width) * 4); // pitch of the top level
    Put32(out, volume ? static_cast<uint32_t>(top.depth) : 0);
    Put32(out, levels);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    // Pixel format: 32-bit RGB with alpha, A8R8G8B8 masks.
    Put32(out, 32);
    Put32(out, DDPF_RGB | DDPF_ALPHAPIXELS);
    // No four-character code, since the texels are uncompressed; the bit count and the red, green,
    // blue and alpha masks describe them instead.
    Put32(out, 0);
    Put32(out, 32);
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    // Set when the file holds more than one plain surface: mip levels, cube faces or depth slices.
    const bool complex = levels > 1 || cube || volume;
    Put32(out,
          DDSCAPS_TEXTURE | (complex ? DDSCAPS_COMPLEX : 0) | (levels > 1 ? DDSCAPS_MIPMAP : 0));
    Put32(out, cube ? DDSCAPS2_CUBEMAP_ALLFACES : (volume ? DDSCAPS2_VOLUME : 0));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0); // reserved2
    // Faces one after another, each with all its levels; a volume level holds all its slices.
    for (const LuMediaMipChain &chain : chains)
        for (const LuMediaImage &level : chain)
            PutTexels(out, level);
    return out;
}

std::string LuMediaXText(const std::string &name, const LuMediaMesh &mesh)
{
    const size_t n = mesh.positions.size();
    // The arrays run in parallel, so a single index picks position, normal and texture coordinates
    // of a vertex. The second coordinate set is optional, but must be complete if present.
    if (n == 0 || mesh.normals.size() != n || mesh.texCoords.size() != n ||
        (!mesh.texCoords2.empty() && mesh.texCoords2.size() != n) || mesh.triangles.empty())
        return {};
    for (const auto &t : mesh.triangles)
        for (uint32_t index : t)
            if (index >= n)
                return {};
    // Each number ends in a semicolon; a comma then separates vectors and a second semicolon
    // closes the list. A last vector of 0, 1, 0 reads 0.000000;1.000000;0.000000;;
    auto vectors = [](const std::vector<std::array<float, 3>> &list, const char *indent) {
        std::string text;
        for (size_t i = 0; i < list.size(); ++i)
            text += indent + Number(list[i][0]) + ";" + Number(list[i][1]) + ";" +
                    Number(list[i][2]) + ";" + (i + 1 < list.size() ? ",\n" : ";\n");
        return text;
    };
    // Written twice, for the mesh and for MeshNormals: with one normal per vertex, both use the
    // same indices. A triangle reads 3;0,1,2; before its separator.
    auto faces = [&mesh](const char *indent) {
        std::string text;
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            const auto &t = mesh.triangles[i];
            text += std::string(indent) + "3;" + std::to_string(t[0]) + "," + std::to_string(t[1]) +
                    "," + std::to_string(t[2]) + ";" +
                    (i + 1 < mesh.triangles.size() ? ",\n" : ";\n");
        }
        return text;
    };
    const std::string count = std::to_string(n), faceCount = std::to_string(mesh.triangles.size());
    std::string x = "xof 0303txt 0032\n\n";
    // name enters the text unquoted, here and with Mesh appended, so it must be a valid .x
    // identifier.
    x += "Frame " + name + " {\n";
    x += "  FrameTransformMatrix {\n    1.000000,0.000000,0.000000,0.000000,"
         "0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,"
         "0.000000,0.000000,0.000000,1.000000;;\n  }\n";
    x += "  Mesh " + name + "Mesh {\n    " + count + ";\n";
    x += vectors(mesh.positions, "    ");
    x += "    " + faceCount + ";\n" + faces("    ");
    x += "    MeshNormals {\n      " + count + ";\n" + vectors(mesh.normals, "      ");
    x += "      " + faceCount + ";\n" + faces("      ") + "    }\n";
    x += "    MeshTextureCoords {\n      " + count + ";\n";
    for (size_t i = 0; i < n; ++i)
        x += "      " + Number(mesh.texCoords[i][0]) + ";" + Number(mesh.texCoords[i][1]) + ";" +
             (i + 1 < n ? ",\n" : ";\n");
    x += "    }\n";
    if (!mesh.texCoords2.empty()) {
        // The second set as declared vertex data: one FLOAT2 element, usage TEXCOORD, index 1,
        // each float written as the 32-bit word that holds it.
        x += "    DeclData {\n      1;\n      1;0;5;1;;\n      " + std::to_string(2 * n) + ";\n";
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 2; ++k) {
                uint32_t word;
                // Copies the bits unchanged, where a cast would convert the value: 1.0f becomes
                // the word 1065353216. No digits are lost, unlike with Number.
                std::memcpy(&word, &mesh.texCoords2[i][k], 4);
                x += (k == 0 ? "      " : ",") + std::to_string(word) +
                     (k == 1 ? (i + 1 < n ? ",\n" : ";;\n") : "");
            }
        x += "    }\n";
    }
    // One material, then one material index per triangle, each 0.
    x += "    MeshMaterialList {\n      1;\n      " + faceCount + ";\n";
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
        x += std::string("      0") + (i + 1 < mesh.triangles.size() ? ",\n" : ";\n");
    x += "      Material {\n        1.000000;1.000000;1.000000;1.000000;;\n        20.000000;\n"
         "        0.500000;0.500000;0.500000;;\n        0.000000;0.000000;0.000000;;\n"
         "      }\n    }\n";
    x += "  }\n}\n";
    return x;
}

bool LuMediaWriteTga(const std::string &path, const LuMediaImage &image)
{
    return WriteAtomically(path, LuMediaTgaBytes(image));
}

bool LuMediaWriteBmp(const std::string &path, const LuMediaImage &image)
{
    return WriteAtomically(path, LuMediaBmpBytes(image));
}

bool LuMediaWriteDds2D(const std::string &path, const LuMediaMipChain &chain)
{
    return WriteAtomically(path, LuMediaDdsBytes({chain}, false, false));
}

bool LuMediaWriteDdsCube(const std::string &path, const std::vector<LuMediaMipChain> &faces)
{
    return WriteAtomically(path, LuMediaDdsBytes(faces, true, false));
}

bool LuMediaWriteDdsVolume(const std::string &path, const LuMediaMipChain &chain)
{
    return WriteAtomically(path, LuMediaDdsBytes({chain}, false, true));
}

bool LuMediaWriteX(const std::string &path, const std::string &name, const LuMediaMesh &mesh)
{
    return WriteAtomically(path, LuMediaXText(name, mesh));
}
