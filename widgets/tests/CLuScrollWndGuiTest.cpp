// The scroll host with the value editor and the texture control inside it: scroll bars as the
// content needs them, re-measuring on 9134, scrolling on 9137; the value editor's cells, its
// writes and broadcasts; the texture control's file choice. Writes
// build/screenshots/CLuScrollWnd.png and CLuTextureEditCtrl.png.
#include "CLuScrollWnd.h"
#include "CLuSliderEdit.h"
#include "CLuTextureEditCtrl.h"
#include "CLuVariableEditCtrl.h"
#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuGfxUtilD3D.h"
#include "LuMFCGuiTestSupport.h"
#include "LuMFCMessages.h"
#include "LuScriptedUiServices.h"
#include "LuTestHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

TEST(CLuScrollWndGui, BarsFollowTheChildAndScrollRequestsMoveIt)
{
    QWidget pane;
    pane.resize(300, 200);
    CLuScrollWnd host;
    ASSERT_TRUE(host.CreateScrollWnd(&pane, QRect(0, 0, 300, 200),
                                     LU_SCROLL_WS_CHILD | LU_SCROLL_WS_VISIBLE, false));
    auto *child = new LuMessageRecorder;
    child->resize(250, 150);
    ASSERT_TRUE(host.AttachScrollChild(child));
    EXPECT_FALSE(host.AttachScrollChild(nullptr));
    LuShowForTest(pane);
    EXPECT_EQ(&host, child->parentWidget());
    EXPECT_FALSE(host.HorizontalBar()->isVisible());
    EXPECT_FALSE(host.VerticalBar()->isVisible());

    // The child grows and says so: both bars appear.
    child->resize(600, 500);
    EXPECT_EQ(0, LuSendMessage(&host, LU_WIN_MSG_CHILD_RESIZED,
                               reinterpret_cast<intptr_t>(static_cast<QWidget *>(child)), 0));
    EXPECT_TRUE(host.HorizontalBar()->isVisible());
    EXPECT_TRUE(host.VerticalBar()->isVisible());
    const int bar = host.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &host);
    EXPECT_EQ(600 - (300 - bar), host.HorizontalBar()->maximum());
    EXPECT_EQ(500 - (200 - bar), host.VerticalBar()->maximum());

    // 9137 scrolls by (dx, dy), within the range.
    LuSendMessage(&host, LU_WIN_MSG_SCROLL_BY, 0, LuScrollRequirements::PackScrollDelta(40, 70));
    EXPECT_EQ(QPoint(-40, -70), child->pos());
    LuSendMessage(&host, LU_WIN_MSG_SCROLL_BY, 0,
                  LuScrollRequirements::PackScrollDelta(-100, 10000));
    EXPECT_EQ(QPoint(0, -(500 - (200 - bar))), child->pos());

    // A content that shrinks scrolls back into view and loses its bars.
    child->resize(100, 100);
    host.AdjustScrollWindow();
    EXPECT_EQ(QPoint(0, 0), child->pos());
    EXPECT_FALSE(host.HorizontalBar()->isVisible());
    EXPECT_FALSE(host.VerticalBar()->isVisible());

    bool horizontal = true;
    bool vertical = true;
    host.CalculateScrollBarRequirements(QRect(0, 0, 100, 100), QRect(0, 0, 90, 90), horizontal,
                                        vertical);
    EXPECT_FALSE(horizontal);
    EXPECT_FALSE(vertical);
    host.CalculateScrollBarRequirements(QRect(0, 0, 100, 100), QRect(0, 0, 101, 90), horizontal,
                                        vertical);
    EXPECT_TRUE(horizontal);
    EXPECT_EQ(90 > 100 - bar, vertical);
}

