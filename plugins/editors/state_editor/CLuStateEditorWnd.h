// The state editor's window: the content of an MDI child frame of the host, showing one effect
// with a tab per pass that holds a container of the window's node type (CLuStateEditorTabCtrl).
// It follows the host's broadcasts (LuStateEditorDecide): rebuilding when passes or states
// change, refreshing only the shown container when one of its states came or went, closing when
// its effect or the effect's last container of the type goes, and redrawing the texture strip
// after the viewers rendered. Its frame's placement is kept per effect in the workspace's
// settings (CLuStateEditorPlugIn).
#pragma once

#include "ILuEditorWindow.h"
#include "ILuPlugIn.h"
#include "LuEditorWindowLink.h"
#include "LuNodeID.h"
#include "LuString.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

class CLuStateEditorTabCtrl;
class LuEditorModule;
class LuEffect;
class QMdiSubWindow;
struct LuWindowPlacementData;

class CLuStateEditorWnd final : public QWidget, public ILuEditorWindow
{
    Q_OBJECT

public:
    static constexpr int kControlID = 0x12345;
    // The host's icons of the two editors.
    static constexpr int kRenderStateIcon = 32;
    static constexpr int kTextureStateIcon = 35;
    // The smallest size a new frame is given when its effect has no stored placement.
    static constexpr int kInitialWidth = 560;
    static constexpr int kInitialHeight = 480;

    // section: the settings section of the plug-in ("LuRenderStateBlockEditor" ...).
    CLuStateEditorWnd(LuEditorModule *module, LuNode *node, const LuWChar *section);
    ~CLuStateEditorWnd() override;

    // Makes the window in the MDI child frame that the host gave (ILuApplication::
    // CreateMDIChildFrame), places the frame as stored for the effect, titles and registers it.
    // False for a null frame or node.
    bool Create(LuNode *node, QWidget *frame);
    // Shows the node's pass and container; returns the tab control.
    QWidget *SelectNode(LuNode *node);
    // A host broadcast. Always 0.
    int MessageHandler(int message, intptr_t param1, intptr_t param2, const LuPlugInID *sender);
    // Stores the frame's placement under the effect's entry; false without an effect.
    bool SavePlacement() override;
    // The stored placement of the effect's window; false when there is none.
    bool LoadPlacement(LuWindowPlacementData *placement);

    // "Render State Editor: <effect>" and so on.
    QString Title() const;
    QWidget *GetFrame() const { return frame.data(); }
    CLuStateEditorTabCtrl *TabCtrl() const { return tabs; }
    // The effect, when it is still alive; null otherwise.
    LuEffect *GetEffect() const;
    bool IsClosing() const { return closing; }
    bool IsRefreshDeferred() const { return deferred; }

    // --- ILuEditorWindow ---
    QWidget *GetWindowHandle() override;
    void DetachModule() override { link.DetachModule(); }
    // Closes the frame (its placement is stored first).
    void CloseEditor() override;
    // Brings the frame forward in the MDI area.
    void Activate() override;
    // The module passes the broadcasts on whole (MessageHandler); these are not used.
    void Refresh(LuNode *) override {}
    void OnNodeRemoved(LuNode *) override {}
    void OnNodeRenamed(LuNode *) override {}

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QMdiSubWindow *SubWindow() const;
    // The frame is going (closed by the user, the program or the editor): the placement is
    // stored, the frame unregistered and the module let go of, once.
    void BeginClose();
    void CloseFrame();
    void RefreshThumbnails();
    void Retitle(bool icons);
    void ActivateList();

    LuEditorWindowLink link;
    std::u16string section;
    QPointer<QWidget> frame;
    CLuStateEditorTabCtrl *tabs = nullptr;
    LuEffect *effect = nullptr;
    LuNodeID effectID;
    LuString<LuWChar> nodeType;
    bool created = false;
    bool closing = false;
    bool deferred = false;
    QIcon registrationIcon;
    QIcon ownedIcon;
};
