#include "LuString.h"

bool LuStringWtoA(const LuString<LuWChar> &source, LuString<char> &target)
{
    int length = source.GetLength();
    LuString<char> converted(length + 1);
    for (int i = 0; i < length; ++i)
        converted.Append(static_cast<char>(source[i] & 0xFF));
    target = converted.GetBuffer(); // as a C text: it ends at the first zero
    return true;
}

bool LuStringAtoW(const LuString<char> &source, LuString<LuWChar> &target)
{
    int length = source.GetLength();
    LuString<LuWChar> converted(length + 1);
    for (int i = 0; i < length; ++i)
        converted.Append(static_cast<LuWChar>(static_cast<signed char>(source[i])));
    target = converted.GetBuffer(); // as a C text: it ends at the first zero
    return true;
}
