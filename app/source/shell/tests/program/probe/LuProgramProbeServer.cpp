/*
 * Answers a test's questions from inside the running program: requests arrive on a Unix socket as
 * one JSON object per line, and each reply goes back as one line. OnAccept takes a client,
 * OnReadable gathers its bytes in pending, HandleNext cuts off complete lines, and Handle picks
 * the answer and sends it through Reply. The free functions read widgets, menus, windows and
 * workspace nodes into JSON, with screen rectangles that a test can aim real input at. Between
 * requests, eventFilter and RecordMessage collect window events and broadcasts until a request
 * fetches them. While a sync request is open, the waiting flag holds back later lines, which keeps
 * replies in request order.
 */
#include "LuProgramProbeServer.h"

#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuEditor.h"
#include "LuEffectWorkspace.h"
#include "LuGotoShaderLineData.h"
#include "LuMessageType.h"
#include "LuNode.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const int kOutputPaneID = 1002;

// Counts the paints a widget receives: each is one picture of it that reached the screen.
class LuPaintCounter final : public QObject
{
public:
    explicit LuPaintCounter(QWidget *widget)
        : QObject(widget)
    {
        // The class has no Q_OBJECT, so findChild cannot tell it by type from other QObject
        // children; the "paints" request finds the counter again by this name. As a child of the
        // widget it is destroyed with it.
        setObjectName(QStringLiteral("LuProgramProbePaintCounter"));
        widget->installEventFilter(this);
    }
    qint64 Count() const { return count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, so counting changes nothing about the
        // painting.
        return false;
    }

private:
    qint64 count = 0;
};

