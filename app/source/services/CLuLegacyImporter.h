// Reading workspaces of format version 1.0, whose elements are named by kind (WORKSPACE, EFFECT,
// PASS, VARIABLE ...) with names and flags in attributes and values in child elements, into the
// active workspace, and completing what that format left implicit.
#pragma once

#include "ILuXMLManager.h"

class LuNode;
class LuShader;

// Reads the file into the active workspace and converts it (model and stream-map references,
// texture-object names, HLSL declarations, the load-time repairs). False when the file could not
// be read or an element was malformed; what was read stays, converted, in the workspace.
bool ImportLegacyWorkspace(const LuWChar *filePath);
// Imports one element below parent, then its children. Unknown elements are skipped; elements
// whose node the parent does not accept are dropped with their subtree.
bool ImportLegacyNode(LuXMLDocHandle doc, const LuWChar *path, LuNode *parent);
// Puts declarations of an HLSL shader's constants and samplers in front of its code.
void InsertDeclarationBlock(LuShader *shader);
