// A numeric edit with a slider. While the edit has the focus a slider of the given length
// (300 pixels as the editors set it up) shows beside it (below it when nothing is there) and
// runs over the edit's range. The user's changes reach the parent as a command message with
// EN_CHANGE (also for slider moves, since they change the text) and reach the window named in
// Init or SetData (the parent when none) as message 2226 (LU_WIN_MSG_SLIDER_EDIT_CHANGED),
// preceded by 2225 (LU_WIN_MSG_SLIDER_EDIT_MOVED) when the slider moved; wParam is the edit.
// With the clamp on, the number stays in the range: a typed number outside it counts as the
// nearer bound and shows as that bound once the edit is left.
#pragma once

#include "CLuNumericEdit.h"
#include "LuSliderMapping.h"

#include <QPointer>

class QRect;
class QSlider;

class CLuSliderEdit : public CLuNumericEdit
{
public:
    explicit CLuSliderEdit(QWidget *parent = nullptr);
    ~CLuSliderEdit() override;

    // Makes the edit a child of parent at rect (parent coordinates) with the control id, and
    // shows it. False for a null parent.
    bool Create(QWidget *parent, const QRect &rect, int id);

    // notify: the window that gets 2225 and 2226 (null: the parent). value, the slider's range
    // and the clamp; sliderLength the slider's length in pixels (at least 20; also its number
    // of steps); digits and scientific as for CLuNumericEdit::Init. Init also switches
    // whole-number display off; SetData keeps it.
    void Init(QWidget *notify, float value, float min, float max, bool clamp, int sliderLength,
              int digits, bool scientific);
    void SetData(QWidget *notify, float value, float min, float max, bool clamp, int sliderLength,
                 int digits, bool scientific);
    // A new range and clamp; the value is kept (and clamped when the clamp is on).
    void SetSliderRange(float min, float max, bool clamp);

    const LuSliderMapping &Mapping() const { return m_mapping; }
    // The slider window (shown while the edit has the focus).
    QSlider *Slider() const { return m_slider; }
    bool IsSliderVisible() const;

protected:
    void OnUserText(bool numberChanged) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Apply(QWidget *notify, float value, float min, float max, bool clamp, int sliderLength,
               int digits, bool scientific);
    void UpdateSlider();
    void ShowSlider();
    // Where the slider shows (LuPlacePopup): next to the edit, over no other control of the
    // edit's editor, on the edit's screen.
    QPoint SliderPlace() const;
    void SliderMoved(int position);
    QWidget *NotifyTarget() const;

    LuSliderMapping m_mapping;
    QPointer<QWidget> m_notify;
    QSlider *m_slider = nullptr;
    bool m_settingSlider = false;
};

// Binds an edit to its place in a dialog: the dialog becomes its parent and id its control id.
// flags is kept for the callers' form and has no effect. False for a null dialog.
bool DDX_CLuSliderEdit(QWidget *dialog, int id, CLuSliderEdit &edit, int flags);
