// The render target editor's window: colour clear with its colour (a swatch that opens the
// control library's colour picker) and depth clear with its value, in a floating dialog of
// fixed size (155 x 129 dialog units).
#pragma once

#include "CLuFloatingEditorWindow.h"
#include "LuRenderTargetEditorModel.h"

#include <QPointer>

class CColorButton;
class CLuSliderEdit;
class QCheckBox;
class QLineEdit;

class CLuRenderTargetEditorWindow : public CLuFloatingEditorWindow
{
public:
    CLuRenderTargetEditorWindow(LuEditorModule *module, LuRenderTarget *target, QWidget *parent);
    ~CLuRenderTargetEditorWindow() override;

    // Loads the controls, places, shows and registers the dialog. False without a target.
    bool Create();

    const LuRenderTargetEditorModel &Model() const { return model; }
    // The open colour picker, null when none.
    QWidget *ColorPicker() const { return picker.data(); }

protected:
    void OnOK() override;
    void OnCancel() override;
    QWidget *FirstControl() const override;
    bool event(QEvent *event) override;

private:
    // Every control from the node (opening, and message 2227).
    void LoadControls(bool init);
    void PickColor();

    LuRenderTargetEditorModel model;
    uint32_t pickedColor = 0;
    QPointer<QWidget> picker;
    QCheckBox *colorBox = nullptr;
    CColorButton *colorButton = nullptr;
    QLineEdit *colorText = nullptr;
    QCheckBox *depthBox = nullptr;
    CLuSliderEdit *depthEdit = nullptr;
};
