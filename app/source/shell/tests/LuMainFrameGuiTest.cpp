// The main frame of a started program under Xvfb: menu commands enabled and checked by their
// rules, docking panes (created, hidden, shown, floated, docked again, closed and restored by
// their owner), editor frames, the preferences sheet with the General page and plug-in pages,
// the splash screen, dropped files and the close question. The program's folder is this test's
// own, with copies of the data folders beside it.
#include "CLuApplication.h"
#include "CLuDockPane.h"
#include "CLuGeneralPropertyPage.h"
#include "CLuMDIChildFrame.h"
#include "CLuMainFrameWindow.h"
#include "CLuPlugInManager.h"
#include "CLuPlugInPropertyPage.h"
#include "CLuPlugInWizardDialog.h"
#include "CLuPreferencesPropertySheet.h"
#include "CLuSplashScreenWindow.h"
#include "ILuRegistryManager.h"
#include "LuDockAttachedWindow.h"
#include "LuInProcessPlugIns.h"
#include "LuMainFrameCommands.h"
#include "LuRecentFileLabel.h"
#include "LuRegistryBranch.h"
#include "LuScriptedUiServices.h"
#include "LuWindowData.h"
#include "LuWindowMessage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QApplication *App()
{
    static int argc = 1;
    static char name[] = "LuShellMainFrameGuiTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

void Shoot(QWidget *widget, const char *name)
{
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    widget->grab().save(QStringLiteral(LU_SCREENSHOT_DIR "/") + QString::fromLatin1(name));
}

// A plug-in's settings window that records the commands the sheet sends it.
class SettingsWindow : public QWidget
{
public:
    SettingsWindow(QWidget *parent, QSize size)
        : QWidget(parent)
        , edit(new QLineEdit(this))
    {
        resize(size);
        edit->setObjectName(QStringLiteral("plugInEdit"));
        edit->setGeometry(10, 10, 200, 24);
        new QLabel(QStringLiteral("A plug-in's own settings"), this);
    }
    bool event(QEvent *e) override
    {
        if (LuMessageEvent *message = LuMessageEvent::FromEvent(e)) {
            if (message->Message() == LU_WM_COMMAND)
                commands.push_back(static_cast<int>(message->WParam()));
            if (message->Message() == LU_WM_ACTIVATE && message->WParam() == 1)
                ++activations;
            return true;
        }
        return QWidget::event(e);
    }
    QLineEdit *edit;
    std::vector<int> commands;
    int activations = 0;
};

// A plug-in living in the test: a preferences page of a chosen kind, and a pane it fills again
// when the host asks it to restore the pane.
class TestPlugIn : public ILuPlugIn
{
public:
    enum PageKind { NoPage, ChildPage, TopLevelPage };

    TestPlugIn(const char16_t *name, PageKind kind, QSize size, unsigned char idByte)
        : page(kind)
        , pageSize(size)
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERIC;
        info.plugInID = {0x4c756d6f, 0x7261, 0x4d46, {1, 2, 3, 4, 5, 6, 7, idByte}};
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        std::u16string text = name;
        std::copy(text.begin(), text.end(), info.name);
        info.name[text.size()] = 0;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        if (message == LU_MSG_RESTORE_PANE && param1 == restoresPane) {
            ++restoreRequests;
            if (QWidget *host = getLuApp()->FindPane(static_cast<int>(param1)))
                new QLabel(QStringLiteral("restored content"), host);
        }
        return 0;
    }
    bool HasPropertyDlg() override { return page != NoPage; }
    QWidget *AddPropertyDlg(QWidget *parent) override
    {
        if (page == TopLevelPage) {
            topLevel = new QWidget;
            return topLevel;
        }
        window = new SettingsWindow(parent, pageSize);
        return window;
    }

    LuPlugInInfo info;
    PageKind page;
    QSize pageSize;
    QPointer<SettingsWindow> window;
    QPointer<QWidget> topLevel;
    int restoresPane = 0;
    int restoreRequests = 0;
};

class LuMainFrameGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        LuSetUiServices(&ui);
        // Every test starts from fresh settings (the program saves them beside itself).
        QFile::remove(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/data/lu_registry.luw"));
        app.reset(new CLuApplication);
        ASSERT_TRUE(app->InitInstance({u"/NOLOGO"}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        app->ExitInstance();
        app.reset();
        plugIns.clear();
        LuSetUiServices(nullptr);
    }
    TestPlugIn &AddPlugIn(const char16_t *name, TestPlugIn::PageKind kind, QSize size)
    {
        plugIns.emplace_back(
            new TestPlugIn(name, kind, size, static_cast<unsigned char>(plugIns.size() + 1)));
        return *plugIns.back();
    }
    void RegisterPlugIns()
    {
        std::vector<ILuPlugIn *> objects;
        for (auto &plugIn : plugIns)
            objects.push_back(plugIn.get());
        inProcess.Register(*app, objects);
    }
    bool Enabled(int id) { return frame->GetCommandAction(id)->isEnabled(); }

    LuScriptedUiServices ui;
    std::unique_ptr<CLuApplication> app;
    CLuMainFrameWindow *frame = nullptr;
    LuInProcessPlugIns inProcess;
    std::vector<std::unique_ptr<TestPlugIn>> plugIns;
};

} // namespace

TEST_F(LuMainFrameGuiTest, MenuCommandsFollowTheirRulesWithAndWithoutAWorkspace)
{
    // The menu bar as the menus show it.
    QStringList titles;
    for (QAction *menu : frame->GetMainMenu()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"),
                                   QStringLiteral("&View"), QStringLiteral("&Window"),
                                   QStringLiteral("&Help")}));
    EXPECT_EQ(frame->GetCommandAction(LU_CMD_COMMIT_CHANGES)->text(),
              QStringLiteral("&Commit Changes\tF7"));
    EXPECT_EQ(frame->GetCommandAction(LU_CMD_COMPILE_ALL)->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(frame->GetToolBar()->actions().size(), 15);
    EXPECT_FALSE(frame->GetRecentFilesMenu()->isEnabled());
    EXPECT_FALSE(frame->GetImportMenu()->isEnabled());
    EXPECT_FALSE(frame->GetExportMenu()->isEnabled());

    const int alwaysOn[] = {LU_CMD_FILE_NEW,
                            LU_CMD_FILE_OPEN,
                            LU_CMD_FILE_SAVE,
                            LU_CMD_EXIT,
                            LU_CMD_CUT,
                            LU_CMD_COPY,
                            LU_CMD_PASTE,
                            LU_CMD_DELETE,
                            LU_CMD_COMMIT_CHANGES,
                            LU_CMD_PREFERENCES,
                            LU_CMD_VIEW_WORKSPACE,
                            LU_CMD_VIEW_OUTPUT,
                            LU_CMD_VIEW_PREVIEW,
                            LU_CMD_VIEW_ARTIST_EDITOR,
                            LU_CMD_ABOUT,
                            LU_CMD_COMPILE_SHADER,
                            LU_CMD_COMPILE_EFFECT,
                            LU_CMD_COMPILE_ALL,
                            LU_CMD_CAMERA_HOME,
                            LU_CMD_CAMERA_ROTATE};
    const int frameCommands[] = {LU_CMD_WINDOW_CLOSE, LU_CMD_WINDOW_CLOSE_ALL,
                                 LU_CMD_WINDOW_CASCADE, LU_CMD_WINDOW_TILE_HORIZONTALLY,
                                 LU_CMD_WINDOW_TILE_VERTICALLY};

    // Started: a workspace, nothing to undo, no editor frame, the SDK beside the program.
    ASSERT_NE(app->GetWorkspace(), nullptr);
    frame->UpdateCommandStates();
    for (int id : alwaysOn) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Enabled(id));
    }
    EXPECT_TRUE(Enabled(LU_CMD_FILE_SAVE_AS));
    EXPECT_FALSE(Enabled(LU_CMD_UNDO));
    EXPECT_FALSE(Enabled(LU_CMD_REDO));
    EXPECT_TRUE(Enabled(LU_CMD_PLUGIN_WIZARD));
    for (int id : frameCommands) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
        EXPECT_FALSE(app->OnCommand(id)); // a disabled command does nothing
    }
    // The camera mode's check mark.
    EXPECT_TRUE(frame->GetCommandAction(LU_CMD_CAMERA_OVERLOADED)->isChecked());
    ASSERT_TRUE(frame->RouteCommand(LU_CMD_CAMERA_ZOOM));
    EXPECT_EQ(app->GetCameraMode(), 3);
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->GetCommandAction(LU_CMD_CAMERA_ZOOM)->isChecked());
    EXPECT_FALSE(frame->GetCommandAction(LU_CMD_CAMERA_OVERLOADED)->isChecked());

    // Without a workspace only Save As (and closing the workspace) go off.
    LuCommandState state = app->GetCommandState();
    state.hasWorkspace = false;
    for (QAction *action : frame->actions()) {
        int id = action->data().toInt();
        if (id == 0)
            continue;
        SCOPED_TRACE(id);
        bool expected = id != LU_CMD_FILE_SAVE_AS && id != LU_CMD_UNDO && id != LU_CMD_REDO;
        for (int frameCommand : frameCommands)
            expected = expected && id != frameCommand;
        EXPECT_EQ(LuIsCommandEnabled(id, state), expected);
    }

    // A visible, active editor frame turns the Window commands on.
    QWidget *editor = app->CreateMDIChildFrame();
    ASSERT_NE(editor, nullptr);
    app->RegisterWindow(editor, LU_WINDOW_KIND_MDI_CHILD, true, QIcon(), false, 0);
    frame->GetMdiArea()->setActiveSubWindow(
        qobject_cast<CLuMDIChildFrame *>(editor)->GetSubWindow());
    QApplication::processEvents();
    frame->UpdateCommandStates();
    for (int id : frameCommands) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Enabled(id));
    }
    // Close All closes it, and the commands go off again.
    QPointer<QWidget> watched = editor;
    ASSERT_TRUE(frame->RouteCommand(LU_CMD_WINDOW_CLOSE_ALL));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    frame->UpdateCommandStates();
    EXPECT_FALSE(Enabled(LU_CMD_WINDOW_CASCADE));
}

