// The shipped workspaces built from the core's node classes: the default workspace with its
// default effects and the templates new nodes are filled from, and the example workspaces.
// The committed .luw files are these trees saved through the XML manager; the tests build
// them again and compare, so the files never drift from this code.
#pragma once

#include <string>
#include <vector>

class LuEffectWorkspace;

struct LuExampleWorkspaceFile
{
    const char *path;              // below the source tree, '/' separated
    LuEffectWorkspace *(*build)(); // a new tree owned by the caller
};

const std::vector<LuExampleWorkspaceFile> &LuExampleWorkspaceFiles();

LuEffectWorkspace *LuBuildDefaultWorkspace();
LuEffectWorkspace *LuBuildTexturedExample();
LuEffectWorkspace *LuBuildEnvironmentExample();

// The template keys of the default workspace: the effect group (by API text, empty for the
// workspace itself) and the key name the node's type gives.
struct LuExampleTemplateKey
{
    const char16_t *group;
    const char16_t *key;
};
const std::vector<LuExampleTemplateKey> &LuExampleTemplateKeys();