QString FromLu(const LuWChar *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Menu and button texts as a user reads them: no mnemonic marks, no key after the tab.
QString PlainText(QString text)
{
    // "&Open...\tCtrl+O" is first cut to "&Open..." and then loses its mark, giving "Open...".
    int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        // The mark is dropped and the character after it is copied without being looked at, so
        // "Save && Close" becomes "Save & Close". A lone '&' at the very end has nothing to mark
        // and stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            plain += text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

QString EditorText(QWidget *window)
{
    int size = LuEditorGetContentSize(window);
    if (size <= 0)
        return QString();
    // The buffer is zero-filled and one unit longer than the size the call is given, so fromUtf16
    // still finds a terminator if the call fills all it is offered.
    std::vector<LuWChar> buffer(static_cast<size_t>(size) + 2, 0);
    LuEditorGetContent(window, buffer.data(), size + 1);
    return QString::fromUtf16(buffer.data());
}

// The text a user reads in the widget.
QString WidgetText(QWidget *widget)
{
    if (!widget)
        return QString();
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        QString text = box->text();
        if (!box->informativeText().isEmpty())
            text += QLatin1Char('\n') + box->informativeText();
        return text;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return PlainText(button->text());
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return PlainText(group->title());
    if (auto *tabs = qobject_cast<QTabBar *>(widget))
        return tabs->currentIndex() >= 0 ? PlainText(tabs->tabText(tabs->currentIndex()))
                                         : QString();
    if (widget->inherits("LuEditorWindow"))
        return EditorText(widget);
    // Widgets of other types are asked for a "text" property, then for "plainText", which covers
    // custom controls whose class is not known here. A widget with neither gives an empty text.
    for (const char *property : {"text", "plainText"}) {
        QVariant value = widget->property(property);
        if (value.isValid() && value.canConvert<QString>())
            return value.toString();
    }
    return QString();
}

QJsonArray Rect(const QRect &rect)
{
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect GlobalRect(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Gives one step of a path, such as "QPushButton#okButton", or only the class when the widget has
// no object name.
QString Step(QWidget *widget)
{
    QString step = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        step += QLatin1Char('#') + widget->objectName();
    return step;
}

// The widget's ancestors down to it, as "Class#name > ..." (for messages and focus checks).
QString WidgetPath(QWidget *widget)
{
    QStringList steps;
    for (QWidget *w = widget; w; w = w->parentWidget())
        steps.prepend(Step(w));
    return steps.join(QStringLiteral(" > "));
}

// A null widget becomes a JSON null and not an empty object, so a reply can say plainly that there
// is, for example, no modal window.
QJsonValue Describe(QWidget *widget)
{
    if (!widget)
        return QJsonValue();
    QJsonObject object;
    object[QStringLiteral("class")] = QString::fromLatin1(widget->metaObject()->className());
    object[QStringLiteral("name")] = widget->objectName();
    object[QStringLiteral("path")] = WidgetPath(widget);
    object[QStringLiteral("visible")] = widget->isVisible();
    object[QStringLiteral("enabled")] = widget->isEnabled();
    object[QStringLiteral("focus")] = widget->hasFocus();
    object[QStringLiteral("rect")] = Rect(GlobalRect(widget));
    object[QStringLiteral("title")] = widget->windowTitle();
    object[QStringLiteral("text")] = WidgetText(widget);
    object[QStringLiteral("window")] = Step(widget->window());
    // The X window of its top-level window (0 while it has none); never creates one.
    object[QStringLiteral("windowId")] = QString::number(widget->window()->internalWinId());
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        object[QStringLiteral("checked")] = button->isChecked();
    // A tab is no widget of its own, so the bar lists its tabs with their global rectangles; a
    // test has no other way to aim a click at one.
    if (auto *bar = qobject_cast<QTabBar *>(widget)) {
        QJsonArray tabs;
        for (int i = 0; i < bar->count(); ++i) {
            QJsonObject tab;
            tab[QStringLiteral("text")] = PlainText(bar->tabText(i));
            QRect rect = bar->tabRect(i);
            tab[QStringLiteral("rect")] =
                Rect(QRect(bar->mapToGlobal(rect.topLeft()), rect.size()));
            tab[QStringLiteral("current")] = bar->currentIndex() == i;
            tabs.append(tab);
        }
        object[QStringLiteral("tabs")] = tabs;
    }
    return object;
}

QWidget *MainWindow()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetMainWindow() : nullptr;
}

QWidget *OutputWindow()
{
    ILuApplication *app = getLuApp();
    QWidget *host = app ? app->FindPane(kOutputPaneID) : nullptr;
    if (!host)
        return nullptr;
    // The host's children can include objects that are no widgets, such as its layout, so the
    // first child that is a widget is taken. An empty pane gives null.
    for (QObject *child : host->children())
        if (QWidget *widget = qobject_cast<QWidget *>(child))
            return widget;
    return nullptr;
}

// Appends the matching descendants of root to found, each parent before its children, and keeps
// searching below a match. Root itself is not tested. The order matters because the [n] of a
// selector counts in it, and found is not cleared, so a caller that reuses the vector must do
// that.
void Collect(QWidget *root, const std::function<bool(QWidget *)> &match,
             std::vector<QWidget *> &found)
{
    for (QObject *child : root->children()) {
        QWidget *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        if (match(widget))
            found.push_back(widget);
        Collect(widget, match, found);
    }
}

// The name may be an object name or a class name, and inherits also accepts base classes:
// "QDialog" matches every kind of dialog. The text, if given, must equal the whole text of the
// widget or its whole window title, the title compared without mnemonic marks.
bool MatchesStep(QWidget *widget, const QString &name, const QString &text, bool hasText)
{
    if (widget->objectName() != name && !widget->inherits(name.toLatin1().constData()))
        return false;
    if (!hasText)
        return true;
    return WidgetText(widget) == text || PlainText(widget->windowTitle()) == text;
}

// Finds the widget for one selector step. A step starting with '@' names a widget by its role and
// ignores scope; any other has the form Name{text}[n], where the last two parts are optional. A
// null scope searches all top-level windows. Null may come back with error still empty, as for
// "@popup" with no popup open; Resolve then supplies the message.
QWidget *ResolveStep(QWidget *scope, QString step, QString *error)
{
    step = step.trimmed();
    if (step == QLatin1String("@main"))
        return MainWindow();
    if (step == QLatin1String("@focus"))
        return QApplication::focusWidget();
    if (step == QLatin1String("@modal"))
        return QApplication::activeModalWidget();
    if (step == QLatin1String("@popup"))
        return QApplication::activePopupWidget();
    if (step == QLatin1String("@active"))
        return QApplication::activeWindow();
    if (step == QLatin1String("@output"))
        return OutputWindow();
    // Six is the length of "@pane:", so "@pane:12" asks for the pane with the ID 12.
    if (step.startsWith(QLatin1String("@pane:"))) {
        ILuApplication *app = getLuApp();
        return app ? app->FindPane(step.mid(6).toInt()) : nullptr;
    }
    if (step == QLatin1String("@mdi")) {
        QMainWindow *main = qobject_cast<QMainWindow *>(MainWindow());
        QMdiArea *area = main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
        QMdiSubWindow *sub = area ? area->activeSubWindow() : nullptr;
        return sub ? sub->widget() : nullptr;
    }
    if (step.startsWith(QLatin1Char('@'))) {
        *error = QStringLiteral("unknown selector step ") + step;
        return nullptr;
    }
    int index = 0;
    // The index is cut off before the text, since it stands last. "QPushButton{OK}[1]" has its '['
    // at 15, which gives index 1 and leaves "QPushButton{OK}"; the block below then takes "OK" and
    // leaves "QPushButton". A bracket that holds no number counts as 0.
    if (step.endsWith(QLatin1Char(']'))) {
        int open = step.lastIndexOf(QLatin1Char('['));
        if (open > 0) {
            index = step.mid(open + 1, step.size() - open - 2).toInt();
            step.truncate(open);
        }
    }
    QString text;
    bool hasText = false;
    if (step.endsWith(QLatin1Char('}'))) {
        int open = step.indexOf(QLatin1Char('{'));
        // The first '{' opens the text and the closing brace must be the last character, so the
        // text itself may contain braces. Requiring open > 0 means a name has to come before it.
        if (open > 0) {
            text = step.mid(open + 1, step.size() - open - 2);
            hasText = true;
            step.truncate(open);
        }
    }
    std::vector<QWidget *> found;
    auto match = [&](QWidget *w) { return MatchesStep(w, step, text, hasText); };
    // With a scope only its descendants are candidates, not the scope itself. Without one, the
    // top-level windows are tested too.
    if (scope) {
        Collect(scope, match, found);
    } else {
        // The main window's tree first, then the other top-level windows.
        std::vector<QWidget *> roots;
        if (QWidget *main = MainWindow())
            roots.push_back(main);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != MainWindow())
                roots.push_back(top);
        for (QWidget *root : roots) {
            if (match(root))
                found.push_back(root);
            Collect(root, match, found);
        }
    }
    // Hidden matches count only when nothing visible matches. The index applies to the list chosen
    // here, so [1] is the second visible match as long as any match is visible.
    std::vector<QWidget *> visible;
    for (QWidget *w : found)
        if (w->isVisible())
            visible.push_back(w);
    std::vector<QWidget *> &chosen = visible.empty() ? found : visible;
    if (index < 0 || static_cast<size_t>(index) >= chosen.size()) {
        *error = QStringLiteral("no widget matches ") + step;
        return nullptr;
    }
    return chosen[static_cast<size_t>(index)];
}

// --- the workspace ---

LuNode *WorkspaceRoot()
{
    ILuApplication *app = getLuApp();
    return app ? static_cast<LuNode *>(app->GetWorkspace()) : nullptr;
}

// Writes one line per node, "name (type)", indented by two spaces for each level and followed by
// its children in order.
void WriteNodeTree(LuNode *node, int depth, QString &text)
{
    text += QString(depth * 2, QLatin1Char(' ')) + FromLu(node->GetName().GetBuffer()) +
            QStringLiteral(" (") + FromLu(node->GetType().GetBuffer()) + QStringLiteral(")\n");
    // Hidden nodes (the settings kept in the workspace) are not part of the tree a user sees.
    for (int i = 0; i < node->GetNumChildren(); ++i)
        if (LuNode *child = node->GetChild(i); child && !child->IsHidden())
            WriteNodeTree(child, depth + 1, text);
}

// A node by the names from the workspace down, joined by "/"; the empty path is the workspace.
LuNode *FindNodeByPath(const QString &path)
{
    LuNode *node = WorkspaceRoot();
    if (!node || path.isEmpty())
        return node;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        std::u16string wanted = name.toStdU16String();
        LuNode *next = nullptr;
        // The first child with the name wins when siblings share one. Hidden children are found
        // here too, although WriteNodeTree leaves them out, so a test can reach the settings kept
        // in the workspace.
        for (int i = 0; i < node->GetNumChildren() && !next; ++i)
            if (LuNode *child = node->GetChild(i))
                if (std::u16string(child->GetName().GetBuffer()) == wanted)
                    next = child;
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

QJsonObject NodeReply(const QJsonObject &request)
{
    QJsonObject reply;
    LuNode *node = FindNodeByPath(request[QStringLiteral("path")].toString());
    // A path that leads nowhere is a normal answer with found set to false, not a failure, so a
    // test can also ask whether a node is gone.
    reply[QStringLiteral("found")] = node != nullptr;
    if (!node)
        return reply;
    reply[QStringLiteral("class")] = FromLu(node->GetType().GetBuffer());
    reply[QStringLiteral("name")] = FromLu(node->GetName().GetBuffer());
    reply[QStringLiteral("children")] = node->GetNumChildren();
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    if (!xml)
        return reply;
    LuXMLDocHandle doc = xml->CreateDocument();
    if (!doc)
        return reply;
    // The node is saved into a scratch document under a root element of its own, which leaves the
    // workspace's file out of it. If this fails, the reply still holds the class, name and child
    // count gathered above.
    if (xml->InitDocument(doc, u"LUMORA", nullptr) && node->SaveXMLNode(doc, u"/LUMORA")) {
        std::string bytes;
        if (xml->SaveToMemory(doc, &bytes))
            reply[QStringLiteral("xml")] = QString::fromUtf8(bytes.data(), int(bytes.size()));
        QString attribute = request[QStringLiteral("attribute")].toString();
        if (!attribute.isEmpty()) {
            // The node was saved as the first element below the root, so this path reaches it
            // whatever its element is called.
            LuString<LuWChar> path(u"/LUMORA/*[1]");
            LuString<LuWChar> value;
            std::u16string name = attribute.toStdU16String();
            bool found = xml->GetAttribute(doc, path.GetBuffer(), name.c_str(), &value);
            // hasAttribute tells a missing attribute from one whose value is empty.
            reply[QStringLiteral("hasAttribute")] = found;
            if (found)
                reply[QStringLiteral("value")] = FromLu(value.GetBuffer());
        }
    }
    // From CreateDocument on, every path has to come through here, so a new early return in
    // between would leak the document.
    xml->ReleaseDocument(doc);
    return reply;
}

// --- item views ---

void WriteRows(QAbstractItemView *view, const QModelIndex &parent, const QString &prefix, int depth,
               bool all, QJsonArray &rows)
{
    // Adds one entry per row, a parent before its children, with the text of the first column. The
    // path joins the texts from the top with "/", and depth starts at the value the caller passes.
    QAbstractItemModel *model = view->model();
    auto *tree = qobject_cast<QTreeView *>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QModelIndex index = model->index(row, 0, parent);
        QString text = index.data(Qt::DisplayRole).toString();
        QString path = prefix.isEmpty() ? text : prefix + QLatin1Char('/') + text;
        bool expanded = tree && tree->isExpanded(index);
        QJsonObject item;
        item[QStringLiteral("text")] = text;
        item[QStringLiteral("path")] = path;
        item[QStringLiteral("depth")] = depth;
        item[QStringLiteral("selected")] =
            view->selectionModel() && view->selectionModel()->isSelected(index);
        item[QStringLiteral("current")] = view->currentIndex() == index;
        item[QStringLiteral("expanded")] = expanded;
        item[QStringLiteral("children")] = model->rowCount(index);
        QRect rect = view->visualRect(index);
        // Only rows that show in the viewport get a rectangle, translated to global coordinates; a
        // row without one has to be scrolled or expanded into view before it can be clicked.
        if (rect.isValid() && rect.intersects(view->viewport()->rect()))
            item[QStringLiteral("rect")] =
                Rect(QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
        rows.append(item);
        // In a tree the walk stops at collapsed rows, so the result is what a user could scroll
        // to, unless all asks for everything. Other views have no expanded state and are always
        // followed down.
        if (expanded || all || !tree)
            WriteRows(view, index, path, depth + 1, all, rows);
    }
}

// --- menus, tool bars, windows ---

QJsonObject ActionItem(QAction *action, const QRect &rect)
{
    // Describes an action for the menu, tool bar and action lists. Callers pass an empty rectangle
    // when the action is not on the screen, and the entry then has no "rect" at all.
    QJsonObject item;
    item[QStringLiteral("text")] = PlainText(action->text());
    item[QStringLiteral("tip")] = action->toolTip();
    item[QStringLiteral("enabled")] = action->isEnabled();
    item[QStringLiteral("visible")] = action->isVisible();
    item[QStringLiteral("checkable")] = action->isCheckable();
    item[QStringLiteral("checked")] = action->isChecked();
    item[QStringLiteral("separator")] = action->isSeparator();
    item[QStringLiteral("submenu")] = action->menu() != nullptr;
    item[QStringLiteral("icon")] = !action->icon().isNull();
    // The command ID is read from the action's data, the same place MainAction looks; 0 stands for
    // an action without data.
    item[QStringLiteral("id")] = action->data().isValid() ? action->data().toInt() : 0;
    QStringList keys;
    // The portable form writes key names the same way in every language, so tests can compare
    // texts such as "Ctrl+S".
    for (const QKeySequence &key : action->shortcuts())
        keys << key.toString(QKeySequence::PortableText);
    item[QStringLiteral("shortcuts")] = keys.join(QStringLiteral("; "));
    if (rect.isValid())
        item[QStringLiteral("rect")] = Rect(rect);
    return item;
}

QJsonArray MenuItems(QMenu *menu)
{
    QJsonArray items;
    for (QAction *action : menu->actions()) {
        // A closed menu has no place on the screen, so its items are listed without rectangles.
        QRect rect = menu->actionGeometry(action);
        items.append(ActionItem(action, menu->isVisible()
                                            ? QRect(menu->mapToGlobal(rect.topLeft()), rect.size())
                                            : QRect()));
    }
    return items;
}

QJsonObject MenusReply()
{
    QJsonObject reply;
    QJsonArray bar;
    if (auto *main = qobject_cast<QMainWindow *>(MainWindow())) {
        QMenuBar *menuBar = main->menuBar();
        for (QAction *action : menuBar->actions()) {
            QRect rect = menuBar->actionGeometry(action);
            bar.append(
                ActionItem(action, QRect(menuBar->mapToGlobal(rect.topLeft()), rect.size())));
        }
    }
    reply[QStringLiteral("bar")] = bar;
    // Open popup menus, outermost first.
    QJsonArray open;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(top);
        if (!menu || !menu->isVisible())
            continue;
        QJsonObject entry;
        entry[QStringLiteral("title")] = PlainText(menu->title());
        entry[QStringLiteral("rect")] = Rect(GlobalRect(menu));
        // With submenus open, several menus are visible at once, and the active one is the popup
        // that currently gets the input.
        entry[QStringLiteral("active")] = QApplication::activePopupWidget() == menu;
        entry[QStringLiteral("items")] = MenuItems(menu);
        open.append(entry);
    }
    reply[QStringLiteral("open")] = open;
    return reply;
}

QJsonObject ToolBarReply(QWidget *widget)
{
    QJsonObject reply;
    QJsonArray items;
    // A widget that is no tool bar gives an empty list and not an error.
    if (auto *bar = qobject_cast<QToolBar *>(widget)) {
        for (QAction *action : bar->actions()) {
            QWidget *button = bar->widgetForAction(action);
            QJsonObject item =
                ActionItem(action, button && button->isVisible() ? GlobalRect(button) : QRect());
            if (auto *tool = qobject_cast<QToolButton *>(button))
                item[QStringLiteral("down")] = tool->isDown();
            items.append(item);
        }
    }
    reply[QStringLiteral("items")] = items;
    return reply;
}

QJsonObject WindowEntry(QWidget *top)
{
    QJsonObject entry = Describe(top).toObject();
    // The second test also marks the window Qt currently treats as the active modal one, whatever
    // its own modality flag says.
    entry[QStringLiteral("modal")] = top->isModal() || top == QApplication::activeModalWidget();
    entry[QStringLiteral("active")] = top->isActiveWindow();
    if (auto *box = qobject_cast<QMessageBox *>(top))
        entry[QStringLiteral("text")] = WidgetText(box);
    QJsonArray buttons;
    std::vector<QWidget *> found;
    Collect(
        top, [](QWidget *w) { return qobject_cast<QAbstractButton *>(w) != nullptr; }, found);
    for (QWidget *w : found) {
        // The filter passed to Collect has kept only buttons, so the static_cast needs no check;
        // the labels below rely on the same.
        auto *button = static_cast<QAbstractButton *>(w);
        if (!button->isVisible())
            continue;
        QJsonObject item;
        item[QStringLiteral("text")] = PlainText(button->text());
        item[QStringLiteral("class")] = QString::fromLatin1(button->metaObject()->className());
        item[QStringLiteral("enabled")] = button->isEnabled();
        item[QStringLiteral("checked")] = button->isChecked();
        item[QStringLiteral("rect")] = Rect(GlobalRect(button));
        buttons.append(item);
    }
    entry[QStringLiteral("buttons")] = buttons;
    // The labels of a dialog, for boxes built without QMessageBox.
    QStringList labels;
    // Collect appends, so without this the buttons would still be in the list and be cast to
    // labels.
    found.clear();
    Collect(
        top, [](QWidget *w) { return qobject_cast<QLabel *>(w) != nullptr; }, found);
    for (QWidget *w : found)
        if (w->isVisible() && !static_cast<QLabel *>(w)->text().isEmpty())
            labels << static_cast<QLabel *>(w)->text();
    entry[QStringLiteral("labels")] = labels.join(QLatin1Char('\n'));
    return entry;
}

QJsonObject WindowsReply()
{
    QJsonArray windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // The main window has its own answer in the "state" request and menus have theirs in
        // "menus", so what remains is dialogs, floating panes and other extra windows.
        if (top == MainWindow() || !top->isVisible() || qobject_cast<QMenu *>(top))
            continue;
        // Such a window counts as visible for Qt but never appears on the screen, so a user would
        // not see it.
        if (top->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        windows.append(WindowEntry(top));
    }
    QJsonObject reply;
    reply[QStringLiteral("windows")] = windows;
    return reply;
}

QJsonObject PanesReply()
{
    QJsonArray panes;
    if (QWidget *main = MainWindow()) {
        for (QDockWidget *dock : main->findChildren<QDockWidget *>()) {
            QJsonObject pane;
            pane[QStringLiteral("name")] = dock->objectName();
            pane[QStringLiteral("title")] = dock->windowTitle();
            pane[QStringLiteral("visible")] = dock->isVisible();
            // The two flags differ: hidden means that the dock itself was put away, while visible
            // is also false when something that contains it is not shown.
            pane[QStringLiteral("hidden")] = dock->isHidden();
            pane[QStringLiteral("floating")] = dock->isFloating();
            pane[QStringLiteral("rect")] = Rect(GlobalRect(dock));
            QWidget *host = dock->widget();
            pane[QStringLiteral("host")] = Describe(host);
            // The window the pane's owner put into the host, and what it shows.
            QWidget *content = nullptr;
            // The assignment inside the condition keeps the first child that is a widget; with
            // none, content is null again after the loop and is described as a JSON null.
            if (host)
                for (QObject *child : host->children())
                    if ((content = qobject_cast<QWidget *>(child)))
                        break;
            pane[QStringLiteral("content")] = Describe(content);
            // Rows counts top-level rows only. They come from the content itself if it is an item
            // view, otherwise from the first visible item view inside it, and are 0 if there is
            // none or it has no model.
            if (auto *view = qobject_cast<QAbstractItemView *>(content)) {
                pane[QStringLiteral("rows")] = view->model() ? view->model()->rowCount() : 0;
            } else if (content) {
                std::vector<QWidget *> views;
                Collect(
                    content,
                    [](QWidget *w) { return qobject_cast<QAbstractItemView *>(w) != nullptr; },
                    views);
                int rows = 0;
                for (QWidget *w : views)
                    if (w->isVisible()) {
                        auto *view2 = static_cast<QAbstractItemView *>(w);
                        rows = view2->model() ? view2->model()->rowCount() : 0;
                        break;
                    }
                pane[QStringLiteral("rows")] = rows;
            }
            panes.append(pane);
        }
    }
    QJsonObject reply;
    reply[QStringLiteral("panes")] = panes;
    return reply;
}

QJsonObject MdiReply()
{
    QJsonArray children;
    auto *main = qobject_cast<QMainWindow *>(MainWindow());
    // A central widget that is no QMdiArea, or a missing main window, gives an empty list. The
    // children come in the order they were created, which is the default of subWindowList.
    QMdiArea *area = main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
    if (area) {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            QJsonObject child;
            child[QStringLiteral("title")] = sub->windowTitle();
            child[QStringLiteral("active")] = area->activeSubWindow() == sub;
            child[QStringLiteral("visible")] = sub->isVisible();
            child[QStringLiteral("minimized")] = sub->isMinimized();
            child[QStringLiteral("maximized")] = sub->isMaximized();
            child[QStringLiteral("rect")] = Rect(GlobalRect(sub));
            child[QStringLiteral("widget")] = Describe(sub->widget());
            children.append(child);
        }
    }
    QJsonObject reply;
    reply[QStringLiteral("children")] = children;
    return reply;
}

QAction *MainAction(int id)
{
    QWidget *main = MainWindow();
    if (!main)
        return nullptr;
    // Looks only at the actions added to the main window itself and returns the first with the ID.
    // Checking isValid first keeps actions without data, whose toInt would be 0, from matching an
    // ID of 0.
    for (QAction *action : main->actions())
        if (action->data().isValid() && action->data().toInt() == id)
            return action;
    return nullptr;
}

QJsonObject ActionsReply()
{
    QJsonArray actions;
    if (QWidget *main = MainWindow())
        for (QAction *action : main->actions())
            actions.append(ActionItem(action, QRect()));
    QJsonObject reply;
    reply[QStringLiteral("actions")] = actions;
    return reply;
}

QJsonObject StateReply()
{
    QJsonObject reply;
    ILuApplication *app = getLuApp();
    QWidget *main = MainWindow();
    reply[QStringLiteral("hasApplication")] = app != nullptr;
    // 0 while start-up runs (events processed by hand), 1 in the program's event loop, more
    // inside a dialog's.
    reply[QStringLiteral("loopLevel")] = QThread::currentThread()->loopLevel();
    if (main) {
        reply[QStringLiteral("title")] = main->windowTitle();
        reply[QStringLiteral("mainVisible")] = main->isVisible();
        reply[QStringLiteral("mainActive")] = main->isActiveWindow();
        // winId creates the native window if there is none yet, unlike the internalWinId used in
        // Describe. The ID is sent as text, as are the window IDs there.
        reply[QStringLiteral("mainWinId")] = QString::number(main->winId());
        // The frame geometry includes the border and title bar that a window manager adds, so it
        // can be larger than the rectangle Describe would give for the same window.
        reply[QStringLiteral("mainRect")] = Rect(main->frameGeometry());
        reply[QStringLiteral("mainMaximized")] = main->isMaximized();
        if (QScreen *screen = main->screen())
            reply[QStringLiteral("screenRect")] = Rect(screen->availableGeometry());
        if (auto *window = qobject_cast<QMainWindow *>(main))
            reply[QStringLiteral("status")] = window->statusBar()->currentMessage();
    }
    // Without an application these keys are left out, so a test has to look at hasApplication
    // before it reads a missing "busy" or "modified" as false.
    if (app) {
        reply[QStringLiteral("busy")] = app->IsBusy();
        reply[QStringLiteral("modified")] = app->IsModified();
        reply[QStringLiteral("hasWorkspace")] = app->GetWorkspace() != nullptr;
        reply[QStringLiteral("workspacePath")] = FromLu(app->GetWorkspacePath());
        reply[QStringLiteral("canUndo")] = app->CanUndo();
        reply[QStringLiteral("canRedo")] = app->CanRedo();
    }
    // The names of the next undo and redo entries, which the main frame keeps on its Undo and
    // Redo commands.
    const std::pair<const char *, int> names[] = {{"undoName", 57643}, {"redoName", 57644}};
    // A name is left out when the main window has no action with that ID, and is empty when the
    // action carries no "entryName".
    for (const auto &name : names)
        if (QAction *action = MainAction(name.second))
            reply[QString::fromLatin1(name.first)] = action->property("entryName").toString();
    reply[QStringLiteral("focus")] = Describe(QApplication::focusWidget());
    reply[QStringLiteral("modal")] = Describe(QApplication::activeModalWidget());
    reply[QStringLiteral("popup")] = Describe(QApplication::activePopupWidget());
    reply[QStringLiteral("activeWindow")] = Describe(QApplication::activeWindow());
    return reply;
}

QJsonObject Failure(const QString &error)
{
    QJsonObject reply;
    reply[QStringLiteral("ok")] = false;
    reply[QStringLiteral("error")] = error;
    return reply;
}

} // namespace

