// Usage and data-type numbering of vertex elements, shared by the stream-map nodes (which say
// how model data feeds a vertex shader) and the geometry containers (which store that data).
// Both follow the Direct3D 9 declaration numbering, so the values are stored in workspace files
// and handed to the viewers unchanged.
#pragma once

#include "LuCoreAPI.h"

// Meaning of a vertex element. The underlying type is fixed: values outside the list are valid
// and stand for an unknown usage.
enum LuStreamChannelUsageType : unsigned int {
    LU_USAGE_POSITION = 0,
    LU_USAGE_BLENDWEIGHT = 1,
    LU_USAGE_BLENDINDICES = 2,
    LU_USAGE_NORMAL = 3,
    LU_USAGE_PSIZE = 4,
    LU_USAGE_TEXCOORD = 5,
    LU_USAGE_TANGENT = 6,
    LU_USAGE_BINORMAL = 7,
    LU_USAGE_TESSFACTOR = 8,
    LU_USAGE_POSITIONT = 9,
    LU_USAGE_COLOR = 10,
    LU_USAGE_FOG = 11,
    LU_USAGE_DEPTH = 12,
    LU_USAGE_SAMPLE = 13
};

// Format of a vertex element. Values outside the list are valid and have size 0.
enum LuStreamChannelDataType : unsigned int {
    LU_DATA_TYPE_FLOAT1 = 0,   // 4 bytes
    LU_DATA_TYPE_FLOAT2 = 1,   // 8 bytes
    LU_DATA_TYPE_FLOAT3 = 2,   // 12 bytes
    LU_DATA_TYPE_FLOAT4 = 3,   // 16 bytes
    LU_DATA_TYPE_D3DCOLOR = 4, // 4 bytes
    LU_DATA_TYPE_UBYTE4 = 5,   // 4 bytes
    LU_DATA_TYPE_SHORT2 = 6,   // 4 bytes
    LU_DATA_TYPE_SHORT4 = 7    // 8 bytes
};

// Size in bytes of one element of the data type; 0 for a value outside the list.
LU_CORE_API int LuGetElementSize(LuStreamChannelDataType type);
