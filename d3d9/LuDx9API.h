#pragma once

// LuDx9 is a shared library with default visibility; the macro marks what it exports so the
// public surface is visible at a glance.
#define LU_DX9_API __attribute__((visibility("default")))
