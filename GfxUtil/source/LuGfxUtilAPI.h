#pragma once

// LuGfxUtil is a shared library with default visibility; the macro marks what it exports so the
// public surface is visible at a glance.
#define LU_GFX_API __attribute__((visibility("default")))
