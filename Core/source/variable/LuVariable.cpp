/*
 * Gives shader variables their semantic and artist flag, and answers from the host's lists whether
 * a variable is predefined or pre-linked. Those answers are fetched on each call, so they follow
 * changes in the lists. Loading also uses the predefined list, to find a semantic for documents
 * that store none. Derived classes extend the copy, load and save methods by calling these first.
 */
#include "LuVariable.h"

#include "ILuApplication.h"
#include "ILuVariableManager.h"
#include "LuNodeXMLValues.h"

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuVariable);

LuVariable::LuVariable()
    : artistEditable(false)
{
    // Calling the node base directly keeps the type at plain "LuVariable"; this class's own
    // SetType would put the prefix before it again.
    LuNode::SetType(u"LuVariable");
}

LuVariable::~LuVariable() = default;

const LuWChar *LuVariable::GetVariableSemantic()
{
    return semantic.GetBuffer();
}

void LuVariable::SetVariableSemantic(const LuWChar *text)
{
    semantic = text ? text : u"";
}

const LuVariableEntry *LuVariable::GetPredefinedEntry()
{
    ILuApplication *app = getLuApp();
    ILuVariableManager *manager = app ? app->GetPredefinedVariableManager() : nullptr;
    // A missing host or list gives the same null as an unlisted variable; callers that must tell
    // these apart ask HasPredefinedVariableManager, as DescriptionHeading does.
    return manager ? manager->IsListed(this) : nullptr;
}

bool LuVariable::HasPredefinedVariableManager()
{
    ILuApplication *app = getLuApp();
    return app && app->GetPredefinedVariableManager();
}

bool LuVariable::IsPredefinedVariable()
{
    return GetPredefinedEntry() != nullptr;
}

bool LuVariable::IsPrelinkedVariable()
{
    ILuApplication *app = getLuApp();
    ILuVariableManager *manager = app ? app->GetPrelinkedVariableManager() : nullptr;
    return manager && manager->IsListed(this);
}

bool LuVariable::IsArtistEditable()
{
    return artistEditable;
}

void LuVariable::SetIsArtistEditable(bool editable)
{
    artistEditable = editable;
}

void LuVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuVariable *variable = dynamic_cast<LuVariable *>(dest);
    if (!variable)
        return;
    variable->artistEditable = artistEditable;
    variable->semantic = semantic;
}

void LuVariable::SetType(const LuWChar *typeName)
{
    LuString<LuWChar> chain(u"LuVariable.");
    // An argument of "LuStringVariable" is passed on as "LuVariable.LuStringVariable".
    chain += typeName ? typeName : u"";
    LuNode::SetType(chain.GetBuffer());
}

LuString<LuWChar> LuVariable::DescriptionHeading(const LuWChar *kind, const LuWChar *predefinedKind)
{
    LuString<LuWChar> heading;
    if (!HasPredefinedVariableManager())
        return heading;
    const LuVariableEntry *entry = GetPredefinedEntry();
    if (entry)
        heading.Format(predefinedKind, entry->name.GetBuffer());
    else
        heading = kind;
    return heading;
}

bool LuVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    if (!xml)
        return false;
    // The result is ignored on purpose of being optional: a document without the flag still loads.
    GetBool(xml, doc, path, u"ARTIST_EDITABLE", &artistEditable);
    LuString<LuWChar> text;
    // The attribute's presence decides, so a semantic that was read is taken as it is and the name
    // lookup below is skipped.
    if (xml->GetAttribute(doc, path, u"VARIABLE_SEMANTIC", &text)) {
        semantic = text;
        return true;
    }
    // Older files carry no semantic: a variable named like the semantic of a listed entry of
    // its class takes that semantic.
    ILuApplication *app = getLuApp();
    ILuVariableManager *manager = app->GetPredefinedVariableManager();
    if (manager) {
        LuVariableEntry probe;
        probe.typeName = GetType();
        // The node's name goes into the semantic field because entries are compared by type name
        // and semantic; a variable named "X" matches an entry of its type whose semantic is "X".
        // Without a match the semantic is cleared, and without a list it stays as it was.
        probe.semantic = name;
        if (manager->FindEntry(&probe))
            semantic = name;
        else
            semantic.Empty();
    }
    return true;
}

bool LuVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // The semantic is written even when empty.
    return xml && AddBool(xml, doc, path, u"ARTIST_EDITABLE", artistEditable) &&
           xml->AddAttribute(doc, path, u"VARIABLE_SEMANTIC", semantic.GetBuffer());
}
