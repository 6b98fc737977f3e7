// The workspace pane in a window: a workspace built in the test, expanded, selected and renamed
// through the view, with a screenshot in build/screenshots.
#include "CLuWorkspaceEditorTabCtrl.h"
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "CLuWorkspaceEditorWnd.h"
#include "CLuWorkspacePlugIn.h"
#include "LuWorkspaceTestWorkspace.h"
#include "LuWorkspaceTreeItemModel.h"
#include "LuWorkspaceTreeModel.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

class LuGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "LuWorkspaceGuiTests";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app;
        app = nullptr;
    }

private:
    QApplication *app = nullptr;
};

const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new LuGuiEnvironment);

// The test host with what the pane needs of a real one: a pane host widget and icons. Node
// icons are coloured squares; overlay icons (58 to 63) a small mark in the lower left corner.
class LuPaneTestHost : public LuTestHost
{
public:
    explicit LuPaneTestHost(QWidget *mainFrame)
        : frame(mainFrame)
    {}
    QWidget *FindPane(int paneID) override
    {
        return paneID == 1000 && paneHost ? paneHost.get() : nullptr;
    }
    QWidget *CreatePane(int paneID, const LuWChar *, int, const QRect *) override
    {
        if (paneID != 1000)
            return nullptr;
        paneHost.reset(new QWidget(frame));
        frame->layout()->addWidget(paneHost.get());
        return paneHost.get();
    }
    void RegisterWindow(QWidget *window, int kind, bool, const QIcon &, bool, int paneID) override
    {
        registered = window;
        registeredKind = kind;
        registeredPane = paneID;
    }
    const QIcon *GetIcon(int index, int) override
    {
        auto found = icons.find(index);
        if (found != icons.end())
            return &found->second;
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        if (index >= 58 && index <= 63) {
            static const QColor marks[] = {Qt::darkGreen, Qt::red,      Qt::blue,
                                           Qt::darkGray,  Qt::darkCyan, Qt::magenta};
            painter.fillRect(QRect(0, 9, 7, 7), marks[index - 58]);
        } else {
            painter.setPen(Qt::black);
            painter.setBrush(QColor::fromHsv((index * 47) % 360, 140, 230));
            painter.drawRoundedRect(QRect(1, 1, 13, 13), 3, 3);
        }
        painter.end();
        return &icons.emplace(index, QIcon(picture)).first->second;
    }

    QWidget *frame;
    std::unique_ptr<QWidget> paneHost;
    QWidget *registered = nullptr;
    int registeredKind = 0;
    int registeredPane = 0;
    std::map<int, QIcon> icons;
};

QString SaveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    QString path =
        QStringLiteral(LU_SCREENSHOT_DIR) + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

