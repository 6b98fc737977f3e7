// The four pages of the fur generator's sheet. Each shows its part of the sheet's parameters
// when the sheet opens and reads its controls back (UpdateParameters) whenever the sheet needs
// them: before generating, before setting up the passes, and when storing. A page the user has
// never opened reads nothing back: its controls may not hold a stored value (a width no list
// item shows), which must not replace the value.
#pragma once

#include <QWidget>

class CLuFurGeneratorPropertySheet;
class CLuSliderEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

class CLuFurGeneratorPage : public QWidget
{
public:
    explicit CLuFurGeneratorPage(CLuFurGeneratorPropertySheet *sheet);
    // Shows the sheet's parameters.
    virtual void LoadParameters() = 0;
    // Reads the controls into the sheet's parameters.
    virtual void UpdateParameters() = 0;
    // Whether the page has been shown (its controls are then the user's).
    bool WasOpened() const { return opened; }

protected:
    void showEvent(QShowEvent *event) override;

    CLuFurGeneratorPropertySheet *sheet;

private:
    bool opened = false;
};

// "General": output folder (with "Browse..."), file name prefix, the two actions, the messages
// and the progress bar.
class CLuFurGeneratorGeneralPage final : public CLuFurGeneratorPage
{
public:
    explicit CLuFurGeneratorGeneralPage(CLuFurGeneratorPropertySheet *sheet);
    void LoadParameters() override;
    void UpdateParameters() override;
    QPlainTextEdit *Messages() const { return messages; }
    QProgressBar *Progress() const { return progress; }

private:
    void Browse();
    void SetupRenderPasses();

    QLineEdit *directory = nullptr;
    QLineEdit *prefix = nullptr;
    QPlainTextEdit *messages = nullptr;
    QProgressBar *progress = nullptr;
};

// "Effect Properties": the number of shells and the settings the fur shader reads at once.
class CLuFurGeneratorEffectPage final : public CLuFurGeneratorPage
{
public:
    explicit CLuFurGeneratorEffectPage(CLuFurGeneratorPropertySheet *sheet);
    void LoadParameters() override;
    void UpdateParameters() override;

protected:
    // A slider edit's change (its command message) edits the effect's variables at once.
    bool event(QEvent *event) override;

private:
    void FlagClicked(const char16_t *variable, bool checked);

    CLuSliderEdit *shells = nullptr;
    QCheckBox *anisotropic = nullptr;
    QCheckBox *colorSourcing = nullptr;
    QCheckBox *furThinning = nullptr;
    CLuSliderEdit *tilingU = nullptr;
    CLuSliderEdit *tilingV = nullptr;
    CLuSliderEdit *finTiling = nullptr;
    CLuSliderEdit *furLength = nullptr;
    bool opened = false;
};

// "Shells and Fins": hair counts and texture sizes.
class CLuFurGeneratorShellsAndFinsPage final : public CLuFurGeneratorPage
{
public:
    explicit CLuFurGeneratorShellsAndFinsPage(CLuFurGeneratorPropertySheet *sheet);
    void LoadParameters() override;
    void UpdateParameters() override;

private:
    CLuSliderEdit *hairs = nullptr;
    CLuSliderEdit *finHairs = nullptr;
    QComboBox *width = nullptr;
    QComboBox *height = nullptr;
    QComboBox *depth = nullptr;
    QComboBox *finWidth = nullptr;
    QComboBox *finHeight = nullptr;
};

// "Fur Properties": the means and deviations of the hair statistics and hole filling.
class CLuFurGeneratorFurPropertiesPage final : public CLuFurGeneratorPage
{
public:
    explicit CLuFurGeneratorFurPropertiesPage(CLuFurGeneratorPropertySheet *sheet);
    void LoadParameters() override;
    void UpdateParameters() override;

private:
    CLuSliderEdit *edits[14] = {};
    QCheckBox *holeFilling = nullptr;
};
