/*
 * Runs the editor window of one effect and spreads the host's node messages over its pass tabs.
 * The combo box is the master list: each row carries its pass's address, and small lookups
 * translate between row, pass and tab. Structural changes go through Rebuild, which refills the
 * combo first and then brings the tabs into line with it, so that order must be kept. Closing runs
 * through the MDI child, whose close message arrives in event() and leads to saving the state,
 * asking about unsaved text and closing the disassembly view.
 */
#include "CLuShaderEditor.h"

#include "CLuShaderCodeControl.h"
#include "CLuShaderDisassemblerWindow.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderEditorModule.h"
#include "CLuShaderPage.h"
#include "CLuShaderPassTab.h"
#include "ILuApplication.h"
#include "LuEditorFocus.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGotoShaderLineData.h"
#include "LuMessageInterception.h"
#include "LuPass.h"
#include "LuSampler.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuShaderEditorEditingState.h"
#include "LuShaderEditorMDI.h"
#include "LuShaderEditorPassList.h"
#include "LuShaderEditorText.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace {

const int kShaderEditorIcon = 46;

// The variable classes whose addition may concern a constant row.
bool IsConstantVariableType(const LuString<LuWChar> &type)
{
    static const char16_t *const kTypes[] = {
        u"LuFloatVariable",  u"LuBooleanVariable", u"LuMatrixVariable", u"LuIntegerVariable",
        u"LuVectorVariable", u"LuDynamicVariable", u"LuColorVariable"};
    // Compares exact type names, so a type derived from one of these does not match.
    for (const char16_t *name : kTypes)
        if (type == name)
            return true;
    return false;
}

} // namespace

// ----- pass combo -----

CLuShaderEditorPassComboBox::CLuShaderEditorPassComboBox(CLuShaderEditor *editor)
    : QComboBox(editor)
    , frame(editor)
{
    setObjectName(QStringLiteral("ShaderEditorPassCombo"));
}

