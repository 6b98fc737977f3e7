/*
 * Splits a viewport into square-grid cells: the count fixes the columns, those fix the cell size,
 * and each call for the next cell advances the caller's row and column.
 */
#include "LuPreviewDx9Layout.h"

#include <algorithm>
#include <cmath>

int LuPreviewGridColumns(int count)
{
    if (count <= 0)
        return 0;
    return int(std::ceil(std::sqrt(double(count))));
}

LuPreviewCellSize LuPreviewGridCellSize(int count, int viewportWidth, int viewportHeight)
{
    LuPreviewCellSize size;
    int columns = LuPreviewGridColumns(count);
    if (columns == 0)
        return size;
    // Five cells in 640 x 480 give 3 columns, so 630 / 3 = 210 by 470 / 3 = 156.
    size.width = std::max(1, (viewportWidth - 10) / columns);
    size.height = std::max(1, (viewportHeight - 10) / columns);
    return size;
}

LuPreviewCell LuPreviewNextCell(int viewportWidth, int viewportHeight, LuPreviewCellSize size,
                                int &row, int &column)
{
    LuPreviewCell cell;
    cell.x = size.width * column + 3;
    ++column;
    // With 210-wide cells x runs 3, 213, 423; the fourth would end at 843, past 640, so it opens
    // the next row.
    if (viewportWidth < size.width + cell.x) {
        ++row;
        column = 1;
        cell.x = 3;
    }
    cell.y = size.height * row + 3;
    cell.width = size.width;
    cell.height = size.height;
    // Compared as the viewport's unsigned fields are: a cell past the edge keeps no area.
    if (unsigned(cell.x + cell.width) > unsigned(viewportWidth))
        cell.width = std::max(0, viewportWidth - cell.x);
    if (unsigned(cell.y + cell.height) > unsigned(viewportHeight))
        cell.height = std::max(0, viewportHeight - cell.y);
    return cell;
}
