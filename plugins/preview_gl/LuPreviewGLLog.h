// The two channels through which the viewer reports: the error log, whose lines name the
// viewer's source unit, and the host's output window.
#pragma once

#include "LuErrorLog.h"

#include <string>

// One error-log line tagged with the unit ("LuPreviewGLManager", ...) and the source line.
#define LU_GL_LOG(unit, ...)                                                                       \
    do {                                                                                           \
        if (!LuSetupErrorLog(u".\\source\\" unit, __LINE__, true, false))                          \
            LuErrorLogExact(__VA_ARGS__);                                                          \
    } while (0)

// Formats (UTF-16 printf conventions) and writes to the output window; nothing without a host.
void LuPreviewGLOutput(const char16_t *format, ...);
// Writes text as it stands: no '%' in it is interpreted.
void LuPreviewGLOutputText(const std::u16string &text);
