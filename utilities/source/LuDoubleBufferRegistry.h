// The windows registered for double buffering. A registered window is watched for resizes so
// that descendants created after its registration join at its next resize.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class LuDoubleBufferRegistry final : public QObject
{
public:
    // Created on first use on the user-interface thread; lives as long as the process.
    static LuDoubleBufferRegistry &Instance();

    // The window and every descendant, each once.
    void AddWindow(QWidget *window);
    void AddChildWindows(QWidget *window);
    bool Contains(QWidget *window);
    int Count();
    // Forgets every window (the table is freed at the program's exit).
    void Clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LuDoubleBufferRegistry() = default;
    void AddOne(QWidget *window);
    void DropDestroyed();

    std::vector<QPointer<QWidget>> m_windows;
};
