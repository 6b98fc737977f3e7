// The page of a high-level shader: HLSL in Direct3D effects (with the target bar for the compile
// target and entry point above the code), GLSL in OpenGL effects (code only). Edited text stays
// in the page until it is committed. A shader updated inside a host message block is reloaded
// once, at the block's end, and only when its code differs from the page's text.
#pragma once

#include "CLuShaderPage.h"

class CLuShaderHLSLCodeFrame;
class CLuShaderHLSLConstantEditor;

class CLuShaderPageHLSL final : public CLuShaderPage
{
public:
    CLuShaderPageHLSL();
    ~CLuShaderPageHLSL() override;

    bool Create(CLuShaderPassTab *tab) override;
    void SetShader(LuShader *shader) override;
    bool IsHighLevel() override { return true; }
    void CommitChanges() override;
    void OnStructureChanged(LuNode *, LuNode *) override {}
    void GotoLine(const LuGotoShaderLineData *record) override;
    void OnNodeChanged(LuNode *node) override;
    void SetModified(bool modified) override;
    bool IsModified() override;
    void SetActive(bool active, bool withFocus) override;
    bool IsActive() override { return active; }
    void OnVariableAdded(LuNode *) override {}
    void UpdateInstructionCount() override;
    void OnVariableRenamed(LuNode *, const LuString<LuWChar> *) override {}
    void OnValueChanged(LuNode *) override {}
    void OnShaderValueChanged(LuShader *shader) override;
    void OnShaderUpdated(LuShader *shader) override;
    void OnShaderConstantAdded(LuShaderConstant *) override {}
    void OnSamplerAdded(LuSampler *) override {}
    void BeginMessageBlock() override;
    void EndMessageBlock() override;
    void SetTabSize(int size) override;
    void UseSpaceForTabs(bool spaces) override;
    void SetIndentSize(int size) override;
    void SetActiveFont(const QFont *font) override;

    CLuShaderPassTab *GetTab() const { return tab; }
    CLuShaderHLSLConstantEditor *GetTargetBar() const { return targetBar; }
    CLuShaderHLSLCodeFrame *GetCodeFrame() const { return codeFrame; }
    // The tab's item follows the page's modified state.
    void UpdateTabText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CLuShaderPassTab *tab = nullptr;
    CLuShaderHLSLConstantEditor *targetBar = nullptr;
    CLuShaderHLSLCodeFrame *codeFrame = nullptr;
    bool active = false;
    bool reloadPending = false;
    bool inMessageBlock = false;
};
