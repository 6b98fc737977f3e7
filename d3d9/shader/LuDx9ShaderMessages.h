// Compiler messages in the form the host's output window parses:
//   "(LINE): error XNNNN: text" for the shader's own source,
//   "file(LINE): warning XNNNN: text" for an include file,
// one message per line, each ending in a line feed.
#pragma once

#include "LuDx9ShaderTypes.h"

#include <string>

// One formatted message line (with its line feed). An empty file names the main source; a line
// below 1 leaves the location out.
LU_DX9_SHADER_API std::string LuDx9FormatShaderMessage(const std::string &file, int line,
                                                       bool error, int code,
                                                       const std::string &text);

// Rewrites glslang's info log ("ERROR: 0:12: 'tok' : text", "WARNING: inc.h:3: ...") into the
// form above. The main source is the string with the name mainName (or the number 0). The
// summary lines ("N compilation errors") are dropped. errors/warnings count what was written.
LU_DX9_SHADER_API std::string LuDx9RewriteGlslangLog(const std::string &log,
                                                     const std::string &mainName, int *errors,
                                                     int *warnings);

// Reduces a cascade: of several errors on one line of one file only the first stays (glslang
// reports what follows from its first complaint on the same line again). Warnings and messages
// without a line stay as they are.
LU_DX9_SHADER_API std::string LuDx9ReduceShaderMessages(const std::string &messages);

// Gives messages of the main source that carry no line the line given (when it is above 0).
LU_DX9_SHADER_API std::string LuDx9PlaceShaderMessages(const std::string &messages, int line);

// glslang's names of types (" temp 4-element array of float", " uniform 3-component vector of
// float", " temp 4X3 matrix of float") said in HLSL's words (float[4], float3, float3x4).
LU_DX9_SHADER_API std::string LuDx9HlslTypeWords(const std::string &text);
