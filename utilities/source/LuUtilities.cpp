/*
 * Starts and stops the library's helpers; smart erase goes before message processing both times,
 * and the thumbnail cache is purged between the two stops.
 */
#include "LuUtilities.h"

#include "LuDoubleBufferRegistry.h"
#include "LuMessageInterception.h"
#include "LuSmartErase.h"
#include "LuThumbnailCache.h"

void LuInitializeUtilities()
{
    LuInitSmartEraseWindow();
    LuInitializeProcessMessage();
}

void LuUninitializeUtilities()
{
    LuUninitializeSmartEraseWindow();
    LuTCPurgeCache();
    LuUninitializeProcessMessage();
}

void LuUtilitiesCleanUp()
{
    LuDoubleBufferRegistry::Instance().Clear();
}
