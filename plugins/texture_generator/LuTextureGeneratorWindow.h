// The texture generator's window: an MDI child of the host. The upper strip holds the
// generation settings (format, entry point, size, mip maps) and the buttons "Generate Texture"
// and "Compile Shader"; below it the HLSL code control holds the texture function. One window
// exists per texture; the host lists it in its Window menu.
//
// Ending the window: whoever ends it (the user closing its frame, the module's CloseEditor, the
// texture's removal or its new file) runs the same steps once: store the frame's placement,
// unregister the frame from the host, ask whether unsaved settings should be stored (only when
// the user closed it and the module is still attached), and hand the module back to the plug-in.
// The frame then goes once the event loop runs again.
#pragma once

#include "ILuTextureGeneratorWindow.h"
#include "LuEditorWindowLink.h"
#include "LuNodeID.h"

#include <QPointer>
#include <QWidget>

class LuMFCShaderEditorTextCtrl;
class LuTextureGeneratorModule;
class LuTextureVariable;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QScrollArea;

class LuTextureGeneratorWindow final : public QWidget, public ILuTextureGeneratorWindow
{
    Q_OBJECT

public:
    LuTextureGeneratorWindow(LuTextureGeneratorModule *module, LuTextureVariable *texture);
    // The ending steps when nobody ran them (the host deleted the frame), without a question.
    ~LuTextureGeneratorWindow() override;

    // Makes the MDI frame, restores its placement, builds the controls from the texture's
    // settings and registers the frame with the host. False when the host gives no frame.
    bool Create();

    // --- ILuEditorWindow ---
    QWidget *GetWindowHandle() override { return ended ? nullptr : this; }
    void DetachModule() override { link.DetachModule(); }
    // The module let go: the window ends without a question.
    void CloseEditor() override;
    // Brings the frame to the front and puts the focus on the code.
    void Activate() override;
    // A texture that got a file is no longer generated: its generator data goes and the window
    // closes.
    void Refresh(LuNode *node) override;
    // The texture or one of its ancestors went: the window closes without a question.
    void OnNodeRemoved(LuNode *node) override;
    void OnNodeRenamed(LuNode *node) override;

    // --- ILuTextureGeneratorWindow ---
    void ReadControls() override;
    const LuTextureGeneratorSettings &Settings() const override { return settings; }
    bool SaveWindowPlacement() override;
    bool HighlightErrorLine(const LuGotoShaderLineData *record) override;
    void GeneratorDataStored() override;

    LuMFCShaderEditorTextCtrl *GetCodeControl() const { return code; }

protected:
    // The edit commands of the host (undo, redo, cut, copy, paste, select all) go to the code
    // while it has the focus; the others go on to the host.
    bool event(QEvent *event) override;
    // Enter never closes the window and never generates: in the edits and the code it does
    // nothing, elsewhere it reads the controls.
    void keyPressEvent(QKeyEvent *event) override;
    // The user closing the frame's sub-window ends the window, with the question.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The settings strip keeps its height; narrower than it, it scrolls sideways.
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    void FillControls();
    void SetUpCodeControl();
    void UpdateTitle();
    // The strip's area as high as the strip, with room for its scroll bar when it needs one.
    void FitStripArea();
    void OnGenerate();
    void OnCompile();
    void OnFormatChanged(int index);
    void OnMipmapChanged(int index);
    // The ending steps; ask: the question about unsaved settings may be asked.
    void EndSteps(bool ask);
    // The ending steps, then the frame goes.
    void DestroyFrame();
    // The texture while it is still the node the window was made for.
    LuTextureVariable *LiveTexture() const;
    QMdiSubWindow *SubWindow() const;

    LuEditorWindowLink link;
    LuTextureVariable *texture;
    LuNodeID textureID;
    LuTextureGeneratorSettings settings;
    QPointer<QWidget> frame;
    QPointer<QMdiSubWindow> subWindow;
    bool skipPrompt = false;
    bool ended = false;
    // Whether the texture held the generator's settings when the window last knew of it.
    bool generated = false;
    QWidget *registeredFrame = nullptr; // the host's key while the frame is registered

    QComboBox *formatCombo = nullptr;
    QLineEdit *entryEdit = nullptr;
    QLineEdit *widthEdit = nullptr;
    QLineEdit *heightEdit = nullptr;
    QLineEdit *depthEdit = nullptr;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QLabel *depthLabel = nullptr;
    QComboBox *mipmapCombo = nullptr;
    QPushButton *generateButton = nullptr;
    QPushButton *compileButton = nullptr;
    QWidget *strip = nullptr;
    QScrollArea *stripArea = nullptr;
    QWidget *codeHost = nullptr;
    LuMFCShaderEditorTextCtrl *code = nullptr;
};
