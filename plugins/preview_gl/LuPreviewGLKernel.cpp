// The library's five entry points: one kernel holding the one OpenGL viewer plug-in.
#include "LuPlugInKernel.h"
#include "LuPreviewGLPlugIn.h"

LU_DEFINE_PLUGIN_LIBRARY(LuPreviewGLPlugIn)
