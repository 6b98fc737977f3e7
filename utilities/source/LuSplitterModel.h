// The state and arithmetic of a splitter: where it lies, how far a drag may take it, and when
// its owner is told. All positions are in the parent's client coordinates.
#pragma once

#include "LuWindowPlacementData.h"

class LuSplitterModel
{
public:
    // A vertical splitter moves left and right. The defaults follow the parent's client size:
    // thickness 5, range 5 .. size - 5 across, spanning the whole parent along.
    LuSplitterModel(bool vertical, int position, int parentWidth, int parentHeight);

    bool IsVertical() const { return m_vertical; }
    int GetPosition() const { return m_position; }
    int GetMinPosition() const { return m_minPosition; }
    int GetMaxPosition() const { return m_maxPosition; }
    int GetThickness() const { return m_thickness; }
    bool IsDragging() const { return m_dragging; }

    // No range check: only dragging clamps.
    void SetPosition(int position) { m_position = position; }
    void SetRange(int minPosition, int maxPosition, int spanStart, int spanEnd);
    void SetThickness(int thickness) { m_thickness = thickness; }

    // The splitter's rectangle at its position (or at another position, for the drag shadow).
    LuRect GetRect() const { return RectAt(m_position); }
    LuRect RectAt(int position) const;

    // A drag: the mouse position in the parent's client coordinates. DragTo returns the
    // position the shadow shows; EndDrag ends a drag and returns true exactly once per drag,
    // with the splitter at the final position (false when no drag was running).
    void BeginDrag(int mouseX, int mouseY);
    int DragTo(int mouseX, int mouseY, int parentWidth, int parentHeight);
    bool EndDrag();

private:
    // The range a drag may reach: the stored range, kept inside 5 .. client size - 5 so the
    // splitter can never be dragged out of its parent.
    int Clamp(int position, int parentWidth, int parentHeight) const;

    bool m_vertical;
    int m_position;
    bool m_dragging = false;
    int m_dragStartMouse = 0;
    int m_dragStartPosition = 0;
    int m_dragPosition = 0;
    int m_minPosition;
    int m_maxPosition;
    int m_spanStart;
    int m_spanEnd;
    int m_thickness;
};
