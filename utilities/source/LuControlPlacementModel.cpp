/*
 * Computes window positions from an ordered list of edge bindings. The shortcut methods measure
 * the windows and break a rule down into plain bindings, each setting one edge to a reference edge
 * plus an offset. Process refreshes the cached screen rectangles, runs the bindings over that
 * cache, and then moves or shows the windows. Order matters throughout: a binding reads what
 * earlier ones wrote, so the edge that anchors a control is bound before the edge that depends on
 * it.
 */
#include "LuControlPlacementModel.h"

namespace {

typedef LuControlPlacementModel::LocationType LocationType;

LocationType Opposite(LocationType edge)
{
    switch (edge) {
    case LuControlPlacementContainer::LU_CONTROL_LEFT:
        return LuControlPlacementContainer::LU_CONTROL_RIGHT;
    case LuControlPlacementContainer::LU_CONTROL_RIGHT:
        return LuControlPlacementContainer::LU_CONTROL_LEFT;
    case LuControlPlacementContainer::LU_CONTROL_TOP:
        return LuControlPlacementContainer::LU_CONTROL_BOTTOM;
    // Any type other than left, right or top lands here, so callers must pass one of the four
    // sides.
    default:
        return LuControlPlacementContainer::LU_CONTROL_TOP;
    }
}

// The distance from the anchored edge to the opposite one: the control's width or height,
// positive when the opposite edge lies right of or below the anchored one.
int SizeOffset(const LuRect &rect, LocationType anchored)
{
    // With left 100 and right 180, anchoring left gives 80 and anchoring right gives -80.
    switch (anchored) {
    case LuControlPlacementContainer::LU_CONTROL_LEFT:
        return rect.right - rect.left;
    case LuControlPlacementContainer::LU_CONTROL_RIGHT:
        return rect.left - rect.right;
    case LuControlPlacementContainer::LU_CONTROL_TOP:
        return rect.bottom - rect.top;
    default:
        return rect.top - rect.bottom;
    }
}

} // namespace

LuControlPlacementModel::LuControlPlacementModel(ILuPlacementWindows &windows)
    : m_windows(windows)
{}

void LuControlPlacementModel::Bind(LuPlacementWindow control, LocationType controlEdge,
                                   LuPlacementWindow reference, LocationType referenceEdge,
                                   int offset, float fraction, bool visible)
{
    m_bindings.push_back(Binding{control, controlEdge, reference, referenceEdge, offset, fraction,
                                 visible, nullptr});
    // The cache entries must exist before Process starts, because its first loop fills only
    // entries already there; one added later in the run would still be all zero. Visibility
    // bindings need no rectangle.
    if (controlEdge != LuControlPlacementContainer::LU_CONTROL_VISIBILITY &&
        referenceEdge != LuControlPlacementContainer::LU_CONTROL_VISIBILITY) {
        GetWindowRect(control);
        GetWindowRect(reference);
    }
}

void LuControlPlacementModel::Attach(LuControlPlacementModel *child)
{
    if (!child)
        return;
    // Zeroing the other fields gives them defined values, although child alone decides how the
    // entry is handled.
    Binding binding{};
    binding.child = child;
    m_bindings.push_back(binding);
}

bool LuControlPlacementModel::IsLive(const Binding &binding)
{
    // The child test comes first so that the empty handles of an attached container are not looked
    // up. The windows are checked on each run because they may have gone since they were bound.
    return !binding.child && m_windows.Exists(binding.control) &&
           m_windows.Exists(binding.reference) &&
           m_windows.Exists(m_windows.GetParent(binding.control));
}

void LuControlPlacementModel::Process()
{
    for (CacheEntry &entry : m_rects) {
        LuRect rect;
        // A window that cannot be measured keeps its last known rectangle.
        if (m_windows.GetScreenRect(entry.window, rect))
            entry.rect = rect;
    }

    // Bindings work on the cached rectangles in order, so each sees the edges set before it.
    for (const Binding &binding : m_bindings) {
        if (binding.controlEdge == LuControlPlacementContainer::LU_CONTROL_VISIBILITY ||
            binding.referenceEdge == LuControlPlacementContainer::LU_CONTROL_VISIBILITY ||
            !IsLive(binding))
            continue;
        // Control and reference may be the same window; this is how a control's far edge follows
        // the edge just set.
        int value = GetRectLocationValue(GetWindowRect(binding.reference), binding.referenceEdge,
                                         binding.fraction) +
                    binding.offset;
        // A fraction type has no single edge to write, so as controlEdge it yields null and the
        // binding sets nothing.
        if (int *edge =
                GetRectLocationValuePtr(GetWindowRect(binding.control), binding.controlEdge))
            *edge = value;
    }

    // Windows move only after all edges are computed, so none is placed from a half-finished
    // rectangle. A control with several bindings is moved several times to the same place.
    // Children run at their place in the list, so a child measures its windows after the moves of
    // bindings added before it, but before those added later.
    for (const Binding &binding : m_bindings) {
        if (binding.child) {
            binding.child->Process();
            continue;
        }
        if (!IsLive(binding))
            continue;
        if (binding.controlEdge == LuControlPlacementContainer::LU_CONTROL_VISIBILITY ||
            binding.referenceEdge == LuControlPlacementContainer::LU_CONTROL_VISIBILITY) {
            m_windows.SetVisible(binding.control, binding.visible);
        } else if (LuRect *rect = GetWindowRect(binding.control)) {
            m_windows.MoveToScreenRect(binding.control, *rect);
        }
    }
}

void LuControlPlacementModel::Empty()
{
    m_bindings.clear();
    m_rects.clear();
}

