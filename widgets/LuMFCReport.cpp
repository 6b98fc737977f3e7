/*
 * Prints a line through the application object if getLuApp returns one, else as UTF-8 to stderr.
 */
#include "LuMFCReport.h"

#include "ILuApplication.h"
#include "LuUnicode.h"

#include <cstdio>

void LuMFCReportLine(const std::u16string &text)
{
    if (ILuApplication *app = getLuApp()) {
        app->OutputText(u"%s\n", text.c_str());
        return;
    }
    std::fprintf(stderr, "%s\n", LuUtf16ToUtf8(text).c_str());
}
