// DevIL is one library with one state for the whole program: the thumbnails, the image loader
// and the image saver all go through these two calls to set it up and to clear its errors.
#pragma once

#include "LuUtilAPI.h"

// Initialises DevIL once for the process and sets what every user relies on: decoders hand
// their rows over top row first, whatever the file stores. Set on each call, since a user may
// have changed it. Call before each use, on the thread that uses DevIL.
LU_UTIL_API void LuDevILPrepare();

// DevIL keeps failures on a stack of its own; drops them so they do not pile up or get blamed
// on the next call.
LU_UTIL_API void LuDevILClearErrors();
