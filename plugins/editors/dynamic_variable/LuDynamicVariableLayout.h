// The geometry of the dynamic variable editor, as plain arithmetic: the distances measured from
// the dialog's template (hidden model controls and group boxes), the places of the grid's
// labels and cells, the size of the dialog for a grid (at most 4 x 4 cells shown; a larger grid
// scrolls), and the places of the groups and buttons after a resize. A fixed-size column vector
// (n x 1) puts the setup section ("Options") to the right of the values; every other variable
// stacks it above them.
//
// Rectangles are in pixels, right and bottom exclusive (x + width, y + height).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The template's rectangles, all in the dialog's client coordinates.
struct LuDynamicLayoutTemplate
{
    QRect options;    // the options group (7020)
    QRect optionsBox; // the "Options" check box (7016)
    QRect clamping;   // the "Clamping" group (7021)
    QRect values;     // the "Values" group (7024)
    QRect area;       // the hidden grid-area static (7030)
    QRect label;      // the hidden label model (7027)
    QRect cell;       // the hidden cell model (7026)
    QRect client;     // the dialog's client rectangle
    QRect ok;         // OK (1); empty when missing
    QRect cancel;     // Cancel (2); empty when missing
};

struct LuDynamicLayoutMetrics
{
    int expandedOptionsHeight = 0;
    int collapsedOptionsHeight = 0;
    int expandedOptionsWidth = 0;
    int collapsedOptionsWidth = 0;
    QSize labelSize;
    QPoint labelOffset;
    QSize cellSize;
    QPoint cellOffset;
    int labelGap = 0;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    int spaceBelowValues = 0;
    int buttonMargin = 0;
    bool sideBySide = false;

    int OptionsWidth(bool showSetup) const
    {
        return showSetup ? expandedOptionsWidth : collapsedOptionsWidth;
    }
    int OptionsHeight(bool showSetup) const
    {
        return showSetup ? expandedOptionsHeight : collapsedOptionsHeight;
    }
};

// The distances of the template, for a variable of fixed size or not with that many columns.
LuDynamicLayoutMetrics LuMeasureDynamicLayout(const LuDynamicLayoutTemplate &layout, bool fixedSize,
                                              int columns);

// Label and cell of row r, column c (from 0) in the grid window's coordinates.
QRect LuDynamicLabelRect(const LuDynamicLayoutMetrics &metrics, int row, int column);
QRect LuDynamicCellRect(const LuDynamicLayoutMetrics &metrics, int row, int column);

struct LuDynamicGridExtent
{
    QRect grid;  // every label and cell of the variable's grid (from 0, 0)
    QRect first; // the first 4 x 4 places, whatever the grid's size (from 0, 0)
};
LuDynamicGridExtent LuDynamicGridExtents(const LuDynamicLayoutMetrics &metrics, int rows,
                                         int columns);

struct LuDynamicDialogLayout
{
    QRect valuesGroup; // the "Values" group's new place
    QSize visibleGrid; // the part of the grid shown, scroll bars included
    bool horizontalBar = false;
    bool verticalBar = false;
    QSize client; // the dialog's client size
};
// The dialog for a grid of rows x columns. optionsGroup: the options group where it stands now
// (its bottom places the values group in the stacked layout, its height bounds the side-by-side
// dialog); valuesGroup: the values group now (it keeps its width and its bottom edge when it
// moves); the scroll bars' sizes.
LuDynamicDialogLayout LuLayoutDynamicDialog(const LuDynamicLayoutMetrics &metrics, int rows,
                                            int columns, bool showSetup, const QRect &optionsGroup,
                                            const QRect &valuesGroup, int verticalBarWidth,
                                            int horizontalBarHeight);

// The options group's place for a client width (ApplyOptions, and again on every resize).
// currentWidth: the group's width now, which the stacked layout keeps when placing it.
QRect LuDynamicOptionsGroupRect(const LuDynamicLayoutMetrics &metrics, bool showSetup,
                                int clientWidth, int currentWidth);

struct LuDynamicResizeLayout
{
    QPoint ok; // top-left corners of OK and Cancel
    QPoint cancel;
    QRect options;    // the options group
    QRect values;     // the values group
    QRect scrollHost; // the values group less the grid insets
};
// The places after a resize to client, with buttons of buttonSize; valuesTop: the values
// group's top (not moved); optionsHeight: the options group's current height (kept in the
// stacked layout).
LuDynamicResizeLayout LuResizeDynamicDialog(const LuDynamicLayoutMetrics &metrics, bool showSetup,
                                            const QSize &client, const QSize &buttonSize,
                                            int valuesTop, int optionsHeight);
