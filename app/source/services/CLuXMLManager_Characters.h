// Which names and characters XML can carry, for the XML manager's own sources.
#pragma once

#include <libxml/xmlstring.h>

namespace LuXML {

// Whether the UTF-8 text is an XML name. Names made of ASCII name characters (nearly all of
// them) are checked here; any other name is left to libxml2, which knows the full character
// classes.
bool IsValidName(const xmlChar *name);

} // namespace LuXML