void CLuShaderEditorPassComboBox::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event and returning keeps Tab from QComboBox and from the parent widgets.
    if (event->key() == Qt::Key_Tab) {
        frame->FocusCurrentPassTab();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ----- frame -----

CLuShaderEditor::CLuShaderEditor(CLuShaderEditorModule *owner)
    : link(owner, owner ? owner->GetTopNode() : nullptr)
{
    setObjectName(QStringLiteral("CLuShaderEditor"));
    setFocusPolicy(Qt::NoFocus);
}

CLuShaderEditor::~CLuShaderEditor()
{
    commonData.DestroyDisassemblyWindow();
    // The tabs hold a pointer to the commonData member. Left to the QWidget destructor, they would
    // be deleted after that member was already destroyed.
    DestroyPassTabs();
    if (passCombo)
        passCombo->clear();
    if (ILuApplication *app = getLuApp())
        if (mdiChild)
            app->UnregisterWindow(mdiChild);
    // Undoes the two message hooks that Create set on the MDI child.
    if (mdiChild) {
        LuResumeDefaultMessageHandling(mdiChild, LU_WIN_MSG_GET_ACTIVE_NODE);
        LuResumeDefaultMessageHandling(mdiChild, LU_WM_CLOSE);
    }
    link.ReleaseModule();
}

bool CLuShaderEditor::Create(const LuShaderEditorOpenState &record)
{
    // A false return leaves the frame alive. If it has no MDI child by then, CloseEditor is what
    // frees it, through its deleteLater branch.
    ILuApplication *app = getLuApp();
    LuShader *shader = record.node;
    if (!app || !shader)
        return false;
    commonData.SetFrame(this);
    commonData.SetEffect(static_cast<LuEffect *>(shader->GetNodeParent(u"LuEffect")));
    LuEffect *effect = commonData.GetEffect();
    if (!effect)
        return false;
    std::u16string title = LuShaderEditorTitle(LuStdString(effect->GetName()));

    QWidget *child = app->CreateMDIChildFrame();
    if (!child)
        return false;
    mdiChild = child;
    QMdiSubWindow *sub = LuSubWindowOf(child);
    const LuWindowPlacementData &placement = record.placement;
    // Without a stored position the host's place and size stay.
    if (sub && placement.x != LU_CW_USEDEFAULT && placement.y != LU_CW_USEDEFAULT) {
        // Position needs both x and y, but a missing width or height is filled in on its own: a
        // stored (50, 60) with width 800 and no height keeps the sub-window's present height.
        int width = placement.width != LU_CW_USEDEFAULT ? placement.width : sub->width();
        int height = placement.height != LU_CW_USEDEFAULT ? placement.height : sub->height();
        sub->setGeometry(placement.x, placement.y, width, height);
    }
    SetTitle(title);

    setParent(child);
    setGeometry(child->rect());
    passCombo = new CLuShaderEditorPassComboBox(this);
    passCombo->setGeometry(10, 10, 190, passCombo->sizeHint().height());
    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex call in
    // SelectPass does not come back here.
    connect(passCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { SelectPass(index, true); });
    // bottom() is the last row inside the rectangle. A combo 24 high at y 10 has its bottom at 33,
    // so the tabs start at 33 + 1 + 4 = 38.
    tabOrigin = QPoint(2, passCombo->geometry().bottom() + 1 + 4);
    // Passing the effect as the changed node counts as a structural change, which makes
    // CreatePassTabs build a tab for each row.
    FillPassCombo(effect, nullptr);
    CreatePassTabs(effect, nullptr);
    // If the shader's pass is not listed, PassIndex gives -1 and SelectPass returns without
    // selecting anything.
    SelectPass(PassIndex(shader->GetParent()), true);

    const QIcon *icon = app->GetIcon(kShaderEditorIcon, 0);
    if (icon)
        child->setWindowIcon(*icon);
    app->RegisterWindow(child, 2, true, icon ? *icon : QIcon(), false, 0);

    show();
    LuShowAsPlaced(child, placement);
    update();

    // Comes after SelectPass, because the view needs a current shader as soon as it is created.
    if (record.disassemblyPlacement.visible)
        commonData.CreateDisassemblyWindow();
    // The disassembly view raises its own window when it opens, so the editor is activated after
    // it.
    ActivateMDIChild(false);

    // The host asks the MDI child for its node; its closing reaches this frame first, whoever
    // closes it. Each frame watches its own MDI child, so each asks its own question.
    LuInterceptMessage(this, child, LU_WIN_MSG_GET_ACTIVE_NODE);
    LuHandleMessage(this, LU_WIN_MSG_CLOSE_EDITOR, nullptr, child, LU_WM_CLOSE);

    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    // These must follow CreatePassTabs, since each setter walks only the tabs that exist at that
    // moment. The font also reaches the disassembly view opened above.
    SetTabSize(kernel.GetTabSize());
    SetIndentSize(kernel.GetIndentSize());
    SetActiveFont(kernel.GetEditorFont());
    return true;
}

void CLuShaderEditor::SetTitle(const std::u16string &title)
{
    if (!mdiChild)
        return;
    mdiChild->setWindowTitle(QString::fromStdU16String(title));
    if (ILuApplication *app = getLuApp())
        app->UpdateWindowEntry(mdiChild);
}

void CLuShaderEditor::ActivateMDIChild(bool restore)
{
    QMdiSubWindow *sub = LuSubWindowOf(mdiChild);
    if (!sub)
        return;
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    if (restore && sub->isMinimized())
        sub->showNormal();
}

void CLuShaderEditor::CloseEditor()
{
    if (mdiChild)
        CloseMDIChild();
    else
        deleteLater(); // never got its MDI child: nothing else would free it
}

void CLuShaderEditor::CloseSelf()
{
    CloseMDIChild();
    // The module goes now: nothing may reach this frame through it any more. The caller's
    // module is deleted by this, so the callers return at once.
    link.ReleaseModule();
}

void CLuShaderEditor::CloseMDIChild()
{
    // Set before the close, so that IsClosed already answers true to whatever runs during it.
    closed = true;
    if (QMdiSubWindow *sub = LuSubWindowOf(mdiChild))
        sub->close();
    else if (mdiChild)
        mdiChild->close();
}

// ----- passes and tabs -----

LuPass *CLuShaderEditor::PassAt(int index) const
{
    // Out-of-range rows give null, including the -1 that stands for no selection, so callers may
    // pass currentPass unchecked.
    if (!passCombo || index < 0 || index >= passCombo->count())
        return nullptr;
    // FillPassCombo stored the address as an integer. The row does not own the pass, so the combo
    // has to be refilled when a pass goes.
    return reinterpret_cast<LuPass *>(passCombo->itemData(index).value<quintptr>());
}

int CLuShaderEditor::PassIndex(LuNode *pass) const
{
    if (!passCombo || !pass)
        return -1;
    // Compares addresses only and does not dereference the argument, which lets Rebuild look up a
    // pass that may no longer be listed.
    for (int i = 0; i < passCombo->count(); ++i)
        if (PassAt(i) == pass)
            return i;
    return -1;
}

CLuShaderPassTab *CLuShaderEditor::FindPassTab(LuPass *pass) const
{
    for (CLuShaderPassTab *tab : passTabs)
        if (tab->GetPass() == pass)
            return tab;
    return nullptr;
}

void CLuShaderEditor::FillPassCombo(LuNode *added, LuNode *removed)
{
    std::vector<LuPass *> passes;
    // On false the rows and currentPass stay as they are.
    if (!LuListEditorPasses(commonData.GetEffect(), added, removed, passes))
        return;
    // Refilling moves the combo's current index; the blocker keeps those moves from being
    // signalled.
    QSignalBlocker block(passCombo);
    passCombo->clear();
    for (LuPass *pass : passes)
        passCombo->addItem(QString::fromStdU16String(LuStdString(pass->GetName())),
                           QVariant::fromValue(reinterpret_cast<quintptr>(pass)));
    // Keeps the row within the new list: with currentPass 2 and two passes left it becomes 1, and
    // with none left it becomes -1, meaning no selection.
    if (currentPass >= passCombo->count())
        currentPass = passCombo->count() - 1;
}

void CLuShaderEditor::CreatePassTabs(LuNode *changed, LuNode *removed)
{
    // Relies on the combo having been refilled already, as a tab is stale when its pass has no
    // row.
    if (removed)
        RemoveStalePassTabs();
    bool structural = changed && (changed->IsKindOf(u"LuEffect") || changed->IsKindOf(u"LuPass") ||
                                  changed->IsKindOf(u"LuShader"));
    if (structural) {
        for (int i = 0; i < passCombo->count(); ++i) {
            LuPass *pass = PassAt(i);
            // Existing tabs are kept, along with their pages; only rows without a tab get a new
            // one.
            if (FindPassTab(pass))
                continue;
            CLuShaderPassTab *tab = new CLuShaderPassTab(this);
            tab->commonData = &commonData;
            tab->Create(QRect(tabOrigin, QPoint(width() - 1, height() - 1)));
            tab->SetPass(pass);
            tab->RefreshPages(changed, removed);
            tab->SelectPage(0, false);
            passTabs.push_back(tab);
        }
        SortPassTabs();
    } else if (removed) {
        SortPassTabs();
    }
    // Tabs that were kept need this too, because a shader added to or removed from their pass
    // changes their pages.
    for (CLuShaderPassTab *tab : passTabs)
        tab->RefreshPages(changed, removed);
}

void CLuShaderEditor::RemoveStalePassTabs()
{
    for (auto it = passTabs.begin(); it != passTabs.end();) {
        if (PassIndex((*it)->GetPass()) < 0) {
            delete *it;
            // erase returns the following element, so only the other branch advances the iterator.
            it = passTabs.erase(it);
        } else {
            ++it;
        }
    }
}

void CLuShaderEditor::SortPassTabs()
{
    // Rebuilds the list in row order. A tab whose pass has no row would fall out of the list
    // without being deleted, so stale tabs must be removed beforehand.
    std::vector<CLuShaderPassTab *> sorted;
    for (int i = 0; i < passCombo->count(); ++i)
        if (CLuShaderPassTab *tab = FindPassTab(PassAt(i)))
            sorted.push_back(tab);
    passTabs = sorted;
}

void CLuShaderEditor::DestroyPassTabs()
{
    std::vector<CLuShaderPassTab *> tabs;
    // The member list is emptied before the first delete, so code reached from a tab's destructor
    // finds no half-destroyed tabs. It also makes a second call harmless, as when the destructor
    // follows OnNodeRemoved.
    tabs.swap(passTabs);
    for (CLuShaderPassTab *tab : tabs)
        delete tab;
}

CLuShaderPassTab *CLuShaderEditor::GetCurrentPassTab()
{
    if (!passCombo || passCombo->count() == 0)
        return nullptr;
    // A row past the end is pulled back to the last one: row 3 of two passes becomes 1. A value of
    // -1 passes through, and PassAt answers null for it.
    if (currentPass >= passCombo->count())
        currentPass = passCombo->count() - 1;
    return FindPassTab(PassAt(currentPass));
}

LuShader *CLuShaderEditor::GetCurrentShader()
{
    CLuShaderPassTab *tab = GetCurrentPassTab();
    return tab ? tab->GetCurrentShader() : nullptr;
}

void CLuShaderEditor::FocusCurrentPassTab()
{
    if (CLuShaderPassTab *tab = GetCurrentPassTab())
        tab->FocusCurrentPage();
}

QWidget *CLuShaderEditor::GetFocusTarget()
{
    CLuShaderPassTab *tab = GetCurrentPassTab();
    CLuShaderPage *page = tab ? tab->GetCurrentPage() : nullptr;
    return page ? page->findChild<CLuShaderCodeControl *>() : nullptr;
}

void CLuShaderEditor::FocusAfterInput()
{
    // The callback runs later, when the frame may be gone; the guarded pointer then yields null
    // instead of a dead object.
    QPointer<CLuShaderEditor> self(this);
    LuEditorFocusAfterInput(
        this, [self]() -> QWidget * { return self ? self->GetFocusTarget() : nullptr; });
}

void CLuShaderEditor::UpdateInstructionCount()
{
    if (CLuShaderPassTab *tab = GetCurrentPassTab())
        if (CLuShaderPage *page = tab->GetCurrentPage())
            page->UpdateInstructionCount();
}

void CLuShaderEditor::SelectPass(int index, bool withFocus)
{
    if (!passCombo || index < 0 || index >= passCombo->count())
        return;
    if (passCombo->currentIndex() != index) {
        // Keeps the combo quiet while its index is set to match a selection made by code.
        QSignalBlocker block(passCombo);
        passCombo->setCurrentIndex(index);
    }
    bool keepKind = false;
    bool pixel = false;
    if (currentPass >= 0 && currentPass < passCombo->count()) {
        CLuShaderPassTab *current = FindPassTab(PassAt(currentPass));
        // A current row without a tab ends the call here with nothing switched. Rebuild avoids
        // this by setting currentPass to -1 first.
        if (!current)
            return;
        current->hide();
        // Remembers whether the old tab showed a pixel shader page, so that the new tab opens on
        // the same kind. Without a current page the new tab keeps its own choice.
        keepKind = current->GetCurrentPage() != nullptr;
        pixel = current->IsCurrentPagePixel();
    }
    CLuShaderPassTab *tab = FindPassTab(PassAt(index));
    if (!tab)
        return;
    if (keepKind)
        tab->SelectPageKind(pixel, withFocus);
    tab->show();
    tab->update();
    // Must precede the refresh below, since GetCurrentShader finds its tab through currentPass.
    currentPass = index;
    if (withFocus)
        tab->FocusCurrentPage();
    commonData.RefreshDisassembly();
}

void CLuShaderEditor::Rebuild(LuNode *added, LuNode *removed)
{
    // Remembers the pass and not the row, because rows shift: with A, B, C listed and C current at
    // row 2, removing A puts C at row 1. It has to be read before the combo is refilled.
    LuPass *remembered = PassAt(currentPass);
    FillPassCombo(added, removed);
    CreatePassTabs(added, removed);
    // With no pass left there is nothing to select; OnNodeRemoved sees the empty combo and closes
    // the frame.
    if (passCombo->count() == 0)
        return;
    int index = PassIndex(remembered);
    // The tab of the pass that was current may be gone or hidden: show the chosen one afresh.
    currentPass = -1;
    // With currentPass at -1, SelectPass has no old tab to hide, so all of them are hidden here.
    for (CLuShaderPassTab *tab : passTabs)
        tab->hide();
    // No focus is taken, as the rebuild follows a node change and must not pull the keyboard away
    // from another window.
    SelectPass(index < 0 ? 0 : index, false);
    update();
}

void CLuShaderEditor::ShowShader(LuShader *shader)
{
    if (!shader)
        return;
    ActivateMDIChild(false);
    SelectPass(PassIndex(shader->GetParent()), true);
    // SelectPass may have opened a page by kind, so the shader's own page is chosen afterwards.
    if (CLuShaderPassTab *tab = GetCurrentPassTab())
        tab->SelectShaderPage(shader, true);
}

bool CLuShaderEditor::GotoShaderLine(const LuGotoShaderLineData *record)
{
    LuNode *node = record ? record->node : nullptr;
    LuEffect *effect = commonData.GetEffect();
    if (!node || !effect || !effect->IsParentOf(node))
        return false;
    int index = PassIndex(node->GetParent());
    if (index < 0)
        return false;
    ActivateMDIChild(true);
    // Focus is left alone here; moving to the line is the tab's task.
    SelectPass(index, false);
    if (CLuShaderPassTab *tab = FindPassTab(PassAt(index)))
        tab->GotoLine(record);
    return true;
}

// ----- node messages -----

void CLuShaderEditor::OnNodeUpdated(LuNode *node)
{
    LuEffect *effect = commonData.GetEffect();
    LuShader *shader = dynamic_cast<LuShader *>(node);
    if (!shader || !effect || !effect->IsParentOf(shader))
        return;
    // The parent serves only as an address to compare, and an unlisted pass simply finds no tab.
    if (CLuShaderPassTab *tab = FindPassTab(static_cast<LuPass *>(shader->GetParent())))
        tab->OnShaderUpdated(shader);
}

void CLuShaderEditor::OnNodeRemoved(LuNode *node)
{
    LuEffect *effect = commonData.GetEffect();
    if (!node || !effect)
        return;
    if (node == effect || node->IsParentOf(effect)) {
        // The tabs go before the close: OnCloseRequest then finds no modified page, and no Save
        // question appears for an effect that is being removed.
        DestroyPassTabs();
        CloseSelf();
        return;
    }
    Rebuild(nullptr, node);
    if (passCombo->count() == 0) {
        // An effect without shaders has no editor.
        DestroyPassTabs();
        CloseSelf();
    }
}

void CLuShaderEditor::OnNodeAdded(LuNode *node)
{
    if (!node)
        return;
    // Tested before the effect check, so a variable outside this effect reaches the tabs as well.
    if (IsConstantVariableType(node->GetType())) {
        for (CLuShaderPassTab *tab : passTabs)
            tab->OnVariableAdded(node);
        return;
    }
    LuEffect *effect = commonData.GetEffect();
    if (!effect || !effect->IsParentOf(node))
        return;
    if (node->IsKindOf(u"LuPass") || node->IsKindOf(u"LuShader")) {
        // A new shader can bring its pass into the list for the first time, so it needs the same
        // rebuild as a new pass.
        Rebuild(node, nullptr);
    } else if (LuShaderConstant *constant = dynamic_cast<LuShaderConstant *>(node)) {
        for (CLuShaderPassTab *tab : passTabs)
            tab->OnShaderConstantAdded(constant);
    } else if (LuSampler *sampler = dynamic_cast<LuSampler *>(node)) {
        for (CLuShaderPassTab *tab : passTabs)
            tab->OnSamplerAdded(sampler);
    }
}

void CLuShaderEditor::OnNodeRenamed(LuNode *node, const LuString<LuWChar> *previousName)
{
    LuEffect *effect = commonData.GetEffect();
    if (!node || !effect)
        return;
    if (node == effect) {
        SetTitle(LuShaderEditorTitle(LuStdString(effect->GetName())));
        if (CLuShaderDisassemblerWindow *view = commonData.GetDisassemblyWindow())
            view->SetTitle(LuDisassemblyRenamedTitle(LuStdString(effect->GetName())));
        return;
    }
    if (node->IsKindOf(u"LuPass") && node->GetParent() == effect) {
        int index = PassIndex(node);
        if (index >= 0) {
            // Only the row's text changes; its order and stored address stay valid, so no rebuild
            // is needed.
            QSignalBlocker block(passCombo);
            passCombo->setItemText(index, QString::fromStdU16String(LuStdString(node->GetName())));
        }
        return;
    }
    if (LuShader *shader = dynamic_cast<LuShader *>(node)) {
        LuNode *pass = shader->GetParent();
        // A shader belongs to one pass, so only that pass's tab hears of its new name.
        if (pass && pass->GetParent() == effect)
            if (CLuShaderPassTab *tab = FindPassTab(static_cast<LuPass *>(pass)))
                tab->OnNodeRenamed(node, previousName);
        return;
    }
    // A variable is not tied to one pass, so its new name goes to each tab.
    if (node->IsKindOf(u"LuVariable"))
        for (CLuShaderPassTab *tab : passTabs)
            tab->OnNodeRenamed(node, previousName);
}

void CLuShaderEditor::OnValueChanged(LuNode *node)
{
    if (!node || !(node->IsKindOf(u"LuVariable") || node->IsKindOf(u"LuShaderConstant")))
        return;
    for (CLuShaderPassTab *tab : passTabs)
        tab->OnValueChanged(node);
}

void CLuShaderEditor::OnShadersCompiled(LuNode *node)
{
    commonData.RefreshDisassembly();
    for (CLuShaderPassTab *tab : passTabs)
        tab->OnNodeChanged(node);
    SetTitleModified(false);
}

void CLuShaderEditor::BeginMessageBlock()
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->BeginMessageBlock();
}

