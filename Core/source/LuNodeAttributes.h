// Attribute values of the media and render-target node elements (library-internal): integers
// written "%d", floats "%f", flags "TRUE"/"FALSE"; read in base 10, independently of the process
// locale, and true only for the exact text "TRUE". A getter answers false for a missing
// attribute and leaves its output unchanged then.
#pragma once

#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuStr.h"
#include "LuString.h"

#include <climits>
#include <cstdint>

namespace LuNodeAttributes {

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

inline bool AddFloat(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                     const LuWChar *attribute, float value)
{
    LuString<LuWChar> text;
    text.Format(u"%f", static_cast<double>(value));
    return xml->AddAttribute(doc, path, attribute, text.GetBuffer());
}

inline bool AddBool(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, bool value)
{
    return xml->AddAttribute(doc, path, attribute, value ? u"TRUE" : u"FALSE");
}

// Base 10; values beyond the 32-bit range saturate.
inline bool GetInt(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                   const LuWChar *attribute, int *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    long number = LuStrToLongW(text.GetBuffer(), nullptr, 10);
    *value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    return true;
}

// Base 10 with 32-bit wrap: "-16777216" and "4278190080" both give 0xFF000000.
inline bool GetBits(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, uint32_t *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = static_cast<uint32_t>(LuStrToULongW(text.GetBuffer(), nullptr, 10));
    return true;
}

inline bool GetFloat(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                     const LuWChar *attribute, float *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = static_cast<float>(LuStrToDoubleW(text.GetBuffer(), nullptr));
    return true;
}

inline bool GetBool(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, bool *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = text == u"TRUE";
    return true;
}

} // namespace LuNodeAttributes
