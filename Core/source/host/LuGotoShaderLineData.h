// The go-to-line record: what the host hands every plug-in with LU_MSG_GOTO_SHADER_LINE (param 1,
// by address) when the user follows a message line of the output window back to its shader.
// The record and the texts it points at belong to the host and live only during that broadcast;
// a receiver copies what it keeps.
#pragma once

#include "LuCoreAPI.h"

class LuNode;

struct LuGotoShaderLineData
{
    // The shader the line names or, for a procedural-texture line, the node it names.
    LuNode *node;
    // The name of the shader's pass; null for a procedural-texture line.
    const LuWChar *passName;
    // The line the compiler reported: 0 when a shader line carries none, -1 when a
    // procedural-texture line carries none.
    int line;
    // The compiler's text after its error code; null when the line carries none.
    const LuWChar *message;
};
