// Reading the output window's message lines back to the node they name. The viewers write
// compile messages as a marker, the shader's full name with its API (the name chain that
// LuShader::GetFullNameWithAPI makes) and the compiler's text; the texture generator writes a
// marker, the texture's slash-separated name chain and the compiler's text. A double-click or
// the next-message key turns such a line into a go-to-line record.
//
// Names are not split at '/': effect, pass and shader names may themselves hold '/' or "..", so
// the chain is matched against the chains of the nodes that exist in the workspace.
#pragma once

#include "LuGotoShaderLineData.h"

#include <functional>

class LuEffectWorkspace;

class LuOutputLineParser
{
public:
    // Capacity of the pass name and the message, terminator included; longer texts are cut.
    static const int kMaxNameChars = 256;
    static const int kMaxMessageChars = 1024;

    LuOutputLineParser();

    // True when the line is a compile message (shader or procedural texture) whose node is in
    // the workspace; the record then points into this object until the next Parse. A line that
    // is no message, names nothing in the workspace, or a null line or workspace gives false.
    bool Parse(const LuWChar *line, LuEffectWorkspace *workspace);
    const LuGotoShaderLineData &GetRecord() const { return record; }

private:
    LuOutputLineParser(const LuOutputLineParser &) = delete;
    LuOutputLineParser &operator=(const LuOutputLineParser &) = delete;

    void Reset();

    LuWChar passName[kMaxNameChars];
    LuWChar message[kMaxMessageChars];
    LuGotoShaderLineData record;
};

// The beginnings of the lines the next-message key steps to: the markers after the output
// window turned their leading tab into three blanks.
extern const LuWChar kLuCompileErrorLineStart[];
extern const LuWChar kLuCompileWarningLineStart[];

// The output line the next-message key goes to after line `after`: the next error line, else
// the next warning line, each search starting again from the top when it finds nothing below;
// a warning line that the search reaches before the error line is taken first. -1 when the
// output holds neither.
// findLine (after, start) returns the first line below `after` that begins with start, or -1.
int LuFindNextCompileMessage(int after, const std::function<int(int, const LuWChar *)> &findLine);
