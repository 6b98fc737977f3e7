// The editor window of one effect: a pass combo box listing the effect's passes that have a
// shader, and below it one pass tab per listed pass, of which only the selected pass's tab is
// shown. The frame lives in an MDI child the host makes for it; it turns the host's node
// messages (delivered by its module) into calls on its tabs and pages, commits edited code on
// request, answers the host's LU_WIN_MSG_GET_ACTIVE_NODE with the shader it shows, and asks
// "Save changes?" when the user closes it with unsaved text.
#pragma once

#include "CLuShaderEditorCommonData.h"
#include "ILuEditorWindow.h"
#include "LuEditorWindowLink.h"
#include "LuString.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>
#include <vector>

class CLuShaderEditor;
class CLuShaderEditorModule;
class CLuShaderPassTab;
class LuNode;
class LuPass;
class LuShader;
struct LuGotoShaderLineData;
struct LuShaderEditorOpenState;
struct LuMessageHandlerStruct;

// The pass list: Tab moves the focus into the current pass's page.
class CLuShaderEditorPassComboBox final : public QComboBox
{
public:
    explicit CLuShaderEditorPassComboBox(CLuShaderEditor *frame);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CLuShaderEditor *frame;
};

class CLuShaderEditor final : public QWidget, public ILuEditorWindow
{
    Q_OBJECT

public:
    explicit CLuShaderEditor(CLuShaderEditorModule *module);
    // Closes the disassembly view, destroys the tabs, unregisters the MDI child and, when the
    // module is still bound (the user closed the window), hands it back to the plug-in.
    ~CLuShaderEditor() override;

    // --- the kit's window contract ---
    QWidget *GetWindowHandle() override { return this; }
    void DetachModule() override { link.DetachModule(); }
    // The module lets go (CloseWindow): the MDI child is closed.
    void CloseEditor() override;
    void Activate() override { ActivateMDIChild(true); }
    // The module's own table delivers the node messages; these are the kit's names for them.
    void Refresh(LuNode *node) override { OnNodeUpdated(node); }
    void OnNodeRemoved(LuNode *node) override;
    void OnNodeRenamed(LuNode *node) override { OnNodeRenamed(node, nullptr); }

    // Makes the MDI child and everything in it for the record; false when the host could not
    // make the MDI child.
    bool Create(const LuShaderEditorOpenState &record);
    // LU_MSG_CLOSE_EDITORS and LU_MSG_APPLICATION_CLOSING: the MDI child is closed; the module
    // stays bound until the frame is destroyed.
    void CloseForHost() { CloseMDIChild(); }
    // Stores the frame's state in the workspace; userClose: the user closed the frame (it is
    // then not reopened with the workspace).
    void SaveEditingState(bool userClose);

    void ShowShader(LuShader *shader);
    // Brings the frame up at the record's line when the record's shader lies in the frame's
    // effect and its pass is listed; false (nothing done) otherwise.
    bool GotoShaderLine(const LuGotoShaderLineData *record);

    // --- the host's node messages ---
    void OnNodeUpdated(LuNode *node);
    void OnNodeAdded(LuNode *node);
    void OnNodeRenamed(LuNode *node, const LuString<LuWChar> *previousName);
    void OnValueChanged(LuNode *node);
    void OnShadersCompiled(LuNode *node);
    void BeginMessageBlock();
    void EndMessageBlock();

    void CommitAllPages();
    // Commits and clears the title's "*" (the workspace is being saved).
    void CommitAllPagesForSave();
    // The application or the workspace closes: no question is asked.
    void SetClosing() { closing = true; }
    bool IsClosing() const { return closing; }
    // The MDI child is going: node messages are no longer followed.
    bool IsClosed() const { return closed; }

    void SetTabSize(int size);
    void UseSpaceForTabs(bool spaces);
    void SetIndentSize(int size);
    void SetActiveFont(const QFont *font);

    // --- for tabs, pages and the disassembly view ---
    void SetTitleModified(bool modified);
    CLuShaderPassTab *GetCurrentPassTab();
    LuShader *GetCurrentShader();
    void FocusCurrentPassTab();
    // The code control of the current page (where the user types); null without a page.
    QWidget *GetFocusTarget();
    // Puts the focus into the current page's code once the input that got here is over (the
    // tree's double-click, the Output pane's double-click take the focus back on release).
    void FocusAfterInput();
    void UpdateInstructionCount();
    void SelectPass(int index, bool withFocus);
    bool IsAnyPageModified() const;

    CLuShaderEditorCommonData &GetCommonData() { return commonData; }
    QWidget *GetMDIChild() const { return mdiChild; }
    bool HasModule() const { return link.GetModule() != nullptr; }
    QComboBox *GetPassCombo() const { return passCombo; }
    const std::vector<CLuShaderPassTab *> &GetPassTabs() const { return passTabs; }
    // Activates the MDI child (and restores it from minimized when asked).
    void ActivateMDIChild(bool restore);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillPassCombo(LuNode *added, LuNode *removed);
    void CreatePassTabs(LuNode *changed, LuNode *removed);
    void RemoveStalePassTabs();
    void SortPassTabs();
    void DestroyPassTabs();
    CLuShaderPassTab *FindPassTab(LuPass *pass) const;
    int PassIndex(LuNode *pass) const;
    LuPass *PassAt(int index) const;
    // Rebuilds the combo and the tabs after a structural change and selects the pass that was
    // current (the first when it is gone).
    void Rebuild(LuNode *added, LuNode *removed);
    // The frame decides to go (its effect removed, no pass left): the module is released.
    void CloseSelf();
    void CloseMDIChild();
    void OnCloseEditorMessage(const LuMessageHandlerStruct *info);
    void OnCloseRequest();
    void SetPagesModified(bool modified);
    void SetTitle(const std::u16string &title);
    void LayoutTabs();

    bool closing = false;
    bool closed = false;
    bool closeRequestHandled = false;
    LuEditorWindowLink link;
    CLuShaderEditorCommonData commonData;
    CLuShaderEditorPassComboBox *passCombo = nullptr;
    int currentPass = -1;
    QPoint tabOrigin;
    std::vector<CLuShaderPassTab *> passTabs;
    QPointer<QWidget> mdiChild;
};
