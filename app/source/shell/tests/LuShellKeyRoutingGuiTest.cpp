// Keys typed in a registered dialog-like window reach it before the program's shortcuts.
#include "CLuKeyRouter.h"
#include "CLuWindowRegistry.h"
#include "ILuWindowSystem.h"
#include "LuWindowData.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Types F5 into a line edit inside a dialog and counts who gets it: the main window's shortcut or
// the edit. The key router is installed as an event filter on the whole application and finds the
// window registry through a plain function, which reads a file-level pointer the test must set
// first. The same key is sent with the dialog unregistered, registered and finally deleted.
QApplication *App()
{
    // QApplication keeps references to argc and argv, so they have to live as long as it does.
    static int argc = 1;
    static char name[] = "LuShellKeyRoutingGuiTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

// Liveness and nesting from Qt; no Window menu.
class WidgetSystem : public ILuWindowSystem
{
public:
    // The pointer is only compared with the live widgets, never followed, so one to a deleted
    // widget just gives false.
    bool IsWindow(QWidget *window) override { return QApplication::allWidgets().contains(window); }
    bool IsVisible(QWidget *window) override { return IsWindow(window) && window->isVisible(); }
    std::u16string GetWindowText(QWidget *window) override
    {
        return window->windowTitle().toStdU16String();
    }
    QWidget *GetFocusWindow() override { return QApplication::focusWidget(); }
    bool Contains(QWidget *ancestor, QWidget *window) override
    {
        // isAncestorOf() is false for the widget itself, so equality is tested separately. It also
        // stops at window borders: a main window does not contain its child dialog.
        return IsWindow(ancestor) && IsWindow(window) &&
               (ancestor == window || ancestor->isAncestorOf(window));
    }
    void SetFocus(QWidget *window) override { window->setFocus(); }
    void DestroyWindow(QWidget *window) override { delete window; }
    void SendMessage(QWidget *, unsigned int, intptr_t, intptr_t) override {}
    void AddWindowMenuItem(const LuWindowData &) override {}
    void RemoveWindowMenuItem(int) override {}
    void UpdateWindowMenuItem(const LuWindowData &) override {}
};

// Counts the F5 presses a widget receives.
class KeyCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5)
            ++presses;
        // False lets the key go on to the widget, so counting does not change the routing.
        return false;
    }
    int presses = 0;
};

WidgetSystem windowSystem;
CLuWindowRegistry *registry = nullptr;

CLuWindowRegistry *Registry()
{
    return registry;
}

} // namespace

TEST(LuShellKeyRoutingGuiTest, ARegisteredDialogTakesKeysBeforeTheProgramsShortcuts)
{
    App();
    CLuWindowRegistry windows(windowSystem);
    registry = &windows;
    QMainWindow main;
    int triggered = 0;
    QAction *shortcut = new QAction(&main);
    shortcut->setShortcut(QKeySequence(Qt::Key_F5));
    // The action belongs to the main window but has to fire while the dialog is the active one.
    shortcut->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QAction::triggered, [&triggered] { ++triggered; });
    main.addAction(shortcut);
    main.show();
    CLuKeyRouter *router = new CLuKeyRouter(Registry, &main);
    qApp->installEventFilter(router);

    QPointer<QDialog> dialog = new QDialog(&main);
    auto *edit = new QLineEdit(dialog);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(edit);
    KeyCounter counter;
    edit->installEventFilter(&counter);
    dialog->show();
    dialog->activateWindow();
    // The edit can take the keyboard focus only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    edit->setFocus();

    // Not registered: the program's shortcut takes the key.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(counter.presses, 0);

    // Registered as a dialog-like window: the focused widget gets it.
    windows.Register(dialog, LU_WINDOW_KIND_DIALOG, false, nullptr, false, 0);
    QTest::keyClick(edit, Qt::Key_F5);
    // Both counts run on through the test: 1 trigger and 0 presses before, still 1 trigger and now
    // 1 press.
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(counter.presses, 1);

    // A dialog that is gone loses its record on the next key.
    delete dialog;
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_F5);
    EXPECT_EQ(triggered, 2);
    EXPECT_EQ(windows.GetNumEntries(), 0);
    // The registry is a local of this test, so the pointer is cleared before it goes out of scope.
    registry = nullptr;
}
