#include "CLuXMLManager_Characters.h"

#include <libxml/tree.h>

namespace LuXML {

namespace {

bool IsAsciiNameStart(xmlChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsAsciiNameChar(xmlChar c)
{
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

bool IsValidName(const xmlChar *name)
{
    if (!name || !*name)
        return false;
    if (IsAsciiNameStart(*name)) {
        const xmlChar *c = name + 1;
        while (IsAsciiNameChar(*c))
            ++c;
        if (!*c)
            return true;
    }
    return !FindForbiddenCharacter(name) && xmlValidateName(name, 0) == 0;
}

char32_t FindForbiddenCharacter(const xmlChar *text)
{
    if (!text)
        return 0;
    for (const xmlChar *c = text;; ++c) {
        xmlChar b = *c;
        // Nearly every byte lies from U+0020 up to the lead bytes below 0xED: one compare.
        if (static_cast<xmlChar>(b - 0x20) < 0xED - 0x20)
            continue;
        if (!b)
            return 0;
        if (b < 0x20) {
            if (b != '\t' && b != '\n' && b != '\r')
                return b;
        } else if (b == 0xED) {
            // ED A0 to ED BF begin U+D800 to U+DFFF, the surrogates.
            if (c[1] >= 0xA0 && c[1] <= 0xBF && c[2])
                return 0xD000 + ((c[1] & 0x3F) << 6) + (c[2] & 0x3F);
        } else if (b == 0xEF) {
            if (c[1] == 0xBF && (c[2] == 0xBE || c[2] == 0xBF))
                return c[2] == 0xBE ? 0xFFFE : 0xFFFF;
        }
    }
}

} // namespace LuXML
