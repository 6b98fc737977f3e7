/*
 * Keeps up to two pages in step with the shaders of one pass and shows one of them. RefreshPages
 * asks the pass for its shaders, has BindPage keep or make each page, adjusts the items and ends
 * in SelectPage, which shows one page and hides the other. A click reaches SelectPage through the
 * tab bar's signal, which the selecting flag mutes while code changes the bar. Create and SetPass
 * must come before RefreshPages, and commonData before the first page is made. The pixel item sits
 * at 1 beside a vertex page, but at 0 when alone.
 */
#include "CLuShaderPassTab.h"

#include "CLuShaderEditor.h"
#include "CLuShaderEditorCommonData.h"
#include "CLuShaderPage.h"
#include "CLuShaderPageASM.h"
#include "CLuShaderPageHLSL.h"
#include "ILuApplication.h"
#include "LuCommandIDs.h"
#include "LuGotoShaderLineData.h"
#include "LuPass.h"
#include "LuShader.h"
#include "LuShaderEditorText.h"
#include "LuWindowMessage.h"

#include <QHelpEvent>
#include <QIcon>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolTip>

namespace {

// The two icon numbers are passed to the host's GetIcon; the other two values are pixels that lay
// out the bar and the pages.
const int kVertexIcon = 51;
const int kPixelIcon = 52;
const int kPageTop = 30;
const int kPageMargin = 5;

LuShader *ShaderOf(const CLuShaderPage *page)
{
    return page ? page->shader : nullptr;
}

} // namespace

bool LuCompileReached(const LuNode *node, const LuShader *shader)
{
    // A null shader is never reached, while a null node reaches any shader. The order matters:
    // node is tested for null before its IsParentOf is called.
    return shader && (!node || node == shader || node->IsParentOf(shader));
}

CLuShaderPassTab::CLuShaderPassTab(QWidget *frame)
    : QWidget(frame)
{
    setObjectName(QStringLiteral("CLuShaderPassTab"));
    hide();
}

CLuShaderPassTab::~CLuShaderPassTab()
{
    // Deleted here while the tab's own members still exist; left to Qt, the child pages would go
    // only in the QWidget destructor, after those members.
    DestroyPage(vertexPage);
    DestroyPage(pixelPage);
}

bool CLuShaderPassTab::Create(const QRect &rect)
{
    setGeometry(rect);
    tabBar = new QTabBar(this);
    tabBar->setObjectName(QStringLiteral("ShaderPassTabBar"));
    tabBar->setDrawBase(true);
    tabBar->setExpanding(false);
    tabBar->setGeometry(0, 0, width(), kPageTop - 2);
    // A change by the user takes the focus to the text. Changes made in code set selecting first
    // and call SelectPage themselves with the focus they want.
    connect(tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (!selecting)
            SelectPage(index, true);
    });
    // Qt sends the tool tip event to the bar, not to this widget, so a filter is needed to see it.
    tabBar->installEventFilter(this);
    return true;
}

bool CLuShaderPassTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != tabBar || event->type() != QEvent::ToolTip)
        return QWidget::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    const int index = tabBar->tabAt(help->pos());
    auto *shader = index >= 0
                       ? reinterpret_cast<LuShader *>(tabBar->tabData(index).value<quintptr>())
                       : nullptr;
    // The item data is a bare address. It is compared with the shaders of the live pages before
    // use, so an address that neither page holds is dropped without being read.
    if (shader != ShaderOf(vertexPage) && shader != ShaderOf(pixelPage))
        shader = nullptr;
    if (!shader) {
        // Off the items there is no tip: an old one is hidden, and returning true keeps the bar
        // from handling the event itself.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tip's buffer held 4096 characters, its end included.
    const std::u16string tip =
        (u"Full Node Name: " + LuStdString(shader->GetNameChain())).substr(0, 4095);
    QToolTip::showText(help->globalPos(), QString::fromStdU16String(tip), tabBar,
                       tabBar->tabRect(index));
    return true;
}

QRect CLuShaderPassTab::PageRect() const
{
    // A tab of 400 by 300 gives a page at (5, 30) of 390 by 265, which leaves 5 pixels free at the
    // left, right and bottom.
    return QRect(kPageMargin, kPageTop, width() - 2 * kPageMargin,
                 height() - kPageTop - kPageMargin);
}

void CLuShaderPassTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (tabBar)
        tabBar->setGeometry(0, 0, width(), kPageTop - 2);
    // The size is worked out from the page's own position with the same margins as PageRect, so
    // both give the same rectangle for a page placed at (5, 30).
    for (CLuShaderPage *page : {vertexPage, pixelPage})
        if (page)
            page->setGeometry(QRect(
                page->pos(), QSize(width() - 2 * page->x(), height() - page->y() - kPageMargin)));
}

void CLuShaderPassTab::DestroyPage(CLuShaderPage *&page)
{
    // The pointer is taken by reference and cleared, so a second call is harmless and PixelIndex
    // sees at once that a vertex page is gone.
    delete page;
    page = nullptr;
}

void CLuShaderPassTab::SetItem(int index, LuShader *shader, bool pixel, bool insert)
{
    // The page must already be stored in its member, since its modified state decides the item's
    // text.
    CLuShaderPage *page = pixel ? pixelPage : vertexPage;
    QString text = QString::fromStdU16String(
        LuTabItemText(LuStdString(shader->GetName()), page && page->IsModified()));
    if (insert) {
        QIcon icon;
        if (ILuApplication *app = getLuApp())
            if (const QIcon *host = app->GetIcon(pixel ? kPixelIcon : kVertexIcon, 0))
                icon = *host;
        // The first item put into an empty bar becomes current and raises currentChanged; muted
        // here, because RefreshPages selects a page when all items are in place.
        selecting = true;
        tabBar->insertTab(index, icon, text);
        selecting = false;
    } else if (tabBar->tabText(index) != text) {
        tabBar->setTabText(index, text);
    }
    // Written on each call, not just on insertion: an item outlives its page when a shader is
    // replaced, and the tool tip needs the new address.
    tabBar->setTabData(index, QVariant::fromValue(reinterpret_cast<quintptr>(shader)));
}

CLuShaderPage *CLuShaderPassTab::BindPage(CLuShaderPage *page, LuShader *shader, LuNode *changed,
                                          LuNode *removed)
{
    // A page stays for a shader of its kind; a page of another shader node (a shader replaced
    // in one step) would keep the replaced node, so it goes as a page of the other kind does.
    if (page && page->IsHighLevel() == shader->IsHighLevel() && page->shader == shader) {
        page->OnStructureChanged(changed, removed);
        return page;
    }
    // This clears only the local copy of the pointer, so the caller must store the result, even
    // when it is null.
    DestroyPage(page);
    CLuShaderPage *made = shader->IsHighLevel()
                              ? static_cast<CLuShaderPage *>(new CLuShaderPageHLSL)
                              : new CLuShaderPageASM;
    // The shared state and the size come before Create, which builds the page's inner widgets from
    // them. The page stays hidden until SelectPage shows it.
    made->commonData = commonData;
    made->setParent(this);
    made->setGeometry(PageRect());
    if (!made->Create(this)) {
        delete made;
        return nullptr;
    }
    made->SetShader(shader);
    made->OnStructureChanged(changed, removed);
    return made;
}

void CLuShaderPassTab::RefreshPages(LuNode *changed, LuNode *removed)
{
    if (!pass_ || !tabBar)
        return;
    // Taken before pages are destroyed or replaced; afterwards it is only compared as an address,
    // to find the page to select again.
    LuShader *current = GetCurrentShader();
    LuShader *removedVertex = nullptr;
    LuShader *removedPixel = nullptr;
    // While a removal is being announced the pass may still return the shader, so the removed one
    // is noted by side and treated below as absent.
    if (LuShader *gone = dynamic_cast<LuShader *>(removed))
        (gone->IsPixelShader() ? removedPixel : removedVertex) = gone;

    LuShader *vertex = pass_->GetVertexShader();
    if (vertex && vertex != removedVertex) {
        // Asked before BindPage, which may replace the page: a replaced page keeps its item, and
        // only a side that had no page gets a new one.
        bool insert = !vertexPage;
        vertexPage = BindPage(vertexPage, vertex, changed, removed);
        if (vertexPage)
            SetItem(0, vertex, false, insert);
        else if (!insert)
            tabBar->removeTab(0);
    } else if (vertexPage) {
        selecting = true;
        tabBar->removeTab(0);
        selecting = false;
        // From here on PixelIndex gives 0, matching the bar, where the pixel item has moved from 1
        // to 0.
        DestroyPage(vertexPage);
    }

    // The pixel side comes second because PixelIndex depends on whether a vertex page exists,
    // which is settled by now.
    LuShader *pixel = pass_->GetPixelShader();
    if (pixel && pixel != removedPixel) {
        bool insert = !pixelPage;
        pixelPage = BindPage(pixelPage, pixel, changed, removed);
        if (pixelPage)
            SetItem(PixelIndex(), pixel, true, insert);
        else if (!insert)
            tabBar->removeTab(PixelIndex());
    } else if (pixelPage) {
        selecting = true;
        tabBar->removeTab(PixelIndex());
        selecting = false;
        DestroyPage(pixelPage);
    }

    // Falls back to the first item when the former shader is gone or was the vertex shader. The
    // focus is left alone, since a rebuild need not come from the user.
    int index = 0;
    if (current && ShaderOf(pixelPage) == current)
        index = PixelIndex();
    SelectPage(index, false);

    // Comes after the pages are bound, because the call goes only to a page that already shows
    // this shader.
    if (LuShader *shader = dynamic_cast<LuShader *>(changed))
        OnShaderValueChanged(shader);
}