TEST_F(LuMainFrameGuiTest, APaneIsCreatedHiddenShownFloatedDockedClosedAndRestored)
{
    TestPlugIn &owner = AddPlugIn(u"Pane Owner", TestPlugIn::NoPage, QSize());
    owner.restoresPane = 1100;
    RegisterPlugIns();

    EXPECT_EQ(app->GetNewPaneID(), 1100);
    QWidget *host = app->CreatePane(1100, u"Probe Pane", 1, nullptr);
    ASSERT_NE(host, nullptr);
    QLabel *content = new QLabel(QStringLiteral("pane content"), host);
    EXPECT_EQ(app->CreatePane(1100, u"Again", 1, nullptr), nullptr);
    EXPECT_EQ(app->FindPane(1100), host);
    EXPECT_EQ(app->GetNewPaneID(), 1101);
    CLuDockPane *pane = frame->FindPaneWidget(1100);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->objectName(), QStringLiteral("pane_1100"));
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Probe Pane"));
    EXPECT_EQ(frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    QApplication::processEvents();
    EXPECT_EQ(content->size(), host->size()); // the owner's window fills its host

    // Output-like pane at the bottom and a floating one.
    QWidget *bottom = app->CreatePane(1101, u"Bottom Pane", 4, nullptr);
    ASSERT_NE(bottom, nullptr);
    new QLabel(QStringLiteral("bottom"), bottom);
    EXPECT_EQ(frame->dockWidgetArea(frame->FindPaneWidget(1101)), Qt::BottomDockWidgetArea);
    QRect where(40, 60, 300, 200);
    QWidget *floating = app->CreatePane(1102, u"Floating Pane", 0, &where);
    ASSERT_NE(floating, nullptr);
    new QLabel(QStringLiteral("floating"), floating);
    EXPECT_TRUE(frame->FindPaneWidget(1102)->isFloating());
    EXPECT_EQ(app->GetNewPaneID(), 1103);
    QApplication::processEvents();
    Shoot(frame, "Lumora_main_frame_panes.png");

    // Hidden and shown: the same host and content.
    app->ShowPane(1100, false);
    EXPECT_FALSE(frame->IsPaneVisible(1100));
    app->ShowPane(1100, true);
    EXPECT_TRUE(frame->IsPaneVisible(1100));
    EXPECT_EQ(app->FindPane(1100), host);
    EXPECT_EQ(content->parentWidget(), host);
    EXPECT_EQ(owner.restoreRequests, 0);

    // Floated and docked again where it was.
    pane->setFloating(true);
    EXPECT_TRUE(pane->isFloating());
    pane->setFloating(false);
    EXPECT_FALSE(pane->isFloating());
    EXPECT_EQ(frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);

    // A close request to the host itself is ignored.
    EXPECT_FALSE(host->close());
    EXPECT_EQ(app->FindPane(1100), host);

    // Closed by the user: the host goes with the owner's window; showing it again asks the
    // owner to fill a new host.
    QPointer<QWidget> oldHost = host;
    pane->close();
    QApplication::processEvents();
    EXPECT_TRUE(oldHost.isNull());
    EXPECT_FALSE(frame->IsPaneVisible(1100));
    app->ShowPane(1100, true);
    EXPECT_EQ(owner.restoreRequests, 1);
    ASSERT_NE(app->FindPane(1100), nullptr);
    EXPECT_NE(static_cast<LuDockAttachedWindow *>(app->FindPane(1100))->GetChildWindow(), nullptr);
    EXPECT_TRUE(frame->IsPaneVisible(1100));
    // Again for the host that may be reattached: with a host, CreatePane refuses.
    EXPECT_EQ(app->CreatePane(1100, u"Probe Pane", 1, nullptr), nullptr);

    // A pane nobody fills again is destroyed when it is shown.
    frame->FindPaneWidget(1101)->close();
    app->ShowPane(1101, true);
    EXPECT_FALSE(frame->PaneExists(1101));

    // Plug-in panes go, built-in ones stay, when only plug-in panes are destroyed.
    QWidget *builtIn = app->CreatePane(1000, u"Workspace", 1, nullptr);
    ASSERT_NE(builtIn, nullptr);
    frame->DestroyPanes(true);
    EXPECT_TRUE(frame->PaneExists(1000));
    EXPECT_FALSE(frame->PaneExists(1100));
    EXPECT_FALSE(frame->PaneExists(1102));
    EXPECT_EQ(app->GetNewPaneID(), 1100);
}

