/*
 * Computes the view's position and direction from the inverted view matrix, leaves other pass
 * semantics to LuViewerPassValue, and supplies random fractions.
 */
#include "LuPreviewDx9Predefined.h"

#include <cstdlib>

// The remainder lies in 0 to 32767, so both 0 and 1 can occur; 16384 gives about 0.50002.
float LuPreviewRandomFraction()
{
    return float(std::rand() % 32768) * (1.0f / 32767.0f);
}

bool LuPreviewPassValue(const std::u16string &s, const LuViewerPassInputs &in, LuViewerValue &out)
{
    if (s == u"ViewPosition" || s == u"ViewDirection") {
        // Columns 3 and 2 of transpose(inverse(V)): rows 3 and 2 of inverse(V).
        LuMatrix4x4 inverse = in.view;
        inverse.Inverse();
        int row = s == u"ViewPosition" ? 3 : 2;
        out.kind = LU_VIEWER_VALUE_VECTOR;
        out.count = 4;
        out.v[0] = inverse[row][0];
        out.v[1] = inverse[row][1];
        out.v[2] = inverse[row][2];
        // A position gets w = 1, a direction w = 0.
        out.v[3] = row == 3 ? 1.0f : 0.0f;
        return true;
    }
    return LuViewerPassValue(s, in, out);
}
