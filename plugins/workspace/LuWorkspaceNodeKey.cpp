#include "LuWorkspaceNodeKey.h"

#include "LuFormat.h"
#include "LuNode.h"

#include <cstdint>

std::u16string FormatNodeIDKey(const LuGUID &id)
{
    LuWChar text[128];
    int length = LuFormat(text, 128, u"%u.%u.%u.%u.%u.%u.%u.%u.%u.%u.%u", id.Data1,
                          static_cast<unsigned>(id.Data2), static_cast<unsigned>(id.Data3),
                          static_cast<unsigned>(id.Data4[0]), static_cast<unsigned>(id.Data4[1]),
                          static_cast<unsigned>(id.Data4[2]), static_cast<unsigned>(id.Data4[3]),
                          static_cast<unsigned>(id.Data4[4]), static_cast<unsigned>(id.Data4[5]),
                          static_cast<unsigned>(id.Data4[6]), static_cast<unsigned>(id.Data4[7]));
    return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

std::u16string FormatNodeKey(const LuNode *node)
{
    return node ? FormatNodeIDKey(node->GetNodeID().GetGUID()) : std::u16string();
}

LuGUID ParseNodeIDKey(const LuWChar *key)
{
    LuGUID zero = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    if (!key)
        return zero;
    // Field limits: one 32-bit field, two 16-bit fields, eight bytes.
    static const uint64_t limits[11] = {0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF,
                                        0xFF,        0xFF,   0xFF,   0xFF, 0xFF};
    uint64_t values[11] = {};
    int count = 0;
    const LuWChar *p = key;
    for (;;) {
        if (count == 11 || *p < u'0' || *p > u'9')
            return zero;
        uint64_t value = 0;
        int digits = 0;
        while (*p >= u'0' && *p <= u'9') {
            value = value * 10 + static_cast<uint64_t>(*p - u'0');
            // Twelve digits exceed every field already; stop before the number can wrap.
            if (++digits > 11 || value > limits[count])
                return zero;
            ++p;
        }
        values[count++] = value;
        if (*p == 0)
            break;
        if (*p != u'.')
            return zero;
        ++p;
    }
    if (count != 11)
        return zero;
    LuGUID id;
    id.Data1 = static_cast<uint32_t>(values[0]);
    id.Data2 = static_cast<uint16_t>(values[1]);
    id.Data3 = static_cast<uint16_t>(values[2]);
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = static_cast<uint8_t>(values[3 + i]);
    return id;
}
