/*
 * Initialises DevIL once per process, fixes its image origin at the upper left and drains pending
 * errors.
 */
#include "LuDevIL.h"

#include <IL/il.h>
#include <mutex>

void LuDevILPrepare()
{
    static std::once_flag once;
    std::call_once(once, [] { ilInit(); });
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
}

void LuDevILClearErrors()
{
    // The bound ends the loop even if errors keep coming.
    for (int i = 0; i < 64 && ilGetError() != IL_NO_ERROR; ++i) {
    }
}
