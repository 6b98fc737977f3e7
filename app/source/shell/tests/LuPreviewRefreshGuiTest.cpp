// The preview window follows the active effect's API: switching from a Direct3D effect to an
// OpenGL effect closes the Direct3D viewer's frame and creates the OpenGL viewer's; the preview
// command closes and reopens it.
#include "CLuApplication.h"
#include "CLuPlugInManager.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuInProcessPlugIns.h"
#include "LuMainFrameCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Runs a real application object against three fake viewer plug-ins whose previews are bare
// frames, and checks which frame is open after each change. A fake viewer makes a frame when the
// application asks for one, hands it back through its frame getter and logs the effects it is told
// to show. The test switches from a Direct3D effect to an OpenGL one, refreshes again, then runs
// the preview command twice. Deleted frames are noticed because the viewers hold them by QPointer,
// which turns null with the widget.
QApplication *LuOutputGuiTestApp();

namespace {

// A frame that is deleted when it is closed, as an editor frame is.
class Frame : public QWidget
{
public:
    // Without this attribute closing would only hide the widget, and the null checks on the
    // viewers' pointers would fail.
    Frame() { setAttribute(Qt::WA_DeleteOnClose); }
};

class FrameViewer : public ILuEffectViewerPlugIn
{
public:
    FrameViewer(const char16_t *api, unsigned char idByte)
    {
        info.plugInType = LU_PLUGIN_TYPE_EFFECT_VIEWER;
        // Only the last byte differs, so the viewers made with 1, 2 and 3 get distinct IDs.
        info.plugInID = {0x70726576, 0x6965, 0x7720, {1, 2, 3, 4, 5, 6, 7, idByte}};
        info.nodeTypes[0] = u"LuEffect";
        info.numNodeTypes = 1;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        std::u16string text = api;
        // copy() writes no terminator, hence the zero on the next line: u"OpenGL" fills indexes 0
        // to 5 and the zero goes to 6.
        text.copy(info.api, text.size());
        info.api[text.size()] = 0;
    }
    // A frame that was already closed and deleted reads as null here, so it is not deleted twice.
    ~FrameViewer() override { delete frame.data(); }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        if (message == LU_MSG_SHOW_EFFECT)
            shown.push_back(reinterpret_cast<LuNode *>(param1));
        return 0;
    }
    void SetRefreshMode(int) override {}
    int GetRefreshMode() override { return 0; }
    void Reserved() override {}
    QWidget *CreateViewer(QWidget *, LuNode *) override
    {
        // The frame gets no parent, so its life ends on close or with this viewer.
        frame = new Frame;
        frame->show();
        ++created;
        return frame;
    }
    QWidget *GetViewerFrame() override { return frame; }

    LuPlugInInfo info;
    QPointer<QWidget> frame;
    int created = 0;
    std::vector<LuNode *> shown;
};

} // namespace

TEST(LuPreviewRefreshGuiTest, TheViewerOfTheActiveEffectsApiShowsItAndTheOtherCloses)
{
    LuOutputGuiTestApp();
    ASSERT_TRUE(LuEffectInit());
    {
        LuInProcessPlugIns inProcess; // outlives the application
        std::unique_ptr<CLuApplication> app(new CLuApplication);
        ASSERT_TRUE(app->CreateNodeDatabase());
        app->NewWorkspace();
        LuEffectWorkspace *workspace = app->GetWorkspace();
        LuEffect *d3d = static_cast<LuEffect *>(app->CreateNode(u"LuDirectXEffect"));
        LuEffect *gl = static_cast<LuEffect *>(app->CreateNode(u"LuOpenGLEffect"));
        ASSERT_TRUE(workspace->AddDefaultEffect(d3d));
        ASSERT_TRUE(workspace->AddDefaultEffect(gl));

        FrameViewer d3dViewer(u"D3D", 1), glViewer(u"OpenGL", 2), anyViewer(u"", 3);
        ASSERT_TRUE(inProcess.CreateManagerWith(*app, {&d3dViewer, &glViewer, &anyViewer}));

        app->SetBusy(true);
        workspace->SetActiveEffect(d3d);
        app->SetBusy(false);
        app->RefreshPreview();
        ASSERT_NE(d3dViewer.frame, nullptr);
        EXPECT_EQ(app->GetPreviewWindow(), d3dViewer.frame.data());
        EXPECT_TRUE(app->IsPreviewVisible());
        EXPECT_EQ(LuGetCommandCheck(LU_CMD_VIEW_PREVIEW, app->GetCommandState()), 1);
        EXPECT_EQ(anyViewer.created, 0) << "a viewer without API never matches";

        app->SetBusy(true);
        workspace->SetActiveEffect(gl);
        app->SetBusy(false);
        app->RefreshPreview();
        // Qt can put off deleting a closed widget until events are processed, so the null check
        // has to wait for this.
        QApplication::processEvents();
        EXPECT_TRUE(d3dViewer.frame.isNull()) << "the Direct3D frame is closed";
        ASSERT_NE(glViewer.frame, nullptr);
        EXPECT_EQ(app->GetPreviewWindow(), glViewer.frame.data());
        // The list starts with d3d: the OpenGL viewer was told of the Direct3D effect too, before
        // it had any frame.
        EXPECT_EQ(glViewer.shown, (std::vector<LuNode *>{d3d, gl}));

        // Refreshing again keeps the open frame.
        app->RefreshPreview();
        EXPECT_EQ(glViewer.created, 1);
        EXPECT_EQ(app->GetPreviewWindow(), glViewer.frame.data());

        // The preview command closes the preview, then opens it again.
        ASSERT_TRUE(app->OnCommand(LU_CMD_VIEW_PREVIEW));
        QApplication::processEvents();
        EXPECT_EQ(app->GetPreviewWindow(), nullptr);
        EXPECT_TRUE(glViewer.frame.isNull());
        EXPECT_EQ(LuGetCommandCheck(LU_CMD_VIEW_PREVIEW, app->GetCommandState()), 0);
        ASSERT_TRUE(app->OnCommand(LU_CMD_VIEW_PREVIEW));
        EXPECT_EQ(glViewer.created, 2);
        EXPECT_TRUE(app->IsPreviewVisible());

        app->ExitInstance();
        // The viewers are declared after the application and would be destroyed before it at the
        // end of the block. Resetting it here ends it while they still exist.
        app.reset();
    }
    LuEffectUninitialize();
}
