// The inside of an assembly page: a splitter with the constant register list above (a third of
// the height, at least 40 pixels) and the assembly code control below, and the status bar with
// the instruction counts and the caret position under both.
#pragma once

#include <QWidget>

class CLuShaderASMCodeEditor;
class CLuShaderASMConstantEditor;
class CLuShaderEditorCommonData;
class CLuShaderPageASM;
class LuNode;
class LuShader;
class QLabel;
class QSplitter;
struct LuGotoShaderLineData;

class CLuShaderASMFrame final : public QWidget
{
public:
    explicit CLuShaderASMFrame(CLuShaderPageASM *page);
    ~CLuShaderASMFrame() override;

    bool Create(CLuShaderEditorCommonData *commonData, const QRect &rect);
    // Binds the shader: the constant rows, the text when it differs from the control's, and
    // an unmodified page.
    void SetShader(LuShader *shader);
    LuShader *GetShader() const { return shader; }
    void CommitCode();
    void SetEditorModified(bool modified);
    bool IsModified() const;
    void GotoLine(const LuGotoShaderLineData *record);
    // The counts of the control's text at the version the node's committed code declares.
    void UpdateInstructionCountLine();
    void UpdateCaretLine();
    void UpdateTabText();

    // Forwarders to the constant list.
    void OnStructureChanged(LuNode *changed, LuNode *removed);
    void OnVariableAdded(LuNode *node);
    void OnVariableRenamed(LuNode *node);
    void OnValueChanged(LuNode *node);
    void RefreshAllRows();

    CLuShaderASMCodeEditor *GetCodeEditor() const { return codeEditor; }
    CLuShaderASMConstantEditor *GetConstantEditor() const { return constantEditor; }
    CLuShaderPageASM *GetPage() const { return page; }
    QLabel *GetCountPane() const { return countPane; }
    QLabel *GetCaretPane() const { return caretPane; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CLuShaderPageASM *page;
    CLuShaderEditorCommonData *commonData = nullptr;
    LuShader *shader = nullptr;
    QSplitter *splitter = nullptr;
    CLuShaderASMConstantEditor *constantEditor = nullptr;
    CLuShaderASMCodeEditor *codeEditor = nullptr;
    QWidget *statusBar = nullptr;
    QLabel *countPane = nullptr;
    QLabel *caretPane = nullptr;
};
