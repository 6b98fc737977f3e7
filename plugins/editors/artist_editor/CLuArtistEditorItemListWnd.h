// The list of the artist editor's panels, inside the scroll host: which variables have a panel
// (LuArtistPanelList), the panels stacked from the top in the host's node order, the selected
// variable's mark, and the scroll that brings a panel into view.
#pragma once

#include "CLuArtistEditorItemWnd.h"
#include "ILuPlugIn.h"
#include "LuArtistCollection.h"
#include "LuNodeID.h"

#include <QWidget>

class CLuArtistEditorWnd;
class LuNode;

class CLuArtistEditorItemListWnd final : public QWidget
{
    Q_OBJECT

public:
    CLuArtistEditorItemListWnd(CLuArtistEditorWnd *window, const LuPlugInID &sender);
    // Destroys every panel first.
    ~CLuArtistEditorItemListWnd() override;

    CLuArtistEditorWnd *Window() const { return window; }

    // Collects the effect's variables, keeps the panels still needed (each reloading everything
    // with force), makes the new ones and drops the rest; sorts and restacks when the node has a
    // panel, with force or when the set changed; marks the selected variable again and announces
    // it. True when the set of panels changed.
    bool RebuildPanels(LuNode *effect, bool force, LuNode *node);
    bool HasPanel(LuNode *node) const { return FindPanel(node) != nullptr; }
    // The panel of the node (a note finds its variable's panel); null when none.
    CLuArtistEditorItemWnd *FindPanel(LuNode *node) const;
    // Drops at once the panels of the variables in the node's branch (it is leaving the tree).
    void DropBranch(LuNode *node);
    void RefreshPanel(LuNode *node);
    void UpdatePanelValues(LuNode *node);
    // Moves the selection mark to the node's panel. From the host (fromInside false) the panel
    // is scrolled into view; from a click in a panel the selection is announced to the program
    // (LU_MSG_SELECTION_CHANGED with the plug-in's id). Nothing while a rebuild runs.
    void SelectVariable(LuNode *node, bool fromInside);
    void ScrollIntoView(CLuArtistEditorItemWnd *panel);
    // Stacks the panels in list order and takes their size.
    void Relayout();

    int GetNumPanels() const { return panels.GetCount(); }
    CLuArtistEditorItemWnd *GetPanel(int index) const { return panels.GetPanel(index); }
    LuNode *GetSelectedNode() const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FocusChanged(QWidget *now);

    CLuArtistEditorWnd *window;
    LuPlugInID sender;
    LuArtistPanelList<CLuArtistEditorItemWnd> panels;
    LuNodeID selected;
    bool suspended = false;
};
