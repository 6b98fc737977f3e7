// The library's five entry points: one kernel holding the one OpenGL viewer plug-in.
#include "LuPlugInKernel.h"
#include "LuPreviewGLPlugin.h"

LU_DEFINE_PLUGIN_LIBRARY(LuPreviewGLPlugIn)
