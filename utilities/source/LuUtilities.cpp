#include "LuUtilities.h"

#include "LuDoubleBufferRegistry.h"
#include "LuMessageInterception.h"
#include "LuSmartErase.h"

void LuInitializeUtilities()
{
    LuInitSmartEraseWindow();
    LuInitializeProcessMessage();
}

void LuUninitializeUtilities()
{
    LuUninitializeSmartEraseWindow();
    LuUninitializeProcessMessage();
}

void LuUtilitiesCleanUp()
{
    LuDoubleBufferRegistry::Instance().Clear();
}