void CLuShaderEditor::EndMessageBlock()
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->EndMessageBlock();
}

// ----- commit and settings -----

void CLuShaderEditor::CommitAllPages()
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->CommitPages();
}

void CLuShaderEditor::CommitAllPagesForSave()
{
    CommitAllPages();
    SetTitleModified(false);
}

void CLuShaderEditor::SetTabSize(int size)
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->SetTabSize(size);
}

void CLuShaderEditor::UseSpaceForTabs(bool spaces)
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->UseSpaceForTabs(spaces);
}

void CLuShaderEditor::SetIndentSize(int size)
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->SetIndentSize(size);
}

void CLuShaderEditor::SetActiveFont(const QFont *font)
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->SetActiveFont(font);
    if (CLuShaderDisassemblerWindow *view = commonData.GetDisassemblyWindow())
        view->SetActiveFont(font);
}

void CLuShaderEditor::SetTitleModified(bool modified)
{
    if (!mdiChild)
        return;
    std::u16string title = mdiChild->windowTitle().toStdU16String();
    std::u16string changed = LuTitleWithModified(title, modified);
    // An unchanged title is not set again, which also spares the application an update of its
    // window entry.
    if (changed != title)
        SetTitle(changed);
}

bool CLuShaderEditor::IsAnyPageModified() const
{
    for (CLuShaderPassTab *tab : passTabs)
        if (tab->IsModified())
            return true;
    return false;
}

