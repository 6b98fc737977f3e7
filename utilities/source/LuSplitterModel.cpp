#include "LuSplitterModel.h"

#include <algorithm>

namespace {
const int DEFAULT_THICKNESS = 5;
// The distance a splitter keeps from the parent's edges.
const int EDGE_MARGIN = 5;
} // namespace

LuSplitterModel::LuSplitterModel(bool vertical, int position, int parentWidth, int parentHeight)
    : m_vertical(vertical)
    , m_position(position)
    , m_minPosition(EDGE_MARGIN)
    , m_maxPosition((vertical ? parentWidth : parentHeight) - EDGE_MARGIN)
    , m_spanStart(0)
    , m_spanEnd(vertical ? parentHeight : parentWidth)
    , m_thickness(DEFAULT_THICKNESS)
{}

void LuSplitterModel::SetRange(int minPosition, int maxPosition, int spanStart, int spanEnd)
{
    m_minPosition = minPosition;
    m_maxPosition = maxPosition;
    m_spanStart = spanStart;
    m_spanEnd = spanEnd;
}

LuRect LuSplitterModel::RectAt(int position) const
{
    if (m_vertical)
        return LuRect{position, m_spanStart, position + m_thickness, m_spanEnd};
    return LuRect{m_spanStart, position, m_spanEnd, position + m_thickness};
}

int LuSplitterModel::Clamp(int position, int parentWidth, int parentHeight) const
{
    int size = m_vertical ? parentWidth : parentHeight;
    int low = std::max(m_minPosition, EDGE_MARGIN);
    int high = std::min(m_maxPosition, size - EDGE_MARGIN);
    // A parent too small for the margins: the splitter stays at the low end.
    if (high < low)
        high = low;
    return std::clamp(position, low, high);
}

void LuSplitterModel::BeginDrag(int mouseX, int mouseY)
{
    m_dragging = true;
    m_dragStartMouse = m_vertical ? mouseX : mouseY;
    m_dragStartPosition = m_position;
    m_dragPosition = m_position;
}

int LuSplitterModel::DragTo(int mouseX, int mouseY, int parentWidth, int parentHeight)
{
    if (!m_dragging)
        return m_position;
    // Measured from where the drag began, so the splitter stays under the mouse after the
    // mouse has been beyond the range and comes back.
    int mouse = m_vertical ? mouseX : mouseY;
    m_dragPosition =
        Clamp(m_dragStartPosition + (mouse - m_dragStartMouse), parentWidth, parentHeight);
    return m_dragPosition;
}

bool LuSplitterModel::EndDrag()
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    m_position = m_dragPosition;
    return true;
}
