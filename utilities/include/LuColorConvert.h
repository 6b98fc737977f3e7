// The two colour-space conversions of the colour picker, exported for any caller that edits
// colours in hue, saturation and value.
#pragma once

#include "LuUtilAPI.h"

// Hue in degrees (0 <= h < 360), saturation and value (0 ... 1) of a colour whose channels are
// 0 ... 1. Black gives 0, 0, 0; a grey gives hue 0 and saturation 0.
LU_UTIL_API void RGBtoHSV(float r, float g, float b, float *h, float *s, float *v);

// Red, green and blue from a hue in degrees, saturation and value. A hue of 360 or more counts
// as 0; a saturation of 0 gives grey at the value.
LU_UTIL_API void HSVtoRGB(float *r, float *g, float *b, float h, float s, float v);
