/*
 * Writes a text as a CDATA block below a node's element and reads it back. Saving puts one line
 * feed in front and, in CRLF mode, stores line ends as bare line feeds; loading undoes both, so
 * the two must change together.
 */
#include "LuXMLTextBlock.h"

#include "ILuApplication.h"
#include "LuNodeXMLValues.h"

#include <string>

bool LuSaveXMLTextBlock(LuXMLDocHandle doc, const LuWChar *nodePath, const LuWChar *elementName,
                        const LuString<LuWChar> &text, LuXMLLineEndType lineEnds)
{
    // An empty text writes no element at all, which loading reads back as empty.
    if (text.GetLength() == 0)
        return true;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    // The section holds a line feed and then the text, so the text starts on a line of its own.
    std::u16string content = u"\n";
    const LuWChar *c = text.GetBuffer();
    // In CRLF mode only a carriage return directly before a line feed is dropped: "a\r\nb" is
    // stored as "\na\nb".
    for (int i = 0; i < text.GetLength(); ++i) {
        if (lineEnds == LU_XML_LINE_ENDS_CRLF && c[i] == u'\r' && c[i + 1] == u'\n')
            continue;
        content += c[i];
    }
    // AddElement fills in blockPath, which the later calls need, so it has to come first.
    LuString<LuWChar> blockPath;
    return xml->AddElement(doc, nodePath, elementName, &blockPath) &&
           xml->AddAttribute(doc, blockPath.GetBuffer(), u"TYPE", u"TEXT") &&
           xml->AddCDATASection(doc, blockPath.GetBuffer()) &&
           xml->SetText(doc, blockPath.GetBuffer(), content.c_str());
}

bool LuLoadXMLTextBlock(LuXMLDocHandle doc, const LuWChar *nodePath, const LuWChar *elementName,
                        LuString<LuWChar> *text, LuXMLLineEndType lineEnds)
{
    if (!text)
        return false;
    text->Empty();
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    LuString<LuWChar> blockPath;
    blockPath.Format(u"%s/%s[1]", nodePath, elementName);
    LuString<LuWChar> stored;
    // No text to read counts as success with an empty result.
    if (!xml->GetText(doc, blockPath.GetBuffer(), &stored))
        return true;
    if (!xml->RemoveNode(doc, blockPath.GetBuffer()))
        return false;
    const LuWChar *c = stored.GetBuffer();
    // Skips just the one line feed that saving added; a text that itself begins with a line end
    // keeps it.
    int start = stored.GetLength() > 0 && c[0] == u'\n' ? 1 : 0;
    std::u16string result;
    result.reserve(static_cast<size_t>(stored.GetLength()));
    for (int i = start; i < stored.GetLength(); ++i) {
        if (lineEnds == LU_XML_LINE_ENDS_CRLF && c[i] == u'\n')
            result += u'\r';
        result += c[i];
    }
    *text = result.c_str();
    return true;
}
