#include "LuWorkspaceNodeKey.h"

#include "LuNode.h"

#include <cstdint>

namespace {

// Appends the decimal digits of value.
void PutDecimal(std::u16string &out, uint32_t value)
{
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value);
    while (count)
        out += digits[--count];
}

} // namespace

// Every item of the tree is keyed by this text, so it is written directly rather than through
// the formatter.
std::u16string FormatNodeIDKey(const LuGUID &id)
{
    std::u16string key;
    key.reserve(48);
    PutDecimal(key, id.Data1);
    key += u'.';
    PutDecimal(key, id.Data2);
    key += u'.';
    PutDecimal(key, id.Data3);
    for (unsigned char byte : id.Data4) {
        key += u'.';
        PutDecimal(key, byte);
    }
    return key;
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
