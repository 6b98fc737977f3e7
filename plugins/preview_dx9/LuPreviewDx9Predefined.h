// The Direct3D viewer's own predefined values beside the ones both viewers compute alike
// (LuViewerPredefined): its random numbers, and the view's position and direction read from the
// inverse of its row-vector view matrix.
#pragma once

#include "LuViewerPredefined.h"

#include <string>

// The value of a per-pass semantic: ViewPosition and ViewDirection (rows 3 and 2 of the view
// matrix's inverse) as this viewer computes them, every other one as LuViewerPassValue does.
bool LuPreviewPassValue(const std::u16string &semantic, const LuViewerPassInputs &in,
                        LuViewerValue &out);

// A pseudo-random number of the run-time library's generator times 1 / 32767.
float LuPreviewRandomFraction();
