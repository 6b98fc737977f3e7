// The host interface operations that forward to the managers, the workspace-file host, and
// the main frame's windows and panes.
#include "CLuApplication.h"
#include "CLuMDIChildFrame.h"
#include "CLuMainFrameWindow.h"
#include "CLuNodeDatabaseManager.h"
#include "CLuPlugInManager.h"
#include "CLuRegistryManager.h"
#include "CLuUndoManager.h"
#include "CLuVariableManager.h"
#include "CLuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuFormat.h"
#include "LuGeneralPreferenceData.h"
#include "LuPaneIDs.h"
#include "LuPath.h"
#include "LuRegistryBranch.h"
#include "LuUndoOp.h"
#include "LuUnicode.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

void CopyText(const std::u16string &text, LuWChar *buffer, int maxChars)
{
    if (!buffer || maxChars <= 0)
        return;
    size_t count = std::min(text.size(), static_cast<size_t>(maxChars - 1));
    text.copy(buffer, count);
    buffer[count] = 0;
}

} // namespace

// --- output, status, main frame ---

void *CLuApplication::GetInstanceHandle()
{
    return nullptr;
}

void CLuApplication::OutputText(const LuWChar *format, ...)
{
    if (!format)
        return;
    LuWChar buffer[8192];
    va_list args;
    va_start(args, format);
    LuFormatV(buffer, 8192, format, args);
    va_end(args);
    outputText += buffer;
    // Until the output pane exists the text is echoed where a terminal shows it.
    std::string utf8 = LuUtf16ToUtf8(buffer);
    std::fputs(utf8.c_str(), stdout);
    std::fflush(stdout);
}

void CLuApplication::ClearOutput()
{
    outputText.clear();
}

void CLuApplication::SetStatusText(const LuWChar *text)
{
    if (!text || !mainFrame)
        return;
    mainFrame->statusBar()->showMessage(QString::fromUtf16(text));
}

QWidget *CLuApplication::GetMainWindow()
{
    return mainFrame;
}

QWidget *CLuApplication::GetMDIClientWindow()
{
    return mainFrame ? mainFrame->GetMdiArea() : nullptr;
}

std::u16string CLuApplication::GetTitleText()
{
    std::u16string title = u"Korvan Lumora 1.6";
    const LuWChar *file = workspace ? workspace->GetFile() : nullptr;
    if (file && file[0])
        title += std::u16string(u" : ") + file;
    return title;
}

void CLuApplication::UpdateTitle()
{
    if (mainFrame)
        mainFrame->setWindowTitle(QString::fromStdU16String(GetTitleText()));
}

void CLuApplication::RecalcFrameLayout()
{
    if (!mainFrame)
        return;
    mainFrame->update();
    mainFrame->RedrawPanes();
}

QMenu *CLuApplication::GetMainMenu()
{
    return mainFrame ? mainFrame->GetMainMenu() : nullptr;
}

const QIcon *CLuApplication::GetIcon(int, int)
{
    return nullptr;
}

QIcon *CLuApplication::GetIconImage(int, int, bool, const QColor &)
{
    return nullptr;
}

int CLuApplication::GetNodeIconIndex(LuNode *)
{
    return 0;
}

