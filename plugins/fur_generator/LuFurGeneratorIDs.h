// The fur generator's plug-in id and names. Effects store the id with their fur parameters
// (the PLUGIN_GUID of the parameter node), so it never changes.
#pragma once

#include "ILuPlugIn.h"

const LuPlugInID LU_PLUGIN_ID_FUR_GENERATOR = {
    0x21518022, 0xcd26, 0x4a39, {0xbc, 0x57, 0xd4, 0x5b, 0xbd, 0x41, 0x20, 0x6e}};

// The generator's display name: the menu text and the name of its parameter nodes.
constexpr const LuWChar *LU_FUR_GENERATOR_NAME = u"Fur Generator";
