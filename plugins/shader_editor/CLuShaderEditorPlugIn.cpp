#include "CLuShaderEditorPlugIn.h"

#include "CLuShaderEditor.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderEditorModule.h"
#include "CLuShaderEditorPropertyDlg.h"
#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGotoShaderLineData.h"
#include "LuShader.h"
#include "LuShaderEditorEditingState.h"
#include "LuUtilWaitCursor.h"

const LuPlugInID LU_PLUGIN_ID_SHADER_EDITOR = {
    0x3c1f5e27, 0x6b2d, 0x4a8e, {0x93, 0x5c, 0x2e, 0x71, 0xd0, 0x4f, 0xa8, 0x16}};

namespace {

void CopyText(LuWChar *to, const LuWChar *from)
{
    int i = 0;
    for (; from[i] && i < LU_PLUGIN_MAX_TEXT - 1; ++i)
        to[i] = from[i];
    to[i] = 0;
}

} // namespace

CLuShaderEditorPlugIn::CLuShaderEditorPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_EDITOR;
    info.plugInID = LU_PLUGIN_ID_SHADER_EDITOR;
    const char16_t *const types[] = {u"LuShader", u"LuHLShader", u"LuHLSLShader", u"LuGLShader"};
    for (int i = 0; i < 4; ++i)
        info.nodeTypes[i] = types[i];
    info.numNodeTypes = 4;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    CopyText(info.api, u"");
    CopyText(info.name, u"Shader Editor");
}

CLuShaderEditorPlugIn::~CLuShaderEditorPlugIn()
{
    // Uninitialize closed the editors; modules left over (a plug-in deleted without it) go.
    CloseAllEditors();
}

bool CLuShaderEditorPlugIn::Initialize()
{
    modules.Init();
    return true;
}

void CLuShaderEditorPlugIn::Uninitialize()
{
    CloseAllEditors();
    modules.Uninitialize();
}

QWidget *CLuShaderEditorPlugIn::MDIClient()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetMDIClientWindow() : nullptr;
}

QWidget *CLuShaderEditorPlugIn::AddPropertyDlg(QWidget *parent)
{
    propertyDlg = nullptr;
    if (!parent)
        return nullptr;
    propertyDlg = new CLuShaderEditorPropertyDlg(parent);
    return propertyDlg;
}

QWidget *CLuShaderEditorPlugIn::OpenEditor(QWidget *parent, LuNode *node)
{
    LuUtilWaitCursor wait;
    LuShader *shader = dynamic_cast<LuShader *>(node);
    if (!shader)
        return nullptr;
    LuShaderEditorOpenState record;
    LuEffect *effect = static_cast<LuEffect *>(shader->GetNodeParent(u"LuEffect"));
    if (LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, false))
        LuLoadEditingState(branch, &record);
    // The requested shader wins over the stored one.
    record.node = shader;
    return OpenEffectWindow(parent, record);
}

CLuShaderEditorModule *CLuShaderEditorPlugIn::FindModule(LuNode *node)
{
    return static_cast<CLuShaderEditorModule *>(modules.GetModule(node));
}

QWidget *CLuShaderEditorPlugIn::OpenEffectWindow(QWidget *parent,
                                                 const LuShaderEditorOpenState &record)
{
    if (!record.node || !record.node->GetNodeParent(u"LuEffect"))
        return nullptr;
    CLuShaderEditorModule *module = FindModule(record.node);
    if (!module) {
        module = new CLuShaderEditorModule(this, record.node);
        // A module whose frame did not come up is not kept: the effect's editor stays openable.
        if (!module->CreateEditorWindow(parent, record)) {
            delete module;
            return nullptr;
        }
        modules.RegisterModule(module);
        ILuApplication *app = getLuApp();
        LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
        LuEffect *effect = static_cast<LuEffect *>(module->GetTopNode());
        if (app && workspace && workspace->GetActiveEffect() != effect) {
            app->CompileEffect(effect);
            // The compile's messages may have closed the new frame (its effect removed).
            module = FindModule(record.node);
            if (!module)
                return nullptr;
        }
    }
    return module->Activate(record.node);
}

void CLuShaderEditorPlugIn::CloseAllEditors()
{
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule();) {
        CLuShaderEditorModule *module = static_cast<CLuShaderEditorModule *>(*it);
        module->CloseWindow();
        delete module;
        it = modules.EraseModuleItr(it);
    }
}

void CLuShaderEditorPlugIn::ReleaseModule(CLuShaderEditorModule *module)
{
    if (!module)
        return;
    modules.UnregisterModule(module);
    delete module;
}

void CLuShaderEditorPlugIn::SetTabSize(int size)
{
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it)
        if (CLuShaderEditor *frame = static_cast<CLuShaderEditorModule *>(*it)->GetFrame())
            frame->SetTabSize(size);
}

void CLuShaderEditorPlugIn::UseSpaceForTabs(bool spaces)
{
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it)
        if (CLuShaderEditor *frame = static_cast<CLuShaderEditorModule *>(*it)->GetFrame())
            frame->UseSpaceForTabs(spaces);
}

void CLuShaderEditorPlugIn::SetIndentSize(int size)
{
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it)
        if (CLuShaderEditor *frame = static_cast<CLuShaderEditorModule *>(*it)->GetFrame())
            frame->SetIndentSize(size);
}

void CLuShaderEditorPlugIn::SetActiveFont(const QFont *font)
{
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it)
        if (CLuShaderEditor *frame = static_cast<CLuShaderEditorModule *>(*it)->GetFrame())
            frame->SetActiveFont(font);
}

void CLuShaderEditorPlugIn::OnGotoShaderLine(const LuGotoShaderLineData *record)
{
    LuShader *shader = record ? dynamic_cast<LuShader *>(record->node) : nullptr;
    if (!shader || FindModule(shader))
        return;
    LuShaderEditorOpenState state;
    LuEffect *effect = static_cast<LuEffect *>(shader->GetNodeParent(u"LuEffect"));
    if (LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, false))
        LuLoadEditingState(branch, &state);
    state.node = shader;
    OpenEffectWindow(MDIClient(), state);
}

void CLuShaderEditorPlugIn::ReopenEditors()
{
    for (const LuShaderEditorOpenState &record : LuCollectEditorsToReopen())
        OpenEffectWindow(MDIClient(), record);
}

int CLuShaderEditorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                          const LuPlugInID *sender)
{
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        LuEditingStateOnNodeRemoved(node);
        break;
    case LU_MSG_NODE_RENAMED:
        LuEditingStateOnNodeRenamed(node, reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_APPLICATION_CLOSING:
        GetShaderEditorKernel().SaveEditorSettings();
        break;
    case LU_MSG_WORKSPACE_LOADED:
        ReopenEditors();
        break;
    case LU_MSG_GOTO_SHADER_LINE:
        OnGotoShaderLine(reinterpret_cast<const LuGotoShaderLineData *>(param1));
        break;
    default:
        break;
    }
    modules.MessageHandler(message, param1, param2, sender);
    return 0;
}
