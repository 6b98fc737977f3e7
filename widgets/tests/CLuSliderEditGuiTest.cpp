// The numeric and slider edits on screen: typing, the messages they send, the slider that
// shows while an edit has the focus, and the clamp. Writes build/screenshots/CLuSliderEdit.png.
#include "CLuNumericEdit.h"
#include "CLuSliderEdit.h"
#include "LuMFCGuiTestSupport.h"
#include "LuMFCMessages.h"

#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

TEST(CLuSliderEditGui, NumericEditShowsReadsAndReportsTyping)
{
    LuMessageRecorder dialog;
    dialog.resize(300, 80);
    CLuNumericEdit edit(&dialog);
    edit.SetDlgCtrlID(1008);
    edit.setGeometry(10, 10, 120, 24);
    edit.Init(0.0f, 3, false);
    LuShowForTest(dialog);
    EXPECT_EQ(QStringLiteral("0.0"), edit.text());

    // Numbers set by the program send nothing.
    edit.SetNumericValue(2.0f / 3.0f);
    EXPECT_EQ(QStringLiteral("0.667"), edit.text());
    EXPECT_TRUE(dialog.messages.empty());

    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("12.5"));
    EXPECT_EQ(12.5f, edit.GetNumericValue());
    const auto commands = dialog.Of(LU_WM_COMMAND);
    ASSERT_EQ(4u, commands.size()); // one per keystroke
    EXPECT_EQ(1008, LuMFCCommandId(commands.back().wParam));
    EXPECT_EQ(LU_MFC_EN_CHANGE, LuMFCCommandCode(commands.back().wParam));
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<QWidget *>(&edit)), commands.back().lParam);

    // Text that is no number keeps the last number; leaving the edit shows it again.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(12.5f, edit.GetNumericValue());
    edit.clearFocus();
    EXPECT_EQ(QStringLiteral("12.5"), edit.text());

    edit.SetNumericDisplayType(true);
    edit.SetNumericValue(2.5f);
    EXPECT_EQ(QStringLiteral("3"), edit.text());
    EXPECT_EQ(2.5f, edit.GetNumericValue());
}

TEST(CLuSliderEditGui, SliderShowsWithTheFocusAndDrivesTheValue)
{
    LuMessageRecorder dialog;
    dialog.setWindowTitle(QStringLiteral("Slider edits"));
    dialog.resize(420, 200);
    auto *label = new QLabel(QStringLiteral("Depth clear value:"), &dialog);
    label->setGeometry(10, 14, 130, 20);
    CLuSliderEdit depth;
    ASSERT_TRUE(DDX_CLuSliderEdit(&dialog, 1007, depth, 0));
    depth.setGeometry(140, 10, 90, 24);
    depth.Init(&dialog, 0.25f, 0.0f, 1.0f, true, 300, 5, true);
    auto *other = new CLuSliderEdit;
    ASSERT_TRUE(other->Create(&dialog, QRect(250, 10, 90, 24), 2009));
    other->Init(&dialog, -100.0f, -100.0f, 100.0f, false, 300, 5, true);
    LuShowForTest(dialog);

    EXPECT_EQ(QStringLiteral("0.25"), depth.text());
    EXPECT_EQ(1007, depth.GetDlgCtrlID());
    EXPECT_EQ(&dialog, depth.parentWidget());
    EXPECT_EQ(75, depth.Slider()->value()); // 0.25 of 300 positions

    // Message 6 (activate) gives the edit the focus, and the slider shows below it.
    EXPECT_EQ(0, LuSendMessage(&depth, LU_MFC_WM_ACTIVATE, 1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return depth.IsSliderVisible(); }, 2000));
    EXPECT_EQ(300, depth.Slider()->width());
    EXPECT_EQ(depth.mapToGlobal(QPoint(0, depth.height())), depth.Slider()->pos());
    EXPECT_TRUE(depth.hasFocus());

    // The user moves the slider: the number, EN_CHANGE to the parent, then 2225 and 2226.
    dialog.messages.clear();
    depth.Slider()->setValue(240);
    EXPECT_FLOAT_EQ(0.8f, depth.GetNumericValue());
    EXPECT_EQ(QStringLiteral("0.8"), depth.text());
    ASSERT_EQ(3u, dialog.messages.size());
    EXPECT_EQ(LU_WM_COMMAND, dialog.messages[0].message);
    EXPECT_EQ(LU_WIN_MSG_SLIDER_EDIT_MOVED, dialog.messages[1].message);
    EXPECT_EQ(LU_WIN_MSG_SLIDER_EDIT_CHANGED, dialog.messages[2].message);
    EXPECT_EQ(reinterpret_cast<intptr_t>(static_cast<QWidget *>(&depth)),
              dialog.messages[2].wParam);

    QTest::qWait(50);
    EXPECT_TRUE(LuSaveScreenshot(dialog, "CLuSliderEdit"));

    // Typing past the clamped range counts as the bound; the slider follows.
    dialog.messages.clear();
    depth.selectAll();
    QTest::keyClicks(&depth, QStringLiteral("7"));
    EXPECT_EQ(1.0f, depth.GetNumericValue());
    EXPECT_EQ(300, depth.Slider()->value());
    EXPECT_EQ(1u, dialog.Of(LU_WIN_MSG_SLIDER_EDIT_CHANGED).size());
    EXPECT_TRUE(dialog.Of(LU_WIN_MSG_SLIDER_EDIT_MOVED).empty());

    // Programmatic changes send nothing; the slider follows the range.
    dialog.messages.clear();
    depth.SetData(&dialog, 0.5f, -1.0f, 1.0f, false, 300, 5, true);
    EXPECT_EQ(225, depth.Slider()->value());
    depth.SetSliderRange(0.0f, 0.25f, true);
    EXPECT_EQ(0.25f, depth.GetNumericValue());
    EXPECT_TRUE(dialog.messages.empty());

    // Leaving the edit hides the slider.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !depth.IsSliderVisible(); }, 2000));
    EXPECT_EQ(QStringLiteral("0.25"), depth.text());
}

TEST(CLuSliderEditGui, NotificationsGoToTheNamedWindow)
{
    LuMessageRecorder dialog;
    LuMessageRecorder grid(&dialog);
    LuMessageRecorder elsewhere;
    dialog.resize(200, 60);
    grid.setGeometry(0, 0, 200, 60);
    CLuSliderEdit cell;
    ASSERT_TRUE(cell.Create(&grid, QRect(5, 5, 80, 24), 0x8003));
    cell.Init(&elsewhere, 0.0f, 0.0f, 10.0f, false, 100, 2, false);
    LuShowForTest(dialog);
    cell.setFocus();
    QTest::keyClicks(&cell, QStringLiteral("4"));
    // The command message goes to the real parent, the slider edit's own to the named window.
    ASSERT_EQ(1u, grid.Of(LU_WM_COMMAND).size());
    EXPECT_EQ(0x8003, LuMFCCommandId(grid.Of(LU_WM_COMMAND)[0].wParam));
    EXPECT_TRUE(grid.Of(LU_WIN_MSG_SLIDER_EDIT_CHANGED).empty());
    EXPECT_EQ(1u, elsewhere.Of(LU_WIN_MSG_SLIDER_EDIT_CHANGED).size());
    EXPECT_TRUE(dialog.messages.empty());
}

} // namespace
