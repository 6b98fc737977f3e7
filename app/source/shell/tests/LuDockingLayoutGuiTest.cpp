// A docking layout saved from one main window and restored into a new one under Xvfb: panes are
// dock widgets named "pane_<id>", as the main frame makes them; the site here stands in for the
// main frame's pane operations and for the panes' owners, and records what it is asked.
#include "LuDockingLayout.h"
#include "LuEffectWorkspace.h"
#include "LuRegistryBranch.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Called at the start of each test, before the first window, because Qt widgets need an existing
// QApplication.
QApplication *LuOutputGuiTestApp();

namespace {

// Restore works through this site in two rounds: it has every saved pane created empty, then asks
// for the content of each and drops a pane whose owner refuses. calls logs the requests in order,
// so tests can check the rounds.
class TestSite : public ILuDockingLayoutSite
{
public:
    explicit TestSite(QMainWindow *w)
        : window(w)
    {}

    QMainWindow *GetLayoutWindow() override { return window; }
    void DestroyPanes(bool pluginPanesOnly) override
    {
        calls.push_back(pluginPanesOnly ? "destroy plug-in panes" : "destroy all panes");
        // IDs from 1100 up count as plug-in panes: with pluginPanesOnly set, 1000 and 1002 stay
        // and 1100 goes. Deleting the dock widget also takes it out of the window.
        for (const LuDockingLayoutPane &pane : LuDockingLayout::ListPanes(window))
            if (pane.paneID >= (pluginPanesOnly ? 1100 : 1000))
                delete LuDockingLayout::FindPaneDock(window, pane.paneID);
    }
    bool CreateEmptyPane(int paneID, const std::u16string &title) override
    {
        calls.push_back("create " + std::to_string(paneID));
        // Always docked on the left and left empty, so a pane that ends up elsewhere can only have
        // been moved there by the restored state.
        MakePane(paneID, QString::fromStdU16String(title), Qt::LeftDockWidgetArea, false);
        return true;
    }
    bool RestorePaneContent(int paneID) override
    {
        calls.push_back("fill " + std::to_string(paneID));
        // The false answer stands for an owner that no longer exists, and it makes Restore ask for
        // DestroyPane next.
        if (owners.count(paneID) == 0)
            return false;
        Fill(LuDockingLayout::FindPaneDock(window, paneID));
        return true;
    }
    void DestroyPane(int paneID) override
    {
        calls.push_back("drop " + std::to_string(paneID));
        delete LuDockingLayout::FindPaneDock(window, paneID);
    }

    QDockWidget *MakePane(int paneID, const QString &title, Qt::DockWidgetArea area, bool fill)
    {
        QDockWidget *dock = new QDockWidget(title, window);
        // Qt's saveState and restoreState recognise a dock widget by its object name, so the name
        // has to be set and be unique in the window.
        dock->setObjectName(LuDockingLayout::PaneName(paneID));
        // Needed even for an empty pane, because Fill later puts its layout on this widget.
        dock->setWidget(new QWidget);
        window->addDockWidget(area, dock);
        if (fill)
            Fill(dock);
        return dock;
    }
    // To be called once per pane: a QWidget takes only one layout, and Qt refuses a second.
    static void Fill(QDockWidget *dock)
    {
        QLabel *content = new QLabel(QStringLiteral("content of ") + dock->objectName());
        QVBoxLayout *layout = new QVBoxLayout(dock->widget());
        layout->addWidget(content);
    }
    static bool HasContent(QDockWidget *dock)
    {
        return dock && dock->widget() && dock->widget()->findChild<QLabel *>();
    }

    // Borrowed; the test's unique_ptr owns the window and has to outlive the use of the site.
    QMainWindow *window;
    // The panes whose content can be rebuilt. 1001 is absent, and a test may replace the set to
    // make other owners silent.
    std::set<int> owners = {1000, 1002, 1100};
    std::vector<std::string> calls;
};

std::unique_ptr<QMainWindow> MakeWindow()
{
    std::unique_ptr<QMainWindow> window(new QMainWindow);
    window->setWindowTitle(QStringLiteral("Korvan Lumora 1.6"));
    QLabel *centre = new QLabel(QStringLiteral("MDI area"));
    centre->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(centre);
    window->resize(900, 600);
    return window;
}

} // namespace

