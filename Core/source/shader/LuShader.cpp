/*
 * Holds the source text and pixel flag of one shader and manages the constants that hang under it
 * as child nodes. The children own the constants; the list is a cache refilled by Update, and
 * lookups, counts and iterators read only this list. Adding goes through the tree and leaves the
 * listing to an update, while deleting drops the cache entry first and then the node. Saving
 * writes the code as a child element, whereas loading also accepts the older form with the code in
 * an attribute.
 */
#include "LuShader.h"

#include "LuNodeXMLValues.h"
#include "LuShaderConstant.h"
#include "LuStr.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuShader);

LuShader::LuShader()
    : modified(false)
    , handle(0)
    , pixelShader(false)
    , maxInstructionInfo{0, 0}
{
    LuNode::SetType(u"LuShader");
    SetAPI(u"D3D", false);
}

LuShader::~LuShader() = default;

void LuShader::SetType(const LuWChar *typeName)
{
    LuString<LuWChar> chain(u"LuShader.");
    chain += typeName;
    LuNode::SetType(chain.GetBuffer());
}

bool LuShader::IsVersion10(const LuWChar *version)
{
    // A null version counts as the newer format, so the code is then looked for in the child
    // element.
    return version && LuStrCmpW(version, u"Lumora 1.0", -1) == 0;
}

void LuShader::SetCode(const LuWChar *text)
{
    if (text)
        code = text;
}

void LuShader::GetMaxInstructionInfo(int &first, int &second) const
{
    first = maxInstructionInfo[0];
    second = maxInstructionInfo[1];
}

void LuShader::SetMaxInstructionInfo(int first, int second)
{
    maxInstructionInfo[0] = first;
    maxInstructionInfo[1] = second;
}

void LuShader::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The cast of a null sender gives null, so GetParent() is reached only for a real constant.
    // Unless the update is general, a constant of another shader causes no rebuild.
    bool rebuild = updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
                   (dynamic_cast<LuShaderConstant *>(sender) && sender->GetParent() == this);
    if (rebuild) {
        CollectChildren(&constants);
        // The constructor sets "D3D", so this takes effect only after the API has been emptied;
        // without an effect above, it stays empty.
        if (api.GetLength() == 0)
            if (LuNode *effect = GetNodeParent(u"LuEffect"))
                SetAPI(effect->GetAPI().GetBuffer(), false);
    }
    LuNode::Update(updateType, sender);
}

// --- constants ---

bool LuShader::IsHighLevel()
{
    return false;
}

void LuShader::DeleteListed(LuNode *node)
{
    // The node is only compared by address here, so an entry that is no longer a child is passed
    // over without being read. Deletion waits until after the loop because it changes the child
    // list being walked.
    bool isChild = false;
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (*it == node)
            isChild = true;
    if (isChild)
        DeleteChild(node); // its removal notice rebuilds the lists
}

void LuShader::DeleteConstant(const LuWChar *constantName)
{
    if (LuShaderConstant *constant = LuShader::GetConstant(constantName)) {
        constants.Remove(constant);
        DeleteListed(constant);
    }
}

// Passing -1 deletes the first listed constant whose register is -1, as the lookup has no special
// case for it.
void LuShader::DeleteConstant(int registerIndex)
{
    if (LuShaderConstant *constant = LuShader::GetConstant(registerIndex)) {
        constants.Remove(constant);
        DeleteListed(constant);
    }
}

void LuShader::DeleteAllConstants()
{
    // The cache entry goes first, so that a constant which is no longer a child cannot keep
    // the loop going.
    while (!constants.IsEmpty()) {
        LuShaderConstant *constant = *constants.Begin();
        constants.Remove(constant);
        DeleteListed(constant);
    }
    constants.RemoveAll();
}

bool LuShader::AddConstant(LuShaderConstant *constant)
{
    if (!constant)
        return false;
    LuShaderConstant *replaced = LuShader::GetConstant(constant->GetName().GetBuffer());
    // The name decides first. With a at register 0 and b at 1, adding another a replaces the old a
    // whatever its register, while adding c at register 1 finds no name and replaces b. Register
    // -1 is not compared, so several constants may have it.
    if (!replaced && constant->GetRegister() != -1)
        replaced = LuShader::GetConstant(constant->GetRegister());
    if (replaced == constant)
        replaced = nullptr;
    if (!AddChild(constant, nullptr))
        return false;
    if (replaced) {
        constants.Remove(replaced);
        DeleteListed(replaced);
    }
    return true;
}

LuShaderConstant *LuShader::GetConstant(const LuWChar *constantName)
{
    if (!constantName)
        return nullptr;
    for (ConstantList::iterator it = constants.Begin(); it != constants.End(); ++it)
        if ((*it)->GetName() == constantName)
            return *it;
    return nullptr;
}

LuShaderConstant *LuShader::GetConstant(int registerIndex)
{
    for (ConstantList::iterator it = constants.Begin(); it != constants.End(); ++it)
        if ((*it)->GetRegister() == registerIndex)
            return *it;
    return nullptr;
}

