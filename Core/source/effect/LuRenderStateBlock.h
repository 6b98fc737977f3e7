// The render states of a pass: a block of LuState children, of which those with the usage
// "RENDER_STATE" are listed (a cache that does not own them).
#pragma once

#include "LuNode.h"

#include <cstdint>

class LuState;

class LU_CORE_API LuRenderStateBlock : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuRenderStateBlock)

public:
    typedef LuLinkedList<LuState *>::iterator state_iterator;
    typedef LuLinkedList<LuState *>::const_iterator const_state_iterator;

    // Named "Render State".
    LuRenderStateBlock();
    ~LuRenderStateBlock() override;

    void Update(LuNodeUpdateType type, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    // "Render State Block" followed by one line per state child.
    const LuWChar *GetDescription() override;

    // False for null or a usage other than "RENDER_STATE". Replaces the render state of the same
    // identifier, which is deleted only once the new one was accepted; a refused state stays the
    // caller's.
    bool AddRenderState(LuState *state);
    LuState *FindRenderState(uint32_t id);
    void DeleteRenderState(uint32_t id);
    state_iterator BeginRenderStates() { return renderStates.Begin(); }
    state_iterator EndRenderStates() { return renderStates.End(); }
    const_state_iterator BeginRenderStates() const { return renderStates.Begin(); }
    const_state_iterator EndRenderStates() const { return renderStates.End(); }

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuLinkedList<LuState *> renderStates;
};
