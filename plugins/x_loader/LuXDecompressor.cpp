#include "LuXDecompressor.h"

#include <algorithm>
#include <cstdint>
#include <zlib.h>

namespace {

const size_t LU_X_HEADER_SIZE = 16;
const size_t LU_X_HISTORY = 32768;
// Deflate produces at most 258 bytes from two bits of packed data; a block that claims more
// than this from its packed size cannot be genuine, so its stated size is refused before any
// memory is set aside for it.
const uint64_t LU_X_MAX_DEFLATE_RATIO = 1032;
const uint64_t LU_X_DEFLATE_SLACK = 1024;

uint32_t ReadLE(const unsigned char *p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Inflates one raw deflate stream of packed bytes into exactly expected bytes appended to out,
// with the end of out as the dictionary.
bool InflateBlock(const unsigned char *packed, size_t packedSize, size_t expected,
                  std::vector<unsigned char> &out, std::string &error)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        error = "the decompressor cannot start";
        return false;
    }
    const size_t history = std::min(out.size(), LU_X_HISTORY);
    if (history > 0 && inflateSetDictionary(&stream, out.data() + out.size() - history,
                                            static_cast<uInt>(history)) != Z_OK) {
        inflateEnd(&stream);
        error = "the decompressor refuses the history of a block";
        return false;
    }
    const size_t start = out.size();
    out.resize(start + expected);
    stream.next_in = const_cast<Bytef *>(packed);
    stream.avail_in = static_cast<uInt>(packedSize);
    stream.next_out = out.data() + start;
    stream.avail_out = static_cast<uInt>(expected);
    const int result = inflate(&stream, Z_FINISH);
    const size_t produced = expected - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != expected) {
        error = "a compressed block is damaged";
        return false;
    }
    return true;
}

} // namespace

bool LuXDecompressor::Expand(const unsigned char *data, size_t size,
                             std::vector<unsigned char> &out, std::string &error)
{
    out.clear();
    if (size < 4) {
        error = "the file ends before the size of its compressed data";
        return false;
    }
    const uint64_t statedSize = ReadLE(data, 4);
    size_t pos = 4;
    while (pos < size) {
        if (size - pos < 6) {
            error = "the file ends inside the header of a compressed block";
            return false;
        }
        const size_t expanded = ReadLE(data + pos, 2);
        const size_t packed = ReadLE(data + pos + 2, 2);
        pos += 4;
        if (packed < 2 || packed > size - pos) {
            error = "a compressed block runs past the end of the file";
            return false;
        }
        if (data[pos] != 'C' || data[pos + 1] != 'K') {
            error = "a compressed block lacks its signature";
            return false;
        }
        if (expanded > LU_X_MAX_DEFLATE_RATIO * (packed - 2) + LU_X_DEFLATE_SLACK ||
            out.size() + expanded > statedSize) {
            error = "a compressed block claims more data than the file can hold";
            return false;
        }
        if (!InflateBlock(data + pos + 2, packed - 2, expanded, out, error))
            return false;
        pos += packed;
    }
    if (out.size() != statedSize && out.size() + LU_X_HEADER_SIZE != statedSize) {
        error = "the compressed data end before the stated size";
        return false;
    }
    return true;
}
