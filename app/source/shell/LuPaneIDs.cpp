/*
 * Asks inUse in rising order, so the lowest free id wins.
 */
#include "LuPaneIDs.h"

int LuFindFreePaneID(const std::function<bool(int)> &inUse)
{
    for (int id = LU_PANE_FIRST_PLUGIN; id <= LU_PANE_LAST_PLUGIN; ++id)
        if (!inUse(id))
            return id;
    return -1;
}
