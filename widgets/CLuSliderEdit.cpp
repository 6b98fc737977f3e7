/*
 * Couples a numeric edit with a floating slider, both working on the float in m_model, while
 * m_mapping converts between that value and a slider position. Dragging arrives in SliderMoved and
 * typing in OnUserText; both send their messages after the model holds the new value. UpdateSlider
 * carries the value the other way and sets m_settingSlider, so that its own changes are not taken
 * for a drag. Focus decides when the slider shows.
 */
#include "CLuSliderEdit.h"

#include "LuMFCMessages.h"
#include "LuPopupPlacement.h"
#include "LuWindowMessage.h"

#include <QDockWidget>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QSlider>
#include <algorithm>

namespace {
const int kSliderHeight = 22;
const int kMinSliderLength = 20;
} // namespace

CLuSliderEdit::CLuSliderEdit(QWidget *parent)
    : CLuNumericEdit(parent)
{
    // A tool window of the edit: it floats over whatever lies below the edit and never takes
    // the focus, so the edit keeps it while the slider is dragged.
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // If showing the slider activated its window, the edit would lose the focus and focusOutEvent
    // would hide the slider at once.
    m_slider->setAttribute(Qt::WA_ShowWithoutActivating);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setAutoFillBackground(true);
    // A thin frame sets the floating strip apart from what lies below it.
    m_slider->setStyleSheet(QStringLiteral("QSlider { border: 1px solid palette(mid); }"));
    m_slider->hide();
    QObject::connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        // Setting the range or value by program emits valueChanged too. Taken as a drag, it would
        // replace the model's number by the one belonging to the slider step and send messages.
        if (!m_settingSlider)
            SliderMoved(position);
    });
    m_mapping.SetSteps(300);
    UpdateSlider();
}

CLuSliderEdit::~CLuSliderEdit() = default;

bool CLuSliderEdit::Create(QWidget *parent, const QRect &rect, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    SetDlgCtrlID(id);
    show();
    return true;
}

void CLuSliderEdit::Init(QWidget *notify, float value, float min, float max, bool clamp,
                         int sliderLength, int digits, bool scientific)
{
    m_model.SetIntegerDisplay(false);
    Apply(notify, value, min, max, clamp, sliderLength, digits, scientific);
}

void CLuSliderEdit::SetData(QWidget *notify, float value, float min, float max, bool clamp,
                            int sliderLength, int digits, bool scientific)
{
    Apply(notify, value, min, max, clamp, sliderLength, digits, scientific);
}

void CLuSliderEdit::Apply(QWidget *notify, float value, float min, float max, bool clamp,
                          int sliderLength, int digits, bool scientific)
{
    // The digits, range and clamp are set before the value, so the new value meets the new limits
    // and is formatted with the new settings. UpdateSlider comes last because it reads both the
    // model and the mapping.
    m_notify = notify;
    m_model.SetDigits(digits);
    m_model.SetScientific(scientific);
    m_model.SetRange(min, max, clamp);
    m_mapping.SetRange(min, max);
    m_mapping.SetSteps(std::max(sliderLength, kMinSliderLength));
    SetNumericValue(value);
    UpdateSlider();
}

void CLuSliderEdit::SetSliderRange(float min, float max, bool clamp)
{
    m_model.SetRange(min, max, clamp);
    m_mapping.SetRange(min, max);
    // Not forced: text being typed stays if it still reads as the model's value under the new
    // range.
    ShowValue(false);
    UpdateSlider();
}

bool CLuSliderEdit::IsSliderVisible() const
{
    return m_slider->isVisible();
}

void CLuSliderEdit::UpdateSlider()
{
    m_settingSlider = true;
    m_slider->setRange(0, m_mapping.GetSteps());
    // A tenth of the length per page: 300 steps give 30. Since the step count is also the width in
    // pixels, one step is one pixel of slider width.
    m_slider->setPageStep(std::max(m_mapping.GetSteps() / 10, 1));
    m_slider->setValue(m_mapping.PositionFromValue(m_model.GetValue()));
    m_slider->setFixedSize(m_mapping.GetSteps(), kSliderHeight);
    m_settingSlider = false;
}

