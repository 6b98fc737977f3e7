// A scrolling host: one child window inside it, moved against the host when its scroll bars
// move. The host measures the child again when the child sends it LU_WIN_MSG_CHILD_RESIZED
// (9134), when the host itself is resized and when asked (AdjustScrollWindow); it scrolls by a
// distance on LU_WIN_MSG_SCROLL_BY (9137), and the mouse wheel scrolls it.
#pragma once

#include "LuScrollRequirements.h"

#include <QPointer>
#include <QWidget>

class QRect;
class QScrollBar;

// Styles of CreateScrollWnd.
const unsigned int LU_SCROLL_WS_CHILD = 0x40000000;
const unsigned int LU_SCROLL_WS_VISIBLE = 0x10000000;

class CLuScrollWnd : public QWidget
{
public:
    CLuScrollWnd();
    ~CLuScrollWnd() override;

    // Makes the host a child of parent at rect; LU_SCROLL_WS_VISIBLE shows it. fitWidth: the
    // child is kept as wide as the host's visible area (no horizontal scrolling). False for a
    // null parent.
    bool CreateScrollWnd(QWidget *parent, const QRect &rect, unsigned int style, bool fitWidth);
    // The child becomes the host's child at the host's top left (a previous child is let go
    // of, not deleted). False for null.
    bool AttachScrollChild(QWidget *child);
    QWidget *GetScrollChild() const { return m_child; }
    // Measures the child, shows the scroll bars it needs and keeps the offsets in range.
    void AdjustScrollWindow();
    // Which scroll bars a content needs in a visible area (LuScrollRequirements::Calculate
    // with this platform's scroll bar sizes).
    void CalculateScrollBarRequirements(const QRect &visible, const QRect &content,
                                        bool &horizontal, bool &vertical) const;
    // Scrolls by (dx, dy) pixels, within the range.
    void ScrollBy(int dx, int dy);

    int GetScrollX() const { return m_x; }
    int GetScrollY() const { return m_y; }
    QScrollBar *HorizontalBar() const { return m_horizontal; }
    QScrollBar *VerticalBar() const { return m_vertical; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void PlaceChild();

    QPointer<QWidget> m_child;
    QScrollBar *m_horizontal = nullptr;
    QScrollBar *m_vertical = nullptr;
    bool m_fitWidth = false;
    bool m_adjusting = false;
    int m_x = 0;
    int m_y = 0;
};
