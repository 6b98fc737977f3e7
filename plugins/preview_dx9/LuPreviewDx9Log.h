// How the Direct3D viewer reports: internal failures (a device call that failed, a resource that
// could not be built) go to the error log as "FAILED to ..." lines; what the user must act on goes
// to the host's output window. Outside text (node names, compiler messages, file names) is only
// ever an argument of these formats.
#pragma once

#include "LuErrorLog.h"

#include <string>

// One error-log line tagged with this source file and line.
#define LU_PREVIEW_LOG(...)                                                                        \
    do {                                                                                           \
        if (!LuSetupErrorLog(u"" __FILE__, __LINE__, true, false))                                 \
            LuErrorLogExact(__VA_ARGS__);                                                          \
    } while (false)

// Formats (UTF-16 printf conventions of the core's formatter) and appends the text to the
// host's output window; nothing happens without a host.
void LuPreviewOutput(const char16_t *format, ...);
// Appends text as it stands (no '%' in it is interpreted).
void LuPreviewOutputText(const std::u16string &text);
// The formatter into a string.
std::u16string LuPreviewFormat(const char16_t *format, ...);
