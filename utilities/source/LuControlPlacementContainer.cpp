/*
 * Lets widgets be laid out by rules that tie an edge of one control to an edge of another. Each
 * QWidget is turned into a window handle by m_windows->Track, and the rule is stored and evaluated
 * by m_model. Adding a rule moves nothing; ProcessControlPlacementContainer applies the stored
 * rules, and can be called again whenever the layout changes.
 */
#include "LuControlPlacementContainer.h"

#include "LuControlPlacementModel.h"
#include "LuWidgetPlacementWindows.h"

// The model keeps a reference to *m_windows, so m_windows must be declared before m_model: it is
// then built first and destroyed last.
LuControlPlacementContainer::LuControlPlacementContainer()
    : m_windows(new LuWidgetPlacementWindows)
    , m_model(new LuControlPlacementModel(*m_windows))
{}

LuControlPlacementContainer::~LuControlPlacementContainer() = default;

void LuControlPlacementContainer::Bind(QWidget *control, LuControlLocationType controlEdge,
                                       QWidget *reference, LuControlLocationType referenceEdge,
                                       int offset, float fraction, bool visible)
{
    m_model->Bind(m_windows->Track(control), controlEdge, m_windows->Track(reference),
                  referenceEdge, offset, fraction, visible);
}

// Only a pointer to the child's model is kept, so the child must live until this container is
// emptied or no longer processed. Containers must not form a ring, since processing recurses into
// children.
void LuControlPlacementContainer::Attach(LuControlPlacementContainer *child)
{
    m_model->Attach(child ? child->m_model.get() : nullptr);
}

void LuControlPlacementContainer::ProcessControlPlacementContainer()
{
    m_model->Process();
}

// Attached children are dropped but keep their own bindings. Pointers from GetHwndRect are invalid
// afterwards.
void LuControlPlacementContainer::EmptyControlPlacementContainer()
{
    m_model->Empty();
}

void LuControlPlacementContainer::BindControlLeft(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_LEFT, distance, false);
}

// The distance is added to the parent's edge, so an inset from the right is negative: parent edge
// 500 and distance -10 put the control's right edge at 490.
void LuControlPlacementContainer::BindControlRight(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_RIGHT, distance, false);
}

void LuControlPlacementContainer::BindControlTop(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_TOP, distance, false);
}

void LuControlPlacementContainer::BindControlBottom(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_BOTTOM, distance, false);
}

// The relative forms keep the gap found now and add the distance: a gap of 30 and a distance of 5
// give 35.
void LuControlPlacementContainer::BindControlRelativeLeft(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_LEFT, distance, true);
}

void LuControlPlacementContainer::BindControlRelativeRight(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_RIGHT, distance, true);
}

void LuControlPlacementContainer::BindControlRelativeTop(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_TOP, distance, true);
}

void LuControlPlacementContainer::BindControlRelativeBottom(QWidget *control, int distance)
{
    m_model->BindEdge(m_windows->Track(control), LU_CONTROL_BOTTOM, distance, true);
}

// The control's right edge goes to the reference's left edge plus distance, so -8 leaves a gap of
// 8 pixels. Above works the same way, while right of and below need a positive distance for a gap.
void LuControlPlacementContainer::BindControlLeftOf(QWidget *control, QWidget *reference,
                                                    int distance)
{
    m_model->BindNextTo(m_windows->Track(control), m_windows->Track(reference), LU_CONTROL_LEFT,
                        distance);
}

void LuControlPlacementContainer::BindControlRightOf(QWidget *control, QWidget *reference,
                                                     int distance)
{
    m_model->BindNextTo(m_windows->Track(control), m_windows->Track(reference), LU_CONTROL_RIGHT,
                        distance);
}

void LuControlPlacementContainer::BindControlTopOf(QWidget *control, QWidget *reference,
                                                   int distance)
{
    m_model->BindNextTo(m_windows->Track(control), m_windows->Track(reference), LU_CONTROL_TOP,
                        distance);
}

void LuControlPlacementContainer::BindControlBottomOf(QWidget *control, QWidget *reference,
                                                      int distance)
{
    m_model->BindNextTo(m_windows->Track(control), m_windows->Track(reference), LU_CONTROL_BOTTOM,
                        distance);
}

void LuControlPlacementContainer::BindControlRelativeTo(QWidget *control, QWidget *reference)
{
    m_model->BindRelativeTo(m_windows->Track(control), m_windows->Track(reference));
}

void LuControlPlacementContainer::BindControlVisibility(QWidget *control, bool visible)
{
    m_model->BindVisibility(m_windows->Track(control), visible);
}

// The rectangle belongs to the model's cache. It is all zero for a window seen for the first time,
// until processing fills it.
LuRect *LuControlPlacementContainer::GetHwndRect(QWidget *window)
{
    return m_model->GetWindowRect(m_windows->Track(window));
}

int *LuControlPlacementContainer::GetRectLocationValuePtr(LuRect *rect, LuControlLocationType type)
{
    return LuControlPlacementModel::GetRectLocationValuePtr(rect, type);
}

int LuControlPlacementContainer::GetRectLocationValue(const LuRect *rect,
                                                      LuControlLocationType type, float fraction)
{
    return LuControlPlacementModel::GetRectLocationValue(rect, type, fraction);
}
