/*
 * Ties the editor frame of one effect to the host: it creates the frame, brings it to a requested
 * shader and turns the host's messages into calls on it. The frame is kept as the base class's
 * window, and Activate and MessageHandler do nothing without one. SetOpenState has to come before
 * CreateEditorWindow, which builds the frame from that state.
 */
#include "CLuShaderEditorModule.h"

#include "CLuShaderEditor.h"
#include "ILuApplication.h"
#include "LuGotoShaderLineData.h"
#include "LuMessageType.h"
#include "LuNode.h"
#include "LuShader.h"

// The top node is looked up from the given node, so two shaders of one effect lead to the same
// effect. A null node gives a null top node.
CLuShaderEditorModule::CLuShaderEditorModule(LuEditorModuleHost *plugIn, LuNode *node)
    : LuEditorModule(plugIn, node ? node->GetNodeParent(u"LuEffect") : nullptr)
{}

CLuShaderEditorModule::~CLuShaderEditorModule() = default;

CLuShaderEditor *CLuShaderEditorModule::GetFrame() const
{
    return static_cast<CLuShaderEditor *>(GetWindow());
}

bool CLuShaderEditorModule::CreateEditorWindow(QWidget *, LuNode *)
{
    CLuShaderEditor *frame = new CLuShaderEditor(this);
    // Stored before Create, so GetFrame finds the frame while it is being built, and it is still
    // registered when Create fails.
    SetWindow(frame);
    if (!frame->Create(openState))
        return false;
    if (ILuApplication *app = getLuApp()) {
        app->RecalcFrameLayout();
        app->UpdateTitle();
    }
    return true;
}

QWidget *CLuShaderEditorModule::Activate(LuNode *node)
{
    CLuShaderEditor *frame = GetFrame();
    if (!frame)
        return nullptr;
    // A node that is not a shader is passed on as null. The shader is chosen before the window
    // comes up and asks for the focus.
    frame->ShowShader(dynamic_cast<LuShader *>(node));
    frame->ActivateMDIChild(true);
    frame->FocusAfterInput();
    return frame;
}

int CLuShaderEditorModule::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                          const LuPlugInID *)
{
    CLuShaderEditor *editor = GetFrame();
    // A closed frame may still be registered here, so testing the pointer alone is not enough.
    if (!editor || editor->IsClosed())
        return 1;
    // Holds a node only for the messages that carry one; LU_MSG_GOTO_SHADER_LINE passes a record
    // in the same parameter, so its case must not use this variable.
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    switch (message) {
    case LU_MSG_NODE_UPDATED:
        editor->OnNodeUpdated(node);
        break;
    case LU_MSG_NODE_REMOVED:
        editor->OnNodeRemoved(node);
        break;
    case LU_MSG_NODE_ADDED:
        editor->OnNodeAdded(node);
        break;
    case LU_MSG_NODE_RENAMED:
        editor->OnNodeRenamed(node, reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_NODE_VALUE_CHANGED:
        editor->OnValueChanged(node);
        break;
    case LU_MSG_BEGIN_MESSAGE_BLOCK:
        editor->BeginMessageBlock();
        break;
    case LU_MSG_END_MESSAGE_BLOCK:
        editor->EndMessageBlock();
        break;
    case LU_MSG_APPLICATION_CLOSING:
    case LU_MSG_CLOSE_EDITORS:
        // Closing without a question: uncommitted text is dropped.
        editor->SetClosing();
        // The disassembly view goes while the frame's shared data still exists. CloseForHost has
        // to be last, as it may release the frame and this module.
        editor->GetCommonData().DestroyDisassemblyWindow();
        editor->CloseForHost();
        break;
    case LU_MSG_COMMIT_CHANGES:
    case LU_MSG_COMMIT_BEFORE_COMPILE:
        editor->CommitAllPages();
        break;
    case LU_MSG_SAVE_STATE:
        editor->CommitAllPagesForSave();
        editor->SaveEditingState(false);
        break;
    case LU_MSG_COMPILE_END:
        editor->OnShadersCompiled(node);
        break;
    case LU_MSG_GOTO_SHADER_LINE:
        // Every frame hears the message; only the one showing the shader comes up and takes
        // the keyboard, so the next keys go into the shader in error.
        if (editor->GotoShaderLine(reinterpret_cast<const LuGotoShaderLineData *>(param1)))
            editor->FocusAfterInput();
        break;
    default:
        break;
    }
    return 1;
}