TEST_F(LuMainFrameGuiTest, EditorFrameKeepsItsWindowFillingAndActivatesIt)
{
    QWidget *editorFrame = app->CreateMDIChildFrame();
    ASSERT_NE(editorFrame, nullptr);
    EXPECT_EQ(editorFrame->windowTitle(), QStringLiteral("CLuMDIChildFrame"));
    SettingsWindow *editor = new SettingsWindow(editorFrame, QSize(50, 50));
    editor->show();
    QMdiSubWindow *sub = qobject_cast<CLuMDIChildFrame *>(editorFrame)->GetSubWindow();
    ASSERT_NE(sub, nullptr);
    sub->resize(420, 300);
    QApplication::processEvents();
    EXPECT_EQ(editor->size(), editorFrame->size());
    // Activation reaches the plug-in's window as one activate message.
    editor->activations = 0;
    frame->GetMdiArea()->setActiveSubWindow(nullptr);
    frame->GetMdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_EQ(editor->activations, 1);
    // Closing the frame ends its sub-window too.
    QPointer<QMdiSubWindow> watched = sub;
    sub->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

// Beside a window in the area's corner (where the preview stands), a new editor frame lies whole
// inside the area, also when its plug-in enlarges it after the host placed it; a frame that its
// plug-in puts at a stored place stays there. Closing the active frame activates the one the
// user had before it, not the oldest.
TEST_F(LuMainFrameGuiTest, NewFramesLieInsideTheAreaAndClosingOneGoesBackToThePreviousOne)
{
    frame->resize(1024, 768);
    frame->show();
    QApplication::processEvents();
    QMdiArea *area = frame->GetMdiArea();
    const QRect room(QPoint(0, 0), area->viewport()->size());
    ASSERT_GT(room.width(), 600);
    ASSERT_GT(room.height(), 400);
    auto open = [this] {
        QWidget *editorFrame = app->CreateMDIChildFrame();
        return editorFrame ? qobject_cast<CLuMDIChildFrame *>(editorFrame)->GetSubWindow()
                           : nullptr;
    };
    QMdiSubWindow *corner = open();
    ASSERT_NE(corner, nullptr);
    corner->setGeometry(0, 0, 350, 350);
    QApplication::processEvents();
    QMdiSubWindow *plain = open();
    QMdiSubWindow *enlarged = open();
    enlarged->resize(room.width() * 3 / 4, room.height() * 3 / 4);
    QMdiSubWindow *stored = open();
    const QRect storedPlace(room.width() - 100, 20, 300, 200);
    stored->setGeometry(storedPlace);
    QApplication::processEvents();
    EXPECT_TRUE(room.contains(plain->geometry())) << plain->x() << ", " << plain->width();
    EXPECT_TRUE(room.contains(enlarged->geometry())) << enlarged->x() << ", " << enlarged->width();
    EXPECT_EQ(enlarged->size(), QSize(room.width() * 3 / 4, room.height() * 3 / 4));
    EXPECT_EQ(stored->geometry(), storedPlace);
    EXPECT_EQ(corner->geometry(), QRect(0, 0, 350, 350));

    area->setActiveSubWindow(stored);
    area->setActiveSubWindow(plain);
    area->setActiveSubWindow(enlarged);
    enlarged->close();
    QApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), plain);
    plain->close();
    QApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), stored);
}

