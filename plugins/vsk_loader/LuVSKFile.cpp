/*
 * Finds the triangle data of a VSK file held in memory and copies it out in two steps.
 * FindTriangleChunk walks the chunk headers through a LuVSKStream and yields the offset and stated
 * size of the content; ReadTriangles takes those two values and copies the records. Nothing is
 * kept between the calls, so the caller must pass the same data and size to both.
 */
#include "LuVSKFile.h"

#include <cstring>
#include <new>

namespace {

// A read position over the file with the end-of-file indicator of a C stream: a read that
// reaches past the end sets it, a seek clears it. Seeks only go forward and never past the end.
class LuVSKStream
{
public:
    LuVSKStream(const unsigned char *data, size_t size)
        : m_data(data)
        , m_size(size)
    {}

    bool Read(void *out, size_t n)
    {
        // m_pos never exceeds m_size, so this subtraction cannot wrap, whereas m_pos + n could
        // overflow. A read of exactly the remaining bytes succeeds and leaves the end indicator
        // clear.
        if (m_size - m_pos < n) {
            m_pos = m_size;
            m_eof = true;
            return false;
        }
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    bool Skip(int32_t n)
    {
        // The sign is tested first, because the cast would turn a negative size into a huge one.
        if (n < 0 || static_cast<size_t>(n) > m_size - m_pos)
            return false;
        m_pos += static_cast<size_t>(n);
        m_eof = false;
        return true;
    }

    bool ReadHeader(char id[4], int32_t &size)
    {
        unsigned char header[8];
        if (!Read(header, 8))
            return false;
        std::memcpy(id, header, 4);
        size = static_cast<int32_t>(
            static_cast<uint32_t>(header[4]) | (static_cast<uint32_t>(header[5]) << 8) |
            (static_cast<uint32_t>(header[6]) << 16) | (static_cast<uint32_t>(header[7]) << 24));
        return true;
    }

    bool IsEof() const { return m_eof; }
    size_t GetPos() const { return m_pos; }

private:
    const unsigned char *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_eof = false;
};

void Write(std::ostream *messages, const char *text)
{
    if (messages)
        *messages << text;
}

int32_t ReadInt32(const unsigned char *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

} // namespace

bool LuVSKFile::FindTriangleChunk(const unsigned char *data, size_t size, size_t &contentStart,
                                  int32_t &contentSize, std::ostream *messages)
{
    LuVSKStream stream(data, size);
    char id[4];
    int32_t chunkSize = 0;
    while (!stream.IsEof()) {
        // A file without a match ends its walk here: a lone chunk with 4 content bytes fills 12
        // bytes, the skip lands on 12, and no 8-byte header follows.
        if (!stream.ReadHeader(id, chunkSize)) {
            Write(messages, "Unable to read header\n");
            return false;
        }
        if (std::memcmp(id, "VSK ", 4) != 0) {
            if (!stream.Skip(chunkSize)) {
                Write(messages, "Chunk size doesn't match file size\n");
                return false;
            }
            continue;
        }
        if (stream.IsEof())
            break;
        // The content of "VSK " is entered, not skipped, so the next header read is that of its
        // first sub-chunk.
        for (;;) {
            if (!stream.ReadHeader(id, chunkSize)) {
                Write(messages, "Unable to read header\n");
                return false;
            }
            if (std::memcmp(id, "TRIS", 4) == 0) {
                // The size is handed on as stated, even if negative or past the end of the file;
                // ReadTriangles tests it.
                contentStart = stream.GetPos();
                contentSize = chunkSize;
                return true;
            }
            if (!stream.Skip(chunkSize)) {
                Write(messages, "Chunk size doesn't match file size\n");
                return false;
            }
            if (stream.IsEof())
                break;
        }
    }
    Write(messages, "No VSK data found in file\n");
    return false;
}

bool LuVSKFile::ReadTriangles(const unsigned char *data, size_t size, size_t contentStart,
                              int32_t contentSize, std::vector<LuVSKTriangle> &triangles,
                              std::ostream &messages)
{
    triangles.clear();
    // The order matters: contentStart must be known to lie within the file before size -
    // contentStart is formed, and contentSize to be non-negative before it is cast.
    if (contentStart > size || contentSize < 0 ||
        static_cast<size_t>(contentSize) > size - contentStart) {
        messages << "Chunk size doesn't match file size\n";
        return false;
    }
    if (contentSize < 4) {
        messages << "Unable to read number of triangles\n";
        return false;
    }
    const int32_t count = ReadInt32(data + contentStart);
    if (count < 1) {
        messages << "No triangles found in file\n";
        return false;
    }
    // Dividing the space avoids the overflow that multiplying the count could cause. With a
    // content size of 200, (200 - 4) / 96 gives 2: a count of 2 passes, the 4 spare bytes are
    // ignored, and a count of 3 is refused.
    if (static_cast<size_t>(count) >
        (static_cast<size_t>(contentSize) - 4) / LU_VSK_TRIANGLE_SIZE) {
        messages << "Unable to read triangles\n";
        return false;
    }
    try {
        triangles.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
        messages << "Unable to allocate space for " << count << " triangles\n";
        return false;
    }
    static_assert(sizeof(LuVSKTriangle) == LU_VSK_TRIANGLE_SIZE, "a record is 24 floats");
    std::memcpy(triangles.data(), data + contentStart + 4, triangles.size() * LU_VSK_TRIANGLE_SIZE);
    return true;
}
