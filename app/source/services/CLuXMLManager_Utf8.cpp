#include "CLuXMLManager_Utf8.h"

#include "LuUnicode.h"

#include <string>

namespace LuXML {

namespace {

// UTF-16 to UTF-8 as LuUtf16ToUtf8 does it, except that a lone surrogate is kept as the
// three-byte sequence of its own code point rather than replaced: XML cannot carry it, and
// the save refuses it by name instead of writing a changed text.
std::string ToUtf8KeepingLoneSurrogates(const LuWChar *text)
{
    std::string out;
    out.reserve(std::char_traits<LuWChar>::length(text));
    for (size_t i = 0; text[i]; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        LuAppendUtf8(out, c);
    }
    return out;
}

} // namespace

Utf8::Utf8(const LuWChar *text)
{
    size_t n = 0;
    if (text) {
        for (; text[n] && n < sizeof(local) - 1; ++n) {
            if (text[n] >= 0x80)
                break;
            local[n] = static_cast<char>(text[n]);
        }
        if (text[n]) {
            heap = ToUtf8KeepingLoneSurrogates(text);
            pointer = heap.c_str();
            length = heap.size();
            return;
        }
    }
    local[n] = 0;
    pointer = local;
    length = n;
}

std::u16string Text(const LuWChar *text)
{
    return text ? std::u16string(text) : std::u16string();
}

std::u16string FromXml(const xmlChar *text)
{
    return text ? LuUtf8ToUtf16(reinterpret_cast<const char *>(text)) : std::u16string();
}

void Assign(LuString<LuWChar> *out, const std::u16string &text)
{
    if (out)
        out->Assign(text.c_str(), 0, static_cast<int>(text.size()));
}

void AssignUtf8(LuString<LuWChar> *out, const xmlChar *text)
{
    if (!out)
        return;
    char16_t local[513];
    size_t n = 0;
    if (text) {
        for (; text[n] && n < 512; ++n) {
            if (text[n] >= 0x80)
                break;
            local[n] = static_cast<char16_t>(text[n]);
        }
        if (text[n]) {
            Assign(out, FromXml(text));
            return;
        }
    }
    local[n] = 0;
    out->Assign(local, 0, static_cast<int>(n));
}

void AppendPosition(std::u16string &out, int value)
{
    out += u'[';
    LuAppendIntUtf16(out, value < 0 ? 0 : value);
    out += u']';
}

void AppendName(std::u16string &out, const xmlChar *name)
{
    if (!name)
        return;
    size_t n = 0;
    while (name[n] && name[n] < 0x80)
        ++n;
    if (name[n]) {
        out += FromXml(name);
        return;
    }
    out.append(name, name + n);
}

} // namespace LuXML