// Walks a selector from left to right, each widget found being the scope of the next step. "@modal
// > QPushButton{OK}" takes the active modal dialog and then searches only inside it. The split
// comes before braces are read, so a text in braces cannot contain " > ". The caller passes error
// in empty.
QWidget *LuProgramProbeServer::Resolve(const QString &selector, QString *error)
{
    QWidget *scope = nullptr;
    const QStringList steps = selector.split(QStringLiteral(" > "));
    for (int i = 0; i < steps.size(); ++i) {
        QWidget *found = ResolveStep(scope, steps[i], error);
        if (!found) {
            // A message from ResolveStep is more exact and is kept; this one covers the steps that
            // only return null.
            if (error->isEmpty())
                *error = QStringLiteral("nothing for ") + steps[i];
            return nullptr;
        }
        scope = found;
    }
    return scope;
}

bool LuProgramProbeServer::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, this filter sees every event of the user-interface thread, so
    // the cheap type test comes first. It returns false on every path, because true would swallow
    // the event.
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    QWidget *widget = qobject_cast<QWidget *>(watched);
    // Only real windows are recorded: child widgets get show and hide events as well and would
    // flood the list, and menus and off-screen windows are left out as in WindowsReply.
    if (!widget || !widget->isWindow() || qobject_cast<QMenu *>(widget) ||
        widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    // The oldest entry goes once 200 are held, so the list stays bounded when no test asks for it.
    if (shownWindows.size() >= 200)
        shownWindows.removeFirst();
    QJsonObject entry;
    entry[QStringLiteral("event")] =
        event->type() == QEvent::Show ? QStringLiteral("show") : QStringLiteral("hide");
    entry[QStringLiteral("class")] = QString::fromLatin1(widget->metaObject()->className());
    entry[QStringLiteral("title")] = widget->windowTitle();
    // What the window says when it goes (a progress window's last caption).
    QStringList texts;
    std::vector<QWidget *> found;
    // The texts are copied now because the window may be gone or have changed by the time the
    // "shown" request asks.
    Collect(
        widget,
        [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                   qobject_cast<QTextEdit *>(w);
        },
        found);
    for (QWidget *w : found)
        if (!WidgetText(w).isEmpty())
            texts << WidgetText(w);
    entry[QStringLiteral("texts")] = texts.join(QLatin1Char('\n'));
    shownWindows.append(entry);
    return false;
}

