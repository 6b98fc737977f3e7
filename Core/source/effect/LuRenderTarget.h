// One of a pass's simultaneous colour targets: it carries the name of a renderable texture (or
// renders to the viewer's back buffer) and the clear operations to perform before the pass
// draws. It binds to the renderable texture by name, as texture references do, and follows a
// rename of it.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LuRenderableTexture;

class LU_CORE_API LuRenderTarget : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuRenderTarget)

public:
    // Index 0, empty name, both clears on, opaque black, depth 1.0.
    LuRenderTarget();
    explicit LuRenderTarget(int targetIndex);
    // Also binds texture directly (it is found again by name on the next update).
    LuRenderTarget(const LuWChar *nodeName, int targetIndex, uint32_t color, bool colorClearOn,
                   bool depthClearOn, float depthValue, LuRenderableTexture *texture);
    ~LuRenderTarget() override;

    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // COLOR_CLEAR, DEPTH_CLEAR, CLEAR_COLOR_VALUE, DEPTH_CLEAR_VALUE required; INDEX and
    // RENDER_TO_SCREEN optional. The clear colour is read with 32-bit wrap, so its signed and
    // unsigned decimal forms give the same colour.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // Renders to the screen or is bound to a renderable texture.
    bool IsNodeValid() override;

    LuRenderableTexture *GetRenderableTexture() const { return renderableTexture; }
    // Takes the texture's name, which binds it; null changes nothing.
    void SetRenderableTexture(LuRenderableTexture *texture);

    // Plain fields, no notification.
    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    bool GetSlotIndex(int *slot) const override
    {
        if (slot)
            *slot = index;
        return true;
    }
    void SetSlotIndex(int slot) override { index = slot; }
    bool IsRenderToScreen() const { return renderToScreen; }
    void SetRenderToScreen(bool flag) { renderToScreen = flag; }
    bool IsColorClearEnabled() const { return colorClear; }
    void EnableColorClear(bool flag) { colorClear = flag; }
    bool IsDepthClearEnabled() const { return depthClear; }
    void EnableDepthClear(bool flag) { depthClear = flag; }
    // Packed ARGB: alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7.
    uint32_t GetClearColor() const { return clearColor; }
    void SetClearColor(uint32_t color) { clearColor = color; }
    float GetDepthClearValue() const { return depthClearValue; }
    void SetDepthClearValue(float value) { depthClearValue = value; }
    // A viewer's own handle; the core only stores it.
    intptr_t GetHandle() const { return handle; }
    void SetHandle(intptr_t value) { handle = value; }

protected:
    // Index, screen flag, clear flags and values; dest has no handle and no texture (it binds
    // by name).
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Construct(const LuWChar *nodeName, int targetIndex);

    LuRenderableTexture *renderableTexture;
    int index;
    bool renderToScreen;
    bool colorClear;
    bool depthClear;
    uint32_t clearColor;
    float depthClearValue;
    intptr_t handle;
};
