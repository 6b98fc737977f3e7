// Start-up and shut-down of the application object, in their fixed orders.
#include "CLuApplication.h"

#include "CLuCommandLineDialog.h"
#include "CLuDialogActivation.h"
#include "CLuKeyRouter.h"
#include "CLuMDIChildFrame.h"
#include "CLuMainFrameWindow.h"
#include "CLuNodeDatabaseManager.h"
#include "CLuPlugInManager.h"
#include "CLuPlugInWizardManager.h"
#include "CLuQtWindowSystem.h"
#include "CLuRegistryManager.h"
#include "CLuSplashScreenWindow.h"
#include "CLuStateManager.h"
#include "CLuUndoManager.h"
#include "CLuVariableManager.h"
#include "CLuWindowRegistry.h"
#include "CLuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuErrorLog.h"
#include "LuGeneralPreferenceData.h"
#include "LuGfxUtilD3D.h"
#include "LuNodeTypeTables.h"
#include "LuPath.h"
#include "LuRegistryBranch.h"
#include "LuStringToPtrMap.h"
#include "LuUiServices.h"
#include "LuUtilities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <unistd.h>
#include <utility>

namespace {

CLuApplication *theApplication = nullptr;

const char16_t kCaption[] = u"Lumora";

bool HaveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

CLuApplication *LuGetApplication()
{
    return theApplication;
}

CLuApplication::CLuApplication()
{
    theApplication = this;
}

CLuApplication::~CLuApplication()
{
    if (!exited)
        ExitInstance();
    if (theApplication == this)
        theApplication = nullptr;
}

// --- start-up ---

bool CLuApplication::InitInstance(const std::vector<std::u16string> &arguments)
{
    commandLine = LuCommandLineInfo();

    // Our layer stands in for Direct3D: the check is that an OpenGL compatibility context can
    // be made.
    if (!LuGfxUtilD3DInitialize()) {
        LuGetUiServices()->MessageBox(u"Failed to initialize D3D", kCaption, LU_MB_OK);
        return false;
    }
    InitDebugHelper();
    if (!LuEffectInit())
        return false;
    effectInitialized = true;

    // Relative paths on the command line name files from where the program was started, so
    // they are taken before the current directory may change.
    std::u16string startDirectory = LuPathGetCurrentDirectory();
    SetProgramDirectory();
    LuParseCommandLine(LuJoinCommandLine(arguments), commandLine);
    if (commandLine.openFile && !commandLine.path.empty() && LuPathIsRelative(commandLine.path) &&
        !startDirectory.empty())
        commandLine.path = LuPathCombine(startDirectory, commandLine.path);

    if (commandLine.showHelp)
        ShowCommandLineHelp();
    // The splash screen lives until start-up returns, on every path.
    std::unique_ptr<CLuSplashScreenWindow> splash;
    if (commandLine.showLogo && HaveWidgets()) {
        splash.reset(new CLuSplashScreenWindow);
        splash->Show();
    }

    LuInitializeUtilities();
    utilitiesInitialized = true;
    LuGfxUtilInit();
    gfxInitialized = true;

    if (!CreateManagers())
        return false;
    if (!windowList) {
        ownedWindowSystem.reset(new CLuQtWindowSystem(this));
        CreateWindowRegistry(ownedWindowSystem.get());
    }
    if (!CreateMainFrame())
        return false;
    CreateInitialWorkspace();

    if (!LuSetupErrorLog(u".\\source\\LuApplicationImpl", 413, false, false))
        LuErrorLogExact(nullptr);

    OpenCommandLineWorkspace();
    UpdateTitle();
    // Restoring a layout rebuilds every pane: a workspace that keeps a layout has just brought it
    // back with its node editors, which the application-wide one would take away again. Such a
    // workspace keeps its own; one without gets the application-wide layout. The camera mode is
    // the application's either way.
    if (!HasDockingLayout(true))
        RestoreDockingLayout(false);
    else
        RestoreCameraMode();
    StartIdleProcessing();
    if (HaveWidgets())
        qApp->installEventFilter(new CLuDialogActivation(mainFrame, mainFrame));
    if (HaveWidgets())
        qApp->installEventFilter(new CLuKeyRouter(
            [] {
                CLuApplication *app = LuGetApplication();
                return app ? app->GetWindowRegistry() : nullptr;
            },
            mainFrame,
            [this] {
                if (mainFrame)
                    mainFrame->UpdateCommandStates();
            }));
    RebuildMediaLists();
    if (splash) {
        // One second more of the splash screen; its timer and painting keep running.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    return true;
}

void CLuApplication::SetProgramDirectory()
{
    // The program's folder always comes from the running executable; the current directory
    // follows it unless it already holds the plug-ins (a copy started from its own folder).
    programDirectory = LuPathGetModuleDirectory();
    hostIcons.SetPictureFolder(LuPathCombine(programDirectory, u"data/icons"));
    std::u16string here = LuPathCombine(LuPathGetCurrentDirectory(), u"plugins");
    if (LuPathIsDirectory(here) || LuPathFileExists(here))
        return;
    if (!programDirectory.empty()) {
        std::string native = LuPathToNative(programDirectory);
        if (chdir(native.c_str()) != 0) {
            // Nothing is lost: every folder beside the program is found by its full path.
        }
    }
}

void CLuApplication::ShowCommandLineHelp()
{
    if (!HaveWidgets())
        return;
    CLuCommandLineDialog dialog;
    dialog.exec();
}

bool CLuApplication::CreateNodeDatabase()
{
    nodeDatabase = new CLuNodeDatabaseManager;
    nodeDatabase->Initialize();
    AddNodeTypeChildRules();
    InitNodeTypeOrder();
    return true;
}

void CLuApplication::AddNodeTypeChildRules()
{
    LuDeclareStandardChildRules();
    LuFillCoreNodeTypeOrder();
}

void CLuApplication::InitNodeTypeOrder()
{
    nodeTypeOrder.clear();
    for (const auto &rank : LuHostNodeTypeOrder())
        nodeTypeOrder[rank.first] = rank.second;
}

bool CLuApplication::CreatePlugInManager(const std::u16string *folder)
{
    plugInManager = new CLuPlugInManager;
    plugInManager->SetReportSink(
        [this](const std::u16string &text) { OutputText(u"%s\n", text.c_str()); });
    // A missing folder means no plug-ins, not a failed start.
    plugInManager->LoadPlugIns(folder ? *folder : LuPathCombine(programDirectory, u"plugins"));
    return true;
}

bool CLuApplication::CreateManagers()
{
    if (!CreateNodeDatabase())
        return false;
    xmlManager = new CLuXMLManager;

    registryManager = new CLuRegistryManager;
    globalSettings = new LuRegistryBranch;
    globalSettings->SetName(u"Lumora_Global_Registry");
    if (!registryManager->InitGlobalRegistry(globalSettings))
        return false;

    stateManager = new CLuStateManager;
    stateManager->LoadStateTables();

    predefinedVariables = new CLuVariableManager;
    if (!predefinedVariables->Load(
            LuPathCombine(programDirectory, u"UserData/LuPredefinedVariables.txt").c_str()))
        return false;
    prelinkedVariables = new CLuVariableManager;
    if (!prelinkedVariables->Load(
            LuPathCombine(programDirectory, u"data/LuPrelinkedVariables.txt").c_str()))
        return false;

    if (!CreatePlugInManager())
        return false;

    undoManager = new CLuUndoManager;
    undoManager->Initialize();
    wizardManager = new CLuPlugInWizardManager;
    wizardManager->Initialize(programDirectory);
    workspaceFiles.reset(new CLuWorkspaceFiles(*this, *registryManager));
    return true;
}

void CLuApplication::CreateWindowRegistry(ILuWindowSystem *system)
{
    windowSystem = system;
    windowList.reset(new CLuWindowRegistry(*system));
}

bool CLuApplication::CreateMainFrame()
{
    if (!HaveWidgets())
        return false;
    mainFrame = new CLuMainFrameWindow(this);
    // A placement saved on a screen that is gone is refused: the placements are checked against
    // the screens there are now, and again whenever screens come, go or change.
    UpdateVirtualScreen();
    auto follow = [this](QScreen *screen) {
        QObject::connect(screen, &QScreen::virtualGeometryChanged, mainFrame,
                         [this] { UpdateVirtualScreen(); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, mainFrame,
                     [this, follow](QScreen *screen) {
                         follow(screen);
                         UpdateVirtualScreen();
                     });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, mainFrame,
                     [this] { UpdateVirtualScreen(); });
    // Placements are read from the frame's widgets, and the recent-workspace menu follows the
    // list whenever it changes.
    registryManager->SetWindowGeometryReader([](QWidget *window, LuWindowGeometry &geometry) {
        if (!window)
            return false;
        // An MDI sub-window keeps its normal rectangle in its frame, also while it is maximised.
        QRect normal = window->normalGeometry();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window))
            if (auto *frame = qobject_cast<CLuMDIChildFrame *>(sub->widget()))
                if (frame->GetNormalGeometry().isValid())
                    normal = frame->GetNormalGeometry();
        if (!normal.isValid())
            normal = window->geometry();
        geometry.normalX = normal.x();
        geometry.normalY = normal.y();
        geometry.normalWidth = normal.width();
        geometry.normalHeight = normal.height();
        geometry.minimized = window->isMinimized();
        geometry.maximized = window->isMaximized();
        geometry.visible = window->isVisible();
        return true;
    });
    registryManager->SetRecentFilesChanged([this] {
        if (mainFrame)
            mainFrame->BuildRecentFilesMenu();
    });
    LuWindowPlacementData placement;
    QRect frame = mainFrame->geometry();
    placement.x = frame.left();
    placement.y = frame.top();
    placement.width = frame.width();
    placement.height = frame.height();
    placement.showStatus = 3;
    placement.visible = 1;
    if (LuRegistryBranch *global = registryManager->GetGlobalBranch(globalSettings)) {
        LuNode *saved = global->GetChild(u"MainApp Window");
        if (saved && saved->IsKindOf(u"LuRegistryBranch") &&
            registryManager->ReadWindowPlacement(static_cast<LuRegistryBranch *>(saved),
                                                 &placement))
            mainFrame->setGeometry(placement.x, placement.y, placement.width, placement.height);
    }
    switch (placement.showStatus) {
    case 2:
        mainFrame->showMinimized();
        break;
    case 3:
        mainFrame->showMaximized();
        break;
    default:
        mainFrame->show();
        break;
    }
    mainFrame->repaint();
    return true;
}

void CLuApplication::UpdateVirtualScreen()
{
    if (!registryManager)
        return;
    // The area every screen covers.
    QRect all;
    for (QScreen *screen : QGuiApplication::screens())
        all |= screen->geometry();
    if (all.isEmpty())
        return;
    registryManager->SetVirtualScreen(
        LuRect{all.x(), all.y(), all.x() + all.width(), all.y() + all.height()});
}

bool CLuApplication::CreateInitialWorkspace()
{
    ApplyGeneralPreferences();
    LoadDefaultWorkspace();
    workspaceFiles->NewWorkspaceFile(false);
    return true;
}

void CLuApplication::OpenCommandLineWorkspace()
{
    if (commandLine.openFile && !commandLine.path.empty())
        workspaceFiles->OpenWorkspace(commandLine.path.c_str());
}

void CLuApplication::LoadDefaultWorkspace()
{
    // Loaded once: copies handed out from it may still be in use.
    if (defaultWorkspace)
        return;
    std::u16string folder = LuPathCombine(programDirectory, u"UserData/");
    std::u16string file = folder + u"DefaultWorkspace.luw";
    if (!workspaceFiles || !LuPathFileExists(file))
        return;
    // The template's nodes stay out of the node database: only its copies are live.
    LockNodeDatabase();
    SetBusy(true);
    // Unnamed, placed in its own folder so that its relative media names resolve there.
    LuEffectWorkspace *loaded = new LuEffectWorkspace;
    loaded->SetPath(folder.c_str());
    bool read = workspaceFiles->ReadWorkspaceFile(loaded, file.c_str(), nullptr, true);
    SetBusy(false);
    if (read) {
        defaultWorkspace = loaded;
    } else {
        delete loaded;
    }
    UnlockNodeDatabase();
}

void CLuApplication::ApplyGeneralPreferences()
{
    SetGeneralPreferences(nullptr);
}

namespace {

// Resumes the idle step when the preview window it watches is shown again (a minimised frame
// restored, a hidden one brought back).
class PreviewShowWatcher final : public QObject
{
public:
    PreviewShowWatcher(QObject *parent, std::function<void()> shown)
        : QObject(parent)
        , m_shown(std::move(shown))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_shown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

} // namespace

void CLuApplication::StartIdleProcessing()
{
    // The framework's idle time, at the display's pace: the idle step runs once per refresh of
    // the screen the preview is on (60 Hz where the platform reports no rate), since a frame
    // drawn faster than the display shows frames is never seen. It stops while it wants no more
    // time and starts again when a window of the program becomes active (a dialog closed
    // included), the preview window is shown again or a preview window is set.
    if (!HaveWidgets() || idleTimer)
        return;
    idleTimer = new QTimer(mainFrame);
    idleTimer->setSingleShot(true);
    idleTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(idleTimer, &QTimer::timeout, [this] { RunIdleStep(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, idleTimer,
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             ResumeIdleProcessing();
                     });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, idleTimer, [this](QWindow *focus) {
        if (focus)
            ResumeIdleProcessing();
    });
    previewShowWatcher = new PreviewShowWatcher(idleTimer, [this] { ResumeIdleProcessing(); });
}

void CLuApplication::RunIdleStep()
{
    if (!InvalidatePreview())
        return;
    const double now = LuDx9FramePacer::NowMs();
    QScreen *screen = previewWindow ? previewWindow->screen() : nullptr;
    idlePacer.SetRefreshRate(screen ? screen->refreshRate() : 0.0);
    idlePacer.FrameDrawn(now);
    idleTimer->start(idlePacer.DelayMs(now));
}

void CLuApplication::ResumeIdleProcessing()
{
    if (!idleTimer || !previewWindow)
        return;
    previewWindow->installEventFilter(previewShowWatcher);
    if (!idleTimer->isActive())
        idleTimer->start(idlePacer.DelayMs(LuDx9FramePacer::NowMs()));
}

bool CLuApplication::InvalidatePreview()
{
    if (!previewWindow || !previewWindow->isVisible() || !QApplication::activeWindow())
        return false;
    // Only the viewer's window inside the frame draws anew; the frame around it is unchanged.
    QWidget *view = previewWindow;
    if (auto *frame = qobject_cast<CLuMDIChildFrame *>(previewWindow.data()))
        if (QWidget *child = frame->GetChildWindow())
            view = child;
    view->update();
    return true;
}

// --- shut-down ---

int CLuApplication::ExitInstance()
{
    if (exited)
        return 0;
    exited = true;
    ShutDown();
    return 0;
}

void CLuApplication::DeleteDefaultWorkspaces()
{
    LockNodeDatabase();
    delete defaultWorkspace;
    defaultWorkspace = nullptr;
    UnlockNodeDatabase();
    LockNodeDatabase();
    delete defaultWorkspaceCopy;
    defaultWorkspaceCopy = nullptr;
    UnlockNodeDatabase();
    FreeRetiredDefaultWorkspaceCopies();
}

void CLuApplication::ShutDown()
{
    if (plugInManager)
        Broadcast(LU_MSG_APPLICATION_CLOSING, 0, 0, nullptr);
    if (registryManager && globalSettings)
        registryManager->SaveGlobalRegistry(nullptr, globalSettings);
    DeleteDefaultWorkspaces();
    if (utilitiesInitialized)
        LuUtilitiesCleanUp();

    // The plug-ins hold pointers into the workspace and the settings and may still be called
    // by their windows: they are freed while every tree they know is alive, after the windows
    // are gone, so nothing can reach them any more.
    if (mainFrame) {
        CLuMainFrameWindow *frame = mainFrame;
        mainFrame = nullptr;
        // The timers are the frame's children and go with it.
        idleTimer = nullptr;
        previewShowWatcher = nullptr;
        textureRefreshTimer = nullptr;
        modelRefreshTimer = nullptr;
        delete frame;
    }
    DestroyOutputHolder();
    UnregisterAllWindows();
    // Undo records may be of classes a plug-in defines (the tree's selection record): the
    // history goes while the plug-ins' code is still loaded.
    if (undoManager)
        undoManager->Uninitialize();
    if (plugInManager)
        plugInManager->UnloadPlugIns();

    delete workspace;
    workspace = nullptr;
    delete globalSettings;
    globalSettings = nullptr;
    if (effectInitialized) {
        LuEffectUninitialize();
        effectInitialized = false;
    }
    DestroyManagers();
    if (gfxInitialized) {
        LuGfxUtilUninitialize();
        gfxInitialized = false;
    }
    if (utilitiesInitialized) {
        LuUninitializeUtilities();
        utilitiesInitialized = false;
    }
    UninitializeDebugHelper();
}

void CLuApplication::UnregisterAllWindows()
{
    if (windowList)
        windowList->Clear();
    windowList.reset();
    windowSystem = nullptr;
    ownedWindowSystem.reset();
}

void CLuApplication::DestroyManagers()
{
    workspaceFiles.reset();
    if (wizardManager) {
        wizardManager->Uninitialize();
        delete wizardManager;
        wizardManager = nullptr;
    }
    if (stateManager) {
        stateManager->FreeStateTables();
        delete stateManager;
        stateManager = nullptr;
    }
    delete predefinedVariables;
    predefinedVariables = nullptr;
    delete prelinkedVariables;
    prelinkedVariables = nullptr;
    if (undoManager) {
        undoManager->Uninitialize();
        delete undoManager;
        undoManager = nullptr;
    }
    if (plugInManager) {
        plugInManager->UnloadPlugIns();
        delete plugInManager;
        plugInManager = nullptr;
    }
    delete registryManager;
    registryManager = nullptr;
    if (xmlManager) {
        xmlManager->ReleaseAllDocuments();
        delete xmlManager;
        xmlManager = nullptr;
    }
    // LuEffectUninitialize has freed the order table already when the core was set up.
    if (LuStringToPtrMap *order = LuNode::GetNodeTypeOrderMap())
        order->RemoveAll();
    delete nodeDatabase;
    nodeDatabase = nullptr;
}
