// The colour picker window: a hexagonal colour wheel at the colour's brightness, a vertical
// brightness slider beside it, and rows of fields and gradient sliders for red, green, blue and
// alpha or for hue, saturation and value. It edits the caller's four floats in place and tells
// its owner (the parent given at creation) about every change made with the wheel or a slider
// (LU_COLOR_PICKER_CHANGED). The logic lives in LuColorPickerModel; this window routes input to
// it and shows what it says.
#pragma once

#include "LuColorMessage.h"
#include "LuColorPickerModel.h"
#include "LuUtilAPI.h"

#include <QWidget>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class LuColorSlider;

class LU_UTIL_API LuColorPicker : public QWidget, public ILuColorMessageReceiver
{
public:
    // color: the four floats to edit (null: the picker's own). owner receives the change
    // messages; child makes the picker a child window of owner instead of a window of its own.
    LuColorPicker(QWidget *owner, float *color, bool child);

    LuColorPickerModel &Model() { return m_model; }
    const LuColorPickerModel &Model() const { return m_model; }
    LuColorSlider *Slider(LuColorPickerPart part) const { return m_sliders[part]; }
    QLineEdit *Field(LuColorPickerPart part) const;
    QLabel *Label(LuColorPickerPart part) const;
    QComboBox *ModeBox() const { return m_modeBox; }

    // Sliders and fields show the colour again, and the picker repaints.
    void Refresh();

    intptr_t ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;

protected:
    // Numbered messages sent to the window arrive as its colour messages.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateRow(LuColorPickerPart part, const char16_t *name);
    void PlaceChildren();
    void ShowModeRows();
    void RefreshSliders();
    void RefreshFields();
    void CommitField(LuColorPickerPart part);
    void NotifyOwner();
    void SliderChanged(QWidget *slider, float position);

    QWidget *m_owner = nullptr;
    LuColorPickerModel m_model;
    QLabel *m_labels[kLuColorRowParts] = {};
    QLineEdit *m_fields[kLuColorRowParts] = {};
    LuColorSlider *m_sliders[LU_COLOR_PART_COUNT] = {};
    QComboBox *m_modeBox = nullptr;
    bool m_dragging = false;
};

// Makes the picker known to the process. Qt needs no window class, so this only exists for the
// callers that register the picker at start-up; it returns 0 and may be called any number of
// times.
LU_UTIL_API int LuColorWheelInit();

// Creates a picker window titled "Color Picker", owned by parent, at the mouse cursor's screen
// position, 275 x 350 pixels, editing color (null: its own floats). Of the styles,
// LU_COLOR_WS_VISIBLE shows it and LU_COLOR_WS_CHILD places it inside parent instead.
LU_UTIL_API QWidget *LuColorWheelCreate(QWidget *parent, uint32_t style, float *color);