void LuProgramProbeServer::RecordMessage(int message, intptr_t param1, intptr_t param2)
{
    // The newest thousand are enough for any test; a program left running keeps no more.
    if (messages.size() >= 1000)
        messages.removeFirst();
    QJsonObject entry;
    entry[QStringLiteral("message")] = message;
    // The parameters travel as text because a JSON number is read as a double, which is exact only
    // up to 2^53, while these can be 64-bit values such as pointers.
    entry[QStringLiteral("param1")] = QString::number(static_cast<qint64>(param1));
    entry[QStringLiteral("param2")] = QString::number(static_cast<qint64>(param2));
    // A go-to-line record lives only during its broadcast: what it names is kept as text (the
    // node's path from the workspace down, the line, the message).
    if (message == LU_MSG_GOTO_SHADER_LINE && param1) {
        // Only for this message is param1 taken as a pointer to a record; for others it stays a
        // plain number and must not be followed.
        const LuGotoShaderLineData &record =
            *reinterpret_cast<const LuGotoShaderLineData *>(param1);
        QStringList names;
        // The climb stops below the workspace, so the joined names have the form FindNodeByPath
        // expects and can be used in a "node" request.
        for (LuNode *node = record.node; node && node != WorkspaceRoot(); node = node->GetParent())
            names.prepend(FromLu(node->GetName().GetBuffer()));
        entry[QStringLiteral("node")] = names.join(QLatin1Char('/'));
        entry[QStringLiteral("line")] = record.line;
        entry[QStringLiteral("text")] = FromLu(record.message);
    }
    messages.append(entry);
}

