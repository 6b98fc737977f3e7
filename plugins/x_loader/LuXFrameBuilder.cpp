/*
 * Walks the parsed data objects of a .x file twice and grows a tree of frames from them. The first
 * pass files objects under their names and adds up their numbers; the second builds frames and
 * meshes and resolves references through that index, so a reference may come before its target.
 * Both results live in one context that is passed down the recursion. A failure at any depth stops
 * the build, carries its message up and empties the frame list.
 */
#include "LuXFrameBuilder.h"

#include "LuXMeshBuilder.h"

namespace {

// What building the frames may spend. A mesh named by many references is built once per
// reference, so the numbers read for meshes are limited to a few times the numbers in the
// file, which keeps a small file from expanding into an enormous scene.
struct LuXBuildContext
{
    LuXObjectIndex index;
    size_t budget = 0;
};

// A file that counts 102 numbers gets a budget of 408, so a mesh that costs 100 can be built four
// times and the fifth build is refused.
const size_t LU_X_REFERENCE_EXPANSION = 4;

void IndexObjects(const LuXDataObject &object, LuXBuildContext &context)
{
    // emplace keeps an entry that is already there, so of several objects with one name,
    // references reach the first in file order, parents before their children.
    if (!object.name.empty())
        context.index.emplace(object.name, &object);
    // The extra one makes an object without numbers count as well. CountNumbers has to add it too,
    // or budget and cost would be measured differently.
    context.budget += object.numbers.size() + 1;
    for (const LuXChildObject &child : object.children) {
        if (child.object)
            IndexObjects(*child.object, context);
    }
}

size_t CountNumbers(const LuXDataObject &object)
{
    size_t count = object.numbers.size() + 1;
    for (const LuXChildObject &child : object.children) {
        if (child.object)
            count += CountNumbers(*child.object);
    }
    return count;
}

bool BuildMesh(const LuXDataObject &object, LuXBuildContext &context, LuXFrame &frame,
               std::string &error)
{
    const size_t cost = CountNumbers(object);
    if (cost > context.budget) {
        error = "references repeat the mesh '" + object.name + "' too often";
        return false;
    }
    context.budget -= cost;
    frame.meshes.emplace_back();
    return LuXMeshBuilder::Build(object, context.index, frame.meshes.back(), error);
}

bool BuildFrame(const LuXDataObject &object, LuXBuildContext &context, LuXFrame &frame,
                std::string &error)
{
    frame.name = object.name;
    for (const LuXChildObject &child : object.children) {
        if (!child.object) {
            const auto found = context.index.find(child.reference);
            if (found == context.index.end()) {
                error = "the frame '" + object.name + "' names the object '" + child.reference +
                        "', which is not defined";
                return false;
            }
            // Only meshes are taken by reference, so a reference can never close a loop.
            if (found->second->type == "Mesh" && !BuildMesh(*found->second, context, frame, error))
                return false;
            // A reference to a defined object of another type is passed over without an error.
            continue;
        }
        const LuXDataObject &member = *child.object;
        if (member.type == "FrameTransformMatrix") {
            // Without this member the frame keeps the identity it was created with; if there are
            // several, the last one wins.
            if (member.numbers.size() < 16) {
                error = "the transform of the frame '" + object.name + "' ends early";
                return false;
            }
            for (int i = 0; i < 16; ++i)
                frame.transform[i] = static_cast<float>(member.numbers[i]);
        } else if (member.type == "Mesh") {
            if (!BuildMesh(member, context, frame, error))
                return false;
        } else if (member.type == "Frame") {
            frame.children.push_back(std::make_unique<LuXFrame>());
            if (!BuildFrame(member, context, *frame.children.back(), error))
                return false;
        }
    }
    return true;
}

} // namespace

bool LuXFrameBuilder::Build(const LuXDataObjectList &objects, LuXFrameList &frames,
                            std::string &error)
{
    frames.clear();
    LuXBuildContext context;
    for (const auto &object : objects)
        IndexObjects(*object, context);
    context.budget *= LU_X_REFERENCE_EXPANSION;
    for (const auto &object : objects) {
        if (object->type != "Frame" && object->type != "Mesh")
            continue;
        frames.push_back(std::make_unique<LuXFrame>());
        const bool built = object->type == "Frame"
                               ? BuildFrame(*object, context, *frames.back(), error)
                               : BuildMesh(*object, context, *frames.back(), error);
        if (!built) {
            frames.clear();
            return false;
        }
    }
    if (frames.empty()) {
        error = "the file holds no frame and no mesh";
        return false;
    }
    return true;
}
