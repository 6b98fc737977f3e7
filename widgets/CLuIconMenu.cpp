/*
 * Builds a Qt menu from the item model each time it is tracked, runs it and reports the chosen
 * command. The append, enable and value methods change only m_model; TrackPopupMenu has Fill turn
 * that model into a tree of QMenu objects that lives for one call. While exec waits, a triggered
 * action writes its id into a TrackState on TrackPopupMenu's stack, and that id is then posted to
 * the owner and returned. Model changes made while the menu is open do not show until the next
 * call.
 */
#include "CLuIconMenu.h"

#include "LuMenuText.h"
#include "LuWindowMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

namespace {

// Does not own the menu, which sits on TrackPopupMenu's stack; a QPointer turns null by itself
// when its object is destroyed.
QPointer<QMenu> g_openMenu;

std::u16string Text(const char16_t *text)
{
    // A string must not be constructed from a null pointer, so null becomes an empty text here for
    // all the append methods.
    return text ? std::u16string(text) : std::u16string();
}

QIcon Icon(const QIcon *icon)
{
    return icon ? *icon : QIcon();
}

// The result of one tracking run. Items and handlers hold its address, so it must outlive the
// menu: TrackPopupMenu declares it before the menu, and locals are destroyed in reverse order.
struct TrackState
{
    // 0 means nothing was chosen, so a command with id 0 reads the same as a dismissed menu.
    unsigned int chosen = 0;
    QMenu *root = nullptr;
};

// A picture item: the bitmap and the text side by side, the check mark of a checked item in the
// margin before them; a click chooses it like any item.
class BitmapItemWidget : public QWidget
{
public:
    BitmapItemWidget(const LuIconMenuItem &item, QAction *action, TrackState *state)
        : m_action(action)
        , m_state(state)
        , m_checked(item.checked)
    {
        auto *layout = new QHBoxLayout(this);
        // The left margin of 24 leaves room for the check mark, which ends at 4 + 16 = 20.
        layout->setContentsMargins(24, 2, 8, 2);
        auto *picture = new QLabel(this);
        QImage image = item.bitmap;
        // Scaled only when both wanted sizes are positive, so 0 keeps the bitmap's own size. The
        // proportions are kept: 100 x 50 asked for at 40 x 40 becomes 40 x 20.
        if (!image.isNull() &&
            (image.width() != item.bitmapWidth || image.height() != item.bitmapHeight) &&
            item.bitmapWidth > 0 && item.bitmapHeight > 0)
            image = image.scaled(item.bitmapWidth, item.bitmapHeight, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        picture->setPixmap(QPixmap::fromImage(image));
        picture->setFrameShape(QFrame::Box);
        layout->addWidget(picture);
        auto *label = new QLabel(QString::fromStdU16String(item.text), this);
        layout->addWidget(label);
        layout->addStretch(1);
        // Qt does not pass mouse releases to a disabled widget's handler, so such an item cannot
        // be chosen.
        setEnabled(item.enabled);
        // Without the fill, the highlight role set in enterEvent would not show.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (!m_checked)
            return;
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.checkType = QStyleOptionMenuItem::NonExclusive;
        option.checked = true;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        // A 16-pixel square centred in the height: an item 40 high puts it at y 12.
        option.rect = QRect(4, (height() - 16) / 2, 16, 16);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &option, &painter, this);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the item after pressing on it chooses nothing.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // Triggering runs the handler connected in Fill, which stores the id at once; it comes
        // before the close, which ends exec. The root is closed so that a choice in a submenu
        // takes down the whole chain.
        m_action->trigger();
        if (m_state->root)
            m_state->root->close();
    }
    void enterEvent(QEnterEvent *) override
    {
        setBackgroundRole(QPalette::Highlight);
        setForegroundRole(QPalette::HighlightedText);
    }
    void leaveEvent(QEvent *) override
    {
        setBackgroundRole(QPalette::Window);
        setForegroundRole(QPalette::WindowText);
    }

private:
    QAction *m_action;
    TrackState *m_state;
    bool m_checked;
};

// Adds one model level to one menu and calls itself for submenus, with depth 0 for the root. The
// same state goes to every level, so a choice anywhere ends up in one place.
void Fill(QMenu *menu, const LuIconMenuModel &model, TrackState *state, int depth)
{
    if (model.GetMaxHeight() > 0) {
        // A menu held lower than its items scrolls (wheel, arrows and keys reach every item);
        // Qt would otherwise lay out columns as high as the screen and cut them at the limit.
        menu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
        menu->setMaximumHeight(model.GetMaxHeight());
    }
    for (int i = 0; i < model.GetCount(); ++i) {
        const LuIconMenuItem &item = *model.GetItem(i);
        // Items name nodes and files: their '&' is shown, not taken for a mnemonic.
        const QString text = LuMenuItemText(QString::fromStdU16String(item.text));
        switch (item.kind) {
        case LU_ICON_MENU_SEPARATOR:
            menu->addSeparator();
            break;
        case LU_ICON_MENU_POPUP: {
            // Popups past the depth limit are left out, which also ends the recursion if a submenu
            // contains itself. With a limit of 3, depths 0, 1 and 2 would be filled. The break
            // leaves only the switch, so later items still follow.
            if (depth + 1 >= LuIconMenuModel::kMaxDepth)
                break;
            QMenu *submenu = menu->addMenu(item.icon, text);
            submenu->setEnabled(item.enabled);
            Fill(submenu, *item.submenu, state, depth + 1);
            break;
        }
        case LU_ICON_MENU_COMMAND: {
            QAction *action = nullptr;
            if (!item.bitmap.isNull()) {
                // The menu owns the action as its parent, and the action owns its default widget,
                // so both go with the menu.
                auto *widgetAction = new QWidgetAction(menu);
                widgetAction->setText(text);
                widgetAction->setDefaultWidget(new BitmapItemWidget(item, widgetAction, state));
                menu->addAction(widgetAction);
                action = widgetAction;
            } else {
                action = menu->addAction(item.icon, text);
            }
            action->setEnabled(item.enabled);
            // An item with a value type is checkable even while unchecked; a plain command becomes
            // checkable only when it is checked.
            if (item.valueType != LU_ICON_MENU_VALUE_NONE || item.checked) {
                action->setCheckable(true);
                // A click toggles this action's mark alone. The model is not written, so the
                // caller records the new value with SetMenuItemValue.
                action->setChecked(item.checked);
            }
            const unsigned int id = item.id;
            // The menu is the context object, so the connection ends with it. The id is captured
            // by value and does not depend on the model item.
            QObject::connect(action, &QAction::triggered, menu,
                             [state, id] { state->chosen = id; });
            break;
        }
        }
    }
}

} // namespace

