/*
 * Keeps the frame and effect pointers for the rest of the editor and manages the life of the
 * single disassembly view. The view is held through a QPointer, so a view that Qt has destroyed
 * reads as absent in each method here. The current shader is asked from the frame at each call and
 * never stored.
 */
#include "CLuShaderEditorCommonData.h"

#include "CLuShaderDisassemblerWindow.h"
#include "CLuShaderEditor.h"
#include "LuEffect.h"

CLuShaderEditorCommonData::~CLuShaderEditorCommonData() = default;

void CLuShaderEditorCommonData::SetEffect(LuEffect *edited)
{
    effect = edited;
    openGL = effect && effect->GetAPI() == u"OpenGL";
}

LuShader *CLuShaderEditorCommonData::GetCurrentShader() const
{
    return frame ? frame->GetCurrentShader() : nullptr;
}

CLuShaderDisassemblerWindow *CLuShaderEditorCommonData::GetDisassemblyWindow() const
{
    return static_cast<CLuShaderDisassemblerWindow *>(disassembly.data());
}

bool CLuShaderEditorCommonData::CreateDisassemblyWindow()
{
    if (disassembly)
        return true;
    CLuShaderDisassemblerWindow *view = new CLuShaderDisassemblerWindow;
    // Stored before Create runs, so the view can already be found through this object during the
    // call.
    disassembly = view;
    if (view->Create(this))
        return true;
    disassembly = nullptr;
    return false;
}

void CLuShaderEditorCommonData::DestroyDisassemblyWindow()
{
    CLuShaderDisassemblerWindow *view = GetDisassemblyWindow();
    // Forgotten before Close, so code running during the close finds no view; the local pointer
    // serves the call.
    disassembly = nullptr;
    if (view)
        view->Close();
}

void CLuShaderEditorCommonData::ShowDisassembly(bool show)
{
    if (show)
        CreateDisassemblyWindow();
    else
        DestroyDisassemblyWindow();
}

bool CLuShaderEditorCommonData::IsDisassemblyVisible() const
{
    return disassembly && disassembly->isVisible();
}

void CLuShaderEditorCommonData::RefreshDisassembly()
{
    if (CLuShaderDisassemblerWindow *view = GetDisassemblyWindow())
        view->Refresh();
}
