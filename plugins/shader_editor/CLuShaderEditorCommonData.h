// What a shader editor frame shares with its tabs, pages and disassembly view: the frame, the
// effect and its API, and the frame's one disassembly view.
#pragma once

#include <QPointer>
#include <QWidget>

class CLuShaderDisassemblerWindow;
class CLuShaderEditor;
class LuEffect;
class LuShader;

class CLuShaderEditorCommonData
{
public:
    CLuShaderEditorCommonData() = default;
    virtual ~CLuShaderEditorCommonData();

    void SetFrame(CLuShaderEditor *editor) { frame = editor; }
    CLuShaderEditor *GetFrame() const { return frame; }
    // Also decides the API: an effect whose API is exactly "OpenGL" is edited as GLSL.
    void SetEffect(LuEffect *effect);
    LuEffect *GetEffect() const { return effect; }
    bool IsOpenGL() const { return openGL; }
    bool IsDirectX() const { return !openGL; }
    // The frame's current shader; null without a frame.
    LuShader *GetCurrentShader() const;

    // --- the disassembly view ---
    // Makes and shows the view; false (and no view) when it could not show an HLSL shader.
    bool CreateDisassemblyWindow();
    // Closes the view (storing its placement) when it exists and forgets it.
    void DestroyDisassemblyWindow();
    // Creates the view (true) or destroys it (false).
    void ShowDisassembly(bool show);
    bool IsDisassemblyVisible() const;
    // Makes the view reload from the current shader, when it exists.
    void RefreshDisassembly();
    // The view went away by itself (its window was closed).
    void ForgetDisassemblyWindow() { disassembly = nullptr; }
    CLuShaderDisassemblerWindow *GetDisassemblyWindow() const;

private:
    CLuShaderEditor *frame = nullptr;
    LuEffect *effect = nullptr;
    bool openGL = false;
    // The view deletes itself with its MDI child; the pointer follows.
    QPointer<QWidget> disassembly;
};
