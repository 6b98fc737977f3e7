// Functions that the Direct3D 9 compiler tells apart by their float, half and double parameters
// (float f(float), float f(half) and float f(double) are three overloads), while glslang is
// given all three as float (half is float in its Direct3D 9 mode, and the rewrite makes double
// float): each overload beside the one of plain floats is given a name of its own, and a call
// is sent to the overload its arguments' declared types pick. Internal to the shader library.
#pragma once

#include <string>
#include <vector>

enum LuDx9HlslFloatKindType {
    LU_DX9_FLOAT_NONE = 0, // not a floating type, or not known
    LU_DX9_FLOAT_FLOAT = 1,
    LU_DX9_FLOAT_HALF = 2,
    LU_DX9_FLOAT_DOUBLE = 3,
};

class LuDx9HlslOverloads
{
public:
    // A declaration (or definition) of function name; shape spells its parameter list as glslang
    // sees it (float, half and double all float), kinds holds the float kind of each parameter.
    // Returns the declaration's id.
    int Declare(const std::string &name, const std::string &shape,
                const std::vector<LuDx9HlslFloatKindType> &kinds);

    // The name glslang is given for declaration id: the function's own for the overload of
    // plain floats (or, without one, the first declared), else the name with the kinds spelt
    // after it (f_lu_h for f(half)).
    std::string GlslangName(int id) const;

    // True when declaration id has overloads told apart by float kinds only.
    bool HasKindOverloads(int id) const;

    // The declaration a call of name picks by its arguments' kinds: of the overloads of as many
    // parameters told apart by float kinds (of the parameter list shape when not empty), the one
    // whose kinds the arguments' match best; a tie goes to the overload of plain floats. -1 when
    // no overload of the name is told apart by float kinds, or the shape cannot be told.
    int Pick(const std::string &name, const std::vector<LuDx9HlslFloatKindType> &arguments,
             const std::string &shape) const;

private:
    struct Declaration
    {
        std::string name;
        std::string shape;
        std::vector<LuDx9HlslFloatKindType> kinds;
    };
    // The kinds of the overload of declaration id's name and shape that keeps the name.
    const std::vector<LuDx9HlslFloatKindType> &PrimaryKinds(int id) const;

    std::vector<Declaration> m_declarations;
};
