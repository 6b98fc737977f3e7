// The render target editor's edits of one LuRenderTarget, without a window: whether the colour
// and the depth buffer are cleared, the clear colour (packed 0xAARRGGBB) and the depth clear
// value (0 to 1, the depth buffer's range), written straight into the node and announced with
// value changed (6) through the library's throttle with a null sender.
#pragma once

#include "LuEditorSnapshot.h"
#include "LuRenderTarget.h"

#include <cstdint>
#include <string>

class LuEditorModuleHost;
class LuEditorUndoRecorder;

class LuRenderTargetEditorModel
{
public:
    enum {
        kColorClear = 1004,
        kDepthClear = 1005,
        kColorText = 1006,
        kDepthValue = 1007,
        kColorButton = 1008,
        kCancel = 2
    };
    // The depth buffer's range: a clear value outside it is held at its nearer end.
    static constexpr float kMinDepth = 0.0f;
    static constexpr float kMaxDepth = 1.0f;

    LuRenderTargetEditorModel(LuRenderTarget *target, LuEditorModuleHost *owner,
                              LuEditorUndoRecorder *undo);

    LuRenderTarget *GetTarget() const { return target; }
    void Open();

    void EnableColorClear(bool on);
    void EnableDepthClear(bool on);
    void SetClearColor(uint32_t color);
    // Returns the value the node holds afterwards (held inside 0 to 1).
    float SetDepthClearValue(float value);
    // Puts the snapshot back, lets the node update itself, announces it at once.
    void Cancel();

    // The clear colour as the hidden edit shows it: signed decimal ("%d").
    static std::u16string ColorText(uint32_t color);

private:
    void Announce();

    LuRenderTarget *target;
    LuEditorModuleHost *owner;
    LuEditorUndoRecorder *undo;
    LuEditorSnapshot<LuRenderTarget> snapshot;
};
