/*
 * Composes window titles and tab texts from names, taking the disassembly view's title from the
 * shader's chain of parents. Each function returns a new string and leaves setting it to the
 * caller.
 */
#include "LuShaderEditorText.h"

#include "LuShader.h"

namespace {

std::u16string NameOf(const LuNode *node)
{
    return node ? std::u16string(node->GetName().GetBuffer(), node->GetName().GetLength())
                : std::u16string();
}

} // namespace

std::u16string LuShaderEditorTitle(const std::u16string &effectName)
{
    return u"Shader Editor : " + effectName;
}

std::u16string LuTitleWithModified(const std::u16string &title, bool modified)
{
    if (title.empty())
        return title;
    // The cut comes before the star is looked at, so a modified title can reach 1025 characters. A
    // star already there is not doubled.
    std::u16string text = title.substr(0, LU_EDITOR_MAX_TITLE);
    bool starred = text.back() == u'*';
    if (modified && !starred)
        text += u'*';
    else if (!modified && starred)
        text.pop_back();
    return text;
}

std::u16string LuTabItemText(const std::u16string &shaderName, bool modified)
{
    std::u16string text = shaderName.substr(0, LU_EDITOR_MAX_TAB_NAME);
    if (modified)
        text += u'*';
    return text;
}

std::u16string LuDisassemblyOpenTitle(const std::u16string &effectName)
{
    return effectName + u" - Disassembler";
}

std::u16string LuDisassemblyRenamedTitle(const std::u16string &effectName)
{
    return effectName + u" - Disassmebler";
}

std::u16string LuDisassemblyShaderTitle(LuShader *shader)
{
    if (!shader)
        return std::u16string();
    // A missing parent gives an empty name but keeps its slash: a shader without a pass reads
    // "//name - Disassembly Code".
    LuNode *pass = shader->GetParent();
    LuNode *effect = pass ? pass->GetParent() : nullptr;
    LuNode *group = effect ? effect->GetParent() : nullptr;
    std::u16string title;
    // Only a real effect group adds a prefix; any other parent of the effect is left out.
    if (group && group->IsKindOf(u"LuEffectGroup"))
        title = NameOf(group) + u"/";
    title += NameOf(effect) + u"/" + NameOf(pass) + u"/" + NameOf(shader) + u" - Disassembly Code";
    return title;
}
