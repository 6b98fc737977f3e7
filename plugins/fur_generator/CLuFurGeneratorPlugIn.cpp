/*
 * Connects the fur generator to the host and keeps its editor modules. Generate asks the module
 * host for a module on the effect, the module's CreateEditorWindow gets a sheet through the
 * plug-in's factory, and later messages reach the open sheets through the host's Dispatch.
 */
#include "CLuFurGeneratorPlugIn.h"

#include "ILuApplication.h"
#include "LuEditorPlugIn.h"
#include "LuEffect.h"
#include "LuFurGeneratorIDs.h"
#include "LuMessageType.h"

#include <new>

CLuFurGeneratorPlugIn::CLuFurGeneratorPlugIn()
    : host(LU_PLUGIN_ID_FUR_GENERATOR, true)
    , sheetFactory(LuCreateFurGeneratorSheet)
{
    LuEditorSetDescriptor(&info, LU_PLUGIN_TYPE_GENERATOR, LU_PLUGIN_ID_FUR_GENERATOR,
                          {u"LuEffect"}, LU_FUR_GENERATOR_NAME);
}

CLuFurGeneratorPlugIn::~CLuFurGeneratorPlugIn() = default;

bool CLuFurGeneratorPlugIn::Initialize()
{
    host.Init();
    return true;
}

void CLuFurGeneratorPlugIn::Uninitialize()
{
    host.CloseAllEditors();
    host.Uninitialize();
}

ILuFurSheet *CLuFurGeneratorPlugIn::MakeSheet(CLuFurGeneratorModule *module, LuEffect *effect,
                                              QWidget *parent)
{
    // Calling an empty std::function would throw, so a missing factory yields a null sheet
    // instead.
    return sheetFactory ? sheetFactory(module, effect, parent) : nullptr;
}

int CLuFurGeneratorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                          const LuPlugInID *sender)
{
    if (!host.Dispatch(message, param1, param2, sender))
        return 0;
    // The modules see the close message through Dispatch first, while their sheets still exist.
    if (message == LU_MSG_CLOSE_EDITORS)
        host.CloseAllEditors();
    return 0;
}

bool CLuFurGeneratorPlugIn::Generate(LuNode *node, bool silent)
{
    auto *effect = dynamic_cast<LuEffect *>(node);
    if (!effect || silent)
        return true;
    ILuApplication *app = getLuApp();
    LuEditorModule *module =
        host.OpenModule(app ? app->GetMainWindow() : nullptr, effect, [this](LuNode *target) {
            // The cast relies on the host passing back the node given to OpenModule, which the
            // dynamic_cast above has proved to be an effect.
            return new (std::nothrow) CLuFurGeneratorModule(this, static_cast<LuEffect *>(target));
        });
    if (module && module->GetWindow())
        module->GetWindow()->Activate();
    return true;
}

CLuFurGeneratorModule::CLuFurGeneratorModule(CLuFurGeneratorPlugIn *generator, LuEffect *target)
    : LuEditorModule(generator ? &generator->Modules() : nullptr, target)
    , plugIn(generator)
    , effect(target)
{}

CLuFurGeneratorModule::~CLuFurGeneratorModule() = default;

bool CLuFurGeneratorModule::CreateEditorWindow(QWidget *parent, LuNode *)
{
    // A null sheet is still set as the window, and the result is then false.
    ILuFurSheet *sheet = plugIn ? plugIn->MakeSheet(this, effect, parent) : nullptr;
    SetWindow(sheet);
    return sheet && sheet->GetWindowHandle();
}
