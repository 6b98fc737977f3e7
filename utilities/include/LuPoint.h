// A point in window client coordinates (pixels; y grows downwards).
#pragma once

struct LuPoint
{
    int x;
    int y;
};
