// The five entry points of LuFurGenerator: one kernel holding the one plug-in object.
#include "CLuFurGeneratorPlugIn.h"
#include "LuPlugInKernel.h"

LU_DEFINE_PLUGIN_LIBRARY(CLuFurGeneratorPlugIn)
