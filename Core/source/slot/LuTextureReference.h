// The node through which a texture object names its texture: it carries the texture variable's
// (or renderable texture's) name and binds to the nearest one of that name, searching the
// children of each ancestor outward. It rebinds on general updates and on updates from texture
// variables, and follows a rename of its texture.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LU_CORE_API LuTextureReference : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuTextureReference)

public:
    // Named "basemap", unbound, handle 0.
    LuTextureReference();
    explicit LuTextureReference(const LuWChar *nodeName);
    ~LuTextureReference() override;

    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // Only the base attributes; reference and handle are cleared.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // Bound to a texture that is valid itself.
    bool IsNodeValid() override;

    // The texture variable or renderable texture; not owned.
    LuNode *GetReference() const { return reference; }
    // Takes the node's name (when node is not null) and binds by that name.
    void SetReference(LuNode *node);
    // A viewer's own texture handle; the core only stores it.
    intptr_t GetHandle() const { return handle; }
    void SetHandle(intptr_t value) { handle = value; }

protected:
    // The copy is unbound (it binds by name) and has no handle.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuNode *reference;
    intptr_t handle;
};