LuProgramProbeServer::LuProgramProbeServer(const QString &socketPath)
    : path(socketPath)
{
    // Each failure below returns before listenFd is set and the event filter installed, so the
    // program runs on with a server that answers nothing. Close-on-exec keeps processes that the
    // program starts from inheriting the socket.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QByteArray native = socketPath.toLocal8Bit();
    // The path needs room for its terminating zero, which the zeroed address supplies; on Linux,
    // where sun_path has 108 bytes, 107 is the longest that fits. A longer one is refused, not cut
    // short.
    if (native.size() >= static_cast<int>(sizeof(address.sun_path))) {
        close(fd);
        return;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // A socket file left by an earlier run would make bind fail with "address in use".
    unlink(native.constData());
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        listen(fd, 1) != 0) {
        close(fd);
        return;
    }
    listenFd = fd;
    qApp->installEventFilter(this);
    acceptNotifier = new QSocketNotifier(listenFd, QSocketNotifier::Read, this);
    connect(acceptNotifier, &QSocketNotifier::activated, this, &LuProgramProbeServer::OnAccept);
}

LuProgramProbeServer::~LuProgramProbeServer()
{
    qApp->removeEventFilter(this);
    CloseClient();
    // The notifier goes before the descriptor it watches is closed, as the read notifier does in
    // CloseClient. The socket file is removed only if this server created it.
    delete acceptNotifier;
    if (listenFd >= 0) {
        close(listenFd);
        unlink(path.toLocal8Bit().constData());
    }
}