TEST(CLuScrollWndGui, ValueEditorEditsADynamicVariableInsideTheHost)
{
    LuTestHost host;
    QWidget pane;
    pane.setWindowTitle(QStringLiteral("Dynamic variable"));
    pane.resize(420, 160);
    CLuScrollWnd scroll;
    ASSERT_TRUE(scroll.CreateScrollWnd(&pane, QRect(0, 0, 420, 160), LU_SCROLL_WS_VISIBLE, false));
    auto *grid = new LuMessageRecorder;
    grid->resize(10, 10);
    scroll.AttachScrollChild(grid);

    LuDynamicVariable table;
    table.SetNumRows(3);
    table.SetNumColumns(4);
    table.SetFloatMinMax(-1.0f, 1.0f);
    for (int i = 0; i < 12; ++i)
        table.SetFloatData(i / 4, i % 4, (i - 6) / 8.0f);
    const LuPlugInID sender{};
    auto *editor = new CLuVariableEditCtrl;
    ASSERT_TRUE(editor->Create(grid, &table, false, &sender));
    grid->resize(editor->size());
    scroll.AdjustScrollWindow();
    LuShowForTest(pane);

    ASSERT_EQ(12, editor->GetCellCount());
    EXPECT_EQ(QStringLiteral("[1,2]"), editor->GetLabel(1, 2)->text());
    auto *cell = dynamic_cast<CLuSliderEdit *>(editor->GetCell(1, 2));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(CLuVariableEditCtrl::kFirstCellId + 6, cell->GetDlgCtrlID());
    EXPECT_EQ(QStringLiteral("0.0"), cell->text());
    EXPECT_EQ(-1.0f, cell->Mapping().GetFirst());
    // A 420 x 160 view shows part of the grid: a vertical bar when the grid is taller.
    EXPECT_EQ(editor->height() > 160, scroll.VerticalBar()->isVisible());

    // Typing writes the cell and announces the variable with the sender.
    cell->setFocus();
    cell->selectAll();
    QTest::qWait(20); // past the drag throttle of earlier changes
    QTest::keyClicks(cell, QStringLiteral("0.5"));
    EXPECT_EQ(0.5f, table.GetFloatData(1, 2));
    const auto changes = host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<LuNode *>(&table)), changes.back().param1);
    EXPECT_NE(nullptr, changes.back().sender);

    // The slider writes it too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->IsSliderVisible(); }, 2000));
    cell->Slider()->setValue(cell->Slider()->maximum());
    EXPECT_EQ(1.0f, table.GetFloatData(1, 2));
    EXPECT_TRUE(LuSaveScreenshot(pane, "CLuScrollWnd"));

    // A change of shape: ShowSetup rebuilds the grid and tells the parent about the new size.
    host.broadcasts.clear();
    grid->messages.clear();
    table.SetNumRows(1);
    table.SetNumColumns(3);
    editor->ShowSetup();
    EXPECT_EQ(3, editor->GetCellCount());
    EXPECT_EQ(QStringLiteral("Z"), editor->GetLabel(0, 2)->text());
    EXPECT_EQ(1u, grid->Of(LU_WIN_MSG_CHILD_RESIZED).size());
    editor->ShowSetup();
    EXPECT_EQ(1u, grid->Of(LU_WIN_MSG_CHILD_RESIZED).size());

    // Values changed elsewhere show after InitializeControls; nothing is announced.
    table.SetFloatData(0, 1, -0.75f);
    editor->InitializeControls(false);
    EXPECT_EQ(-0.75f, dynamic_cast<CLuSliderEdit *>(editor->GetCell(0, 1))->GetNumericValue());
    EXPECT_TRUE(host.broadcasts.empty());

    // Limits: the editor has one size.
    LuMinMaxInfo info;
    EXPECT_EQ(0,
              LuSendMessage(editor, LU_MFC_WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info)));
    EXPECT_EQ(editor->width(), info.minWidth);
    EXPECT_EQ(editor->width(), info.maxWidth);
}

TEST(CLuScrollWndGui, ValueEditorCellsOfBooleansAndScalars)
{
    LuTestHost host;
    QWidget panel;
    LuBooleanVariable flag(false);
    CLuVariableEditCtrl flagEditor;
    ASSERT_TRUE(flagEditor.Create(&panel, &flag, false, nullptr));
    auto *box = dynamic_cast<QCheckBox *>(flagEditor.GetCell(0, 0));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(QStringLiteral("Value"), flagEditor.GetLabel(0, 0)->text());
    QTest::qWait(20); // past the drag throttle of earlier changes
    box->click();
    EXPECT_TRUE(flag.GetValue());
    EXPECT_EQ(1u, host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).size());

    LuFloatVariable scalar(0.5f, true, 0.0f, 2.0f);
    CLuVariableEditCtrl scalarEditor;
    ASSERT_TRUE(scalarEditor.Create(&panel, &scalar, false, nullptr));
    auto *edit = dynamic_cast<CLuSliderEdit *>(scalarEditor.GetCell(0, 0));
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(edit->Model().IsClamped());
    EXPECT_EQ(2.0f, edit->Model().GetMax());

    // Variables the editor does not take, and a second creation, are refused.
    CLuVariableEditCtrl other;
    EXPECT_FALSE(other.Create(&panel, nullptr, false, nullptr));
    EXPECT_FALSE(scalarEditor.Create(&panel, &scalar, false, nullptr));
}