TEST(LuDockingLayoutGuiTest, OutputPaneMovedToTheRightComesBackThereInANewMainWindow)
{
    LuOutputGuiTestApp();
    ASSERT_TRUE(LuEffectInit());
    // Lives outside the block below, so its text is all that passes from the first window to the
    // second.
    LuRegistryBranch *settings = new LuRegistryBranch; // the global plug-in branch's stand-in

    {
        std::unique_ptr<QMainWindow> first = MakeWindow();
        TestSite site(first.get());
        site.MakePane(1000, QStringLiteral("Workspace"), Qt::LeftDockWidgetArea, true);
        QDockWidget *output =
            site.MakePane(1002, QStringLiteral("Output"), Qt::BottomDockWidgetArea, true);
        site.MakePane(1100, QStringLiteral("Plug-in pane"), Qt::BottomDockWidgetArea, true);
        first->show();
        // Dock areas get their real sizes only once the window is shown, so the move and the
        // resize wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
        // The user moves the output pane to the right and widens it.
        first->addDockWidget(Qt::RightDockWidgetArea, output);
        first->resizeDocks({output}, {320}, Qt::Horizontal);
        QApplication::processEvents();
        ASSERT_EQ(first->dockWidgetArea(output), Qt::RightDockWidgetArea);

        // With true, the plug-in panes are destroyed before the state is taken, which is why three
        // panes were made and two are saved.
        std::u16string text = LuDockingLayout::Save(site, true);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(site.calls, std::vector<std::string>{"destroy plug-in panes"});
        EXPECT_EQ(LuDockingLayout::FindPaneDock(first.get(), 1100), nullptr);
        settings->SetTextDataBlock(text.c_str());
        LuDockingLayoutData saved;
        ASSERT_TRUE(LuDockingLayout::Decode(text, &saved));
        ASSERT_EQ(saved.panes.size(), 2u) << "the application-wide layout holds no plug-in pane";
        EXPECT_EQ(saved.panes[0].paneID, 1000);
        EXPECT_EQ(saved.panes[1].paneID, 1002);
        EXPECT_EQ(saved.panes[1].title, u"Output");
    }

    // The program starts again: a new main window with its default panes.
    std::unique_ptr<QMainWindow> second = MakeWindow();
    TestSite site(second.get());
    // Has the saved pane's ID but sits at the bottom, so a Restore that kept it or ignored the
    // text would fail the checks on area and identity.
    QDockWidget *stale =
        site.MakePane(1002, QStringLiteral("Output"), Qt::BottomDockWidgetArea, true);
    // A QPointer turns null when its object is deleted, so the test can ask about the old pane
    // without touching it.
    QPointer<QDockWidget> staleOutput = stale;
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    ASSERT_TRUE(LuDockingLayout::Restore(site, settings->GetTextDataBlock()));
    QApplication::processEvents();

    // Both panes exist before the first is filled.
    EXPECT_EQ(site.calls, (std::vector<std::string>{"destroy all panes", "create 1000",
                                                    "create 1002", "fill 1000", "fill 1002"}));
    EXPECT_TRUE(staleOutput.isNull()) << "every pane is made anew";
    QDockWidget *output = LuDockingLayout::FindPaneDock(second.get(), 1002);
    QDockWidget *workspace = LuDockingLayout::FindPaneDock(second.get(), 1000);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(second->dockWidgetArea(output), Qt::RightDockWidgetArea);
    EXPECT_EQ(second->dockWidgetArea(workspace), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(output->windowTitle(), QStringLiteral("Output"));
    EXPECT_TRUE(TestSite::HasContent(output));
    EXPECT_TRUE(TestSite::HasContent(workspace));
    // With the window 900 pixels wide, the pane's left edge must lie beyond 450.
    EXPECT_GT(output->geometry().left(), second->width() / 2);

    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    second->grab().save(QStringLiteral(LU_SCREENSHOT_DIR "/Lumora_docking_layout_restored.png"));

    // The branch and the window both go before LuEffectUninitialize.
    delete settings;
    second.reset();
    LuEffectUninitialize();
}

TEST(LuDockingLayoutGuiTest, PanesWhoseOwnersDoNotAnswerAreDroppedAndBadTextChangesNothing)
{
    LuOutputGuiTestApp();
    std::unique_ptr<QMainWindow> first = MakeWindow();
    TestSite site(first.get());
    site.MakePane(1001, QStringLiteral("Artist Editor"), Qt::RightDockWidgetArea, true);
    site.MakePane(1002, QStringLiteral("Output"), Qt::BottomDockWidgetArea, true);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    std::u16string text = LuDockingLayout::Save(site, false);
    EXPECT_TRUE(site.calls.empty()) << "a workspace layout keeps the plug-in panes";

    std::unique_ptr<QMainWindow> second = MakeWindow();
    TestSite next(second.get());
    next.owners = {1002}; // nobody rebuilds the artist editor
    // Not part of the saved text: it must outlive each refused text and disappear with the
    // accepted one.
    QDockWidget *kept =
        next.MakePane(1000, QStringLiteral("Workspace"), Qt::LeftDockWidgetArea, true);
    QPointer<QDockWidget> keptPane = kept;
    // The last text is the valid one plus a single blank, which is enough for refusal.
    const std::u16string broken[] = {u"", u"LUMORA_DOCKING_LAYOUT 1 state:%%", text + u" "};
    for (const std::u16string &bad : broken) {
        EXPECT_FALSE(LuDockingLayout::Restore(next, bad));
        EXPECT_FALSE(keptPane.isNull());
    }
    // An empty log shows that the text is checked in full before any pane is destroyed; otherwise
    // a bad text would cost the user the present layout.
    EXPECT_TRUE(next.calls.empty());

    ASSERT_TRUE(LuDockingLayout::Restore(next, text));
    // 1001 is created like the other, but its owner refuses to fill it, so it is dropped before
    // 1002 is filled.
    EXPECT_EQ(next.calls,
              (std::vector<std::string>{"destroy all panes", "create 1001", "create 1002",
                                        "fill 1001", "drop 1001", "fill 1002"}));
    EXPECT_EQ(LuDockingLayout::FindPaneDock(second.get(), 1001), nullptr);
    EXPECT_NE(LuDockingLayout::FindPaneDock(second.get(), 1002), nullptr);
    EXPECT_TRUE(keptPane.isNull());

    // Without a window, Save returns an empty text and Restore fails even for a valid one.
    TestSite none(nullptr);
    EXPECT_TRUE(LuDockingLayout::Save(none, true).empty());
    EXPECT_FALSE(LuDockingLayout::Restore(none, text));
}
