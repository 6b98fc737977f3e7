/*
 * Holds a text and converts its line ends on the way to and from XML: CR LF in memory, LF in the
 * document. Saving puts one extra LF in front of the text and loading takes one off, so the two
 * methods must change together.
 */
#include "LuStringVariable.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuStringVariable);

LuStringVariable::LuStringVariable()
{
    SetType(u"LuStringVariable");
}

LuStringVariable::LuStringVariable(const LuWChar *text)
    : value(text ? text : u"")
{
    SetType(u"LuStringVariable");
}

LuStringVariable::~LuStringVariable() = default;

void LuStringVariable::SetValue(const LuWChar *text)
{
    value = text ? text : u"";
}

LuNode *LuStringVariable::Clone(bool copyDescription)
{
    return CloneAs<LuStringVariable>(copyDescription);
}

const LuWChar *LuStringVariable::GetDescription()
{
    descriptionText = value;
    return descriptionText.GetBuffer();
}

void LuStringVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuStringVariable *variable = dynamic_cast<LuStringVariable *>(dest);
    if (variable)
        variable->value = value;
}

bool LuStringVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    LuString<LuWChar> blockPath;
    blockPath.Format(u"%s/LuTextDataBlock[1]", path);
    LuString<LuWChar> text;
    if (xml->GetText(doc, blockPath.GetBuffer(), &text)) {
        // The block is removed once its text is read; if that fails, the load fails with the old
        // value still in place.
        if (!xml->RemoveNode(doc, blockPath.GetBuffer()))
            return false;
        // Just one LF goes, the one SaveXMLData adds, so a stored "\n\nA" keeps its blank first
        // line.
        if (text.GetLength() > 0 && text[0] == u'\n')
            text.RemoveLeft(1);
    } else if (!xml->GetAttribute(doc, path, u"VALUE", &text)) {
        return false;
    }
    text.Replace(u"\n", u"\r\n");
    value = text;
    return true;
}

bool LuStringVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // A value of "A\r\nB" is stored as "\nA\nB".
    LuString<LuWChar> text(u"\n");
    text += value;
    text.Replace(u"\r\n", u"\n");
    LuString<LuWChar> blockPath;
    // AddElement fills blockPath, which the later calls need, so it has to run first.
    return xml->AddElement(doc, path, u"LuTextDataBlock", &blockPath) &&
           xml->AddAttribute(doc, blockPath.GetBuffer(), u"TYPE", u"TEXT") &&
           xml->AddCDATASection(doc, blockPath.GetBuffer()) &&
           xml->SetText(doc, blockPath.GetBuffer(), text.GetBuffer());
}
