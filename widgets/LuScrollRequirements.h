// The arithmetic of a scroll host: which scroll bars a content needs in a visible area, how far
// it can scroll, and the scroll request's packed distances.
#pragma once

#include <cstdint>

struct LuScrollBarNeeds
{
    bool horizontal = false;
    bool vertical = false;
};

class LuScrollRequirements
{
public:
    // The bars a content of contentWidth x contentHeight needs in an area of visibleWidth x
    // visibleHeight that includes the room of the bars: a bar is needed when the content is
    // larger than the area along it, also when it only becomes larger because the other bar
    // takes its room (verticalBarWidth, horizontalBarHeight). Negative sizes count as 0.
    static LuScrollBarNeeds Calculate(int visibleWidth, int visibleHeight, int contentWidth,
                                      int contentHeight, int verticalBarWidth,
                                      int horizontalBarHeight);
    // The farthest scroll offset of a content in a view (0 when it fits).
    static int MaxOffset(int content, int view);
    // An offset limited to 0 ... MaxOffset.
    static int ClampOffset(int offset, int content, int view);
    // dx in the low 16 bits, dy in the high 16 bits, each as a signed 16-bit number (larger
    // distances are limited to it).
    static intptr_t PackScrollDelta(int dx, int dy);
    static void UnpackScrollDelta(intptr_t packed, int &dx, int &dy);
};
