// Which handler of the viewer each host message and each key reaches. The manager implements the
// handlers; the tables below are the one place that decides which runs, so tests drive them with
// a handler that counts calls.
#pragma once

#include <cstdint>

class LuNode;

class ILuPreviewDx9Handlers
{
public:
    virtual ~ILuPreviewDx9Handlers() = default;

    // --- host messages ---
    // Updated, added, renamed, value changed, model orientation, texture origin (1, 4, 5, 6, 9,
    // 10); node is never null.
    virtual void OnNodeChanged(LuNode *node, int message) = 0;
    // Removing and removed (2, 3); node is never null.
    virtual void OnNodeAddedOrRemoved(LuNode *node) = 0;
    virtual void OnSemanticChanged() = 0;          // 8
    virtual void OnMessageBlockEnd() = 0;          // 12
    virtual void Cleanup(int mode) = 0;            // 31, 36: mode 0; 46, 52 without a D3D effect: 1
    virtual void OnWorkspaceReset() = 0;           // 32, 33
    virtual bool HasDevice() = 0;                  // asked by 46 and 52 before an effect is shown
    virtual void ShowEffect(LuNode *effect) = 0;   // 46, 52 with a D3D effect and a device
    virtual void ReloadTextures() = 0;             // 47
    virtual void ReloadModels() = 0;               // 48
    virtual void CompileShaders(LuNode *node) = 0; // 49
    virtual void SetCameraMode(int mode) = 0;      // 53
    virtual void ResetCamera() = 0;                // 54
    virtual void ReadBack(LuNode *texture) = 0;    // 55 with a renderable texture
    virtual void OnWindowsTiled() = 0;             // 63, 64

    // --- keys ---
    virtual void RequestFrame() = 0;      // space
    virtual void ToggleTriad() = 0;       // A
    virtual void ToggleBoundingBox() = 0; // B
    virtual void ShowHelp() = 0;          // H
    virtual void RequestSnapshot() = 0;   // I
    virtual void TogglePassArray() = 0;   // P
    virtual void ToggleThumbnails() = 0;  // R
    virtual void ToggleStatistics() = 0;  // S
    virtual void RebuildAll() = 0;        // U
    // M and T reload like messages 48 and 47.
};

// The manager's answer to a host message: 1 unless stated otherwise (0 for 46 and 52 without a
// device, for 55 with anything but a renderable texture).
int LuPreviewDispatchMessage(ILuPreviewDx9Handlers &handlers, int message, intptr_t param1,
                             intptr_t param2);
// A key press (the virtual key: upper-case letters and the space bar); other keys do nothing.
// True when the key is one of the viewer's.
bool LuPreviewDispatchKey(ILuPreviewDx9Handlers &handlers, int key);
