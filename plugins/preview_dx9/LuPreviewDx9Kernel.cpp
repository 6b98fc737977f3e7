// The library's five entry points around its one plug-in object.
#include "LuPlugInKernel.h"
#include "LuPreviewDx9PlugIn.h"

LU_DEFINE_PLUGIN_LIBRARY(LuPreviewDx9PlugIn)