void CLuSliderEdit::ShowSlider()
{
    // The inherited SetNumericValue changes the model without moving the slider, so the position
    // is brought up to date before it shows.
    UpdateSlider();
    m_slider->move(SliderPlace());
    m_slider->show();
    m_slider->raise();
}

QPoint CLuSliderEdit::SliderPlace() const
{
    // The editor is the edit's outermost ancestor inside its window, docking pane or MDI
    // child; the slider covers none of its other controls and stays on the edit's screen.
    QWidget *editor = const_cast<CLuSliderEdit *>(this);
    // For an edit in a panel of a dialog, editor becomes the panel, then the dialog, and the loop
    // ends because the dialog is a window. Inside a dock widget it stops one level below the dock.
    for (QWidget *up = parentWidget(); up && !editor->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<QDockWidget *>(up) || qobject_cast<QMdiSubWindow *>(up))
            break;
        editor = up;
    }
    std::vector<QRect> controls;
    const QList<QWidget *> children = editor->findChildren<QWidget *>();
    // Only visible controls that can take the focus are kept clear, so labels may be covered.
    // Ancestors are left out because they contain the edit itself. The rectangles are in global
    // coordinates, like the slider's position.
    for (QWidget *child : children)
        if (child != this && !child->isAncestorOf(this) && child->isVisible() &&
            child->focusPolicy() != Qt::NoFocus && !child->isWindow())
            controls.push_back(QRect(child->mapToGlobal(QPoint(0, 0)), child->size()));
    const QRect edit(mapToGlobal(QPoint(0, 0)), size());
    const QRect editorRect(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    QScreen *shown = screen();
    const QRect available = shown ? shown->availableGeometry() : QRect(edit.topLeft(), QSize());
    return LuPlacePopup(edit, m_slider->size(), editorRect, available, controls);
}

void CLuSliderEdit::SliderMoved(int position)
{
    const float before = m_model.GetValue();
    m_model.SetValue(m_mapping.ValueFromPosition(position));
    // Forced, because the edit has the focus during a drag and would otherwise keep text that
    // reads as the same number.
    ShowValue(true);
    if (m_model.GetValue() == before)
        return;
    const intptr_t self = reinterpret_cast<intptr_t>(static_cast<QWidget *>(this));
    // ShowValue changes the text by setText, which does not lead to OnUserText, so EN_CHANGE is
    // sent from here.
    NotifyChange();
    LuSendMessage(NotifyTarget(), LU_WIN_MSG_SLIDER_EDIT_MOVED, self, 0);
    LuSendMessage(NotifyTarget(), LU_WIN_MSG_SLIDER_EDIT_CHANGED, self, 0);
}

void CLuSliderEdit::OnUserText(bool numberChanged)
{
    // The parent hears of every edit of the text, the notify window only of a new number.
    NotifyChange();
    if (!numberChanged)
        return;
    UpdateSlider();
    LuSendMessage(NotifyTarget(), LU_WIN_MSG_SLIDER_EDIT_CHANGED,
                  reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)), 0);
}

QWidget *CLuSliderEdit::NotifyTarget() const
{
    // m_notify is a QPointer, so the parent also takes over once the named window is destroyed.
    return m_notify ? m_notify.data() : parentWidget();
}

void CLuSliderEdit::focusInEvent(QFocusEvent *event)
{
    CLuNumericEdit::focusInEvent(event);
    ShowSlider();
}

void CLuSliderEdit::focusOutEvent(QFocusEvent *event)
{
    m_slider->hide();
    CLuNumericEdit::focusOutEvent(event);
}

void CLuSliderEdit::hideEvent(QHideEvent *event)
{
    // The slider is a window of its own and does not disappear along with the edit.
    m_slider->hide();
    CLuNumericEdit::hideEvent(event);
}

bool DDX_CLuSliderEdit(QWidget *dialog, int id, CLuSliderEdit &edit, int)
{
    if (!dialog)
        return false;
    // Unlike Create, this sets no geometry and does not show the edit; after a move to a dialog
    // that is already visible the caller has to show it.
    if (edit.parentWidget() != dialog)
        edit.setParent(dialog);
    edit.SetDlgCtrlID(id);
    return true;
}