TEST(CLuScrollWndGui, TextureControlPicksAFileAndTheOrigin)
{
    LuTestHost host;
    LuScriptedUiServices ui;
    LuSetUiServices(&ui);
    LuMessageRecorder panel;
    panel.setWindowTitle(QStringLiteral("Texture"));
    panel.resize(360, 200);
    Lu2DTextureVariable texture(u"baseMap", nullptr);
    const LuPlugInID sender{};
    CLuTextureEditCtrl control;
    ASSERT_TRUE(control.Create(&panel, &texture, &sender));
    EXPECT_FALSE(control.Create(&panel, &texture, &sender));
    control.move(4, 4);
    LuShowForTest(panel);
    EXPECT_EQ(QStringLiteral("No Texture"), control.Preview()->text());
    EXPECT_EQ(0, control.OriginBox()->currentIndex());

    // Browse: the scripted dialog picks a file, which goes to the variable and is announced.
    ui.QueueOpenFileName(u"/textures/brick.png");
    control.BrowseButton()->click();
    EXPECT_EQ("/textures/brick.png", LuTestText(texture.GetFileName()));
    EXPECT_EQ(QStringLiteral("/textures/brick.png"), control.FileField()->text());
    ASSERT_EQ(1u, ui.GetCalls().size());
    EXPECT_EQ(LU_UI_OPEN_FILE, ui.GetCalls()[0].type);
    EXPECT_NE(std::u16string::npos, ui.GetCalls()[0].filter.find(u"*.dds"));
    ASSERT_FALSE(host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).empty());
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<LuNode *>(&texture)),
              host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).back().param1);
    // No loader in this host: the file has no picture.
    EXPECT_EQ(QStringLiteral("No Preview"), control.Preview()->text());

    // A cancelled dialog changes nothing.
    host.broadcasts.clear();
    ui.QueueOpenFileName(u"/other.png", false);
    EXPECT_FALSE(control.Browse());
    EXPECT_EQ("/textures/brick.png", LuTestText(texture.GetFileName()));
    EXPECT_TRUE(host.broadcasts.empty());

    // The origin: chosen in the box, or shown again after a change elsewhere.
    control.OriginBox()->setCurrentIndex(1);
    Q_EMIT control.OriginBox()->activated(1);
    EXPECT_EQ(LU_TEXTURE_ORIGIN_BOTTOM_LEFT, texture.GetOrigin());
    EXPECT_EQ(1u, host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).size());
    texture.SetOrigin(LU_TEXTURE_ORIGIN_TOP_LEFT);
    control.UpdateOrigin();
    EXPECT_EQ(0, control.OriginBox()->currentIndex());

    LuMinMaxInfo info;
    EXPECT_EQ(
        0, LuSendMessage(&control, LU_MFC_WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info)));
    EXPECT_GT(info.minWidth, CLuTextureEditCtrl::kPreviewSize);
    LuSetUiServices(nullptr);
}

TEST(CLuScrollWndGui, TextureControlShowsThePicture)
{
    LuTestHost host;
    // The picture is drawn on the graphics utility library's shared device.
    ASSERT_TRUE(LuGfxUtilD3DInitialize());
    LuGfxUtilInit();
    LuMessageRecorder panel;
    panel.setWindowTitle(QStringLiteral("Texture"));
    panel.resize(360, 200);
    Lu2DTextureVariable texture(u"baseMap", nullptr);
    Lu2DTexture *image = texture.Get2DTexture();
    ASSERT_TRUE(image->Create(LU_PIXEL_FORMAT_A8R8G8B8, 64, 32, 1));
    LuSurface *surface = image->GetMipmap(0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char *texel = surface->GetPixel(x, y);
            texel[0] = static_cast<unsigned char>(x * 4); // blue
            texel[1] = static_cast<unsigned char>(y * 8); // green
            texel[2] = 200;                               // red
            texel[3] = 255;
        }
    }
    CLuTextureEditCtrl control;
    ASSERT_TRUE(control.Create(&panel, &texture, nullptr));
    control.move(4, 4);
    LuShowForTest(panel);
    const QPixmap picture = control.Preview()->pixmap();
    ASSERT_FALSE(picture.isNull());
    // Kept in proportion: twice as wide as high inside the preview box.
    EXPECT_EQ(CLuTextureEditCtrl::kPreviewSize, picture.width());
    EXPECT_EQ(CLuTextureEditCtrl::kPreviewSize / 2, picture.height());
    const QColor corner = picture.toImage().pixelColor(1, 1);
    EXPECT_NEAR(200, corner.red(), 8);
    bool sizeShown = false;
    for (QLabel *label : control.findChildren<QLabel *>())
        sizeShown = sizeShown || label->text() == QStringLiteral("2D Texture: 64 x 32");
    EXPECT_TRUE(sizeShown);
    EXPECT_TRUE(LuSaveScreenshot(panel, "CLuTextureEditCtrl"));
    LuGfxUtilUninitialize();
}

} // namespace
