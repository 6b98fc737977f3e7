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
    return xmlValidateName(name, 0) == 0;
}

} // namespace LuXML
