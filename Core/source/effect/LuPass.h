// One rendering pass of an effect: at most one vertex and one pixel shader, one render-state
// block, one model reference and one stream-map reference, an optional camera reference, and
// texture objects (for pixel and for vertex shaders), light and material objects and render
// targets kept in caches ordered by their slot indices, which the pass keeps dense (0, 1, 2 ...).
// The caches do not own; the children do belong to the pass.
#pragma once

#include "LuNode.h"

class LuCameraReference;
class LuEffect;
class LuLightObject;
class LuMaterialObject;
class LuModelData;
class LuModelReference;
class LuRenderStateBlock;
class LuRenderTarget;
class LuShader;
class LuStreamMap;
class LuStreamMapReference;
class LuTextureObject;

class LU_CORE_API LuPass : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuPass)

public:
    typedef LuLinkedList<LuTextureObject *>::iterator texture_iterator;
    typedef LuLinkedList<LuTextureObject *>::const_iterator const_texture_iterator;
    typedef LuLinkedList<LuLightObject *>::iterator light_iterator;
    typedef LuLinkedList<LuLightObject *>::const_iterator const_light_iterator;
    typedef LuLinkedList<LuMaterialObject *>::iterator material_iterator;
    typedef LuLinkedList<LuMaterialObject *>::const_iterator const_material_iterator;
    typedef LuLinkedList<LuRenderTarget *>::iterator render_target_iterator;
    typedef LuLinkedList<LuRenderTarget *>::const_iterator const_render_target_iterator;

    // "Pass 1" with pass index 0.
    LuPass();
    LuPass(const LuWChar *name, int passIndex);
    ~LuPass() override;

    // Rebuilds every cache (sorted and renumbered) on general updates and on updates from the
    // pass or one of its children, and adopts the effect's API while the pass has none.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // Refuses a second shader of a kind; an indexed object with an index of 0 or more that the
    // pass accepts pushes the objects of its kind at that index or above up by one.
    bool AddChild(LuNode *child, LuNode *before = nullptr) override;
    // A valid stream-map reference and a valid model reference, and every child-rule minimum.
    bool IsNodeValid() override;

    bool IsEnabled() const { return enabled; }
    bool IsDisabled() const { return !enabled; }
    // Stores only.
    void Enable(bool flag) { enabled = flag; }
    int GetPassIndex() const { return passIndex; }
    // Stores only; the effect re-sorts at its next rebuild.
    void SetPassIndex(int index) { passIndex = index; }
    // A template transfer keeps the pass's place in its effect.
    bool GetSlotIndex(int *slot) const override
    {
        if (slot)
            *slot = passIndex;
        return true;
    }
    void SetSlotIndex(int slot) override { passIndex = slot; }

    // --- shaders (the pass's own) ---
    LuShader *GetPixelShader() const;
    LuShader *GetVertexShader() const;
    // The vertex shader when its name matches, else the pixel shader when its name does.
    LuShader *GetShader(const LuWChar *name);
    // The "Add" operations below replace the pass's current node of the kind: it is deleted only
    // once the new node was accepted. A refused node stays the caller's.
    bool AddVertexShader(LuShader *shader);
    bool AddPixelShader(LuShader *shader);
    // The shader of the kind that applies: the pass's own, else that of the nearest earlier
    // enabled pass, else that of the highest enabled pass of the default effect of the pass's
    // API. Null (and one error-log entry) for a pass outside an effect.
    LuShader *GetActivePixelShader();
    LuShader *GetActiveVertexShader();

    // --- references and the state block ---
    LuStreamMapReference *GetStreamMapReference() const;
    bool AddStreamMappingReference(LuStreamMapReference *reference);
    LuStreamMap *GetStreamMap() const;
    LuModelReference *GetModelReference() const;
    bool AddModelReference(LuModelReference *reference);
    LuModelData *GetModel() const;
    LuRenderStateBlock *GetRenderStateBlock() const { return renderStateBlock; }
    bool AddRenderStateBlock(LuRenderStateBlock *block);
    LuCameraReference *GetCameraReference() const;

    // The viewer's per-pass pointer; never owned, copied or saved.
    void *GetModelResource() const { return modelResource; }
    void SetModelResource(void *resource) { modelResource = resource; }

    // --- indexed objects ---
    int GetNumTextureObjects() const { return textureObjects.GetCount(); }
    int GetNumVertexTextureObjects() const { return vertexTextureObjects.GetCount(); }
    int GetNumLightObjects() const { return lightObjects.GetCount(); }
    int GetNumMaterialObjects() const { return materialObjects.GetCount(); }
    int GetNumRenderTargets() const { return renderTargets.GetCount(); }
    // By index (stage index for texture objects), not by position.
    LuTextureObject *GetTextureObject(int stageIndex);
    LuTextureObject *GetVertexTextureObject(int stageIndex);
    LuLightObject *GetLightObject(int index);
    LuMaterialObject *GetMaterialObject(int index);
    LuRenderTarget *GetRenderTarget(int index);
    texture_iterator BeginTextureObjects() { return textureObjects.Begin(); }
    texture_iterator EndTextureObjects() { return textureObjects.End(); }
    const_texture_iterator BeginTextureObjects() const { return textureObjects.Begin(); }
    const_texture_iterator EndTextureObjects() const { return textureObjects.End(); }
    texture_iterator BeginVertexTextureObjects() { return vertexTextureObjects.Begin(); }
    texture_iterator EndVertexTextureObjects() { return vertexTextureObjects.End(); }
    const_texture_iterator BeginVertexTextureObjects() const
    {
        return vertexTextureObjects.Begin();
    }
    const_texture_iterator EndVertexTextureObjects() const { return vertexTextureObjects.End(); }
    light_iterator BeginLightObjects() { return lightObjects.Begin(); }
    light_iterator EndLightObjects() { return lightObjects.End(); }
    const_light_iterator BeginLightObjects() const { return lightObjects.Begin(); }
    const_light_iterator EndLightObjects() const { return lightObjects.End(); }
    material_iterator BeginMaterialObjects() { return materialObjects.Begin(); }
    material_iterator EndMaterialObjects() { return materialObjects.End(); }
    const_material_iterator BeginMaterialObjects() const { return materialObjects.Begin(); }
    const_material_iterator EndMaterialObjects() const { return materialObjects.End(); }
    render_target_iterator BeginRenderTargets() { return renderTargets.Begin(); }
    render_target_iterator EndRenderTargets() { return renderTargets.End(); }
    const_render_target_iterator BeginRenderTargets() const { return renderTargets.Begin(); }
    const_render_target_iterator EndRenderTargets() const { return renderTargets.End(); }
    // False when the target already is the pass's render target of its index; a different
    // target of that index is replaced.
    bool AddRenderTarget(LuRenderTarget *target);
    // The maximum of this pass's rule for render targets; 0 without one.
    int GetMaxNumRenderTargets();
    // No render target, or one of them draws to the screen.
    bool IsRenderingToBackBuffer();
    // Vertex texture objects 0, 1, 2 ..., then the other texture objects 0, 1, 2 ...
    void ReOrderTextureObjectStageIndices();
    void ReOrderLightObjectStageIndices();
    void ReOrderMaterialObjectStageIndices();
    void ReOrderRenderTargetStageIndices();

