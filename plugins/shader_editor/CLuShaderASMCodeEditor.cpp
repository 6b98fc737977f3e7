/*
 * Ties the assembly text control to its frame. An edit marks the application modified and
 * refreshes the tab text, a caret move refreshes the caret pane, and the context menu gains a save
 * entry. The frame pointer is null until SetFrame is called and also leads to the shader, so it is
 * checked before each use.
 */
#include "CLuShaderASMCodeEditor.h"

#include "CLuShaderASMFrame.h"
#include "CLuShaderEditorKernel.h"
#include "ILuApplication.h"
#include "LuShader.h"
#include "LuShaderFileSave.h"

#include <QMenu>

CLuShaderASMCodeEditor::CLuShaderASMCodeEditor(QWidget *parent)
    : CLuShaderCodeControl(parent)
{
    setObjectName(QStringLiteral("CLuShaderASMCodeEditor"));
}

CLuShaderASMCodeEditor::~CLuShaderASMCodeEditor() = default;

void CLuShaderASMCodeEditor::EditPopupMenu(QMenu *menu)
{
    menu->addSeparator();
    QAction *save = menu->addAction(QStringLiteral("&Save..."));
    connect(save, &QAction::triggered, this, [this] { SaveCode(); });
}

void CLuShaderASMCodeEditor::OnAfterTextChanged(int offset, const std::u16string &text,
                                                bool inserted)
{
    if (ILuApplication *app = getLuApp())
        app->SetModified(true);
    CLuShaderCodeControl::OnAfterTextChanged(offset, text, inserted);
    if (frame)
        frame->UpdateTabText();
}

void CLuShaderASMCodeEditor::OnSetCaret()
{
    if (frame)
        frame->UpdateCaretLine();
    CLuShaderCodeControl::OnSetCaret();
}

LuString<LuWChar> CLuShaderASMCodeEditor::GetCodeTitle()
{
    LuShader *shader = frame ? frame->GetShader() : nullptr;
    return shader ? shader->GetNameChain() : LuString<LuWChar>();
}

void CLuShaderASMCodeEditor::SaveCode()
{
    LuShader *shader = frame ? frame->GetShader() : nullptr;
    // With no shader bound the last argument is false, so the save kind is the one for a shader
    // that is not a pixel shader. The code itself is fetched inside the lambda, when the save asks
    // for it.
    LuSaveShaderTextAs(LuShaderSaveKindOf(false, false, shader && shader->IsPixelShader()),
                       [shader] {
                           LuString<LuWChar> code = GetShaderEditorKernel().CopyShaderCode(shader);
                           return std::u16string(code.GetBuffer(), code.GetLength());
                       });
}