LuShaderConstant *LuShader::GetConstantByIndex(int index)
{
    // With 3 constants, 0 to 2 are accepted, and index 2 takes two steps from the front. The cost
    // grows with the index, so the iterators suit a walk over the whole list better.
    if (index < 0 || index >= constants.GetCount())
        return nullptr;
    ConstantList::iterator it = constants.Begin();
    for (int i = 0; i < index; ++i)
        ++it;
    return *it;
}

int LuShader::GetNumConstants() const
{
    return constants.GetCount();
}

LuShader::ConstantList::const_iterator LuShader::BeginConstants() const
{
    return constants.Begin();
}

LuShader::ConstantList::iterator LuShader::BeginConstants()
{
    return constants.Begin();
}

LuShader::ConstantList::const_iterator LuShader::EndConstants() const
{
    return constants.End();
}

LuShader::ConstantList::iterator LuShader::EndConstants()
{
    return constants.End();
}

// --- names ---

LuWChar *LuShader::GetFullName()
{
    LuString<LuWChar> text;
    LuNode *pass = GetParent();
    LuNode *effect = pass ? pass->GetParent() : nullptr;
    // Only the direct parent and grandparent count here, unlike in GetFullNameWithAPI(), which
    // searches further up. A result looks like "Glow/Pass0/Blur".
    if (pass && effect && pass->IsKindOf(u"LuPass") && effect->IsKindOf(u"LuEffect"))
        text.Format(u"%s/%s/%s", effect->GetName().GetBuffer(), pass->GetName().GetBuffer(),
                    name.GetBuffer());
    return LuStrDupW(text.GetBuffer());
}

LuWChar *LuShader::GetFullNameWithAPI()
{
    LuString<LuWChar> text;
    LuNode *group = GetNodeParent(u"LuEffectGroup");
    LuNode *effect = GetNodeParent(u"LuEffect");
    LuNode *pass = GetNodeParent(u"LuPass");
    if (pass && effect) {
        // The API shown is the effect's, not the shader's own. For a D3D effect Glow in group Post
        // the text is "API(D3D) /Post/Glow/Pass0/Blur/ ".
        if (group)
            text.Format(u"API(%s) /%s/%s/%s/%s/ ", effect->GetAPI().GetBuffer(),
                        group->GetName().GetBuffer(), effect->GetName().GetBuffer(),
                        pass->GetName().GetBuffer(), name.GetBuffer());
        else
            text.Format(u"API(%s) /../%s/%s/%s/ ", effect->GetAPI().GetBuffer(),
                        effect->GetName().GetBuffer(), pass->GetName().GetBuffer(),
                        name.GetBuffer());
    }
    return LuStrDupW(text.GetBuffer());
}

const LuWChar *LuShader::GetDescription()
{
    descriptionText =
        pixelShader ? u"DirectX 9.0 ASM Pixel Shader" : u"DirectX 9.0 ASM Vertex Shader";
    return descriptionText.GetBuffer();
}

// --- XML ---

bool LuShader::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    LuString<LuWChar> text;
    if (!IsVersion10(version)) {
        LuString<LuWChar> codePath;
        codePath.Format(u"%s/LuShaderCode[1]", path);
        if (!xml->GetText(doc, codePath.GetBuffer(), &text))
            return false;
        // Out of the document, so that the loading of child nodes does not meet it.
        if (!xml->RemoveNode(doc, codePath.GetBuffer()))
            return false;
        // The line feed that saving puts in front of the code.
        if (text.GetLength() > 0 && text[0] == u'\n')
            text.RemoveLeft(1);
    } else if (!xml->GetAttribute(doc, path, u"CODE", &text)) {
        return false;
    }
    // Set only once the text has been read, so an earlier failure leaves the old code in place; a
    // failing PIXEL_SHADER read does not.
    code = text;
    return LuNodeXMLValues::GetBool(xml, doc, path, u"PIXEL_SHADER", &pixelShader);
}

bool LuShader::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    LuString<LuWChar> codePath;
    // AddElement fills codePath, which the calls after it need. A CDATA section lets angle
    // brackets and ampersands stand in the code unescaped.
    if (!xml->AddElement(doc, path, u"LuShaderCode", &codePath) ||
        !xml->AddAttribute(doc, codePath.GetBuffer(), u"TYPE", u"TEXT") ||
        !xml->AddCDATASection(doc, codePath.GetBuffer()))
        return false;
    // Loading removes exactly one line feed, so code that itself starts with one survives: "\nx"
    // is saved as "\n\nx" and read back as "\nx".
    LuString<LuWChar> text(u"\n");
    text += code;
    if (!xml->SetText(doc, codePath.GetBuffer(), text.GetBuffer()))
        return false;
    return LuNodeXMLValues::AddBool(xml, doc, path, u"PIXEL_SHADER", pixelShader);
}

// --- copies ---

LuNode *LuShader::Clone(bool copyDescription)
{
    return CloneAs<LuShader>(copyDescription);
}

void LuShader::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuShader *target = dynamic_cast<LuShader *>(dest);
    if (!target)
        return;
    target->code = code;
    target->modified = false;
    target->pixelShader = pixelShader;
}
