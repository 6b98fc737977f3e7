// The General page of the preferences sheet: the time cycle, the texture and model refresh, the
// default media folders, the model orientation and texture origin, the camera reset and the
// docking-layout restore. It reads the preferences from the host when it opens and hands the
// edited record to its apply function when the user confirms after changing something.
#pragma once

#include "CLuPropertyPage.h"
#include "LuGeneralPreferenceData.h"

#include <functional>
#include <string>

class ILuApplication;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CLuGeneralPropertyPage final : public CLuPropertyPage
{
    Q_OBJECT

public:
    typedef std::function<void(const LuGeneralPreferenceData &)> ApplyFunction;

    CLuGeneralPropertyPage(ILuApplication *application, ApplyFunction apply,
                           QWidget *parent = nullptr);

    // Loads the controls from the host (save false), or, when something changed, builds the
    // record from the controls and applies it (save true). False when a folder name does not
    // fit its field (the user is told; nothing is applied).
    bool Exchange(bool save);
    bool OnApply() override;
    bool IsChanged() const { return changed; }

    // Longest folder name the record holds, its trailing separator included.
    static const int kMaxDirectory = 259;

private:
    void UpdateEnabledStates();
    void MarkChanged();
    void Browse(QLineEdit *edit, const char16_t *title);
    // The folder text with its trailing separator; false when it does not fit the record.
    bool DirectoryText(QLineEdit *edit, std::u16string &text);

    ILuApplication *application;
    ApplyFunction apply;
    bool changed = false;
    QCheckBox *restoreDocking;   // 1026
    QLineEdit *timeCycle;        // 1008
    QCheckBox *textureRefresh;   // 1006
    QLabel *texturePeriodLabel;  // 1010
    QLineEdit *texturePeriod;    // 1007
    QCheckBox *modelRefresh;     // 1004
    QLabel *modelPeriodLabel;    // 1009
    QLineEdit *modelPeriod;      // 1005
    QLineEdit *textureDirectory; // 1011
    QLineEdit *modelDirectory;   // 1013
    QComboBox *orientation;      // 1024
    QComboBox *origin;           // 1025
    QCheckBox *resetCamera;      // 1016
};