TEST_F(LuMainFrameGuiTest, PreferencesSheetAppliesTheGeneralPageAndRelaysToPlugInPages)
{
    TestPlugIn &large = AddPlugIn(u"Large Settings", TestPlugIn::ChildPage, QSize(900, 700));
    AddPlugIn(u"No Settings", TestPlugIn::NoPage, QSize());
    TestPlugIn &popup = AddPlugIn(u"Popup Settings", TestPlugIn::TopLevelPage, QSize());
    TestPlugIn &small = AddPlugIn(u"Small Settings", TestPlugIn::ChildPage, QSize(40, 30));
    RegisterPlugIns();

    std::vector<LuGeneralPreferenceData> applied;
    auto sheet = std::make_unique<CLuPreferencesPropertySheet>(frame);
    sheet->Build(u"Lumora Preferences", app->GetPlugInManager(), app.get(),
                 [&applied](const LuGeneralPreferenceData &data) { applied.push_back(data); });
    sheet->SetActivePageIndex(0);
    QTabWidget *tabs = sheet->GetTabs();
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    EXPECT_EQ(names,
              QStringList({QStringLiteral("General"), QStringLiteral("Large Settings"),
                           QStringLiteral("Popup Settings"), QStringLiteral("Small Settings")}));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Lumora Preferences"));
    // The pop-up window is destroyed and its page stays empty.
    EXPECT_TRUE(popup.topLevel.isNull());
    EXPECT_EQ(static_cast<CLuPlugInPropertyPage *>(tabs->widget(2))->GetPlugInWindow(), nullptr);
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // The large plug-in page widened and heightened the sheet; the small one did not matter.
    EXPECT_GE(tabs->widget(1)->width(), 900);
    EXPECT_GE(tabs->widget(1)->height(), 700);
    EXPECT_GE(sheet->width(), 900);

    // The General page shows the stored preferences.
    CLuGeneralPropertyPage *general = sheet->GetGeneralPage();
    auto edit = [general](const char *id) {
        return general->findChild<QLineEdit *>(QString::fromLatin1(id));
    };
    auto box = [general](const char *id) {
        return general->findChild<QCheckBox *>(QString::fromLatin1(id));
    };
    EXPECT_EQ(edit("1008")->text(), QStringLiteral("120.000"));
    EXPECT_FALSE(box("1006")->isChecked());
    EXPECT_FALSE(edit("1007")->isEnabled());
    EXPECT_FALSE(general->findChild<QLabel *>(QStringLiteral("1010"))->isEnabled());
    EXPECT_EQ(general->findChild<QComboBox *>(QStringLiteral("1024"))->currentText(),
              QStringLiteral("LHS"));
    Shoot(sheet.get(), "Lumora_preferences_sheet.png");

    // Changes: textures refreshed every 2.5 seconds, a texture folder without its separator.
    QTest::mouseClick(box("1006"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(edit("1007")->isEnabled());
    edit("1007")->setFocus();
    edit("1007")->selectAll();
    QTest::keyClicks(edit("1007"), QStringLiteral("2.5"));
    edit("1011")->setFocus();
    edit("1011")->selectAll();
    QTest::keyClicks(edit("1011"), QStringLiteral("/tmp/lumora-textures"));
    // Enter while the folder edit has the focus: refused once, the sheet stays open.
    QTest::keyClick(edit("1011"), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(QApplication::focusWidget(), edit("1011"));
    Shoot(sheet.get(), "Lumora_preferences_sheet_changed.png");

    // Enter inside the large plug-in page: refused once as well.
    tabs->setCurrentIndex(1);
    large.window->edit->setFocus();
    QTest::keyClicks(large.window->edit, QStringLiteral("x"));
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(large.window->commands.empty());
    // The General page before it had applied (pages apply in their order).
    EXPECT_EQ(applied.size(), 1u);

    // OK pressed with the focus on the button: everything applies and the sheet closes.
    sheet->GetOkButton()->setFocus();
    sheet->accept();
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].textureRefresh, 1);
    EXPECT_FLOAT_EQ(applied[1].textureRefreshPeriod, 2.5f);
    EXPECT_EQ(std::u16string(applied[1].defaultTextureDirectory), u"/tmp/lumora-textures/");
    EXPECT_FLOAT_EQ(applied[1].timeCycle, 120.0f);
    EXPECT_EQ(applied[1].modelOrientation, 0);
    EXPECT_EQ(large.window->commands, std::vector<int>({LU_IDOK}));
    EXPECT_EQ(small.window->commands, std::vector<int>({LU_IDOK}));
    EXPECT_EQ(sheet->GetActivePageIndex(), 1);

    // A second sheet opened and confirmed untouched applies nothing; Cancel reaches every
    // plug-in page.
    applied.clear();
    sheet = std::make_unique<CLuPreferencesPropertySheet>(frame);
    sheet->Build(u"Lumora Preferences", app->GetPlugInManager(), app.get(),
                 [&applied](const LuGeneralPreferenceData &data) { applied.push_back(data); });
    sheet->SetActivePageIndex(1);
    EXPECT_EQ(sheet->GetTabs()->currentIndex(), 1);
    sheet->show();
    sheet->GetOkButton()->setFocus();
    sheet->accept();
    EXPECT_TRUE(applied.empty());
    sheet = std::make_unique<CLuPreferencesPropertySheet>(frame);
    sheet->Build(u"Lumora Preferences", app->GetPlugInManager(), app.get(), nullptr);
    sheet->show();
    sheet->reject();
    EXPECT_EQ(large.window->commands, std::vector<int>({LU_IDCANCEL}));
    EXPECT_EQ(small.window->commands, std::vector<int>({LU_IDCANCEL}));
}

TEST_F(LuMainFrameGuiTest, FolderNamesKeepRoomForTheirSeparator)
{
    std::vector<LuGeneralPreferenceData> applied;
    CLuPreferencesPropertySheet sheet(frame);
    sheet.Build(u"Lumora Preferences", nullptr, app.get(),
                [&applied](const LuGeneralPreferenceData &data) { applied.push_back(data); });
    sheet.show();
    QLineEdit *models = sheet.GetGeneralPage()->findChild<QLineEdit *>(QStringLiteral("1013"));
    // 259 characters without a separator: with it the name would not fit the record.
    QString tooLong = QStringLiteral("/") + QString(258, QLatin1Char('m'));
    models->setFocus();
    models->selectAll();
    QTest::keyClicks(models, tooLong);
    sheet.GetOkButton()->setFocus();
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(applied.empty());
    ASSERT_EQ(ui.GetMessageBoxes().size(), 1u);
    // One character less fits, separator included.
    QTest::keyClick(models, Qt::Key_Backspace);
    sheet.GetOkButton()->setFocus();
    sheet.accept();
    ASSERT_EQ(applied.size(), 1u);
    std::u16string stored = applied[0].defaultModelDirectory;
    EXPECT_EQ(stored.size(), 259u);
    EXPECT_EQ(stored.back(), u'/');
}

TEST_F(LuMainFrameGuiTest, TheWizardDialogOffersTheSixKinds)
{
    CLuPlugInWizardDialog dialog(frame);
    QComboBox *kinds = dialog.findChild<QComboBox *>(QStringLiteral("1022"));
    ASSERT_NE(kinds, nullptr);
    QStringList texts;
    for (int i = 0; i < kinds->count(); ++i)
        texts << kinds->itemText(i);
    EXPECT_EQ(texts, QStringList({QStringLiteral("GeometryLoader"), QStringLiteral("Exporter"),
                                  QStringLiteral("Importer"), QStringLiteral("Editor"),
                                  QStringLiteral("TextureLoader"), QStringLiteral("Generator")}));
    EXPECT_EQ(kinds->currentIndex(), 0);
    kinds->setCurrentIndex(3);
    dialog.findChild<QLineEdit *>(QStringLiteral("1023"))->setText(QStringLiteral("Foo"));
    dialog.show();
    Shoot(&dialog, "Lumora_plugin_wizard_dialog.png");
    dialog.accept();
    EXPECT_EQ(dialog.GetKind(), 3);
    EXPECT_EQ(dialog.GetName(), u"Foo");
    EXPECT_NE(app->GetWizardManager(), nullptr);
}

TEST_F(LuMainFrameGuiTest, SplashScreenIsCentredAndClosesAtTheFourthTick)
{
    CLuSplashScreenWindow splash(CLuSplashScreenWindow::Picture(), 30);
    ASSERT_TRUE(splash.Show());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("SplashScreen"));
    QRect desktop = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash.geometry(),
              QRect(desktop.width() / 2 - 240, desktop.height() / 2 - 150, 480, 300));
    Shoot(&splash, "Lumora_splash_screen.png");
    for (int i = 0; i < 100 && splash.GetTicks() < 4; ++i)
        QTest::qWait(10);
    EXPECT_EQ(splash.GetTicks(), 4);
    EXPECT_FALSE(splash.isVisible());
    // Without a picture the window is empty at the desktop's centre; nothing fails.
    CLuSplashScreenWindow empty(QPixmap(), 1000);
    ASSERT_TRUE(empty.Show());
    EXPECT_EQ(empty.x(), desktop.width() / 2);
    EXPECT_EQ(empty.y(), desktop.height() / 2);
}

