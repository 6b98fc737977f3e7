// The library's five entry points around its one plug-in object.
#include "CLuExternalFileEditorPlugIn.h"
#include "LuPlugInKernel.h"

LU_DEFINE_PLUGIN_LIBRARY(CLuExternalFileEditorPlugIn)
