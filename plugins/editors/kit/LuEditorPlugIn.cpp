/*
 * Answers the host's calls for an editor library by handing them to the module host and to the
 * hooks the library overrides. Opening a node goes through OpenModule with CreateModule as the
 * factory, and a message reaches the modules before HandleOwnMessage. Initialize has to run before
 * editors are opened, as it sets up the module list.
 */
#include "LuEditorPlugIn.h"

#include "ILuEditorWindow.h"
#include "LuEditorModule.h"
#include "LuStr.h"

void LuEditorSetDescriptor(LuPlugInInfo *info, int plugInType, const LuPlugInID &id,
                           std::initializer_list<const LuWChar *> nodeTypes, const LuWChar *name)
{
    info->plugInType = plugInType;
    info->plugInID = id;
    info->numNodeTypes = 0;
    for (const LuWChar *type : nodeTypes) {
        // Types beyond the limit are dropped without notice and the earlier ones stay.
        if (info->numNodeTypes >= LU_PLUGIN_MAX_NODE_TYPES)
            break;
        info->nodeTypes[info->numNodeTypes++] = type;
    }
    info->majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info->minorVersion = LU_PLUGIN_MINOR_VERSION;
    info->api[0] = 0;
    LuStrWtoW(info->name, name ? name : u"", LU_PLUGIN_MAX_TEXT - 1);
}

LuEditorPlugIn::LuEditorPlugIn(const LuPlugInID &id,
                               std::initializer_list<const LuWChar *> nodeTypes,
                               const LuWChar *name, bool dropOwnMessages)
    : host(id, dropOwnMessages)
{
    LuEditorSetDescriptor(&info, LU_PLUGIN_TYPE_EDITOR, id, nodeTypes, name);
}

LuEditorPlugIn::~LuEditorPlugIn() = default;

bool LuEditorPlugIn::Initialize()
{
    host.Init();
    return true;
}

void LuEditorPlugIn::Uninitialize()
{
    // Closing comes first because it walks the module list, which must still be in use.
    host.CloseAllEditors();
    host.Uninitialize();
}

int LuEditorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                   const LuPlugInID *sender)
{
    if (host.Dispatch(message, param1, param2, sender))
        HandleOwnMessage(message, param1, param2);
    return 0;
}

QWidget *LuEditorPlugIn::OpenEditor(QWidget *parent, LuNode *node)
{
    LuEditorModule *module =
        host.OpenModule(parent, node, [this](LuNode *edited) { return CreateModule(edited); });
    ILuEditorWindow *window = module ? module->GetWindow() : nullptr;
    if (!window)
        return nullptr;
    // Read before Activate, so that neither the window nor the module is touched after the call
    // into the window.
    QWidget *handle = window->GetWindowHandle();
    window->Activate();
    return handle;
}

void LuEditorPlugIn::HandleOwnMessage(int, intptr_t, intptr_t)
{}