void CLuShaderPassTab::SelectPage(int index, bool withFocus)
{
    if (!tabBar)
        return;
    // Even if the index is already right, the rest must run: items added or removed with the
    // signal muted have not shown or hidden any page yet.
    if (tabBar->currentIndex() != index) {
        selecting = true;
        tabBar->setCurrentIndex(index);
        selecting = false;
    }
    CLuShaderPage *shown = nullptr;
    CLuShaderPage *hidden = nullptr;
    // Index 0 means the vertex page only if there is one; otherwise the pixel page is the one
    // shown.
    if (index == 0 && vertexPage) {
        shown = vertexPage;
        hidden = pixelPage;
    } else {
        shown = pixelPage;
        hidden = vertexPage;
    }
    // The old page is deactivated before the new one becomes active, so the two are not active at
    // once.
    if (hidden) {
        hidden->hide();
        hidden->SetActive(false, false);
    }
    if (shown) {
        shown->show();
        shown->SetActive(true, withFocus);
        shown->update();
    }
    if (parentWidget())
        parentWidget()->update();
    if (commonData)
        commonData->RefreshDisassembly();
}

void CLuShaderPassTab::SelectShaderPage(LuShader *shader, bool withFocus)
{
    if (!vertexPage && !pixelPage)
        return;
    // A vertex page showing another shader leads to 1; without a vertex page the pixel page is at
    // 0.
    SelectPage(vertexPage && vertexPage->shader != shader ? 1 : 0, withFocus);
}

void CLuShaderPassTab::SelectPageKind(bool pixel, bool withFocus)
{
    // If the pass has no shader of the wanted kind, the selection stays as it is.
    if (pixel && pixelPage)
        SelectPage(PixelIndex(), withFocus);
    else if (!pixel && vertexPage)
        SelectPage(0, withFocus);
}

CLuShaderPage *CLuShaderPassTab::GetCurrentPage() const
{
    if (tabBar && tabBar->currentIndex() == 0 && vertexPage)
        return vertexPage;
    // Also the answer when no item is selected, so the result is null if there is no pixel page.
    return pixelPage;
}

LuShader *CLuShaderPassTab::GetCurrentShader() const
{
    return ShaderOf(GetCurrentPage());
}

bool CLuShaderPassTab::IsCurrentPagePixel() const
{
    LuShader *shader = GetCurrentShader();
    return shader && shader->IsPixelShader();
}

void CLuShaderPassTab::FocusCurrentPage()
{
    if (CLuShaderPage *page = GetCurrentPage())
        page->SetActive(true, true);
}

void CLuShaderPassTab::SwitchPages()
{
    if (!vertexPage || !pixelPage)
        return;
    // With both pages present the pixel item is surely at 1.
    SelectPage(GetCurrentPage() == vertexPage ? 1 : 0, true);
}

void CLuShaderPassTab::GotoLine(const LuGotoShaderLineData *record)
{
    LuShader *shader = record ? dynamic_cast<LuShader *>(record->node) : nullptr;
    // A pixel shader alone in its pass is at 0, hence the test for a vertex page. A null record or
    // a node that is no shader also leads to 0. The page must be selected first, since the record
    // goes to whichever page is then current.
    SelectPage(shader && shader->IsPixelShader() && vertexPage ? 1 : 0, true);
    if (CLuShaderPage *page = GetCurrentPage())
        page->GotoLine(record);
}

int CLuShaderPassTab::IndexOfPage(const CLuShaderPage *page) const
{
    if (!page)
        return -1;
    if (page == vertexPage)
        return 0;
    if (page == pixelPage)
        return PixelIndex();
    return -1;
}

