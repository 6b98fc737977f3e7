// Writing libxml2 trees to files for the XML manager's own sources: UTF-8 without a
// byte-order mark, CR LF line ends.
#pragma once

#include <libxml/tree.h>
#include <string>

namespace LuXML {

// Serialises the document into a new file at path. doctype (may be empty) is written in place
// of libxml2's own rendering of the document type declaration. False when the file cannot be
// created or any write fails; the caller deletes what was written.
bool WriteDocument(xmlDocPtr doc, const std::string &doctype, const std::u16string &path);
// The same bytes into memory (bytes is replaced).
bool WriteDocumentToMemory(xmlDocPtr doc, const std::string &doctype, std::string &bytes);

} // namespace LuXML
