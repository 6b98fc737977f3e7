// Long texts of a node inside its XML element: one child element (LuTextDataBlock, or
// LuShaderCode for shader code) with TYPE="TEXT" holding one CDATA section whose text is a line
// feed followed by the node's text. A node has at most one such element; it is written after
// the node's attributes and before its child nodes, and only for a text that is not empty.
#pragma once

#include "ILuXMLManager.h"
#include "LuCoreAPI.h"
#include "LuString.h"

// How a class keeps the line ends of its text.
enum LuXMLLineEndType {
    // Written and read back unchanged.
    LU_XML_LINE_ENDS_KEPT = 0,
    // Kept as CR LF pairs in memory, written as single line feeds, read back as pairs.
    LU_XML_LINE_ENDS_CRLF = 1
};

// Appends the text block element under the node's element at nodePath. An empty text writes
// nothing and succeeds; otherwise false when any XML call fails.
LU_CORE_API bool LuSaveXMLTextBlock(LuXMLDocHandle doc, const LuWChar *nodePath,
                                    const LuWChar *elementName, const LuString<LuWChar> &text,
                                    LuXMLLineEndType lineEnds);

// Reads the first element of that name under nodePath into text and takes it out of the
// document, so that only node elements remain to be counted as children. Without such an
// element the text is empty and the call succeeds; false only when the element cannot be
// removed.
LU_CORE_API bool LuLoadXMLTextBlock(LuXMLDocHandle doc, const LuWChar *nodePath,
                                    const LuWChar *elementName, LuString<LuWChar> *text,
                                    LuXMLLineEndType lineEnds);