void LuProgramProbeServer::CloseClient()
{
    delete readNotifier;
    readNotifier = nullptr;
    if (clientFd >= 0)
        close(clientFd);
    clientFd = -1;
    // Half a line from the old client must not be joined to the first request of the next one, and
    // a sync left open must not keep HandleNext from serving it.
    pending.clear();
    waiting = false;
}

void LuProgramProbeServer::OnAccept()
{
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // One test talks to the program at a time; a new connection replaces the old one.
    CloseClient();
    clientFd = fd;
    // The notifier belongs to this one descriptor, so every new client needs its own.
    readNotifier = new QSocketNotifier(clientFd, QSocketNotifier::Read, this);
    connect(readNotifier, &QSocketNotifier::activated, this, &LuProgramProbeServer::OnReadable);
}

void LuProgramProbeServer::OnReadable()
{
    char buffer[4096];
    // MSG_DONTWAIT keeps the user interface from blocking when there is nothing to read after all.
    // One call takes at most 4096 bytes; the notifier fires again while more are waiting.
    ssize_t count = recv(clientFd, buffer, sizeof(buffer), MSG_DONTWAIT);
    // A count of 0 means that the client closed its end. EAGAIN and EINTR only mean no data this
    // time, and the connection stays.
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        CloseClient();
        return;
    }
    if (count > 0)
        pending.append(buffer, static_cast<int>(count));
    HandleNext();
}

