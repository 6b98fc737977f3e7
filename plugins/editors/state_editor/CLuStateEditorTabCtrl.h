// The tab control that fills the state editor window: one tab per pass of the effect that holds
// a container of the window's node type, the state list of the shown container below, and for
// the texture state editor a strip of the pass's texture objects (from which the container is
// picked) and a header line that describes the shown texture object. Which container is shown
// and what the strip lists are decided by LuStateContainerTabs.
#pragma once

#include "LuStateContainerTabs.h"
#include "LuString.h"

#include <QWidget>
#include <vector>

class CLuStateEditorListCtrl;
class LuNode;
class LuPass;
class LuTextureObject;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabBar;

// Posted by the tab control to its window after a key press in the strip, so that the key has
// moved the strip's selection first.
const unsigned int LU_WIN_MSG_STATE_THUMBNAIL_KEY = 2258;

class CLuStateEditorTabCtrl final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kControlID = 4661;
    static constexpr int kThumbnailControlID = 4664;
    // Heights of the strip and the header line.
    static constexpr int kStripHeight = 136;
    static constexpr int kHeaderHeight = 25;

    // Makes the tab control and its children in the window for the node's type.
    CLuStateEditorTabCtrl(QWidget *window, LuNode *node);
    ~CLuStateEditorTabCtrl() override;

    // The tabs follow the node's effect; the node's pass (else the selected one) is selected
    // and the container chosen.
    void Rebuild(LuNode *node);
    // Chooses the container (the node, the picked object or the pass's first container) and
    // shows it; the strip is drawn anew only with a node, rebuildThumbnails and a pass.
    void SelectContainer(LuNode *node, bool rebuildThumbnails);
    // The header line and the list's values of the container.
    void RefreshContainer(LuNode *container);
    // The node is leaving the tree: every pass, object or container of its branch that the
    // control holds is let go of until the next rebuild.
    void ForgetBranch(LuNode *node);

    LuPass *GetSelectedPass() const;
    LuNode *GetShownContainer() const;
    // The texture object of the strip's selected item; null when none.
    LuTextureObject *GetPickedObject() const;

    QTabBar *Tabs() const { return tabs; }
    QListWidget *Thumbnails() const { return thumbnails; }
    QLabel *Header() const { return header; }
    CLuStateEditorListCtrl *List() const { return list; }

Q_SIGNALS:
    // The user chose another tab.
    void passSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Layout();
    void RebuildThumbnails(LuPass *pass, LuNode *container);
    void UpdateMarks(LuNode *container);
    void ThumbnailChosen(QListWidgetItem *item, bool opened);

    LuString<LuWChar> nodeType;
    QWidget *window;
    QTabBar *tabs = nullptr;
    QListWidget *thumbnails = nullptr;
    QLabel *header = nullptr;
    CLuStateEditorListCtrl *list = nullptr;
    // The passes of the tabs, in tab order, and the strip's items.
    std::vector<LuPass *> tabPasses;
    std::vector<LuStateThumbnail> strip;
    // The pictures of the strip's items (without their marks).
    std::vector<QImage> pictures;
    bool rebuilding = false;
};
