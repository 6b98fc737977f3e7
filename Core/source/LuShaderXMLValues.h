// Attribute values of the shader and stream-map node elements: the host's XML manager, and decimal
// integers written with "%d" / "%u" and read in base 10 (library-internal).
#pragma once

#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuStr.h"
#include "LuString.h"

#include <climits>

namespace LuShaderXML {

inline ILuXMLManager *Manager()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetXMLManager() : nullptr;
}

inline bool AddInt(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                   const LuWChar *attribute, int value)
{
    LuString<LuWChar> text;
    text.Format(u"%d", value);
    return xml->AddAttribute(doc, path, attribute, text.GetBuffer());
}

// False when the attribute is missing; value is then unchanged. Values beyond 32 bits saturate.
inline bool GetInt(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                   const LuWChar *attribute, int *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    long parsed = LuStrToLongW(text.GetBuffer(), nullptr, 10);
    *value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    return true;
}

inline bool GetUInt(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, unsigned int *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    unsigned long parsed = LuStrToULongW(text.GetBuffer(), nullptr, 10);
    *value = parsed > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(parsed);
    return true;
}

} // namespace LuShaderXML
