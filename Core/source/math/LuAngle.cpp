/*
 * Converts by unit: 180 degrees give about 3.1416, radians pass through.
 */
#include "LuAngle.h"

float LuAngleToRadians(float angle, LuAngleType type)
{
    if (type == LU_ANGLE_DEGREES)
        return angle * LU_DEGREES_TO_RADIANS;
    return angle;
}