TEST(LuWorkspacePaneGuiTest, ExpandSelectAndRenameThroughTheView)
{
    QWidget frame;
    frame.setWindowTitle(QStringLiteral("Workspace"));
    new QVBoxLayout(&frame);
    frame.layout()->setContentsMargins(0, 0, 0, 0);
    frame.resize(320, 640);
    auto host = std::make_unique<LuPaneTestHost>(&frame);
    ASSERT_TRUE(LuEffectInit());
    LuPrepareWorkspaceHost(host.get());
    LuTestWorkspace ws;
    ASSERT_TRUE(ws.Build(host.get()));
    {
        CLuWorkspacePlugIn plugIn;
        host->AddPlugIn(&plugIn);
        QWidget *pane = plugIn.CreateEditorPane(ws.workspace);
        ASSERT_NE(nullptr, pane);
        EXPECT_EQ(pane, host->registered);
        EXPECT_EQ(3, host->registeredKind);
        EXPECT_EQ(1000, host->registeredPane);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QApplication::processEvents(); // the queued first build

        CLuWorkspaceEditorTreeCtrl *tree = plugIn.Window().Tree();
        ASSERT_NE(nullptr, tree);
        LuWorkspaceTreeModel *model = plugIn.Window().Model();
        ASSERT_NE(nullptr, model->Root());
        EXPECT_EQ(1, tree->model()->rowCount(QModelIndex()));
        QModelIndex effectIndex = tree->IndexOf(model->FindTreeItem(ws.effect));
        EXPECT_TRUE(tree->isExpanded(effectIndex)) << "the active effect opens after a build";
        EXPECT_TRUE(effectIndex.data(Qt::FontRole).value<QFont>().bold());

        // Expand through the view: the model follows.
        QModelIndex passIndex = tree->IndexOf(model->FindTreeItem(ws.pass));
        ASSERT_TRUE(passIndex.isValid());
        EXPECT_FALSE(model->FindTreeItem(ws.pass)->IsExpanded());
        tree->expand(passIndex);
        EXPECT_TRUE(model->FindTreeItem(ws.pass)->IsExpanded());

        // The tip of an item is its node's description.
        QString tip = effectIndex.data(Qt::ToolTipRole).toString();
        EXPECT_EQ(QString::fromStdU16String(ws.effect->GetDescription()), tip);

        // Select by a click: the caret moves and the selection is broadcast.
        QModelIndex tintIndex = tree->IndexOf(model->FindTreeItem(ws.colour));
        tree->scrollTo(tintIndex);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualRect(tintIndex).center());
        ASSERT_NE(nullptr, model->CaretItem());
        EXPECT_EQ(ws.colour, model->CaretItem()->node);
        auto selections = host->BroadcastsOf(LU_MSG_SELECTION_CHANGED);
        ASSERT_FALSE(selections.empty());
        EXPECT_EQ(reinterpret_cast<intptr_t>(ws.colour), selections.back().param1);

        // Rename: the rename command opens the label editor on the caret item.
        QModelIndex timeIndex = tree->IndexOf(model->FindTreeItem(ws.plainFloat));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualRect(timeIndex).center());
        EXPECT_EQ(ws.plainFloat, model->CaretItem()->node);
        tree->Rename();
        QLineEdit *editor = tree->findChild<QLineEdit *>();
        ASSERT_NE(nullptr, editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("clock"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the label, then the rename follows once the editor is closed.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        EXPECT_EQ(std::u16string(u"clock"), ws.plainFloat->GetName().GetBuffer());
        timeIndex = tree->IndexOf(model->FindTreeItem(ws.plainFloat));
        EXPECT_EQ(QStringLiteral("clock"), timeIndex.data().toString());
        EXPECT_EQ(ws.plainFloat, model->CaretItem()->node);

        // The selection and expansion survive a rebuild of the whole tree.
        model->OnNodeEvent(LU_MSG_NODE_UPDATED, 0, 0, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(tree->isExpanded(tree->IndexOf(model->FindTreeItem(ws.pass))));
        EXPECT_TRUE(
            tree->selectionModel()->isSelected(tree->IndexOf(model->FindTreeItem(ws.plainFloat))));
        EXPECT_EQ(tree->currentIndex(), tree->IndexOf(model->FindTreeItem(ws.plainFloat)));

        // Pixels: the colour swatch of "tint" (1, 0.5, 0) is drawn right of its label.
        QImage shot = tree->viewport()->grab().toImage();
        QRect tintRect = tree->visualRect(tree->IndexOf(model->FindTreeItem(ws.colour)));
        bool orange = false;
        for (int x = tintRect.left(); x < shot.width() && !orange; ++x) {
            QColor c = shot.pixelColor(x, tintRect.center().y());
            orange = c.red() > 240 && c.green() > 110 && c.green() < 145 && c.blue() < 20;
        }
        EXPECT_TRUE(orange) << "swatch of the colour variable";
        EXPECT_FALSE(SaveScreenshot(&frame, QStringLiteral("workspace_pane_effect")).isEmpty());

        // The Art tab shows only what leads to artist-editable variables.
        QTabBar *tabs = plugIn.Window().Widget()->TabCtrl()->Tabs();
        ASSERT_EQ(2, tabs->count()) << "no Debug tab outside debug mode";
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(LU_VIEW_ART, model->GetViewMode());
        EXPECT_EQ(6, model->ItemCount());
        EXPECT_FALSE(SaveScreenshot(&frame, QStringLiteral("workspace_pane_art")).isEmpty());

        host->plugIns.clear();
    }
    delete ws.workspace;
    host->workspace = nullptr;
    LuEffectUninitialize();
}

// The label column is as wide as its widest label. The view remembers label sizes, so after a
// rename and after a change of font it must measure what a view meeting the labels for the first
// time measures.
TEST(LuWorkspacePaneGuiTest, ColumnFollowsRenamesAndFonts)
{
    QWidget frame;
    new QVBoxLayout(&frame);
    auto host = std::make_unique<LuPaneTestHost>(&frame);
    ASSERT_TRUE(LuEffectInit());
    LuPrepareWorkspaceHost(host.get());
    LuTestWorkspace ws;
    ASSERT_TRUE(ws.Build(host.get()));
    {
        LuWorkspaceTreeModel model;
        CLuWorkspaceEditorTreeCtrl view(&model, nullptr);
        view.resize(200, 400);
        view.show();
        model.RebuildTree(false);
        model.SetItemStateRecursive(nullptr, nullptr, LU_TREE_EXPANDED, LU_TREE_EXPANDED);
        // A view that has never measured anything, with the same items and font.
        auto fresh = [&] {
            CLuWorkspaceEditorTreeCtrl other(&model, nullptr);
            other.setFont(view.font());
            other.resize(200, 400);
            other.show();
            model.SetItemStateRecursive(nullptr, nullptr, LU_TREE_EXPANDED, LU_TREE_EXPANDED);
            other.doItemsLayout();
            int width = other.columnWidth(0);
            model.SetObserver(&view);
            return width;
        };
        view.doItemsLayout();
        int before = view.columnWidth(0);
        EXPECT_EQ(fresh(), before);

        ws.plainFloat->SetName(u"a much longer name than any label of the example had");
        model.UpdateTreeItem(model.FindTreeItem(ws.plainFloat), LU_TREE_UPDATE_TEXT);
        view.doItemsLayout();
        int renamed = view.columnWidth(0);
        EXPECT_GT(renamed, before);
        EXPECT_EQ(fresh(), renamed);

        QFont large = view.font();
        large.setPointSizeF(large.pointSizeF() * 2);
        view.setFont(large);
        view.doItemsLayout();
        int enlarged = view.columnWidth(0);
        EXPECT_GT(enlarged, renamed);
        EXPECT_EQ(fresh(), enlarged);
    }
    delete ws.workspace;
    host->workspace = nullptr;
    LuEffectUninitialize();
}

} // namespace

// For the sanitizer build: the D-Bus library that Qt's platform integration opens keeps one
// buffer until the process ends. Only that library is named.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
