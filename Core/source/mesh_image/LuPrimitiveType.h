// Topology of a mesh's index list.
#pragma once

// The underlying type is fixed: other values are valid and describe no primitives.
enum LuPrimitiveType : int {
    LU_PRIMITIVE_POINT_LIST = 0,
    LU_PRIMITIVE_LINE_LIST = 1,
    LU_PRIMITIVE_LINE_STRIP = 2,
    LU_PRIMITIVE_TRIANGLE_LIST = 3,
    LU_PRIMITIVE_TRIANGLE_FAN = 4,
    LU_PRIMITIVE_TRIANGLE_STRIP = 5
};
