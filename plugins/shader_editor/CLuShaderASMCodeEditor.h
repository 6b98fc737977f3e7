// The assembly code control of an assembly page; its context menu saves the shader's code.
#pragma once

#include "CLuShaderCodeControl.h"

class CLuShaderASMFrame;

class CLuShaderASMCodeEditor final : public CLuShaderCodeControl
{
public:
    explicit CLuShaderASMCodeEditor(QWidget *parent);
    ~CLuShaderASMCodeEditor() override;

    void SetFrame(CLuShaderASMFrame *owner) { frame = owner; }

    void EditPopupMenu(QMenu *menu) override;
    void OnAfterTextChanged(int offset, const std::u16string &text, bool inserted) override;
    void OnSetCaret() override;
    LuString<LuWChar> GetCodeTitle() override;
    // Saves the node's code (not the control's text) through the save dialog.
    void SaveCode();

private:
    CLuShaderASMFrame *frame = nullptr;
};
