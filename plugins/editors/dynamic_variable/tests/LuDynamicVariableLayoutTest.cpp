// The dynamic variable editor's geometry, on its template's rectangles taken one dialog unit to
// the pixel: the measured distances, the grid's places, the dialog's size for a grid (scroll
// bars beyond 4 x 4), the side-by-side layout of fixed column vectors and the resize layout.
#include "LuDynamicVariableLayout.h"

#include <gtest/gtest.h>

namespace {

const int kBar = 16;

LuDynamicLayoutTemplate Template()
{
    LuDynamicLayoutTemplate t;
    t.options = QRect(0, 0, 231, 68);
    t.optionsBox = QRect(13, 0, 49, 10);
    t.clamping = QRect(7, 11, 111, 50);
    t.values = QRect(0, 72, 231, 29);
    t.area = QRect(6, 82, 218, 15);
    t.label = QRect(6, 85, 23, 8);
    t.cell = QRect(32, 83, 47, 12);
    t.client = QRect(0, 0, 232, 119);
    t.ok = QRect(69, 104, 50, 14);
    t.cancel = QRect(125, 104, 50, 14);
    return t;
}

TEST(LuDynamicVariableLayoutTest, DistancesAreMeasuredFromTheTemplate)
{
    const LuDynamicLayoutMetrics m = LuMeasureDynamicLayout(Template(), false, 3);
    EXPECT_EQ(68, m.expandedOptionsHeight);
    EXPECT_EQ(12, m.collapsedOptionsHeight); // down to the "Options" line, plus 2
    EXPECT_EQ(232, m.expandedOptionsWidth);
    EXPECT_EQ(106, m.collapsedOptionsWidth); // raised from 75 so that OK and Cancel fit
    EXPECT_EQ(QPoint(0, 3), m.labelOffset);
    EXPECT_EQ(QPoint(26, 1), m.cellOffset);
    EXPECT_EQ(3, m.labelGap);
    EXPECT_EQ(6, m.insetLeft);
    EXPECT_EQ(10, m.insetTop);
    EXPECT_EQ(7, m.insetRight);
    EXPECT_EQ(4, m.insetBottom);
    EXPECT_EQ(18, m.spaceBelowValues);
    EXPECT_EQ(1, m.buttonMargin);
    EXPECT_FALSE(m.sideBySide);

    // A fixed column vector: side by side, the expanded options as wide as the clamping group.
    const LuDynamicLayoutMetrics fixed = LuMeasureDynamicLayout(Template(), true, 1);
    EXPECT_TRUE(fixed.sideBySide);
    EXPECT_EQ(125, fixed.expandedOptionsWidth);
    EXPECT_EQ(75, fixed.collapsedOptionsWidth);
    EXPECT_FALSE(LuMeasureDynamicLayout(Template(), true, 2).sideBySide);
    EXPECT_FALSE(LuMeasureDynamicLayout(Template(), false, 1).sideBySide);
}

TEST(LuDynamicVariableLayoutTest, CellsAndLabelsStandInPitchesOfTheModelCell)
{
    const LuDynamicLayoutMetrics m = LuMeasureDynamicLayout(Template(), false, 3);
    // Row pitch 12 + 4, column pitch 47 + 3 + 23 + 4.
    EXPECT_EQ(QRect(0, 3, 23, 8), LuDynamicLabelRect(m, 0, 0));
    EXPECT_EQ(QRect(26, 1, 47, 12), LuDynamicCellRect(m, 0, 0));
    EXPECT_EQ(QRect(77, 19, 23, 8), LuDynamicLabelRect(m, 1, 1));
    EXPECT_EQ(QRect(103 + 77, 1 + 32, 47, 12), LuDynamicCellRect(m, 2, 2));
}

TEST(LuDynamicVariableLayoutTest, AtMostFourByFourCellsShowAndLargerGridsScroll)
{
    struct Case
    {
        int rows, columns;
        QSize grid;
        QSize visible;
        bool horizontal, vertical;
    };
    const Case cases[] = {
        {4, 4, QSize(304, 61), QSize(304, 61), false, false},
        {6, 6, QSize(458, 93), QSize(304 + kBar, 61 + kBar), true, true},
        {1, 8, QSize(612, 13), QSize(304, 13 + kBar), true, false},
        {8, 1, QSize(73, 125), QSize(73 + kBar, 61), false, true},
        {1, 1, QSize(73, 13), QSize(73, 13), false, false},
        {2, 3, QSize(227, 29), QSize(227, 29), false, false},
    };
    const LuDynamicLayoutMetrics m = LuMeasureDynamicLayout(Template(), false, 4);
    for (const Case &test : cases) {
        SCOPED_TRACE(std::to_string(test.rows) + " x " + std::to_string(test.columns));
        EXPECT_EQ(test.grid, LuDynamicGridExtents(m, test.rows, test.columns).grid.size());
        EXPECT_EQ(QSize(304, 61), LuDynamicGridExtents(m, test.rows, test.columns).first.size());
        const LuDynamicDialogLayout layout = LuLayoutDynamicDialog(
            m, test.rows, test.columns, true, Template().options, Template().values, kBar, kBar);
        EXPECT_EQ(test.visible, layout.visibleGrid);
        EXPECT_EQ(test.horizontal, layout.horizontalBar);
        EXPECT_EQ(test.vertical, layout.verticalBar);
    }
}

TEST(LuDynamicVariableLayoutTest, TheDialogStacksOrSetsTheOptionsBesideTheValues)
{
    // Stacked, setup shown: the values below the options, the dialog as wide as the grid.
    const LuDynamicLayoutMetrics m = LuMeasureDynamicLayout(Template(), false, 4);
    LuDynamicDialogLayout layout =
        LuLayoutDynamicDialog(m, 4, 4, true, Template().options, Template().values, kBar, kBar);
    EXPECT_EQ(QRect(0, 72, 231, 29), layout.valuesGroup);
    EXPECT_EQ(QSize(317, 72 + 75 + 18), layout.client);

    // Collapsed: the options group is one line high and the values move up; a narrow grid
    // leaves the dialog as wide as the options.
    const QRect collapsed = LuDynamicOptionsGroupRect(m, false, 317, 231);
    EXPECT_EQ(QRect(0, 0, 231, 12), collapsed);
    layout = LuLayoutDynamicDialog(m, 1, 1, false, collapsed, Template().values, kBar, kBar);
    EXPECT_EQ(16, layout.valuesGroup.y());
    EXPECT_EQ(101, layout.valuesGroup.y() + layout.valuesGroup.height()); // bottom kept
    EXPECT_EQ(QSize(106, 16 + 27 + 18), layout.client);

    // A fixed 3 x 1 vector: the options at the right, the dialog at least as high as them.
    const LuDynamicLayoutMetrics fixed = LuMeasureDynamicLayout(Template(), true, 1);
    layout =
        LuLayoutDynamicDialog(fixed, 3, 1, true, Template().options, Template().values, kBar, kBar);
    EXPECT_EQ(0, layout.valuesGroup.y());
    EXPECT_EQ(QSize(73 + 13 + 125 + 4, 68 + 18), layout.client);
    EXPECT_EQ(QRect(215 - 125, 0, 125, 68), LuDynamicOptionsGroupRect(fixed, true, 215, 231));
}

TEST(LuDynamicVariableLayoutTest, AResizeKeepsTheButtonsCentredAtTheMarginAboveTheBottom)
{
    const LuDynamicLayoutMetrics m = LuMeasureDynamicLayout(Template(), false, 4);
    const LuDynamicResizeLayout layout =
        LuResizeDynamicDialog(m, true, QSize(400, 300), QSize(50, 14), 72, 68);
    EXPECT_EQ(QPoint(148, 285), layout.ok);
    EXPECT_EQ(QPoint(202, 285), layout.cancel);
    EXPECT_EQ(4, layout.cancel.x() - (layout.ok.x() + 50));
    EXPECT_EQ(QRect(0, 0, 400, 68), layout.options);
    EXPECT_EQ(QRect(0, 72, 400, 210), layout.values);
    EXPECT_EQ(QRect(6, 82, 387, 196), layout.scrollHost);

    const LuDynamicLayoutMetrics fixed = LuMeasureDynamicLayout(Template(), true, 1);
    const LuDynamicResizeLayout side =
        LuResizeDynamicDialog(fixed, true, QSize(300, 50), QSize(50, 14), 0, 68);
    EXPECT_EQ(QRect(175, 0, 125, 68), side.options);
    EXPECT_EQ(QRect(0, 0, 171, 68), side.values); // at least as high as the options
}

} // namespace