TEST_F(LuMainFrameGuiTest, DroppingTwoFilesOpensTheFirstAndSays)
{
    // A workspace file of our own to drop.
    QString file = QDir::current().absoluteFilePath(QStringLiteral("dropped.luw"));
    QFile::remove(file);
    ASSERT_TRUE(app->GetWorkspaceFiles()->WriteWorkspaceFile(app->GetWorkspace(),
                                                             file.toStdU16String().c_str()));
    ASSERT_TRUE(QFile::exists(file));
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(file), QUrl::fromLocalFile(QStringLiteral("/tmp/other.luw"))});
    // A drag enters the frame first, as it does from a file manager.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Lumora can only have one open file at a time");
    EXPECT_EQ(boxes[0].caption, u"Lumora");
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Korvan Lumora 1.6 : ")));
    EXPECT_FALSE(app->IsModified());
    // The opened file heads the recent workspaces, under its shortened label.
    ASSERT_TRUE(frame->GetRecentFilesMenu()->isEnabled());
    ASSERT_FALSE(frame->GetRecentFilesMenu()->actions().isEmpty());
    QAction *recent = frame->GetRecentFilesMenu()->actions().first();
    EXPECT_EQ(recent->text().toStdU16String(), LuMakeRecentFileLabel(file.toStdU16String()));
    EXPECT_EQ(recent->data().toInt(), LU_CMD_RECENT_FIRST);
}

