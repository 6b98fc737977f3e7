// Power-of-two helpers for texture sizes.
#pragma once

#include "LuCoreAPI.h"

// True when at most one bit of n is set: n & (n - 1) is 0. 0 counts as a power of two.
LU_CORE_API bool LuIsNumberPow2(int n);

// The smallest power of two not below n, and 1 for n <= 1. Values above 2^30 have no answer
// that fits an int; callers keep texture sizes below that.
LU_CORE_API int LuGetCeilingPow2(int n);

// The same on real values: 4 for 3, 2 for 1.5, 1 for 0.5 (and for every value up to 1).
LU_CORE_API float LuGetCeilingPow2(float x);
LU_CORE_API double LuGetCeilingPow2(double x);