void LuControlPlacementModel::BindEdge(LuPlacementWindow control, LocationType edge, int distance,
                                       bool relative)
{
    LuPlacementWindow parent = m_windows.GetParent(control);
    LuRect controlRect, parentRect;
    // A window that cannot be measured leaves no binding at all, rather than half a pair.
    if (!m_windows.GetScreenRect(control, controlRect) ||
        !m_windows.GetScreenRect(parent, parentRect))
        return;
    int offset = distance;
    // The present gap is added to the distance: control left 130, parent left 100 and distance 5
    // give an offset of 35.
    if (relative)
        offset += GetRectLocationValue(&controlRect, edge, 0.0f) -
                  GetRectLocationValue(&parentRect, edge, 0.0f);
    Bind(control, edge, parent, edge, offset, 0.0f, false);
    // The size is the one measured now, so Process restores it if the control is resized later.
    // Continuing the example with a width of 50: once the parent's left is 200, the control spans
    // 235 to 285. Binding left and then right does not stretch a control, since the second pair
    // rewrites both edges.
    Bind(control, Opposite(edge), control, edge, SizeOffset(controlRect, edge), 0.0f, false);
}

void LuControlPlacementModel::BindNextTo(LuPlacementWindow control, LuPlacementWindow reference,
                                         LocationType edge, int distance)
{
    LuRect controlRect, referenceRect;
    if (!m_windows.GetScreenRect(control, controlRect) ||
        !m_windows.GetScreenRect(reference, referenceRect))
        return;
    // Left of the reference: the control's right edge follows the reference's left edge.
    LocationType anchored = Opposite(edge);
    // For a control below its reference, edge is bottom and anchored is top: reference bottom 200,
    // distance 6 and height 20 give top 206 and bottom 226. The other axis is not bound.
    Bind(control, anchored, reference, edge, distance, 0.0f, false);
    Bind(control, edge, control, anchored, SizeOffset(controlRect, anchored), 0.0f, false);
}

// Keeps the control's size and its present offset from the reference's top left corner. Left and
// top are bound first because right and bottom are computed from them.
void LuControlPlacementModel::BindRelativeTo(LuPlacementWindow control, LuPlacementWindow reference)
{
    LuRect c, r;
    if (!m_windows.GetScreenRect(control, c) || !m_windows.GetScreenRect(reference, r))
        return;
    Bind(control, LuControlPlacementContainer::LU_CONTROL_LEFT, reference,
         LuControlPlacementContainer::LU_CONTROL_LEFT, c.left - r.left, 0.0f, false);
    Bind(control, LuControlPlacementContainer::LU_CONTROL_TOP, reference,
         LuControlPlacementContainer::LU_CONTROL_TOP, c.top - r.top, 0.0f, false);
    Bind(control, LuControlPlacementContainer::LU_CONTROL_RIGHT, control,
         LuControlPlacementContainer::LU_CONTROL_LEFT, c.right - c.left, 0.0f, false);
    Bind(control, LuControlPlacementContainer::LU_CONTROL_BOTTOM, control,
         LuControlPlacementContainer::LU_CONTROL_TOP, c.bottom - c.top, 0.0f, false);
}

void LuControlPlacementModel::BindVisibility(LuPlacementWindow control, bool visible)
{
    if (!m_windows.Exists(control))
        return;
    // The control serves as its own reference, so the existence checks in IsLive hold for it
    // without a second window.
    m_bindings.push_back(Binding{control, LuControlPlacementContainer::LU_CONTROL_VISIBILITY,
                                 control, LuControlPlacementContainer::LU_CONTROL_VISIBILITY, 0,
                                 0.0f, visible, nullptr});
}

LuRect *LuControlPlacementModel::GetWindowRect(LuPlacementWindow window)
{
    for (CacheEntry &entry : m_rects) {
        if (entry.window == window)
            return &entry.rect;
    }
    // A new entry is all zero until the next Process measures the window.
    m_rects.push_back(CacheEntry{window, LuRect{0, 0, 0, 0}});
    return &m_rects.back().rect;
}

int *LuControlPlacementModel::GetRectLocationValuePtr(LuRect *rect, LocationType type)
{
    if (!rect)
        return nullptr;
    switch (type) {
    case LuControlPlacementContainer::LU_CONTROL_LEFT:
        return &rect->left;
    case LuControlPlacementContainer::LU_CONTROL_RIGHT:
        return &rect->right;
    case LuControlPlacementContainer::LU_CONTROL_TOP:
        return &rect->top;
    case LuControlPlacementContainer::LU_CONTROL_BOTTOM:
        return &rect->bottom;
    default:
        return nullptr;
    }
}

// A fraction blends the two sides: left 100, right 300 and 0.25 give 150, while 0 gives the left
// side and 1 the right. The result is cut toward zero, and fractions outside 0 to 1 are not
// limited, so they land beyond the rectangle. A null rectangle or the visibility type reads as 0.
int LuControlPlacementModel::GetRectLocationValue(const LuRect *rect, LocationType type,
                                                  float fraction)
{
    if (!rect)
        return 0;
    switch (type) {
    case LuControlPlacementContainer::LU_CONTROL_LEFT:
        return rect->left;
    case LuControlPlacementContainer::LU_CONTROL_RIGHT:
        return rect->right;
    case LuControlPlacementContainer::LU_CONTROL_TOP:
        return rect->top;
    case LuControlPlacementContainer::LU_CONTROL_BOTTOM:
        return rect->bottom;
    case LuControlPlacementContainer::LU_CONTROL_HORIZONTAL_FRACTION:
        return static_cast<int>(rect->left * (1.0f - fraction) + rect->right * fraction);
    case LuControlPlacementContainer::LU_CONTROL_VERTICAL_FRACTION:
        return static_cast<int>(rect->top * (1.0f - fraction) + rect->bottom * fraction);
    default:
        return 0;
    }
}
