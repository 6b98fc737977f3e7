// One gradient slider of the colour picker, also usable on its own: a thin window around
// LuColorSliderModel. A press, a drag or an arrow key moves the position and tells the parent
// window (LU_COLOR_SLIDER_POS_CHANGED); setting the position from outside tells nobody.
#pragma once

#include "LuColorMessage.h"
#include "LuColorSliderModel.h"
#include "LuUtilAPI.h"

#include <QWidget>
#include <cstdint>

// The window-style bits that the colour windows honour, with their Windows values.
constexpr uint32_t LU_COLOR_WS_CHILD = 0x40000000;         // a child inside the parent
constexpr uint32_t LU_COLOR_WS_VISIBLE = 0x10000000;       // shown at once
constexpr uint32_t LU_COLOR_WS_EX_CLIENTEDGE = 0x00000200; // sunken two-pixel edge

class LU_UTIL_API LuColorSlider : public QWidget, public ILuColorMessageReceiver
{
public:
    // clientEdge draws a sunken two-pixel edge; the slider's client area lies inside it.
    LuColorSlider(int orientation, bool clientEdge, QWidget *parent);

    LuColorSliderModel &Model() { return m_model; }
    const LuColorSliderModel &Model() const { return m_model; }

    // Sets the position and repaints without notifying the parent.
    void SetPosition(float position);
    // Shows the gradient colours (2 ... 31) and the position, without notifying the parent.
    void SetView(float position, const std::vector<uint32_t> &colors);

    intptr_t ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;

protected:
    // Numbered messages sent to the window arrive as its colour messages.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int Edge() const { return m_clientEdge ? 2 : 0; }
    void MoveTo(float position);

    LuColorSliderModel m_model;
    bool m_clientEdge = false;
    bool m_dragging = false;
};

// Creates a slider (orientation 0 horizontal, 1 vertical) at (x, y) with the given size inside
// parent. Of the styles, LU_COLOR_WS_VISIBLE shows it and LU_COLOR_WS_EX_CLIENTEDGE (exStyle)
// gives it a sunken edge; the slider is always a child window.
LU_UTIL_API QWidget *LuColorSliderCreate(int orientation, uint32_t style, uint32_t exStyle, int x,
                                         int y, int width, int height, QWidget *parent);
// The slider's position; 0 for a window that is not a colour slider.
LU_UTIL_API float LuColorSliderGetPos(QWidget *slider);
// Stores the position and repaints; the parent is not notified.
LU_UTIL_API void LuColorSliderSetPos(QWidget *slider, float position);