void LuProgramProbeServer::HandleNext()
{
    // Handles every complete line in order and leaves an unfinished one in pending: of two
    // requests where the second is half received, the first is answered now. The loop ends when a
    // sync starts waiting, whose timer calls this again, or when a failed send has closed the
    // client.
    while (!waiting && clientFd >= 0) {
        int end = pending.indexOf('\n');
        if (end < 0)
            return;
        QByteArray line = pending.left(end);
        // The line is taken out before it is handled, so a nested call of this method cannot
        // handle it a second time.
        pending.remove(0, end + 1);
        QJsonParseError parseError;
        QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        if (!document.isObject()) {
            Reply(Failure(QStringLiteral("malformed request: ") + parseError.errorString()));
            continue;
        }
        Handle(document.object());
    }
}

void LuProgramProbeServer::Reply(const QJsonObject &reply)
{
    // Any reply ends the waiting state, even when the client has left in the meantime.
    waiting = false;
    if (clientFd < 0)
        return;
    QJsonObject full = reply;
    // Failure sets "ok" to false itself; every other reply gets true here, so the helpers need not
    // care about it.
    if (!full.contains(QStringLiteral("ok")))
        full[QStringLiteral("ok")] = true;
    // Compact JSON has no line breaks of its own, since those inside texts are escaped, so the
    // newline marks the end of the reply.
    QByteArray bytes = QJsonDocument(full).toJson(QJsonDocument::Compact) + '\n';
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a vanished reader into an error return; without it the SIGPIPE signal would end
        // the program under test.
        ssize_t sent = send(clientFd, data, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            CloseClient();
            return;
        }
        data += sent;
        left -= sent;
    }
}