void CLuShaderEditor::SetPagesModified(bool modified)
{
    for (CLuShaderPassTab *tab : passTabs)
        tab->SetModified(modified);
}

// ----- closing -----

void CLuShaderEditor::OnCloseEditorMessage(const LuMessageHandlerStruct *info)
{
    if (info && info->window == mdiChild)
        OnCloseRequest();
}

void CLuShaderEditor::OnCloseRequest()
{
    // A sub-window closes its child, and the child's close closes the sub-window: the request
    // reaches the frame more than once, and is answered once.
    if (closeRequestHandled)
        return;
    // Set before the work starts, so a further close message arriving while the question is open
    // is ignored.
    closeRequestHandled = true;
    // Runs before the disassembly view is destroyed at the end, because its placement is stored
    // here too.
    SaveEditingState(true);
    ILuApplication *app = getLuApp();
    // The question needs unsaved text, an open workspace and at least one listed pass, and is
    // skipped while the application or workspace is closing.
    if (IsAnyPageModified() && app && app->GetWorkspace() && passCombo && passCombo->count() > 0 &&
        !closing) {
        int answer = LuGetUiServices()->MessageBox(u"Save changes?", u"Save",
                                                   LU_MB_YESNO | LU_MB_ICONQUESTION);
        if (answer == LU_IDYES)
            CommitAllPages();
    }
    // Reached after either answer. On anything but Yes the edits are not committed, and clearing
    // the flags stops them from counting as unsaved later.
    SetPagesModified(false);
    closed = true;
    commonData.DestroyDisassemblyWindow();
}

