// The contract every shader page fulfils: one page edits the code of one shader node, inside the
// pass tab of its pass. The frame and the tabs talk to pages only through these operations;
// CLuShaderPageHLSL (HLSL and GLSL) and CLuShaderPageASM (assembly) implement them.
#pragma once

#include "LuString.h"

#include <QWidget>

class CLuShaderEditorCommonData;
class CLuShaderPassTab;
class LuNode;
class LuSampler;
class LuShader;
class LuShaderConstant;
struct LuGotoShaderLineData;
class QFont;

// Whether a compile that ended for node (an effect, a pass or a shader; null: all effects)
// compiled the shader.
bool LuCompileReached(const LuNode *node, const LuShader *shader);

class CLuShaderPage : public QWidget
{
public:
    CLuShaderPage() = default;
    ~CLuShaderPage() override = default;

    // 1: once, by the tab, after commonData was set; false when the page could not be made.
    virtual bool Create(CLuShaderPassTab *tab) = 0;
    // 2: once, after Create: binds the shader and loads its code.
    virtual void SetShader(LuShader *shader) = 0;
    // 3: whether the page edits high-level code (a page fits a shader of the same kind).
    virtual bool IsHighLevel() = 0;
    // 4: writes the edited text (and target, entry point) into the node.
    virtual void CommitChanges() = 0;
    // 5: right after the tab rebuilt its items.
    virtual void OnStructureChanged(LuNode *changed, LuNode *removed) = 0;
    // 6: focuses the text and marks the record's line.
    virtual void GotoLine(const LuGotoShaderLineData *record) = 0;
    // 7: a compile ended (node: what was compiled, or null); a compile of the page's shader
    // takes the error line's mark away.
    virtual void OnNodeChanged(LuNode *node) = 0;
    // 8, 9
    virtual void SetModified(bool modified) = 0;
    virtual bool IsModified() = 0;
    // 10, 11
    virtual void SetActive(bool active, bool withFocus) = 0;
    virtual bool IsActive() = 0;
    // 12 to 21: node messages, as the frame passes them on.
    virtual void OnVariableAdded(LuNode *variable) = 0;
    virtual void UpdateInstructionCount() = 0;
    virtual void OnVariableRenamed(LuNode *variable, const LuString<LuWChar> *previousName) = 0;
    virtual void OnValueChanged(LuNode *node) = 0;
    virtual void OnShaderValueChanged(LuShader *shader) = 0;
    virtual void OnShaderUpdated(LuShader *shader) = 0;
    virtual void OnShaderConstantAdded(LuShaderConstant *constant) = 0;
    virtual void OnSamplerAdded(LuSampler *sampler) = 0;
    virtual void BeginMessageBlock() = 0;
    virtual void EndMessageBlock() = 0;
    // 22 to 25: the editor settings, passed to the text control while it exists.
    virtual void SetTabSize(int size) = 0;
    virtual void UseSpaceForTabs(bool spaces) = 0;
    virtual void SetIndentSize(int size) = 0;
    virtual void SetActiveFont(const QFont *font) = 0;

    // The frame's shared state; set by the tab before Create.
    CLuShaderEditorCommonData *commonData = nullptr;
    // The shader shown; null until SetShader.
    LuShader *shader = nullptr;
};
