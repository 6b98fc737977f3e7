/*
 * Runs the modeless sheet from creation to closing and carries out the pages' actions. Create
 * loads the effect's parameters, fills the pages from them and registers the window with the
 * application. Before storing, generating or setting up passes, ReadPages brings the visited
 * pages' values back into the shared parameters. Closing goes through EndSteps once, guarded by
 * the ended flag, which decides on storing, releases the module and unregisters the window.
 */
#include "CLuFurGeneratorPropertySheet.h"

#include "CLuFurGeneratorPages.h"
#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuFurEffectSetup.h"
#include "LuUiServices.h"
#include "LuUnicode.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

ILuFurSheet *LuCreateFurGeneratorSheet(CLuFurGeneratorModule *module, LuEffect *effect,
                                       QWidget *parent)
{
    if (!module || !effect)
        return nullptr;
    auto *sheet = new CLuFurGeneratorPropertySheet(module, effect, parent);
    // A sheet that fails here was not shown, so it is deleted directly; its destructor runs the
    // closing steps without storing.
    if (!sheet->Create()) {
        delete sheet;
        return nullptr;
    }
    return sheet;
}

CLuFurGeneratorPropertySheet::CLuFurGeneratorPropertySheet(CLuFurGeneratorModule *module,
                                                           LuEffect *target, QWidget *parent)
    : QDialog(parent)
    , parameters(LuDefaultFurParameters())
    , link(module, target)
    , effect(target)
    , effectID(target->GetNodeID())
{
    setObjectName(QStringLiteral("CLuFurGeneratorPropertySheet"));
    // Qt deletes the sheet once it has closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
}

CLuFurGeneratorPropertySheet::~CLuFurGeneratorPropertySheet()
{
    if (!ended)
        EndSteps(false);
}

LuEffect *CLuFurGeneratorPropertySheet::LiveEffect() const
{
    // Looks the effect up by its saved id and compares addresses, so the stored pointer is not
    // dereferenced to find out whether the effect still exists. Without an application the answer
    // is null.
    ILuApplication *app = getLuApp();
    return app && app->FindNode(&effectID) == effect ? effect : nullptr;
}

bool CLuFurGeneratorPropertySheet::Create()
{
    ILuApplication *app = getLuApp();
    if (!app)
        return false;
    // Must come before the pages are filled, as they read these parameters.
    LuLoadFurParameters(effect, &parameters);
    auto *layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("FurGeneratorPages"));
    // Every page's tab shows at once: the sheet is as wide as its four tabs.
    tabs->setUsesScrollButtons(false);
    layout->addWidget(tabs);
    general = new CLuFurGeneratorGeneralPage(this);
    pages = {general, new CLuFurGeneratorEffectPage(this),
             new CLuFurGeneratorShellsAndFinsPage(this),
             new CLuFurGeneratorFurPropertiesPage(this)};
    const char *titles[] = {"General", "Effect Properties", "Shells and Fins", "Fur Properties"};
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i]->LoadParameters();
        tabs->addTab(pages[i], QString::fromLatin1(titles[i]));
    }
    generator.SetProgressReport(this);
    setWindowTitle(QStringLiteral("Fur Generator: ") +
                   QString::fromStdU16String(LuStdString(effect->GetName())));
    // The icon may be null; the window then keeps its default and an empty icon is registered.
    const QIcon *icon = app->GetIcon(1, 0);
    if (icon)
        setWindowIcon(*icon);
    show();
    app->RegisterWindow(this, 1, true, icon ? *icon : QIcon(), false, 0);
    registered = true;
    return true;
}

void CLuFurGeneratorPropertySheet::DetachModule()
{
    link.DetachModule();
    saveOnClose = false;
}

void CLuFurGeneratorPropertySheet::Activate()
{
    show();
    raise();
    setFocus();
    activateWindow();
}

void CLuFurGeneratorPropertySheet::OnNodeRemoved(LuNode *node)
{
    if (ended || !link.IsEditedNodeOrAncestor(node))
        return;
    // Must be cleared before close, which runs the closing steps and would otherwise try to store
    // into the removed effect.
    saveOnClose = false;
    close();
}

void CLuFurGeneratorPropertySheet::UpdateSheetTitle(LuNode *node)
{
    if (ended || node != effect)
        return;
    setWindowTitle(QStringLiteral("Fur Generator: ") +
                   QString::fromStdU16String(LuStdString(effect->GetName())));
    if (ILuApplication *app = getLuApp())
        app->UpdateWindowEntry(this);
}

void CLuFurGeneratorPropertySheet::ReadPages()
{
    for (CLuFurGeneratorPage *page : pages)
        if (page->WasOpened())
            page->UpdateParameters();
}

void CLuFurGeneratorPropertySheet::StoreFurParameters()
{
    if (!LiveEffect())
        return;
    ReadPages();
    if (!LuStoreFurParameters(effect, parameters))
        if (ILuApplication *app = getLuApp())
            app->OutputText(u"Fur Generator: the parameters of effect '%s' cannot be stored: the "
                            u"effect holds another plug-in's data.\n",
                            effect->GetName().GetBuffer());
}

void CLuFurGeneratorPropertySheet::SetProgress(int position)
{
    if (general && general->Progress()) {
        general->Progress()->setValue(position);
        // Paints at once instead of waiting for the event loop, so progress shows while the work
        // is still running.
        general->Progress()->repaint();
    }
}

void CLuFurGeneratorPropertySheet::SetMessage(const std::string &text)
{
    Show(LuUtf8ToUtf16(text));
}

void CLuFurGeneratorPropertySheet::Show(const std::u16string &text)
{
    if (!general || !general->Messages())
        return;
    general->Messages()->setPlainText(QString::fromStdU16String(text));
    general->Messages()->repaint();
}

void CLuFurGeneratorPropertySheet::GenerateFurTextures()
{
    // The effect is not checked here because generating uses just the parameters.
    ReadPages();
    LuGenerateFurTextures(
        parameters, generator, [this](const std::u16string &text) { Show(text); },
        [](const std::u16string &question) {
            return LuGetUiServices()->MessageBox(question, u"Lumora",
                                                 LU_MB_YESNO | LU_MB_ICONQUESTION) == LU_IDYES;
        });
}

void CLuFurGeneratorPropertySheet::SetupRenderPasses()
{
    if (!LiveEffect())
        return;
    ReadPages();
    LuSetupFurRenderPasses(effect, parameters, furThinning, LuFurTemplateBytes(),
                           [this](const std::u16string &text) { Show(text); });
}

void CLuFurGeneratorPropertySheet::done(int result)
{
    // The flag keeps a second call from storing or releasing again.
    if (!ended)
        EndSteps(true);
    QDialog::done(result);
}

void CLuFurGeneratorPropertySheet::EndSteps(bool mayStore)
{
    // Set first, so that title updates and node removals arriving during the steps below are
    // ignored and GetWindowHandle already returns null.
    ended = true;
    // Storing comes before the release, since it depends on the sheet still having its module.
    // After DetachModule, or when the effect was removed, this is skipped.
    if (mayStore && saveOnClose && link.GetModule())
        StoreFurParameters();
    link.ReleaseModule();
    ILuApplication *app = getLuApp();
    // A sheet whose Create stopped early was not registered, so there is nothing to take back.
    if (app && registered)
        app->UnregisterWindow(this);
    registered = false;
}
