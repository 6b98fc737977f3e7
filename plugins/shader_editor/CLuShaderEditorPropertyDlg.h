// The shader editor's page of the preferences: tab and indent widths, spaces or tab characters,
// and the editor font. Accepting the preferences (the host's LU_WM_COMMAND with LU_IDOK)
// applies the values to every open shader editor at once; they reach the settings file when
// the application closes.
#pragma once

#include "LuShaderEditorSettings.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CLuShaderEditorPropertyDlg final : public QWidget
{
public:
    explicit CLuShaderEditorPropertyDlg(QWidget *parent);
    ~CLuShaderEditorPropertyDlg() override;

    // Fills the controls from the kernel's settings.
    void OnInitDialog();
    // "Select...": the font dialog, started from the edited font.
    void OnSelectFont();
    // Applies the values to the kernel (and so to every open editor).
    void OnOK();

    bool IsFontChanged() const { return fontChanged; }

protected:
    bool event(QEvent *event) override;

private:
    void ShowFont();

    QLineEdit *tabSize = nullptr;
    QLineEdit *indentSize = nullptr;
    QRadioButton *insertSpaces = nullptr;
    QRadioButton *keepTabs = nullptr;
    QLineEdit *fontName = nullptr;
    QLineEdit *fontSize = nullptr;
    QCheckBox *italic = nullptr;
    QCheckBox *bold = nullptr;
    LuShaderFontSpec font;
    bool fontChanged = false;
};
