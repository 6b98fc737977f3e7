// The colour pickers and the colour button on screen: the modeless dialog edits floats or a
// packed colour, tells its parent with 9133 after each change, announces the node and deletes
// itself when closed; the control lives inside a panel and answers 9133 from it. Writes
// build/screenshots/CLuColorPickerDlg.png and CLuColorPickerCtrl.png.
#include "CColorButton.h"
#include "CLuColorPickerCtrl.h"
#include "CLuColorPickerDlg.h"
#include "LuColorPicker.h"
#include "LuColorVariable.h"
#include "LuMFCGuiTestSupport.h"
#include "LuMFCMessages.h"
#include "LuTestHost.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A click on the wheel, right of its centre: a saturated colour at the current brightness.
void ClickWheel(LuColorPicker *picker, int dx, int dy)
{
    const LuColorPickerLayout &layout = picker->Model().GetLayout();
    const QPoint at(layout.centerX + dx, layout.centerY + dy);
    QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, at);
}

TEST(CLuColorPickerGui, DialogEditsFloatsAndTellsItsParent)
{
    LuTestHost host;
    LuMessageRecorder viewer;
    viewer.setWindowTitle(QStringLiteral("Viewer"));
    viewer.resize(200, 150);
    LuShowForTest(viewer);

    float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    auto *picker = new CLuColorPickerDlg;
    ASSERT_TRUE(picker->Create(&viewer, u"OpenGL Preview Clear Color", clear, nullptr, nullptr,
                               nullptr, false, 0));
    EXPECT_FALSE(picker->Create(&viewer, u"again", clear, nullptr, nullptr, nullptr, false, 0));
    QPointer<QWidget> window(picker);
    picker->move(220, 0);
    picker->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_EQ(QStringLiteral("OpenGL Preview Clear Color"), picker->windowTitle());
    EXPECT_TRUE(picker->isWindow());
    EXPECT_EQ(clear, picker->GetColor());

    ClickWheel(picker->Picker(), 60, 0);
    ASSERT_FALSE(viewer.Of(LU_WIN_MSG_COLOR_CHANGED).empty());
    const LuRecordedMessage changed = viewer.Of(LU_WIN_MSG_COLOR_CHANGED).back();
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<QWidget *>(picker)), changed.wParam);
    EXPECT_EQ(reinterpret_cast<intptr_t>(clear), changed.lParam);
    // The wheel right of the centre is red at the colour's brightness; alpha stays.
    EXPECT_GT(clear[0], clear[1]);
    EXPECT_GT(clear[0], clear[2]);
    EXPECT_EQ(1.0f, clear[3]);
    // No node: nothing is broadcast.
    EXPECT_TRUE(host.broadcasts.empty());

    // A typed field counts as a change too; a field left unchanged sends nothing.
    viewer.messages.clear();
    QLineEdit *alpha = picker->Picker()->Field(LU_COLOR_PART_ALPHA);
    alpha->setText(QStringLiteral("128"));
    Q_EMIT alpha->editingFinished();
    EXPECT_NEAR(128.0f / 255.0f, clear[3], 0.003f);
    EXPECT_EQ(1u, viewer.Of(LU_WIN_MSG_COLOR_CHANGED).size());
    Q_EMIT alpha->editingFinished();
    EXPECT_EQ(1u, viewer.Of(LU_WIN_MSG_COLOR_CHANGED).size());

    EXPECT_TRUE(LuSaveScreenshot(viewer, "CLuColorPickerDlg"));

    // Closing frees it; the owner's handle shows it is gone.
    picker->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
}

