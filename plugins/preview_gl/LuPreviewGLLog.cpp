#include "LuPreviewGLLog.h"

#include "ILuApplication.h"
#include "LuFormat.h"

#include <cstdarg>
#include <vector>

void LuPreviewGLOutput(const char16_t *format, ...)
{
    ILuApplication *app = getLuApp();
    if (!app || !format)
        return;
    // The output window takes at most 8191 characters per call.
    std::vector<char16_t> buffer(8192);
    va_list args;
    va_start(args, format);
    LuFormatV(buffer.data(), static_cast<int>(buffer.size()), format, args);
    va_end(args);
    app->OutputText(u"%s", buffer.data());
}

void LuPreviewGLOutputText(const std::u16string &text)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    // Long texts go out in pieces that fit the output window's limit.
    const size_t piece = 8000;
    for (size_t at = 0; at < text.size(); at += piece) {
        std::u16string part = text.substr(at, piece);
        app->OutputText(u"%s", part.c_str());
    }
}
