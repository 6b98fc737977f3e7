// Text between the XML manager's UTF-16 callers and libxml2's UTF-8 tree, used by the
// manager's own sources only. The usual names, paths and values are short ASCII, so both
// directions have a path through a buffer on the stack that needs no allocation.
#pragma once

#include "LuString.h"

#include <cstddef>
#include <libxml/xmlstring.h>
#include <string>

namespace LuXML {

// UTF-8 of a text for one call into libxml2: short ASCII text is copied into a buffer on the
// stack, anything else is converted on the heap. A lone surrogate is kept as the three-byte
// sequence of its code point (see CLuXMLManager_Characters.h). A null text is empty.
class Utf8
{
public:
    explicit Utf8(const LuWChar *text);
    Utf8(const Utf8 &) = delete;
    Utf8 &operator=(const Utf8 &) = delete;

    const char *c_str() const { return pointer; }
    const xmlChar *x() const { return reinterpret_cast<const xmlChar *>(pointer); }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }

private:
    char local[1024];
    std::string heap;
    const char *pointer;
    size_t length;
};

inline const xmlChar *X(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

inline const xmlChar *X(const std::string &text)
{
    return reinterpret_cast<const xmlChar *>(text.c_str());
}

inline const xmlChar *X(const Utf8 &text)
{
    return text.x();
}

// The text of a null-safe caller argument.
std::u16string Text(const LuWChar *text);
// UTF-16 of text from the tree (null: empty).
std::u16string FromXml(const xmlChar *text);
// Copies text into the caller's string (null: nothing).
void Assign(LuString<LuWChar> *out, const std::u16string &text);
// UTF-8 from the tree into the caller's string; short ASCII text goes through a buffer on the
// stack, so a string the caller reuses is filled without any allocation.
void AssignUtf8(LuString<LuWChar> *out, const xmlChar *text);
// Appends "[position]" without a temporary string.
void AppendPosition(std::u16string &out, int value);
// Appends a name from the tree; ASCII names (nearly all) are copied unit by unit.
void AppendName(std::u16string &out, const xmlChar *name);

} // namespace LuXML
