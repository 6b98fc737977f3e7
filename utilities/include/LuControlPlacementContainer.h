// Keeps the child controls of a resizable window in place when the window changes size. Each
// binding ties one edge of a control to an edge, or a proportional point, of a reference window
// (the control's parent, a sibling or the control itself) plus an offset in pixels. The owner
// makes the bindings once, with the controls at their designed places, and calls
// ProcessControlPlacementContainer after every resize: the bound rectangles are recomputed in
// binding order and the controls moved. Containers nest through Attach. Windows that have been
// destroyed are skipped; nothing is reported.
#pragma once

#include "LuUtilAPI.h"
#include "LuWindowPlacementData.h"

#include <memory>

class LuControlPlacementModel;
class LuWidgetPlacementWindows;
class QWidget;

class LU_UTIL_API LuControlPlacementContainer
{
public:
    enum LuControlLocationType {
        LU_CONTROL_LEFT = 0,
        LU_CONTROL_RIGHT = 1,
        LU_CONTROL_TOP = 2,
        LU_CONTROL_BOTTOM = 3,
        // left * (1 - fraction) + right * fraction, truncated toward zero; read only
        LU_CONTROL_HORIZONTAL_FRACTION = 4,
        // top * (1 - fraction) + bottom * fraction, truncated toward zero; read only
        LU_CONTROL_VERTICAL_FRACTION = 5,
        // marks a binding that shows or hides its control
        LU_CONTROL_VISIBILITY = 6
    };

    LuControlPlacementContainer();
    virtual ~LuControlPlacementContainer();
    LuControlPlacementContainer(const LuControlPlacementContainer &) = delete;
    LuControlPlacementContainer &operator=(const LuControlPlacementContainer &) = delete;

    // Appends a binding with exactly these values: control's controlEdge = the reference's
    // referenceEdge (with fraction) + offset, or, with LU_CONTROL_VISIBILITY, show or hide.
    void Bind(QWidget *control, LuControlLocationType controlEdge, QWidget *reference,
              LuControlLocationType referenceEdge, int offset, float fraction, bool visible);
    // The child container is processed as part of this one, in binding order (not owned).
    void Attach(LuControlPlacementContainer *child);
    void ProcessControlPlacementContainer();
    // Removes every binding (attached containers themselves stay).
    void EmptyControlPlacementContainer();

    // Shortcuts: each appends two bindings, the anchored edge first and the size-keeping edge
    // second, measured from the current rectangles of the control and its parent (or of
    // reference for the ...Of forms). Nothing happens when either window is missing.
    void BindControlLeft(QWidget *control, int distance);
    void BindControlRight(QWidget *control, int distance);
    void BindControlTop(QWidget *control, int distance);
    void BindControlBottom(QWidget *control, int distance);
    void BindControlRelativeLeft(QWidget *control, int distance);
    void BindControlRelativeRight(QWidget *control, int distance);
    void BindControlRelativeTop(QWidget *control, int distance);
    void BindControlRelativeBottom(QWidget *control, int distance);
    void BindControlLeftOf(QWidget *control, QWidget *reference, int distance);
    void BindControlRightOf(QWidget *control, QWidget *reference, int distance);
    void BindControlTopOf(QWidget *control, QWidget *reference, int distance);
    void BindControlBottomOf(QWidget *control, QWidget *reference, int distance);
    // The control keeps its size and its distance from the reference's top-left corner.
    void BindControlRelativeTo(QWidget *control, QWidget *reference);
    void BindControlVisibility(QWidget *control, bool visible);

protected:
    // The cached screen rectangle of a window (a zeroed entry is added for a new window).
    LuRect *GetHwndRect(QWidget *window);
    // The left, right, top or bottom field for the four settable types; null otherwise.
    static int *GetRectLocationValuePtr(LuRect *rect, LuControlLocationType type);
    // The value a binding reads; 0 for a null rectangle or an unknown type.
    static int GetRectLocationValue(const LuRect *rect, LuControlLocationType type, float fraction);

private:
    std::unique_ptr<LuWidgetPlacementWindows> m_windows;
    std::unique_ptr<LuControlPlacementModel> m_model;
};
