// Time in the Direct3D viewer: the frame-rate counter of the statistics line and the "FPS"
// variable, and the cycle time of the time variables, one of each for every viewer of the
// process, on the system's high-resolution counter.
#pragma once

#include "LuViewerTiming.h"

#include <cstdint>

// The frame-rate counter and the cycle clock every viewer of the process shares.
LuViewerFrameRate &LuPreviewProcessFrameRate();
LuViewerCycleClock &LuPreviewProcessCycleClock();

// Counts the frame on the process's counter; false, with an error logged the first time, when
// the system has no high-resolution counter.
bool LuPreviewUpdateProcessFrameRate(uint64_t frame);
