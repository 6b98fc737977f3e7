// Start-up and shut-down of the utility library. Nothing requires the start-up call before the
// scope classes or LuCalculateRelativePath are used.
#pragma once

#include "LuUtilAPI.h"

// Starts the flicker-free registrations and message interception.
LU_UTIL_API void LuInitializeUtilities();
// Ends what LuInitializeUtilities started: every registration and interception.
LU_UTIL_API void LuUninitializeUtilities();
// Frees the table of double-buffered windows (early in the program's exit).
LU_UTIL_API void LuUtilitiesCleanUp();
