// Loads a VSK mesh file into a mesh container: one LuMeshModel with position, normal, texture
// coordinate (v flipped to 1 - v), tangent and binormal channels of the welded vertices and a
// 32-bit triangle list. Messages go to the stream the caller gives (the plug-in passes the
// standard error stream), each ending with a line break.
#pragma once

#include "LuCoreAPI.h"

#include <cstddef>
#include <ostream>

class LuMeshModelContainer;

class LuVSKLoader
{
public:
    // Adds a new model to models at once, then reads the file into it. False when the model
    // cannot be made, the file cannot be opened or read, or its data are refused; the model
    // stays in the container, empty, after any failure past its creation.
    static bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models,
                             std::ostream &messages);
    // The same for a file already in memory.
    static bool LoadFromMemory(const unsigned char *data, size_t size, LuMeshModelContainer *models,
                               std::ostream &messages);

    // True when the chunk walk reaches a "TRIS" header inside a "VSK " chunk; writes nothing.
    static bool CanLoadFile(const LuWChar *fileName);
    static bool CanLoadMemory(const unsigned char *data, size_t size);
};
