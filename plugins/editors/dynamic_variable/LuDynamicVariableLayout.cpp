/*
 * Computes the dialog's geometry from rectangles alone, touching no widget and keeping no state
 * between calls. LuMeasureDynamicLayout must run first: its metrics feed every later step, and it
 * has to be repeated when the fixed-size flag or the column count changes, since both decide
 * sideBySide. LuLayoutDynamicDialog then walks the label and cell places through
 * LuDynamicGridExtents and works outward from the visible grid to the client size. It reads the
 * options group as it stands, so after a change of showSetup that group is placed first.
 * LuResizeDynamicDialog goes the other way, from a given client size inward.
 */
#include "LuDynamicVariableLayout.h"

#include "LuScrollRequirements.h"

#include <algorithm>

namespace {

// QRect::right() gives x + width - 1, so the exclusive edge is summed here; the gap between two
// rectangles is then a plain subtraction with no correction by one.
int Right(const QRect &rect)
{
    return rect.x() + rect.width();
}

int Bottom(const QRect &rect)
{
    return rect.y() + rect.height();
}

// The smallest rectangle from (0, 0) holding both.
QRect Extend(const QRect &extent, const QRect &rect)
{
    return QRect(0, 0, std::max(extent.width(), Right(rect)),
                 std::max(extent.height(), Bottom(rect)));
}

} // namespace

LuDynamicLayoutMetrics LuMeasureDynamicLayout(const LuDynamicLayoutTemplate &t, bool fixedSize,
                                              int columns)
{
    LuDynamicLayoutMetrics m;
    m.expandedOptionsHeight = t.options.height();
    m.collapsedOptionsHeight = Bottom(t.optionsBox) - t.options.y() + 2;
    // Fixed-size variables narrow to the clamping group with its left margin repeated on the
    // right: at x 7 and 111 wide, 118 + 7 = 125.
    m.expandedOptionsWidth =
        fixedSize ? Right(t.clamping) + t.clamping.x() - 2 * t.client.x() : t.client.width();
    m.collapsedOptionsWidth = Right(t.optionsBox) + t.optionsBox.x() - 2 * t.options.x();
    m.labelSize = t.label.size();
    m.labelOffset = t.label.topLeft() - t.area.topLeft();
    m.cellSize = t.cell.size();
    m.cellOffset = t.cell.topLeft() - t.area.topLeft();
    m.labelGap = t.cell.x() - Right(t.label);
    m.insetLeft = t.area.x() - t.values.x();
    m.insetTop = t.area.y() - t.values.y();
    m.insetRight = Right(t.values) - Right(t.area);
    m.insetBottom = Bottom(t.values) - Bottom(t.area);
    m.spaceBelowValues = Bottom(t.client) - Bottom(t.values);
    // A missing button has an empty rectangle, from which no margin or span can be measured.
    const bool buttons = !t.ok.isEmpty() && !t.cancel.isEmpty();
    m.buttonMargin = buttons ? Bottom(t.client) - Bottom(t.cancel) : 0;
    m.sideBySide = fixedSize && columns == 1;
    // Side by side, the buttons also have the values' width, so the options need no minimum.
    // Otherwise a span of 175 - 69 = 106 raises a collapsed width of 75.
    if (buttons && !m.sideBySide) {
        // The buttons always fit below the options.
        const int span = Right(t.cancel) - t.ok.x();
        m.expandedOptionsWidth = std::max(m.expandedOptionsWidth, span);
        m.collapsedOptionsWidth = std::max(m.collapsedOptionsWidth, span);
    }
    return m;
}

QRect LuDynamicLabelRect(const LuDynamicLayoutMetrics &m, int row, int column)
{
    const int rowPitch = m.cellSize.height() + 4;
    // One column holds a label, the gap, a cell and 4 pixels of spacing: 23 + 3 + 47 + 4 = 77.
    const int columnPitch = m.cellSize.width() + m.labelGap + m.labelSize.width() + 4;
    return QRect(m.labelOffset.x() + column * columnPitch, m.labelOffset.y() + row * rowPitch,
                 m.labelSize.width(), m.labelSize.height());
}

QRect LuDynamicCellRect(const LuDynamicLayoutMetrics &m, int row, int column)
{
    const int rowPitch = m.cellSize.height() + 4;
    // Must stay equal to the pitch in LuDynamicLabelRect, or cells drift away from their labels
    // with each column.
    const int columnPitch = m.cellSize.width() + m.labelGap + m.labelSize.width() + 4;
    return QRect(m.cellOffset.x() + column * columnPitch, m.cellOffset.y() + row * rowPitch,
                 m.cellSize.width(), m.cellSize.height());
}

LuDynamicGridExtent LuDynamicGridExtents(const LuDynamicLayoutMetrics &m, int rows, int columns)
{
    LuDynamicGridExtent extent;
    // Walking at least 4 x 4 places lets one pass fill both extents: a 1 x 8 grid walks 4 x 8, and
    // the two conditions inside keep each extent to its own range.
    const int walkRows = std::max(rows, 4);
    const int walkColumns = std::max(columns, 4);
    for (int r = 0; r < walkRows; ++r) {
        for (int c = 0; c < walkColumns; ++c) {
            const QRect label = LuDynamicLabelRect(m, r, c);
            const QRect cell = LuDynamicCellRect(m, r, c);
            if (r < 4 && c < 4)
                extent.first = Extend(Extend(extent.first, label), cell);
            if (r < rows && c < columns)
                extent.grid = Extend(Extend(extent.grid, label), cell);
        }
    }
    return extent;
}