protected:
    // "<heading><name> (pass index: #<n> )" in the description text.
    const LuWChar *DescribePass(const LuWChar *heading);
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    // Puts "LuPass." in front of a derived class's type.
    void SetType(const LuWChar *type) override;
    // Takes over the effect's API while the pass has none.
    void AdoptEffectAPI();
    // Puts fresh in the place of old (may be null): old is deleted only once fresh was
    // accepted; when fresh is refused, old and the slot indices of the pass's objects are
    // restored.
    bool ReplaceChild(LuNode *old, LuNode *fresh);
    // Returns a child taken out for a replacement that was refused to its place.
    void PutChildBack(LuNode *child, LuNode *next);

private:
    LuShader *ActiveShader(bool pixel);
    void ClearCaches();

    bool enabled;
    int passIndex;
    LuNode *pixelShader;
    LuNode *vertexShader;
    LuLinkedList<LuTextureObject *> textureObjects;
    LuLinkedList<LuTextureObject *> vertexTextureObjects;
    LuLinkedList<LuLightObject *> lightObjects;
    LuLinkedList<LuMaterialObject *> materialObjects;
    LuLinkedList<LuRenderTarget *> renderTargets;
    LuNode *streamMapReference;
    LuNode *modelReference;
    LuRenderStateBlock *renderStateBlock;
    LuNode *cameraReference;
    void *modelResource;
    // The missing-effect error is logged once per pass, not on every query.
    bool reportedMissingEffect;
};
