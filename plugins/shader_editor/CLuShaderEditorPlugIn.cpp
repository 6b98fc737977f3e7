/*
 * Opens shader editors and routes the host's messages to them. OpenEditor, the goto message and
 * the reopening after a workspace load each hand an open-state record to OpenEffectWindow, which
 * finds or makes the module of the effect and activates it. Setting changes from the kernel reach
 * the open frames through ForEachFrame. MessageHandler does the plug-in's own work first and
 * dispatches afterwards, so an editor opened by a message can still receive that message.
 */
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

CLuShaderEditorPlugIn::CLuShaderEditorPlugIn()
    : LuEditorPlugIn(LU_PLUGIN_ID_SHADER_EDITOR,
                     {u"LuShader", u"LuHLShader", u"LuHLSLShader", u"LuGLShader"}, u"Shader Editor",
                     false)
{}

CLuShaderEditorPlugIn::~CLuShaderEditorPlugIn() = default;

// The record made here names only the shader; stored placements are read on the other path, in
// OpenEditor.
LuEditorModule *CLuShaderEditorPlugIn::CreateModule(LuNode *node)
{
    LuShader *shader = dynamic_cast<LuShader *>(node);
    if (!shader)
        return nullptr;
    CLuShaderEditorModule *module = new CLuShaderEditorModule(&host, shader);
    LuShaderEditorOpenState record;
    record.node = shader;
    module->SetOpenState(record);
    return module;
}

QWidget *CLuShaderEditorPlugIn::MDIClient()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetMDIClientWindow() : nullptr;
}

QWidget *CLuShaderEditorPlugIn::AddPropertyDlg(QWidget *parent)
{
    // Cleared first, so a call without a parent leaves no pointer to an earlier dialog.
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
    // Without a settings branch the record keeps its default values, and the editor still opens.
    if (LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, false))
        LuLoadEditingState(branch, &record);
    // The requested shader wins over the stored one.
    record.node = shader;
    return OpenEffectWindow(parent, record);
}

CLuShaderEditorModule *CLuShaderEditorPlugIn::FindModule(LuNode *node)
{
    return static_cast<CLuShaderEditorModule *>(host.FindModule(node));
}

CLuShaderEditor *CLuShaderEditorPlugIn::FindFrame(LuNode *node)
{
    CLuShaderEditorModule *module = FindModule(node);
    return module ? module->GetFrame() : nullptr;
}

QWidget *CLuShaderEditorPlugIn::OpenEffectWindow(QWidget *parent,
                                                 const LuShaderEditorOpenState &record)
{
    // A shader outside an effect is turned away, because the module's top node and the compile
    // below both need the effect.
    if (!record.node || !record.node->GetNodeParent(u"LuEffect"))
        return nullptr;
    // Asked before OpenModule, since afterwards a module is there in either case and a new editor
    // could not be told from a reused one.
    bool existed = FindModule(record.node) != nullptr;
    CLuShaderEditorModule *module =
        static_cast<CLuShaderEditorModule *>(host.OpenModule(parent, record.node, [&](LuNode *) {
            // Built from the record's own shader, so the module and its open state name the same
            // node.
            CLuShaderEditorModule *made = new CLuShaderEditorModule(&host, record.node);
            made->SetOpenState(record);
            return made;
        }));
    if (!module)
        return nullptr;
    if (!existed) {
        ILuApplication *app = getLuApp();
        LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
        LuEffect *effect = static_cast<LuEffect *>(module->GetTopNode());
        // Only a newly made editor gets here, and the effect is compiled only when it is not the
        // workspace's active one.
        if (app && workspace && workspace->GetActiveEffect() != effect) {
            app->CompileEffect(effect);
            // The compile's messages may have closed the new frame (its effect removed).
            module = FindModule(record.node);
            if (!module)
                return nullptr;
        }
    }
    // For an editor that was already open, this passes on the record's shader alone and not its
    // placements.
    return module->Activate(record.node);
}

// Visits each module that has a frame. The cast holds because this plug-in makes only
// CLuShaderEditorModule objects. call must not open or close editors, as that could invalidate the
// iterator of the running loop.
template <class Call> void CLuShaderEditorPlugIn::ForEachFrame(Call call)
{
    LuModuleManager &modules = host.GetModules();
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it)
        if (CLuShaderEditor *frame = static_cast<CLuShaderEditorModule *>(*it)->GetFrame())
            call(frame);
}

void CLuShaderEditorPlugIn::SetTabSize(int size)
{
    ForEachFrame([size](CLuShaderEditor *frame) { frame->SetTabSize(size); });
}

void CLuShaderEditorPlugIn::UseSpaceForTabs(bool spaces)
{
    ForEachFrame([spaces](CLuShaderEditor *frame) { frame->UseSpaceForTabs(spaces); });
}

void CLuShaderEditorPlugIn::SetIndentSize(int size)
{
    ForEachFrame([size](CLuShaderEditor *frame) { frame->SetIndentSize(size); });
}

// The pointer is passed on as it is, so the font has to live beyond this call; the kernel hands in
// its own member.
void CLuShaderEditorPlugIn::SetActiveFont(const QFont *font)
{
    ForEachFrame([font](CLuShaderEditor *frame) { frame->SetActiveFont(font); });
}

void CLuShaderEditorPlugIn::OnGotoShaderLine(const LuGotoShaderLineData *record)
{
    LuShader *shader = record ? dynamic_cast<LuShader *>(record->node) : nullptr;
    // When the effect already has an editor nothing is opened, whichever of its shaders is
    // showing; that module gets the same message from the dispatch.
    if (!shader || FindModule(shader))
        return;
    LuShaderEditorOpenState state;
    LuEffect *effect = static_cast<LuEffect *>(shader->GetNodeParent(u"LuEffect"));
    if (LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, false))
        LuLoadEditingState(branch, &state);
    // Set after the load, so the shader named by the message replaces a stored one.
    state.node = shader;
    OpenEffectWindow(MDIClient(), state);
}

void CLuShaderEditorPlugIn::ReopenEditors()
{
    // A record without a node, or with one outside an effect, is refused by OpenEffectWindow, and
    // the loop goes on with the next.
    for (const LuShaderEditorOpenState &record : LuCollectEditorsToReopen())
        OpenEffectWindow(MDIClient(), record);
}

int CLuShaderEditorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                          const LuPlugInID *sender)
{
    // Meant for the node messages only; the goto case reads the same parameter as a record.
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        LuEditingStateOnNodeRemoved(node);
        break;
    case LU_MSG_NODE_RENAMED:
        LuEditingStateOnNodeRenamed(node, reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_APPLICATION_CLOSING:
        // Saved before the dispatch below, which passes the same message to the modules and makes
        // their frames close.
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
    // Has to follow the switch: for a goto message whose effect has no editor, OnGotoShaderLine
    // first opens one, and this call then lets the new module take its frame to the line.
    host.Dispatch(message, param1, param2, sender);
    return 0;
}
