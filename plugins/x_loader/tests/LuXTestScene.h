// The scene most .x tests read: a frame tree Root > Body > Arm (translation, rotation about z,
// translation) whose Arm holds a mesh with two materials (one inline, one by reference), a
// quad among its faces, normals that differ per face corner (so vertices split), texture
// coordinates and a second set through DeclData; then a loose mesh outside any frame.
#pragma once

#include "LuXTestFile.h"

#include <vector>

inline LuXTestObject LuXTestMatrix(const std::vector<float> &m)
{
    LuXTestObject object{"FrameTransformMatrix", "", {}, {}, {}};
    for (float v : m)
        object.F(v);
    return object;
}

inline LuXTestObject LuXTestTranslation(float x, float y, float z)
{
    return LuXTestMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

// Turns x into y: (x, y, z) becomes (-y, x, z).
inline LuXTestObject LuXTestRotationZ90()
{
    return LuXTestMatrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

inline LuXTestObject LuXTestMaterial(const std::string &name, float r, float g, float b,
                                     float power, const std::string &texture)
{
    LuXTestObject material{"Material", name, {}, {}, {}};
    material.F(r).F(g).F(b).F(1).F(power).F(1).F(1).F(1).F(0).F(0).F(0);
    if (!texture.empty())
        material.Add(LuXTestObject{"TextureFilename", "", {}, {}, {}}.S(texture));
    return material;
}

// The unit square (0,0)-(1,1) at z = 0 as vertices 0 to 3; faces (0,1,2) with material 1,
// (0,2,3) with material 0 and the quad (0,1,2,3) with material 1. The second face uses the
// normal (0,0,-1), the others (0,0,1).
inline LuXTestObject LuXTestArmMesh()
{
    LuXTestObject mesh{"Mesh", "ArmMesh", {}, {}, {}};
    mesh.D(4).F(0).F(0).F(0).F(1).F(0).F(0).F(1).F(1).F(0).F(0).F(1).F(0);
    mesh.D(3).D(3).D(0).D(1).D(2).D(3).D(0).D(2).D(3).D(4).D(0).D(1).D(2).D(3);

    LuXTestObject normals{"MeshNormals", "", {}, {}, {}};
    normals.D(2).F(0).F(0).F(1).F(0).F(0).F(-1);
    normals.D(3).D(3).D(0).D(0).D(0).D(3).D(1).D(1).D(1).D(4).D(0).D(0).D(0).D(0);
    mesh.Add(normals);

    LuXTestObject texcoords{"MeshTextureCoords", "", {}, {}, {}};
    texcoords.D(4).F(0).F(0).F(1).F(0).F(1).F(1).F(0).F(1);
    mesh.Add(texcoords);

    LuXTestObject materials{"MeshMaterialList", "", {}, {}, {}};
    materials.D(2).D(3).D(1).D(0).D(1);
    materials.Add(LuXTestMaterial("Red", 1, 0, 0, 10, ""));
    materials.references.push_back("Green");
    mesh.Add(materials);

    // Texture coordinate set 1: (2x, 3y) of each vertex.
    LuXTestObject decl{"DeclData", "", {}, {}, {}};
    decl.D(1).D(1).D(0).D(5).D(1);
    decl.D(8).Bits(0).Bits(0).Bits(2).Bits(0).Bits(2).Bits(3).Bits(0).Bits(3);
    mesh.Add(decl);
    return mesh;
}

inline LuXTestObject LuXTestTriangle(const std::string &name)
{
    LuXTestObject mesh{"Mesh", name, {}, {}, {}};
    mesh.D(3).F(0).F(0).F(0).F(1).F(0).F(0).F(0).F(1).F(0);
    mesh.D(1).D(3).D(0).D(1).D(2);
    return mesh;
}

inline LuXTestObject LuXTestRootFrame()
{
    LuXTestObject arm{"Frame", "Arm", {}, {}, {}};
    arm.Add(LuXTestTranslation(0, 5, 0)).Add(LuXTestArmMesh()).Add(LuXTestTriangle("Ignored"));
    LuXTestObject body{"Frame", "Body", {}, {}, {}};
    body.Add(LuXTestRotationZ90()).Add(arm);
    LuXTestObject root{"Frame", "Root", {}, {}, {}};
    root.Add(LuXTestTranslation(10, 0, 0)).Add(body);
    return root;
}

inline std::vector<LuXTestObject> LuXTestScene()
{
    LuXTestObject header{"Header", "", {}, {}, {}};
    header.D(1).D(0).D(1);
    return {header, LuXTestMaterial("Green", 0, 1, 0, 5, "brick.dds"), LuXTestRootFrame(),
            LuXTestTriangle("Loose")};
}

struct LuXTestEncodingCase
{
    const char *name;
    LuXTestEncoding encoding;
};

inline const std::vector<LuXTestEncodingCase> &LuXTestEncodings()
{
    static const std::vector<LuXTestEncodingCase> cases = {{"text", LU_XTEST_TEXT},
                                                           {"binary", LU_XTEST_BINARY},
                                                           {"compressed text", LU_XTEST_TZIP},
                                                           {"compressed binary", LU_XTEST_BZIP}};
    return cases;
}
