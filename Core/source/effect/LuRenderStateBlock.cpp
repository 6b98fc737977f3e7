/*
 * Keeps a list of the child states whose usage is "RENDER_STATE" beside the children themselves.
 * Update rebuilds that list by walking the children, and lookups by identifier read the list
 * alone, so a state can be found only once an update has listed it. Adding a state passes the
 * current holder of its identifier to a shared replace helper, which works through two callbacks.
 * Loading, saving and copying are left to LuNode.
 */
#include "LuRenderStateBlock.h"

#include "ILuApplication.h"
#include "LuReplaceChild.h"
#include "LuState.h"
#include "LuStr.h"

#include <new>
#include <string>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuRenderStateBlock);

LuRenderStateBlock::LuRenderStateBlock()
    : LuNode(u"Render State", false)
{
    SetType(u"LuRenderStateBlock");
}

LuRenderStateBlock::~LuRenderStateBlock()
{
    renderStates.RemoveAll();
}

void LuRenderStateBlock::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // An update from anywhere but the block or a direct child leaves the list alone, unless it is
    // a general one.
    bool rebuild = updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
                   (sender && sender->GetParent() == this);
    if (rebuild) {
        // Emptied first, so that no state is listed twice and none that has left the children
        // stays listed.
        renderStates.RemoveAll();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it) {
            if (!(*it)->IsKindOf(u"LuState"))
                continue;
            LuState *state = static_cast<LuState *>(*it);
            if (LuStrCmpW(state->GetUsage().GetBuffer(), u"RENDER_STATE", -1) == 0)
                renderStates.PushBack(state);
        }
        // An API that is already set is kept.
        if (api.GetLength() == 0)
            if (LuNode *effect = GetNodeParent(u"LuEffect"))
                SetAPI(effect->GetAPI().GetBuffer(), false);
    }
    LuNode::Update(updateType, sender);
}

bool LuRenderStateBlock::AddRenderState(LuState *state)
{
    if (!state || LuStrCmpW(state->GetUsage().GetBuffer(), u"RENDER_STATE", -1) != 0)
        return false;
    return LuEffectTree::ReplaceChild(
        this, FindRenderState(state->GetStateType()), state,
        [this](LuNode *fresh) { return AddChild(fresh, nullptr); },
        [this](LuNode *child, LuNode *next) {
            // The old state goes back in front of next, or to the end when next is null. This
            // bypasses AddChild, so the general update below is what lists it again; while the
            // application is busy that update is skipped.
            children.Insert(next ? children.Find(next) : children.End(), child);
            ILuApplication *app = getLuApp();
            if (!app || !app->IsBusy())
                UpdateAll(LU_NODE_UPDATE_GENERAL, this);
        });
}

LuState *LuRenderStateBlock::FindRenderState(uint32_t id)
{
    // With duplicate identifiers the first in child order wins.
    for (state_iterator it = renderStates.Begin(); it != renderStates.End(); ++it)
        if (*it && (*it)->GetStateType() == id)
            return *it;
    return nullptr;
}

void LuRenderStateBlock::DeleteRenderState(uint32_t id)
{
    if (LuState *state = FindRenderState(id))
        DeleteChild(state);
}

const LuWChar *LuRenderStateBlock::GetDescription()
{
    // Walks the children, not the list, so states of other usages are described too.
    std::u16string text = u"Render State Block";
    for (iterator it = BeginChildren(); it != EndChildren(); ++it) {
        if (!(*it)->IsKindOf(u"LuState"))
            continue;
        const LuWChar *line = (*it)->GetDescription();
        if (line && *line) {
            text += u"\n";
            text += line;
        }
    }
    // The member keeps the text alive after the local string is gone.
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

LuNode *LuRenderStateBlock::Clone(bool copyDescription)
{
    return CloneAs<LuRenderStateBlock>(copyDescription);
}

void LuRenderStateBlock::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
}

bool LuRenderStateBlock::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    return LuNode::SaveXMLData(doc, elementPath);
}

bool LuRenderStateBlock::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath,
                                     const LuWChar *version)
{
    return LuNode::LoadXMLData(doc, elementPath, version);
}
