// A data object of a .x file as the parser leaves it, before any template is interpreted.
//
// Text and binary files describe the same objects, so both are reduced to this one form: the
// object's template name, its optional name, every number member in file order (integers and
// floats alike, as double, which holds every 32-bit integer and float exactly), its strings in
// file order, and its nested objects and references in file order. Interpreting the numbers is
// left to the code that knows the template (LuXMeshBuilder, LuXFrameBuilder).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct LuXDataObject;

// A member that is an object: written inline, or a reference by name to an object defined
// elsewhere in the file.
struct LuXChildObject
{
    std::unique_ptr<LuXDataObject> object; // null for a reference
    std::string reference;                 // the referenced name; empty for an inline object
};

struct LuXDataObject
{
    std::string type; // the template name, e.g. "Frame", "Mesh", "Material"
    std::string name; // empty when the object has none
    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<LuXChildObject> children;
};

typedef std::vector<std::unique_ptr<LuXDataObject>> LuXDataObjectList;
