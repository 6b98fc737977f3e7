#include "LuPreviewDx9Timing.h"

#include "LuClock.h"
#include "LuPreviewDx9Log.h"

LuViewerFrameRate &LuPreviewProcessFrameRate()
{
    static LuViewerFrameRate rate(LuViewerClock::System());
    return rate;
}

LuViewerCycleClock &LuPreviewProcessCycleClock()
{
    static LuViewerCycleClock clock([] { return LuQueryPerformanceCounter(); });
    return clock;
}

bool LuPreviewUpdateProcessFrameRate(uint64_t frame)
{
    LuViewerFrameRate &rate = LuPreviewProcessFrameRate();
    const bool failedBefore = rate.Failed();
    if (rate.Update(frame))
        return true;
    if (!failedBefore)
        LU_PREVIEW_LOG(u"ERROR! High-resolution performance counter unavailable!\n");
    return false;
}
