// The target bar of an HLSL page: the compile target (a list of the five vertex or ten pixel
// targets) and the entry point of the shader. A new target is stored at once and announced, so
// that the viewers build the shader anew; the entry point is stored when its box loses the
// focus. Commit writes only what the user changed, so a target the list does not hold
// ("ps_2_x") stays as it is.
#pragma once

#include <QWidget>

class CLuShaderEditorCommonData;
class CLuShaderPageHLSL;
class LuHLShader;
class LuShader;
class QComboBox;
class QLineEdit;

class CLuShaderHLSLConstantEditor final : public QWidget
{
public:
    explicit CLuShaderHLSLConstantEditor(CLuShaderPageHLSL *page);
    ~CLuShaderHLSLConstantEditor() override;

    // Only for Direct3D effects; placed at (x, y) of the page.
    bool Create(CLuShaderEditorCommonData *commonData, int x, int y);
    void SetShader(LuShader *shader);
    void Commit();
    bool IsModified() const { return modified; }

    QComboBox *GetTargetCombo() const { return targetCombo; }
    QLineEdit *GetEntryPointEdit() const { return entryPoint; }

    // The warning a target brings along ("" for none).
    static const char16_t *TargetWarning(bool pixelShader, const QString &target);

private:
    void FillTargets();
    void OnTargetChosen(int index);
    void OnEntryPointEdited();

    CLuShaderPageHLSL *page;
    CLuShaderEditorCommonData *commonData = nullptr;
    LuHLShader *shader = nullptr;
    QComboBox *targetCombo = nullptr;
    QLineEdit *entryPoint = nullptr;
    bool modified = false;
    // What the user changed since the shader was bound: only that is committed.
    bool targetChanged = false;
    bool entryPointChanged = false;
};
