// Control placement over real widgets. Every widget handed in is followed with a QPointer, so a
// widget destroyed after it was bound reads as missing instead of being touched. A widget's
// identity lasts as long as the widget: a new widget created where a destroyed one stood gets an
// identity of its own, so the dead one's bindings are skipped instead of moving it.
#pragma once

#include "ILuPlacementWindows.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>

class LuWidgetPlacementWindows final : public ILuPlacementWindows
{
public:
    // Starts following a widget and returns its identity for the model (null stays null).
    LuPlacementWindow Track(QWidget *widget);

    bool Exists(LuPlacementWindow window) override;
    LuPlacementWindow GetParent(LuPlacementWindow window) override;
    bool GetScreenRect(LuPlacementWindow window, LuRect &rect) override;
    void MoveToScreenRect(LuPlacementWindow window, const LuRect &rect) override;
    void SetVisible(LuPlacementWindow window, bool visible) override;

private:
    QWidget *Widget(LuPlacementWindow window);

    // Identity -> the widget it stands for; widget address -> its current identity.
    std::map<LuPlacementWindow, QPointer<QWidget>> m_widgets;
    std::map<const QWidget *, LuPlacementWindow> m_identities;
    uintptr_t m_nextIdentity = 1;
};
