/*
 * Keeps a column of panel widgets in step with the variables of an effect and remembers which one
 * is selected. A rebuild collects, sweeps, sorts and restacks the panels, then marks the selection
 * again. Size changes climb step by step: a panel's message restacks the column, the column
 * resizes itself, and its resize event tells the scroll host. One flag, suspended, holds off
 * selection and message-driven restacking while panels are being rebuilt or destroyed.
 */
#include "CLuArtistEditorItemListWnd.h"

#include "CLuArtistEditorWnd.h"
#include "ILuApplication.h"
#include "LuArtistPanelGeometry.h"
#include "LuMFCMessages.h"
#include "LuMessageType.h"
#include "LuNode.h"
#include "LuScrollRequirements.h"
#include "LuSmartErase.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QResizeEvent>

CLuArtistEditorItemListWnd::CLuArtistEditorItemListWnd(CLuArtistEditorWnd *owner,
                                                       const LuPlugInID &id)
    : QWidget(owner)
    , window(owner)
    , sender(id)
{
    setObjectName(QStringLiteral("CLuArtistEditorItemListWnd"));
    LuAddSmartEraseWindow(this, palette().color(QPalette::Button), true);
    // With this list as the context object, Qt drops the connection when the list is destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { FocusChanged(now); });
}

CLuArtistEditorItemListWnd::~CLuArtistEditorItemListWnd()
{
    // Set first, because destroying a panel can move the focus, and FocusChanged would otherwise
    // select a panel in the middle of the teardown.
    suspended = true;
    panels.Clear();
}

LuNode *CLuArtistEditorItemListWnd::GetSelectedNode() const
{
    ILuApplication *app = getLuApp();
    // The selection is kept as an id and looked up at each call, so no node pointer is held
    // between calls.
    return app && !selected.IsNull() ? app->FindNode(&selected) : nullptr;
}

CLuArtistEditorItemWnd *CLuArtistEditorItemListWnd::FindPanel(LuNode *node) const
{
    return panels.Find(node);
}

bool CLuArtistEditorItemListWnd::RebuildPanels(LuNode *effect, bool force, LuNode *node)
{
    CLuSuspendArtistEditorRedrawWindow cover(window);
    // New panels report their size to this list while they are being built; with the flag set
    // those messages are answered without restacking, and the one Relayout below places the
    // panels.
    suspended = true;
    bool made = panels.Collect(effect, [this](LuNode *variable) -> CLuArtistEditorItemWnd * {
        auto *panel = new CLuArtistEditorItemWnd(variable, this, sender);
        if (panel->IsValid())
            return panel;
        delete panel;
        return nullptr;
    });
    bool removed = panels.Sweep([](CLuArtistEditorItemWnd *panel) { panel->hide(); });
    if (force)
        for (int i = 0; i < panels.GetCount(); ++i)
            panels.GetPanel(i)->Refresh(nullptr);
    if ((node && HasPanel(node)) || force || made || removed) {
        ILuApplication *app = getLuApp();
        // Without an application the comparison gives 0, which ranks the nodes as equal.
        panels.Sort([app](LuNode *a, LuNode *b) { return app ? app->CompareNodes(a, b) : 0; });
        Relayout();
    }
    // Cleared before the selection call, which returns at once while the flag is set.
    suspended = false;
    SelectVariable(GetSelectedNode(), true);
    return made || removed;
}

void CLuArtistEditorItemListWnd::DropBranch(LuNode *node)
{
    CLuSuspendArtistEditorRedrawWindow cover(window);
    if (panels.DropBranch(node, [](CLuArtistEditorItemWnd *panel) { panel->hide(); }))
        Relayout();
}

void CLuArtistEditorItemListWnd::RefreshPanel(LuNode *node)
{
    if (CLuArtistEditorItemWnd *panel = FindPanel(node))
        panel->Refresh(node);
}

void CLuArtistEditorItemListWnd::UpdatePanelValues(LuNode *node)
{
    if (CLuArtistEditorItemWnd *panel = FindPanel(node))
        panel->UpdateValues(node);
}

void CLuArtistEditorItemListWnd::SelectVariable(LuNode *node, bool fromInside)
{
    if (suspended)
        return;
    // The old mark goes first, since its panel is found through the stored id, which the next step
    // replaces.
    if (CLuArtistEditorItemWnd *previous = FindPanel(GetSelectedNode()))
        previous->SetSelected(false);
    // A null node keeps the stored id, so the call then just renews the mark.
    if (node)
        selected = node->GetNodeID();
    LuNode *current = GetSelectedNode();
    CLuArtistEditorItemWnd *panel = FindPanel(current);
    if (panel)
        panel->SetSelected(true);
    if (!fromInside) {
        if (panel)
            ScrollIntoView(panel);
        return;
    }
    // Sent even when no node is selected; the message then carries 0.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_SELECTION_CHANGED, reinterpret_cast<intptr_t>(current), 0, &sender);
}

void CLuArtistEditorItemListWnd::ScrollIntoView(CLuArtistEditorItemWnd *panel)
{
    QWidget *host = parentWidget();
    if (!panel || !host)
        return;
    // Both rectangles are in screen coordinates, so they can be compared although the panel is not
    // a direct child of the host.
    QRect panelRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    QRect hostRect(host->mapToGlobal(QPoint(0, 0)), host->size());
    QPoint delta = LuArtistScrollDelta(panelRect, hostRect);
    LuSendMessage(host, LU_WIN_MSG_SCROLL_BY, reinterpret_cast<intptr_t>(this),
                  LuScrollRequirements::PackScrollDelta(delta.x(), delta.y()));
}

void CLuArtistEditorItemListWnd::Relayout()
{
    CLuSuspendArtistEditorRedrawWindow cover(window);
    int y = 0;
    int width = 0;
    QWidget *above = nullptr;
    for (int i = 0; i < panels.GetCount(); ++i) {
        CLuArtistEditorItemWnd *panel = panels.GetPanel(i);
        // Panels 30 and 50 high go to y 0 and 30, and the list becomes 80 high and as wide as its
        // widest panel.
        if (panel->pos() != QPoint(0, y))
            panel->move(0, y);
        // Each panel lies behind the one above it.
        if (above)
            panel->stackUnder(above);
        else
            panel->raise();
        above = panel;
        y += panel->height();
        width = std::max(width, panel->width());
    }
    QSize wanted(width, y);
    if (wanted != size())
        resize(wanted);
}

bool CLuArtistEditorItemListWnd::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WIN_MSG_CHILD_RESIZED) {
            if (!suspended)
                Relayout();
            message->SetResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}

void CLuArtistEditorItemListWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll host measures the list again.
    if (QWidget *host = parentWidget())
        LuSendMessage(host, LU_WIN_MSG_CHILD_RESIZED, reinterpret_cast<intptr_t>(this), 0);
}

void CLuArtistEditorItemListWnd::FocusChanged(QWidget *now)
{
    // The focus entering a panel's part selects the panel's variable.
    for (QWidget *widget = now; widget && widget != this; widget = widget->parentWidget()) {
        auto *panel = qobject_cast<CLuArtistEditorItemWnd *>(widget);
        if (panel && panel->parentWidget() == this) {
            // Moving the focus between parts of the selected panel is not announced again.
            if (panel->GetVariable() != GetSelectedNode())
                SelectVariable(panel->GetVariable(), true);
            return;
        }
    }
}