QWidget *CLuApplication::CreateMDIChildFrame()
{
    if (!mainFrame)
        return nullptr;
    CLuMDIChildFrame *frame = new CLuMDIChildFrame;
    if (const QIcon *icon = GetIcon(0, 0))
        frame->setWindowIcon(*icon);
    QMdiSubWindow *sub = mainFrame->GetMdiArea()->addSubWindow(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(mainFrame->GetMdiArea()->viewport()->size() * 2 / 3);
    sub->show();
    return frame;
}

// --- docking panes ---

int CLuApplication::GetNewPaneID()
{
    return mainFrame ? mainFrame->GetNewPaneID() : LU_PANE_FIRST_PLUGIN;
}

QWidget *CLuApplication::FindPane(int paneID)
{
    return mainFrame ? mainFrame->GetPaneWindow(paneID) : nullptr;
}

QWidget *CLuApplication::CreatePane(int paneID, const LuWChar *title, int position,
                                    const QRect *rect)
{
    if (!mainFrame)
        return nullptr;
    return mainFrame->CreatePane(paneID, QString::fromUtf16(title ? title : u""), position, rect);
}

void CLuApplication::SetPaneIcon(int paneID, const QIcon &icon)
{
    if (mainFrame)
        mainFrame->SetPaneIcon(paneID, icon);
}

void CLuApplication::ShowPane(int paneID, bool show)
{
    if (mainFrame)
        mainFrame->ShowPane(paneID, show);
}

// --- workspace ---

LuEffectWorkspace *CLuApplication::GetWorkspace()
{
    return workspace;
}

const LuWChar *CLuApplication::GetWorkspacePath()
{
    return workspace ? workspace->GetPath() : u"";
}

void CLuApplication::GetEffectDirectory(LuWChar *buffer, int maxChars)
{
    GetDefaultEffectDirectory(buffer, maxChars);
}

void CLuApplication::GetWorkspaceDirectory(LuWChar *buffer, int maxChars)
{
    if (workspaceDirectory.empty()) {
        GetEffectDirectory(buffer, maxChars);
        return;
    }
    CopyText(workspaceDirectory, buffer, maxChars);
}

QWidget *CLuApplication::OpenEditor(LuNode *node, ILuEditorPlugIn *editor)
{
    if (!node)
        return nullptr;
    if (!editor) {
        CLuPlugInData *found =
            plugInManager ? plugInManager->FindPlugInForNode(LU_PLUGIN_TYPE_EDITOR, node) : nullptr;
        if (!found)
            return nullptr;
        editor = static_cast<ILuEditorPlugIn *>(found->plugIn);
    }
    return editor->OpenEditor(GetMDIClientWindow(), node);
}

void CLuApplication::RefreshPreview()
{}

void CLuApplication::ResolveMediaPath(const LuWChar *, LuNode *, bool)
{}

bool CLuApplication::LoadWorkspaceFile(LuEffectWorkspace *target, const LuWChar *path,
                                       const LuWChar *version, bool skipPostLoad)
{
    return workspaceFiles && workspaceFiles->LoadWorkspaceFile(target, path, version, skipPostLoad);
}

void CLuApplication::SetDebugMode(bool debug)
{
    debugMode = debug;
}

bool CLuApplication::IsDebugMode()
{
    return debugMode;
}

LuEffectWorkspace *CLuApplication::GetDefaultWorkspaceCopy()
{
    if (!defaultWorkspace)
        return nullptr;
    SetBusy(true);
    LockNodeDatabase();
    delete defaultWorkspaceCopy;
    defaultWorkspaceCopy = static_cast<LuEffectWorkspace *>(defaultWorkspace->Clone(true));
    UnlockNodeDatabase();
    SetBusy(false);
    return defaultWorkspaceCopy;
}

bool CLuApplication::CloseWorkspace()
{
    if (!workspaceFiles || !workspaceFiles->QuerySaveWorkspace(IsModified()))
        return false;
    NewWorkspace();
    return true;
}

bool CLuApplication::IsModified()
{
    return modified;
}

void CLuApplication::SetModified(bool flag)
{
    modified = flag;
}

// --- managers ---

const ILuVariableManager *CLuApplication::GetPredefinedVariableManager() const
{
    return predefinedVariables;
}

ILuVariableManager *CLuApplication::GetPredefinedVariableManager()
{
    return predefinedVariables;
}

const ILuVariableManager *CLuApplication::GetPrelinkedVariableManager() const
{
    return prelinkedVariables;
}

ILuVariableManager *CLuApplication::GetPrelinkedVariableManager()
{
    return prelinkedVariables;
}

const ILuRegistryManager *CLuApplication::GetRegistryManager() const
{
    return registryManager;
}

ILuRegistryManager *CLuApplication::GetRegistryManager()
{
    return registryManager;
}

const ILuXMLManager *CLuApplication::GetXMLManager() const
{
    return xmlManager;
}

ILuXMLManager *CLuApplication::GetXMLManager()
{
    return xmlManager;
}

// --- node database ---

LuNodeID CLuApplication::CreateNodeID()
{
    return CLuNodeDatabaseManager::CreateNodeID();
}

LuNode *CLuApplication::FindNode(const LuNodeID *id)
{
    return nodeDatabase && id ? nodeDatabase->FindNode(*id) : nullptr;
}

void CLuApplication::RegisterNode(LuNode *node, bool recursive)
{
    if (nodeDatabase)
        nodeDatabase->RegisterNode(node, recursive);
}

void CLuApplication::UnregisterNode(LuNode *node, bool recursive)
{
    if (nodeDatabase)
        nodeDatabase->UnregisterNode(node, recursive);
}

void CLuApplication::LockNodeDatabase()
{
    if (nodeDatabase)
        nodeDatabase->Lock();
}

void CLuApplication::UnlockNodeDatabase()
{
    if (nodeDatabase)
        nodeDatabase->Unlock();
}

void CLuApplication::RenewNodeIDs(LuNode *node, bool recursive)
{
    if (nodeDatabase)
        nodeDatabase->RenewNodeIDs(node, recursive);
}

bool CLuApplication::IsBusy()
{
    return busyCount > 0;
}

void CLuApplication::SetBusy(bool busy)
{
    busyCount += busy ? 1 : -1;
}

// --- preferences ---

LuRegistryBranch *CLuApplication::GetGeneralPreferences(LuGeneralPreferenceData *data)
{
    LuRegistryBranch *section =
        registryManager ? registryManager->GetGlobalSection(u"LU_GENERAL_PREFERENCES") : nullptr;
    if (!data)
        return section;
    CLuRegistryManager *r = registryManager;
    data->timeCycle = r ? r->GetFloat(section, u"TIME_CYCLE", 120.0f) : 120.0f;
    data->textureRefresh = r ? r->GetInt(section, u"TEXTURE_REFRESH", 0) : 0;
    data->textureRefreshPeriod = r ? r->GetFloat(section, u"TEXTURE_REFRESH_PERIOD", 5.0f) : 5.0f;
    data->modelRefresh = r ? r->GetInt(section, u"MODEL_REFRESH", 0) : 0;
    data->modelRefreshPeriod = r ? r->GetFloat(section, u"MODEL_REFRESH_PERIOD", 5.0f) : 5.0f;
    data->resetCameraOnEffectChange =
        r ? r->GetInt(section, u"RESET_CAMERA_ON_EFFECT_CHANGE", 0) : 0;
    data->modelOrientation = r ? r->GetInt(section, u"MODEL_ORIENTATION", 0) : 0;
    data->textureOrigin = r ? r->GetInt(section, u"TEXTURE_ORIGIN", 0) : 0;
    data->restoreDockingWindowSettings =
        r ? r->GetInt(section, u"RESTORE_DOCKING_WINDOW_SETTINGS", 1) : 1;

    LuWChar directory[2048];
    GetWorkspaceDirectory(directory, 2048);
    std::u16string base = LuPathAddSeparator(directory);
    auto folderDefault = [&base](const char16_t *sub) {
        std::u16string path = LuPathCanonicalize(LuPathCombine(base, sub));
        if (LuPathIsRelative(base))
            path = u".\\" + path;
        return LuPathAddSeparator(path);
    };
    std::u16string textures = folderDefault(u".\\Media\\Textures\\");
    std::u16string models = folderDefault(u".\\Media\\Models\\");
    std::fill(std::begin(data->defaultTextureDirectory), std::end(data->defaultTextureDirectory),
              0);
    std::fill(std::begin(data->defaultModelDirectory), std::end(data->defaultModelDirectory), 0);
    if (r) {
        r->GetString(section, u"DEFAULT_TEXTURE_DIRECTORY", textures.c_str(),
                     data->defaultTextureDirectory, 260);
        r->GetString(section, u"DEFAULT_MODEL_DIRECTORY", models.c_str(),
                     data->defaultModelDirectory, 260);
    } else {
        CopyText(textures, data->defaultTextureDirectory, 260);
        CopyText(models, data->defaultModelDirectory, 260);
    }
    return section;
}

float CLuApplication::GetTimeCyclePeriod()
{
    return timeCycle;
}

int CLuApplication::GetCameraMode()
{
    return cameraMode;
}

// --- media: the loaders' lists come with the media-file part of the shell ---

bool CLuApplication::CanLoadGeometry(const LuWChar *)
{
    return false;
}

bool CLuApplication::LoadGeometry(const LuWChar *, LuMeshModelContainer *)
{
    return false;
}

LuLinkedList<LuString<LuWChar>> CLuApplication::GetModelFileList()
{
    return LuLinkedList<LuString<LuWChar>>();
}

LuString<LuWChar> CLuApplication::GetGeometryFileFilter(LuString<LuWChar> *)
{
    return LuString<LuWChar>();
}

bool CLuApplication::CanLoadTexture(LuTextureType, const LuWChar *)
{
    return false;
}

bool CLuApplication::LoadTexture(const LuWChar *, LuTexture *, int)
{
    return false;
}

LuLinkedList<LuString<LuWChar>> CLuApplication::GetMediaFileList(LuTextureType)
{
    return LuLinkedList<LuString<LuWChar>>();
}

LuString<LuWChar> CLuApplication::GetTextureFileFilter(LuTextureType, LuString<LuWChar> *)
{
    return LuString<LuWChar>();
}

// --- undo ---

bool CLuApplication::BeginUndoGroup(const LuWChar *name)
{
    return undoManager && undoManager->BeginNamedUndoOp(name);
}

bool CLuApplication::AddUndoOp(LuUndoOp *op)
{
    if (!undoManager) {
        delete op;
        return false;
    }
    return undoManager->BeginUndoOp(op);
}

void CLuApplication::EndUndoOp()
{
    if (undoManager)
        undoManager->EndUndoOp();
}

void CLuApplication::AddUndoChild(LuUndoOp *op)
{
    if (undoManager)
        undoManager->AddUndoOp(op);
    else
        delete op;
}

bool CLuApplication::CanUndo()
{
    return undoManager && undoManager->CanUndo();
}

bool CLuApplication::CanRedo()
{
    return undoManager && undoManager->CanRedo();
}

void CLuApplication::Undo()
{
    if (!undoManager)
        return;
    BeginWaitCursor();
    undoManager->Undo();
    EndWaitCursor();
}

void CLuApplication::Redo()
{
    if (!undoManager)
        return;
    BeginWaitCursor();
    undoManager->Redo();
    EndWaitCursor();
}

bool CLuApplication::IsUndoOpOpen()
{
    return undoManager && undoManager->IsUndoOpOpen();
}

void *CLuApplication::GetAcceleratorTable()
{
    return nullptr;
}

// --- compiling: the output window and the viewers come later ---

void CLuApplication::CompileEffect(LuEffect *)
{}

void CLuApplication::CompileShader(LuShader *)
{}

// --- workspace-file host ---

bool CLuApplication::IsWorkspaceOpen()
{
    return workspaceOpen;
}

void CLuApplication::SetWorkspaceOpen(bool open)
{
    workspaceOpen = open;
}

void CLuApplication::NewWorkspace()
{
    CloseRegisteredWindows(false, LU_WM_CLOSE, 0, 0);
    delete workspace;
    workspace = new LuEffectWorkspace(u"Effect Workspace");
    modified = false;
    UpdateTitle();
}

void CLuApplication::DestroyActiveWorkspace()
{
    Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    NewWorkspace();
}

void CLuApplication::SetWorkspaceDirectory(const LuWChar *directory)
{
    workspaceDirectory = directory ? directory : u"";
}

void CLuApplication::SaveDockingLayout()
{}

void CLuApplication::RestoreDockingLayout()
{}

void CLuApplication::BeginWaitCursor()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CLuApplication::EndWaitCursor()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

void CLuApplication::ProgressBegin(const LuWChar *)
{}

void CLuApplication::ProgressCaption(const LuWChar *)
{}

void CLuApplication::ProgressPosition(int)
{}

void CLuApplication::ProgressEnd()
{}

void CLuApplication::PostQuit(int exitCode)
{
    if (QCoreApplication::instance())
        QCoreApplication::exit(exitCode);
}
