// The cell layouts of the viewer's two multi-viewport modes: the pass array (every pass and every
// render target in a cell of its own) and the render-target thumbnails. Both are a square grid
// of k = ceil(sqrt(n)) columns whose cells leave a 10-pixel margin.
#pragma once

struct LuPreviewCellSize
{
    int width = 0;
    int height = 0;
};

// A cell of the back buffer (x, y, width, height in pixels).
struct LuPreviewCell
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// ceil(sqrt(count)); 0 for no cells.
int LuPreviewGridColumns(int count);
// The cell size for count cells in a viewport: ((width - 10) / k, (height - 10) / k), each at
// least 1; 0 x 0 when count is 0.
LuPreviewCellSize LuPreviewGridCellSize(int count, int viewportWidth, int viewportHeight);
// The next cell of the walk that starts with row 0 and column 0: cells run left to right from
// x = 3 and start a new row (column 1, x = 3) when a cell would pass the viewport's width; a
// cell that still reaches past the viewport is cut to end at its edge.
LuPreviewCell LuPreviewNextCell(int viewportWidth, int viewportHeight, LuPreviewCellSize size,
                                int &row, int &column);
