// Which names and characters XML can carry, for the XML manager's own sources.
//
// XML 1.0 has no way at all to carry U+0001 to U+001F other than tab, line feed and carriage
// return, nor U+FFFE, U+FFFF or a surrogate code point: not as characters and not as
// character references. The manager's text conversion keeps a lone surrogate as its own
// three-byte sequence (instead of replacing it), so that a save can find and refuse it.
#pragma once

#include <libxml/xmlstring.h>

namespace LuXML {

// Whether the UTF-8 text is an XML name. Names made of ASCII name characters (nearly all of
// them) are checked here; any other name is left to libxml2, which knows the full character
// classes.
bool IsValidName(const xmlChar *name);

// The first character of the UTF-8 text that XML cannot carry, or 0 when there is none.
char32_t FindForbiddenCharacter(const xmlChar *text);

} // namespace LuXML