void CLuShaderPassTab::UpdateTabText(CLuShaderPage *page)
{
    int index = IndexOfPage(page);
    if (index < 0 || !page->shader || !tabBar)
        return;
    bool modified = page->IsModified();
    QString text =
        QString::fromStdU16String(LuTabItemText(LuStdString(page->shader->GetName()), modified));
    if (tabBar->tabText(index) != text)
        tabBar->setTabText(index, text);
    // The title is only ever marked here, never cleared: this page being unmodified says nothing
    // about the others.
    if (modified && commonData && commonData->GetFrame())
        commonData->GetFrame()->SetTitleModified(true);
}

void CLuShaderPassTab::CommitPages()
{
    for (CLuShaderPage *page : {vertexPage, pixelPage})
        if (page)
            page->CommitChanges();
}

bool CLuShaderPassTab::IsModified() const
{
    return (vertexPage && vertexPage->IsModified()) || (pixelPage && pixelPage->IsModified());
}

// ----- forwarders -----

#define LU_BOTH_PAGES(call)                                                                        \
    for (CLuShaderPage * page : {vertexPage, pixelPage})                                           \
        if (page)                                                                                  \
            page->call;

void CLuShaderPassTab::OnNodeChanged(LuNode *node)
{
    LU_BOTH_PAGES(OnNodeChanged(node))
}

void CLuShaderPassTab::SetModified(bool modified)
{
    LU_BOTH_PAGES(SetModified(modified))
}

void CLuShaderPassTab::OnVariableAdded(LuNode *variable)
{
    LU_BOTH_PAGES(OnVariableAdded(variable))
}

void CLuShaderPassTab::OnValueChanged(LuNode *node)
{
    LU_BOTH_PAGES(OnValueChanged(node))
}

void CLuShaderPassTab::OnShaderConstantAdded(LuShaderConstant *constant)
{
    LU_BOTH_PAGES(OnShaderConstantAdded(constant))
}

void CLuShaderPassTab::OnSamplerAdded(LuSampler *sampler)
{
    LU_BOTH_PAGES(OnSamplerAdded(sampler))
}

void CLuShaderPassTab::BeginMessageBlock()
{
    LU_BOTH_PAGES(BeginMessageBlock())
}

void CLuShaderPassTab::EndMessageBlock()
{
    LU_BOTH_PAGES(EndMessageBlock())
}

void CLuShaderPassTab::SetTabSize(int size)
{
    LU_BOTH_PAGES(SetTabSize(size))
}

void CLuShaderPassTab::UseSpaceForTabs(bool spaces)
{
    LU_BOTH_PAGES(UseSpaceForTabs(spaces))
}

void CLuShaderPassTab::SetIndentSize(int size)
{
    LU_BOTH_PAGES(SetIndentSize(size))
}

void CLuShaderPassTab::SetActiveFont(const QFont *font)
{
    LU_BOTH_PAGES(SetActiveFont(font))
}

#undef LU_BOTH_PAGES

void CLuShaderPassTab::OnShaderValueChanged(LuShader *shader)
{
    // A null shader picks the vertex page, but the comparison below then fails, because pages are
    // bound to real shaders only.
    CLuShaderPage *page = shader && shader->IsPixelShader() ? pixelPage : vertexPage;
    if (page && page->shader == shader)
        page->OnShaderValueChanged(shader);
}

void CLuShaderPassTab::OnShaderUpdated(LuShader *shader)
{
    CLuShaderPage *page = shader && shader->IsPixelShader() ? pixelPage : vertexPage;
    if (page && page->shader == shader)
        page->OnShaderUpdated(shader);
}

void CLuShaderPassTab::OnNodeRenamed(LuNode *node, const LuString<LuWChar> *previousName)
{
    if (LuShader *shader = dynamic_cast<LuShader *>(node)) {
        // A renamed shader of another pass is no concern of this tab. One of this pass changes
        // just its item's text, while a renamed variable is passed to both pages.
        if (shader->GetParent() != pass_)
            return;
        CLuShaderPage *page = shader->IsPixelShader() ? pixelPage : vertexPage;
        if (page && page->shader == shader)
            UpdateTabText(page);
        return;
    }
    if (node && node->IsKindOf(u"LuVariable"))
        for (CLuShaderPage *page : {vertexPage, pixelPage})
            if (page)
                page->OnVariableRenamed(node, previousName);
}

bool CLuShaderPassTab::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND && message->WParam() == LU_CMD_SWITCH_SHADER_PAGE) {
            SwitchPages();
            // The command counts as handled even when there is only one page and SwitchPages
            // changes nothing.
            message->SetResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}
