// An effect: its rendering passes kept in pass-index order, its cameras with the active one, and
// the shared variables, textures, stream maps and models below it. LuDirectXEffect ("D3D") and
// LuOpenGLEffect ("OpenGL") are the concrete kinds; they share the effect's child rules.
#pragma once

#include "LuNode.h"

class LuCamera;
class LuPass;

class LU_CORE_API LuEffect : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuEffect)

public:
    typedef LuLinkedList<LuPass *>::iterator pass_iterator;
    typedef LuLinkedList<LuPass *>::const_iterator const_pass_iterator;

    LuEffect();
    ~LuEffect() override;

    // Rebuilds the pass cache (sorted by pass index and renumbered 0, 1, 2 ...) and finds the
    // active camera again by name, on general updates and on updates from the effect itself or
    // from one of its passes or cameras.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // A pass with an index of 0 or more that the effect accepts pushes every pass of that index
    // or above up by one.
    bool AddChild(LuNode *child, LuNode *before = nullptr) override;
    bool IsArtistEditable() override { return true; }

    int GetNumPasses() const { return passes.GetCount(); }
    int GetNumEnabledPasses() const;
    // By pass index, not by position.
    LuPass *GetPass(int passIndex);
    LuPass *GetPass(const LuWChar *name);
    // The first pass that is the node or holds it.
    LuPass *GetPass(LuNode *node);
    pass_iterator BeginPasses() { return passes.Begin(); }
    pass_iterator EndPasses() { return passes.End(); }
    const_pass_iterator BeginPasses() const { return passes.Begin(); }
    const_pass_iterator EndPasses() const { return passes.End(); }
    // Takes ownership: a refused pass is deleted (false).
    bool AddPass(LuPass *pass);
    // Numbers the cached passes 0, 1, 2 ... in cache order.
    void ReOrderPassIndices();

    // The active camera is held by name: a rebuild finds it again among the effect's cameras,
    // and a rename of the active camera carries the name along.
    LuCamera *GetActiveCamera() const;
    // Null clears it; a camera that is not a child of this effect changes nothing. Either way
    // the whole effect receives a general update.
    void SetActiveCamera(LuCamera *camera);
    const LuString<LuWChar> &GetActiveCameraName() const { return activeCameraName; }

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    // Puts "LuEffect." in front of a derived class's type.
    void SetType(const LuWChar *type) override;

private:
    LuLinkedList<LuPass *> passes;
    LuNode *activeCamera;
    LuString<LuWChar> activeCameraName;
};

class LU_CORE_API LuDirectXEffect : public LuEffect
{
public:
    LuDirectXEffect();
    explicit LuDirectXEffect(const LuWChar *name);
    LuNode *Clone(bool copyDescription) override;
};

class LU_CORE_API LuOpenGLEffect : public LuEffect
{
public:
    LuOpenGLEffect();
    explicit LuOpenGLEffect(const LuWChar *name);
    LuNode *Clone(bool copyDescription) override;
};