LuDynamicDialogLayout LuLayoutDynamicDialog(const LuDynamicLayoutMetrics &m, int rows, int columns,
                                            bool showSetup, const QRect &optionsGroup,
                                            const QRect &valuesGroup, int verticalBarWidth,
                                            int horizontalBarHeight)
{
    LuDynamicDialogLayout layout;
    // 1. The values group moves to the left edge, below the options unless side by side,
    //    keeping its width and its bottom edge.
    const int top = m.sideBySide ? 0 : Bottom(optionsGroup) + 4;
    // The height takes up the move of the top: a bottom at 101 and a new top at 16 give 85.
    layout.valuesGroup = QRect(0, top, valuesGroup.width(), Bottom(valuesGroup) - top);

    // 2. and 3. The grid, and the 4 x 4 window onto it with room for the bars it needs.
    const LuDynamicGridExtent extent = LuDynamicGridExtents(m, rows, columns);
    QSize window = extent.first.size();
    const QSize grid = extent.grid.size();
    // A grid wider than the window needs a bar along the bottom, so the height makes room for it:
    // 1 x 8 is 612 wide against 304, and a 16 pixel bar turns the height of 61 into 77.
    if (window.width() < grid.width())
        window.rheight() += horizontalBarHeight;
    if (window.height() < grid.height())
        window.rwidth() += verticalBarWidth;
    const LuScrollBarNeeds needs =
        LuScrollRequirements::Calculate(window.width(), window.height(), grid.width(),
                                        grid.height(), verticalBarWidth, horizontalBarHeight);
    layout.horizontalBar = needs.horizontal;
    layout.verticalBar = needs.vertical;

    // 4. What is shown of the grid, scroll bars included, at most the window.
    const int visibleWidth =
        std::min(grid.width() + (needs.vertical ? verticalBarWidth : 0), window.width());
    // A short grid keeps its own height plus the bar: 1 x 8 shows min(13 + 16, 77) = 29.
    const int visibleHeight =
        std::min(grid.height() + (needs.horizontal ? horizontalBarHeight : 0), window.height());
    layout.visibleGrid = QSize(visibleWidth, visibleHeight);

    // 5. The dialog's client size.
    int width = visibleWidth + m.insetLeft + m.insetRight;
    int height = visibleHeight + m.insetTop + m.insetBottom;
    if (m.sideBySide) {
        width += m.OptionsWidth(showSetup) + 4;
        // A 3 x 1 grid needs only 45 + 14 = 59, so options 68 high decide the height.
        height = std::max(height, optionsGroup.height());
    } else {
        width = std::max(width, m.OptionsWidth(showSetup));
    }
    layout.client = QSize(layout.valuesGroup.x() + width, top + height + m.spaceBelowValues);
    return layout;
}

QRect LuDynamicOptionsGroupRect(const LuDynamicLayoutMetrics &m, bool showSetup, int clientWidth,
                                int currentWidth)
{
    const int height = m.OptionsHeight(showSetup);
    if (m.sideBySide) {
        const int width = m.OptionsWidth(showSetup);
        // Flush with the client's right edge, so clientWidth must already be the final width: 215
        // - 125 = 90.
        return QRect(clientWidth - width, 0, width, height);
    }
    return QRect(0, 0, currentWidth, height);
}

LuDynamicResizeLayout LuResizeDynamicDialog(const LuDynamicLayoutMetrics &m, bool showSetup,
                                            const QSize &client, const QSize &button, int valuesTop,
                                            int optionsHeight)
{
    LuDynamicResizeLayout layout;
    const int buttonTop = client.height() - m.buttonMargin - button.height();
    // Two pixels on either side of the centre leave 4 between the buttons: in a client 400 wide,
    // buttons of 50 stand at 148 and 202.
    layout.ok = QPoint(client.width() / 2 - button.width() - 2, buttonTop);
    layout.cancel = QPoint(client.width() / 2 + 2, buttonTop);

    const int optionsWidth = m.OptionsWidth(showSetup);
    if (m.sideBySide)
        layout.options =
            QRect(client.width() - optionsWidth, 0, optionsWidth, m.OptionsHeight(showSetup));
    else
        layout.options = QRect(0, 0, client.width(), optionsHeight);

    int valuesHeight = (client.height() - m.spaceBelowValues) - valuesTop;
    int valuesWidth = client.width();
    if (m.sideBySide) {
        valuesWidth = client.width() - (optionsWidth + 4);
        // The options set a minimum even past the client's bottom: 50 - 18 = 32 is raised to 68.
        valuesHeight = std::max(valuesHeight, m.OptionsHeight(showSetup));
    }
    // A client smaller than the space taken off it would give negative sizes, so they stop at 0.
    layout.values = QRect(0, valuesTop, std::max(0, valuesWidth), std::max(0, valuesHeight));
    layout.scrollHost = QRect(layout.values.x() + m.insetLeft, layout.values.y() + m.insetTop,
                              std::max(0, layout.values.width() - m.insetLeft - m.insetRight),
                              std::max(0, layout.values.height() - m.insetTop - m.insetBottom));
    return layout;
}
