// Export definitions shared by every public header of the utility library.
#pragma once

#include "LuCoreAPI.h"

// The utility library is a shared library with default visibility, like the core library, so
// every library and plug-in sees one copy of its statics and type information.
#define LU_UTIL_API __attribute__((visibility("default")))
