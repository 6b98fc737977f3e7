// Expands the compressed encodings of .x files ("tzip", "bzip"): after the 16-byte header a
// 32-bit size of the expanded file, then blocks of {16-bit expanded size, 16-bit packed size,
// "CK", raw deflate data}. Each block is one deflate stream that may refer back to the 32 KB
// expanded before it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class LuXDecompressor
{
public:
    // data is everything after the 16-byte header. On success out holds the expanded bytes that
    // follow the header. Each block must expand to exactly its stated size, no block may claim
    // more than deflate can produce from its packed bytes, and the total must match the size at
    // the start (which some writers count with the 16-byte header and some without). False with
    // a message in error otherwise.
    static bool Expand(const unsigned char *data, size_t size, std::vector<unsigned char> &out,
                       std::string &error);
};
