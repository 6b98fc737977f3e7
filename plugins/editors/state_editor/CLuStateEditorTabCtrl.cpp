/*
 * Keeps the pass tabs, the texture strip, the header line and the state list on the same
 * container. Rebuild refills the tabs from the node's effect and ends in SelectContainer, which
 * chooses the container from the node, the strip's pick and the selected pass, then updates strip,
 * header and list. Clicks in the strip enter at SelectContainer directly, while a tab change is
 * only signalled and the window answers it with Rebuild. Tabs and strip items are matched to their
 * nodes by index, so ForgetBranch nulls pointers and never removes entries.
 */
#include "CLuStateEditorTabCtrl.h"

#include "CLuStateEditorListCtrl.h"
#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuGfxThumbnail.h"
#include "LuNode.h"
#include "LuPass.h"
#include "LuStateThumbnailPictures.h"
#include "LuSuspendRedrawWindow.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuWindowMessage.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <cstring>

namespace {

// The host's icon of the pass tabs.
const int kPassIcon = 24;

QIcon PassIcon()
{
    ILuApplication *app = getLuApp();
    const QIcon *icon = app ? app->GetIcon(kPassIcon, 0) : nullptr;
    return icon ? *icon : QIcon();
}

} // namespace

// The strip and the header exist only for a texture object; for other nodes both stay null, which
// the other methods test for.
CLuStateEditorTabCtrl::CLuStateEditorTabCtrl(QWidget *owner, LuNode *node)
    : QWidget(owner)
    , nodeType(node ? node->GetType() : LuString<LuWChar>())
    , window(owner)
{
    setObjectName(QStringLiteral("CLuStateEditorTabCtrl"));
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("StateEditorTabs"));
    tabs->setExpanding(false);
    tabs->setDocumentMode(true);
    // Rebuild removes and adds tabs, which changes the current tab as well. Without the flag each
    // such change would be signalled as a user's choice and lead the window back into Rebuild.
    connect(tabs, &QTabBar::currentChanged, this, [this] {
        if (!rebuilding)
            Q_EMIT passSelected();
    });

    list = new CLuStateEditorListCtrl(this, node);

    if (node && node->IsKindOf(u"LuTextureObject")) {
        thumbnails = new QListWidget(this);
        thumbnails->setObjectName(QStringLiteral("StateEditorThumbnails"));
        thumbnails->setViewMode(QListView::IconMode);
        thumbnails->setFlow(QListView::LeftToRight);
        thumbnails->setWrapping(false);
        thumbnails->setMovement(QListView::Static);
        thumbnails->setIconSize(QSize(LU_STATE_THUMB_SIZE, LU_STATE_THUMB_SIZE));
        thumbnails->setSelectionMode(QAbstractItemView::SingleSelection);
        thumbnails->setFrameShape(QFrame::Box);
        thumbnails->installEventFilter(this);
        connect(thumbnails, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { ThumbnailChosen(item, false); });
        connect(thumbnails, &QListWidget::itemActivated, this,
                [this](QListWidgetItem *item) { ThumbnailChosen(item, false); });
        connect(thumbnails, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem *item) { ThumbnailChosen(item, true); });

        header = new QLabel(QStringLiteral("State Container Name"), this);
        header->setObjectName(QStringLiteral("StateEditorHeader"));
        header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header->setFont(font());
    }
    Layout();
}

CLuStateEditorTabCtrl::~CLuStateEditorTabCtrl() = default;