TEST(CLuColorPickerGui, DialogOnAPackedColourAnnouncesItsNode)
{
    LuTestHost host;
    LuMessageRecorder editor;
    editor.resize(200, 150);
    LuShowForTest(editor);
    LuColorVariable node(1.0f, 1.0f, 1.0f, 1.0f);
    const LuPlugInID sender{};
    uint32_t picked = 0xFF204080u;

    auto *picker = new CLuColorPickerDlg;
    ASSERT_TRUE(
        picker->Create(&editor, u"Target: Clear Color", nullptr, &picked, &node, &sender, true, 0));
    picker->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_FLOAT_EQ(0x20 / 255.0f, picker->GetColor()[0]);
    EXPECT_EQ(1, picker->Picker()->Model().GetMode()); // starts in HSV

    QTest::qWait(20); // past the drag throttle of earlier changes
    ClickWheel(picker->Picker(), 0, -60);
    EXPECT_NE(0xFF204080u, picked);
    EXPECT_EQ(0xFF000000u, picked & 0xFF000000u);
    EXPECT_EQ(LuColorEditTarget::Pack(picker->GetColor()), picked);
    ASSERT_FALSE(host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).empty());
    const auto record = host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).back();
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<LuNode *>(&node)), record.param1);
    EXPECT_FALSE(editor.Of(LU_WIN_MSG_COLOR_CHANGED).empty());

    // Destroying the owner takes the open picker with it.
    QPointer<QWidget> window(picker);
    delete picker;
    EXPECT_TRUE(window.isNull());
}

TEST(CLuColorPickerGui, ControlLivesInAPanelAndFollowsIt)
{
    LuTestHost host;
    LuMessageRecorder panel;
    panel.setWindowTitle(QStringLiteral("Artist panel"));
    panel.resize(420, 400);
    LuColorVariable color(u"diffuse", 0.9f, 0.5f, 0.1f, 1.0f);
    const LuPlugInID sender{};
    auto *ctrl = new CLuColorPickerCtrl;
    ASSERT_TRUE(ctrl->Create(&panel, nullptr, const_cast<float *>(color.GetValue()), nullptr,
                             &color, &sender, false, 0, false, true));
    ctrl->move(32, 24);
    auto *button = new CColorButton(&panel);
    button->setGeometry(320, 24, 80, 30);
    EXPECT_TRUE(button->SetColor(0, 0x80E6801Au));
    EXPECT_FALSE(button->SetColor(1, 0));
    EXPECT_EQ(0x80E6801Au, button->GetColor());
    LuShowForTest(panel);
    EXPECT_FALSE(ctrl->isWindow());
    EXPECT_EQ(QSize(CLuColorPickerCtrl::kDefaultWidth, CLuColorPickerCtrl::kDefaultHeight),
              ctrl->size());

    // Limits when asked.
    LuMinMaxInfo info;
    EXPECT_EQ(0,
              LuSendMessage(ctrl, LU_MFC_WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info)));
    EXPECT_GT(info.minWidth, 0);
    EXPECT_GE(info.maxHeight, info.minHeight);

    // The panel changed the variable elsewhere: 9133 shows it without announcing.
    color.SetValue(0, 0.0f);
    panel.messages.clear();
    EXPECT_EQ(1, LuSendMessage(ctrl, LU_WIN_MSG_COLOR_CHANGED,
                               reinterpret_cast<intptr_t>(static_cast<QWidget *>(&panel)),
                               reinterpret_cast<intptr_t>(color.GetValue())));
    EXPECT_TRUE(ctrl->Picker()->Field(LU_COLOR_PART_RED)->text().startsWith(QLatin1Char('0')));
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_TRUE(host.broadcasts.empty());

    QTest::qWait(20); // past the drag throttle of earlier changes
    ClickWheel(ctrl->Picker(), -40, 30);
    EXPECT_EQ(1u, panel.Of(LU_WIN_MSG_COLOR_CHANGED).size());
    ASSERT_EQ(1u, host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<LuNode *>(&color)),
              host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED)[0].param1);
    EXPECT_NE(nullptr, host.BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED)[0].sender);

    // The swatch button shows its colour: the left half of the face is the opaque colour.
    const QImage face = button->grab().toImage();
    EXPECT_EQ(QColor(0xE6, 0x80, 0x1A).rgb(), face.pixelColor(20, 15).rgb());
    EXPECT_TRUE(LuSaveScreenshot(panel, "CLuColorPickerCtrl"));
}

} // namespace
