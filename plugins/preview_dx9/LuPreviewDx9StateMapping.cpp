/*
 * Translates a legacy texture-stage state number into a Direct3D 9 sampler state number through
 * one stateless switch.
 */
#include "LuPreviewDx9StateMapping.h"

#include <climits>

uint32_t LuPreviewLegacySamplerState(uint32_t id)
{
    // No constant offset fits: 13 and 14 become 1 and 2, but 15 becomes 4 and 25 becomes 3.
    switch (id) {
    case 13: // ADDRESSU
        return 1;
    case 14: // ADDRESSV
        return 2;
    case 15: // BORDERCOLOR
        return 4;
    case 16: // MAGFILTER
        return 5;
    case 17: // MINFILTER
        return 6;
    case 18: // MIPFILTER
        return 7;
    case 19: // MIPMAPLODBIAS
        return 8;
    case 20: // MAXMIPLEVEL
        return 9;
    case 21: // MAXANISOTROPY
        return 10;
    case 25: // ADDRESSW
        return 3;
    default:
        return uint32_t(INT_MAX);
    }
}
