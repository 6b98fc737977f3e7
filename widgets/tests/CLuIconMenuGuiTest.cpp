// The icon menu on screen: items with icons, check marks, a disabled popup and a picture item,
// opened at a point of its owner; the chosen command reaches the owner as a posted command
// message. Writes build/screenshots/CLuIconMenu.png.
#include "CLuIconMenu.h"
#include "LuMFCGuiTestSupport.h"

#include <QMenu>
#include <QTimer>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

QIcon Swatch(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Looks only at the menu's own actions, not inside its popups, and returns the first exact match
// or null. The text has to include the tab and shortcut part, so "Delete" alone does not find
// "Delete\tDel".
QAction *FindAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(CLuIconMenuGui, ShowsItemsAndPostsTheChosenCommand)
{
    LuMessageRecorder tree;
    tree.setWindowTitle(QStringLiteral("Tree"));
    tree.resize(500, 400);
    LuShowForTest(tree);

    const QIcon red = Swatch(Qt::red);
    const QIcon blue = Swatch(Qt::blue);
    CLuIconMenu menu;
    CLuIconMenu floats;
    CLuIconMenu matrices;
    floats.AppendMenuWithIconHandle(u"fScale", 20003, &red, false);
    floats.AppendMenuWithIconHandle(u"fBias", 20004, &red, false);
    matrices.AppendMenuItem(u"mWorld", 20005);
    menu.AppendMenuWithValue(u"Set as Active Effect\tF3", 4110, 0, false);
    menu.AppendMenuWithIconHandle(u"Add Pass", 4109, &blue, false);
    menu.AppendSeparator();
    ASSERT_TRUE(menu.AppendPopupWithIconHandle(u"Float", &floats, &red, false));
    ASSERT_TRUE(menu.AppendPopupMenu(u"Matrix", &matrices));
    menu.AppendSeparator();
    QImage picture(64, 64, QImage::Format_RGB32);
    // With x and y up to 63, the factor 4 gives at most 252, so each colour channel stays within a
    // byte.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    menu.AppendMenuWithBitmapAndIconHandle(u"Preview: baseMap", 5658, &blue, picture, 64, 64, true,
                                           true);
    menu.AppendMenuItem(u"Delete\tDel", 4390);
    // The item is addressed by its command id; this true is what the timer callback later sees as
    // a checkable, checked action.
    menu.SetMenuItemValue(4110, true);
    // A popup was appended without a command id, so it is addressed by its menu object instead.
    menu.EnableMenuItem(&matrices, false);
    menu.EnableMenuItem(4390, false);

    // While the menu is open: check what it shows, take the screenshot, choose "Add Pass".
    bool checked = false;
    QString picked;
    // TrackPopupMenu returns only once the menu has closed, so the timer is armed before the call
    // and its callback runs while the menu is open. Capturing locals by reference works because
    // they outlive that call.
    QTimer::singleShot(300, [&] {
        auto *open = qobject_cast<QMenu *>(CLuIconMenu::GetOpenMenu());
        if (!open)
            return;
        // TrackPopupMenu below gets 40, 30 in the owner's coordinates, while a menu window's
        // position is in screen coordinates, hence the mapping.
        EXPECT_EQ(tree.mapToGlobal(QPoint(40, 30)), open->pos());
        QAction *active = FindAction(open, QStringLiteral("Set as Active Effect\tF3"));
        checked = active && active->isCheckable() && active->isChecked();
        QAction *matrix = FindAction(open, QStringLiteral("Matrix"));
        EXPECT_TRUE(matrix && !matrix->isEnabled());
        QAction *remove = FindAction(open, QStringLiteral("Delete\tDel"));
        EXPECT_TRUE(remove && !remove->isEnabled());
        EXPECT_TRUE(LuSaveScreenshot(tree, "CLuIconMenu"));
        QAction *add = FindAction(open, QStringLiteral("Add Pass"));
        if (add) {
            picked = add->text();
            // Return triggers the active action, so "Add Pass" has to be made active first. The
            // key press also closes the menu and lets TrackPopupMenu return 4109.
            open->setActiveAction(add);
            QTest::keyClick(open, Qt::Key_Return);
        }
    });
    const unsigned int chosen = menu.TrackPopupMenu(0, 40, 30, &tree, nullptr);
    // Both variables keep their initial values, false and empty, when the callback finds no open
    // menu, so these two checks also prove that it ran to the end.
    EXPECT_TRUE(checked);
    EXPECT_EQ(QStringLiteral("Add Pass"), picked);
    EXPECT_EQ(4109u, chosen);
    EXPECT_EQ(nullptr, CLuIconMenu::GetOpenMenu());

    // The command is posted: it arrives once the event loop runs.
    EXPECT_TRUE(tree.Of(LU_WM_COMMAND).empty());
    QApplication::processEvents();
    ASSERT_EQ(1u, tree.Of(LU_WM_COMMAND).size());
    EXPECT_EQ(4109, tree.Of(LU_WM_COMMAND)[0].wParam);
    EXPECT_EQ(0, tree.Of(LU_WM_COMMAND)[0].lParam);
}

TEST(CLuIconMenuGui, ClosingWithoutAChoiceSendsNothing)
{
    LuMessageRecorder owner;
    owner.resize(200, 200);
    LuShowForTest(owner);
    CLuIconMenu menu;
    menu.AppendMenuItem(u"Clear", 20002);
    QTimer::singleShot(200, [] {
        if (QWidget *open = CLuIconMenu::GetOpenMenu())
            open->close();
    });
    // 0 stands for no choice. The event loop runs before the recorder is checked, because a posted
    // command would not have arrived earlier.
    EXPECT_EQ(0u, menu.TrackPopupMenu(0, 10, 10, &owner, nullptr));
    QApplication::processEvents();
    EXPECT_TRUE(owner.messages.empty());

    // An empty menu does not open at all.
    CLuIconMenu empty;
    // No timer is armed here to close a menu, so the call has to return 0 by itself.
    EXPECT_EQ(0u, empty.TrackPopupMenu(0, 10, 10, &owner, nullptr));
}

TEST(CLuIconMenuGui, PictureItemsAreChosenByAClick)
{
    LuMessageRecorder owner;
    owner.resize(200, 200);
    LuShowForTest(owner);
    CLuIconMenu menu;
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::green);
    menu.AppendMenuWithBitmapAndIconHandle(u"Large Preview", 5658, nullptr, picture, 32, 32, true,
                                           true);
    QTimer::singleShot(200, [] {
        auto *open = qobject_cast<QMenu *>(CLuIconMenu::GetOpenMenu());
        if (!open || open->actions().isEmpty())
            return;
        // A picture item is a widget action, so the click goes to the widget it shows rather than
        // to the menu.
        auto *action = qobject_cast<QWidgetAction *>(open->actions().first());
        QWidget *item = action ? action->defaultWidget() : nullptr;
        if (item)
            QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    });
    EXPECT_EQ(5658u, menu.TrackPopupMenu(0, 10, 10, &owner, nullptr));
}

} // namespace
