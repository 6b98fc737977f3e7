#include "CLuStateEditorModule.h"

#include "CLuStateEditorWnd.h"
#include "ILuApplication.h"
#include "LuNode.h"

CLuStateEditorModule::CLuStateEditorModule(LuEditorModuleHost *moduleHost, LuNode *node,
                                           const LuWChar *sectionName)
    : LuEditorModule(moduleHost, node)
    , section(sectionName)
{
    // One module per effect: it covers every node of the effect.
    LuNode *effect = node ? node->GetNodeParent(u"LuEffect") : nullptr;
    SetTopNode(effect ? effect : node);
}

CLuStateEditorModule::~CLuStateEditorModule() = default;

CLuStateEditorWnd *CLuStateEditorModule::GetStateWindow() const
{
    return static_cast<CLuStateEditorWnd *>(GetWindow());
}

bool CLuStateEditorModule::CreateEditorWindow(QWidget *, LuNode *node)
{
    // The window lives in an MDI child frame of the host; without one no window is made.
    ILuApplication *app = getLuApp();
    QWidget *frame = app && node ? app->CreateMDIChildFrame() : nullptr;
    if (!frame)
        return false;
    auto *made = new CLuStateEditorWnd(this, node, section);
    SetWindow(made);
    if (made->Create(node, frame))
        return true;
    DetachWindow(made);
    delete frame;
    return false;
}

void CLuStateEditorModule::DetachWindow(CLuStateEditorWnd *made)
{
    ClearWindow();
    made->DetachModule();
    delete made;
}

int CLuStateEditorModule::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                         const LuPlugInID *sender)
{
    // The window may close and let go of this module on the way: nothing touches the module
    // after the call.
    if (CLuStateEditorWnd *editor = GetStateWindow())
        editor->MessageHandler(message, param1, param2, sender);
    return 1;
}
