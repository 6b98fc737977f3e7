// Angle units of the math types and their conversion to radians.
#pragma once

#include "LuCoreAPI.h"

// Unit of an angle argument. Any value other than LU_ANGLE_DEGREES is taken as radians (the
// underlying type is fixed, so such values are valid).
enum LuAngleType : int { LU_ANGLE_DEGREES = 0, LU_ANGLE_RADIANS = 1 };

// Degrees to radians as the system has always converted them: 3.1416 / 180 in single
// precision (0.0174533333629), a little above pi / 180. Rotations stored in workspaces and
// generated geometry depend on this exact factor, so it is not replaced by pi / 180.
constexpr float LU_DEGREES_TO_RADIANS = 0.017453333f;

// The angle in radians: degrees are multiplied by LU_DEGREES_TO_RADIANS, every other unit is
// returned unchanged.
LU_CORE_API float LuAngleToRadians(float angle, LuAngleType type);
