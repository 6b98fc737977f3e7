// Reading XML files into libxml2 trees for the XML manager's own sources: LoadFile and
// InitDocument both go through these.
#pragma once

#include "CLuXMLManager_Errors.h"

#include <libxml/tree.h>
#include <string>

namespace LuXML {

// Reads the whole file (at most 512 MiB); on failure the reason is set.
bool ReadWholeFile(const std::u16string &path, std::string &bytes, ParseFailure &failure);

// Parses bytes into a tree; validation against the document's DTD when asked. A document
// without any DTD is not checked (there is nothing to validate against). Nothing outside the
// bytes is read, no entity is fetched. Whitespace-only text, comments and processing
// instructions below the root element are dropped. doctype (may be null) receives the
// document type declaration's text as the bytes hold it, when they hold one in UTF-8. Null on
// failure, with the failure filled in for the parse-error box. With untrusted, a document type
// declaration that declares any entity (general, parameter or unparsed) or names an external
// subset stops the parse and fails it. Not re-entrant: see CLuXMLManager_Errors.h.
xmlDocPtr ParseBytes(const std::string &bytes, const std::string &url, bool validate,
                     ParseFailure &failure, std::string *doctype = nullptr, bool untrusted = false);

} // namespace LuXML
