// Attribute values of node elements: floats written "%f", integers "%d", flags "TRUE"/"FALSE";
// read back independently of the process locale. A getter answers false when the attribute is
// missing and leaves its output untouched then.
#pragma once

#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuStr.h"
#include "LuString.h"

#include <climits>
#include <cstdint>

namespace LuNodeXMLValues {

// The host's XML manager, through which every node element is read and written; null without
// a host.
inline ILuXMLManager *Manager()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetXMLManager() : nullptr;
}

inline bool AddFloat(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                     const LuWChar *attribute, float value)
{
    LuString<LuWChar> text;
    text.Format(u"%f", static_cast<double>(value));
    return xml->AddAttribute(doc, path, attribute, text.GetBuffer());
}

inline bool AddInt(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                   const LuWChar *attribute, int value)
{
    LuString<LuWChar> text;
    text.Format(u"%d", value);
    return xml->AddAttribute(doc, path, attribute, text.GetBuffer());
}

inline bool AddBool(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, bool value)
{
    return xml->AddAttribute(doc, path, attribute, value ? u"TRUE" : u"FALSE");
}

inline float ParseFloat(const LuString<LuWChar> &text)
{
    return static_cast<float>(LuStrToDoubleW(text.GetBuffer(), nullptr));
}

// Base 10; values beyond the 32-bit range saturate, as a 32-bit long would.
inline int ParseInt(const LuString<LuWChar> &text)
{
    long value = LuStrToLongW(text.GetBuffer(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// True only for the exact text "TRUE".
inline bool ParseBool(const LuString<LuWChar> &text)
{
    return text == u"TRUE";
}

inline bool GetFloat(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                     const LuWChar *attribute, float *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = ParseFloat(text);
    return true;
}

inline bool GetInt(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                   const LuWChar *attribute, int *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = ParseInt(text);
    return true;
}

// Base 10 with 32-bit wrap, for values stored as signed decimals of their 32 bits:
// "-16777216" and "4278190080" both give 0xFF000000.
inline bool GetBits(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, uint32_t *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = static_cast<uint32_t>(LuStrToULongW(text.GetBuffer(), nullptr, 10));
    return true;
}

inline bool GetBool(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                    const LuWChar *attribute, bool *value)
{
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, attribute, &text))
        return false;
    *value = ParseBool(text);
    return true;
}

// "NAME_0" ... : an attribute name with an index.
inline LuString<LuWChar> Indexed(const LuWChar *prefix, int index)
{
    LuString<LuWChar> name;
    name.Format(u"%s_%d", prefix, index);
    return name;
}

// n floats as prefix_0 ... prefix_<n-1>, in that order; false at the first that fails.
inline bool AddFloats(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                      const LuWChar *prefix, const float *v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!AddFloat(xml, doc, path, Indexed(prefix, i).GetBuffer(), v[i]))
            return false;
    return true;
}

// Reads prefix_0 ... prefix_<n-1>, all required, in that order; false at the first missing or
// malformed one (the ones before it are already stored).
inline bool GetFloats(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path,
                      const LuWChar *prefix, float *v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!GetFloat(xml, doc, path, Indexed(prefix, i).GetBuffer(), &v[i]))
            return false;
    return true;
}

} // namespace LuNodeXMLValues
