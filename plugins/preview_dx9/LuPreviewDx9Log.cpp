/*
 * Formats UTF-16 text and passes it to the host's output window, with one shared formatter behind
 * both variadic functions.
 */
#include "LuPreviewDx9Log.h"

#include "ILuApplication.h"
#include "LuFormat.h"

#include <cstdarg>
#include <vector>

namespace {

std::u16string FormatV(const char16_t *format, va_list args)
{
    if (!format)
        return std::u16string();
    int needed = LuFormatV(nullptr, 0, format, args);
    // An empty result and a formatter error both come back as an empty string.
    if (needed <= 0)
        return std::u16string();
    std::vector<char16_t> buffer(size_t(needed) + 1);
    LuFormatV(buffer.data(), needed + 1, format, args);
    return std::u16string(buffer.data(), size_t(needed));
}

} // namespace

std::u16string LuPreviewFormat(const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = FormatV(format, args);
    va_end(args);
    return text;
}

void LuPreviewOutput(const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = FormatV(format, args);
    va_end(args);
    // The finished text goes on as plain text, so a percent sign brought in by an argument is not
    // formatted a second time.
    LuPreviewOutputText(text);
}

void LuPreviewOutputText(const std::u16string &text)
{
    if (ILuApplication *app = getLuApp())
        app->OutputText(u"%s", text.c_str());
}
