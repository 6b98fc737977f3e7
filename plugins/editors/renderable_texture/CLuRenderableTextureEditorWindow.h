// The renderable texture editor's window: fixed width and height, "Use viewport dimensions"
// with the two viewport ratios, "Auto-Generate Mip Map" and the pixel format, in a floating
// dialog of fixed size (136 x 202 dialog units). A typed number is committed when its edit loses
// the focus (or on Enter, which keeps the dialog open).
#pragma once

#include "CLuFloatingEditorWindow.h"
#include "LuRenderableTextureEditorModel.h"

class CLuNumericEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class CLuRenderableTextureEditorWindow : public CLuFloatingEditorWindow
{
public:
    CLuRenderableTextureEditorWindow(LuEditorModule *module, LuRenderableTexture *texture,
                                     QWidget *parent);
    ~CLuRenderableTextureEditorWindow() override;

    // Loads the controls, places the dialog where the texture's editor last stood (or where
    // the window system puts it), shows and registers it. False without a texture.
    bool Create();

    const LuRenderableTextureEditorModel &Model() const { return model; }

protected:
    void OnCancel() override;
    QWidget *FirstControl() const override;
    // Enter keeps the dialog open only in the four numeric edits (it commits the number there);
    // on the check boxes and the format list it closes the dialog as OK does.
    bool IsValueField(QWidget *widget) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadControls();
    void EnableForMode();
    void Commit(QObject *edit);

    LuRenderableTextureEditorModel model;
    bool closing = false;
    CLuNumericEdit *widthEdit = nullptr;
    CLuNumericEdit *heightEdit = nullptr;
    QCheckBox *viewportBox = nullptr;
    QGroupBox *ratioGroup = nullptr;
    QLabel *ratioWidthLabel = nullptr;
    QLabel *ratioHeightLabel = nullptr;
    CLuNumericEdit *widthRatioEdit = nullptr;
    CLuNumericEdit *heightRatioEdit = nullptr;
    QCheckBox *mipMapBox = nullptr;
    QComboBox *formatList = nullptr;
};