void LuProgramProbeServer::Handle(const QJsonObject &request)
{
    // Every branch replies exactly once and returns, as the client expects one line for each
    // request. Only "sync" replies later, from its timer. A key missing from the request reads as
    // an empty text.
    const QString cmd = request[QStringLiteral("cmd")].toString();
    const QString selector = request[QStringLiteral("sel")].toString();
    QString error;

    if (cmd == QLatin1String("sync")) {
        // Answered once the events already queued (the input the test sent through the X
        // server before asking) have been dispatched: a zero timer runs after them, a second
        // one lets what they posted run too. Nested event loops (a dialog opened by the input)
        // run the timers as well.
        waiting = true;
        // The client can set the second delay with "ms"; without it, 30 ms are used.
        int settle = request[QStringLiteral("ms")].toInt(30);
        // Passing this as the context cancels the timers when the server is destroyed, so they
        // cannot call into a deleted object or an unloaded library.
        QTimer::singleShot(0, this, [this, settle] {
            QTimer::singleShot(settle, this, [this] {
                Reply(QJsonObject());
                // Lines that arrived during the wait are still in pending, and no new socket event
                // need come for them, so they are taken up here.
                HandleNext();
            });
        });
        return;
    }
    if (cmd == QLatin1String("state")) {
        Reply(StateReply());
        return;
    }
    if (cmd == QLatin1String("workspace")) {
        QString text;
        if (LuNode *root = WorkspaceRoot())
            WriteNodeTree(root, 0, text);
        QJsonObject reply;
        reply[QStringLiteral("text")] = text;
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("node")) {
        Reply(NodeReply(request));
        return;
    }
    if (cmd == QLatin1String("output")) {
        QJsonObject reply;
        QWidget *output = OutputWindow();
        reply[QStringLiteral("exists")] = output != nullptr;
        reply[QStringLiteral("visible")] = output && output->isVisible();
        reply[QStringLiteral("text")] = EditorText(output);
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("menus")) {
        Reply(MenusReply());
        return;
    }
    if (cmd == QLatin1String("windows")) {
        Reply(WindowsReply());
        return;
    }
    if (cmd == QLatin1String("toplevels")) {
        // Every top-level widget with what decides whether closing the main window ends the
        // program (for a test that finds the program still running).
        QJsonArray all;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QJsonObject entry;
            entry[QStringLiteral("class")] = QString::fromLatin1(top->metaObject()->className());
            entry[QStringLiteral("name")] = top->objectName();
            entry[QStringLiteral("title")] = top->windowTitle();
            entry[QStringLiteral("visible")] = top->isVisible();
            entry[QStringLiteral("quitOnClose")] = top->testAttribute(Qt::WA_QuitOnClose);
            entry[QStringLiteral("offScreen")] = top->testAttribute(Qt::WA_DontShowOnScreen);
            all.append(entry);
        }
        QJsonObject reply;
        reply[QStringLiteral("toplevels")] = all;
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("panes")) {
        Reply(PanesReply());
        return;
    }
    if (cmd == QLatin1String("mdi")) {
        Reply(MdiReply());
        return;
    }
    if (cmd == QLatin1String("shown")) {
        QJsonObject reply;
        reply[QStringLiteral("windows")] = shownWindows;
        // Reading empties the list, so each request gets only what happened since the one before.
        // The "messages" request works the same way.
        shownWindows = QJsonArray();
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("messages")) {
        QJsonObject reply;
        reply[QStringLiteral("messages")] = messages;
        messages = QJsonArray();
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("clipboard")) {
        QJsonObject reply;
        const QMimeData *data = QApplication::clipboard()->mimeData();
        reply[QStringLiteral("formats")] =
            data ? QJsonArray::fromStringList(data->formats()) : QJsonArray();
        reply[QStringLiteral("text")] = data ? data->text() : QString();
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("actions")) {
        Reply(ActionsReply());
        return;
    }
    // The rest name a widget.
    QWidget *widget = Resolve(selector.isEmpty() ? QStringLiteral("@main") : selector, &error);
    if (cmd == QLatin1String("widget")) {
        QJsonObject reply;
        // Not finding the widget is a normal answer here, with the reason in "why", so a test can
        // keep asking until a widget appears or goes. The requests below fail instead.
        reply[QStringLiteral("found")] = widget != nullptr;
        if (widget)
            reply[QStringLiteral("widget")] = Describe(widget);
        else
            reply[QStringLiteral("why")] = error;
        Reply(reply);
        return;
    }
    if (!widget) {
        Reply(Failure(error));
        return;
    }
    if (cmd == QLatin1String("view")) {
        auto *view = qobject_cast<QAbstractItemView *>(widget);
        if (!view) {
            std::vector<QWidget *> views;
            Collect(
                widget, [](QWidget *w) { return qobject_cast<QAbstractItemView *>(w) != nullptr; },
                views);
            for (QWidget *w : views)
                if (w->isVisible() || !view)
                    view = static_cast<QAbstractItemView *>(w);
        }
        if (!view || !view->model()) {
            Reply(Failure(QStringLiteral("no item view in ") + WidgetPath(widget)));
            return;
        }
        QJsonArray rows;
        // The walk starts at the view's root index and not at the top of the model, so a view that
        // shows only a branch reports that branch.
        WriteRows(view, view->rootIndex(), QString(), 0, request[QStringLiteral("all")].toBool(),
                  rows);
        QJsonObject reply;
        reply[QStringLiteral("rows")] = rows;
        reply[QStringLiteral("view")] = Describe(view);
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("toolbar")) {
        Reply(ToolBarReply(widget));
        return;
    }
    if (cmd == QLatin1String("files")) {
        // What a file dialog would hand back if it were accepted now.
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog) {
            Reply(Failure(WidgetPath(widget) + QStringLiteral(" is no file dialog")));
            return;
        }
        QJsonObject reply;
        reply[QStringLiteral("selected")] = QJsonArray::fromStringList(dialog->selectedFiles());
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("paints")) {
        // The paints counted since the first request for this widget (0 then).
        auto *counter = widget->findChild<LuPaintCounter *>(
            QStringLiteral("LuProgramProbePaintCounter"), Qt::FindDirectChildrenOnly);
        if (!counter)
            counter = new LuPaintCounter(widget);
        QJsonObject reply;
        reply[QStringLiteral("paints")] = counter->Count();
        Reply(reply);
        return;
    }
    if (cmd == QLatin1String("grab")) {
        QString file = request[QStringLiteral("path")].toString();
        // grab renders the widget through its own painting and does not copy the screen, so
        // windows lying over it do not show in the picture.
        QPixmap picture = widget->grab();
        QJsonObject reply;
        reply[QStringLiteral("width")] = picture.width();
        reply[QStringLiteral("height")] = picture.height();
        // The format is PNG whatever the file name ends in. The program writes the file itself, so
        // a relative path counts from its working directory.
        if (picture.isNull() || !picture.save(file, "PNG")) {
            Reply(Failure(QStringLiteral("could not save ") + file));
            return;
        }
        Reply(reply);
        return;
    }
    // An unknown command gets this far only when its selector finds a widget; otherwise the reply
    // is about the selector.
    Reply(Failure(QStringLiteral("unknown request ") + cmd));
}
