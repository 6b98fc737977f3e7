// The external file editor's programs, one per node type, in the application's settings:
// global plug-in branch / "LuExternalFileEditor" / "NodeTypeRepository" / <node type> /
// "ExternalEditorApplicationPath" (an LuStringVariable holding the program's path).
#pragma once

#include <string>

// The stored program for "LuTextureVariable" or "LuModelData"; false when any level is missing.
bool LuReadExternalProgram(const std::u16string &nodeType, std::u16string *path);
// Stores the program (an empty path too), replacing what the type's branch held. False without
// the application's plug-in branch or when a node is refused.
bool LuWriteExternalProgram(const std::u16string &nodeType, const std::u16string &path);
