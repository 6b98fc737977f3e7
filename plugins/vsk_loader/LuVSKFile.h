// The VSK mesh file of the normal-map tool: a sequence of chunks {4-character id, signed 32-bit
// content size, content}, little-endian. The chunk "VSK " holds sub-chunks, among them "TRIS":
// a signed 32-bit triangle count and that many 96-byte triangle records, each with its own
// three positions, three normals and three texture coordinates.
//
// The file is read from memory. Chunk sizes are checked against the file before they are
// followed, and the triangle count against the "TRIS" chunk and the file, before any memory is
// set aside for the triangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

// One triangle record as stored.
struct LuVSKTriangle
{
    float positions[9]; // corner 0, 1, 2: x, y, z
    float normals[9];   // corner 0, 1, 2: x, y, z
    float texcoords[6]; // corner 0, 1, 2: u, v
};

const size_t LU_VSK_TRIANGLE_SIZE = 96;

class LuVSKFile
{
public:
    // Walks the chunks to the first "TRIS" inside the first "VSK " chunk and gives the place
    // and stated size of its content. False, with the reason written to messages when it is not
    // null, when a header cannot be read, a chunk runs past the end of the file or has a
    // negative size, or no "VSK " data are found.
    static bool FindTriangleChunk(const unsigned char *data, size_t size, size_t &contentStart,
                                  int32_t &contentSize, std::ostream *messages);

    // Reads the count and the triangle records of the "TRIS" content found above. False, with
    // the reason written to messages, when the chunk runs past the end of the file, the count
    // is missing, below 1 or larger than the chunk holds, or memory runs out.
    static bool ReadTriangles(const unsigned char *data, size_t size, size_t contentStart,
                              int32_t contentSize, std::vector<LuVSKTriangle> &triangles,
                              std::ostream &messages);
};
