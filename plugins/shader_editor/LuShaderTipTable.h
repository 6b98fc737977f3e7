// The intrinsic functions the code editors know, one table per language: each entry's name, its
// one-line help text (the signature followed by a short description) and the parameters read
// from that signature. Tables are built once and searched linearly; a name listed twice (the
// texture functions with a gradient form) always finds its first form.
#pragma once

#include <string>
#include <vector>

struct LuShaderTipEntry
{
    std::u16string name;
    std::u16string help;
    std::vector<std::u16string> parameters;
};

class LuShaderTipTable
{
public:
    // Appends an entry; its parameters are the pieces of the help text between the first "("
    // and the next ")", split at every "," and blank, empty pieces dropped.
    void Add(const std::u16string &name, const std::u16string &help);
    // The first entry of that name (case-sensitive); null when none.
    const LuShaderTipEntry *Find(const std::u16string &name) const;
    // The entry's help text; false when the table has no such name.
    bool GetTipText(const std::u16string &name, std::u16string &text) const;

    int GetCount() const { return static_cast<int>(entries.size()); }
    const LuShaderTipEntry &GetEntry(int index) const { return entries[index]; }
    void Clear() { entries.clear(); }

    // The parameters of a signature, as Add reads them.
    static std::vector<std::u16string> ParametersOf(const std::u16string &help);

private:
    std::vector<LuShaderTipEntry> entries;
};

// Fill the tables (emptied first) with the 77 HLSL and the 65 GLSL intrinsics.
void LuBuildHLSLTipTable(LuShaderTipTable &table);
void LuBuildGLSLTipTable(LuShaderTipTable &table);