// Stacks the parts from the top and gives the list what is left. With a tab bar 25 high and a
// control 500 high, the strip starts at 25, the header at 161 and the list at 186 with a height of
// 314; without strip and header the list starts at 25.
void CLuStateEditorTabCtrl::Layout()
{
    if (!list)
        return;
    int top = tabs->sizeHint().height();
    tabs->setGeometry(0, 0, width(), top);
    if (thumbnails) {
        thumbnails->setGeometry(0, top, width(), kStripHeight);
        top += kStripHeight;
    }
    if (header) {
        header->setGeometry(4, top, std::max(0, width() - 4), kHeaderHeight);
        top += kHeaderHeight;
    }
    list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CLuStateEditorTabCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

LuPass *CLuStateEditorTabCtrl::GetSelectedPass() const
{
    int index = tabs->currentIndex();
    if (index < 0 || index >= static_cast<int>(tabPasses.size()))
        return nullptr;
    // Null also after ForgetBranch has let go of this tab's pass.
    return tabPasses[index];
}

LuNode *CLuStateEditorTabCtrl::GetShownContainer() const
{
    return list ? list->GetContainer() : nullptr;
}

LuTextureObject *CLuStateEditorTabCtrl::GetPickedObject() const
{
    if (!thumbnails)
        return nullptr;
    const QList<QListWidgetItem *> picked = thumbnails->selectedItems();
    if (picked.size() != 1)
        return nullptr;
    int index = thumbnails->row(picked.first());
    if (index < 0 || index >= static_cast<int>(strip.size()))
        return nullptr;
    return strip[index].object;
}

void CLuStateEditorTabCtrl::Rebuild(LuNode *node)
{
    LuSuspendRedrawWindow cover(this);
    LuNode *effect = node ? node->GetNodeParent(u"LuEffect") : nullptr;
    LuPass *pass = node ? static_cast<LuPass *>(node->GetNodeParent(u"LuPass")) : nullptr;
    // A node outside an effect leaves the tabs and the container as they are.
    if (!effect)
        return;
    std::vector<LuPass *> passes = LuStateTabPasses(effect, nodeType.GetBuffer());
    // Must be read before the tabs are removed below. The old pointer is only compared with the
    // effect's current passes, so a pass that is no longer among them is dropped.
    if (!pass) {
        // The selected tab's pass, when it still belongs to the effect.
        LuPass *selected = GetSelectedPass();
        for (LuPass *candidate : passes)
            if (candidate == selected)
                pass = selected;
    }

    rebuilding = true;
    while (tabs->count() > 0)
        tabs->removeTab(0);
    tabPasses = passes;
    // The first tab is the fallback when the pass has no tab of its own.
    int selectedTab = 0;
    for (size_t i = 0; i < passes.size(); ++i) {
        int tab = tabs->addTab(PassIcon(), QString::fromStdU16String(LuStateTabName(passes[i])));
        tabs->setTabToolTip(tab, QString::fromStdU16String(LuStateTabTip(passes[i])));
        if (passes[i] == pass)
            selectedTab = tab;
    }
    if (!passes.empty())
        tabs->setCurrentIndex(selectedTab);
    rebuilding = false;

    // Comes after the tabs are filled, because it reads the selected pass from them.
    SelectContainer(node, true);
    Layout();
}

void CLuStateEditorTabCtrl::SelectContainer(LuNode *node, bool rebuildThumbnails)
{
    LuPass *pass = GetSelectedPass();
    // The strip's pick is read here, before RebuildThumbnails can clear the selection.
    LuNode *container = LuChooseStateContainer(node, nodeType.GetBuffer(), pass, GetPickedObject());
    if (node && thumbnails && rebuildThumbnails && pass)
        RebuildThumbnails(pass, container);
    else
        UpdateMarks(container);
    RefreshContainer(container);
}

// Fills strip, pictures and list items in the same order, one of each per thumbnail; UpdateMarks
// and the click handling rely on equal indexes.
void CLuStateEditorTabCtrl::RebuildThumbnails(LuPass *pass, LuNode *container)
{
    thumbnails->clear();
    strip = LuStateThumbnails(pass);
    pictures.clear();
    for (const LuStateThumbnail &item : strip) {
        QImage picture;
        if (item.texture)
            picture = LuGfxCreateTextureBitmap(item.texture, LU_STATE_THUMB_SIZE,
                                               LU_STATE_THUMB_SIZE, Qt::white, false, 0, -1);
        // Covers both an item without a texture and a texture that gave no bitmap.
        if (picture.isNull())
            picture = LuStateFixedPicture(item.kind == LU_STATE_THUMB_RENDERABLE);
        pictures.push_back(picture);
        auto *entry = new QListWidgetItem(QString::fromStdU16String(item.text), thumbnails);
        entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    UpdateMarks(container);
}

void CLuStateEditorTabCtrl::UpdateMarks(LuNode *container)
{
    if (!thumbnails)
        return;
    for (int i = 0; i < thumbnails->count() && i < static_cast<int>(strip.size()); ++i) {
        QListWidgetItem *entry = thumbnails->item(i);
        // The first test keeps an item without an object from counting as current when the
        // container is null too.
        bool current = strip[i].object && strip[i].object == container;
        // Drawn from the stored unmarked picture each time, so marks don't pile up and the texture
        // need not be rendered again.
        entry->setIcon(
            QIcon(QPixmap::fromImage(LuStateMarkedPicture(pictures[i], strip[i].kind, current))));
        entry->setData(Qt::UserRole, LuStateThumbnailMark(strip[i], container));
        // Keeps GetPickedObject in step with the shown container. This emits no click or
        // activation, so ThumbnailChosen isn't entered again.
        entry->setSelected(current);
    }
}

void CLuStateEditorTabCtrl::RefreshContainer(LuNode *container)
{
    // With no container the header and the list keep what they show.
    if (!container)
        return;
    if (header)
        header->setText(QString::fromStdU16String(LuStateContainerHeader(container)));
    list->RefreshValues(container);
}

// Has to run while the branch still exists, since IsParentOf is asked about the held nodes.
void CLuStateEditorTabCtrl::ForgetBranch(LuNode *node)
{
    if (!node)
        return;
    for (LuPass *&pass : tabPasses)
        if (pass && node->IsParentOf(pass))
            pass = nullptr;
    for (LuStateThumbnail &item : strip) {
        if (item.object && node->IsParentOf(item.object))
            item.object = nullptr;
        if (item.texture && node->IsParentOf(item.texture))
            item.texture = nullptr;
    }
    if (LuNode *shown = GetShownContainer())
        if (node->IsParentOf(shown))
            list->ForgetContainer();
}

// Items whose object is null, such as those ForgetBranch has emptied, can't be chosen.
void CLuStateEditorTabCtrl::ThumbnailChosen(QListWidgetItem *item, bool opened)
{
    int index = item ? thumbnails->row(item) : -1;
    if (index < 0 || index >= static_cast<int>(strip.size()) || !strip[index].object)
        return;
    LuTextureObject *object = strip[index].object;
    // The strip isn't rebuilt here: that would delete the very item whose signal is being handled.
    SelectContainer(object, false);
    if (!opened)
        return;
    // A double click opens the referenced texture's file in the external file editor.
    LuTextureReference *reference = object->GetTextureReference();
    LuNode *texture = reference ? reference->GetReference() : nullptr;
    ILuApplication *app = getLuApp();
    if (!texture || !texture->IsKindOf(u"LuTextureVariable") || !app)
        return;
    LuLinkedList<ILuPlugIn *> editors = app->GetEditorsForNode(texture);
    for (LuLinkedList<ILuPlugIn *>::iterator it = editors.Begin(); it != editors.End(); ++it) {
        LuPlugInInfo *info = *it ? (*it)->GetPlugInInfo() : nullptr;
        // The whole id is compared, and the cast below relies on that match; the first plug-in
        // found opens the texture.
        if (info && std::memcmp(&info->plugInID, &LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR,
                                sizeof(LuPlugInID)) == 0) {
            app->OpenEditor(texture, static_cast<ILuEditorPlugIn *>(*it));
            break;
        }
    }
}

bool CLuStateEditorTabCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // Any key press is posted, whether or not it moves the selection. The event isn't consumed, so
    // the strip still handles the key; the window then shows the picked object, if there is one.
    if (watched == thumbnails && event->type() == QEvent::KeyPress)
        LuPostMessage(window, LU_WIN_MSG_STATE_THUMBNAIL_KEY, 0, 0);
    return QWidget::eventFilter(watched, event);
}
