/*
 * Keeps an OpenGL pass's samplers and shader constants as ordinary child nodes and mirrors them in
 * two lists that serve as caches. Update refills both lists in child order and then runs the base
 * pass's update; lookups walk the lists, not the tree. Adding finds the entry to be displaced and
 * hands both nodes to the base pass's ReplaceChild, while deleting goes through DeleteChild. The
 * lists own nothing, so emptying them frees no node.
 */
#include "LuGLPass.h"

#include "LuSampler.h"
#include "LuShaderConstant.h"

#include <new>
#include <string>
#include <vector>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuGLPass);

namespace {

// Deletes every listed child. The list is copied first: each deletion's update rebuilds the
// cache being walked, and a listed node that is no longer a child must not stall the loop.
template <class T> void DeleteListed(LuNode *parent, const LuLinkedList<T *> &list)
{
    std::vector<LuNode *> doomed;
    for (typename LuLinkedList<T *>::const_iterator it = list.Begin(); it != list.End(); ++it)
        doomed.push_back(*it);
    for (LuNode *node : doomed)
        parent->DeleteChild(node);
}

} // namespace

LuGLPass::LuGLPass()
    : usesSoftwareRendering(false)
    , handle(0)
{
    // LuPass::SetType puts its own name in front, so the node base receives "LuPass.LuGLPass".
    SetType(u"LuGLPass");
    // A non-empty API makes AdoptEffectAPI return at once, so the pass keeps OpenGL instead of
    // taking its effect's API.
    SetAPI(u"OpenGL", false);
}

LuGLPass::LuGLPass(const LuWChar *passName, int index)
    : LuPass(passName, index)
    , usesSoftwareRendering(false)
    , handle(0)
{
    SetType(u"LuGLPass");
    SetAPI(u"OpenGL", false);
}

LuGLPass::~LuGLPass()
{
    samplers.RemoveAll();
    constants.RemoveAll();
}

void LuGLPass::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // A change further down, say below a sampler, cannot alter which children this pass has, so
    // the lists are then left alone.
    bool rebuild = updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
                   (sender && sender->GetParent() == this);
    if (rebuild) {
        samplers.RemoveAll();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it)
            if ((*it)->IsKindOf(u"LuSampler"))
                samplers.PushBack(static_cast<LuSampler *>(*it));
        constants.RemoveAll();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it)
            if ((*it)->IsKindOf(u"LuShaderConstant"))
                constants.PushBack(static_cast<LuShaderConstant *>(*it));
        AdoptEffectAPI();
    }
    LuPass::Update(updateType, sender);
}

bool LuGLPass::AddChild(LuNode *child, LuNode *before)
{
    return LuPass::AddChild(child, before);
}

// --- samplers ---

LuSampler *LuGLPass::GetSampler(const LuWChar *samplerName)
{
    if (!samplerName)
        return nullptr;
    // If two samplers share a name, the first in child order wins.
    for (sampler_iterator it = samplers.Begin(); it != samplers.End(); ++it)
        if (*it && (*it)->GetName() == samplerName)
            return *it;
    return nullptr;
}

void LuGLPass::DeleteSampler(const LuWChar *samplerName)
{
    // A null or unknown name finds nothing and deletes nothing.
    if (LuSampler *sampler = GetSampler(samplerName))
        DeleteChild(sampler);
}

bool LuGLPass::AddSampler(LuSampler *sampler)
{
    if (!sampler)
        return false;
    LuNode *node = sampler;
    // Null when no sampler has this name; ReplaceChild then has nothing to take out and just tries
    // to add the node.
    LuNode *previous = GetSampler(node->GetName().GetBuffer());
    return ReplaceChild(previous, node);
}

void LuGLPass::DeleteAllSamplers()
{
    DeleteListed(this, samplers);
    // Leaves no pointer to a deleted sampler behind, even if no update rebuilt the list.
    samplers.RemoveAll();
}

// --- constants ---

LuShaderConstant *LuGLPass::GetConstant(int shaderRegister)
{
    for (constant_iterator it = constants.Begin(); it != constants.End(); ++it)
        if (*it && (*it)->GetRegister() == shaderRegister)
            return *it;
    return nullptr;
}

LuShaderConstant *LuGLPass::GetConstant(const LuWChar *constantName)
{
    if (!constantName)
        return nullptr;
    for (constant_iterator it = constants.Begin(); it != constants.End(); ++it)
        if (*it && (*it)->GetName() == constantName)
            return *it;
    return nullptr;
}

LuShaderConstant *LuGLPass::GetConstantByIndex(int position)
{
    if (position < 0 || position >= constants.GetCount())
        return nullptr;
    constant_iterator it = constants.Begin();
    for (int i = 0; i < position; ++i)
        ++it;
    return *it;
}

void LuGLPass::DeleteConstant(const LuWChar *constantName)
{
    if (LuShaderConstant *constant = GetConstant(constantName))
        DeleteChild(constant);
}

void LuGLPass::DeleteConstant(int shaderRegister)
{
    // The value -1 is compared like any other here: it deletes the first constant whose register
    // is -1.
    if (LuShaderConstant *constant = GetConstant(shaderRegister))
        DeleteChild(constant);
}

void LuGLPass::DeleteAllConstants()
{
    DeleteListed(this, constants);
    constants.RemoveAll();
}

bool LuGLPass::AddConstant(LuShaderConstant *constant)
{
    if (!constant)
        return false;
    LuNode *node = constant;
    LuNode *previous = GetConstant(node->GetName().GetBuffer());
    int shaderRegister = constant->GetRegister();
    // A name match takes precedence. Adding "b" at register 4 while "a" holds 4 replaces "a";
    // adding "b" at -1 replaces nothing unless another "b" exists, so constants at -1 do not push
    // each other out.
    if (!previous && shaderRegister != -1)
        previous = GetConstant(shaderRegister);
    return ReplaceChild(previous, node);
}

// --- description, copies, XML ---

const LuWChar *LuGLPass::GetDescription()
{
    return DescribePass(u"Rendering GL Pass: ");
}
LuNode *LuGLPass::Clone(bool copyDescription)
{
    return CloneAs<LuGLPass>(copyDescription);
}

void LuGLPass::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuPass::CopyNodeData(dest, copyDescription);
}

bool LuGLPass::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    return LuPass::SaveXMLData(doc, elementPath);
}

bool LuGLPass::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *version)
{
    return LuPass::LoadXMLData(doc, elementPath, version);
}
