/*
 * Sets up a placement that leaves the position and size to the window system, and turns position
 * plus size into edges.
 */
#include "LuWindowPlacementData.h"

#include <climits>
#include <cstdint>

namespace {

int ClampedSum(int a, int b)
{
    // Added in 64 bits because the int sum could overflow: INT_MAX + 1 is held exactly and then
    // clamped.
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}

} // namespace

LuWindowPlacementData::LuWindowPlacementData()
    : x(LU_CW_USEDEFAULT)
    , y(LU_CW_USEDEFAULT)
    , width(LU_CW_USEDEFAULT)
    , height(LU_CW_USEDEFAULT)
    , minimizedX(LU_CW_USEDEFAULT)
    , minimizedY(LU_CW_USEDEFAULT)
    , showStatus(LU_SW_SHOW)
    , visible(1)
{}

LuRect LuWindowPlacementData::GetWindowRect() const
{
    LuRect rect;
    rect.left = x;
    rect.top = y;
    // The marker is INT_MIN, so it is tested before it could be added as a size.
    rect.right = width == LU_CW_USEDEFAULT ? LU_CW_USEDEFAULT : ClampedSum(x, width);
    rect.bottom = height == LU_CW_USEDEFAULT ? LU_CW_USEDEFAULT : ClampedSum(y, height);
    return rect;
}
