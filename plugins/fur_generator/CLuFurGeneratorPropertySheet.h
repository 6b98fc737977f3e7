// The fur generator's modeless property sheet, "Fur Generator: " and the effect's name: the
// pages General, Effect Properties, Shells and Fins and Fur Properties over the effect's fur
// parameters. The host knows it as a dialog (its keys go to it first) and lists it in the
// Window menu.
//
// Closing: when the sheet still has its module as it closes, it stores the parameters (unless
// it closes because its effect went) and hands the module back to the plug-in; closed by the
// module (editors closed) it stores nothing.
#pragma once

#include "CLuFurGeneratorPlugIn.h"
#include "LuEditorWindowLink.h"
#include "LuFurParameters.h"
#include "LuFurTextureGenerator.h"
#include "LuNodeID.h"

#include <QDialog>

class CLuFurGeneratorEffectPage;
class CLuFurGeneratorFurPropertiesPage;
class CLuFurGeneratorGeneralPage;
class CLuFurGeneratorPage;
class CLuFurGeneratorShellsAndFinsPage;
class QTabWidget;

class CLuFurGeneratorPropertySheet final : public QDialog, public ILuFurSheet, public ILuFurProgress
{
public:
    CLuFurGeneratorPropertySheet(CLuFurGeneratorModule *module, LuEffect *effect, QWidget *parent);
    // The closing steps when nobody ran them (the host deleted the window), storing nothing.
    ~CLuFurGeneratorPropertySheet() override;

    // Loads the effect's parameters, builds the pages, shows the sheet and registers it with
    // the host.
    bool Create();

    // --- ILuEditorWindow ---
    QWidget *GetWindowHandle() override { return ended ? nullptr : this; }
    // The module lets go: closing the sheet stores nothing from now on.
    void DetachModule() override;
    void CloseEditor() override { close(); }
    // Focus, then the active window.
    void Activate() override;
    void Refresh(LuNode *node) override { UpdateSheetTitle(node); }
    // The effect or one of its ancestors went: the sheet closes without storing.
    void OnNodeRemoved(LuNode *node) override;
    void OnNodeRenamed(LuNode *node) override { UpdateSheetTitle(node); }
    void OnSaveState() override { StoreFurParameters(); }
    void StoreFurParameters() override;

    // --- ILuFurProgress: the General page's progress bar and messages ---
    void SetProgress(int position) override;
    void SetMessage(const std::string &text) override;
    void Show(const std::u16string &text);

    // The pages' actions and what they edit.
    void GenerateFurTextures();
    void SetupRenderPasses();
    void ReadPages();
    LuEffect *GetEffect() const { return effect; }
    LuEditorModuleHost *GetOwner() const { return link.GetOwner(); }
    LuFurParameters parameters;
    // The Effect page's "Fur Thinning" (not stored; unchecked whenever the page opens).
    bool furThinning = false;

protected:
    // Every way of closing the sheet (its close button, Escape, the module's close) ends here.
    void done(int result) override;

private:
    void UpdateSheetTitle(LuNode *node);
    void EndSteps(bool mayStore);
    LuEffect *LiveEffect() const;

    LuEditorWindowLink link;
    LuEffect *effect;
    LuNodeID effectID;
    bool saveOnClose = true;
    bool ended = false;
    bool registered = false;
    LuFurTextureGenerator generator;
    QTabWidget *tabs = nullptr;
    CLuFurGeneratorGeneralPage *general = nullptr;
    std::vector<CLuFurGeneratorPage *> pages;
};
