/*
 * Lets placement code address widgets by opaque identities instead of pointers. Track hands out an
 * identity, and the other methods turn it back into a widget through Widget. An unknown or dead
 * identity resolves to null, which makes queries report failure and changes do nothing.
 */
#include "LuWidgetPlacementWindows.h"

LuPlacementWindow LuWidgetPlacementWindows::Track(QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto known = m_identities.find(widget);
    if (known != m_identities.end()) {
        auto followed = m_widgets.find(known->second);
        // A new widget can reuse a freed address, so the address alone is no proof. The old
        // QPointer is null by then and the comparison fails.
        if (followed != m_widgets.end() && followed->second.data() == widget)
            return known->second;
        // The widget that had this address is gone: its identity goes with it.
        if (followed != m_widgets.end())
            m_widgets.erase(followed);
    }
    // The identity is a counter value in pointer form, not an address; counting from 1 keeps it
    // distinct from null.
    LuPlacementWindow identity = reinterpret_cast<LuPlacementWindow>(m_nextIdentity++);
    m_identities[widget] = identity;
    m_widgets[identity] = widget;
    return identity;
}

QWidget *LuWidgetPlacementWindows::Widget(LuPlacementWindow window)
{
    auto it = m_widgets.find(window);
    return it == m_widgets.end() ? nullptr : it->second.data();
}

bool LuWidgetPlacementWindows::Exists(LuPlacementWindow window)
{
    return Widget(window) != nullptr;
}

LuPlacementWindow LuWidgetPlacementWindows::GetParent(LuPlacementWindow window)
{
    QWidget *widget = Widget(window);
    // The parent is tracked on demand, so callers need not bind it first.
    return widget ? Track(widget->parentWidget()) : nullptr;
}

bool LuWidgetPlacementWindows::GetScreenRect(LuPlacementWindow window, LuRect &rect)
{
    QWidget *widget = Widget(window);
    if (!widget)
        return false;
    // A top-level window is measured with its frame, a child by its own rectangle; right and
    // bottom lie one past the last pixel.
    QRect area = widget->isWindow() ? widget->frameGeometry()
                                    : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // QRect::right() is left + width - 1, hence the sums: left 10 and width 100 give 110, not 109.
    rect = LuRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return true;
}

void LuWidgetPlacementWindows::MoveToScreenRect(LuPlacementWindow window, const LuRect &rect)
{
    QWidget *widget = Widget(window);
    if (!widget)
        return;
    QPoint topLeft(rect.left, rect.top);
    // setGeometry takes parent coordinates for a child but screen coordinates for a window, even
    // one that has a parent.
    if (QWidget *parent = widget->parentWidget(); parent && !widget->isWindow())
        topLeft = parent->mapFromGlobal(topLeft);
    widget->setGeometry(topLeft.x(), topLeft.y(), rect.right - rect.left, rect.bottom - rect.top);
}

void LuWidgetPlacementWindows::SetVisible(LuPlacementWindow window, bool visible)
{
    if (QWidget *widget = Widget(window))
        widget->setVisible(visible);
}
