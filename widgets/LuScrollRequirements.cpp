/*
 * Works out scroll bars, offset limits and packed scroll distances from plain numbers, with no
 * state kept between calls. ClampOffset takes its upper bound from MaxOffset, and
 * UnpackScrollDelta reverses PackScrollDelta for distances that fit 16 bits.
 */
#include "LuScrollRequirements.h"

#include <algorithm>

LuScrollBarNeeds LuScrollRequirements::Calculate(int visibleWidth, int visibleHeight,
                                                 int contentWidth, int contentHeight,
                                                 int verticalBarWidth, int horizontalBarHeight)
{
    visibleWidth = std::max(visibleWidth, 0);
    visibleHeight = std::max(visibleHeight, 0);
    contentWidth = std::max(contentWidth, 0);
    contentHeight = std::max(contentHeight, 0);
    verticalBarWidth = std::max(verticalBarWidth, 0);
    horizontalBarHeight = std::max(horizontalBarHeight, 0);

    LuScrollBarNeeds needs;
    // Two rounds settle it: one bar can only make the other needed, never unneeded.
    for (int round = 0; round < 2; ++round) {
        // A 100 x 100 area with a 100 x 150 content and bars of 10 gets only the vertical bar in
        // round one; round two then sees a width of 90 and adds the horizontal bar.
        const int width = visibleWidth - (needs.vertical ? verticalBarWidth : 0);
        const int height = visibleHeight - (needs.horizontal ? horizontalBarHeight : 0);
        // An empty content needs no bar along its empty side, whatever room is left.
        needs.horizontal = needs.horizontal || (contentWidth > 0 && contentWidth > width);
        needs.vertical = needs.vertical || (contentHeight > 0 && contentHeight > height);
    }
    return needs;
}

int LuScrollRequirements::MaxOffset(int content, int view)
{
    return std::max(content - std::max(view, 0), 0);
}

int LuScrollRequirements::ClampOffset(int offset, int content, int view)
{
    return std::clamp(offset, 0, MaxOffset(content, view));
}

intptr_t LuScrollRequirements::PackScrollDelta(int dx, int dy)
{
    // Passing through uint16_t keeps the sign bits of a negative dx out of dy's half: dx -1 and dy
    // 2 pack to 0x0002FFFF.
    const auto word = [](int v) {
        return static_cast<uint32_t>(
            static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))));
    };
    return static_cast<intptr_t>(word(dx) | (word(dy) << 16));
}

void LuScrollRequirements::UnpackScrollDelta(intptr_t packed, int &dx, int &dy)
{
    // The cast to int16_t restores the sign, so 0xFFFF reads as -1.
    dx = static_cast<int16_t>(static_cast<uint16_t>(packed & 0xFFFF));
    dy = static_cast<int16_t>(static_cast<uint16_t>((packed >> 16) & 0xFFFF));
}
