// The code editor of HLSL and GLSL pages: the code control with the editor's completion (the
// members of the struct or the components of the vector before a "."), function tips while a
// call is typed, hover tips on intrinsic functions, a context menu to save the code and to show
// the disassembly, and Ctrl+L to delete the caret's line.
#pragma once

#include "CLuShaderCodeControl.h"
#include "LuShaderTipStack.h"

#include <QPoint>

class CLuShaderEditorIntelliTip;
class CLuShaderHLSLCodeFrame;
class ILuUtilDeclParser;

class CLuShaderHLSLCodeEditor final : public CLuShaderCodeControl
{
public:
    explicit CLuShaderHLSLCodeEditor(QWidget *parent);
    // Destroys the parser and the tip window.
    ~CLuShaderHLSLCodeEditor() override;

    // Binds the code frame and makes the parser of the effect's language, the completion
    // images, the hover tips and the tip window.
    void InitCompletion(CLuShaderHLSLCodeFrame *frame);
    // Parses the whole text now.
    void Reparse();
    bool NeedsParse() const { return needsParse; }

    bool OnFillIntelliSenseList(int offset, std::vector<LuMFCIntelliSenseData> &list) override;
    bool OnGetTipText(std::u16string &text) override;
    void OnAfterTextChanged(int offset, const std::u16string &text, bool inserted) override;
    void OnSetCaret() override;
    void EditPopupMenu(QMenu *menu) override;
    LuString<LuWChar> GetCodeTitle() override;

    const LuShaderTipStack &GetTipStack() const { return tips; }
    CLuShaderEditorIntelliTip *GetTipWindow() const { return tipWindow; }
    // Saves the node's code through the save dialog.
    void SaveCode();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool IsOpenGL() const;
    void Apply(LuShaderTipAction action);
    void ShowTopTip(bool move);
    bool LookUpFunction(const std::u16string &name, std::u16string &title,
                        std::vector<std::u16string> &parameters);

    CLuShaderHLSLCodeFrame *codeFrame = nullptr;
    ILuUtilDeclParser *parser = nullptr;
    bool parserIsGLSL = false;
    bool needsParse = true;
    CLuShaderEditorIntelliTip *tipWindow = nullptr;
    LuShaderTipStack tips;
    QPoint lastMouse;
};
