// The disassembly view of a shader editor frame: in an MDI child of its own, read-only, the
// assembly the Direct3D preview's last compile made of the HLSL shader being edited, with its
// instruction counts. It follows the frame's current page and closes itself when that page does
// not show an HLSL shader.
#pragma once

#include "CLuShaderCodeControl.h"

#include <QPointer>
#include <QWidget>

class CLuShaderDisassemblerWindow;
class CLuShaderEditorCommonData;
class LuHLSLShader;
class QLabel;

class CLuShaderDisassemblerCodeEditor final : public CLuShaderCodeControl
{
public:
    explicit CLuShaderDisassemblerCodeEditor(CLuShaderDisassemblerWindow *view);

    void EditPopupMenu(QMenu *menu) override;
    void OnSetCaret() override;
    LuString<LuWChar> GetCodeTitle() override;

private:
    CLuShaderDisassemblerWindow *view;
};

class CLuShaderDisassemblerWindow final : public QWidget
{
public:
    CLuShaderDisassemblerWindow();
    // Unregisters the MDI child and, unless the frame closed the view, tells the frame's
    // common data that the view is gone.
    ~CLuShaderDisassemblerWindow() override;

    // Makes and shows the view in a new MDI child at the stored placement (300 by 300 at the
    // MDI area's origin without one). False when it could not show an HLSL shader; the MDI
    // child made on the way is closed again.
    bool Create(CLuShaderEditorCommonData *commonData);
    // Stores the placement and closes the MDI child; the view is deleted with it.
    void Close();
    // Title, text and counts from the frame's current shader; closes the view when that is not
    // an HLSL shader.
    void Refresh();
    void SetActiveFont(const QFont *font);
    void SetTitle(const std::u16string &title);
    void UpdateCaretLine();
    // Saves the shown text through the save dialog.
    void SaveText();

    // The window whose placement is stored: the MDI sub-window.
    QWidget *PlacedWindow() const;
    QWidget *GetMDIChild() const { return mdiChild; }
    CLuShaderDisassemblerCodeEditor *GetEditor() const { return editor; }
    QLabel *GetCountPane() const { return countPane; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateInstructionCountLine(LuHLSLShader *shader);
    void DestroyMDIChild();

    CLuShaderEditorCommonData *commonData = nullptr;
    QPointer<QWidget> mdiChild;
    CLuShaderDisassemblerCodeEditor *editor = nullptr;
    QWidget *statusBar = nullptr;
    QLabel *countPane = nullptr;
    QLabel *caretPane = nullptr;
};
