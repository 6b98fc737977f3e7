// Text helpers of the node code: type chains and names as views over their characters.
#pragma once

#include "LuString.h"

#include <string>
#include <string_view>

class LuNode;

namespace LuNodeText {

typedef std::u16string_view TextView;

inline TextView View(const LuString<LuWChar> &text)
{
    return TextView(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

inline TextView View(const LuWChar *text)
{
    return text ? TextView(text) : TextView();
}

// The part after the last "." (the whole text when it has none).
inline TextView LastComponent(TextView chain)
{
    size_t dot = chain.rfind(u'.');
    return dot == TextView::npos ? chain : chain.substr(dot + 1);
}

// The chain without its last component; empty when it has no ".".
inline TextView DropLastComponent(TextView chain)
{
    size_t dot = chain.rfind(u'.');
    return dot == TextView::npos ? TextView() : chain.substr(0, dot);
}

inline bool Contains(TextView text, const char16_t *part)
{
    return text.find(part) != TextView::npos;
}

} // namespace LuNodeText
