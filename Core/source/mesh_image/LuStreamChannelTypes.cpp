/*
 * Looks up an element's byte size by using its type value as an unsigned table index.
 */
#include "LuStreamChannelTypes.h"

int LuGetElementSize(LuStreamChannelDataType type)
{
    static const int sizes[] = {4, 8, 12, 16, 4, 4, 4, 8};
    unsigned int index = static_cast<unsigned int>(type);
    if (index >= sizeof(sizes) / sizeof(sizes[0]))
        return 0;
    return sizes[index];
}
