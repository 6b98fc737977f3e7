/*
 * Writes each edit straight into the render target, giving the undo recorder its call before the
 * node changes and announcing afterwards. Open must run first, because Cancel puts back the
 * snapshot taken there and does nothing without one. The setters do nothing on a null target, and
 * the recorder and owner are optional.
 */
#include "LuRenderTargetEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"

#include <algorithm>

LuRenderTargetEditorModel::LuRenderTargetEditorModel(LuRenderTarget *edited,
                                                     LuEditorModuleHost *plugIn,
                                                     LuEditorUndoRecorder *recorder)
    : target(edited)
    , owner(plugIn)
    , undo(recorder)
{}

void LuRenderTargetEditorModel::Open()
{
    snapshot.Take(target);
}

void LuRenderTargetEditorModel::Announce()
{
    if (owner && target)
        owner->BroadcastThrottled(LU_MSG_NODE_VALUE_CHANGED, target, false);
}

void LuRenderTargetEditorModel::EnableColorClear(bool on)
{
    if (!target)
        return;
    if (undo)
        undo->BeforeChange(target, kColorClear);
    target->EnableColorClear(on);
    Announce();
}

void LuRenderTargetEditorModel::EnableDepthClear(bool on)
{
    if (!target)
        return;
    if (undo)
        undo->BeforeChange(target, kDepthClear);
    target->EnableDepthClear(on);
    Announce();
}

void LuRenderTargetEditorModel::SetClearColor(uint32_t color)
{
    if (!target)
        return;
    if (color != target->GetClearColor()) {
        if (undo)
            undo->BeforeChange(target, kColorButton);
        target->SetClearColor(color);
    }
    Announce();
}

float LuRenderTargetEditorModel::SetDepthClearValue(float value)
{
    if (!target)
        return 0.0f;
    // NaN is the one value unequal to itself, so it becomes 0 before std::clamp, which could not
    // order it. 1.5 is held at 1 and -0.5 at 0.
    const float held = std::clamp(value == value ? value : kMinDepth, kMinDepth, kMaxDepth);
    if (held != target->GetDepthClearValue()) {
        if (undo)
            undo->BeforeChange(target, kDepthValue);
        target->SetDepthClearValue(held);
    }
    Announce();
    return target->GetDepthClearValue();
}

void LuRenderTargetEditorModel::Cancel()
{
    if (!target || !snapshot.IsTaken())
        return;
    // The undo step is taken before the restore, while the node still holds the edited values.
    if (undo)
        undo->Step(target, kCancel);
    snapshot.Restore(target);
    target->Update(LU_NODE_UPDATE_GENERAL, target);
    if (owner)
        owner->BroadcastNow(LU_MSG_NODE_VALUE_CHANGED, target, false);
}

std::u16string LuRenderTargetEditorModel::ColorText(uint32_t color)
{
    // The cast makes colours with the top alpha bit set negative. The digits and sign are plain
    // ASCII, so widening char by char is enough.
    const std::string text = std::to_string(static_cast<int32_t>(color));
    return std::u16string(text.begin(), text.end());
}
