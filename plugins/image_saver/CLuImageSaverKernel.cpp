// The library's five entry points around its one texture-saver object.
#include "CLuImageSaverPlugIn.h"

LU_DEFINE_PLUGIN_LIBRARY(CLuImageSaverPlugIn)
