/*
 * Reads a .x file in three steps: the whole file into memory, the bytes into data objects, and the
 * objects into frames. Both entry points clear the previous frames and message first, and the file
 * variant ends in the memory one, so the two accept the same data. Running out of memory is caught
 * and reported like any other failure.
 */
#include "LuXFileReader.h"

#include "LuPath.h"
#include "LuXFileParser.h"
#include "LuXFrameBuilder.h"

#include <cstdio>
#include <new>
#include <vector>

namespace {

// Reads a whole file; false when it cannot be opened, sized or read.
bool ReadWholeFile(const char16_t *path, std::vector<unsigned char> &bytes, std::string &error)
{
    FILE *file = path ? LuPathOpenFile(path, "rb") : nullptr;
    if (!file) {
        error = "the file cannot be opened";
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // ftell gives -1 on failure, which the next line turns into a refusal before the size is used
    // for an allocation.
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // A short read counts as a failure. An empty file passes here with 0 bytes and is refused
        // later by the header check.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok)
        error = "the file cannot be read";
    return ok;
}

} // namespace

bool LuXFileReader::ReadFile(const char16_t *path)
{
    m_frames.clear();
    m_error.clear();
    // ReadMemory catches its own allocation failures; this block is for the buffer that holds the
    // file.
    try {
        std::vector<unsigned char> bytes;
        if (!ReadWholeFile(path, bytes, m_error))
            return false;
        return ReadMemory(bytes.data(), bytes.size());
    } catch (const std::bad_alloc &) {
        m_frames.clear();
        m_error = "there is not enough memory to read the file";
        return false;
    }
}

bool LuXFileReader::ReadMemory(const unsigned char *data, size_t size)
{
    m_frames.clear();
    m_error.clear();
    try {
        LuXDataObjectList objects;
        if (!LuXFileParser::Parse(data, size, objects, m_error))
            return false;
        return LuXFrameBuilder::Build(objects, m_frames, m_error);
    } catch (const std::bad_alloc &) {
        m_frames.clear();
        m_error = "there is not enough memory to read the file";
        return false;
    }
}

bool LuXFileReader::HasSignature(const char16_t *path)
{
    FILE *file = path ? LuPathOpenFile(path, "rb") : nullptr;
    if (!file)
        return false;
    unsigned char head[3] = {0, 0, 0};
    const size_t read = std::fread(head, 1, 3, file);
    std::fclose(file);
    // Passes the number of bytes really read, so a file shorter than three bytes is rejected by
    // its length.
    return LuXFileParser::HasSignature(head, read);
}
