// The code half of an HLSL or GLSL page: the code editor above a status bar whose left pane
// shows the instruction counts of the last compile and whose right pane the caret's line and
// column.
#pragma once

#include <QWidget>

class CLuShaderEditorCommonData;
class CLuShaderHLSLCodeEditor;
class CLuShaderPageHLSL;
class LuHLShader;
class LuShader;
class QLabel;
struct LuGotoShaderLineData;

class CLuShaderHLSLCodeFrame final : public QWidget
{
public:
    explicit CLuShaderHLSLCodeFrame(CLuShaderPageHLSL *page);
    ~CLuShaderHLSLCodeFrame() override;

    bool Create(CLuShaderEditorCommonData *commonData, const QRect &rect);
    // Binds the shader and loads its code; the page is unmodified afterwards.
    void SetShader(LuShader *shader);
    LuHLShader *GetShader() const { return shader; }
    // Writes the text into the node when it was edited.
    void CommitCode();
    bool IsModified() const;
    void GotoLine(const LuGotoShaderLineData *record);
    // The instruction-count line, then a new parse of the text.
    void Refresh();
    void UpdateInstructionCountLine();
    void UpdateCaretLine();
    void SetEditorModified(bool modified);
    // The editor's text into the node, without touching any modified flag.
    void WriteCodeToNode();

    CLuShaderHLSLCodeEditor *GetEditor() const { return editor; }
    CLuShaderPageHLSL *GetPage() const { return page; }
    QLabel *GetCountPane() const { return countPane; }
    QLabel *GetCaretPane() const { return caretPane; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CLuShaderPageHLSL *page;
    CLuShaderEditorCommonData *commonData = nullptr;
    LuHLShader *shader = nullptr;
    CLuShaderHLSLCodeEditor *editor = nullptr;
    QWidget *statusBar = nullptr;
    QLabel *countPane = nullptr;
    QLabel *caretPane = nullptr;
};
