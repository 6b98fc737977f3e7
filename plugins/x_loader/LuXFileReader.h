// Our reader of DirectX .x files in any of their encodings (text, binary, and either one
// compressed): the frame tree with transforms, meshes with normals, texture coordinates (a
// second set through DeclData), vertex colours and materials. See LuXMeshBuilder for how
// vertices are split and faces ordered.
//
// Files come from outside: every count is checked against what the file can hold before
// memory is set aside, and a truncated or malformed file is refused with a message saying
// what is wrong. Nothing throws out of the reader.
#pragma once

#include "LuXMesh.h"

#include <cstddef>
#include <string>

class LuXFileReader
{
public:
    // Reads the file (UTF-16 path). False with a message in GetError when it cannot be opened
    // or read, or is not a well-formed .x file; the frames are then empty.
    bool ReadFile(const char16_t *path);
    // The same for a file already in memory.
    bool ReadMemory(const unsigned char *data, size_t size);

    // The top-level frames in file order, owned by the reader until taken.
    const LuXFrameList &GetFrames() const { return m_frames; }
    LuXFrameList TakeFrames() { return std::move(m_frames); }

    // Why the last read failed, in English, without a line break.
    const std::string &GetError() const { return m_error; }

    // True when the file can be opened and its first three bytes are "xof".
    static bool HasSignature(const char16_t *path);

private:
    LuXFrameList m_frames;
    std::string m_error;
};
