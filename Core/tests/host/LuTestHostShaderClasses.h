// Factory entries of the shader and stream-map node classes for the test host.
#pragma once

#include "LuTestHost.h"

// Adds LuShader, LuHLShader, LuHLSLShader, LuGLShader, LuShaderConstant, LuSampler, LuStreamMap,
// LuStream, LuStreamChannel and LuStreamMapReference (and LuNode, the root of every chain) to the
// host's factory, so that their child rules can be declared and their elements loaded.
void LuAddShaderNodeClasses(LuTestHost &host);