TEST_F(LuMainFrameGuiTest, CancellingTheSaveQuestionKeepsTheFrameButStoresItsPlacement)
{
    Shoot(frame, "Lumora_main_frame.png");
    app->SetModified(true);
    ui.QueueMessageBoxResult(LU_IDCANCEL);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    LuRegistryBranch *global = app->GetRegistryManager()->GetGlobalBranch(app->GetGlobalSettings());
    ASSERT_NE(global, nullptr);
    EXPECT_NE(global->GetChild(u"MainApp Window"), nullptr);
    app->SetModified(false);
}

TEST_F(LuMainFrameGuiTest, ACommandReachesTheFocusedPaneWindowFirst)
{
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // A pane window that takes Copy itself.
    QWidget *host = app->CreatePane(1100, u"Taker", 1, nullptr);
    ASSERT_NE(host, nullptr);
    struct Taker : QWidget
    {
        using QWidget::QWidget;
        bool event(QEvent *e) override
        {
            if (LuMessageEvent *message = LuMessageEvent::FromEvent(e)) {
                if (message->Message() == LU_WM_COMMAND) {
                    commands.push_back(static_cast<int>(message->WParam()));
                    message->SetResult(1);
                }
                return true;
            }
            return QWidget::event(e);
        }
        std::vector<int> commands;
    };
    Taker *taker = new Taker(host);
    taker->setFocusPolicy(Qt::StrongFocus);
    app->ShowPane(1100, true);
    taker->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), taker);
    EXPECT_TRUE(frame->RouteCommand(LU_CMD_COPY));
    EXPECT_EQ(taker->commands, std::vector<int>({LU_CMD_COPY}));

    // A plain text field that does not answer gets the system's copy instead.
    QWidget *other = app->CreatePane(1101, u"Field", 2, nullptr);
    QLineEdit *field = new QLineEdit(QStringLiteral("copied text"), other);
    app->ShowPane(1101, true);
    field->setFocus();
    field->selectAll();
    QApplication::clipboard()->clear();
    EXPECT_TRUE(frame->RouteCommand(LU_CMD_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copied text"));
}

TEST_F(LuMainFrameGuiTest, PreferencesCommandReopensOnTheLastActivePage)
{
    AddPlugIn(u"Viewer Settings", TestPlugIn::ChildPage, QSize(200, 100));
    RegisterPlugIns();
    std::vector<int> openedOn;
    // The sheet is modal: it is answered from the event loop it runs.
    auto answer = [&openedOn](int switchTo) {
        QTimer::singleShot(0, [&openedOn, switchTo] {
            auto *sheet =
                qobject_cast<CLuPreferencesPropertySheet *>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            openedOn.push_back(sheet->GetTabs()->currentIndex());
            sheet->GetTabs()->setCurrentIndex(switchTo);
            sheet->GetOkButton()->setFocus();
            sheet->accept();
        });
    };
    answer(1);
    ASSERT_TRUE(frame->RouteCommand(LU_CMD_PREFERENCES));
    answer(0);
    ASSERT_TRUE(frame->RouteCommand(LU_CMD_PREFERENCES));
    EXPECT_EQ(openedOn, std::vector<int>({0, 1}));
    LuRegistryBranch *global = app->GetRegistryManager()->GetGlobalBranch(app->GetGlobalSettings());
    EXPECT_EQ(app->GetRegistryManager()->GetInt(global, u"LastActivePreferencesPageIndex", -1), 0);
}
