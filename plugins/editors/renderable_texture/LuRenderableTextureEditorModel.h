// The renderable texture editor's edits of one LuRenderableTexture, without a window: a fixed
// size or one that follows the viewport through two ratios, mip-map generation and the pixel
// format, written straight into the node and announced with node updated (1) through the
// library's throttle with a null sender. Out-of-range numbers are clamped, not refused.
#pragma once

#include "LuEditorSnapshot.h"
#include "LuRenderableTexture.h"

#include <functional>
#include <string>

class LuEditorModuleHost;
class LuEditorUndoRecorder;

class LuRenderableTextureEditorModel
{
public:
    // Control ids.
    enum {
        kWidth = 1000,
        kHeight = 1001,
        kFormat = 1002,
        kUseViewport = 1003,
        kMipMaps = 1004,
        kWidthRatio = 1005,
        kHeightRatio = 1007,
        kCancel = 2
    };

    // The formats offered, in list order: Direct3D 9 format codes and their names (37).
    static int GetNumFormats();
    static const char16_t *GetFormatName(int index);
    static unsigned int GetFormatCode(int index);
    // The list entry of a code; 0 ("R8G8B8") for a code not in the list.
    static int GetFormatIndex(unsigned int code);

    LuRenderableTextureEditorModel(LuRenderableTexture *texture, LuEditorModuleHost *owner,
                                   LuEditorUndoRecorder *undo);

    LuRenderableTexture *GetTexture() const { return texture; }
    // Takes the snapshot and remembers the fixed size.
    void Open();

    // A typed width or height: truncated to a whole number; nothing when it is the node's;
    // otherwise 0 or less becomes 1 and 2048 or more 2048. Returns the number the edit then
    // shows (the node's).
    int SetWidth(double typed);
    int SetHeight(double typed);
    // A typed ratio: nothing when it is the node's; below 0.001 becomes 0.001, 2048 or more
    // 2048. Returns the number the edit then shows.
    float SetWidthRatio(float typed);
    float SetHeightRatio(float typed);
    void SetFormat(unsigned int code);
    void SetGenerateMipMaps(bool on);
    // "Use viewport dimensions" checked or unchecked: checking remembers the fixed size (and
    // asks the power-of-two question when neither side is a power of two and mip maps are on);
    // unchecking brings the remembered size back.
    void SetUseViewport(bool checked);
    // The size shown in fixed mode (kept from before the question's promotion).
    int GetSavedWidth() const { return savedWidth; }
    int GetSavedHeight() const { return savedHeight; }
    // Puts the snapshot back and announces it at once.
    void Cancel();

    // The question's text, three lines.
    static std::u16string Pow2QuestionText();

private:
    void Announce();
    bool Change(int field, const std::function<bool()> &change);

    LuRenderableTexture *texture;
    LuEditorModuleHost *owner;
    LuEditorUndoRecorder *undo;
    LuEditorSnapshot<LuRenderableTexture> snapshot;
    int savedWidth = 0;
    int savedHeight = 0;
};
