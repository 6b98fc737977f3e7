// The page of an assembly shader: the constant register list above the assembly text, with the
// instruction counts and the caret position below. Text edits stay in the page until they are
// committed; links between registers and variables are written to the shader at once.
#pragma once

#include "CLuShaderPage.h"

class CLuShaderASMFrame;

class CLuShaderPageASM final : public CLuShaderPage
{
public:
    CLuShaderPageASM();
    ~CLuShaderPageASM() override;

    bool Create(CLuShaderPassTab *tab) override;
    void SetShader(LuShader *shader) override;
    bool IsHighLevel() override { return false; }
    void CommitChanges() override;
    void OnStructureChanged(LuNode *changed, LuNode *removed) override;
    void GotoLine(const LuGotoShaderLineData *record) override;
    void OnNodeChanged(LuNode *node) override;
    void SetModified(bool modified) override;
    bool IsModified() override;
    void SetActive(bool active, bool withFocus) override;
    bool IsActive() override { return active; }
    void OnVariableAdded(LuNode *variable) override;
    void UpdateInstructionCount() override {}
    void OnVariableRenamed(LuNode *variable, const LuString<LuWChar> *previousName) override;
    void OnValueChanged(LuNode *node) override;
    void OnShaderValueChanged(LuShader *shader) override;
    void OnShaderUpdated(LuShader *shader) override;
    void OnShaderConstantAdded(LuShaderConstant *constant) override;
    void OnSamplerAdded(LuSampler *sampler) override;
    void BeginMessageBlock() override {}
    void EndMessageBlock() override {}
    void SetTabSize(int size) override;
    void UseSpaceForTabs(bool spaces) override;
    void SetIndentSize(int size) override;
    void SetActiveFont(const QFont *font) override;

    CLuShaderPassTab *GetTab() const { return tab; }
    CLuShaderASMFrame *GetFrame() const { return frame; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CLuShaderPassTab *tab = nullptr;
    CLuShaderASMFrame *frame = nullptr;
    bool active = false;
};
