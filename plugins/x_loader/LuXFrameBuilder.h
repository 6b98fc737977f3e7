// Turns the top-level data objects of a .x file into the frame tree: every "Frame" becomes an
// LuXFrame with the matrix of its FrameTransformMatrix and the meshes it holds inline or names
// by reference; a "Mesh" outside any frame gets an unnamed frame of its own with the identity
// transform. Top-level frames are siblings in file order. Other objects (headers, materials
// defined for reference, animations) are left out.
#pragma once

#include "LuXDataObject.h"
#include "LuXMesh.h"

#include <string>

class LuXFrameBuilder
{
public:
    // False with a message in error when an object is malformed, a reference names no object,
    // or the file holds no frame and no mesh.
    static bool Build(const LuXDataObjectList &objects, LuXFrameList &frames, std::string &error);
};