void CLuShaderEditor::SaveEditingState(bool userClose)
{
    QWidget *placed = LuPlacedWindowOf(mdiChild);
    CLuShaderDisassemblerWindow *view = commonData.GetDisassemblyWindow();
    // A close during shutdown is not counted as the user's: userClose true with closing true
    // passes false, so the frame is reopened with the workspace. Without a disassembly view the
    // last argument is null.
    LuSaveEditingState(commonData.GetEffect(), GetCurrentShader(), placed, userClose && !closing,
                       view ? view->PlacedWindow() : nullptr);
}

// ----- events -----

bool CLuShaderEditor::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        switch (message->Message()) {
        case LU_WIN_MSG_GET_ACTIVE_NODE:
            // The shader's address travels as an integer result, which is 0 when no page shows a
            // shader.
            message->SetResult(reinterpret_cast<intptr_t>(GetCurrentShader()));
            return true;
        case LU_WIN_MSG_CLOSE_EDITOR:
            OnCloseEditorMessage(
                reinterpret_cast<const LuMessageHandlerStruct *>(message->WParam()));
            return true;
        default:
            break;
        }
    }
    // Ordinary Qt events and other messages go to the base class.
    return QWidget::event(event);
}

void CLuShaderEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Also harmless before Create has made any tabs, as the loop then has nothing to do.
    LayoutTabs();
}

void CLuShaderEditor::LayoutTabs()
{
    // The two-point QRect includes its bottom-right corner. In a frame of 400 by 300, a tab at (2,
    // 38) ends at (399, 299) and is 398 by 262.
    for (CLuShaderPassTab *tab : passTabs)
        tab->setGeometry(QRect(tab->pos(), QPoint(width() - 1, height() - 1)));
}
