// The library's five entry points around its one texture-loader object.
#include "CLuImageLoaderPlugIn.h"

LU_DEFINE_PLUGIN_LIBRARY(CLuImageLoaderPlugIn)