CLuIconMenu::CLuIconMenu() = default;

CLuIconMenu::~CLuIconMenu() = default;

void CLuIconMenu::ClearMenu()
{
    m_model.Clear();
}

void CLuIconMenu::AppendMenuItem(const char16_t *text, unsigned int id)
{
    m_model.AppendCommand(Text(text), id, QIcon());
}

void CLuIconMenu::AppendMenuWithIconHandle(const char16_t *text, unsigned int id, const QIcon *icon,
                                           bool)
{
    m_model.AppendCommand(Text(text), id, Icon(icon));
}

void CLuIconMenu::AppendMenuWithValue(const char16_t *text, unsigned int id, int stateType,
                                      bool checked)
{
    LuIconMenuValueType type = LU_ICON_MENU_VALUE_CHECK;
    if (stateType == LU_ICON_MENU_VALUE_FLAG || stateType == LU_ICON_MENU_VALUE_CHOICE)
        type = static_cast<LuIconMenuValueType>(stateType);
    m_model.AppendValue(Text(text), id, type, checked);
}

void CLuIconMenu::AppendMenuWithBitmapAndIconHandle(const char16_t *text, unsigned int id,
                                                    const QIcon *icon, const QImage &bitmap,
                                                    int width, int height, bool, bool)
{
    m_model.AppendBitmap(Text(text), id, Icon(icon), bitmap, width, height);
}

bool CLuIconMenu::AppendPopupMenu(const char16_t *text, CLuIconMenu *submenu)
{
    return AppendPopupWithIconHandle(text, submenu, nullptr, false);
}

bool CLuIconMenu::AppendPopupWithIconHandle(const char16_t *text, CLuIconMenu *submenu,
                                            const QIcon *icon, bool)
{
    if (!submenu)
        return false;
    // Passes the address of the submenu's model, the same address by which EnableMenuItem later
    // finds this popup item.
    return m_model.AppendPopup(Text(text), &submenu->m_model, Icon(icon));
}

void CLuIconMenu::AppendSeparator()
{
    m_model.AppendSeparator();
}

bool CLuIconMenu::EnableMenuItem(unsigned int id, bool enabled)
{
    return m_model.EnableCommand(id, enabled);
}

bool CLuIconMenu::EnableMenuItem(CLuIconMenu *submenu, bool enabled)
{
    // The null test comes first, as the address of m_model may not be formed from a null submenu.
    return submenu && m_model.EnablePopup(&submenu->m_model, enabled);
}

bool CLuIconMenu::SetMenuItemValue(unsigned int id, bool checked)
{
    return m_model.SetCommandValue(id, checked);
}

bool CLuIconMenu::GetMenuItemValue(unsigned int id) const
{
    return m_model.IsCommandChecked(id);
}

bool CLuIconMenu::SetMenuItemText(unsigned int id, const char16_t *text)
{
    return m_model.SetCommandText(id, Text(text));
}

unsigned int CLuIconMenu::TrackPopupMenu(unsigned int, int x, int y, QWidget *owner, const QRect *)
{
    if (m_model.GetCount() == 0)
        return 0;
    TrackState state;
    QMenu menu(owner);
    state.root = &menu;
    Fill(&menu, m_model, &state, 0);
    const QPoint at = owner ? owner->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    // Set before exec, which does not return until the menu closes; code run by its event loop can
    // then reach the menu through GetOpenMenu.
    g_openMenu = &menu;
    menu.exec(at);
    g_openMenu = nullptr;
    // A dismissed menu posts nothing, and without an owner the choice is known only from the
    // return value.
    if (state.chosen != 0 && owner)
        LuPostMessage(owner, LU_WM_COMMAND, static_cast<intptr_t>(state.chosen), 0);
    return state.chosen;
}

QWidget *CLuIconMenu::GetOpenMenu()
{
    return g_openMenu.data();
}
